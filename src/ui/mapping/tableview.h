#pragma once
// The view and the cell editors of a table grid: a combo box for a choice,
// a dotted-address entry, a multi-line editor for long texts (certificates),
// a check box for Y/N (from the model). A click on the "N" cell selects the
// whole row. A choice made in a combo box is committed at once, so the next
// click lands in the cell clicked; a key typed into a cell goes into that
// cell (into the long-text window for a certificate cell); Delete clears the
// selected cells.

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class TableModel;

class TableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

class TableView : public QTableView {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    void setTableModel(TableModel* model);
    // Each column at least as wide as its caption (again after a language change).
    void fitColumnsToCaptions();
    TableModel* tableModel() const { return model_; }
    // 1-based grid row of the current cell (1 when there is none).
    int currentRow() const;
    // Hides the columns shown only in the read-only overview, or shows them;
    // hidden columns stay hidden.
    void showViewOnlyColumns(bool on);
    // Run on a double click on an editable cell before the cell editor
    // opens; returning true keeps the editor closed (a cell with its own
    // picker window).
    std::function<bool(const QModelIndex&)> doubleClickAction;

    // Writes an open cell editor into its own cell and closes it.
    void commitOpenEditor();
    // Empties the selected editable cells (check boxes are left as they are);
    // true when a cell changed.
    bool clearSelectedCells();
    // Opens the long-text window of a multi-line cell with `text`; OK stores
    // it. Tests replace it.
    std::function<bool(QWidget* parent, const QString& title, QString& text)> longTextEditor;
    bool editLongCell(const QModelIndex& index, const QString& startText);

signals:
    // Ctrl+C, Ctrl+V and Ctrl+Z on the grid (outside an open cell editor).
    void copyRequested();
    void pasteRequested();
    void undoRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TableModel* model_ = nullptr;
};

// Edits a long text in its own window (OK keeps it).
bool editLongText(QWidget* parent, const QString& title, QString& text);
