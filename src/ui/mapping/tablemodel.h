#pragma once
// The grid of one row group of a table declaration: column 0 is the row number
// ("N"), columns 1 … n are the declaration's columns. The rows are kept in a
// RowTable, so the row operations and the one row clipboard are those of
// every table editor.

#include <QAbstractTableModel>
#include <QHash>

#include <functional>

#include "app/prompter.h"
#include "app/rowtable.h"
#include "mapping/tableengine.h"

class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TableModel(const mapping::TableSpec& spec, int group, QObject* parent = nullptr);

    const mapping::TableSpec& spec() const { return spec_; }
    const mapping::Group& group() const { return spec_.groups.at(group_); }
    int groupIndex() const { return group_; }
    // The owner name of the row clipboard: copy and paste stay in one kind of table.
    QString clipboardOwner() const;
    // A copy made before this call can no longer be pasted here (each opening
    // of an editor starts without a copied row).
    void resetCopyState();

    // Spec column of a model column (model column 0 is the row number).
    const mapping::Column* columnOf(int modelColumn) const;

    // Clears every row and fills rows 1, 2, … from `rows` (check-box cells
    // read through the column's rule and shown as "Y"/"N"). With `keepAll`
    // the grid grows to hold rows beyond its row count (a read-only overview
    // never hides stored rows); otherwise they are cut.
    void setRows(const mapping::Rows& rows, bool keepAll = false);
    // Every grid row, cells in declaration column order.
    mapping::Rows rows() const;
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }

    // Empties the editable text cells among `cells` at once (one change);
    // check boxes are left as they are. True when a cell changed.
    bool clearCells(const QModelIndexList& cells);

    // Row operations on grid row `row` (1-based).
    void deleteRow(int row);
    void insertRow(int row);
    void copyRow(int row) const;
    RowTable::PasteResult pasteRow(int row, Prompter& prompter);

    // Grids whose length follows the data (the bytes of a slave): only the
    // first `rows` grid rows are shown; -1 shows them all.
    void setVisibleRows(int rows);
    // The number shown in column 0 for grid row 1 (the byte grids count from 0),
    // and the caption of column 0 (-1: "N").
    void setRowNumbering(int first, int caption);
    // The entries a cell editor offers for declaration column `column`: set at run
    // time (positions inside the edited slave's data), or the declaration's choices.
    void setChoices(int column, const QStringList& choices);
    QStringList choicesOf(int modelColumn) const;
    bool hasChoices(int modelColumn) const;

    // An extra line shown for a cell (a certificate's subject and expiry).
    using CellHint = std::function<QString(int column, const QString& text)>;
    void setCellHint(CellHint hint) { hint_ = std::move(hint); }
    // The same for hints that depend on other cells of the row (`cells` in
    // declaration column order).
    using RowCellHint = std::function<QString(const QStringList& cells, int column)>;
    void setRowCellHint(RowCellHint hint) { rowHint_ = std::move(hint); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Re-reads captions after a language change.
    void retranslate();

private:
    QString normalized(int column, const QString& text) const;
    QString cellHint(int row, int column, const QString& text) const;

    const mapping::TableSpec& spec_;
    int group_;
    RowTable table_;
    bool readOnly_ = false;
    CellHint hint_;
    QHash<int, QStringList> choices_;
    RowCellHint rowHint_;
    int opening_ = 0;
    int visibleRows_ = -1;
    int firstNumber_ = 1;
    int numberCaption_ = -1;
};
