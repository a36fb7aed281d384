#pragma once
// The table shape shared by the mapping editors: a fixed number of rows of
// texts, typed columns (free text, choice, "Y"/"N" check box), the key-column
// end rule and the row operations with the one process-wide row clipboard.
//
// Rows are numbered from 1; column 0 is the row-number column and holds no
// data. A check-box cell holds "Y" when checked ("N" or empty otherwise).

#include <QList>
#include <QString>
#include <QStringList>

#include "app/prompter.h"

enum class ColumnKind { Text, Choice, CheckBox };

// One copied row: the cell texts of columns 1 … n and which of them are check
// boxes. `owner` names the table (or page) the row was copied from.
struct RowClipboard {
    QStringList cells;
    QList<bool> checkBox;
    QString owner;

    bool isEmpty() const { return cells.isEmpty(); }
    void clear() { *this = RowClipboard{}; }
    // The one clipboard of the program.
    static RowClipboard& instance();
};

class RowTable {
public:
    // `kinds` are the kinds of the data columns 1 … n.
    RowTable(int rowCount, QList<ColumnKind> kinds);

    int rowCount() const { return int(rows_.size()); }
    // Columns including the row-number column 0.
    int columnCount() const { return int(kinds_.size()) + 1; }
    ColumnKind kind(int column) const;
    bool isValidCell(int row, int column) const;

    // Column 0 answers the row number.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    bool isChecked(int row, int column) const;
    void setChecked(int row, int column, bool on);
    QStringList row(int row) const;  // columns 1 … n
    void clearRow(int row);
    void clear();

    // Number of rows that make up the table: the table ends before the first
    // row whose `keyColumn` is empty after trimming.
    int usedRows(int keyColumn) const;

    // Every row below `row` moves up by one; the last row is cleared.
    void deleteRow(int row);
    // Every row from `row` down moves down by one (the last row's content is
    // lost) and `row` is cleared; with `checkFirstColumn` its column 1 is then
    // set to "Y".
    void insertRow(int row, bool checkFirstColumn = false);
    // Replaces the row clipboard with the cells of `row`; check boxes are
    // stored as "Y" or "N".
    void copyRow(int row, const QString& owner) const;

    enum class PasteResult { Pasted, NotCopiedHere, WrongCellCount, Declined, BadRow };
    // Pastes the clipboard into `row`. Refuses with 1013 (1602 in the
    // check-box variant) when the clipboard was not filled by a copy in
    // `owner`, with 1012 (1601) when its cell count does not fit; asks 1011
    // (1600) before overwriting a row with non-blank text cells.
    PasteResult pasteRow(int row, const QString& owner, Prompter& prompter, bool checkBoxVariant = false);

private:
    QList<ColumnKind> kinds_;
    QList<QStringList> rows_;  // rows_[r - 1] holds columns 1 … n of row r
};
