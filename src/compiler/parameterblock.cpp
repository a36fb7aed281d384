#include "compiler/parameterblock.h"

#include <QTextStream>

#include <algorithm>

#include "compiler/bytebuffer.h"
#include "compiler/canframeimage.h"
#include "compiler/configxml.h"
#include "compiler/sections.h"
#include "xml/xmldoc.h"

namespace bank {

namespace {

// Stores the least significant byte first: 0x1234 with width 2 becomes 0x34, 0x12. Bits above the
// width are dropped, so u8(300) gives 44. The test against 4 avoids shifting a 32-bit value by 32
// or more, which is undefined; wider results keep zeros at the end.
QByteArray le(quint32 v, int width)
{
    QByteArray b(width, '\0');
    for (int i = 0; i < width && i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
QByteArray u8(quint32 v) { return le(v, 1); }
QByteArray u16(quint32 v) { return le(v, 2); }
QByteArray u32(quint32 v) { return le(v, 4); }
QByteArray octets(quint8 a, quint8 b, quint8 c, quint8 d) { return QByteArray{} + char(a) + char(b) + char(c) + char(d); }
QByteArray zeros(int n) { return QByteArray(n, '\0'); }

// Dereferences pargen without a test; buildParameterBlock checks the pointer before it runs the
// first row.
const xmlio::Element& root(const ParameterContext& c) { return c.pargen->root(); }
// Stops the compile when the key is absent or not an integer, whereas opt and optOr below let the
// row carry on with a default.
qint64 req(const ParameterContext& c, const QString& key) { return c.pargen->requiredInt(root(c), key); }
std::optional<qint64> opt(const ParameterContext& c, const QString& key) { return ConfigXml::optionalInt(root(c), key); }
qint64 optOr(const ParameterContext& c, const QString& key, qint64 fallback) { return opt(c, key).value_or(fallback); }

// Four octets from `prefix`1 … `prefix`4, each required (low 8 bits).
QByteArray requiredOctets(const ParameterContext& c, const QString& prefix, const QString& suffix = {})
{
    QByteArray b;
    for (int i = 1; i <= 4; ++i)
        b += char(req(c, prefix + QString::number(i) + suffix) & 0xFF);
    return b;
}

// Four octets, each with its own fallback when missing or not a number.
QByteArray optionalOctets(const ParameterContext& c, const QString& prefix, const QByteArray& fallback)
{
    QByteArray b;
    // The fallback works octet by octet: if just the third key is missing, the other three still
    // come from the file and the third comes from `fallback`.
    for (int i = 1; i <= 4; ++i)
        b += char(optOr(c, prefix + QString::number(i), quint8(fallback[i - 1])) & 0xFF);
    return b;
}

const QByteArray kFixedIp = octets(192, 168, 2, 205);
const QByteArray kFixedMask = octets(255, 255, 255, 0);
const QByteArray kNoGateway = octets(255, 255, 255, 255);

using Block = ParameterBlockProfile;

const Block& facts(const ParameterContext& c) { return c.profile().block; }

// Device IP address and subnet mask (both layouts).
QByteArray ethernetAddress(const ParameterContext& c, const QString& prefix, const QByteArray& fixed)
{
    switch (facts(c).address) {
    case Block::Address::Factory: return fixed;
    case Block::Address::Zero: return zeros(4);
    // No Ethernet keys stored: used when present, else the factory address
    // of the converters without an Ethernet setting.
    case Block::Address::SettingsOrFactory: return optionalOctets(c, prefix, fixed);
    case Block::Address::Settings: break;
    }
    return requiredOctets(c, prefix);
}

QByteArray gateway(const ParameterContext& c)
{
    switch (facts(c).gateway) {
    case Block::Gateway::Zero: return zeros(4);
    case Block::Gateway::None: return kNoGateway;
    case Block::Gateway::Settings: break;
    }
    const QByteArray g = requiredOctets(c, QStringLiteral("Eth_GAT"));
    const qint64 enabled = req(c, QStringLiteral("Eth_EN_GAT"));
    return enabled == 0 ? kNoGateway : g;
}

quint32 protocolPort(const ParameterContext& c)
{
    switch (facts(c).port) {
    case Block::Port::Settings: return quint32(req(c, QStringLiteral("Eth_PORT"))) & 0xFFFF;
    case Block::Port::Fixed: return facts(c).fixedPort;
    case Block::Port::None: break;
    }
    return 0;
}

quint32 profibusBaud(const ParameterContext& c, BlockLayout layout)
{
    // The setting is an index into the rate table of the layout, not a rate: 1 selects 19200. It
    // is required, so a missing element stops the compile.
    return rateOf(profibusRates(layout), req(c, QStringLiteral("Profi_Baud")));
}

QByteArray stationName(const ParameterContext& c)
{
    if (!facts(c).profinet)
        return zeros(16);
    const xmlio::Element e = xmlio::child(root(c), QStringLiteral("Profinet_Name_Of_Station"));
    const QString name = e.isNull() ? QStringLiteral("DeviceName1") : e.text();
    QByteArray b(16, '\0');
    for (int i = 0; i < 16 && i < name.size(); ++i)
        b[i] = char(name.at(i).unicode() & 0xFF);
    return b;
}

QByteArray modbusMap(const ParameterContext& c)
{
    if (!c.profile().network.modbusIds)
        return QByteArray(256, char(0xFF));
    QByteArray map(256, char(0xFF));
    if (!c.netProfi || !c.netProfi->exists())
        return map;
    for (const xmlio::Element& dev : xmlio::children(c.netProfi->root())) {
        const qint64 id = ConfigXml::intOr(dev, QStringLiteral("ID"), 1000);
        const qint64 modbus = ConfigXml::intOr(dev, QStringLiteral("ID_Modbus"), id);
        const quint8 id8 = quint8(id & 0xFF);
        const quint8 modbus8 = quint8(modbus & 0xFF);
        if (id8 <= 126)
            map[modbus8] = char(id8);
    }
    return map;
}

QByteArray canopenFixedAddresses(const ParameterContext& c)
{
    if (!facts(c).canopenTableAddresses)
        return zeros(24);
    QByteArray b;
    for (quint32 a : {0x56000u, 0x5A000u, 0x5E000u, 0x60000u, 0x62000u, 0x63000u})
        b += u32(a);
    return b;
}

bool canopen(const ParameterContext& c) { return facts(c).fieldbus == Block::Fieldbus::CANopen; }
bool deviceNet(const ParameterContext& c) { return facts(c).fieldbus == Block::Fieldbus::DeviceNet; }
bool serialModbus(const ParameterContext& c) { return facts(c).serialModbus; }

// The general layout, in the order its sources are read.
const QList<BlockField> kGeneral = {
    {"PROFIBUS master address", 58, 1, FieldKind::U8, "Profi_ID",
     [](const ParameterContext& c) { return u8(quint32(req(c, QStringLiteral("Profi_ID")))); }},
    {"PROFIBUS baud rate", 60, 4, FieldKind::U32, "Profi_Baud",
     [](const ParameterContext& c) { return u32(profibusBaud(c, BlockLayout::General)); }},
    {"Serial baud rate", 8, 4, FieldKind::U32, "Modbus_Baud (types 0, 9), else 1200",
     [](const ParameterContext& c) {
         return u32(serialModbus(c) ? rateOf(modbusRates(), opt(c, QStringLiteral("Modbus_Baud"))) : 1200);
     }},
    {"Serial parity", 12, 4, FieldKind::U32, "Modbus_Parity (types 0, 9): 0 none, 1 odd, 2 even",
     [](const ParameterContext& c) {
         return u32(serialModbus(c) ? parityCode(opt(c, QStringLiteral("Modbus_Parity"))) : 0);
     }},
    {"Modbus answer delay", 340, 4, FieldKind::U32, "Modbus_Answer_Delay (types 0, 9)",
     [](const ParameterContext& c) {
         return u32(serialModbus(c) ? quint32(optOr(c, QStringLiteral("Modbus_Answer_Delay"), 0)) : 0);
     }},
    {"Option flags", 80, 4, FieldKind::U32, "0x80: read input registers (Modbus_Slave_/Modbus_TCP_Slave_READ_INPUT_REG)",
     [](const ParameterContext& c) {
         if (!facts(c).inputRegistersKey)
             return u32(0);
         const QString key = QLatin1String(facts(c).inputRegistersKey);
         req(c, key);
         return u32(ConfigXml::flag(root(c), key) ? 0x80 : 0);
     }},
    {"Device IP address", 40, 4, FieldKind::Octets, "Eth_IP1..4",
     [](const ParameterContext& c) { return ethernetAddress(c, QStringLiteral("Eth_IP"), kFixedIp); }},
    {"Subnet mask", 44, 4, FieldKind::Octets, "Eth_SM1..4",
     [](const ParameterContext& c) { return ethernetAddress(c, QStringLiteral("Eth_SM"), kFixedMask); }},
    {"Gateway", 48, 4, FieldKind::Octets, "Eth_GAT1..4 when Eth_EN_GAT; 255.255.255.255 = none", gateway},
    {"Configuration service port", 52, 2, FieldKind::U16, "always 10000",
     [](const ParameterContext&) { return u16(10000); }},
    {"Protocol port", 54, 2, FieldKind::U16, "Eth_PORT (types 1-3); 44818 (4); 10001 (6)",
     [](const ParameterContext& c) { return u16(protocolPort(c)); }},
    {"Protocol port (copy)", 56, 2, FieldKind::U16, "same as offset 54",
     [](const ParameterContext& c) { return u16(protocolPort(c)); }},
    {"Destination IP address", 72, 4, FieldKind::Octets, "Eth_IP1_Dest..4 (types 2, 3)",
     [](const ParameterContext& c) {
         if (!facts(c).destination)
             return zeros(4);
         QByteArray b;
         for (int i = 1; i <= 4; ++i)
             b += char(optOr(c, QStringLiteral("Eth_IP%1_Dest").arg(i), 0) & 0xFF);
         return b;
     }},
    {"Destination port", 76, 2, FieldKind::U16, "Eth_PORT_Dest (types 2, 3)",
     [](const ParameterContext& c) {
         return u16(facts(c).destination ? quint32(optOr(c, QStringLiteral("Eth_PORT_Dest"), 0)) : 0);
     }},
    {"Destination mode", 78, 1, FieldKind::U8, "1 for type 3",
     [](const ParameterContext& c) { return u8(facts(c).destinationMode); }},
    {"Station name", 344, 16, FieldKind::Text, "Profinet_Name_Of_Station (type 6)", stationName},
    {"PROFINET diagnostic flags", 376, 4, FieldKind::U32,
     "bit 0 PROFINET_ENABLE_DIAGNOSTIC, bit 1 PROFINET_ENABLE_EXTENDED_DIAGNOSTIC (type 6)",
     [](const ParameterContext& c) {
         if (!facts(c).profinet)
             return u32(0);
         quint32 f = 0;
         if (ConfigXml::flag(root(c), QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC")))
             f |= 1;
         if (ConfigXml::flag(root(c), QStringLiteral("PROFINET_ENABLE_EXTENDED_DIAGNOSTIC")))
             f |= 2;
         return u32(f);
     }},
    {"Process input size", 360, 4, FieldKind::U32, "Num_Byte_IN (4); DN_Num_Byte_OUT (5, 10)",
     [](const ParameterContext& c) {
         if (facts(c).fieldbus == Block::Fieldbus::EthernetIp)
             return u32(quint32(optOr(c, QStringLiteral("Num_Byte_IN"), 0)) & 0xFFFF);
         if (deviceNet(c))
             return u32(quint32(optOr(c, QStringLiteral("DN_Num_Byte_OUT"), 0)) & 0xFFFF);
         return u32(0);
     }},
    {"Process output size", 364, 4, FieldKind::U32, "Num_Byte_OUT (4); DN_Num_Byte_IN (5, 10)",
     [](const ParameterContext& c) {
         if (facts(c).fieldbus == Block::Fieldbus::EthernetIp)
             return u32(quint32(optOr(c, QStringLiteral("Num_Byte_OUT"), 0)) & 0xFFFF);
         if (deviceNet(c))
             return u32(quint32(optOr(c, QStringLiteral("DN_Num_Byte_IN"), 0)) & 0xFFFF);
         return u32(0);
     }},
    {"DeviceNet node address", 24, 4, FieldKind::U32, "DN_ID_Device (types 5, 10)",
     [](const ParameterContext& c) {
         return u32(deviceNet(c) ? quint32(optOr(c, QStringLiteral("DN_ID_Device"), 3)) & 0xFFFF : 0);
     }},
    {"Field-bus baud rate", 0, 4, FieldKind::U32, "DN_Baud (types 5, 10); CANopen_Baud (types 8, 13)",
     [](const ParameterContext& c) {
         if (deviceNet(c))
             return u32(rateOf(deviceNetRates(), opt(c, QStringLiteral("DN_Baud"))));
         if (canopen(c))
             return u32(rateOf(canopenRates(), opt(c, QStringLiteral("CANopen_Baud"))));
         return u32(0);
     }},
    {"CANopen node ID", 404, 4, FieldKind::U32, "CANopen_ID (types 8, 13)",
     [](const ParameterContext& c) {
         return u32(canopen(c) ? quint32(optOr(c, QStringLiteral("CANopen_ID"), 5)) : 0);
     }},
    {"CANopen flags", 408, 4, FieldKind::U32,
     "bit 0 CANopen_Set_Operational, bit 1 CANopen_Net_Operational (types 8, 13)",
     [](const ParameterContext& c) {
         if (!canopen(c))
             return u32(0);
         quint32 f = 0;
         if (ConfigXml::flag(root(c), QStringLiteral("CANopen_Set_Operational")))
             f |= 1;
         if (ConfigXml::flag(root(c), QStringLiteral("CANopen_Net_Operational")))
             f |= 2;
         return u32(f);
     }},
    {"CANopen start-up delay", 412, 4, FieldKind::U32, "CANopen_Delay x 1000 (types 8, 13)",
     [](const ParameterContext& c) {
         if (!canopen(c))
             return u32(0);
         // The settings editor keeps the delay within 0-255 s while the network
         // start is set; a file beyond that is refused as the editor refuses it.
         const qint64 delay = optOr(c, QStringLiteral("CANopen_Delay"), 0);
         if (ConfigXml::flag(root(c), QStringLiteral("CANopen_Net_Operational")) && (delay < 0 || delay > 255))
             throw Error::literalText(
                 QStringLiteral("pargen.xml: CANopen_Delay %1 is outside 0-255 seconds").arg(delay));
         return u32(quint32(quint64(delay) * 1000u));  // the low 32 bits, without overflow
     }},
    {"CANopen SDO time-out", 416, 4, FieldKind::U32, "CANopen_SDO_Timeout (types 8, 13)",
     [](const ParameterContext& c) {
         return u32(canopen(c) ? quint32(optOr(c, QStringLiteral("CANopen_SDO_Timeout"), 10000)) : 0);
     }},
    {"CANopen section descriptors", 420, 24, FieldKind::U32List, "CANopen image (types 8, 13)",
     [](const ParameterContext& c) {
         QByteArray b;
         for (quint32 d : c.canopenDescriptors)
             b += u32(canopen(c) ? d : 0);
         return b;
     }},
    {"CANopen table addresses", 472, 24, FieldKind::U32List, "fixed (type 6: 0)", canopenFixedAddresses},
    {"Constant", 64, 4, FieldKind::U32, "always 2", [](const ParameterContext&) { return u32(2); }},
    {"Converter mode code", 59, 1, FieldKind::U8, "by converter type",
     [](const ParameterContext& c) { return u8(facts(c).modeCode); }},
    {"Modbus address map", 84, 256, FieldKind::ModbusMap, "Net_Profi.xml ID / ID_Modbus (types 0, 1)", modbusMap},
};

const QList<BlockField> kCan = {
    {"PROFIBUS master address", 58, 1, FieldKind::U8, "Profi_ID",
     [](const ParameterContext& c) { return u8(quint32(req(c, QStringLiteral("Profi_ID")))); }},
    {"PROFIBUS baud rate", 60, 4, FieldKind::U32, "Profi_Baud (CAN table)",
     [](const ParameterContext& c) { return u32(profibusBaud(c, BlockLayout::Can)); }},
    {"CAN baud rate", 0, 4, FieldKind::U32, "CAN_Baud",
     [](const ParameterContext& c) { return u32(rateOf(canRates(), req(c, QStringLiteral("CAN_Baud")))); }},
    {"CAN baud rate (copy)", 4, 4, FieldKind::U32, "CAN_Baud",
     [](const ParameterContext& c) { return u32(rateOf(canRates(), req(c, QStringLiteral("CAN_Baud")))); }},
    {"CAN frame definitions", 36, 4, FieldKind::U32, "receive + send frames in Net_Profi.xml",
     [](const ParameterContext& c) { return u32(c.canFrameCount); }},
    {"Device IP address", 40, 4, FieldKind::Octets, "Eth_IP1..4 (type 11); 192.168.2.205 (type 12)",
     [](const ParameterContext& c) { return ethernetAddress(c, QStringLiteral("Eth_IP"), kFixedIp); }},
    {"Subnet mask", 44, 4, FieldKind::Octets, "Eth_SM1..4 (type 11); 255.255.255.0 (type 12)",
     [](const ParameterContext& c) { return ethernetAddress(c, QStringLiteral("Eth_SM"), kFixedMask); }},
    {"Gateway", 48, 4, FieldKind::Octets, "always 255.255.255.255",
     [](const ParameterContext&) { return kNoGateway; }},
    {"Configuration service port", 52, 2, FieldKind::U16, "always 10000",
     [](const ParameterContext&) { return u16(10000); }},
    {"Port", 54, 2, FieldKind::U16, "always 2007", [](const ParameterContext&) { return u16(2007); }},
    {"Port (copy)", 56, 2, FieldKind::U16, "always 2007", [](const ParameterContext&) { return u16(2007); }},
    {"Converter mode code", 59, 1, FieldKind::U8, "always 0x08", [](const ParameterContext&) { return u8(0x08); }},
    {"Constant", 64, 4, FieldKind::U32, "always 2", [](const ParameterContext&) { return u32(2); }},
};

QString hex(quint32 v, int digits)
{
    // The upper-casing binds to the digits and not to the prefix, so 171 with four digits prints
    // as 0x00AB.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper();
}

QString formatField(const BlockField& f, const QByteArray& bytes, int base)
{
    // Field offsets count from the start of the block, and `base` is where the block begins in
    // `bytes`, which may hold other sections as well.
    const int at = base + f.offset;
    switch (f.kind) {
    case FieldKind::U8:
    case FieldKind::U16:
    case FieldKind::U32: {
        const quint32 v = readLe(bytes, at, f.width);
        // Two hexadecimal digits per byte show the field's width: a 2-byte 2007 prints as 2007
        // (0x07D7).
        return QStringLiteral("%1 (%2)").arg(v).arg(hex(v, f.width * 2));
    }
    case FieldKind::Octets:
        return QStringLiteral("%1.%2.%3.%4")
            .arg(readLe(bytes, at, 1))
            .arg(readLe(bytes, at + 1, 1))
            .arg(readLe(bytes, at + 2, 1))
            .arg(readLe(bytes, at + 3, 1));
    case FieldKind::Text: {
        QString s;
        // Ends at the first zero or at the field width, whichever comes first, because a name of
        // full length has no zero. Bytes outside printable ASCII show as the replacement
        // character, so odd contents stay visible without disturbing the output.
        for (int i = 0; i < f.width; ++i) {
            const quint8 ch = quint8(readLe(bytes, at + i, 1));
            if (ch == 0)
                break;
            s += (ch >= 0x20 && ch < 0x7F) ? QChar(ch) : QChar(QChar::ReplacementCharacter);
        }
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    case FieldKind::U32List: {
        QStringList parts;
        for (int i = 0; i < f.width / 4; ++i)
            parts << hex(readLe(bytes, at + 4 * i, 4), 8);
        return parts.join(QLatin1Char(' '));
    }
    case FieldKind::ModbusMap: {
        QStringList parts;
        // The position is the Modbus address and the byte is the PROFIBUS address, so 5 at
        // position 20 prints as 20->5. Unused entries are skipped to keep the line short.
        for (int n = 0; n < f.width; ++n) {
            const quint32 v = readLe(bytes, at + n, 1);
            if (v != 0xFF)
                parts << QStringLiteral("%1->%2").arg(n).arg(v);
        }
        return parts.isEmpty() ? QStringLiteral("(no entries)") : parts.join(QLatin1Char(' '));
    }
    }
    return {};
}

}  // namespace

// The two tables agree up to index 9 and part at index 10, which is 115200 in the general layout
// and 12000000 in the CAN layout. Both are function statics, so the returned reference stays valid
// after the call.
const RateTable& profibusRates(BlockLayout layout)
{
    static const RateTable general{
        {9600, 19200, 31250, 45450, 93750, 187500, 500000, 1500000, 3000000, 6000000, 115200}, 1500000, 0};
    static const RateTable can{
        {9600, 19200, 31250, 45450, 93750, 187500, 500000, 1500000, 3000000, 6000000, 12000000}, 1500000, 0};
    return layout == BlockLayout::Can ? can : general;
}
const RateTable& modbusRates()
{
    static const RateTable t{{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}, 9600, 115200};
    return t;
}
const RateTable& deviceNetRates()
{
    static const RateTable t{{125000, 250000, 500000}, 500000, 500000};
    return t;
}
const RateTable& canopenRates()
{
    static const RateTable t{{10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000}, 250000, 250000};
    return t;
}
// Close to the CANopen table but not interchangeable with it: the first three entries differ, so
// index 0 is 20000 here and 10000 there. From index 3 on the two agree.
const RateTable& canRates()
{
    static const RateTable t{{20000, 50000, 62500, 100000, 125000, 250000, 500000, 800000, 1000000}, 250000, 0};
    return t;
}

quint32 rateOf(const RateTable& table, std::optional<qint64> index)
{
    if (!index)
        return table.missing;
    // Just the low byte of the index counts, so 257 selects entry 1. It also makes the index
    // non-negative: -1 becomes 255, lies past the end and gets the table's `other` rate, which is
    // why one upper bound is enough.
    const int i = int(*index & 0xFF);
    return i < table.rates.size() ? table.rates.at(i) : table.other;
}

quint32 parityCode(std::optional<qint64> index)
{
    if (!index)
        return 0;
    // The stored codes are swapped against the setting: 1 is stored as 2 and 2 as 1. The full
    // value is compared, so 257 gives 0 here, unlike a rate index, which is cut to its low byte.
    switch (*index) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
    }
}

quint8 modeCode(ConverterType type)
{
    return isValidConverterType(type) ? converterProfile(type).block.modeCode : 0;
}

const QList<BlockField>& parameterBlockFields(BlockLayout layout)
{
    return layout == BlockLayout::Can ? kCan : kGeneral;
}

BlockLayout parameterBlockLayout(ConverterType type)
{
    return converterProfile(type).plans(Section::CanParameterBlock) ? BlockLayout::Can : BlockLayout::General;
}

namespace {

// Throws the Error of a value that cannot be read.
ParameterBlock buildBlock(const ParameterContext& ctx, BlockLayout layout)
{
    ParameterBlock r;
    if (!ctx.pargen || !ctx.pargen->exists())
        throw Error::literalText(QStringLiteral("pargen.xml does not exist: set the communication settings first"));
    ByteBuffer buf(QStringLiteral("parameter block"), ByteBuffer::kBlockSize);
    buf.resize(ByteBuffer::kBlockSize);
    for (const BlockField& f : parameterBlockFields(layout)) {
        const QByteArray v = f.value(ctx);
        Q_ASSERT(v.size() == f.width);
        buf.writeBytes(f.offset, v.left(f.width));
        if (f.offset == 58)
            r.masterAddress = quint8(v.at(0));
    }
    buf.closeBlock(0);
    if (buf.failed())
        throw Error::literalText(buf.error());
    r.block = buf.bytes();
    return r;
}

// The block of a compile: the CANopen image's counts and the CAN frames'
// count come first.
void buildSection(SectionBuild& b, BlockLayout layout, Section section)
{
    ParameterContext ctx;
    ctx.type = b.profile.type();
    ctx.pargen = &b.pargen;
    ctx.netProfi = &b.netProfi;
    ctx.canopenDescriptors = b.canopenCounts();
    if (b.profile.plans(Section::CanFrameImage))
        ctx.canFrameCount = countCanFrames(b.netProfi);
    const ParameterBlock block = buildBlock(ctx, layout);
    b.builtMasterAddress = block.masterAddress;
    b.put(section, block.block);
}

}  // namespace

Result<ParameterBlock> buildParameterBlock(const ParameterContext& ctx)
{
    return compileStep([&]() -> Result<ParameterBlock> { return buildBlock(ctx, parameterBlockLayout(ctx.type)); });
}

const SectionEntry& parameterBlockSection()
{
    static const SectionEntry e{
        Section::ParameterBlock, "parameter block", ByteBuffer::kBlockSize,
        [](SectionBuild& b) { buildSection(b, BlockLayout::General, Section::ParameterBlock); },
        [](const SectionPlace& p) { return dumpParameterBlock(p.bytes, p.offset, BlockLayout::General); }};
    return e;
}

const SectionEntry& canParameterBlockSection()
{
    static const SectionEntry e{
        Section::CanParameterBlock, "parameter block (CAN layout)", ByteBuffer::kBlockSize,
        [](SectionBuild& b) { buildSection(b, BlockLayout::Can, Section::CanParameterBlock); },
        [](const SectionPlace& p) { return dumpParameterBlock(p.bytes, p.offset, BlockLayout::Can); }};
    return e;
}

Result<ParameterBlock> buildParameterBlock(const QString& configDir, ConverterType type,
                                           const std::array<quint32, 6>& canopenDescriptors, quint32 canFrameCount)
{
    return compileStep([&]() -> Result<ParameterBlock> {
        const config::Configuration configuration(configDir, type);
        const ConfigXml pargen = ConfigXml::open(configuration, QStringLiteral("pargen.xml"));
        const ConfigXml net = ConfigXml::open(configuration, QStringLiteral("Net_Profi.xml"));
        ParameterContext ctx;
        ctx.type = type;
        ctx.pargen = &pargen;
        ctx.netProfi = &net;
        ctx.canopenDescriptors = canopenDescriptors;
        ctx.canFrameCount = canFrameCount;
        return buildBlock(ctx, parameterBlockLayout(type));
    });
}

QString dumpParameterBlock(const QByteArray& bytes, int base, BlockLayout layout)
{
    QString out;
    QTextStream s(&out);
    s << (layout == BlockLayout::Can ? "Parameter block (CAN layout)" : "Parameter block (general layout)")
      << " at file offset " << base << "\n";
    if (bytes.size() < base + ByteBuffer::kBlockSize)
        s << "  warning: the file ends before the 2048 bytes of the block (" << bytes.size() - base
          << " bytes present)\n";
    // Sorts a copy, because the table itself is in reading order and the dump should run by
    // ascending offset.
    QList<BlockField> fields = parameterBlockFields(layout);
    std::sort(fields.begin(), fields.end(), [](const BlockField& a, const BlockField& b) { return a.offset < b.offset; });
    // Marks the bytes below the checksum that some row describes; a field must therefore end
    // before the checksum offset, or the marking would run past the list.
    QList<bool> covered(ByteBuffer::kChecksumOffset, false);
    for (const BlockField& f : fields) {
        for (int i = 0; i < f.width; ++i)
            covered[f.offset + i] = true;
        s << QStringLiteral("  %1  %2  %3 = %4   [%5]\n")
                 .arg(f.offset, 4)
                 .arg(QStringLiteral("%1B").arg(f.width), 4)
                 .arg(QString::fromLatin1(f.name), -28)
                 .arg(formatField(f, bytes, base), QString::fromLatin1(f.source));
    }
    // Collects the bytes that no row describes but that are not 0, which points to contents these
    // tables do not know. Positions count from the start of the block, so 20=0x01 is byte 20 of
    // it.
    QStringList stray;
    for (int i = 0; i < ByteBuffer::kChecksumOffset; ++i)
        if (!covered[i] && readLe(bytes, base + i, 1) != 0)
            stray << QStringLiteral("%1=%2").arg(i).arg(hex(readLe(bytes, base + i, 1), 2));
    if (stray.isEmpty())
        s << "  reserved bytes: all 0\n";
    else
        s << "  reserved bytes not 0: " << stray.join(QLatin1Char(' ')) << "\n";
    const quint32 stored = readLe(bytes, base + ByteBuffer::kChecksumOffset, 4);
    // Computed afresh from the loaded bytes and compared with the stored value; a mismatch is
    // printed as WRONG and the dump still returns everything above it.
    const quint32 computed = ByteBuffer::blockChecksum(bytes, base);
    s << QStringLiteral("  2044    4B  %1 = %2 (computed %3): %4\n")
             .arg(QStringLiteral("Block checksum"), -28)
             .arg(hex(stored, 8), hex(computed, 8), stored == computed ? QStringLiteral("OK") : QStringLiteral("WRONG"));
    return out;
}

}  // namespace bank
