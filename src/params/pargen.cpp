#include "params/pargen.h"

#include <QDateTime>
#include <QRegularExpression>

#include "app/texthelpers.h"
#include "params/tlsmaterial.h"

#include "xml/xmldoc.h"
#include "xml/xmltree.h"

namespace pargen {

namespace {

using G = Group;
constexpr quint32 M(Group g) { return 1u << int(g); }

// Groups whose network is Ethernet with address, mask, gateway and port.
constexpr quint32 kEth = M(G::ModbusTcp) | M(G::Ethernet) | M(G::EthernetIp) | M(G::Profinet) | M(G::BacnetIp) |
                         M(G::BacnetClientIp);
// The Ethernet programming port (address and mask only).
constexpr quint32 kProgPort = M(G::ProgramPort);

// "The name of station …" with the rule it breaks.
constexpr int kStationNameRule = 1907;

using E = Encoding;

// Four octet rows: prefix + "1" + suffix … prefix + "4" + suffix.
#define OCTETS(prefix, suffix, d1, d2, d3, d4, groups)              \
    {prefix "1" suffix, prefix "1" suffix, E::Number, d1, d1, groups}, \
    {prefix "2" suffix, prefix "2" suffix, E::Number, d2, d2, groups}, \
    {prefix "3" suffix, prefix "3" suffix, E::Number, d3, d3, groups}, \
    {prefix "4" suffix, prefix "4" suffix, E::Number, d4, d4, groups}

#define KEY(name, enc, def, groups) {name, name, enc, def, def, groups}
#define KEY2(name, enc, noFile, missing, groups) {name, name, enc, noFile, missing, groups}
#define LIST(name, def, size, groups) {name, name, E::ListIndex, def, def, groups, size}

// The key table. Row order is file order for every converter type; a type
// writes the rows of the groups its settings hold (heldGroups).
// clang-format off
const QList<KeyRow> kKeys = {
    KEY("Profi_ID", E::Number, "20", M(G::Profibus)),
    LIST("Profi_Baud", "10", 11, M(G::Profibus)),

    LIST("Modbus_Baud", "7", 8, M(G::ModbusSlave)),
    LIST("Modbus_Parity", "0", 3, M(G::ModbusSlave)),
    KEY("Modbus_Answer_Delay", E::Number, "0", M(G::ModbusSlave)),
    KEY2("Modbus_Slave_READ_INPUT_REG", E::Flag, "1", "0", M(G::ModbusSlave)),

    KEY("DN_ID_Device", E::Number, "3", M(G::DeviceNet)),
    LIST("DN_Baud", "2", 3, M(G::DeviceNet)),
    KEY("DN_Num_Byte_IN", E::Number, "30", M(G::DeviceNet)),
    KEY("DN_Num_Byte_OUT", E::Number, "25", M(G::DeviceNet)),

    KEY("CANopen_ID", E::Number, "5", M(G::CANopen)),
    LIST("CANopen_Baud", "8", 9, M(G::CANopen)),
    KEY("CANopen_Set_Operational", E::Flag, "0", M(G::CANopen)),
    KEY("CANopen_Net_Operational", E::Flag, "0", M(G::CANopen)),
    KEY("CANopen_Delay", E::Number, "10", M(G::CANopen)),
    KEY("CANopen_SDO_Timeout", E::Number, "10000", M(G::CANopen)),

    LIST("CAN_Baud", "8", 9, M(G::CAN)),

    LIST("BACnet_Type", "0", 2, M(G::BacnetIp) | M(G::BacnetMstp)),
    LIST("BACnet_Master_Type", "0", 2, M(G::BacnetClientIp) | M(G::BacnetClientMstp)),

    OCTETS("Eth_IP", "", "192", "168", "0", "5", kEth | kProgPort),
    OCTETS("Eth_SM", "", "255", "255", "255", "0", kEth | kProgPort),
    KEY("Eth_EN_GAT", E::Flag, "0", kEth),
    OCTETS("Eth_GAT", "", "192", "168", "0", "1", kEth),
    KEY("Eth_PORT", E::Number, "502", M(G::ModbusTcp) | M(G::Ethernet)),
    {"Eth_PORT", "Eth_PORT", E::Number, "44818", "44818", M(G::EthernetIp), 0, true},
    {"Eth_PORT", "Eth_PORT", E::Number, "34964", "34964", M(G::Profinet), 0, true},
    KEY("Eth_PORT", E::Number, "47808", M(G::BacnetIp) | M(G::BacnetClientIp)),
    KEY2("Modbus_TCP_Slave_READ_INPUT_REG", E::Flag, "1", "0", M(G::ModbusTcp)),
    OCTETS("Eth_IP", "_Dest", "192", "168", "0", "6", M(G::Ethernet)),
    KEY("Eth_PORT_Dest", E::Number, "10001", M(G::Ethernet)),

    KEY("Num_Byte_IN", E::Number, "500", M(G::EthernetIp)),
    KEY("Num_Byte_OUT", E::Number, "500", M(G::EthernetIp)),

    KEY2("Profinet_Name_Of_Station", E::Text, "devicename1", "DeviceName1", M(G::Profinet)),
    KEY("PROFINET_ENABLE_DIAGNOSTIC", E::Flag, "0", M(G::Profinet)),
    KEY("PROFINET_ENABLE_EXTENDED_DIAGNOSTIC", E::Flag, "0", M(G::Profinet)),

    KEY("BACnet_Device_Name", E::Text, "bacnet_name1", M(G::BacnetIp)),
    KEY("BACnet_Device_Identifier", E::Number, "12345", M(G::BacnetIp)),
    {"BACnet_Desc_Chars_Limit", "BACnet_Desc_Chars_Limit", E::Flag, "0", "0", M(G::BacnetIp), 0, false, "BACnet_Type", "1", true},
    KEY("BACnet_EN_BBMD", E::Flag, "0", M(G::BacnetIp)),
    KEY("BACnet_EN_FDR", E::Flag, "0", M(G::BacnetIp)),
    LIST("BACnet_Ser_Baudrate", "3", 8, M(G::BacnetMstp)),
    LIST("BACnet_Ser_Parity", "0", 3, M(G::BacnetMstp)),
    KEY("BACnet_Ser_ID", E::Number, "0", M(G::BacnetMstp)),
    KEY("BACnet_Ser_NAME_STA", E::Text, "devicename1", M(G::BacnetMstp)),
    KEY("BACnet_Ser_Max_Master", E::Number, "1", M(G::BacnetMstp)),
    KEY("BACnet_Ser_Max_Info_Frames", E::Number, "1", M(G::BacnetMstp)),
    KEY("BACnet_Ser_DEV_IDE", E::Number, "1", M(G::BacnetMstp)),
    KEY("BACnet_Ser_Network", E::Number, "1", M(G::BacnetMstp)),
    {"BACnet_Ser_Desc_Chars_Limit", "BACnet_Desc_Chars_Limit", E::Flag, "0", "0", M(G::BacnetIp), 0, false, "BACnet_Type", "1", false},

    KEY("BACnet_Master_Device_Name", E::Text, "bacnet_name1", M(G::BacnetClientIp)),
    KEY("BACnet_Master_Device_Instance", E::Number, "1", M(G::BacnetClientIp)),
    KEY("BACnet_Master_Ser_Device_Name", E::Text, "devicename1", M(G::BacnetClientMstp)),
    LIST("BACnet_Master_Ser_Baudrate", "3", 8, M(G::BacnetClientMstp)),
    LIST("BACnet_Master_Ser_Parity", "0", 3, M(G::BacnetClientMstp)),
    KEY("BACnet_Master_Ser_ID", E::Number, "0", M(G::BacnetClientMstp)),
    KEY("BACnet_Master_Ser_Max_Master", E::Number, "1", M(G::BacnetClientMstp)),
    KEY("BACnet_Master_Ser_Max_Info_Frames", E::Number, "1", M(G::BacnetClientMstp)),

    OCTETS("IEC61850_Server_IP", "", "192", "168", "2", "10", M(G::Iec61850)),
    OCTETS("IEC61850_Server_SM", "", "255", "255", "255", "0", M(G::Iec61850)),
    KEY("IEC61850_Server_EN_GAT", E::Flag, "0", M(G::Iec61850)),
    OCTETS("IEC61850_Server_GAT", "", "192", "168", "2", "1", M(G::Iec61850)),
    KEY("IEC61850_Server_EN_DNS", E::Flag, "0", M(G::Iec61850)),
    OCTETS("IEC61850_Server_DNS", "", "8", "8", "8", "8", M(G::Iec61850)),
    KEY("IEC61850_Server_Port", E::Number, "102", M(G::Iec61850)),
    KEY("IEC61850_Server_Password", E::Text, "", M(G::Iec61850)),
    KEY("TLS_Server_Enable", E::NumFlag, "0", M(G::TlsServer)),
    KEY("TLS_Server_Key", E::Text, "", M(G::TlsServer)),
    KEY("TLS_Server_Key_Password", E::Text, "", M(G::TlsServer)),
    KEY("TLS_Server_Server_Certificate", E::Text, "", M(G::TlsServer)),
    KEY("TLS_Server_Root_Certificate", E::Text, "", M(G::TlsServer)),
    KEY("TLS_Server_Enable_Known_Cert", E::NumFlag, "0", M(G::TlsServer)),

    KEY("MQTT_Server_URL", E::Text, "", M(G::MqttClient)),
    KEY("MQTT_Server_Port", E::Number, "1883", M(G::MqttClient)),
    KEY("MQTT_Client_ID", E::Text, "", M(G::MqttClient)),
    KEY("MQTT_Keep_Alive", E::Number, "", M(G::MqttClient)),
    KEY("MQTT_Clean_Session", E::Flag, "0", M(G::MqttClient)),
    KEY("MQTT_WillFlag", E::Flag, "0", M(G::MqttClient)),
    KEY("MQTT_Will_Topic_Name", E::Text, "", M(G::MqttClient)),
    KEY("MQTT_Will_Message", E::Text, "", M(G::MqttClient)),
    KEY("MQTT_Will_Retained", E::Flag, "0", M(G::MqttClient)),
    LIST("MQTT_Will_QoS", "0", 3, M(G::MqttClient)),
    KEY("MQTT_Username", E::Text, "", M(G::MqttClient)),
    KEY("MQTT_Password", E::Text, "", M(G::MqttClient)),
    KEY("MQTT_ASync_Send_Time", E::Number, "", M(G::MqttClient)),
    OCTETS("Ethernet_IP", "", "192", "168", "0", "10", M(G::MqttEthernet)),
    OCTETS("Ethernet_SM", "", "255", "255", "255", "0", M(G::MqttEthernet)),
    OCTETS("Ethernet_GAT", "", "192", "168", "0", "1", M(G::MqttEthernet)),
    KEY("Ethernet_EN_GAT", E::Flag, "0", M(G::MqttEthernet)),
    OCTETS("Ethernet_DNS", "", "8", "8", "8", "8", M(G::MqttEthernet)),
    KEY("Ethernet_EN_DNS", E::Flag, "0", M(G::MqttEthernet)),
    KEY("TLS_Enable", E::NumFlag, "0", M(G::MqttTls)),
    KEY("TLS_En_Server_Auth", E::NumFlag, "0", M(G::MqttTls)),
    KEY("TLS_Server_Auth_Certificate", E::Text, "", M(G::MqttTls)),
    KEY("TLS_En_Client_Auth", E::NumFlag, "0", M(G::MqttTls)),
    KEY("TLS_Client_Auth_Certificate", E::Text, "", M(G::MqttTls)),
    KEY("TLS_Client_Auth_Key", E::Text, "", M(G::MqttTls)),
    KEY("TLS_Client_Auth_Key_Password", E::Text, "", M(G::MqttTls)),

    KEY("NTP_Server_URL", E::Text, "pool.ntp.org", M(G::Ntp)),
    KEY("NTP_Poll_Time", E::Number, "1000", M(G::Ntp)),
};
// clang-format on

enum class Rule {
    Range,           // min–max
    RangeIfNotEmpty, // min–max, an empty text passes
    NotEqual,        // the number differs from min
    Equal,           // the number equals min
    NotEqualField,   // the number differs from the number in `other`
};

// Which editor's types run a check: a few checks have their own message in
// the MQTT converter's editor.
enum class Ed { Any, Groups, Mqtt };

struct CheckRow {
    quint32 groups;  // run for a type whose settings hold one of these groups …
    Ed editor;       // … and whose editor this is
    const char* field;
    Rule rule;
    // Doubles as the compared value for NotEqual and Equal: the Eth_PORT row with NotEqual and
    // 10000 refuses just port 10000.
    qint64 min;
    // Read only by the two range rules; the other rules put 0 here.
    qint64 max;
    int message;
    const char* whenFlag = nullptr;  // checked only while this flag is set
    // The second field of NotEqualField. It must be set for that rule, because passes() uses it
    // without a null test.
    const char* other = nullptr;
};

#define RANGE(groups, ed, field, lo, hi, msg) {groups, ed, field, Rule::Range, lo, hi, msg}
#define RANGE_IF(groups, ed, field, lo, hi, msg, flag) {groups, ed, field, Rule::Range, lo, hi, msg, flag}
#define OCTET_CHECKS(groups, ed, prefix, suffix, msg1) \
    RANGE(groups, ed, prefix "1" suffix, 0, 255, (msg1)), RANGE(groups, ed, prefix "2" suffix, 0, 255, (msg1) + 1), \
    RANGE(groups, ed, prefix "3" suffix, 0, 255, (msg1) + 2), RANGE(groups, ed, prefix "4" suffix, 0, 255, (msg1) + 3)
#define OCTET_CHECKS_IF(groups, ed, prefix, msg1, flag) \
    RANGE_IF(groups, ed, prefix "1", 0, 255, (msg1), flag), RANGE_IF(groups, ed, prefix "2", 0, 255, (msg1) + 1, flag), \
    RANGE_IF(groups, ed, prefix "3", 0, 255, (msg1) + 2, flag), RANGE_IF(groups, ed, prefix "4", 0, 255, (msg1) + 3, flag)

// The checks in the order OK runs them; the first failure stops.
// clang-format off
const QList<CheckRow> kChecks = {
    // PROFIBUS station address
    RANGE(M(G::Profibus), Ed::Groups, "Profi_ID", 1, 125, 68),
    RANGE(M(G::Profibus), Ed::Mqtt, "Profi_ID", 1, 125, 1785),
    {M(G::MqttClient), Ed::Any, "MQTT_Server_Port", Rule::RangeIfNotEmpty, 0, 65535, 82},
    // Modbus answer delay
    RANGE(M(G::ModbusSlave), Ed::Any, "Modbus_Answer_Delay", 0, 4294967295LL, 69),
    // Ethernet address, mask and gateway (the gateway whether used or not)
    OCTET_CHECKS(kEth, Ed::Any, "Eth_IP", "", 70),
    OCTET_CHECKS(kEth, Ed::Any, "Eth_SM", "", 74),
    OCTET_CHECKS(kEth, Ed::Any, "Eth_GAT", "", 78),
    // port
    RANGE(M(G::ModbusTcp) | M(G::Ethernet), Ed::Any, "Eth_PORT", 0, 65535, 82),
    {M(G::ModbusTcp) | M(G::Ethernet), Ed::Any, "Eth_PORT", Rule::NotEqual, 10000, 0, 83},
    {M(G::Profinet), Ed::Any, "Eth_PORT", Rule::Equal, 34964, 0, 96},
    RANGE(M(G::BacnetIp) | M(G::BacnetClientIp), Ed::Any, "Eth_PORT", 0, 65535, 405),
    {M(G::BacnetIp) | M(G::BacnetClientIp), Ed::Any, "Eth_PORT", Rule::NotEqual, 10000, 0, 405},
    // companion board
    OCTET_CHECKS(M(G::Ethernet), Ed::Any, "Eth_IP", "_Dest", 84),
    RANGE(M(G::Ethernet), Ed::Any, "Eth_PORT_Dest", 0, 65535, 88),
    {M(G::Ethernet), Ed::Any, "Eth_PORT_Dest", Rule::NotEqualField, 0, 0, 89, nullptr, "Eth_PORT"},
    {M(G::Ethernet), Ed::Any, "Eth_PORT_Dest", Rule::NotEqual, 10000, 0, 90},
    // EtherNet/IP arrays
    RANGE(M(G::EthernetIp), Ed::Any, "Num_Byte_IN", 0, 500, 91),
    RANGE(M(G::EthernetIp), Ed::Any, "Num_Byte_OUT", 0, 500, 92),
    // DeviceNet
    RANGE(M(G::DeviceNet), Ed::Any, "DN_ID_Device", 0, 63, 93),
    RANGE(M(G::DeviceNet), Ed::Any, "DN_Num_Byte_IN", 0, 455, 94),
    RANGE(M(G::DeviceNet), Ed::Any, "DN_Num_Byte_OUT", 0, 455, 95),
    // BACnet server: both variants, whichever is chosen
    RANGE(M(G::BacnetIp), Ed::Any, "BACnet_Device_Identifier", 0, 65536, 406),
    RANGE(M(G::BacnetMstp), Ed::Any, "BACnet_Ser_ID", 0, 127, 1098),
    RANGE(M(G::BacnetMstp), Ed::Any, "BACnet_Ser_Max_Master", 1, 127, 1099),
    RANGE(M(G::BacnetMstp), Ed::Any, "BACnet_Ser_Max_Info_Frames", 1, 100, 1100),
    RANGE(M(G::BacnetMstp), Ed::Any, "BACnet_Ser_DEV_IDE", 0, 4194303, 1101),
    RANGE(M(G::BacnetMstp), Ed::Any, "BACnet_Ser_Network", 1, 65534, 1102),
    // BACnet client: both variants, whichever is chosen
    RANGE(M(G::BacnetClientIp), Ed::Any, "BACnet_Master_Device_Instance", 0, 4194303, 1101),
    RANGE(M(G::BacnetClientMstp), Ed::Any, "BACnet_Master_Ser_ID", 0, 127, 1098),
    RANGE(M(G::BacnetClientMstp), Ed::Any, "BACnet_Master_Ser_Max_Master", 1, 127, 1099),
    RANGE(M(G::BacnetClientMstp), Ed::Any, "BACnet_Master_Ser_Max_Info_Frames", 1, 100, 1100),
    // CANopen
    RANGE(M(G::CANopen), Ed::Any, "CANopen_ID", 1, 127, 407),
    RANGE_IF(M(G::CANopen), Ed::Any, "CANopen_Delay", 0, 255, 408, "CANopen_Net_Operational"),
    RANGE(M(G::CANopen), Ed::Any, "CANopen_SDO_Timeout", 0, 100000, 409),
    // IEC 61850 server
    OCTET_CHECKS(M(G::Iec61850), Ed::Any, "IEC61850_Server_IP", "", 1120),
    OCTET_CHECKS(M(G::Iec61850), Ed::Any, "IEC61850_Server_SM", "", 1124),
    OCTET_CHECKS_IF(M(G::Iec61850), Ed::Any, "IEC61850_Server_GAT", 1128, "IEC61850_Server_EN_GAT"),
    OCTET_CHECKS_IF(M(G::Iec61850), Ed::Any, "IEC61850_Server_DNS", 1137, "IEC61850_Server_EN_DNS"),
    RANGE(M(G::Iec61850), Ed::Any, "IEC61850_Server_Port", 0, 65535, 1141),
    {M(G::Iec61850), Ed::Any, "IEC61850_Server_Port", Rule::NotEqual, 10000, 0, 1141},
    RANGE(M(G::Ntp), Ed::Groups, "NTP_Poll_Time", 0, 10000000, 2392),
    // programming port
    OCTET_CHECKS(kProgPort, Ed::Any, "Eth_IP", "", 70),
    OCTET_CHECKS(kProgPort, Ed::Any, "Eth_SM", "", 74),
    // MQTT converter: Ethernet and NTP
    OCTET_CHECKS(M(G::MqttEthernet), Ed::Any, "Ethernet_IP", "", 1786),
    OCTET_CHECKS(M(G::MqttEthernet), Ed::Any, "Ethernet_SM", "", 1790),
    OCTET_CHECKS_IF(M(G::MqttEthernet), Ed::Any, "Ethernet_GAT", 1794, "Ethernet_EN_GAT"),
    OCTET_CHECKS_IF(M(G::MqttEthernet), Ed::Any, "Ethernet_DNS", 1798, "Ethernet_EN_DNS"),
    RANGE(M(G::Ntp), Ed::Mqtt, "NTP_Poll_Time", 0, 10000000, 1804),
};
// clang-format on

// The groups of keys the settings of `type` hold: the groups of its editor,
// both BACnet variants where it has the choice, the panels of the MQTT editor.
quint32 heldGroups(ConverterType type)
{
    const SettingsProfile& s = converterProfile(type).settings;
    quint32 held = 0;
    for (Group g : s.groups + s.panels)
        held |= M(g);
    if (s.bacnetTypeKey)
        held |= M(s.bacnetIp) | M(s.bacnetMstp);
    return held;
}

bool writesRow(const KeyRow& row, ConverterType type)
{
    return isValidConverterType(type) && (row.groups & heldGroups(type)) != 0;
}

bool runsCheck(const CheckRow& c, ConverterType type)
{
    if ((c.groups & heldGroups(type)) == 0)
        return false;
    const bool mqtt = converterProfile(type).settings.editor == SettingsEditor::Mqtt;
    return c.editor == Ed::Any || (c.editor == Ed::Mqtt) == mqtt;
}

bool conditionHolds(const KeyRow& row, const Values& values)
{
    // Rows without a condition are always written.
    if (!row.whenField)
        return true;
    // With whenField "BACnet_Type", whenValue "1" and whenNot set, the row is written for every
    // BACnet_Type but "1"; with whenNot clear, only for "1".
    const bool equal = values.value(QString::fromLatin1(row.whenField)) == QLatin1String(row.whenValue);
    return row.whenNot ? !equal : equal;
}

// The value a row takes from an element text; null when unusable. List
// indexes and number flags are numbers as the compile reads them
// (parseConfigInteger: "0x3", "03", "+3" and " 3 " are 3).
QString decode(const KeyRow& row, const QString& text)
{
    switch (row.encoding) {
    case Encoding::ListIndex: {
        const std::optional<qint64> n = parseConfigInteger(text);
        if (!n || *n < 0 || *n >= row.listSize)
            return {};
        return QString::number(*n);
    }
    case Encoding::Flag:
        return text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case Encoding::NumFlag:
        return parseConfigInteger(text) == 1 ? QStringLiteral("1") : QStringLiteral("0");
    case Encoding::Number:
    case Encoding::Text:
        return text.isNull() ? QStringLiteral("") : text;
    }
    return text;
}

// A setting's number as the compile reads it (decimal or 0x hexadecimal,
// blanks around): what the check passes is what the bank holds.
bool toNumber(const QString& text, qint64& out)
{
    const std::optional<qint64> v = parseConfigInteger(text);
    if (v)
        out = *v;
    return v.has_value();
}

// Tests one value against one row. A text that is not a decimal number fails whatever the rule,
// NotEqual included; the one exception is an empty text under RangeIfNotEmpty.
bool passes(const CheckRow& c, const Values& values)
{
    const QString text = values.value(QString::fromLatin1(c.field));
    if (c.rule == Rule::RangeIfNotEmpty && text.trimmed().isEmpty())
        return true;
    qint64 n = 0;
    if (!toNumber(text, n))
        return false;
    switch (c.rule) {
    case Rule::Range:
    case Rule::RangeIfNotEmpty:
        // Both ends belong to the range: a station address of 1 or 125 passes, 0 or 126 does not.
        return n >= c.min && n <= c.max;
    case Rule::NotEqual:
        return n != c.min;
    case Rule::Equal:
        return n == c.min;
    case Rule::NotEqualField: {
        qint64 other = 0;
        // When the other field is no number there is nothing to compare. For Eth_PORT its own
        // range row comes earlier in kChecks and already reports that.
        if (!toNumber(values.value(QString::fromLatin1(c.other)), other))
            return true;
        return n != other;
    }
    }
    return false;
}

// Sets every field of the type, whatever the file lacks, so later steps find a value for each row.
Values fromRoot(ConverterType type, const xmlio::Element& root)
{
    Values v;
    for (const KeyRow* row : keysOf(type)) {
        const QString field = QString::fromLatin1(row->field);
        // A fixed value ignores the file: type 4 gets port 44818 even if the file holds another
        // one.
        if (row->fixed) {
            v.set(field, QString::fromLatin1(row->noFileDefault));
            continue;
        }
        const xmlio::Element e = xmlio::child(root, QString::fromLatin1(row->element));
        QString value;
        if (!e.isNull())
            value = decode(*row, e.text());
        // Covers both an absent element and a text decode() refused. The test must be isNull, not
        // isEmpty, so that a stored empty text survives.
        if (value.isNull())
            value = QString::fromLatin1(row->missingDefault);
        v.set(field, value);
    }
    return v;
}

Result<Values> fromLoaded(ConverterType type, const Result<xmlio::TreeDocument>& loaded)
{
    if (!loaded)
        return loaded.error();
    return fromRoot(type, loaded->root);
}

}  // namespace

const QList<KeyRow>& keyTable()
{
    return kKeys;
}

// The pointers aim into the constant table, which is never changed, so they stay valid while the
// program runs. A type outside the known range gives an empty list.
QList<const KeyRow*> keysOf(ConverterType type)
{
    QList<const KeyRow*> out;
    for (const KeyRow& row : kKeys)
        if (writesRow(row, type))
            out.append(&row);
    return out;
}

// `noFile` chooses between the two defaults of a row. Fixed rows take the no-file text in both
// cases, the same one fromRoot and buildDocument use.
Values defaults(ConverterType type, bool noFile)
{
    Values v;
    for (const KeyRow* row : keysOf(type))
        v.set(QString::fromLatin1(row->field),
              QString::fromLatin1(noFile || row->fixed ? row->noFileDefault : row->missingDefault));
    return v;
}

Result<Values> read(const config::Configuration& configuration)
{
    return fromLoaded(configuration.type(), configuration.file(QStringLiteral("pargen.xml")));
}

Result<Values> parse(ConverterType type, const QByteArray& bytes, const QString& nameForErrors)
{
    return fromLoaded(type, xmlio::parseTree(bytes, nameForErrors));
}

Values valuesOr(const Result<Values>& read, ConverterType type)
{
    if (read)
        return *read;
    return defaults(type, read.error().kind == ErrorKind::Missing);
}

namespace {

// Elements are appended in the order of kKeys, and toBytes and write both use this document, so
// the bytes in memory and the saved file come from the same content.
QDomDocument buildDocument(ConverterType type, const Values& values)
{
    QDomDocument doc = xmlio::create(QStringLiteral("Par_Gen"));
    QDomElement root = doc.documentElement();
    for (const KeyRow* row : keysOf(type)) {
        // Skips the row of the variant not chosen, judged by the values being written and not by
        // those last read.
        if (!conditionHolds(*row, values))
            continue;
        const QString field = QString::fromLatin1(row->field);
        // The order of the cases matters: a fixed text wins over whatever the values hold, flags
        // are reduced to "1" or "0", and a field that was never set gets its no-file default. An
        // empty text that was set is written as empty.
        QString text;
        if (row->fixed)
            text = QString::fromLatin1(row->noFileDefault);
        else if (row->encoding == Encoding::Flag || row->encoding == Encoding::NumFlag)
            text = values.flag(field) ? QStringLiteral("1") : QStringLiteral("0");
        else if (values.contains(field))
            text = values.value(field);
        else
            text = QString::fromLatin1(row->noFileDefault);
        xmlio::appendText(root, QString::fromLatin1(row->element), text);
    }
    // The version text belongs to the converter type, not to the program, and goes in after all
    // the elements.
    xmlio::appendVersionComment(doc, QString::fromLatin1(converterInfo(type).version));
    return doc;
}

}  // namespace

QByteArray toBytes(ConverterType type, const Values& values)
{
    return xmlio::toBytes(buildDocument(type, values));
}

Result<void> write(const config::Configuration& configuration, const Values& values)
{
    return configuration.write(QStringLiteral("pargen.xml"), toBytes(configuration.type(), values));
}

void visitValueFailures(ConverterType type, const Values& values,
                        const std::function<bool(Error, const QString& field)>& sink)
{
    if (!isValidConverterType(type))
        return;
    for (const CheckRow& c : kChecks) {
        if (!runsCheck(c, type))
            continue;
        if (c.whenFlag && !values.flag(QString::fromLatin1(c.whenFlag)))
            continue;
        if (!passes(c, values) && !sink(Error::of(c.message), QString::fromLatin1(c.field)))
            return;
    }
    // A text XML cannot hold would make pargen.xml unreadable.
    for (const KeyRow* row : keysOf(type)) {
        if (row->fixed)
            continue;
        const QString field = QString::fromLatin1(row->field);
        const QString problem = xmlio::forbiddenCharMessage(field, values.value(field));
        if (!problem.isEmpty() && !sink(Error::literalText(problem), field))
            return;
    }
    // The name of station goes onto the PROFINET network as it stands.
    for (const KeyRow* row : keysOf(type)) {
        if (qstrcmp(row->field, "Profinet_Name_Of_Station") != 0)
            continue;
        const QString field = QString::fromLatin1(row->field);
        if (!isValidStationName(values.value(field)) && !sink(Error::of(kStationNameRule), field))
            return;
    }
}

// Accepts a name of 1 to 240 characters made of dot-separated labels in lower case, digits and
// hyphens, and refuses the forms that look like a port name or an IPv4 address.
bool isValidStationName(const QString& name)
{
    if (name.isEmpty() || name.size() > 240)
        return false;
    // A label has 1 to 63 characters (1 + 61 + 1) and neither starts nor ends with a hyphen: "a"
    // and "a-1" pass, "a-" and "A1" do not.
    static const QRegularExpression label(QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$"));
    // Empty parts are kept by split, so "a..b" or a trailing dot yields an empty label, which the
    // pattern refuses.
    const QStringList labels = name.split(QLatin1Char('.'));
    for (const QString& l : labels)
        if (!label.match(l).hasMatch())
            return false;
    static const QRegularExpression port(QStringLiteral("^port-[0-9]{3}(-[0-9]{5})?$"));
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    return !port.match(labels.first()).hasMatch() && !ipv4.match(name).hasMatch();
}

Result<void> Controllo_Dati(ConverterType type, const Values& values)
{
    Result<void> first;
    visitValueFailures(type, values, [&](Error r, const QString& field) {
        // The forbidden-character check never named its field to the editor.
        if (r.textNumber >= 0)
            r.where.column = field;
        first = std::move(r);
        return false;
    });
    return first;
}

// The file stores the position in this list, not the text, so entries must not be reordered:
// Profi_Baud "10", its default, is the last entry, 115.2K. That is also why 115.2K stands after
// 6.0M.
QStringList profibusBaudList()
{
    return {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("31.25K"), QStringLiteral("45.45K"),
            QStringLiteral("93.75K"), QStringLiteral("187.5K"), QStringLiteral("500K"), QStringLiteral("1.5M"),
            QStringLiteral("3.0M"), QStringLiteral("6.0M"), QStringLiteral("115.2K")};
}

// Eight entries, as the serial baud rows expect: index 3, the BACnet default, is 9600, and index
// 7, the Modbus default, is 115200.
QStringList serialBaudList()
{
    return {QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
            QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")};
}

// Index 0, the default of the BACnet parity rows, is NONE.
QStringList mstpParityList()
{
    return {QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")};
}

// Three entries for DN_Baud, whose default index 2 is 500K.
QStringList deviceNetBaudList()
{
    return {QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K")};
}

// Nine entries for the CANopen_Baud and CAN_Baud rows; their default index 8 is 1000K.
QStringList canBaudList()
{
    return {QStringLiteral("10K"), QStringLiteral("20K"), QStringLiteral("50K"), QStringLiteral("100K"),
            QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K"), QStringLiteral("800K"),
            QStringLiteral("1000K")};
}

// Index 1 is the MS/TP variant, the value groupsShown() and the conditions in the key table
// compare with.
QStringList bacnetTypeList()
{
    return {QStringLiteral("BACnet/IP"), QStringLiteral("BACnet MS/TP")};
}

// Each text equals its own index, so the stored number is also the QoS level itself.
QStringList qosList()
{
    return {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
}

QList<GroupPlacement> groupsShown(ConverterType type, int bacnetType)
{
    const SettingsProfile& settings = converterProfile(type).settings;
    QList<GroupPlacement> g;
    for (Group x : settings.groups)
        g.append({x});
    // MS/TP chosen: its group, then the BACnet/IP group with its address rows only.
    if (settings.bacnetTypeKey) {
        if (bacnetType == 1) {
            g.append({settings.bacnetMstp});
            g.append({settings.bacnetIp, true});
        } else {
            g.append({settings.bacnetIp});
        }
    }
    return g;
}

int bacnetTypeOf(ConverterType type, const Values& values)
{
    const char* key = converterProfile(type).settings.bacnetTypeKey;
    return key ? values.index(QLatin1String(key)) : 0;
}

Session::Session(config::Configuration configuration) : configuration_(std::move(configuration)) {}

Result<Values> Session::load()
{
    Result<Values> r = read(configuration_);
    values = valuesOr(r, type());
    Is_Change = false;
    return r;
}

Result<QStringList> Session::confirm()
{
    if (Result<void> check = Controllo_Dati(type(), values); !check)
        return check.error();
    if (Result<void> written = write(configuration_, values); !written)
        return written.error();
    QStringList warnings;
    for (const ValueWarning& w : tlsWarnings(type(), values, QDateTime::currentDateTimeUtc()))
        warnings.append(w.message);
    return warnings;
}

}  // namespace pargen
