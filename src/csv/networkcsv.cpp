#include "app/texthelpers.h"
#include "csv/networkcsv.h"

#include <QHash>
#include <QSet>

#include "app/csvtext.h"
#include "app/langtext.h"
#include "mapping/tableengine.h"
#include "profibus/slavecanframes.h"
#include "xml/xmldoc.h"

namespace networkcsv {

namespace {

using mapping::Column;
using mapping::ColumnKind;
using mapping::Group;
using mapping::Rows;
using mapping::TableSpec;

constexpr int kSlaveCaption = 121;   // "ID"
constexpr int kTooManyRows = 1968;   // "the page holds at most %1 rows"
constexpr int kNoSuchSlave = 1970;   // "%1 is no slave of the network"
constexpr int kNoSuchByte = 2061;    // "%1 is no byte of slave %2 (it has %3)"
constexpr int kByteTwice = 2062;     // "byte %1 of slave %2 is already given on line %3"
constexpr int kNoPosition = 2063;    // "\"%1\" is no position: a number or \"None\""
constexpr int kNoFrameEnd = 2064;    // a CobID of 0 would end the slave's frames
constexpr int kSlaveOfFrames = 1884; // "Slave %1: "

const QString kNone = QStringLiteral("None");

Column column(const char* attribute, int caption)
{
    Column c{QString::fromLatin1(attribute), ColumnKind::Text, {}, caption};
    return c;
}

// Offsets: ID, Byte, Offset, Mnemonic per page.
namespace off { enum { ID, Byte, Offset, Mnemonic }; }
// Frames: ID, the frame table's columns, DefByte1-8.
constexpr int kFrameFirst = 1;

int frameColumns(bool send) { return send ? 6 : 5; }

Group framesGroup(bool send)
{
    const Group& table = (send ? mapping::canSendFramesSpec() : mapping::canReceiveFramesSpec()).groups.first();
    Group g;
    g.element = send ? QStringLiteral("Def_Send_Frame_CAN") : QStringLiteral("Def_Rec_Frame_CAN");
    g.caption = send ? 1037 : 990;
    g.key = 0;
    g.columns.append(column("ID", kSlaveCaption));
    for (const Column& c : table.columns)
        g.columns.append(column(qPrintable(c.attribute), c.caption));
    for (int b = 0; b < 8; ++b)
        g.columns.append(column(qPrintable(QStringLiteral("DefByte%1").arg(b + 1)), (send ? 1065 : 1020) + b));
    return g;
}

// Where a cell of the CSV lies.
Error at(const tablecsv::Imported& im, int group, int row, int column, const QString& text)
{
    const int line = im.lines.value(group).value(row);
    const int k = column >= 0 ? im.layout.csvColumn.value(group).value(column, -1) : -1;
    if (k >= 0)
        return tablecsv::csvError(line, k + 1, im.layout.header.value(k).trimmed(), text);
    return tablecsv::csvError(line, 0, {}, text);
}

std::optional<int> number(const QString& text)
{
    const auto v = parseConfigInteger(text);
    if (!v || *v < 0 || *v > 1000000)
        return std::nullopt;
    return int(*v);
}

}  // namespace

const TableSpec& offsetsSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("defoffset-csv");
        s.fileName = mapping::defOffsetSpec().fileName;
        s.table = mapping::defOffsetSpec().table;
        s.editedIn = mapping::defOffsetSpec().editedIn;
        for (int p = 0; p < 2; ++p) {
            Group g;
            g.element = mapping::defOffsetSpec().groups[p].element;
            g.caption = p == 0 ? 125 : 126;
            g.key = off::ID;
            g.columns = {column("ID", kSlaveCaption), column("Byte", p == 0 ? 127 : 130),
                         column("Offset", p == 0 ? 128 : 131), column("Mnemonic", p == 0 ? 129 : 132)};
            s.groups.append(g);
        }
        return s;
    }();
    return spec;
}

const TableSpec& canFramesSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("canframes-csv");
        s.fileName = mapping::canReceiveFramesSpec().fileName;
        s.table = mapping::canReceiveFramesSpec().table;
        s.groups = {framesGroup(false), framesGroup(true)};
        return s;
    }();
    return spec;
}

const TableSpec* csvShapeOf(const TableSpec& spec)
{
    if (&spec == &mapping::defOffsetSpec())
        return &offsetsSpec();
    if (&spec == &mapping::canReceiveFramesSpec() || &spec == &mapping::canSendFramesSpec())
        return &canFramesSpec();
    return nullptr;
}

QByteArray offsetsToCsv(const mapping::DefOffsetData& data, const QList<int>& groups)
{
    mapping::TableData rows;
    rows.groups = QList<Rows>(2);
    for (const mapping::TSlave_DN& s : data.slaves)
        for (int p = 0; p < 2; ++p) {
            const QStringList& positions = p == 0 ? s.SL_ByteIN : s.SL_ByteOUT;
            const QStringList& names = p == 0 ? s.SL_ByteIN_M : s.SL_ByteOUT_M;
            for (int b = 0; b < positions.size(); ++b)
                rows.groups[p].append({QString::number(s.ID), QString::number(b), positions[b], names.value(b)});
        }
    return tablecsv::toCsv(offsetsSpec(), groups, rows);
}

OffsetsImported offsetsFromCsv(ConverterType type, const mapping::DefOffsetData& current, const QList<int>& groups,
                               const QByteArray& csv, bool pagesFromHeader)
{
    OffsetsImported out;
    out.data = current;
    const tablecsv::Imported im = tablecsv::fromCsv(offsetsSpec(), groups, csv, pagesFromHeader);
    out.note = im.note;
    if (!im.ok()) {
        out.error = im.error;
        return out;
    }
    mapping::DefOffsetData& data = out.data;
    QHash<int, int> slaveOf;  // station address -> index (the first slave with it)
    for (int i = int(data.slaves.size()) - 1; i >= 0; --i)
        slaveOf.insert(data.slaves[i].ID, i);
    for (int g : im.groups)
        for (mapping::TSlave_DN& s : data.slaves) {
            QStringList& positions = g == 0 ? s.SL_ByteIN : s.SL_ByteOUT;
            QStringList& names = g == 0 ? s.SL_ByteIN_M : s.SL_ByteOUT_M;
            positions.fill(kNone);
            names.fill(QString());
        }
    // Where each byte was given: [page][(slave, byte)] -> row.
    QList<QHash<QPair<int, int>, int>> given(2);
    for (int g : im.groups) {
        const Rows& rows = im.data.groups[g];
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList& row = rows[r];
            const auto id = number(row.value(off::ID));
            if (!id || !slaveOf.contains(*id)) {
                out.error = at(im, g, r, off::ID, LT(kNoSuchSlave).arg(row.value(off::ID).trimmed()));
                return out;
            }
            const int index = slaveOf.value(*id);
            mapping::TSlave_DN& s = data.slaves[index];
            const int count = g == 0 ? s.ByteIN : s.ByteOUT;
            const auto byte = number(row.value(off::Byte));
            if (!byte || *byte >= count) {
                out.error = at(im, g, r, off::Byte, LT(kNoSuchByte).arg(row.value(off::Byte).trimmed()).arg(s.ID).arg(count));
                return out;
            }
            if (given[g].contains({index, *byte})) {
                out.error = at(im, g, r, off::Byte,
                               LT(kByteTwice).arg(*byte).arg(s.ID).arg(im.lines[g][given[g].value({index, *byte})]));
                return out;
            }
            given[g].insert({index, *byte}, r);
            QString position = row.value(off::Offset).trimmed();
            if (position.isEmpty() || position.compare(kNone, Qt::CaseInsensitive) == 0) {
                position = kNone;
            } else if (const auto v = mapping::offsetPosition(position)) {
                position = QString::number(*v);
            } else {
                out.error = at(im, g, r, off::Offset, LT(kNoPosition).arg(position, kNone));
                return out;
            }
            (g == 0 ? s.SL_ByteIN : s.SL_ByteOUT)[*byte] = position;
            (g == 0 ? s.SL_ByteIN_M : s.SL_ByteOUT_M)[*byte] = row.value(off::Mnemonic);
            ++out.rows;
        }
    }
    // The check of OK, placed on the line of the byte it is about.
    mapping::visitOffsetFailuresAt(type, data, [&](const Error& r, const mapping::OffsetAt& where) {
        const int g = where.output ? 1 : 0;
        const int row = given[g].value({where.slave, where.byte}, -1);
        out.error = row >= 0 ? at(im, g, row, off::Offset, r.message()) : tablecsv::csvError(0, 0, {}, r.message());
        return false;
    });
    return out;
}

QByteArray canFramesToCsv(const QList<Device>& devices, const QList<int>& groups)
{
    mapping::TableData rows;
    rows.groups = QList<Rows>(2);
    for (const Device& d : devices)
        for (int send = 0; send < 2; ++send) {
            const Rows frames = mapping::canFrameRows(d, send);
            for (int i = 0; i < frames.size(); ++i) {
                QStringList row{QString::number(d.ID)};
                row += frames[i];
                for (int b = 0; b < 8; ++b)
                    row.append(send ? d.Def_Send_Frame_CAN[i].Def_Byte[b] : d.Def_Rec_Frame_CAN[i].Def_Byte[b]);
                rows.groups[send].append(row);
            }
        }
    return tablecsv::toCsv(canFramesSpec(), groups, rows);
}

FramesImported canFramesFromCsv(const QList<Device>& devices, const QList<int>& groups, const QByteArray& csv,
                                bool pagesFromHeader)
{
    FramesImported out;
    out.devices = devices;
    const tablecsv::Imported im = tablecsv::fromCsv(canFramesSpec(), groups, csv, pagesFromHeader);
    out.note = im.note;
    if (!im.ok()) {
        out.error = im.error;
        return out;
    }
    QHash<int, int> slaveOf;
    for (int i = int(devices.size()) - 1; i >= 0; --i)
        slaveOf.insert(devices[i].ID, i);
    // Each slave's frames of each imported page, with their CSV rows.
    QList<QList<Rows>> frames(devices.size(), QList<Rows>(2));
    QList<QList<QList<int>>> rowsOf(devices.size(), QList<QList<int>>(2));
    for (int g : im.groups) {
        const bool send = g == 1;
        const Rows& rows = im.data.groups[g];
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList& row = rows[r];
            const auto id = number(row.value(0));
            if (!id || !slaveOf.contains(*id)) {
                out.error = at(im, g, r, 0, LT(kNoSuchSlave).arg(row.value(0).trimmed()));
                return out;
            }
            const int index = slaveOf.value(*id);
            if (frames[index][g].size() >= kMaxCanFrames) {
                out.error = at(im, g, r, -1, LT(kTooManyRows).arg(kMaxCanFrames));
                return out;
            }
            // A frame whose CobID is 0 ends the frames the converter takes:
            // the ones after it would be lost.
            if (const auto cob = parseConfigInteger(row.value(kFrameFirst)); cob && *cob <= 0) {
                out.error = at(im, g, r, kFrameFirst, LT(kNoFrameEnd).arg(row.value(kFrameFirst).trimmed()));
                return out;
            }
            QStringList cells = row.mid(0, kFrameFirst + frameColumns(send) + 8);
            for (int b = 0; b < 8; ++b)
                if (cells[kFrameFirst + frameColumns(send) + b].trimmed().isEmpty())
                    cells[kFrameFirst + frameColumns(send) + b] = kNoCanByte;
            frames[index][g].append(cells);
            rowsOf[index][g].append(r);
            ++out.rows;
        }
    }
    for (int i = 0; i < out.devices.size(); ++i) {
        Device& d = out.devices[i];
        for (int g : im.groups) {
            const bool send = g == 1;
            const TableSpec& table = send ? mapping::canSendFramesSpec() : mapping::canReceiveFramesSpec();
            Rows tableRows;
            for (const QStringList& cells : frames[i][g])
                tableRows.append(cells.mid(kFrameFirst, frameColumns(send)));
            if (const auto e = mapping::checkTable(table, mapping::TableData{{tableRows}}, mapping::CheckContext{})) {
                const int row = rowsOf[i][g].value(e->where.row - 1, -1);
                const int c =
                    e->where.column.isEmpty() ? -1 : kFrameFirst + table.groups.first().columnOf(e->where.column);
                out.error = at(im, g, row, c, LT(kSlaveOfFrames).arg(d.ID) + e->message());
                return out;
            }
            if (send) {
                for (TCAN_Send_Frame& f : d.Def_Send_Frame_CAN)
                    f = TCAN_Send_Frame{};
            } else {
                for (TCAN_Rec_Frame& f : d.Def_Rec_Frame_CAN)
                    f = TCAN_Rec_Frame{};
            }
            mapping::applyCanFrameRows(d, send, tableRows);
            for (int f = 0; f < frames[i][g].size(); ++f)
                for (int b = 0; b < 8; ++b) {
                    const QString v = frames[i][g][f][kFrameFirst + frameColumns(send) + b].trimmed();
                    if (send)
                        d.Def_Send_Frame_CAN[f].Def_Byte[b] = v;
                    else
                        d.Def_Rec_Frame_CAN[f].Def_Byte[b] = v;
                }
        }
        // The byte assignments: the first frame and byte the check refuses.
        const Result<void> r = mapping::checkCanFrames({d});
        if (r.ok())
            continue;
        for (int g : im.groups) {
            const bool send = g == 1;
            const int limit = mapping::canByteLimit(d, send);
            for (int f = 0; f < frames[i][g].size(); ++f) {
                const QString dimText = send ? d.Def_Send_Frame_CAN[f].Dimension : d.Def_Rec_Frame_CAN[f].Dimension;
                const int dim = int(qBound(qint64(0), parseConfigInteger(dimText).value_or(0), qint64(8)));
                for (int b = 0; b < 8; ++b) {
                    const auto k = mapping::canFrameByte(send ? d.Def_Send_Frame_CAN[f].Def_Byte[b]
                                                              : d.Def_Rec_Frame_CAN[f].Def_Byte[b]);
                    if (!k || (b < dim && (*k < 0 || *k > limit))) {
                        out.error = at(im, g, rowsOf[i][g][f], kFrameFirst + frameColumns(send) + b, r.error().message());
                        return out;
                    }
                }
            }
        }
        out.error = tablecsv::csvError(0, 0, {}, r.error().message());
        return out;
    }
    // One sender for each identifier on the bus: the send frame of the later
    // slave that repeats one.
    int later = 0;
    const Result<void> twice = mapping::checkCanSenders(out.devices, &later);
    if (!twice.ok()) {
        const int index = slaveOf.value(later, -1);
        Error e = tablecsv::csvError(0, 0, {}, twice.error().message());
        if (index >= 0 && im.groups.contains(1)) {
            QList<Device> trial = out.devices;
            const int n = trial[index].Num_Send_Frames_CAN;
            for (int f = 0; f < n && f < rowsOf[index][1].size(); ++f) {
                trial[index].Num_Send_Frames_CAN = f + 1;
                if (!mapping::checkCanSenders(trial).ok()) {
                    e = at(im, 1, rowsOf[index][1][f], kFrameFirst, twice.error().message());
                    break;
                }
            }
        }
        out.error = e;
    }
    return out;
}

Result<tablecsv::Exported> exportTable(const AppState& state, const tablecsv::Target& target)
{
    tablecsv::Exported out;
    if (target.spec == &offsetsSpec()) {
        const Result<mapping::DefOffsetData> data = mapping::openDefOffset(state.configuration());
        if (!data)
            return data.error();
        out.csv = offsetsToCsv(*data, target.groups());
        for (const mapping::TSlave_DN& s : data->slaves)
            for (int g : target.groups())
                out.rows += g == 0 ? s.ByteIN : s.ByteOUT;
        return out;
    }
    ProfibusNetwork net(state.type());
    if (const Result<QStringList> r = net.Carica_XML(state.configuration()); !r)
        return r.error();
    out.csv = canFramesToCsv(net.Devices, target.groups());
    for (const Device& d : net.Devices)
        for (int g : target.groups())
            out.rows += qBound(0, g == 1 ? d.Num_Send_Frames_CAN : d.Num_Rec_Frames_CAN, kMaxCanFrames);
    return out;
}

tablecsv::Import importTable(const AppState& state, const tablecsv::Target& target, const QByteArray& csv)
{
    if (target.spec == &offsetsSpec()) {
        const Result<mapping::DefOffsetData> current = mapping::openDefOffset(state.configuration());
        if (!current)
            return {{}, current.error()};
        const OffsetsImported im = offsetsFromCsv(state.type(), *current, target.groups(), csv);
        if (im.error)
            return {im.note, *im.error};
        if (const Result<void> written = mapping::writeDefOffset(state.configuration(), im.data); !written)
            return {im.note, written.error()};
        return {im.note, im.rows};
    }
    ProfibusNetwork net(state.type());
    const Result<QStringList> loaded = net.Carica_XML(state.configuration());
    if (!loaded)
        return {{}, loaded.error()};
    const FramesImported im = canFramesFromCsv(net.Devices, target.groups(), csv);
    if (im.error)
        return {im.note, *im.error};
    net.Devices = im.devices;
    if (const Result<void> saved = net.Salva_XML(state.configuration()); !saved)
        return {im.note, saved.error()};
    return {im.note, im.rows};
}

}  // namespace networkcsv
