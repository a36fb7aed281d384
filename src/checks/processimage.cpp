#include "checks/processimage.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "app/texthelpers.h"
#include "mapping/canframes.h"
#include "mapping/defoffset.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"
#include "profibus/listfiles.h"
#include "profibus/network.h"

namespace mapping {

namespace {

// The row's own name: the first of the label columns the group has
// ("Mnemonic", "Name", "Topic") that is not empty.
QList<int> labelColumns(const Group& group)
{
    QList<int> columns;
    for (const char* attribute : {"Mnemonic", "Name", "Topic"})
        if (const int c = group.columnOf(QString::fromLatin1(attribute)); c >= 0)
            columns.append(c);
    return columns;
}

QString rowLabel(const QList<int>& labelColumns, const QStringList& cells)
{
    for (const int c : labelColumns)
        if (!cells.value(c).trimmed().isEmpty())
            return cells.value(c).trimmed();
    return {};
}

void addGroupRows(ProcessImageMap& map, const TableSpec& spec, const TableRows& data, const CheckContext& ctx,
                  std::optional<int> owner = std::nullopt, int ownerIndex = -1)
{
    for (int g = 0; g < spec.groups.size() && g < data.size(); ++g) {
        const Group& group = spec.groups[g];
        if (!group.uses)
            continue;
        const GroupRows& rows = data[g];
        const QList<int> labels = labelColumns(group);
        // The stored rows: up to the first empty key or row the group does not store.
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList& cells = rows.at(r);
            if (group.key >= cells.size() || cells[group.key].trimmed().isEmpty() ||
                (group.stored && !group.stored(cells)))
                break;
            const RowView view(group, cells, r + 1);
            ImageRow row;
            row.uses = group.uses(view, ctx);
            if (row.uses.isEmpty())
                continue;
            row.table = spec.id;
            row.file = spec.fileName;
            row.group = group.element;
            row.groupCaption = group.caption;
            row.row = r + 1;
            row.owner = owner;
            row.ownerIndex = ownerIndex;
            row.label = rowLabel(labels, cells);
            map.rows.append(std::move(row));
        }
    }
}

void addGroupRows(ProcessImageMap& map, const TableSpec& spec, const TableData& data, const CheckContext& ctx,
                  std::optional<int> owner = std::nullopt, int ownerIndex = -1)
{
    TableRows rows;
    for (const Rows& g : data.groups)
        rows.append(GroupRows(g));
    addGroupRows(map, spec, rows, ctx, owner, ownerIndex);
}

// The data bytes of the used frames: each names a slave byte from 1 ("None"
// is 0).
void addCanFrames(ProcessImageMap& map, const Device& d, int index)
{
    for (int send = 0; send < 2; ++send) {
        const TableSpec& spec = send ? canSendFramesSpec() : canReceiveFramesSpec();
        const int n = qBound(0, send ? d.Num_Send_Frames_CAN : d.Num_Rec_Frames_CAN, kMaxCanFrames);
        for (int i = 0; i < n; ++i) {
            const QString dimension = send ? d.Def_Send_Frame_CAN[i].Dimension : d.Def_Rec_Frame_CAN[i].Dimension;
            const int bytes = int(qBound(qint64(0), parseConfigInteger(dimension).value_or(0), qint64(8)));
            ImageRow row;
            // A frame with an assignment that is no number is not compiled:
            // it uses no byte.
            bool compiled = true;
            for (int b = 0; b < 8 && compiled; ++b) {
                const QString byte = send ? d.Def_Send_Frame_CAN[i].Def_Byte[b] : d.Def_Rec_Frame_CAN[i].Def_Byte[b];
                const auto k = canFrameByte(byte);
                compiled = k.has_value();
                if (compiled && b < bytes && *k > 0)
                    row.uses += ByteUse::span(d.ID, send ? SlaveData::Input : SlaveData::Output, *k - 1, 1);
            }
            if (!compiled || row.uses.isEmpty())
                continue;
            row.table = spec.id;
            row.file = QStringLiteral("Net_Profi.xml");
            // The element of Net_Profi.xml that keeps the frames.
            row.group = send ? QStringLiteral("Def_Send_Frames_CAN") : QStringLiteral("Def_Rec_Frames_CAN");
            row.groupCaption = spec.windowTitle;
            row.row = i + 1;
            row.owner = d.ID;
            row.ownerIndex = index;
            row.label = send ? d.Def_Send_Frame_CAN[i].Menmonic : d.Def_Rec_Frame_CAN[i].Menmonic;
            if (row.label.trimmed().isEmpty())
                row.label = QStringLiteral("CobID ") +
                            (send ? d.Def_Send_Frame_CAN[i].Cob_ID : d.Def_Rec_Frame_CAN[i].Cob_ID);
            map.rows.append(row);
        }
    }
}

// Offsets: row k of a slave's group is its byte k−1, the slaves by position.
void addOffsets(ProcessImageMap& map, const AppState& state, const QList<Device>& devices)
{
    const Result<DefOffsetData> opened = openDefOffset(state.configuration());
    if (!opened) {
        map.error = opened.error().message();
        return;
    }
    const DefOffsetData& data = *opened;
    for (int k = 0; k < data.slaves.size() && k < devices.size(); ++k) {
        const TSlave_DN& s = data.slaves[k];
        TableData nested;
        for (int g = 0; g < 2; ++g) {
            const QStringList& positions = g == 0 ? s.SL_ByteIN : s.SL_ByteOUT;
            const QStringList& mnemonics = g == 0 ? s.SL_ByteIN_M : s.SL_ByteOUT_M;
            Rows rows;
            for (int r = 0; r < positions.size(); ++r)
                rows.append({positions[r], mnemonics.value(r)});
            nested.groups.append(rows);
        }
        CheckContext ctx;
        ctx.type = state.type();
        ctx.slave = SlaveBytes::of(devices[k].ID, devices[k].Num_Inp, devices[k].Num_Out);
        addGroupRows(map, defOffsetSpec(), nested, ctx, devices[k].ID, k);
    }
}

// Two writes of one byte collide unless both set different single bits.
bool collide(int bitA, int bitB) { return bitA < 0 || bitB < 0 || bitA == bitB; }

}  // namespace

QString ImageRow::title() const
{
    QString t = file;
    if (!group.isEmpty())
        t += QLatin1Char(' ') + group;
    t += QStringLiteral(" row %1").arg(row);
    if (!label.trimmed().isEmpty())
        t += QStringLiteral(" \"%1\"").arg(label.trimmed());
    return t;
}

bool SlaveImageMap::used() const
{
    auto any = [](const QList<QList<int>>& bytes) {
        return std::any_of(bytes.begin(), bytes.end(), [](const QList<int>& users) { return !users.isEmpty(); });
    };
    return any(input) || any(output);
}

bool tablesPlaceSlaveBytes(ConverterType type)
{
    if (converterProfile(type).lists.canFrames)
        return true;
    for (const TableSpec* spec : tableSpecsOf(type))
        for (const Group& g : spec->groups)
            if (g.uses)
                return true;
    return false;
}

ProcessImageMap processImageMap(const AppState& state)
{
    ProfibusNetwork net(state.type());
    const Result<QStringList> loaded = net.Carica_XML(state.configuration());
    if (!loaded) {
        ProcessImageMap map;
        map.type = state.type();
        map.tablesPlaceBytes = tablesPlaceSlaveBytes(state.type());
        map.error = loaded.error().message();
        return map;
    }
    return processImageMap(state, net.Devices);
}

ProcessImageMap processImageMap(const AppState& state, const QList<Device>& devices)
{
    ProcessImageMap map;
    map.type = state.type();
    map.tablesPlaceBytes = tablesPlaceSlaveBytes(state.type());
    CheckContext all;
    all.type = state.type();
    for (const Device& d : devices) {
        const SlaveBytes bytes = SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out);
        all.slaves.append(bytes);
        SlaveImageMap s;
        s.id = d.ID;
        s.model = d.Model_N;
        s.numInp = bytes.numInp;
        s.numOut = bytes.numOut;
        s.input.resize(s.numInp);
        s.output.resize(s.numOut);
        map.slaves.append(s);
    }

    if (map.tablesPlaceBytes) {
        for (const TableSpec* spec : tableSpecsOf(state.type())) {
            if (spec->embedded)
                continue;
            if (!spec->repeat.isEmpty()) {
                addOffsets(map, state, devices);
                continue;
            }
            if (spec->perSlave()) {
                // The slaves' lists may be long: their rows are visited where
                // the slaves keep them, and the map's rows are made room for
                // once (at most one a listed row).
                qsizetype listed = map.rows.size();
                for (const Device& d : devices)
                    for (const GroupRows& rows : listfiles::slaveGroupRows(*spec, d))
                        listed += rows.size();
                map.rows.reserve(listed);
                for (int k = 0; k < devices.size(); ++k) {
                    const Device& d = devices[k];
                    CheckContext ctx = all;
                    ctx.slave = SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out);
                    addGroupRows(map, *spec, listfiles::slaveGroupRows(*spec, d), ctx, d.ID, k);
                }
                continue;
            }
            if (std::none_of(spec->groups.begin(), spec->groups.end(), [](const Group& g) { return bool(g.uses); }))
                continue;
            const Result<TableData> read = readTable(*spec, state.configuration());
            if (!read) {
                map.error = read.error().message();
                continue;
            }
            addGroupRows(map, spec->shaped(all), *read, all);
        }
        if (converterProfile(state.type()).lists.canFrames)
            for (int k = 0; k < devices.size(); ++k)
                addCanFrames(map, devices[k], k);
    }

    // Place every use; a byte outside its slave leaves the row out of the grid.
    // A slave's own list goes to that slave even where two share an address.
    for (int r = 0; r < map.rows.size(); ++r) {
        bool outside = false;
        const ImageRow& row = map.rows[r];
        for (const ByteUse& u : row.uses) {
            auto slave = row.ownerIndex >= 0 && u.slave == row.owner
                             ? map.slaves.begin() + row.ownerIndex
                             : std::find_if(map.slaves.begin(), map.slaves.end(),
                                            [&u](const SlaveImageMap& s) { return s.id == u.slave; });
            if (slave == map.slaves.end()) {
                outside = true;
                continue;
            }
            QList<QList<int>>& bytes = u.data == SlaveData::Input ? slave->input : slave->output;
            for (int b = u.first; b < u.first + u.count; ++b) {
                if (b >= bytes.size()) {
                    outside = true;
                    break;
                }
                // Rows are placed in order: a row already there is the last.
                if (bytes[b].isEmpty() || bytes[b].last() != r)
                    bytes[b].append(r);
            }
        }
        if (outside)
            map.outside.append(r);
    }
    // Overlaps: output bytes two rows write.
    auto bitOf = [&map](int row, int slave, int byte) {
        for (const ByteUse& u : map.rows[row].uses)
            if (u.slave == slave && u.data == SlaveData::Output && byte >= u.first && byte < u.first + u.count)
                return u.bit;
        return -1;
    };
    for (SlaveImageMap& s : map.slaves)
        for (int b = 0; b < s.output.size(); ++b) {
            const QList<int>& users = s.output[b];
            bool overlap = false;
            for (int i = 0; i < users.size() && !overlap; ++i)
                for (int j = i + 1; j < users.size() && !overlap; ++j)
                    overlap = collide(bitOf(users[i], s.id, b), bitOf(users[j], s.id, b));
            if (overlap)
                s.overlaps.append(b);
        }
    return map;
}

namespace {

// The users of a byte in one line: row titles, a bit where the row uses one.
QString usersText(const ProcessImageMap& map, const QList<int>& users, int slave, SlaveData data, int byte)
{
    QStringList parts;
    for (int r : users) {
        QString t = map.rows[r].title();
        for (const ByteUse& u : map.rows[r].uses)
            if (u.slave == slave && u.data == data && byte >= u.first && byte < u.first + u.count && u.bit >= 0)
                t += QStringLiteral(" bit %1").arg(u.bit);
        parts << t;
    }
    return parts.join(QStringLiteral("; "));
}

}  // namespace

void writeMapText(const ProcessImageMap& map, const std::function<void(const QString&)>& write)
{
    if (!map.tablesPlaceBytes)
        write(QStringLiteral("Converter type %1 exchanges the slaves' data without mapping tables.\n").arg(map.type));
    for (const SlaveImageMap& s : map.slaves) {
        write(QStringLiteral("Slave %1 %2: %3 input bytes, %4 output bytes\n")
                  .arg(s.id)
                  .arg(quotedName(s.model))
                  .arg(s.numInp)
                  .arg(s.numOut));
        if (!map.tablesPlaceBytes)
            continue;
        for (int pass = 0; pass < 2; ++pass) {
            const SlaveData data = pass == 0 ? SlaveData::Input : SlaveData::Output;
            const QList<QList<int>>& bytes = pass == 0 ? s.input : s.output;
            QStringList texts;
            for (int b = 0; b < bytes.size(); ++b)
                texts << (bytes[b].isEmpty() ? QStringLiteral("unused")
                                             : (pass == 1 && s.overlaps.contains(b) ? QStringLiteral("OVERLAP: ")
                                                                                   : QString()) +
                                                   usersText(map, bytes[b], s.id, data, b));
            // Runs of bytes with the same text collapse into one line (a
            // byte's text can be long: it is written in pieces).
            for (int start = 0; start < texts.size();) {
                int end = start + 1;
                while (end < texts.size() && texts[end] == texts[start])
                    ++end;
                const QString range = end - start == 1 ? QString::number(start)
                                                       : QStringLiteral("%1-%2").arg(start).arg(end - 1);
                write(QStringLiteral("  %1 %2: ").arg(pass == 0 ? QStringLiteral("in ") : QStringLiteral("out"), range));
                write(texts[start]);
                write(QStringLiteral("\n"));
                start = end;
            }
        }
    }
    for (int r : map.outside)
        write(QStringLiteral("Outside the slaves: %1\n").arg(map.rows[r].title()));
}

QString mapText(const ProcessImageMap& map)
{
    QString out;
    writeMapText(map, [&out](const QString& piece) { out += piece; });
    return out;
}

namespace {

// Writes JSON as QJsonDocument::toJson(Indented) lays it out (four blanks a
// level, ",\n" between items, an empty container as "[\n<indent>]"), in
// pieces, so that the map of a large configuration is never one document in
// memory. Keys are written in the order QJsonObject keeps them (sorted).
class JsonWriter {
public:
    explicit JsonWriter(const std::function<void(const QByteArray&)>& write) : write_(write) {}
    ~JsonWriter() { flush(); }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(const char* name)
    {
        item();
        buf_ += '"';
        buf_ += name;
        buf_ += "\": ";
        keyed_ = true;
    }
    void value(qint64 v)
    {
        item();
        buf_ += QByteArray::number(v);
    }
    void value(bool v)
    {
        item();
        buf_ += v ? "true" : "false";
    }
    void value(const QString& text)
    {
        item();
        string(text);
    }
    // The document ends with a line break.
    void end()
    {
        buf_ += '\n';
        flush();
    }

private:
    void item()
    {
        if (keyed_) {  // the value of the key just written
            keyed_ = false;
            return;
        }
        if (counts_.isEmpty())
            return;
        if (counts_.last()++ > 0)
            buf_ += ",\n";
        buf_ += QByteArray(4 * counts_.size(), ' ');
        if (buf_.size() > 1 << 16)
            flush();
    }
    void open(char c)
    {
        item();
        buf_ += c;
        buf_ += '\n';
        counts_.append(0);
    }
    void close(char c)
    {
        if (counts_.takeLast() > 0)
            buf_ += '\n';
        buf_ += QByteArray(4 * counts_.size(), ' ');
        buf_ += c;
    }
    void string(const QString& text)
    {
        // Printable ASCII needs no escape; anything else is escaped by Qt's
        // own writer (a one-string array).
        const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('"') && c != QLatin1Char('\\');
        });
        if (plain) {
            buf_ += '"';
            buf_ += text.toLatin1();
            buf_ += '"';
            return;
        }
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        buf_ += array.mid(1, array.size() - 2);
    }
    void flush()
    {
        if (!buf_.isEmpty())
            write_(buf_);
        buf_.clear();
    }

    const std::function<void(const QByteArray&)>& write_;
    QByteArray buf_;
    QList<int> counts_;  // items so far in each open container
    bool keyed_ = false;
};

}  // namespace

void writeMapJson(const ProcessImageMap& map, const std::function<void(const QByteArray&)>& write)
{
    JsonWriter j(write);
    auto intArray = [&j](const QList<int>& values) {
        j.beginArray();
        for (int v : values)
            j.value(qint64(v));
        j.endArray();
    };
    j.beginObject();
    j.key("outside");
    intArray(map.outside);
    j.key("rows");
    j.beginArray();
    for (const ImageRow& r : map.rows) {
        j.beginObject();
        j.key("file");
        j.value(r.file);
        j.key("group");
        j.value(r.group);
        j.key("label");
        j.value(r.label);
        j.key("row");
        j.value(qint64(r.row));
        if (r.owner) {
            j.key("slave");
            j.value(qint64(*r.owner));
        }
        j.key("table");
        j.value(r.table);
        j.key("uses");
        j.beginArray();
        for (const ByteUse& u : r.uses) {
            j.beginObject();
            j.key("bit");
            j.value(qint64(u.bit));
            j.key("count");
            j.value(qint64(u.count));
            j.key("data");
            j.value(u.data == SlaveData::Input ? QStringLiteral("input") : QStringLiteral("output"));
            j.key("first");
            j.value(qint64(u.first));
            j.key("slave");
            j.value(qint64(u.slave));
            j.endObject();
        }
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.key("slaves");
    j.beginArray();
    for (const SlaveImageMap& s : map.slaves) {
        auto bytes = [&](const QList<QList<int>>& users) {
            j.beginArray();
            for (const QList<int>& u : users)
                intArray(u);
            j.endArray();
        };
        j.beginObject();
        j.key("id");
        j.value(qint64(s.id));
        j.key("input");
        bytes(s.input);
        j.key("model");
        j.value(s.model);
        j.key("numInp");
        j.value(qint64(s.numInp));
        j.key("numOut");
        j.value(qint64(s.numOut));
        j.key("output");
        bytes(s.output);
        j.key("overlaps");
        intArray(s.overlaps);
        j.endObject();
    }
    j.endArray();
    j.key("tablesPlaceBytes");
    j.value(map.tablesPlaceBytes);
    j.key("type");
    j.value(qint64(map.type));
    j.endObject();
    j.end();
}

}  // namespace mapping
