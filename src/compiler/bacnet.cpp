#include "compiler/bacnet.h"

#include <QStringList>
#include <QTextStream>

#include <array>

#include "compiler/bytebuffer.h"
#include "compiler/configxml.h"
#include "compiler/parameterblock.h"
#include "compiler/sections.h"
#include "compiler/sectionrows.h"
#include "mapping/tables.h"
#include "xml/xmldoc.h"

namespace bank {

namespace {

// The two layouts trade the number of objects against description length. The record count also
// fixes where the descriptions start, so records and image must be built with the same one.
struct Layout {
    int records;     // N
    int descLimit;   // characters per description
};

Layout layoutOf(const ConfigXml& pargen)
{
    return ConfigXml::flag(pargen.root(), QStringLiteral("BACnet_Desc_Chars_Limit")) ? Layout{1023, 32}
                                                                                     : Layout{2047, 16};
}

// The field is always 16 bytes: a shorter name is followed by zeros, while a name of 16 characters
// fills it with no terminator.
QByteArray deviceName(const QString& name)
{
    QByteArray b(16, '\0');
    const QByteArray t = lowBytes(name.left(16));
    b.replace(0, t.size(), t);
    return b;
}

// The distribution table from BACnet_BDT.xml.
QByteArray distributionTable(const config::Configuration& configDir)
{
    // Starts as 120 zero bytes, so a missing file or unused entries leave zeros.
    QByteArray table(kBacnetBdtEntries * 12, '\0');
    const mapping::TableSpec& spec = mapping::bdtSpec();
    const ConfigXml bdt = ConfigXml::open(configDir, spec.fileName);
    if (!bdt.exists())
        return table;
    const QList<xmlio::Element> rows = groupRows(spec, 0, bdt.root());
    for (int i = 0; i < rows.size(); ++i) {
        const RowReader row(spec, 0, i, rows.at(i));
        // Tests the row's index, so an eleventh row is refused even when it is not enabled.
        if (i >= kBacnetBdtEntries)
            failLimit(row.place(), QStringLiteral("broadcast distribution table"), kBacnetBdtEntries,
                      QStringLiteral("entries"));
        // One entry: enable at 0, port at 2, address at 4, mask at 8. An address or mask that does
        // not parse is stored as 0.
        Record r(12);
        r.u8(0, row.yes(mapping::bdt::Enable) ? 1 : 0);
        r.u16(2, quint32(row.intOr(mapping::bdt::Port, 0)));
        r.u32(4, parseDottedQuad(row.text(mapping::bdt::IP_Address)).value_or(0));
        r.u32(8, parseDottedQuad(row.text(mapping::bdt::SubNet_Mask)).value_or(0));
        table.replace(i * 12, 12, r.bytes());
    }
    return table;
}

}  // namespace

const QStringList& bacnetObjectTypes() { return mapping::bacnetCompiledTypes(); }

BacnetSections buildBacnetSections(const config::Configuration& configDir, const ConfigXml& pargen, const QByteArray& parameterBlock)
{
    const xmlio::Element& p = pargen.root();
    const auto opt = [&](const char* key) { return ConfigXml::optionalInt(p, QString::fromLatin1(key)); };
    const bool ip = opt("BACnet_Type").value_or(0) == 0;
    const Layout layout = layoutOf(pargen);

    // Object table and descriptions.
    QList<QByteArray> records;
    QByteArray descriptions(1, '\0');
    std::array<quint32, 18> counts{};
    const quint32 descBase = kBacnetImageAddress + kBacnetObjectTable + 16u * quint32(layout.records);
    const mapping::TableSpec& spec = mapping::bacnetObjectsSpec();
    const ConfigXml objects = ConfigXml::open(configDir, spec.fileName);
    if (objects.exists()) {
        namespace col = mapping::bacnetobjects;
        const QList<xmlio::Element> readRows = groupRows(spec, 0, objects.root());
        const QList<xmlio::Element> writeRows = groupRows(spec, 1, objects.root());
        const int r = int(readRows.size());
        // The objects go in type order, read rows before write rows within a
        // type: each row's type number is looked up once (-1: a type the
        // device does not serve, left out).
        std::array<QList<qint8>, 2> typeOf;
        for (int w = 0; w < 2; ++w) {
            const QList<xmlio::Element>& rows = w == 0 ? readRows : writeRows;
            typeOf[w].reserve(rows.size());
            const QString attribute = spec.groups.at(w).columns.at(col::DataType).attribute;
            for (const xmlio::Element& row : rows)
                typeOf[w].append(qint8(bacnetObjectTypes().indexOf(row.attribute(attribute).toUpper())));
        }
        for (int t = 0; t < 18; ++t) {
            for (int w = 0; w < 2; ++w) {
                const QList<xmlio::Element>& rows = w == 0 ? readRows : writeRows;
                for (int i = 0; i < rows.size(); ++i) {
                    if (typeOf[w][i] != t)
                        continue;
                    const RowReader row(spec, w, i, rows.at(i));
                    if (records.size() >= layout.records)
                        failLimit(row.place(), QStringLiteral("BACnet object table"), layout.records,
                                  QStringLiteral("objects"));
                    Record rec(16);
                    rec.u32(0, quint32(row.required(col::Position)));
                    rec.u16(4, quint32(row.required(col::EngUnit)));
                    rec.u8(6, quint32(row.intOr(col::Length, 0)));
                    rec.u8(7, (w == 1 ? 1u : 0u) | (row.yes(col::Swap) ? 2u : 0u));
                    const QByteArray desc = lowBytes(row.text(col::Mnemonic).left(layout.descLimit));
                    if (desc.isEmpty()) {
                        rec.u32(8, descBase);
                    } else {
                        rec.u32(8, descBase + quint32(descriptions.size()));
                        descriptions += desc + '\0';
                    }
                    rec.u16(12, quint32(w == 0 ? i + 1 : r + i + 1));
                    rec.u8(14, quint32(row.intOr(col::Bit, 0)));
                    rec.u8(15, quint32(row.required(col::Slave)));
                    records << rec.bytes();
                    ++counts[t];
                }
            }
        }
    }
    Q_ASSERT(descriptions.size() <= kBacnetDescriptionArea);

    // The device block.
    ByteBuffer b(QStringLiteral("BACnet device block"), ByteBuffer::kBlockSize);
    b.resize(ByteBuffer::kBlockSize);
    b.writeU32(0, 125000);
    if (ip) {
        b.writeU32(12, 9600);
    } else {
        static const RateTable serial{modbusRates().rates, 9600, 9600};
        b.writeU32(12, rateOf(serial, opt("BACnet_Ser_Baudrate")));
        b.writeU16(16, 8);
        b.writeU16(18, quint32(opt("BACnet_Ser_Parity").value_or(0)));
        b.writeU32(20, 1);
    }
    b.writeBytes(40, parameterBlock.mid(40, 12));
    b.writeU16(52, 10000);
    b.writeU16(54, 10001);
    b.writeU16(56, 10001);
    b.writeU16(58, 0x00C0);
    b.writeU32(60, 9600);
    b.writeU16(104, ip ? quint32(opt("Eth_PORT").value_or(47808)) : 47808);
    for (int t = 0; t < 9; ++t) {
        b.writeU32(132 + 4 * t, counts[t]);
        b.writeU32(288 + 4 * t, counts[9 + t]);
    }
    quint32 flags = 0;
    if (ip) {
        b.writeU32(168, quint32(opt("BACnet_Device_Identifier").value_or(1)));
        if (ConfigXml::flag(p, QStringLiteral("BACnet_EN_BBMD")))
            flags |= 1;
        if (ConfigXml::flag(p, QStringLiteral("BACnet_EN_FDR")))
            flags |= 2;
    } else {
        b.writeU32(328, quint32(opt("BACnet_Ser_DEV_IDE").value_or(0)));
        b.writeU8(332, quint32(opt("BACnet_Ser_ID").value_or(0)));
        b.writeU8(333, quint32(opt("BACnet_Ser_Max_Master").value_or(1)));
        b.writeU8(334, quint32(opt("BACnet_Ser_Max_Info_Frames").value_or(1)));
        b.writeU16(336, quint32(opt("BACnet_Ser_Network").value_or(1)));
    }
    const xmlio::Element nameEl =
        xmlio::child(p, ip ? QStringLiteral("BACnet_Device_Name") : QStringLiteral("BACnet_Ser_NAME_STA"));
    b.writeBytes(588, deviceName(nameEl.isNull() ? QStringLiteral("bacnet_name1") : nameEl.text()));
    b.writeU32(604, flags);
    b.writeU32(608, kBacnetImageAddress);
    b.writeU8(620, quint8(parameterBlock.at(58)));
    b.writeBytes(624, parameterBlock.mid(60, 4));
    b.closeBlock(0);
    if (b.failed())
        throw Error::literalText(b.error());

    // The image: distribution table only with BBMD on.
    BacnetSections out;
    out.block = b.bytes();
    out.image = QByteArray(kBacnetImageSize, '\0');
    if (flags & 1)
        out.image.replace(0, kBacnetBdtEntries * 12, distributionTable(configDir));
    for (int i = 0; i < records.size(); ++i)
        out.image.replace(kBacnetObjectTable + 16 * i, 16, records.at(i));
    out.image.replace(kBacnetObjectTable + 16 * layout.records, int(descriptions.size()), descriptions);
    return out;
}

namespace {

// The device block and the image are made together, from the general parameter block.
void buildSections(SectionBuild& b)
{
    const QByteArray block = b.bytes(Section::ParameterBlock);
    const BacnetSections s = buildBacnetSections(b.configuration, b.pargen, block);
    b.put(Section::BacnetDeviceBlock, s.block);
    b.put(Section::BacnetImage, s.image);
}

}  // namespace

const SectionEntry& bacnetDeviceBlockSection()
{
    static const SectionEntry e{Section::BacnetDeviceBlock, "BACnet device block", ByteBuffer::kBlockSize,
                                buildSections,
                                [](const SectionPlace& p) { return dumpBacnetDeviceBlock(p.bytes, p.offset); }};
    return e;
}

const SectionEntry& bacnetImageSection()
{
    static const SectionEntry e{Section::BacnetImage, "BACnet image", 0, buildSections,
                                [](const SectionPlace& p) { return dumpBacnetImage(p.bytes, p.offset); }};
    return e;
}

// Prints the fields of both modes whichever one the block was built for; those of the other mode
// mostly show 0.
QString dumpBacnetDeviceBlock(const QByteArray& bytes, int o)
{
    QString out;
    QTextStream s(&out);
    const auto v = [&](int at, int w) { return readLe(bytes, o + at, w); };
    // Reads four single bytes in file order, as this block stores its addresses byte by byte.
    const auto quad = [&](int at) {
        return QStringLiteral("%1.%2.%3.%4").arg(v(at, 1)).arg(v(at + 1, 1)).arg(v(at + 2, 1)).arg(v(at + 3, 1));
    };
    s << "BACnet device block at file offset " << o << "\n";
    s << "     0  4B  constant                  = " << v(0, 4) << "\n";
    s << "    12  4B  MS/TP baud rate           = " << v(12, 4) << "\n";
    s << "    16  2B  MS/TP data bits           = " << v(16, 2) << "\n";
    s << "    18  2B  MS/TP parity              = " << v(18, 2) << "\n";
    s << "    20  4B  MS/TP stop bits           = " << v(20, 4) << "\n";
    s << "    40  4B  IP address                = " << quad(40) << "\n";
    s << "    44  4B  subnet mask               = " << quad(44) << "\n";
    s << "    48  4B  gateway                   = " << quad(48) << "\n";
    s << "    52  2B  constants                 = " << v(52, 2) << " " << v(54, 2) << " " << v(56, 2) << "\n";
    s << "    58  2B  converter mode code       = 0x" << QString::number(v(58, 2), 16) << "\n";
    s << "    60  4B  constant                  = " << v(60, 4) << "\n";
    s << "   104  2B  BACnet/IP UDP port        = " << v(104, 2) << "\n";
    QStringList counts;
    for (int t = 0; t < 18; ++t) {
        // Reverses the split of the counts: type 9 is read from 288 and type 17 from 320.
        const quint32 n = v(t < 9 ? 132 + 4 * t : 288 + 4 * (t - 9), 4);
        if (n)
            counts << QStringLiteral("%1: %2").arg(bacnetObjectTypes().at(t)).arg(n);
    }
    s << "   132  objects per type (132..167, 288..323) = " << (counts.isEmpty() ? QStringLiteral("none") : counts.join(QStringLiteral(", "))) << "\n";
    s << "   168  4B  device instance (IP)      = " << v(168, 4) << "\n";
    s << "   328  4B  device instance (MS/TP)   = " << v(328, 4) << "\n";
    s << "   332  1B  MS/TP MAC address         = " << v(332, 1) << "\n";
    s << "   333  1B  MS/TP max master          = " << v(333, 1) << "\n";
    s << "   334  1B  MS/TP max info frames     = " << v(334, 1) << "\n";
    s << "   336  2B  MS/TP network number      = " << v(336, 2) << "\n";
    // The copy of 16 bytes is read up to its first zero, so a name that fills the field does not
    // run on into the flags at 604.
    s << "   588 16B  device name               = \"" << QString::fromLatin1(bytes.mid(o + 588, 16).constData()) << "\"\n";
    s << "   604  4B  flags (1 BBMD, 2 FDR)     = " << v(604, 4) << "\n";
    s << "   608  4B  BACnet image address      = 0x" << QString::number(v(608, 4), 16) << "\n";
    s << "   620  1B  PROFIBUS master address   = " << v(620, 1) << "\n";
    s << "   624  4B  PROFIBUS baud rate        = " << v(624, 4) << "\n";
    // The sum is recomputed from the bytes of the file, so a changed byte normally shows up as
    // WRONG.
    const quint32 stored = v(2044, 4), computed = ByteBuffer::blockChecksum(bytes, o);
    s << QStringLiteral("  2044  4B  block checksum            = 0x%1 (computed 0x%2): %3\n")
             .arg(stored, 8, 16, QLatin1Char('0'))
             .arg(computed, 8, 16, QLatin1Char('0'))
             .arg(stored == computed ? QStringLiteral("OK") : QStringLiteral("WRONG"));
    return out;
}

QString dumpBacnetImage(const QByteArray& bytes, int o)
{
    QString out;
    QTextStream s(&out);
    const auto v = [&](int at, int w) { return readLe(bytes, o + at, w); };
    s << "BACnet image at file offset " << o << " (flash 0x4F700)\n";
    // The image is taken to reach to the end of the file; a different length only gives a warning
    // and decoding goes on.
    if (bytes.size() - o != kBacnetImageSize)
        s << "  warning: the image is " << bytes.size() - o << " bytes long, expected " << kBacnetImageSize << "\n";
    s << "  broadcast distribution table:\n";
    int bdt = 0;
    for (int i = 0; i < kBacnetBdtEntries; ++i) {
        const int at = 12 * i;
        // Only an entry of 12 zero bytes is skipped, so a disabled one that still has an address
        // or port is listed.
        if (bytes.mid(o + at, 12) == QByteArray(12, '\0'))
            continue;
        ++bdt;
        // Unlike in the device block, the address is a number here with its first part in the top
        // byte: 0xC0A8010A prints as 192.168.1.10.
        const auto quad = [&](quint32 a) {
            return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
        };
        s << QStringLiteral("    entry %1 (offset %2): %3, %4 mask %5 port %6\n")
                 .arg(i + 1)
                 .arg(at)
                 .arg(v(at, 1) ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                 .arg(quad(v(at + 4, 4)), quad(v(at + 8, 4)))
                 .arg(v(at + 2, 2));
    }
    if (!bdt)
        s << "    (empty)\n";
    // N follows from the description addresses: 2047 records unless the first
    // record points below 0x577F0.
    const quint32 firstDesc = v(kBacnetObjectTable + 8, 4);
    // The builder gives the first record descBase or descBase + 1, that is 0x537F0 or 0x537F1 with
    // 1023 records and 0x577F0 or 0x577F1 with 2047, so the two cannot be confused. An empty table
    // reads 0 and is shown as 2047.
    const int n = (firstDesc != 0 && firstDesc < 0x577F0) ? 1023 : 2047;
    const quint32 descBase = kBacnetImageAddress + kBacnetObjectTable + 16u * quint32(n);
    s << "  object table at offset 256, " << n << " records; descriptions at flash 0x"
      << QString::number(descBase, 16) << "\n";
    int used = 0;
    for (int i = 0; i < n; ++i) {
        const int at = kBacnetObjectTable + 16 * i;
        // A used record has a non-zero description address, so only unused slots are all zero.
        if (bytes.mid(o + at, 16) == QByteArray(16, '\0'))
            continue;
        ++used;
        const quint32 addr = v(at + 8, 4);
        QString desc;
        // Every address read from the file is checked against the file: in
        // 64 bits, so that no address wraps to a place before the buffer.
        const qint64 dat = qint64(o) + qint64(addr) - qint64(kBacnetImageAddress);
        // Address 0x577F1 in an image at offset 0 lies at 33009. The text length is limited to the
        // rest of the file, in case no zero byte follows; an address out of range leaves the
        // description empty.
        if (addr >= descBase && o >= 0 && dat >= o && dat < bytes.size())
            desc = QString::fromLatin1(bytes.constData() + dat,
                                       qsizetype(qstrnlen(bytes.constData() + dat, size_t(bytes.size() - dat))));
        s << QStringLiteral("    record %1 (offset %2): instance %3, %4, slave %5, position %6, bit %7, length %8, "
                            "unit %9, swap %10, description 0x%11 \"%12\"\n")
                 .arg(i)
                 .arg(at)
                 .arg(v(at + 12, 2))
                 .arg((v(at + 7, 1) & 1) ? QStringLiteral("write") : QStringLiteral("read"))
                 .arg(v(at + 15, 1))
                 .arg(v(at, 4))
                 .arg(v(at + 14, 1))
                 .arg(v(at + 6, 1))
                 .arg(v(at + 4, 2))
                 .arg((v(at + 7, 1) & 2) ? QStringLiteral("yes") : QStringLiteral("no"))
                 .arg(addr, 0, 16)
                 .arg(desc);
    }
    s << "  " << used << " object(s)\n";
    return out;
}

}  // namespace bank
