#include "app/texthelpers.h"
#include "mapping/tablefill.h"

#include <QSet>

#include "mapping/tables.h"

namespace mapping {

namespace {

// What the fill sets in a page, by the page's attributes.
struct FillColumns {
    // An index stays negative when the page has no such column, so every optional one is tested
    // before it is used to address a cell.
    int dataType = -1;
    int length = -1;
    int position = -1;
    int bit = -1;
    int mnemonic = -1;
    int slave = -1;
    int key = -1;       // a text key (topic, name) gets a generated text too
    int enable = -1;    // switched on
    int readOnly = -1;  // "Y": the row reads input bytes, "N": it writes output bytes
    QString keySeparator = QStringLiteral("_");
};

// A table that is not per slave gets no columns at all, which is what makes canFill refuse it.
FillColumns columnsOf(const TableSpec& spec, int group)
{
    const Group& g = spec.groups[group];
    FillColumns c;
    if (!spec.perSlave())
        return c;
    c.position = g.columnOf(QStringLiteral("Position"));
    c.mnemonic = g.columnOf(QStringLiteral("Mnemonic"));
    c.slave = g.columnOf(spec.slaveAttribute);
    c.bit = g.columnOf(QStringLiteral("Bit"));
    if (c.bit < 0)
        c.bit = g.columnOf(QStringLiteral("StartBit"));
    // The first name found wins, because later names are tried only while the index is still
    // negative.
    for (const char* name : {"Data_Type", "DataType", "Type"})
        if (c.dataType < 0)
            c.dataType = g.columnOf(QString::fromLatin1(name));
    for (const char* name : {"Length", "Dimension"})
        if (c.length < 0)
            c.length = g.columnOf(QString::fromLatin1(name));
    // When the data type column is itself the key it must keep the chosen type, so no generated
    // text is written over it.
    if (g.key != c.dataType && g.columns.value(g.key).kind == ColumnKind::Text)
        c.key = g.key;
    if (g.columnOf(QStringLiteral("Topic")) == g.key)
        c.keySeparator = QStringLiteral("/");
    c.enable = g.columnOf(QStringLiteral("Enable"));
    c.readOnly = g.columnOf(QStringLiteral("ReadOnly"));
    return c;
}

// A byte (or one bit of it) of the slave's input or output data.
struct Spot {
    // A bit of -1 stands for the whole byte.
    SlaveData data;
    int byte;
    int bit;
    bool operator==(const Spot& o) const { return data == o.data && byte == o.byte && bit == o.bit; }
};
size_t qHash(const Spot& s, size_t seed = 0)
{
    // Bits run from -1 to 7, so the factor 9 gives each bit of each byte its own number: byte 2
    // whole gives 18, byte 2 bit 7 gives 26, byte 3 whole gives 27.
    return ::qHash(int(s.data) * 1000003 + s.byte * 9 + s.bit + 1, seed);
}

struct Taken {
    QSet<Spot> spots;

    // A whole byte clashes with itself and with any single bit taken in it; a single bit clashes
    // only with the whole byte or the same bit. With bit 3 of byte 5 taken, bit 4 is still free
    // but a use of all of byte 5 is not. A count of 0 is treated as one byte.
    bool collides(const ByteUse& u) const
    {
        for (int b = u.first; b < u.first + std::max(1, u.count); ++b) {
            if (spots.contains({u.data, b, -1}))
                return true;
            if (u.bit >= 0) {
                if (spots.contains({u.data, b, u.bit}))
                    return true;
            } else {
                for (int bit = 0; bit < 8; ++bit)
                    if (spots.contains({u.data, b, bit}))
                        return true;
            }
        }
        return false;
    }
    void take(const ByteUse& u)
    {
        for (int b = u.first; b < u.first + std::max(1, u.count); ++b)
            spots.insert({u.data, b, u.bit});
    }
};

}  // namespace

// The other functions index the position, mnemonic, data type and slave columns without a further
// test, so this must hold before they do.
bool canFill(const TableSpec& spec, int group)
{
    if (group < 0 || group >= spec.groups.size() || !spec.groups[group].uses)
        return false;
    const FillColumns c = columnsOf(spec, group);
    return c.position >= 0 && c.mnemonic >= 0 && c.dataType >= 0 && c.slave >= 0;
}

QStringList fillDataTypes(const TableSpec& spec, int group)
{
    if (!canFill(spec, group))
        return {};
    return spec.groups[group].columns[columnsOf(spec, group).dataType].choices;
}

Filled fillFromSlave(const TableSpec& spec, int group, const TableData& data, const CheckContext& context,
                         const QString& dataType, const QString& slaveName)
{
    Filled out;
    const Group& g = spec.groups[group];
    const Rows current = data.groups.value(group);
    out.rows = current.mid(0, usedRows(g, current));
    if (!canFill(spec, group) || !context.slave)
        return out;
    const FillColumns c = columnsOf(spec, group);
    const SlaveBytes slave = *context.slave;

    Taken taken;
    for (int r = 0; r < out.rows.size(); ++r)
        for (const ByteUse& u : g.uses(RowView(g, out.rows[r], r + 1), context))
            taken.take(u);

    // The row every new row starts from: what an empty row reads as, the
    // first entry of a list that has no default, the chosen data type.
    QStringList base;
    for (const Column& col : g.columns) {
        QString cell = col.missing;
        if (cell.isEmpty() && col.kind == ColumnKind::Choice && !col.choices.isEmpty() && !col.editableChoice)
            cell = col.choices.first();
        if (cell.isEmpty() && col.kind == ColumnKind::Choice && col.editableChoice && !col.choices.isEmpty())
            cell = col.choices.first();
        if (cell.isEmpty() && col.kind == ColumnKind::YesNo)
            cell = QStringLiteral("N");
        // An engineering unit: "no units"; another number with a range: its lowest value.
        if (cell.isEmpty() && col.attribute == QLatin1String("Eng_Unit"))
            cell = QStringLiteral("95");
        if (cell.isEmpty() && col.kind == ColumnKind::Integer && col.rangeText >= 0)
            cell = QString::number(col.min);
        base.append(cell);
    }
    base[c.dataType] = dataType;
    base[c.slave] = QString::number(slave.id);
    if (c.enable >= 0)
        base[c.enable] = QStringLiteral("Y");
    QList<QStringList> directions;
    if (c.readOnly >= 0) {
        QStringList in = base, outRow = base;
        in[c.readOnly] = QStringLiteral("Y");
        outRow[c.readOnly] = QStringLiteral("N");
        directions = {in, outRow};
    } else {
        directions = {base};
    }
    // The lengths tried where the type does not fix one.
    QList<int> lengths{0};
    if (c.length >= 0) {
        lengths = {4, 2, 1, 8};
        if (const auto fixed = bacnetWriteLength(dataType); fixed && &spec == &bacnetObjectsSpec() && group == 1)
            lengths = {*fixed};
    }

    TableData trial = data;
    while (trial.groups.size() < spec.groups.size())
        trial.groups.append(Rows());
    auto passes = [&](const QStringList& row) {
        trial.groups[group] = out.rows;
        trial.groups[group].append(row);
        const int number = int(trial.groups[group].size());
        for (const Error& e : checkTableAll(spec, trial, context))
            if (e.where.group == g.element && e.where.row == number)
                return false;
        return true;
    };

    for (const QStringList& start : directions) {
        for (int pos = 0; out.rows.size() < g.rowCount;) {
            bool placed = false;
            bool beyond = false;
            int advance = 1;
            for (int bit : (c.bit >= 0 ? QList<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7} : QList<int>{-1})) {
                for (int length : lengths) {
                    QStringList row = start;
                    row[c.position] = QString::number(pos);
                    if (c.bit >= 0 && bit >= 0)
                        row[c.bit] = QString::number(bit);
                    if (c.length >= 0)
                        row[c.length] = QString::number(length);
                    const QList<ByteUse> uses = g.uses(RowView(g, row, int(out.rows.size()) + 1), context);
                    if (uses.isEmpty())
                        continue;
                    // A bit type is tried bit by bit, the others once per byte.
                    if ((bit >= 0) != (uses.first().bit >= 0))
                        continue;
                    const ByteUse& u = uses.first();
                    const int limit = u.data == SlaveData::Input ? slave.numInp : slave.numOut;
                    if (u.first + std::max(1, u.count) > limit) {
                        beyond = beyond || u.first >= limit;
                        continue;
                    }
                    if (taken.collides(u))
                        continue;
                    const QString name = slaveName + (u.data == SlaveData::Input ? QStringLiteral("_IN_")
                                                                                  : QStringLiteral("_OUT_")) +
                                         QString::number(pos) + (bit >= 0 ? QStringLiteral(".%1").arg(bit) : QString());
                    row[c.mnemonic] = name;
                    if (c.key >= 0)
                        row[c.key] = QString(name).replace(QStringLiteral("_"), c.keySeparator);
                    if (!passes(row))
                        continue;
                    out.rows.append(row);
                    ++out.added;
                    for (const ByteUse& used : uses)
                        taken.take(used);
                    placed = true;
                    if (bit < 0)
                        advance = std::max(1, u.count);
                    break;
                }
                if (placed && bit < 0)
                    break;
                if (out.rows.size() >= g.rowCount)
                    break;
            }
            if (beyond && !placed)
                break;
            pos += advance;
            // Past every byte of both images: nothing more can fit.
            if (pos > std::max(slave.numInp, slave.numOut))
                break;
        }
    }
    return out;
}

namespace {

// The columns of a page of slave byte addresses.
struct RunColumns {
    int cob = -1, length = -1, slave = -1, first = -1, mnemonic = -1;
};

RunColumns runColumnsOf(const Group& g)
{
    // The values are assigned by place, so their order must match the fields of RunColumns.
    return {g.columnOf(QStringLiteral("COB-ID")), g.columnOf(QStringLiteral("Dimension")),
            g.columnOf(QStringLiteral("PROFIBUS_ID")), g.columnOf(QStringLiteral("Address_B1")),
            g.columnOf(QStringLiteral("Mnemonic"))};
}

}  // namespace

bool canFillRuns(const TableSpec& spec, int group)
{
    if (group < 0 || group >= spec.groups.size() || !spec.groups[group].uses || spec.perSlave())
        return false;
    const Group& g = spec.groups[group];
    const RunColumns c = runColumnsOf(g);
    // The fill reaches the address columns as first + k for k from 0 to 7, so the eighth must lie
    // exactly seven after the first.
    return c.cob >= 0 && c.length >= 0 && c.slave >= 0 && c.first >= 0 && c.mnemonic >= 0 &&
           g.columnOf(QStringLiteral("Address_B8")) == c.first + 7;
}

QStringList fillRunLengths()
{
    return {QStringLiteral("8"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1")};
}

Filled fillRunsFromSlave(const TableSpec& spec, int group, const TableData& data, const CheckContext& context,
                             int slaveId, const QString& slaveName, int length)
{
    Filled out;
    const Group& g = spec.groups[group];
    const Rows current = data.groups.value(group);
    out.rows = current.mid(0, usedRows(g, current));
    const SlaveBytes* slave = context.findSlave(slaveId);
    if (!canFillRuns(spec, group) || !slave || length < 1)
        return out;
    length = std::min(length, 8);
    const RunColumns c = runColumnsOf(g);

    // The row every new row starts from: what an empty row reads as, the
    // lowest value of a number with a range, "N" for a check box.
    QStringList base;
    for (const Column& col : g.columns) {
        QString cell = col.missing;
        if (cell.isEmpty() && col.kind == ColumnKind::YesNo)
            cell = QStringLiteral("N");
        if (cell.isEmpty() && col.kind == ColumnKind::Integer && col.rangeText >= 0)
            cell = QString::number(col.min);
        base.append(cell);
    }
    base[c.slave] = QString::number(slaveId);
    for (int k = 0; k < 8; ++k)
        base[c.first + k] = QString();

    // Which image the page reads, and the bytes of the slave its rows use.
    QStringList probe = base;
    probe[c.length] = QStringLiteral("1");
    probe[c.first] = QStringLiteral("0");
    const QList<ByteUse> probeUses = g.uses(RowView(g, probe, 1), context);
    if (probeUses.isEmpty())
        return out;
    const SlaveData image = probeUses.first().data;
    const int limit = image == SlaveData::Input ? slave->numInp : slave->numOut;
    QSet<int> taken;
    QSet<qint64> cobs;
    qint64 highestCob = -1;
    for (int r = 0; r < out.rows.size(); ++r) {
        for (const ByteUse& u : g.uses(RowView(g, out.rows[r], r + 1), context))
            if (u.slave == slaveId && u.data == image)
                for (int b = u.first; b < u.first + std::max(1, u.count); ++b)
                    taken.insert(b);
        if (const auto cob = parseConfigInteger(out.rows[r].value(c.cob))) {
            cobs.insert(*cob);
            highestCob = std::max(highestCob, *cob);
        }
    }
    // The COB-IDs of the first PDO of node 1 (0x181 sent, 0x201 received)
    // when the page has none yet, else the ones after the highest.
    qint64 nextCob = highestCob >= 0 ? highestCob + 1 : (image == SlaveData::Input ? 0x181 : 0x201);
    const qint64 maxCob = g.columns[c.cob].max > 0 ? g.columns[c.cob].max : 0x7FF;

    TableData trial = data;
    while (trial.groups.size() < spec.groups.size())
        trial.groups.append(Rows());
    auto passes = [&](const QStringList& row) {
        trial.groups[group] = out.rows;
        trial.groups[group].append(row);
        const int number = int(trial.groups[group].size());
        for (const Error& e : checkTableAll(spec, trial, context))
            if (e.where.group == g.element && e.where.row == number)
                return false;
        return true;
    };

    for (int pos = 0; pos < limit && out.rows.size() < g.rowCount;) {
        if (taken.contains(pos)) {
            ++pos;
            continue;
        }
        int n = 0;
        while (n < length && pos + n < limit && !taken.contains(pos + n))
            ++n;
        while (cobs.contains(nextCob))
            ++nextCob;
        if (nextCob > maxCob)
            break;
        QStringList row = base;
        row[c.cob] = QString::number(nextCob);
        row[c.length] = QString::number(n);
        for (int k = 0; k < n; ++k)
            row[c.first + k] = QString::number(pos + k);
        row[c.mnemonic] = slaveName + (image == SlaveData::Input ? QStringLiteral("_IN_") : QStringLiteral("_OUT_")) +
                          QString::number(pos);
        if (passes(row)) {
            out.rows.append(row);
            ++out.added;
            cobs.insert(nextCob);
        }
        pos += n;
    }
    return out;
}

}  // namespace mapping
