#include "params/pargenlayout.h"

#include "app/langtext.h"

namespace pargen {

namespace {

using K = RowKind;
using L = ListKind;

// Designated initialisers must follow the member order of LayoutRow, so reordering that struct
// affects all these builders. Members left out keep their defaults.
LayoutRow entry(int caption, const char* field, unsigned flags = 0)
{
    return {.kind = K::Entry, .caption = caption, .field = field, .flags = flags};
}

// Leaves caption at its default, because captionText uses the fixed text only while caption is
// negative.
LayoutRow fixedEntry(const char* caption, const char* field, unsigned flags = 0)
{
    return {.kind = K::Entry, .fixedCaption = caption, .field = field, .flags = flags};
}

// The field holds an index as text; the ListKind tells listEntries which entries that index
// selects from.
LayoutRow list(int caption, const char* field, ListKind l)
{
    return {.kind = K::List, .caption = caption, .field = field, .list = l};
}

LayoutRow fixedList(const char* caption, const char* field, ListKind l)
{
    return {.kind = K::List, .fixedCaption = caption, .field = field, .list = l};
}

LayoutRow check(int caption, const char* field, unsigned flags = 0)
{
    return {.kind = K::Check, .caption = caption, .field = field, .flags = flags};
}

// One row stands for four values. The prefix goes into field and the suffix into second, and the
// octet number 1 to 4 is put between them when the names are built.
LayoutRow octets(int caption, const char* prefix, const char* suffix = "")
{
    return {.kind = K::Octets, .caption = caption, .field = prefix, .second = suffix};
}

// Here field is the flag and second is the octet prefix, unlike a plain Octets row, where field is
// the prefix and second the suffix. Code that reads second must therefore look at the kind first.
LayoutRow flagOctets(int caption, const char* flag, const char* prefix)
{
    return {.kind = K::FlagOctets, .caption = caption, .field = flag, .second = prefix};
}

// Address, mask and gateway of the Ethernet side; the BACnet client groups
// carry their own fixed captions.
QList<LayoutRow> ethernetRows(bool fixedCaptions)
{
    // The order address, mask, gateway matters: the loop below assigns the fixed captions by
    // position.
    QList<LayoutRow> rows = {octets(51, "Eth_IP"), octets(52, "Eth_SM"), flagOctets(53, "Eth_EN_GAT", "Eth_GAT")};
    if (fixedCaptions) {
        const char* captions[] = {"IP ADDRESS", "SUBNET Mask", "GATEWAY"};
        for (int i = 0; i < 3; ++i) {
            // The index must become negative, otherwise captionText would keep returning the
            // LangText caption and ignore the fixed one.
            rows[i].caption = -1;
            rows[i].fixedCaption = captions[i];
        }
    }
    return rows;
}

// Marks rows that rowShown drops when a group is shown with address only. The list is taken by
// value, so the caller's rows stay unchanged.
QList<LayoutRow> fullOnly(QList<LayoutRow> rows)
{
    // The flag is added with |=, so flags a row already carries, such as Max15Row and
    // LowerCaseRow, survive.
    for (LayoutRow& r : rows)
        r.flags |= FullOnlyRow;
    return rows;
}

// A row of the MQTT editor: every one carries a hint.
LayoutRow hinted(LayoutRow r, int hint, const char* when = nullptr, const char* whenToo = nullptr)
{
    r.hint = hint;
    r.shownWhen = when;
    r.shownWhenToo = whenToo;
    return r;
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Joins the four octets as stored, without checking them. With prefix "Eth_IP" and suffix "_Dest"
// it reads Eth_IP1_Dest to Eth_IP4_Dest; four missing values give "...".
QString address(const Values& values, const char* prefix, const char* suffix)
{
    QStringList parts;
    for (int i = 1; i <= 4; ++i)
        parts << values.value(QString::fromLatin1(prefix) + QString::number(i) + QString::fromLatin1(suffix));
    return parts.join(QLatin1Char('.'));
}

}  // namespace

// A LangText index of 0 or more wins over the fixed text; with neither, the caption is empty.
QString LayoutRow::captionText() const
{
    return caption >= 0 ? LT(caption) : QString::fromUtf8(fixedCaption ? fixedCaption : "");
}

// Names the values the row covers, in the order of its parts.
QStringList LayoutRow::fields() const
{
    const QString f = QString::fromLatin1(field ? field : "");
    const QString s = QString::fromLatin1(second ? second : "");
    switch (kind) {
    case K::Heading:
        return {};
    case K::Octets: {
        QStringList out;
        for (int i = 1; i <= 4; ++i)
            out << f + QString::number(i) + s;
        return out;
    }
    // The flag comes first, then the four octets: "Eth_EN_GAT" with "Eth_GAT" gives Eth_EN_GAT,
    // Eth_GAT1, Eth_GAT2, Eth_GAT3, Eth_GAT4. No suffix is possible here, since second already
    // holds the prefix.
    case K::FlagOctets: {
        QStringList out{f};
        for (int i = 1; i <= 4; ++i)
            out << s + QString::number(i);
        return out;
    }
    case K::CheckEntry:
        return {f, s};
    default:
        return {f};
    }
}

QString GroupLayout::titleText(bool addressOnly) const
{
    // A group without a title of its own for this case falls through to its normal title.
    if (addressOnly) {
        if (addressOnlyTitle >= 0)
            return LT(addressOnlyTitle);
        if (addressOnlyFixedTitle)
            return QString::fromUtf8(addressOnlyFixedTitle);
    }
    return title >= 0 ? LT(title) : QString::fromUtf8(fixedTitle ? fixedTitle : "");
}

GroupLayout groupLayout(Group g, ConverterType type)
{
    GroupLayout out;
    auto rows = [&out](const QList<LayoutRow>& r) { out.rows += r; };
    const LayoutRow readOnlyPort = entry(54, "Eth_PORT", ReadOnlyRow);
    switch (g) {
    case Group::Profibus:
        out.title = 37;
        rows({entry(38, "Profi_ID"), list(39, "Profi_Baud", L::ProfibusBaud)});
        break;
    case Group::ModbusSlave:
        out.title = 40;
        rows({list(41, "Modbus_Baud", L::SerialBaud), list(42, "Modbus_Parity", L::ModbusParity),
              entry(46, "Modbus_Answer_Delay"), check(1087, "Modbus_Slave_READ_INPUT_REG")});
        break;
    case Group::ModbusTcp:
        out.title = 397;
        rows(ethernetRows(false));
        rows({entry(54, "Eth_PORT"), check(1086, "Modbus_TCP_Slave_READ_INPUT_REG")});
        break;
    case Group::Ethernet:
        out.title = 48;
        rows(ethernetRows(false));
        rows({entry(54, "Eth_PORT"), LayoutRow{.kind = K::Heading, .caption = 56},
              octets(57, "Eth_IP", "_Dest"), entry(58, "Eth_PORT_Dest")});
        break;
    case Group::EthernetIp:
        out.title = 49;
        rows(ethernetRows(false));
        rows({readOnlyPort, entry(59, "Num_Byte_IN"), entry(60, "Num_Byte_OUT")});
        break;
    case Group::DeviceNet:
        out.title = 61;
        rows({entry(62, "DN_ID_Device"), list(63, "DN_Baud", L::DeviceNetBaud), entry(59, "DN_Num_Byte_IN"),
              entry(60, "DN_Num_Byte_OUT")});
        break;
    case Group::Profinet:
        out.title = 50;
        rows(ethernetRows(false));
        rows({readOnlyPort, entry(55, "Profinet_Name_Of_Station", LowerCaseRow),
              check(1088, "PROFINET_ENABLE_DIAGNOSTIC"), check(1089, "PROFINET_ENABLE_EXTENDED_DIAGNOSTIC")});
        break;
    case Group::BacnetType: {
        // The element of the choice is the type's (BACnet_Type or BACnet_Master_Type).
        const char* key = converterProfile(type).settings.bacnetTypeKey;
        out.fixedTitle = " BACnet Type ";
        rows({fixedList("Type", key ? key : "BACnet_Type", L::BacnetType)});
        break;
    }
    case Group::BacnetIp:
        out.title = 398;
        out.addressOnlyTitle = 48;
        rows(ethernetRows(false));
        rows(fullOnly({entry(54, "Eth_PORT"), entry(400, "BACnet_Device_Name"), entry(401, "BACnet_Device_Identifier"),
                       check(1090, "BACnet_Desc_Chars_Limit"), check(1091, "BACnet_EN_BBMD"),
                       check(1092, "BACnet_EN_FDR")}));
        break;
    case Group::BacnetMstp:
        out.title = 972;
        rows({entry(976, "BACnet_Ser_NAME_STA", Max15Row | LowerCaseRow),
              list(973, "BACnet_Ser_Baudrate", L::SerialBaud), list(974, "BACnet_Ser_Parity", L::MstpParity),
              entry(975, "BACnet_Ser_ID"), entry(1093, "BACnet_Ser_Max_Master"),
              entry(1094, "BACnet_Ser_Max_Info_Frames"), entry(1095, "BACnet_Ser_DEV_IDE"),
              entry(1096, "BACnet_Ser_Network"), check(1097, "BACnet_Ser_Desc_Chars_Limit")});
        break;
    case Group::BacnetClientIp:
        out.fixedTitle = " BACnet ";
        out.addressOnlyFixedTitle = " Ethernet Update ";
        rows(ethernetRows(true));
        rows(fullOnly({fixedEntry("Port", "Eth_PORT"),
                       fixedEntry("BACnet Device Name", "BACnet_Master_Device_Name", Max15Row | LowerCaseRow),
                       fixedEntry("Device Instance", "BACnet_Master_Device_Instance")}));
        break;
    case Group::BacnetClientMstp:
        out.fixedTitle = " BACnet ";
        rows({fixedEntry("BACnet Device Name", "BACnet_Master_Ser_Device_Name", Max15Row | LowerCaseRow),
              fixedList("Baudrate", "BACnet_Master_Ser_Baudrate", L::SerialBaud),
              fixedList("Parity", "BACnet_Master_Ser_Parity", L::MstpParity),
              fixedEntry("MAC Address", "BACnet_Master_Ser_ID"), fixedEntry("Max Master", "BACnet_Master_Ser_Max_Master"),
              fixedEntry("Max Info Frames", "BACnet_Master_Ser_Max_Info_Frames")});
        break;
    case Group::CANopen:
        out.title = 399;
        rows({entry(62, "CANopen_ID"), list(63, "CANopen_Baud", L::CanBaud), check(402, "CANopen_Set_Operational"),
              LayoutRow{.kind = K::CheckEntry, .caption = 403, .field = "CANopen_Net_Operational",
                        .second = "CANopen_Delay"},
              entry(404, "CANopen_SDO_Timeout")});
        break;
    case Group::CAN:
        out.title = 1084;
        rows({list(1085, "CAN_Baud", L::CanBaud)});
        break;
    case Group::ProgramPort:
        out.title = 47;
        rows({octets(51, "Eth_IP"), octets(52, "Eth_SM")});
        break;
    case Group::Iec61850:
        out.title = 1106;
        rows({octets(1117, "IEC61850_Server_IP"), octets(1118, "IEC61850_Server_SM"),
              flagOctets(1119, "IEC61850_Server_EN_GAT", "IEC61850_Server_GAT"),
              flagOctets(1133, "IEC61850_Server_EN_DNS", "IEC61850_Server_DNS"), entry(1107, "IEC61850_Server_Port"),
              LayoutRow{.kind = K::Secret, .caption = 1108, .field = "IEC61850_Server_Password"}});
        break;
    case Group::TlsServer: {
        out.title = 1109;
        const char* on = "TLS_Server_Enable";
        rows({check(1110, on),
              LayoutRow{.kind = K::SecretText, .caption = 1111, .field = "TLS_Server_Key", .shownWhen = on},
              LayoutRow{.kind = K::Secret, .caption = 1112, .field = "TLS_Server_Key_Password", .shownWhen = on},
              LayoutRow{.kind = K::MultiLine, .caption = 1113, .field = "TLS_Server_Server_Certificate",
                        .shownWhen = on},
              LayoutRow{.kind = K::MultiLine, .caption = 1114, .field = "TLS_Server_Root_Certificate",
                        .shownWhen = on},
              LayoutRow{.kind = K::Check, .caption = 1115, .field = "TLS_Server_Enable_Known_Cert", .shownWhen = on}});
        break;
    }
    case Group::Ntp:
        out.title = 1134;
        rows({entry(1135, "NTP_Server_URL"), entry(1136, "NTP_Poll_Time")});
        break;
    case Group::MqttClient:
    case Group::MqttEthernet:
    case Group::MqttTls:
        break;  // the MQTT editor's panels (mqttPanels)
    }
    return out;
}

// Built once on the first call and then shared by reference. It stores text indexes, not texts, so
// captions are still looked up at the time they are asked for.
const QList<GroupLayout>& mqttPanels()
{
    static const QList<GroupLayout> panels = [] {
        // These pointers are kept in the static rows; they point to string literals, which outlive
        // the lambda.
        const char* will = "MQTT_WillFlag";
        const char* tls = "TLS_Enable";
        const char* server = "TLS_En_Server_Auth";
        const char* client = "TLS_En_Client_Auth";
        // The five panels must exist before they are filled by index below.
        QList<GroupLayout> p(5);
        p[0].title = 1706;
        p[0].rows = {hinted(entry(1707, "Profi_ID"), 1708), hinted(list(1709, "Profi_Baud", L::ProfibusBaud), 1710)};
        p[1].title = 1711;
        p[1].rows = {hinted(entry(1712, "MQTT_Server_URL"), 1713),
                     hinted(entry(1714, "MQTT_Server_Port"), 1715),
                     hinted(entry(1716, "MQTT_Client_ID"), 1717),
                     hinted(entry(1718, "MQTT_Keep_Alive"), 1719),
                     hinted(check(1720, "MQTT_Clean_Session"), 1721),
                     hinted(check(1722, will), 1723),
                     hinted(entry(1724, "MQTT_Will_Topic_Name"), 1725, will),
                     hinted(entry(1726, "MQTT_Will_Message"), 1727, will),
                     hinted(check(1728, "MQTT_Will_Retained"), 1729, will),
                     hinted(list(1730, "MQTT_Will_QoS", L::Qos), 1731, will),
                     hinted(entry(1732, "MQTT_Username"), 1733),
                     hinted(LayoutRow{.kind = K::Secret, .caption = 1734, .field = "MQTT_Password"}, 1735)};
        // "Send Time" is never shown: its stored value is kept and written back unchanged.
        p[2].title = 1738;
        // Octet rows: `hint` is the hint of the first octet, the next three follow;
        // FlagOctets: `hint` is the check box's, the octets' follow it.
        p[2].rows = {hinted(octets(1739, "Ethernet_IP"), 1740), hinted(octets(1744, "Ethernet_SM"), 1745),
                     hinted(flagOctets(1749, "Ethernet_EN_GAT", "Ethernet_GAT"), 1750),
                     hinted(flagOctets(1755, "Ethernet_EN_DNS", "Ethernet_DNS"), 1756)};
        // The certificate and key rows need two flags: TLS_Enable and the flag of their own side.
        // Clearing TLS_Enable therefore hides them even while TLS_En_Server_Auth or
        // TLS_En_Client_Auth is still "1".
        p[3].title = 1765;
        p[3].rows = {hinted(check(1766, tls), 1767),
                     hinted(check(1768, server), 1769, tls),
                     hinted(LayoutRow{.kind = K::MultiLine, .caption = 1770, .field = "TLS_Server_Auth_Certificate"},
                            1771, tls, server),
                     hinted(check(1772, client), 1773, tls),
                     hinted(LayoutRow{.kind = K::MultiLine, .caption = 1774, .field = "TLS_Client_Auth_Certificate"},
                            1775, tls, client),
                     hinted(LayoutRow{.kind = K::SecretText, .caption = 1776, .field = "TLS_Client_Auth_Key"}, 1777,
                            tls, client),
                     hinted(LayoutRow{.kind = K::Secret, .caption = 1778, .field = "TLS_Client_Auth_Key_Password"},
                            1779, tls, client)};
        p[4].title = 1780;
        p[4].rows = {hinted(entry(1781, "NTP_Server_URL"), 1782), hinted(entry(1783, "NTP_Poll_Time"), 1784)};
        return p;
    }();
    return panels;
}

QStringList listEntries(ListKind list)
{
    switch (list) {
    case L::None: return {};
    case L::ProfibusBaud: return profibusBaudList();
    case L::SerialBaud: return serialBaudList();
    // Looked up on each call, in index order: 0 is text 43, 1 is 44, 2 is 45.
    case L::ModbusParity: return {LT(43), LT(44), LT(45)};
    case L::MstpParity: return mstpParityList();
    case L::DeviceNetBaud: return deviceNetBaudList();
    case L::CanBaud: return canBaudList();
    case L::BacnetType: return bacnetTypeList();
    case L::Qos: return qosList();
    }
    return {};
}

// A row is hidden by the address-only mode or by any named flag that is not exactly "1", so a
// missing flag value hides it too. Hiding does not alter the stored value.
bool rowShown(const LayoutRow& row, const Values& values, bool addressOnly)
{
    if (addressOnly && row.has(FullOnlyRow))
        return false;
    for (const char* when : {row.shownWhen, row.shownWhenToo})
        if (when && !values.flag(QString::fromLatin1(when)))
            return false;
    return true;
}

QString rowValueText(const LayoutRow& row, const Values& values)
{
    // Tested before any value is read, so a secret row gives the same mask whether its value is
    // empty or filled.
    if (row.isSecret())
        return QString::fromLatin1(kSecretMask);
    const QString f = QString::fromLatin1(row.field ? row.field : "");
    switch (row.kind) {
    case K::Heading:
        return {};
    case K::Entry:
    case K::MultiLine:
        return values.value(f);
    case K::List: {
        const QStringList entries = listEntries(row.list);
        bool ok = false;
        const int i = values.value(f).toInt(&ok);
        // Text that is no valid index is shown as stored instead of reading past the list. With
        // the three Modbus parities, "2" gives the last entry, while "3" is shown as "3".
        return ok && i >= 0 && i < entries.size() ? entries.at(i) : values.value(f);
    }
    case K::Check:
        return yesNo(values.flag(f));
    case K::Octets:
        return address(values, row.field, row.second ? row.second : "");
    case K::FlagOctets: {
        const QString a = address(values, row.second, "");
        // With the flag off the octets are still shown, in brackets after "No", because they
        // remain stored.
        return values.flag(f) ? a : QStringLiteral("No (%1)").arg(a);
    }
    case K::CheckEntry:
        // Both texts are put in by one arg call, so a "%1" inside the stored value is not
        // replaced. A set flag with the value 500 gives "Yes, 500".
        return QStringLiteral("%1, %2").arg(yesNo(values.flag(f)), values.value(QString::fromLatin1(row.second)));
    case K::Secret:
    case K::SecretText:
        break;
    }
    // Reached for the secret kinds, and for a kind outside the enumeration, so the fallback
    // reveals no value.
    return QString::fromLatin1(kSecretMask);
}

}  // namespace pargen
