#include "compiler/canopenimage.h"

#include <QList>
#include <QTextStream>

#include "compiler/bytebuffer.h"
#include "compiler/configxml.h"
#include "compiler/sectionrows.h"
#include "compiler/sections.h"
#include "mapping/tables.h"
#include "xml/xmldoc.h"

namespace bank {

namespace {

// The ID keeps its full width here because rows are matched against it before it is cut to the one
// byte a record holds.
struct CanopenSlave {
    qint64 id, numInp, numOut;
};

// The pattern of a free place: the eight 16-bit positions at offsets 12 to 27 are 0xFFFF. The
// build fills with it and the dump skips whatever equals it, so both must go on using this one
// function.
QByteArray unusedRecord()
{
    Record r(kCanopenRecordSize);
    for (int i = 0; i < 8; ++i)
        r.u16(12 + 2 * i, 0xFFFF);
    return r.bytes();
}

// The slave's data size the positions of a table are checked against.
qint64 checkedSize(int table, const CanopenSlave& s)
{
    switch (table) {
    case 0: return s.numInp;  // SDO server read
    case 1: return s.numOut;  // SDO server write
    case 2: return s.numOut;  // SDO client read
    case 3: return s.numInp;  // SDO client write
    case 4: return s.numOut;  // receive PDO
    default: return s.numInp; // transmit PDO
    }
}

// The columns a table's records are read from (-1: not in that table).
struct RecordColumns {
    int index = -1, subIndex = -1, nbyte = -1, deviceId = -1, pollTime = -1;  // SDO tables
    // For receive PDOs `time` is the time-out column, for transmit PDOs the send time; both end up
    // at offset 8 of the record.
    int cobId = -1, dimension = -1, time = -1;                                // PDO tables
    // Set only for SDO client write and transmit PDO, the two tables whose mode depends on it.
    int onChange = -1;
    // addressB1 is the first of a run of neighbouring address columns; record() reaches the others
    // by adding to it.
    int slave = -1, addressB1 = -1;
};

// The braces around the cases are needed: each one binds the alias `col` to another namespace.
// Both SDO server tables share one set of columns.
RecordColumns columnsOf(int table)
{
    RecordColumns c;
    switch (table) {
    case 0:
    case 1: {
        namespace col = mapping::sdoserver;
        c.index = col::Index, c.subIndex = col::SubIndex, c.nbyte = col::NByte;
        c.slave = col::PROFIBUS_ID, c.addressB1 = col::Address_B1;
        break;
    }
    case 2: {
        namespace col = mapping::sdoclientread;
        c.index = col::Index, c.subIndex = col::SubIndex, c.nbyte = col::NByte;
        c.deviceId = col::Device_ID, c.pollTime = col::Poll_Time;
        c.slave = col::PROFIBUS_ID, c.addressB1 = col::Address_B1;
        break;
    }
    case 3: {
        namespace col = mapping::sdoclientwrite;
        c.index = col::Index, c.subIndex = col::SubIndex, c.nbyte = col::NByte;
        c.deviceId = col::Device_ID, c.pollTime = col::Poll_Time, c.onChange = col::On_Change;
        c.slave = col::PROFIBUS_ID, c.addressB1 = col::Address_B1;
        break;
    }
    case 4: {
        namespace col = mapping::pdoreceive;
        c.cobId = col::COB_ID, c.dimension = col::Dimension, c.time = col::TimeOut;
        c.slave = col::PROFIBUS_ID, c.addressB1 = col::Address_B1;
        break;
    }
    default: {
        namespace col = mapping::pdotransmit;
        c.cobId = col::COB_ID, c.dimension = col::Dimension, c.time = col::Send_Time, c.onChange = col::On_Change;
        c.slave = col::PROFIBUS_ID, c.addressB1 = col::Address_B1;
        break;
    }
    }
    return c;
}

// Encodes one row. SDO and PDO tables share the 32-byte frame but fill it differently; only bytes
// 28 to 30 (size, mode, slave) are common to both.
QByteArray record(int table, const RowReader& row, const CanopenSlave& slave, quint8 profibusId)
{
    const RecordColumns col = columnsOf(table);
    const qint64 size = checkedSize(table, slave);
    // Gives position n, counted from 1, or 0xFFFF when it is unused or outside the slave's data:
    // with a size of 10, 9 is kept and 10 becomes 0xFFFF. An unused column is not read at all, so
    // its content cannot make the compile fail.
    const auto position = [&](int n, bool used) -> quint32 {
        if (!used)
            return 0xFFFF;
        const qint64 p = row.required(col.addressB1 + n - 1);
        return (p >= 0 && p < size) ? quint32(p) : 0xFFFF;
    };
    Record r(kCanopenRecordSize);
    if (table < 4) {
        const qint64 nbyte = row.required(col.nbyte);
        const bool client = table >= 2;
        r.u16(4, quint32(row.required(col.index)));
        r.u8(6, quint32(row.required(col.subIndex)));
        if (client) {
            r.u8(7, quint32(row.required(col.deviceId)));
            r.u32(8, quint32(row.required(col.pollTime)));
        }
        // SDO records need at most four positions and keep them at offsets 20 to 26; the four
        // places before them are marked unused.
        for (int n = 1; n <= 4; ++n)
            r.u16(12 + 2 * (n - 1), 0xFFFF);
        r.u16(20, position(1, true));
        // The number of positions follows the data size in steps: 1 byte uses one, 2 or 3 bytes
        // use two, 4 or more use all four.
        r.u16(22, position(2, nbyte >= 2));
        r.u16(24, position(3, nbyte >= 4));
        r.u16(26, position(4, nbyte >= 4));
        r.u8(28, quint32(nbyte));
        // Both read tables get mode 0. Server write gets 1, and client write gets 3 when sending
        // on change is chosen, otherwise 1.
        quint32 mode = 0;
        if (table == 1)
            mode = 1;
        else if (table == 3)
            mode = row.yes(col.onChange) ? 3 : 1;
        r.u8(29, mode);
    } else {
        const qint64 dim = row.required(col.dimension);
        r.u32(0, quint32(row.required(col.cobId)));
        r.u32(8, quint32(row.required(col.time)));
        // PDO positions fill offsets 12 to 27. With a dimension of 3 the first three columns are
        // read and the other five places become 0xFFFF.
        for (int n = 1; n <= 8; ++n)
            r.u16(12 + 2 * (n - 1), position(n, dim >= n));
        r.u8(28, quint32(dim));
        r.u8(29, table == 4 ? 0 : (row.yes(col.onChange) ? 3 : 1));
    }
    r.u8(30, profibusId);
    return r.bytes();
}

}  // namespace

const std::array<CanopenTableInfo, 6>& canopenTables()
{
    // The tables lie back to back, so each address is the previous one plus records times 32:
    // 0x56000 + 512 * 32 = 0x5A000. Changing a capacity moves every later table and changes
    // kCanopenImageSize. Tables of the same file stand next to each other, which lets the build
    // open each file once.
    static const std::array<CanopenTableInfo, 6> t{{
        {"SDO server read", mapping::sdoServerSpec, mapping::sdoserver::Read, 512, 0x56000, false},
        {"SDO server write", mapping::sdoServerSpec, mapping::sdoserver::Write, 512, 0x5A000, false},
        {"SDO client read", mapping::sdoClientSpec, mapping::sdoclient::Read, 256, 0x5E000, false},
        {"SDO client write", mapping::sdoClientSpec, mapping::sdoclient::Write, 256, 0x60000, false},
        {"receive PDO", mapping::pdoAccessSpec, mapping::pdoaccess::Receive, 128, 0x62000, true},
        {"transmit PDO", mapping::pdoAccessSpec, mapping::pdoaccess::Transmit, 128, 0x63000, true},
    }};
    return t;
}

CanopenImage buildCanopenImage(const config::Configuration& configDir, const ConfigXml& netProfi)
{
    // The CANopen slave list: every slave element with its sizes.
    QList<CanopenSlave> slaves;
    // Without a slave list no row can find its slave, so the image then consists of unused records
    // alone.
    if (netProfi.exists()) {
        const QList<xmlio::Element> devices = xmlio::children(netProfi.root());
        for (int i = 0; i < devices.size(); ++i) {
            const QString where = QStringLiteral("slave element %1").arg(i + 1);
            const xmlio::Element& d = devices.at(i);
            slaves << CanopenSlave{netProfi.requiredInt(d, QStringLiteral("ID"), where),
                                   netProfi.requiredInt(d, QStringLiteral("Num_Inp"), where),
                                   netProfi.requiredInt(d, QStringLiteral("Num_Out"), where)};
        }
    }

    CanopenImage image;
    QList<QList<QByteArray>> tables(6);
    QString openName;
    ConfigXml file;
    for (int t = 0; t < 6; ++t) {
        const CanopenTableInfo& info = canopenTables()[t];
        const mapping::TableSpec& spec = info.spec();
        // Opens a file only when the name changes, so two neighbouring tables read their groups
        // from the same loaded document.
        if (spec.fileName != openName) {
            file = ConfigXml::open(configDir, spec.fileName);
            openName = spec.fileName;
        }
        // A missing access file is no error: its tables stay empty and their counts keep their
        // initial 0.
        if (!file.exists())
            continue;
        const QList<xmlio::Element> rows = groupRows(spec, info.group, file.root());
        for (int i = 0; i < rows.size(); ++i) {
            const RowReader row(spec, info.group, i, rows.at(i));
            const qint64 id = row.required(columnsOf(t).slave);
            // When two slaves share an ID the first one wins. The pointer stays valid because the
            // slave list is not changed after it has been filled.
            const CanopenSlave* slave = nullptr;
            for (const CanopenSlave& s : slaves)
                if (s.id == id) {
                    slave = &s;
                    break;
                }
            if (!slave)
                continue;  // names no slave of the network: left out
            // Rows without a known slave are already gone here, so they do not use up capacity.
            // The test must precede the append, or a table would outgrow its place and shift those
            // behind it.
            if (tables[t].size() >= info.records)
                failLimit(row.place(), QStringLiteral("%1 table").arg(QString::fromLatin1(info.name)), info.records,
                          QStringLiteral("records"));
            tables[t] << record(t, row, *slave, quint8(id & 0xFF));
        }
        // compileBanks() hands these counts to the parameter block, which is why this image has to
        // be built before that block.
        image.counts[t] = quint32(tables[t].size());
    }

    const QByteArray unused = unusedRecord();
    image.bytes.reserve(kCanopenImageSize);
    // Used records come first, then the filler up to the table's capacity, so every table starts
    // at its fixed place however many rows it has.
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < canopenTables()[t].records; ++i)
            image.bytes += i < tables[t].size() ? tables[t].at(i) : unused;
    // The capacities add up to 1792 records, and 1792 * 32 = 57344. The check runs in debug builds
    // only.
    Q_ASSERT(image.bytes.size() == kCanopenImageSize);
    return image;
}

const SectionEntry& canopenImageSection()
{
    static const SectionEntry e{
        Section::CanopenImage, "CANopen image", 0,
        [](SectionBuild& b) {
            const CanopenImage image = buildCanopenImage(b.configuration, b.netProfi);
            b.builtCanopenCounts = image.counts;
            b.put(Section::CanopenImage, image.bytes);
        },
        [](const SectionPlace& p) { return dumpCanopenImage(p.bytes, p.offset); }};
    return e;
}

QString dumpCanopenImage(const QByteArray& bytes, int offset)
{
    QString out;
    QTextStream s(&out);
    s << "CANopen image at file offset " << offset << "\n";
    if (bytes.size() - offset != kCanopenImageSize)
        s << "  warning: the image is " << bytes.size() - offset << " bytes long, expected " << kCanopenImageSize << "\n";
    const QByteArray unused = unusedRecord();
    // Runs on through all six tables. It advances in the loop header, so skipped records move it
    // too, and at the end of one table it stands at the start of the next.
    int at = offset;
    for (const CanopenTableInfo& info : canopenTables()) {
        s << QStringLiteral("  table \"%1\" at flash 0x%2 (file offset %3), %4 records of 32 bytes\n")
                 .arg(QString::fromLatin1(info.name))
                 .arg(info.flashAddress, 5, 16, QLatin1Char('0'))
                 .arg(at - offset)
                 .arg(info.records);
        int used = 0;
        for (int i = 0; i < info.records; ++i, at += kCanopenRecordSize) {
            const QByteArray rec = bytes.mid(at, kCanopenRecordSize);
            // Free places and records cut short by the end of the data are not listed.
            if (rec.size() < kCanopenRecordSize || rec == unused)
                continue;
            ++used;
            QStringList pos;
            // Mirrors record(): eight positions from offset 12 for a PDO, four from offset 20 for
            // an SDO.
            const int first = info.pdo ? 12 : 20;
            const int n = info.pdo ? 8 : 4;
            for (int k = 0; k < n; ++k) {
                const quint32 p = readLe(rec, first + 2 * k, 2);
                pos << (p == 0xFFFF ? QStringLiteral("-") : QString::number(p));
            }
            // The flash address tells the receive table from the transmit one, whose word at
            // offset 8 has another meaning; moving the receive table means changing the address
            // compared here as well.
            if (info.pdo)
                s << QStringLiteral("    record %1 (offset %2): COB-ID 0x%3, %4 %5, dimension %6, mode %7, "
                                    "slave %8, positions %9\n")
                         .arg(i)
                         .arg(at - offset)
                         .arg(readLe(rec, 0, 4), 0, 16)
                         .arg(info.flashAddress == 0x62000 ? QStringLiteral("time-out") : QStringLiteral("send time"))
                         .arg(readLe(rec, 8, 4))
                         .arg(readLe(rec, 28, 1))
                         .arg(readLe(rec, 29, 1))
                         .arg(readLe(rec, 30, 1))
                         .arg(pos.join(QLatin1Char(' ')));
            else
                s << QStringLiteral("    record %1 (offset %2): index 0x%3 sub %4, node %5, poll %6, bytes %7, "
                                    "mode %8, slave %9, positions %10\n")
                         .arg(i)
                         .arg(at - offset)
                         .arg(readLe(rec, 4, 2), 4, 16, QLatin1Char('0'))
                         .arg(readLe(rec, 6, 1))
                         .arg(readLe(rec, 7, 1))
                         .arg(readLe(rec, 8, 4))
                         .arg(readLe(rec, 28, 1))
                         .arg(readLe(rec, 29, 1))
                         .arg(readLe(rec, 30, 1))
                         .arg(pos.join(QLatin1Char(' ')));
        }
        s << "    " << used << " record(s) in use\n";
    }
    return out;
}

}  // namespace bank
