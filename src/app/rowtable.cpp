/*
 * Implements a table of texts addressed by rows and columns from 1, and the one-row clipboard that
 * tables share. The constructor gives each row one string per data column through clear(), and the
 * row operations keep that width, so a cell that passes isValidCell() can be indexed directly.
 * copyRow() and pasteRow() meet only in the clipboard, whose owner text decides where a copy may
 * go.
 */
#include "app/rowtable.h"

#include "app/langtext.h"

namespace {

const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

}  // namespace

RowClipboard& RowClipboard::instance()
{
    static RowClipboard clipboard;
    return clipboard;
}

RowTable::RowTable(int rowCount, QList<ColumnKind> kinds) : kinds_(std::move(kinds))
{
    // A negative count gives a table without rows.
    rows_.resize(qMax(0, rowCount));
    clear();
}

ColumnKind RowTable::kind(int column) const
{
    return column >= 1 && column <= kinds_.size() ? kinds_[column - 1] : ColumnKind::Text;
}

bool RowTable::isValidCell(int row, int column) const
{
    // columnCount() includes column 0, hence the strict comparison: three kinds give a count of 4
    // and valid columns 1 to 3.
    return row >= 1 && row <= rowCount() && column >= 1 && column < columnCount();
}

QString RowTable::cell(int row, int column) const
{
    if (column == 0 && row >= 1 && row <= rowCount())
        return QString::number(row);
    return isValidCell(row, column) ? rows_[row - 1][column - 1] : QString();
}

void RowTable::setCell(int row, int column, const QString& text)
{
    if (isValidCell(row, column))
        rows_[row - 1][column - 1] = text;
}

bool RowTable::isChecked(int row, int column) const
{
    return cell(row, column) == kYes;
}

void RowTable::setChecked(int row, int column, bool on)
{
    setCell(row, column, on ? kYes : kNo);
}

QStringList RowTable::row(int row) const
{
    return row >= 1 && row <= rowCount() ? rows_[row - 1] : QStringList();
}

void RowTable::clearRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    QStringList empty;
    for (qsizetype c = 0; c < kinds_.size(); ++c)
        empty.append(QString());
    rows_[row - 1] = empty;
}

void RowTable::clear()
{
    for (int r = 1; r <= rowCount(); ++r)
        clearRow(r);
}

// Rows after a gap do not count: the keys a, empty, c give 1.
int RowTable::usedRows(int keyColumn) const
{
    for (int r = 1; r <= rowCount(); ++r) {
        if (cell(r, keyColumn).trimmed().isEmpty())
            return r - 1;
    }
    return rowCount();
}

void RowTable::deleteRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    // Runs downwards so that each row is read before it is overwritten: deleting row 2 of 4 copies
    // 3 to 2, then 4 to 3, and row 4 is cleared.
    for (int r = row; r < rowCount(); ++r)
        rows_[r - 1] = rows_[r];
    clearRow(rowCount());
}

void RowTable::insertRow(int row, bool checkFirstColumn)
{
    if (row < 1 || row > rowCount())
        return;
    // Runs from the bottom up: inserting at row 2 of 4 copies 3 to 4, then 2 to 3. The other
    // direction would spread row 2 over all rows below it.
    for (int r = rowCount(); r > row; --r)
        rows_[r - 1] = rows_[r - 2];
    clearRow(row);
    if (checkFirstColumn && !kinds_.isEmpty())
        rows_[row - 1][0] = kYes;
}

void RowTable::copyRow(int row, const QString& owner) const
{
    if (row < 1 || row > rowCount())
        return;
    RowClipboard& clip = RowClipboard::instance();
    clip.clear();
    for (int c = 1; c < columnCount(); ++c) {
        const bool box = kind(c) == ColumnKind::CheckBox;
        // An empty check-box cell is stored as "N", so the clipboard holds one of two values for a
        // box.
        clip.cells.append(box ? (isChecked(row, c) ? kYes : kNo) : cell(row, c));
        clip.checkBox.append(box);
    }
    clip.owner = owner;
}

RowTable::PasteResult RowTable::pasteRow(int row, const QString& owner, Prompter& prompter, bool checkBoxVariant)
{
    if (row < 1 || row > rowCount())
        return PasteResult::BadRow;
    const RowClipboard& clip = RowClipboard::instance();
    // The clipboard is checked before the row's content, so the user is not asked about
    // overwriting when the paste is refused anyway.
    if (clip.isEmpty() || clip.owner != owner) {
        prompter.error(LT(checkBoxVariant ? 1602 : 1013));
        return PasteResult::NotCopiedHere;
    }
    if (clip.cells.size() != columnCount() - 1) {
        prompter.error(LT(checkBoxVariant ? 1601 : 1012));
        return PasteResult::WrongCellCount;
    }
    // Check boxes do not count as content: a row with nothing but ticks is overwritten without a
    // question.
    bool used = false;
    for (int c = 1; c < columnCount() && !used; ++c)
        used = kind(c) != ColumnKind::CheckBox && !cell(row, c).trimmed().isEmpty();
    if (used && !prompter.yesNo(LT(checkBoxVariant ? 1600 : 1011)))
        return PasteResult::Declined;
    for (int c = 1; c < columnCount(); ++c) {
        const QString& text = clip.cells[c - 1];
        // The kind of the target column decides: a box is checked only by "Y", and other text
        // turns it to "N".
        if (kind(c) == ColumnKind::CheckBox)
            setChecked(row, c, text == kYes);
        else
            setCell(row, c, text);
    }
    return PasteResult::Pasted;
}
