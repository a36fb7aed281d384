#include "compiler/serverimage.h"

#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstring>

#include "compiler/bytebuffer.h"
#include "compiler/configxml.h"
#include "compiler/sections.h"
#include "compiler/sectionrows.h"
#include "mapping/tables.h"
#include "xml/xmldoc.h"

namespace bank {

namespace {

const QString kPargen = QStringLiteral("pargen.xml");

// The image while it is built: fixed parts are reserved first and filled in
// once the addresses of what follows them are known.
class Image {
public:
    // The capacity is fixed here; an append that would exceed it ends in overflow(), which throws,
    // so callers need not test the returned offsets.
    Image() : buf_(QStringLiteral("server image"), kServerImageCapacity) {}

    int size() const { return buf_.size(); }
    static quint32 address(int offset) { return kServerImageAddress + quint32(offset); }

    // Appends `count` zero bytes; returns their offset.
    int reserve(int count, const QString& place)
    {
        // The old size is the offset of the new bytes. A count of 0 is fine and gives the offset
        // where the next part will start.
        const int at = buf_.size();
        if (!buf_.resize(at + count))
            overflow(place);
        return at;
    }
    // Appends the string and its 0 byte; returns its address (0 when empty,
    // nothing is appended then).
    quint32 string(const QByteArray& s, const QString& place)
    {
        // The 0 result lets callers choose between a null pointer and the address of a shared
        // empty string.
        if (s.isEmpty())
            return 0;
        const int at = buf_.size();
        // The terminator is added explicitly so that it is part of the stored bytes; lengths
        // written elsewhere do not count it.
        if (!buf_.appendBytes(s + '\0'))
            overflow(place);
        return address(at);
    }
    // Overwrites bytes at an offset obtained from reserve(); it is not meant for extending the
    // image.
    void put(int offset, const QByteArray& bytes) { buf_.writeBytes(offset, bytes); }
    const QByteArray& bytes() const { return buf_.bytes(); }

private:
    [[noreturn]] void overflow(const QString& place)
    {
        // The place names the setting or row whose data no longer fitted, so the user learns which
        // input to shorten.
        failLimit(place, QStringLiteral("server image (bank2.bin)"), kServerImageCapacity, QStringLiteral("bytes"));
    }
    ByteBuffer buf_;
};

QString text(const ConfigXml& pargen, const char* key) { return xmlio::childText(pargen.root(), QString::fromLatin1(key)); }
qint64 intOr(const ConfigXml& pargen, const char* key, qint64 fallback)
{
    return ConfigXml::intOr(pargen.root(), QString::fromLatin1(key), fallback);
}
QString pargenPlace(const char* key) { return kPargen + QStringLiteral(", ") + QString::fromLatin1(key); }

// The breaks are removed, not replaced by a blank: "a", CR, LF, "b" becomes "ab". Lengths must be
// taken from the result, not from the original text.
QString withoutLineBreaks(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// Four octets `prefix`1..4, each with its fallback when missing or not a number.
QByteArray octets(const ConfigXml& pargen, const QString& prefix, std::array<int, 4> fallback)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char(ConfigXml::intOr(pargen.root(), prefix + QString::number(i + 1), fallback[i]) & 0xFF);
    return b;
}

QByteArray serverBlock(ConverterType type, const ConfigXml& pargen, const QByteArray& parameterBlock)
{
    const bool iec = converterProfile(type).server == ServerKind::Iec61850;
    const xmlio::Element& p = pargen.root();
    ByteBuffer b(QStringLiteral("server block"), ByteBuffer::kBlockSize);
    b.resize(ByteBuffer::kBlockSize);
    b.writeU32(0, 125000);
    b.writeU32(4, 125000);
    b.writeU32(12, 9600);
    const QString net = iec ? QStringLiteral("IEC61850_Server_") : QStringLiteral("Ethernet_");
    b.writeBytes(40, octets(pargen, net + QStringLiteral("IP"), iec ? std::array{192, 168, 2, 205} : std::array{192, 168, 0, 10}));
    b.writeBytes(44, octets(pargen, net + QStringLiteral("SM"), {255, 255, 255, 0}));
    if (ConfigXml::flag(p, net + QStringLiteral("EN_GAT")))
        b.writeBytes(48, octets(pargen, net + QStringLiteral("GAT"), iec ? std::array{192, 168, 2, 1} : std::array{192, 168, 0, 1}));
    else
        b.fill(48, 4, 0xFF);
    b.writeU16(52, 10000);
    if (iec) {
        b.writeU32(60, text(pargen, "NTP_Server_URL").isEmpty() ? 0 : kServerImageAddress);
        b.writeU32(64, quint32(intOr(pargen, "NTP_Poll_Time", 1000)));
    }
    b.writeU8(129, quint8(parameterBlock.at(58)));
    b.writeBytes(412, parameterBlock.mid(60, 4));
    b.writeU8(427, 2);
    // DNS server.
    QByteArray dns;
    if (iec) {
        if (!ConfigXml::flag(p, QStringLiteral("IEC61850_Server_EN_DNS"))) {
            dns = QByteArray(4, '\0');
        } else {
            static const int notNumber[4] = {192, 168, 2, 1};
            for (int i = 0; i < 4; ++i) {
                const xmlio::Element e = xmlio::child(p, QStringLiteral("IEC61850_Server_DNS%1").arg(i + 1));
                const auto v = e.isNull() ? std::optional<qint64>(8) : parseInteger(e.text());
                dns += char(v.value_or(notNumber[i]) & 0xFF);
            }
        }
    } else {
        dns = ConfigXml::flag(p, QStringLiteral("Ethernet_EN_DNS")) ? octets(pargen, QStringLiteral("Ethernet_DNS"), {8, 8, 8, 8})
                                                                    : QByteArray(4, char(8));
    }
    b.writeBytes(1420, dns);
    b.writeU32(1424, iec ? 0 : kServerImageAddress);
    b.writeU32(1512, iec ? kIecSectionAddress : 0);
    b.writeU32(1584, 0);
    b.writeU32(1596, 0x80000);
    b.closeBlock(0);
    if (b.failed())
        throw Error::literalText(b.error());
    return b.bytes();
}

// ---- IEC 61850 server -------------------------------------------------------

struct IecVariable {
    QByteArray name;
    // position packs two numbers: the slave in the upper 16 bits and the position within it in the
    // lower 16. readOnly is 0 or 1.
    quint32 type, position, startBit, length, readOnly;
    float factor;
    quint16 operation, options;
    // Kept so that a string that overflows the image later can still be reported with the row it
    // came from.
    QString place;
};

QList<IecVariable> readVariables(const config::Configuration& configDir)
{
    QList<IecVariable> vars;
    const mapping::TableSpec& spec = mapping::iec61850VariablesSpec();
    namespace col = mapping::iec61850;
    const ConfigXml file = ConfigXml::open(configDir, spec.fileName);
    if (!file.exists())
        return vars;
    const QList<xmlio::Element> rows = groupRows(spec, 0, file.root());
    for (int i = 0; i < rows.size(); ++i) {
        const RowReader row(spec, 0, i, rows.at(i));
        if (!row.yes(col::Enable))
            continue;
        IecVariable v;
        v.place = row.place();
        v.name = lowBytes(row.text(col::Name));
        v.type = col::typeCode(row.text(col::Type));
        v.position = quint32(quint64(row.required(col::Position)) + (quint64(row.required(col::Slave)) << 16));
        v.startBit = quint32(row.intOr(col::StartBit, 0));
        v.length = quint32(row.required(col::Length));
        if (v.type == col::kDigital)
            v.length = 1;
        else if (v.type == col::kFloat)
            v.length = 4;
        v.readOnly = row.yes(col::ReadOnly) ? 1 : 0;
        const QString factor = row.text(col::MultiplicationFactor);
        const auto f = row.has(col::MultiplicationFactor) ? parseFactor(factor) : std::optional<float>(1.0f);
        if (!f)
            throw Error::literalText(QStringLiteral("%1: the attribute \"%2\" holds \"%3\", which is not a number")
                                     .arg(row.place(),
                                          mapping::columnAt(spec, 0, col::MultiplicationFactor).attribute,
                                          factor.left(40)));
        v.factor = *f;
        v.operation = col::conversionCode(row.text(col::Conversion));
        v.options = (row.yes(col::Swap) ? 1 : 0) | (row.yes(col::SwapWord) ? 2 : 0);
        vars << v;
    }
    return vars;
}

// Pairs the text of each enabled certificate, as UTF-8, with its place for error messages. As with
// the variables, a missing file is no error.
QList<QPair<QByteArray, QString>> readKnownCertificates(const config::Configuration& configDir)
{
    QList<QPair<QByteArray, QString>> certs;
    const mapping::TableSpec& spec = mapping::tlsCertSpec();
    const ConfigXml file = ConfigXml::open(configDir, spec.fileName);
    if (!file.exists())
        return certs;
    const QList<xmlio::Element> rows = groupRows(spec, 0, file.root());
    for (int i = 0; i < rows.size(); ++i) {
        const RowReader row(spec, 0, i, rows.at(i));
        if (row.yes(mapping::tlscert::Enable))
            certs << qMakePair(row.text(mapping::tlscert::Certificate).toUtf8(), row.place());
    }
    return certs;
}

// The image is laid out as NTP name area, header, certificate table, variable table, one zero
// byte, then the strings. All input is read before the tables are reserved, because the number of
// certificates and variables decides where the strings begin.
QByteArray iecImage(const config::Configuration& configDir, const ConfigXml& pargen)
{
    Image img;
    const QByteArray ntp = lowBytes(text(pargen, "NTP_Server_URL"));
    // The test is >= because the terminating 0 needs a byte of the area too; the longest name is
    // therefore one less than kNtpNameArea.
    if (ntp.size() >= kNtpNameArea)
        failLimit(pargenPlace("NTP_Server_URL"), QStringLiteral("NTP server name"), kNtpNameArea - 1,
                  QStringLiteral("characters"));
    img.reserve(kNtpNameArea, pargenPlace("NTP_Server_URL"));
    img.put(0, ntp);

    const quint32 tls = quint32(intOr(pargen, "TLS_Server_Enable", 0));
    // Known certificates count only while TLS itself is on; otherwise their file is not even
    // opened.
    const bool known = tls != 0 && intOr(pargen, "TLS_Server_Enable_Known_Cert", 0) != 0;
    // With TLS off the key, its password and both certificates are taken as empty, so texts left
    // over in the settings do not get into the image.
    const auto tlsText = [&](const char* key) { return tls ? text(pargen, key).toUtf8() : QByteArray(); };
    const QByteArray key = tlsText("TLS_Server_Key"), keyPassword = tlsText("TLS_Server_Key_Password"),
                     cert = tlsText("TLS_Server_Server_Certificate"), root = tlsText("TLS_Server_Root_Certificate");
    // The server password does not depend on TLS and is stored one byte per character, unlike the
    // TLS texts, which are UTF-8.
    const QByteArray password = lowBytes(text(pargen, "IEC61850_Server_Password"));
    const auto certs = known ? readKnownCertificates(configDir) : QList<QPair<QByteArray, QString>>();
    const QList<IecVariable> vars = readVariables(configDir);

    // The header has to follow the name area directly, since the settings block refers to it by
    // the constant kIecSectionAddress and not by a computed address.
    const int header = img.reserve(kIecHeaderSize, QStringLiteral("IEC 61850 header"));
    // Each entry takes 8 bytes: string address, then length. The table must come right after the
    // header, because the header gives its address as section address plus header size.
    const int certTable = img.reserve(8 * int(certs.size()), QStringLiteral("TLS_Known_Cert.xml"));
    // The whole table is reserved at once, so an overflow is blamed on the last enabled variable.
    const int varTable = img.reserve(kIecVariableSize * int(vars.size()),
                                     vars.isEmpty() ? QString() : vars.last().place);
    // One reserved zero byte serves as the empty string for the pointers passed through orE.
    const quint32 e = Image::address(img.reserve(1, QStringLiteral("IEC 61850 strings")));
    const auto orE = [&](quint32 a) { return a ? a : e; };

    const quint32 keyAt = orE(img.string(key, pargenPlace("TLS_Server_Key")));
    // Both passwords skip orE: an address of 0 means that no password is set, and the dump relies
    // on this to print "(set)".
    const quint32 keyPasswordAt = img.string(keyPassword, pargenPlace("TLS_Server_Key_Password"));
    const quint32 certAt = orE(img.string(cert, pargenPlace("TLS_Server_Server_Certificate")));
    const quint32 rootAt = orE(img.string(root, pargenPlace("TLS_Server_Root_Certificate")));
    const quint32 passwordAt = img.string(password, pargenPlace("IEC61850_Server_Password"));
    for (int i = 0; i < certs.size(); ++i) {
        // The length next to the address counts the UTF-8 bytes without the terminator.
        const quint32 at = orE(img.string(certs.at(i).first, certs.at(i).second));
        img.put(certTable + 8 * i, Record(8).u32(0, at).u32(4, quint32(certs.at(i).first.size())).bytes());
    }
    for (int i = 0; i < vars.size(); ++i) {
        const IecVariable& v = vars.at(i);
        const quint32 nameAt = orE(img.string(v.name, v.place));
        quint32 factorBits;
        // Copies the bit pattern of the float without converting its value; a factor of 1.0 is
        // stored as 0x3F800000.
        std::memcpy(&factorBits, &v.factor, 4);
        img.put(varTable + kIecVariableSize * i, Record(kIecVariableSize)
                                                     .u32(0, nameAt)
                                                     .u32(4, v.type)
                                                     .u32(8, v.position)
                                                     .u32(12, v.startBit)
                                                     .u32(16, v.length)
                                                     .u32(20, v.readOnly)
                                                     .u32(24, factorBits)
                                                     .u16(28, v.operation)
                                                     .u16(30, v.options)
                                                     .bytes());
    }
    // Written last because it needs the string addresses. The fields are packed without padding:
    // after the 2-byte port the 4-byte values stand at 2, 6, 10 and so on, so they are not aligned
    // to 4.
    img.put(header, Record(kIecHeaderSize)
                        .u16(0, quint32(intOr(pargen, "IEC61850_Server_Port", 102)))
                        .u32(2, tls)
                        .u32(6, keyAt)
                        .u32(10, quint32(key.size()))
                        .u32(14, keyPasswordAt)
                        .u32(18, certAt)
                        .u32(22, quint32(cert.size()))
                        .u32(26, rootAt)
                        .u32(30, quint32(root.size()))
                        .u32(34, quint32(certs.size()))
                        .u32(38, kIecSectionAddress + kIecHeaderSize)
                        .u32(42, passwordAt)
                        .u32(46, quint32(vars.size()))
                        .u32(50, Image::address(varTable))
                        .bytes());
    return img.bytes();
}

// ---- MQTT client -----------------------------------------------------------

quint32 dataType(const QString& t) { return mapping::mqtt::dataTypeCode(t); }

// The order is header, one zero byte, header strings, topic filters, subscription topics, QoS
// list, subscribe table, subscribe templates, publish table, publish strings. The header is
// collected in a separate record and copied to the front at the end.
QByteArray mqttImage(const config::Configuration& configDir, const ConfigXml& pargen)
{
    Image img;
    // This is the address of the byte just behind the header, which the next line reserves along
    // with it and which stays 0 as the shared empty string.
    const quint32 empty = Image::address(kMqttHeaderSize);
    img.reserve(kMqttHeaderSize + 1, QStringLiteral("MQTT header"));
    // Each call appends a copy of the text, so it is made once for each setting; the length comes
    // from len instead of a second call.
    const auto str = [&](const char* key) { return img.string(text(pargen, key).toUtf8(), pargenPlace(key)); };
    // For lone pointers, which get the shared empty string instead of 0.
    const auto plain = [&](quint32 a) { return a ? a : empty; };
    // Writes address, length and the same address again, 12 bytes in all. For an empty string the
    // three numbers are left at the record's initial 0, so the length is 0 as well.
    const auto triple = [](Record& r, int at, quint32 address, int length) {
        if (address)
            r.u32(at, address).u32(at + 4, quint32(length)).u32(at + 8, address);
    };
    // Counts UTF-8 bytes, not characters: "é" counts as 2. It must use the same encoding as str.
    const auto len = [&](const char* key) { return int(text(pargen, key).toUtf8().size()); };

    Record h(kMqttHeaderSize);
    h.u32(0, 2).u32(4, quint32(intOr(pargen, "MQTT_ASync_Send_Time", 10)));
    h.u32(8, plain(str("MQTT_Server_URL")));
    h.u16(12, quint32(intOr(pargen, "MQTT_Server_Port", 1883)));
    h.raw(14, QByteArrayLiteral("MQTC"));
    h.u8(22, 4);
    triple(h, 23, str("MQTT_Client_ID"), len("MQTT_Client_ID"));
    h.u16(35, quint32(intOr(pargen, "MQTT_Keep_Alive", 0)));
    h.u8(37, quint32(intOr(pargen, "MQTT_Clean_Session", 0)));
    h.u8(38, quint32(intOr(pargen, "MQTT_WillFlag", 0)));
    h.raw(39, QByteArrayLiteral("MQTW"));
    triple(h, 47, str("MQTT_Will_Topic_Name"), len("MQTT_Will_Topic_Name"));
    triple(h, 59, str("MQTT_Will_Message"), len("MQTT_Will_Message"));
    h.u8(71, quint32(intOr(pargen, "MQTT_Will_Retained", 0)));
    h.u8(72, quint32(intOr(pargen, "MQTT_Will_QoS", 0)));
    triple(h, 73, str("MQTT_Username"), len("MQTT_Username"));
    triple(h, 85, str("MQTT_Password"), len("MQTT_Password"));
    // Unlike in the IEC image, the certificates and the key below are stored whatever the TLS
    // switches say.
    h.u32(121, quint32(intOr(pargen, "TLS_Enable", 0)));
    h.u32(125, quint32(intOr(pargen, "TLS_En_Server_Auth", 0)));
    h.u32(129, plain(str("TLS_Server_Auth_Certificate"))).u32(133, quint32(len("TLS_Server_Auth_Certificate")));
    h.u32(137, quint32(intOr(pargen, "TLS_En_Client_Auth", 0)));
    h.u32(141, plain(str("TLS_Client_Auth_Certificate"))).u32(145, quint32(len("TLS_Client_Auth_Certificate")));
    h.u32(149, plain(str("TLS_Client_Auth_Key"))).u32(153, quint32(len("TLS_Client_Auth_Key")));
    h.u32(157, 0);
    h.u32(161, plain(str("TLS_Client_Auth_Key_Password")));
    h.u32(165, plain(str("NTP_Server_URL")));
    h.u32(169, quint32(intOr(pargen, "NTP_Poll_Time", 1000)));

    const mapping::TableSpec& spec = mapping::mqttTopicsSpec();
    namespace pub = mapping::mqttpublish;
    namespace sub = mapping::mqttsubscribe;
    constexpr int kPub = 0, kSub = 1;
    const ConfigXml file = ConfigXml::open(configDir, spec.fileName);
    // A missing topics file counts as no subscriptions and no publications.
    const QList<xmlio::Element> subRows = file.exists() ? groupRows(spec, kSub, file.root()) : QList<xmlio::Element>();
    const QList<xmlio::Element> pubRows = file.exists() ? groupRows(spec, kPub, file.root()) : QList<xmlio::Element>();
    const int s = int(subRows.size()), p = int(pubRows.size());
    // Position and slave columns are the same in both groups.
    static_assert(int(pub::Position) == int(sub::Position) && int(pub::Slave) == int(sub::Slave));
    const auto position = [](const RowReader& r) {
        // Position + (ID_PROFIBUS shifted left by 16), in unsigned arithmetic:
        // the low 32 bits, whatever the file holds.
        // A Position that is there but no number is refused, as the check refuses it.
        const qint64 at = r.has(pub::Position) ? r.required(pub::Position) : 0;
        // Slave 2 and position 10 give 0x2000A, which is 131082. A missing Position counts as 0,
        // and a missing or unreadable slave does as well.
        return quint32(quint64(at) + (quint64(r.intOr(pub::Slave, 0)) << 16));
    };
    // The default applies to a missing attribute. One that is present but empty stays empty and is
    // later stored as the shared empty string.
    const auto templ = [](const RowReader& r, int column) {
        return r.has(column) ? r.text(column) : QStringLiteral("$VALUE$");
    };

    // Subscriptions: topic filters, QoS list, subscribe table.
    const int filters = img.reserve(12 * s, s ? RowReader(spec, kSub, s - 1, subRows.last()).place() : QString());
    for (int i = 0; i < s; ++i) {
        const RowReader r(spec, kSub, i, subRows.at(i));
        // Cleaned before it is stored, so that the string and the length beside it describe the
        // same bytes.
        const QByteArray topic = withoutLineBreaks(r.text(sub::Topic)).toUtf8();
        Record t(12);
        // The topic lands behind the filter table, which was reserved in full beforehand; this
        // keeps the entries 12 bytes apart.
        triple(t, 0, img.string(topic, r.place()), int(topic.size()));
        img.put(filters + 12 * i, t.bytes());
    }
    // Reserved after the topics, so the list starts wherever the last of them ended, with no
    // alignment. Entry i belongs to filter i and to row i of the subscribe table.
    const int qos = img.reserve(4 * s, QStringLiteral("MQTT QoS list"));
    for (int i = 0; i < s; ++i)
        img.put(qos + 4 * i, Record(4).u32(0, quint32(RowReader(spec, kSub, i, subRows.at(i)).intOr(sub::QoS, 0))).bytes());
    // Again the whole table is reserved before the first template is appended, since the templates
    // would otherwise split it.
    const int subs = img.reserve(kMqttSubscribeSize * s, QStringLiteral("MQTT subscribe table"));
    for (int i = 0; i < s; ++i) {
        const RowReader r(spec, kSub, i, subRows.at(i));
        // Line breaks inside a subscribe template are kept, whereas the publish template below
        // loses them.
        const quint32 in = plain(img.string(templ(r, sub::Template).toUtf8(), r.place()));
        img.put(subs + kMqttSubscribeSize * i, Record(kMqttSubscribeSize)
                                                   .u32(0, position(r))
                                                   .u32(4, quint32(r.intOr(sub::Dimension, 4)))
                                                   .u32(8, dataType(r.text(sub::DataType)))
                                                   .u32(12, in)
                                                   .u32(16, empty)
                                                   .bytes());
    }
    h.u32(97, quint32(s));
    // Without subscriptions the three addresses point to the start of the image instead of being
    // 0; the count at offset 97 tells that there is nothing to read.
    h.u32(101, s ? Image::address(filters) : kServerImageAddress);
    h.u32(105, s ? Image::address(qos) : kServerImageAddress);
    h.u32(109, s ? Image::address(subs) : kServerImageAddress);

    // Publications.
    const int pubs = img.reserve(kMqttPublishSize * p, p ? RowReader(spec, kPub, p - 1, pubRows.last()).place() : QString());
    for (int i = 0; i < p; ++i) {
        const RowReader r(spec, kPub, i, pubRows.at(i));
        // Description, topic and template are appended in separate statements, which fixes their
        // order in the image.
        const quint32 desc = plain(img.string(r.text(pub::Mnemonic).toUtf8(), r.place()));
        const QByteArray topic = withoutLineBreaks(r.text(pub::Topic)).toUtf8();
        const quint32 topicAt = img.string(topic, r.place());
        const quint32 out = plain(img.string(withoutLineBreaks(templ(r, pub::Template)).toUtf8(), r.place()));
        // The triggers are independent bits that can be combined: OnChange with OnTimer gives 1 +
        // 4 = 5.
        quint32 options = 0;
        if (r.yes(pub::OnChange))
            options |= 1;
        if (r.yes(pub::OnCMD))
            options |= 2;
        if (r.yes(pub::OnTimer))
            options |= 4;
        // The time is looked at only when OnTimer is set; without it, or with text that is no
        // integer, the timer is 0.
        const quint32 timer = (options & 4) ? quint32(parseInteger(r.text(pub::Time).trimmed()).value_or(0)) : 0;
        Record e(kMqttPublishSize);
        // The record is packed: the single byte at 16 shifts the fields behind it to odd offsets
        // such as 17, 21 and 25.
        e.u32(0, desc);
        triple(e, 4, topicAt, int(topic.size()));
        e.u8(16, r.yes(pub::Retained) ? 1 : 0);
        e.u32(17, quint32(r.intOr(pub::QoS, 0)));
        e.u32(21, empty);
        e.u32(25, out);
        e.u32(29, 0);
        e.u32(33, position(r));
        // Length and data type take 16 bits here but 32 bits in the subscribe table, so the two
        // record types cannot share a reader.
        e.u16(37, quint32(r.intOr(pub::Dimension, 4)));
        e.u16(39, dataType(r.text(pub::DataType)));
        e.u32(41, timer);
        e.u32(45, options);
        img.put(pubs + kMqttPublishSize * i, e.bytes());
    }
    h.u32(113, quint32(p));
    h.u32(117, p ? Image::address(pubs) : kServerImageAddress);
    // The header goes in last, when the table counts and addresses are known; its space has been
    // reserved since the start.
    img.put(0, h.bytes());
    return img.bytes();
}

}  // namespace

// The syntax of a factor is defined with the table declaration, so this call accepts exactly what
// that rule accepts.
std::optional<float> parseFactor(const QString& text) { return mapping::iec61850::moltFactor(text); }

ServerSections buildServerSections(const config::Configuration& configDir, ConverterType type, const ConfigXml& pargen,
                                   const QByteArray& parameterBlock)
{
    ServerSections out;
    out.block = serverBlock(type, pargen, parameterBlock);
    out.image = converterProfile(type).server == ServerKind::Iec61850 ? iecImage(configDir, pargen)
                                                                        : mqttImage(configDir, pargen);
    return out;
}

namespace {

// The block and the image are made together, from the general parameter block.
void buildSections(SectionBuild& b)
{
    const QByteArray block = b.bytes(Section::ParameterBlock);
    const ServerSections s = buildServerSections(b.configuration, b.profile.type(), b.pargen, block);
    b.put(Section::ServerBlock, s.block);
    b.put(Section::ServerImage, s.image);
}

}  // namespace

const SectionEntry& serverBlockSection()
{
    static const SectionEntry e{Section::ServerBlock, "server block", ByteBuffer::kBlockSize, buildSections,
                                [](const SectionPlace& p) { return dumpServerBlock(p.bytes, p.offset, p.profile.type()); }};
    return e;
}

const SectionEntry& serverImageSection()
{
    static const SectionEntry e{Section::ServerImage, "server image", 0, buildSections,
                                [](const SectionPlace& p) { return dumpServerImage(p.bytes, p.offset, p.profile.type()); }};
    return e;
}

}  // namespace bank

namespace bank {

namespace {

QString quadAt(const QByteArray& b, int at)
{
    // The bytes are printed in storage order, the first octet at the lowest offset, just as
    // octets() writes them.
    return QStringLiteral("%1.%2.%3.%4").arg(readLe(b, at, 1)).arg(readLe(b, at + 1, 1)).arg(readLe(b, at + 2, 1)).arg(readLe(b, at + 3, 1));
}

// The zero-terminated string at flash `address` of an image whose first byte
// is at file offset `o`; shown cut to 60 characters.
QString stringAt(const QByteArray& b, int o, quint32 address)
{
    // Covers the null address as well as other values in front of the image; without this test the
    // subtraction below would wrap around.
    if (address < kServerImageAddress)
        return QStringLiteral("(none)");
    // Computed in 64 bits, so that a damaged address close to 2^32 is recognised as outside the
    // file and does not turn negative.
    const qint64 at = o + qint64(address - kServerImageAddress);
    if (at >= b.size())
        return QStringLiteral("(outside the file)");
    // The search for the terminating 0 is limited to the bytes left in the file, so an
    // unterminated string ends at the end of the file.
    const QByteArray raw(b.constData() + at, int(qstrnlen(b.constData() + at, size_t(b.size() - at))));
    QString s = QString::fromUtf8(raw);
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    // The cut is made by characters after the line breaks were made visible, while the size shown
    // is that of the stored bytes.
    if (s.size() > 60)
        s = s.left(60) + QStringLiteral("… (%1 bytes)").arg(raw.size());
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Padded to at least five hex digits, so a null address appears as 0x00000.
QString addr(quint32 a) { return QStringLiteral("0x%1").arg(a, 5, 16, QLatin1Char('0')); }

}  // namespace

// Lists the fields of a block that starts at file offset o. The first column is the offset within
// the block, the same number that serverBlock uses when writing.
QString dumpServerBlock(const QByteArray& b, int o, ConverterType type)
{
    QString out;
    QTextStream s(&out);
    const auto v = [&](int at, int w) { return readLe(b, o + at, w); };
    s << "Server block (type " << type << ") at file offset " << o << "\n";
    s << "     0  4B  constants                     = " << v(0, 4) << " " << v(4, 4) << "\n";
    s << "    12  4B  constant                      = " << v(12, 4) << "\n";
    s << "    40  4B  IP address                    = " << quadAt(b, o + 40) << "\n";
    s << "    44  4B  subnet mask                   = " << quadAt(b, o + 44) << "\n";
    s << "    48  4B  gateway                       = " << quadAt(b, o + 48) << "\n";
    s << "    52  2B  configuration service port    = " << v(52, 2) << "\n";
    s << "    60  4B  NTP server name address       = " << addr(v(60, 4)) << "\n";
    s << "    64  4B  NTP poll time                 = " << v(64, 4) << "\n";
    s << "   129  1B  PROFIBUS master address       = " << v(129, 1) << "\n";
    s << "   412  4B  PROFIBUS baud rate            = " << v(412, 4) << "\n";
    s << "   427  1B  constant                      = " << v(427, 1) << "\n";
    s << "  1420  4B  DNS server                    = " << quadAt(b, o + 1420) << "\n";
    s << "  1424  4B  MQTT section address          = " << addr(v(1424, 4)) << "\n";
    s << "  1512  4B  IEC 61850 section address     = " << addr(v(1512, 4)) << "\n";
    s << "  1584  4B  converter mode code           = " << v(1584, 4) << "\n";
    s << "  1596  4B  slave table address           = " << addr(v(1596, 4)) << "\n";
    // The checksum is computed again from the bytes at o and compared with the stored one, so a
    // block changed after it was closed shows up as WRONG.
    const quint32 stored = v(2044, 4), computed = ByteBuffer::blockChecksum(b, o);
    s << QStringLiteral("  2044  4B  block checksum                = 0x%1 (computed 0x%2): %3\n")
             .arg(stored, 8, 16, QLatin1Char('0'))
             .arg(computed, 8, 16, QLatin1Char('0'))
             .arg(stored == computed ? QStringLiteral("OK") : QStringLiteral("WRONG"));
    return out;
}

QString dumpServerImage(const QByteArray& b, int o, ConverterType type)
{
    QString out;
    QTextStream s(&out);
    const auto v = [&](int at, int w) { return readLe(b, o + at, w); };
    const auto str = [&](quint32 a) { return stringAt(b, o, a); };
    s << "Server image (type " << type << ") at file offset " << o << ", flash 0x88000, " << b.size() - o << " bytes\n";
    if (converterProfile(type).server == ServerKind::Iec61850) {
        s << "  NTP server name = " << (v(0, 1) ? str(kServerImageAddress) : QStringLiteral("(none)")) << "\n";
        const int h = kNtpNameArea;
        s << "  IEC 61850 header at 0x88400:\n";
        s << "    TCP port " << v(h, 2) << ", TLS " << v(h + 2, 4) << "\n";
        // Secrets (key, passwords) are shown by address and length only.
        s << "    server key " << addr(v(h + 6, 4)) << ", " << v(h + 10, 4) << " bytes\n";
        s << "    key password " << addr(v(h + 14, 4)) << (v(h + 14, 4) ? QStringLiteral(" (set)") : QString()) << "\n";
        s << "    server certificate " << addr(v(h + 18, 4)) << ", " << v(h + 22, 4) << " bytes " << str(v(h + 18, 4)) << "\n";
        s << "    root certificate " << addr(v(h + 26, 4)) << ", " << v(h + 30, 4) << " bytes " << str(v(h + 26, 4)) << "\n";
        s << "    password " << addr(v(h + 42, 4)) << (v(h + 42, 4) ? QStringLiteral(" (set)") : QString()) << "\n";
        const quint32 k = v(h + 34, 4), n = v(h + 46, 4);
        s << "    known certificates " << k << " at " << addr(v(h + 38, 4)) << "\n";
        const int certAt = int(v(h + 38, 4) - kServerImageAddress);
        for (quint32 i = 0; i < k && i < 1000; ++i)
            s << "      certificate " << i + 1 << ": " << addr(v(certAt + 8 * int(i), 4)) << ", "
              << v(certAt + 8 * int(i) + 4, 4) << " bytes " << str(v(certAt + 8 * int(i), 4)) << "\n";
        s << "    variables " << n << " at " << addr(v(h + 50, 4)) << "\n";
        const int varAt = int(v(h + 50, 4) - kServerImageAddress);
        for (quint32 i = 0; i < n && i < 100000; ++i) {
            const int e = varAt + kIecVariableSize * int(i);
            if (o + e + kIecVariableSize > b.size())
                break;
            const quint32 bits = v(e + 24, 4);
            float factor;
            std::memcpy(&factor, &bits, 4);
            const quint32 pos = v(e + 8, 4);
            s << QStringLiteral("      variable %1 (offset %2): %3 type %4, slave %5 position %6 bit %7, length %8, "
                                "read-only %9, factor %10, operation %11, options %12\n")
                     .arg(i + 1)
                     .arg(e)
                     .arg(str(v(e, 4)))
                     .arg(v(e + 4, 4))
                     .arg(pos >> 16)
                     .arg(pos & 0xFFFF)
                     .arg(v(e + 12, 4))
                     .arg(v(e + 16, 4))
                     .arg(v(e + 20, 4))
                     .arg(double(factor))
                     .arg(v(e + 28, 2))
                     .arg(v(e + 30, 2));
        }
        return out;
    }
    const auto triple = [&](int at) {
        return v(at, 4) ? QStringLiteral("%1 (%2 bytes)").arg(str(v(at, 4))).arg(v(at + 4, 4)) : QStringLiteral("(empty)");
    };
    s << "  MQTT header:\n";
    s << "    mode " << v(0, 4) << ", poll time " << v(4, 4) << "\n";
    s << "    server " << str(v(8, 4)) << " port " << v(12, 2) << ", structure id \"" << b.mid(o + 14, 4) << "\", MQTT version " << v(22, 1) << "\n";
    s << "    client ID " << triple(23) << ", keep alive " << v(35, 2) << ", clean session " << v(37, 1) << ", will flag " << v(38, 1) << "\n";
    s << "    will topic " << triple(47) << ", will message " << triple(59) << ", retained " << v(71, 1) << ", QoS " << v(72, 1) << "\n";
    s << "    user name " << triple(73) << ", password " << (v(85, 4) ? QStringLiteral("(set)") : QStringLiteral("(empty)")) << "\n";
    s << "    TLS " << v(121, 4) << ", server authentication " << v(125, 4) << ", certificate " << v(133, 4) << " bytes\n";
    s << "    client authentication " << v(137, 4) << ", certificate " << v(145, 4) << " bytes, key " << v(153, 4) << " bytes\n";
    s << "    NTP server " << str(v(165, 4)) << ", poll " << v(169, 4) << "\n";
    const quint32 sc = v(97, 4), pc = v(113, 4);
    s << "  subscriptions " << sc << ": filters at " << addr(v(101, 4)) << ", QoS at " << addr(v(105, 4)) << ", table at " << addr(v(109, 4)) << "\n";
    const int f = int(v(101, 4) - kServerImageAddress), q = int(v(105, 4) - kServerImageAddress), st = int(v(109, 4) - kServerImageAddress);
    for (quint32 i = 0; i < sc && i < 100000; ++i) {
        const int e = st + kMqttSubscribeSize * int(i);
        if (o + e + kMqttSubscribeSize > b.size())
            break;
        s << QStringLiteral("    subscribe %1: topic %2, QoS %3, slave %4 position %5, length %6, type %7, template %8\n")
                 .arg(i + 1)
                 .arg(triple(f + 12 * int(i)))
                 .arg(v(q + 4 * int(i), 4))
                 .arg(v(e, 4) >> 16)
                 .arg(v(e, 4) & 0xFFFF)
                 .arg(v(e + 4, 4))
                 .arg(v(e + 8, 4))
                 .arg(str(v(e + 12, 4)));
    }
    s << "  publications " << pc << " at " << addr(v(117, 4)) << "\n";
    const int pt = int(v(117, 4) - kServerImageAddress);
    for (quint32 i = 0; i < pc && i < 100000; ++i) {
        const int e = pt + kMqttPublishSize * int(i);
        if (o + e + kMqttPublishSize > b.size())
            break;
        s << QStringLiteral("    publish %1: %2 topic %3, retained %4, QoS %5, template %6, slave %7 position %8, "
                            "length %9, type %10, timer %11, options %12\n")
                 .arg(i + 1)
                 .arg(str(v(e, 4)))
                 .arg(triple(e + 4))
                 .arg(v(e + 16, 1))
                 .arg(v(e + 17, 4))
                 .arg(str(v(e + 25, 4)))
                 .arg(v(e + 33, 4) >> 16)
                 .arg(v(e + 33, 4) & 0xFFFF)
                 .arg(v(e + 37, 2))
                 .arg(v(e + 39, 2))
                 .arg(v(e + 41, 4))
                 .arg(v(e + 45, 4));
    }
    return out;
}

}  // namespace bank
