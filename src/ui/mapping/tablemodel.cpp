/*
 * Presents one row group of a table declaration to Qt views, with the cell texts held in a
 * RowTable. Numbering shifts between the layers: Qt rows count from 0 and RowTable rows from 1,
 * while model column 0 is the row number, so model column 3 is RowTable column 3 but declaration
 * column 2. Texts enter through setRows, change through setData, clearCells and the row
 * operations, and leave through rows. Whole-grid changes are wrapped in a model reset; cell edits
 * emit dataChanged instead.
 */
#include "ui/mapping/tablemodel.h"

#include "app/langtext.h"

namespace {

QList<ColumnKind> kindsOf(const mapping::Group& g)
{
    QList<ColumnKind> kinds;
    for (const mapping::Column& c : g.columns)
        kinds.append(c.kind == mapping::ColumnKind::YesNo    ? ColumnKind::CheckBox
                     : c.kind == mapping::ColumnKind::Choice ? ColumnKind::Choice
                                                             : ColumnKind::Text);
    return kinds;
}

const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

}  // namespace

// Only a reference to the declaration is kept, so `spec` must outlive the model. The setRows call
// with no rows is needed because it writes the default texts of new rows.
TableModel::TableModel(const mapping::TableSpec& spec, int group, QObject* parent)
    : QAbstractTableModel(parent), spec_(spec), group_(group), table_(spec.groups.at(group).rowCount, kindsOf(spec.groups.at(group)))
{
    setRows({});
}

// Gives a text such as "id/element#3". copyRow and pasteRow must pass the same one, as it ties a
// copied row to this group and this opening.
QString TableModel::clipboardOwner() const
{
    return spec_.id + QLatin1Char('/') + group().element + QLatin1Char('#') + QString::number(opening_);
}

// The counter is static and so shared by all models: two editors that each call this get different
// owner names even for the same group.
void TableModel::resetCopyState()
{
    static int openings = 0;
    opening_ = ++openings;
}

// Null for the row number column and past the last column. The pointer leads into the declaration
// and is not owned.
const mapping::Column* TableModel::columnOf(int modelColumn) const
{
    const int c = modelColumn - 1;
    return c >= 0 && c < group().columns.size() ? &group().columns[c] : nullptr;
}

// `column` is a declaration column, counted from 0. The column's own rule is asked before the
// empty test; an empty text it does not take as yes stays empty instead of becoming "N".
QString TableModel::normalized(int column, const QString& text) const
{
    const mapping::Column& c = group().columns.at(column);
    if (c.kind != mapping::ColumnKind::YesNo)
        return text;
    if (c.isYes(text))
        return kYes;
    return text.isEmpty() ? QString() : kNo;
}

void TableModel::setRows(const mapping::Rows& rows, bool keepAll)
{
    beginResetModel();
    // With 10 declared rows and 14 stored ones, `keepAll` gives 14 grid rows; without it there are
    // 10 and the last 4 are dropped. A grid grown earlier shrinks back on the next plain call.
    const int size = keepAll ? qMax(group().rowCount, int(rows.size())) : group().rowCount;
    if (size != table_.rowCount())
        table_ = RowTable(size, kindsOf(group()));
    table_.clear();
    const int n = qMin(int(rows.size()), table_.rowCount());
    for (int r = 0; r < table_.rowCount(); ++r) {
        for (int c = 0; c < group().columns.size(); ++c) {
            QString text;
            if (r < n)
                text = rows[r].value(c);
            else if (group().newRowChecked && c == 0)
                text = kYes;  // an empty row starts enabled
            else if (group().columns[c].kind == mapping::ColumnKind::YesNo && r >= n && !group().columns[c].missing.isEmpty())
                text = group().columns[c].missing;
            // Only stored texts are normalized; defaults for rows past the data are written as
            // declared. RowTable counts rows and columns from 1, hence both additions.
            table_.setCell(r + 1, c + 1, r < n ? normalized(c, text) : text);
        }
    }
    endResetModel();
}

mapping::Rows TableModel::rows() const
{
    mapping::Rows out;
    out.reserve(table_.rowCount());
    for (int r = 1; r <= table_.rowCount(); ++r)
        out.append(table_.row(r));
    return out;
}

void TableModel::setChoices(int column, const QStringList& choices)
{
    choices_.insert(column, choices);
}

QStringList TableModel::choicesOf(int modelColumn) const
{
    const mapping::Column* c = columnOf(modelColumn);
    if (!c)
        return {};
    // A list given to setChoices wins over the declaration's, even when it is empty.
    return choices_.value(modelColumn - 1, c->choices);
}

bool TableModel::hasChoices(int modelColumn) const
{
    const mapping::Column* c = columnOf(modelColumn);
    return c && (c->kind == mapping::ColumnKind::Choice || choices_.contains(modelColumn - 1));
}

void TableModel::setReadOnly(bool on)
{
    beginResetModel();
    readOnly_ = on;
    endResetModel();
}

bool TableModel::clearCells(const QModelIndexList& cells)
{
    if (readOnly_)
        return false;
    QModelIndex topLeft, bottomRight;
    for (const QModelIndex& cell : cells) {
        // Column 0 and check boxes lack the editable flag, so this test leaves both untouched.
        if (!cell.isValid() || cell.model() != this || !(flags(cell) & Qt::ItemIsEditable))
            continue;
        const int row = cell.row() + 1;
        if (table_.cell(row, cell.column()).isEmpty())
            continue;
        table_.setCell(row, cell.column(), QString());
        // Grows one rectangle around the changed cells, so views get a single signal. Clearing row
        // 2, column 1 and then row 0, column 3 gives the corners (0, 1) and (2, 3).
        topLeft = topLeft.isValid() ? index(qMin(topLeft.row(), cell.row()), qMin(topLeft.column(), cell.column()))
                                    : cell;
        bottomRight = bottomRight.isValid()
                          ? index(qMax(bottomRight.row(), cell.row()), qMax(bottomRight.column(), cell.column()))
                          : cell;
    }
    if (!topLeft.isValid())
        return false;
    emit dataChanged(topLeft, bottomRight);
    return true;
}

void TableModel::deleteRow(int row)
{
    beginResetModel();
    table_.deleteRow(row);
    // Rows without data start enabled in such a group, so the last row is given its "Y" again.
    if (group().newRowChecked)
        table_.setCell(table_.rowCount(), 1, kYes);
    endResetModel();
}

void TableModel::insertRow(int row)
{
    beginResetModel();
    table_.insertRow(row, group().newRowChecked);
    endResetModel();
}

void TableModel::copyRow(int row) const
{
    table_.copyRow(row, clipboardOwner());
}

RowTable::PasteResult TableModel::pasteRow(int row, Prompter& prompter)
{
    // The reset spans the whole paste, prompts included, and is closed whatever the result, so
    // views never stay inside an open reset.
    beginResetModel();
    const RowTable::PasteResult r = table_.pasteRow(row, clipboardOwner(), prompter, spec_.checkBoxPaste);
    endResetModel();
    return r;
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // A negative limit shows the full grid, and a limit of 20 on a 16-row grid gives 16. Rows
    // hidden this way are still returned by rows.
    return visibleRows_ < 0 ? table_.rowCount() : qMin(visibleRows_, table_.rowCount());
}

void TableModel::setVisibleRows(int rows)
{
    beginResetModel();
    visibleRows_ = rows;
    endResetModel();
}

void TableModel::setRowNumbering(int first, int caption)
{
    beginResetModel();
    firstNumber_ = first;
    numberCaption_ = caption;
    endResetModel();
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(group().columns.size()) + 1;
}

// The hint for the cell's own text comes first; the row hint is asked only when that one is empty.
// `row` counts from 1, `column` is a declaration column.
QString TableModel::cellHint(int row, int column, const QString& text) const
{
    QString hint = hint_ ? hint_(column, text) : QString();
    if (hint.isEmpty() && rowHint_)
        hint = rowHint_(table_.row(row), column);
    return hint;
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return row - 1 + firstNumber_;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    const mapping::Column* c = columnOf(index.column());
    const QString text = table_.cell(row, index.column());
    if (c->kind == mapping::ColumnKind::YesNo) {
        if (role == Qt::CheckStateRole)
            return c->isYes(text) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole)
            return text;
        return {};
    }
    switch (role) {
    case Qt::EditRole:
        return text;
    case Qt::DisplayRole:
        // Such a cell stores a position: "1" shows the second choice. Text that is not a number or
        // is out of range is shown as stored.
        if (c->kind == mapping::ColumnKind::Choice && c->storeIndex) {
            bool ok = false;
            const int i = text.toInt(&ok);
            return ok && i >= 0 && i < c->choices.size() ? c->choices[i] : text;
        }
        if (c->kind == mapping::ColumnKind::MultiLine) {
            const QString hint = cellHint(row, index.column() - 1, text);
            const QString first = text.trimmed().section(QLatin1Char('\n'), 0, 0);
            return hint.isEmpty() ? first : hint;
        }
        return text;
    case Qt::ToolTipRole: {
        const QString hint = cellHint(row, index.column() - 1, text);
        if (c->kind == mapping::ColumnKind::MultiLine && !text.isEmpty())
            return hint.isEmpty() ? text : hint + QStringLiteral("\n\n") + text;
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    default:
        return {};
    }
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() == 0 || readOnly_)
        return false;
    const mapping::Column* c = columnOf(index.column());
    const int row = index.row() + 1;
    // Clicking a box writes "Y" or "N", never an empty text, while typed text passes through
    // enteredCell first. Other roles are refused without a signal.
    if (role == Qt::CheckStateRole && c->kind == mapping::ColumnKind::YesNo) {
        table_.setCell(row, index.column(), value.toInt() == Qt::Checked ? kYes : kNo);
    } else if (role == Qt::EditRole) {
        table_.setCell(row, index.column(), mapping::enteredCell(*c, value.toString()));
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (section == 0) {
        if (role != Qt::DisplayRole)
            return {};
        const int caption = numberCaption_ >= 0 ? numberCaption_ : group().numberCaption;
        return caption >= 0 ? LangText::text(caption) : QStringLiteral("N");
    }
    const mapping::Column* c = columnOf(section);
    if (!c)
        return {};
    // The translated caption comes first, then the label, then the attribute name. A caption
    // number below 0 means there is none.
    if (role == Qt::DisplayRole)
        return c->caption >= 0 ? LangText::text(c->caption) : (c->label.isEmpty() ? c->attribute : c->label);
    if (role == Qt::ToolTipRole && c->hint >= 0)
        return LangText::text(c->hint);
    return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 || readOnly_)
        return f;
    const mapping::Column* c = columnOf(index.column());
    // Check boxes are toggled in place, so they are checkable but not editable; clearCells and the
    // double-click windows skip them for that reason.
    if (c->kind == mapping::ColumnKind::YesNo)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

void TableModel::retranslate()
{
    // headerData looks up the texts on each call, so asking views to read the header again is
    // enough.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}
