#include "csv/tablecsv.h"

#include <QSet>

#include <climits>

#include "app/csvtext.h"
#include "app/langtext.h"
#include "app/texthelpers.h"
#include "checks/configchecks.h"
#include "csv/networkcsv.h"
#include "mapping/tables.h"
#include "profibus/listfiles.h"
#include "profibus/network.h"
#include "xml/xmldoc.h"

namespace tablecsv {

namespace {

using mapping::Column;
using mapping::Group;
using mapping::Rows;
using mapping::TableData;
using mapping::TableSpec;

// Texts of the CSV exchange.
constexpr int kPage = 1960;              // "Page"
constexpr int kLineColumn = 1961;        // "Line %1, column %2 (\"%3\"): "
constexpr int kLine = 1962;              // "Line %1: "
constexpr int kColumnMissing = 1963;     // "the column \"%1\" is missing"
constexpr int kNoSuchColumn = 1964;      // "\"%1\" is no column of this table"
constexpr int kColumnTwice = 1965;       // "the column \"%1\" appears twice"
constexpr int kCellCount = 1966;         // "%1 cells, the header has %2"
constexpr int kKeyEmpty = 1967;          // the key cell is empty …
constexpr int kTooManyRows = 1968;       // "the page holds at most %1 rows"
constexpr int kNoSuchPage = 1969;        // "\"%1\" is no page of this table"
constexpr int kNoSuchSlave = 1970;       // "%1 is no slave of the network"
constexpr int kNoHeader = 1972;          // "the file holds no header line"
constexpr int kReadNote = 1973;          // "Read as %1, fields separated by \"%2\"."
constexpr int kNotOfPage = 1974;         // "the page \"%1\" has no column \"%2\""
constexpr int kOtherSlave = 1975;        // "\"%1\" is not the slave of this list (%2)"
constexpr int kSlaveOfList = 1836;       // "Device \"%1\" (ID %2): "

QString captionOf(const Column& c)
{
    if (c.hidden)
        return c.attribute;
    if (c.caption >= 0)
        return LT(c.caption);
    return c.label.isEmpty() ? c.attribute : c.label;
}

QString norm(const QString& s)
{
    return s.trimmed().toCaseFolded();
}

QString pageName(const Group& g)
{
    return g.element;
}

QString fileBase(const TableSpec& spec)
{
    QString name = spec.fileName;
    if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

// The tables whose rows live in a file of their own (or in the per-slave list
// files); the offsets and the CAN frames are kept per slave in other shapes
// (csv/networkcsv.*).
bool travels(const TableSpec& spec)
{
    return !spec.embedded && spec.repeat.isEmpty();
}

bool hasText(const Group& g, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        if (g.columns.value(c).kind != mapping::ColumnKind::YesNo && !cells[c].trimmed().isEmpty())
            return true;
    return false;
}

QByteArray listBytes(const TableSpec& spec, const QList<Device>& devices)
{
    if (&spec == &mapping::bacnetObjectsSpec())
        return listfiles::bacnetBytes(devices);
    if (&spec == &mapping::iec61850VariablesSpec())
        return listfiles::iec61850Bytes(devices);
    return listfiles::mqttBytes(devices);
}

}  // namespace

QList<int> Target::groups() const
{
    QList<int> out;
    if (group >= 0)
        return {group};
    for (int g = 0; spec && g < spec->groups.size(); ++g)
        out.append(g);
    return out;
}

QList<Target> targets(ConverterType type)
{
    QList<Target> out;
    QList<const TableSpec*> specs;
    for (const TableSpec* spec : mapping::tableSpecsOf(type)) {
        // The offsets and the CAN frames travel in a CSV shape of their own.
        if (!travels(*spec))
            spec = networkcsv::csvShapeOf(*spec);
        if (spec && !specs.contains(spec))
            specs.append(spec);
    }
    for (const TableSpec* spec : specs) {
        out.append({spec, -1, fileBase(*spec)});
        if (spec->groups.size() > 1)
            for (int g = 0; g < spec->groups.size(); ++g)
                out.append({spec, g, fileBase(*spec) + QLatin1Char('/') + pageName(spec->groups[g])});
    }
    return out;
}

std::optional<Target> findTarget(ConverterType type, const QString& name)
{
    for (const Target& t : targets(type))
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

Layout layoutOf(const TableSpec& spec, const QList<int>& groups)
{
    Layout out;
    for (int g = 0; g < spec.groups.size(); ++g)
        out.csvColumn.append(QList<int>(spec.groups[g].columns.size(), -1));
    if (groups.size() > 1) {
        out.pageColumn = 0;
        out.header.append(LT(kPage));
    }
    for (int g : groups) {
        const Group& group = spec.groups[g];
        QSet<int> taken;
        for (int c = 0; c < group.columns.size(); ++c) {
            const Column& col = group.columns[c];
            if (col.attribute.isEmpty())
                continue;
            QString caption = captionOf(col);
            qsizetype k = out.header.indexOf(caption);
            if (k >= 0 && (k == out.pageColumn || taken.contains(int(k)))) {
                caption += QStringLiteral(" (%1)").arg(col.attribute);
                k = out.header.indexOf(caption);
            }
            if (k < 0) {
                out.header.append(caption);
                k = out.header.size() - 1;
            }
            taken.insert(int(k));
            out.csvColumn[g][c] = int(k);
        }
    }
    return out;
}

QByteArray toCsv(const TableSpec& spec, const QList<int>& groups, const TableData& data)
{
    const Layout layout = layoutOf(spec, groups);
    QList<QStringList> records{layout.header};
    for (int g : groups) {
        const Group& group = spec.groups[g];
        const Rows rows = data.groups.value(g);
        const int used = mapping::usedRows(group, rows);
        for (int r = 0; r < used; ++r) {
            QStringList record(layout.header.size());
            if (layout.pageColumn >= 0)
                record[layout.pageColumn] = pageName(group);
            for (int c = 0; c < group.columns.size(); ++c)
                if (const int k = layout.csvColumn[g][c]; k >= 0)
                    record[k] = mapping::compiledCell(group.columns[c], rows[r].value(c));
            records.append(record);
        }
    }
    return csvtext::write(records);
}

Error csvError(int line, int column, const QString& caption, const QString& text)
{
    if (line <= 0)
        return Error::literalText(text);
    Error e = Error::of(column > 0 ? kLineColumn : kLine, text);
    e.args = {QString::number(line)};
    if (column > 0)
        e.args << QString::number(column) << caption;
    e.where.row = line;
    e.where.column = caption;
    return e;
}

QString readNote(bool windows1252, bool byteOrderMark, QChar separator)
{
    QString encoding = windows1252 ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8");
    if (byteOrderMark)
        encoding += QStringLiteral(" (BOM)");
    return LT(kReadNote).arg(encoding, QString(separator));
}

Imported fromCsv(const TableSpec& spec, QList<int> groups, const QByteArray& bytes, bool pagesFromHeader)
{
    Imported out;
    for (int g = 0; g < spec.groups.size(); ++g) {
        out.data.groups.append(Rows());
        out.lines.append(QList<int>());
    }
    const csvtext::Parsed parsed = csvtext::parse(bytes);
    out.note = readNote(parsed.windows1252, parsed.byteOrderMark, parsed.separator);
    auto fail = [&out](int line, int column, const QString& caption, const QString& text) {
        out.error = csvError(line, column, caption, text);
        return out;
    };
    if (!parsed.ok())
        return fail(parsed.errorLine, 0, {}, parsed.error);
    if (parsed.records.isEmpty())
        return fail(1, 0, {}, LT(kNoHeader));
    const QStringList header = parsed.records.first();
    const int headerLine = parsed.lines.first();
    out.headerLine = headerLine;
    const QString pageCaption = norm(LT(kPage));

    int pageColumn = -1;
    for (int k = 0; k < header.size(); ++k)
        if (spec.groups.size() > 1 && norm(header[k]) == pageCaption)
            pageColumn = k;
    if (pagesFromHeader && pageColumn >= 0) {
        groups.clear();
        for (int g = 0; g < spec.groups.size(); ++g)
            groups.append(g);
    }
    out.groups = groups;
    const Layout expected = layoutOf(spec, groups);
    if (expected.pageColumn < 0)
        pageColumn = -1;
    else if (pageColumn < 0)
        return fail(headerLine, 0, {}, LT(kColumnMissing).arg(LT(kPage)));

    // Each stored column of each page: the header cell that names it.
    Layout layout;
    layout.header = header;
    layout.pageColumn = pageColumn;
    layout.csvColumn = expected.csvColumn;
    QSet<int> used;
    if (pageColumn >= 0)
        used.insert(pageColumn);
    for (int g : groups) {
        const Group& group = spec.groups[g];
        for (int c = 0; c < group.columns.size(); ++c) {
            const int e = expected.csvColumn[g][c];
            if (e < 0)
                continue;
            const QString byCaption = norm(expected.header[e]);
            const QString byAttribute = norm(group.columns[c].attribute);
            int found = -1;
            for (int k = 0; k < header.size(); ++k) {
                if (k == pageColumn || (norm(header[k]) != byCaption && norm(header[k]) != byAttribute))
                    continue;
                if (found >= 0)
                    return fail(headerLine, k + 1, header[k].trimmed(), LT(kColumnTwice).arg(header[k].trimmed()));
                found = k;
            }
            // Hidden columns and the slave column (not shown while one
            // slave's list is edited) may be left out.
            if (found < 0 && !group.columns[c].hidden && !group.columns[c].viewOnly)
                return fail(headerLine, 0, {}, LT(kColumnMissing).arg(expected.header[e]));
            layout.csvColumn[g][c] = found;
            if (found >= 0)
                used.insert(found);
        }
    }
    for (int k = 0; k < header.size(); ++k)
        if (!used.contains(k))
            return fail(headerLine, k + 1, header[k].trimmed(), LT(kNoSuchColumn).arg(header[k].trimmed()));
    out.layout = layout;

    for (int i = 1; i < parsed.records.size(); ++i) {
        const QStringList& record = parsed.records[i];
        const int line = parsed.lines[i];
        if (record.size() != header.size())
            return fail(line, 0, {}, LT(kCellCount).arg(record.size()).arg(header.size()));
        bool blank = true;
        for (const QString& cell : record)
            blank = blank && cell.trimmed().isEmpty();
        if (blank)
            continue;
        int g = groups.first();
        if (pageColumn >= 0) {
            const QString page = norm(record[pageColumn]);
            g = -1;
            for (int candidate : groups) {
                const Group& group = spec.groups[candidate];
                if (page == norm(pageName(group)) || (group.caption >= 0 && page == norm(LT(group.caption))))
                    g = candidate;
            }
            if (g < 0)
                return fail(line, pageColumn + 1, header[pageColumn].trimmed(),
                            LT(kNoSuchPage).arg(record[pageColumn].trimmed()));
        }
        const Group& group = spec.groups[g];
        QStringList cells;
        QSet<int> ofPage;
        for (int c = 0; c < group.columns.size(); ++c) {
            const int k = layout.csvColumn[g][c];
            const Column& col = group.columns[c];
            ofPage.insert(k);
            cells.append(k >= 0 ? record[k] : (col.attribute.isEmpty() ? QString() : col.missing));
        }
        for (int k = 0; k < record.size(); ++k)
            if (k != pageColumn && !ofPage.contains(k) && !record[k].trimmed().isEmpty())
                return fail(line, k + 1, header[k].trimmed(),
                            LT(kNotOfPage).arg(record[pageColumn].trimmed(), header[k].trimmed()));
        if (cells.value(group.key).trimmed().isEmpty()) {
            if (!hasText(group, cells))
                continue;
            const int k = layout.csvColumn[g][group.key];
            return fail(line, k + 1, k >= 0 ? header[k].trimmed() : QString(), LT(kKeyEmpty));
        }
        if (!spec.perSlave() && out.data.groups[g].size() >= group.rowCount && group.rowCount > 0)
            return fail(line, 0, {}, LT(kTooManyRows).arg(group.rowCount));
        out.data.groups[g].append(cells);
        out.lines[g].append(line);
    }
    return out;
}

Error placeOnCsv(const Imported& imported, const QList<QList<int>>& rowLines, const Error& e, const TableSpec& spec)
{
    const QString text = e.message();
    int g = -1;
    for (int i = 0; i < spec.groups.size(); ++i)
        if (spec.groups[i].element == e.where.group)
            g = i;
    if (g < 0 || e.where.row <= 0)
        return csvError(0, 0, {}, text);
    const int line = rowLines.value(g).value(e.where.row - 1);
    if (line <= 0)
        return csvError(0, 0, {}, text);
    const int c = spec.groups[g].columnOf(e.where.column);
    const int k = c >= 0 ? imported.layout.csvColumn.value(g).value(c, -1) : -1;
    if (k >= 0)
        return csvError(line, k + 1, imported.layout.header.value(k).trimmed(), text);
    return csvError(line, 0, {}, text);
}

std::optional<Error> checkImported(const TableSpec& spec, Imported& imported, const TableData& current,
                                   const mapping::CheckContext& context)
{
    if (spec.perSlave() && context.slave) {
        // One slave's list: its rows only.
        const QString id = QString::number(context.slave->id);
        for (int g : imported.groups) {
            const int sc = spec.groups[g].columnOf(spec.slaveAttribute);
            const int k = sc >= 0 ? imported.layout.csvColumn[g][sc] : -1;
            Rows& rows = imported.data.groups[g];
            for (int r = 0; r < rows.size() && sc >= 0; ++r) {
                const QString cell = rows[r].value(sc).trimmed();
                if (cell.isEmpty())
                    rows[r][sc] = id;
                else if (cell != id)
                    return csvError(imported.lines[g][r], k + 1, imported.layout.header.value(k).trimmed(),
                                    LT(kOtherSlave).arg(cell, id));
            }
            if (rows.size() > spec.groups[g].rowCount)
                return csvError(imported.lines[g][spec.groups[g].rowCount], 0, {},
                                LT(kTooManyRows).arg(spec.groups[g].rowCount));
        }
    }
    TableData whole = current;
    while (whole.groups.size() < spec.groups.size())
        whole.groups.append(Rows());
    for (int g : imported.groups)
        whole.groups[g] = imported.data.groups[g];
    if (const auto e = mapping::checkTable(spec, whole, context))
        return placeOnCsv(imported, imported.lines, *e, spec);
    imported.data = whole;
    return std::nullopt;
}

Result<Exported> exportTable(const AppState& state, const Target& target)
{
    if (target.spec == &networkcsv::offsetsSpec() || target.spec == &networkcsv::canFramesSpec())
        return networkcsv::exportTable(state, target);
    Exported out;
    const TableSpec& spec = *target.spec;
    TableData data;
    if (spec.perSlave()) {
        ProfibusNetwork net(state.type());
        if (const Result<QStringList> r = net.Carica_XML(state.configuration()); !r)
            return r.error();
        data.groups = QList<Rows>(spec.groups.size());
        for (const Device& d : net.Devices) {
            const TableData rows = listfiles::slaveRows(spec, d);
            for (int g = 0; g < spec.groups.size(); ++g)
                data.groups[g].append(rows.groups.value(g));
        }
        out.csv = toCsv(spec, target.groups(), data);
    } else {
        const Result<TableData> read = mapping::readTable(spec, state.configuration());
        if (!read)
            return read.error();
        const mapping::CheckContext ctx = mapping::networkContext(state);
        data = *read;
        out.csv = toCsv(spec.shaped(ctx), target.groups(), data);
    }
    for (int g : target.groups())
        out.rows += mapping::usedRows(spec.groups[g], data.groups.value(g));
    return out;
}

namespace {

Import refused(const Imported& imported, const Error& e)
{
    return {imported.note, e};
}

Import importPerSlave(const AppState& state, const Target& target, const QByteArray& csv)
{
    const TableSpec& spec = *target.spec;
    ProfibusNetwork net(state.type());
    const Result<QStringList> loaded = net.Carica_XML(state.configuration());
    if (!loaded)
        return {{}, loaded.error()};
    const Imported imported = fromCsv(spec, target.groups(), csv);
    if (!imported.ok())
        return refused(imported, *imported.error);

    // Each slave's rows, in the order of the CSV, with their lines.
    QList<TableData> perSlave;
    QList<QList<QList<int>>> lines;
    QList<mapping::SlaveBytes> slaves;
    for (const Device& d : net.Devices) {
        TableData keep = listfiles::slaveRows(spec, d);
        for (int g : imported.groups)
            keep.groups[g].clear();
        perSlave.append(keep);
        lines.append(QList<QList<int>>(spec.groups.size()));
        slaves.append(mapping::SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out));
    }
    int count = 0;
    for (int g : imported.groups) {
        const int sc = spec.groups[g].columnOf(spec.slaveAttribute);
        const int k = imported.layout.csvColumn[g].value(sc, -1);
        if (k < 0)
            return refused(imported, csvError(imported.headerLine, 0, {},
                                              LT(kColumnMissing).arg(captionOf(spec.groups[g].columns.value(sc)))));
        const Rows& rows = imported.data.groups[g];
        for (int r = 0; r < rows.size(); ++r) {
            const std::optional<int> id = listfiles::rowSlaveId(rows[r].value(sc));
            const int index = id ? net.Find_PROFIBUS_Slave(*id) : -1;
            if (index < 0)
                return refused(imported, csvError(imported.lines[g][r], k + 1, imported.layout.header.value(k).trimmed(),
                                                  LT(kNoSuchSlave).arg(rows[r].value(sc).trimmed())));
            perSlave[index].groups[g].append(rows[r]);
            lines[index][g].append(imported.lines[g][r]);
            ++count;
        }
    }
    for (int i = 0; i < net.Devices.size(); ++i) {
        const Device& d = net.Devices[i];
        for (int g : imported.groups) {
            const int limit = spec.groups[g].rowCount;
            if (perSlave[i].groups[g].size() > limit)
                return refused(imported, csvError(lines[i][g][limit], 0, {}, LT(kTooManyRows).arg(limit)));
        }
        mapping::CheckContext ctx;
        ctx.type = state.type();
        ctx.slave = slaves[i];
        ctx.slaves = slaves;
        if (auto e = mapping::checkTable(spec, perSlave[i], ctx)) {
            // The list's message, after the slave.
            e->prefix = LT(kSlaveOfList).arg(unquotedName(d.Model_N)).arg(d.ID) + e->prefix;
            return refused(imported, placeOnCsv(imported, lines[i], *e, spec));
        }
    }
    for (int i = 0; i < net.Devices.size(); ++i)
        listfiles::setSlaveRows(spec, net.Devices[i], perSlave[i]);
    if (const Result<void> written = state.configuration().write(spec.fileName, listBytes(spec, net.Devices)); !written)
        return {imported.note, written.error()};
    return {imported.note, count};
}

}  // namespace

Import importTable(const AppState& state, const Target& target, const QByteArray& csv)
{
    if (target.spec == &networkcsv::offsetsSpec() || target.spec == &networkcsv::canFramesSpec())
        return networkcsv::importTable(state, target, csv);
    if (target.spec->perSlave())
        return importPerSlave(state, target, csv);
    const Result<TableData> read = mapping::readTable(*target.spec, state.configuration());
    if (!read)
        return {{}, read.error()};
    const ConfigRun run(state);
    const mapping::CheckContext ctx = run.networkContext();
    if (!run.networkLoad())
        return {{}, run.networkLoad().error()};
    const TableSpec& spec = target.spec->shaped(ctx);
    const Imported imported = fromCsv(spec, target.groups(), csv);
    if (!imported.ok())
        return refused(imported, *imported.error);
    TableData data = *read;
    int count = 0;
    for (int g : imported.groups) {
        data.groups[g] = imported.data.groups[g];
        count += int(imported.data.groups[g].size());
    }
    if (const auto e = mapping::checkTable(spec, data, ctx))
        return refused(imported, placeOnCsv(imported, imported.lines, *e, spec));
    if (const Result<void> written = state.configuration().write(target.spec->fileName, mapping::writeTable(spec, data));
        !written)
        return {imported.note, written.error()};
    return {imported.note, count};
}

}  // namespace tablecsv
