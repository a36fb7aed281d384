#include "mapping/tableengine.h"

#include "app/langtext.h"
#include "app/texthelpers.h"
#include "xml/xmldoc.h"

#include <cctype>

namespace mapping {

namespace {

// LangText of the question asked before rows below a gap are dropped.
constexpr int kGapQuestion = 2272;
// "!! %1 bytes from Position %2 do not fit in the %3 input (output) bytes of slave %4"
constexpr int kPastInput = 1900;
constexpr int kPastOutput = 1901;
// "%1: rows %2 are not saved (row %3 is empty). Save anyway?"
constexpr int kGapPageQuestion = 2040;

QString rowList(const QList<int>& rows)
{
    QStringList parts;
    for (int r : rows)
        parts.append(QString::number(r));
    return parts.join(QStringLiteral(", "));
}

}  // namespace

// Only integers change form. Text that can't be read as a number is returned as stored, so a bad
// value stays visible.
QString compiledCell(const Column& column, const QString& stored)
{
    if (column.kind != ColumnKind::Integer)
        return stored;
    const std::optional<qint64> v = parseConfigInteger(stored);
    return v ? QString::number(*v) : stored;
}

// Turns "0x1F" into "31" for columns that allow hexadecimal input. Whatever doesn't qualify is
// returned exactly as typed and left for the column check to judge.
QString enteredCell(const Column& column, const QString& typed)
{
    if (!column.hexInput)
        return typed;
    const QString t = typed.trimmed();
    // The sizes allow the prefix and 1 to 15 digits. Fifteen hexadecimal digits are 60 bits, so
    // the value always fits a signed 64-bit number.
    if (t.size() < 3 || t.size() > 17 || !t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return typed;
    bool ok = false;
    const qint64 v = t.mid(2).toLongLong(&ok, 16);
    // toLongLong takes a sign and blanks after the prefix; a hexadecimal
    // number has only digits.
    for (const QChar c : t.mid(2))
        ok = ok && c.unicode() < 0x80 && std::isxdigit(c.unicode());
    return ok ? QString::number(v) : typed;
}

std::optional<Error> bytesInsideSlave(const Group& group, const RowView& row, const CheckContext& context)
{
    if (!group.uses)
        return std::nullopt;
    for (const ByteUse& u : group.uses(row, context)) {
        const SlaveBytes* slave = context.slave && context.slave->id == u.slave ? &*context.slave
                                                                                : context.findSlave(u.slave);
        if (!slave)
            continue;
        const bool input = u.data == SlaveData::Input;
        const qint64 bytes = input ? slave->numInp : slave->numOut;
        if (qint64(u.first) + u.count <= bytes)
            continue;
        return row.failure(input ? kPastInput : kPastOutput, group.columnOf(QStringLiteral("Position")), {},
                           {QString::number(u.count), QString::number(u.first), QString::number(bytes),
                            QString::number(u.slave)});
    }
    return std::nullopt;
}

namespace {

// The cells of `row` into `cells` (resized to the group's columns).
void fillRow(const Group& group, const xmlio::Element& row, QStringList& cells)
{
    cells.resize(group.columns.size());
    for (int i = 0; i < group.columns.size(); ++i) {
        const Column& c = group.columns[i];
        // One look-up: a missing attribute reads as the column's missing text.
        cells[i] = c.attribute.isEmpty() ? QString() : row.attribute(c.attribute, c.missing);
    }
}

template <typename Visit>
void visitRowElements(const TableSpec& spec, const xmlio::Element& root, Visit&& visit)
{
    for (int g = 0; g < spec.groups.size(); ++g) {
        const Group& group = spec.groups[g];
        const xmlio::Element holder = group.element.isEmpty() ? root : xmlio::child(root, group.element);
        int r = 0;
        for (xmlio::Element row = holder.firstChildElement(u"row"); !row.isNull(); row = row.nextSiblingElement(u"row"))
            if (!visit(g, r++, row))
                return;
    }
}

}  // namespace

QStringList rowFrom(const Group& group, const xmlio::Element& row)
{
    QStringList cells;
    fillRow(group, row, cells);
    return cells;
}

void shareCells(QStringList& cells, const QStringList& before)
{
    for (int i = 0; i < cells.size() && i < before.size(); ++i)
        if (!cells[i].isEmpty() && cells[i] == before[i])
            cells[i] = before[i];
}

TableData rowsFrom(const TableSpec& spec, const xmlio::Element& root)
{
    TableData data;
    for (int g = 0; g < spec.groups.size(); ++g)
        data.groups.append(Rows());
    visitRowElements(spec, root, [&](int g, int, const xmlio::Element& row) {
        Rows& rows = data.groups[g];
        QStringList cells = rowFrom(spec.groups[g], row);
        if (!rows.isEmpty())
            shareCells(cells, rows.last());
        rows.append(std::move(cells));
        return true;
    });
    return data;
}

void visitRows(const TableSpec& spec, const xmlio::Element& root,
               const std::function<bool(int group, int row, const QStringList& cells)>& visit)
{
    QStringList cells;
    visitRowElements(spec, root, [&](int g, int r, const xmlio::Element& row) {
        fillRow(spec.groups[g], row, cells);
        return visit(g, r, cells);
    });
}

namespace {

Result<TableData> tableOf(const TableSpec& spec, const Result<xmlio::TreeDocument>& loaded)
{
    if (loaded)
        return rowsFrom(spec, loaded->root);
    if (loaded.error().kind == ErrorKind::Missing)
        return emptyTable(spec);
    return Error::fileError(loaded.error().kind, spec.fileName, loaded.error().message());
}

}  // namespace

TableData emptyTable(const TableSpec& spec)
{
    TableData data;
    for (int i = 0; i < spec.groups.size(); ++i)
        data.groups.append(Rows());
    return data;
}

Result<TableData> readTable(const TableSpec& spec, const config::Configuration& configuration)
{
    return tableOf(spec, configuration.file(spec.fileName));
}

const QStringList& GroupRows::at(int r) const
{
    if (rows_)
        return (*rows_)[r];
    make_(r, cells_);
    return cells_;
}

Rows GroupRows::toRows() const
{
    if (rows_)
        return *rows_;
    Rows rows;
    rows.reserve(size_);
    for (int r = 0; r < size_; ++r)
        rows.append(at(r));
    return rows;
}

namespace {

bool emptyKey(const Group& group, const QStringList& cells)
{
    return group.key >= cells.size() || cells[group.key].trimmed().isEmpty();
}

}  // namespace

int checkedRows(const Group& group, const GroupRows& rows)
{
    for (int r = 0; r < rows.size(); ++r)
        if (emptyKey(group, rows.at(r)))
            return r;
    return rows.size();
}

int checkedRows(const Group& group, const Rows& rows) { return checkedRows(group, GroupRows(rows)); }

int usedRows(const Group& group, const GroupRows& rows)
{
    // One pass: the rows before the first empty key, up to the first the
    // group does not store.
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        if (emptyKey(group, cells) || (group.stored && !group.stored(cells)))
            return r;
    }
    return rows.size();
}

int usedRows(const Group& group, const Rows& rows) { return usedRows(group, GroupRows(rows)); }

xmlio::RowElement rowElement(const Group& group, const QStringList& cells)
{
    xmlio::RowElement row{QStringLiteral("row"), {}, {}};
    for (int c = 0; c < group.columns.size(); ++c) {
        const Column& col = group.columns[c];
        if (col.attribute.isEmpty())
            continue;
        // A row with too few cells still writes every attribute, the last ones empty. On reading,
        // such an attribute is present and therefore doesn't get the `missing` value.
        row.attributes.append({col.attribute, c < cells.size() ? cells[c] : QString()});
    }
    return row;
}

xmlio::RowElement groupElement(const Group& group, const Rows& rows)
{
    xmlio::RowElement holder{group.element, {}, {}};
    const int used = usedRows(group, rows);
    for (int r = 0; r < used; ++r)
        holder.children.append(rowElement(group, rows[r]));
    return holder;
}

QByteArray writeTable(const TableSpec& spec, const TableData& data)
{
    xmlio::RowElement root{spec.root, {}, {}};
    for (int g = 0; g < spec.groups.size(); ++g) {
        const Rows rows = g < data.groups.size() ? data.groups[g] : Rows();
        // A group without an element has its rows moved straight under the root, the place where
        // rowsFrom looks for them.
        xmlio::RowElement holder = groupElement(spec.groups[g], rows);
        if (spec.groups[g].element.isEmpty())
            root.children.append(holder.children);
        else
            root.children.append(holder);
    }
    return xmlio::writeRowDocument(root, spec.version);
}

QList<TableData> nestedFrom(const TableSpec& spec, const xmlio::Element& root)
{
    // Each child of the root is one slave, by position (as the compiler reads it).
    QList<TableData> out;
    for (const xmlio::Element& node : xmlio::children(root))
        out.append(rowsFrom(spec, node));
    return out;
}

// A slave is known only by its position, so a node is written even for one without rows. Leaving
// it out would shift the rows of the following slaves to the wrong one.
QByteArray writeNested(const TableSpec& spec, const QList<TableData>& perSlave)
{
    xmlio::RowElement root{spec.root, {}, {}};
    for (const TableData& data : perSlave) {
        xmlio::RowElement node{spec.repeat, {}, {}};
        for (int g = 0; g < spec.groups.size(); ++g) {
            const Rows rows = g < data.groups.size() ? data.groups[g] : Rows();
            node.children.append(groupElement(spec.groups[g], rows));
        }
        root.children.append(node);
    }
    return xmlio::writeRowDocument(root, spec.version);
}

// Finds filled rows that saving would drop because the stored part ends above them. With rows 1, 2
// and 4 filled, usedRows is 2, the empty row is 3 and the lost row is 4. Only the first group with
// such rows is returned.
std::optional<Gap> findGap(const TableSpec& spec, const TableData& data)
{
    for (int g = 0; g < spec.groups.size() && g < data.groups.size(); ++g) {
        const Group& group = spec.groups[g];
        const Rows& rows = data.groups[g];
        const int used = usedRows(group, rows);
        Gap gap{g, used + 1, {}};
        // `used` is the 0-based index of the row that ends the table, so the search begins one row
        // below it. Reported row numbers count from 1.
        for (int r = used + 1; r < rows.size(); ++r) {
            const QStringList& cells = rows[r];
            bool any = false;
            for (int c = 0; c < cells.size() && !any; ++c) {
                // An unchecked or checked box alone is no data; text is.
                if (group.columns.value(c).kind == ColumnKind::YesNo)
                    continue;
                any = !cells[c].trimmed().isEmpty();
            }
            if (any)
                gap.lostRows.append(r + 1);
        }
        if (!gap.lostRows.isEmpty())
            return gap;
    }
    return std::nullopt;
}

QString gapQuestion(const Gap& gap)
{
    return LangText::text(kGapQuestion).arg(gap.emptyRow).arg(rowList(gap.lostRows));
}

QString gapQuestion(const Gap& gap, const QString& page)
{
    return LangText::text(kGapPageQuestion).arg(page, rowRanges(gap.lostRows)).arg(gap.emptyRow);
}

// Joins neighbouring numbers with an en dash: 3, 4, 5, 8 becomes "3–5, 8". The numbers must be
// ascending, as findGap delivers them.
QString rowRanges(const QList<int>& rows)
{
    QStringList parts;
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        parts.append(j == i ? QString::number(rows[i])
                            : QString::number(rows[i]) + QChar(0x2013) + QString::number(rows[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

std::optional<Error> checkColumn(const Group& group, int column, const RowView& row)
{
    if (column < 0 || column >= group.columns.size())
        return std::nullopt;
    const Column& c = group.columns[column];
    if (c.rangeText < 0)
        return std::nullopt;
    const QString text = row.cell(column);
    bool good = true;
    switch (c.kind) {
    case ColumnKind::Integer: {
        const auto v = parseConfigInteger(text);
        good = v && *v >= c.min && *v <= c.max;
        break;
    }
    case ColumnKind::IPv4:
        good = isDottedAddress(text);
        break;
    case ColumnKind::Choice: {
        good = false;
        for (const QString& choice : c.choices)
            good = good || choice.compare(text.trimmed(), Qt::CaseInsensitive) == 0;
        if (c.storeIndex) {
            const auto v = parseConfigInteger(text);
            good = v && *v >= 0 && *v < c.choices.size();
        }
        break;
    }
    case ColumnKind::Decimal: {
        double v = 0;
        good = parseDecimal(text, decimalSeparator(), v);
        break;
    }
    case ColumnKind::Text:
    case ColumnKind::MultiLine:
        good = !text.trimmed().isEmpty();
        break;
    case ColumnKind::YesNo:
        break;
    }
    if (good)
        return std::nullopt;
    return row.failure(c.rangeText, column);
}

namespace {

// Visits the checked rows of a group and hands the first failure of each row
// to `sink`; stops when `sink` returns false. The checked rows end before the
// first row with an empty key (all rows of a group that checks all rows,
// those with an empty key skipped).
void visitGroupFailures(const TableSpec& spec, int groupIndex, const GroupRows& rows, const CheckContext& context,
                        const std::function<bool(Error)>& sink)
{
    const Group& group = spec.groups[groupIndex];
    for (int r = 0; r < rows.size(); ++r) {
        const RowView view(group, rows.at(r), r + 1);
        if (view.cell(group.key).trimmed().isEmpty()) {
            if (group.checkAllRows)
                continue;
            return;
        }
        if (group.checked && !group.checked(view))
            continue;
        std::optional<Error> failure;
        if (group.checks.isEmpty()) {
            for (int c = 0; c < group.columns.size() && !failure; ++c)
                failure = checkColumn(group, c, view);
        } else {
            for (const CheckStep& step : group.checks) {
                failure = step.rule ? step.rule(view, context) : checkColumn(group, step.column, view);
                if (failure)
                    break;
            }
        }
        if (!failure)
            failure = bytesInsideSlave(group, view, context);
        if (failure) {
            failure->where.file = spec.fileName;
            if (!sink(std::move(*failure)))
                return;
        }
    }
}

}  // namespace

void visitTableFailures(const TableSpec& spec, const TableRows& rows, const CheckContext& context,
                        const std::function<bool(Error)>& sink)
{
    bool more = true;
    for (int g = 0; g < spec.groups.size() && more; ++g)
        visitGroupFailures(spec, g, g < rows.size() ? rows[g] : GroupRows(), context,
                           [&](Error e) { return more = sink(std::move(e)); });
}

void visitTableFailures(const TableSpec& spec, const TableData& data, const CheckContext& context,
                        const std::function<bool(Error)>& sink)
{
    CheckContext withTable = context;
    withTable.table = &data;
    TableRows rows;
    for (const Rows& g : data.groups)
        rows.append(GroupRows(g));
    visitTableFailures(spec, rows, withTable, sink);
}

namespace {

std::function<bool(Error)> keepFirst(std::optional<Error>& first)
{
    return [&first](Error e) {
        first = std::move(e);
        return false;
    };
}

}  // namespace

std::optional<Error> checkGroup(const TableSpec& spec, int groupIndex, const Rows& rows,
                                     const CheckContext& context)
{
    std::optional<Error> first;
    visitGroupFailures(spec, groupIndex, rows, context, keepFirst(first));
    return first;
}

std::optional<Error> checkTable(const TableSpec& spec, const TableData& data, const CheckContext& context)
{
    std::optional<Error> first;
    visitTableFailures(spec, data, context, keepFirst(first));
    return first;
}

namespace {

template <typename Rows>
QList<Error> allFailures(const TableSpec& spec, const Rows& rows, const CheckContext& context)
{
    QList<Error> all;
    visitTableFailures(spec, rows, context, [&all](Error e) {
        all.append(std::move(e));
        return true;
    });
    return all;
}

}  // namespace

QList<Error> checkTableAll(const TableSpec& spec, const TableData& data, const CheckContext& context)
{
    return allFailures(spec, data, context);
}

QList<Error> checkTableAll(const TableSpec& spec, const TableRows& rows, const CheckContext& context)
{
    return allFailures(spec, rows, context);
}

}  // namespace mapping
