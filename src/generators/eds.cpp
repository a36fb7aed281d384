#include "generators/eds.h"

#include <QDir>
#include <QHash>
#include <QPair>

#include <algorithm>
#include <climits>

#include "app/langtext.h"
#include "app/textcodec.h"
#include "app/texthelpers.h"
#include "generators/generatedfile.h"
#include "mapping/tables.h"

namespace eds {

namespace {

// Texts of the generator's errors.
constexpr int kRowWord = 1820;         // " row "
constexpr int kNotANumber = 1821;
constexpr int kPairUsedTwice = 1822;
constexpr int kSubIndexRange = 1823;
constexpr int kIndexRange = 1824;
constexpr int kDimensionRange = 1825;
constexpr int kTooManyPdos = 1826;
constexpr int kUnreadable = 1827;
constexpr int kCobIdSentTwice = 1913;
constexpr int kNotWritten = 1828;      // "Error!! The EDS file %1 cannot be written: %2"
constexpr int kWritten = 1829;         // "EDS File written: "

// Name prefixes of the receive data bytes, picked by PDO position: the first PDO has b1 to b8, the
// second c1 to c8. A list shorter than kMaxPdos would still compile and leave null pointers at its
// end.
const char* const kReceiveNames[kMaxPdos] = {"b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",
                                             "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "al",
                                             "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
const char* const kTransmitNames[kMaxPdos] = {"l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",
                                              "ca", "cb", "cc", "cd", "ce", "cf", "cg", "ch", "ci", "cl",
                                              "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

const QString kProductText = QStringLiteral("Converter CANopen /  PROFIBUS Master");

// "SDO_Server_Access.xml, SDO_Read row 2"
QString place(const mapping::TableSpec& spec, int group, int row)
{
    return spec.fileName + QStringLiteral(", ") + spec.groups[group].element + LT(kRowWord) + QString::number(row);
}

Error rowError(const mapping::TableSpec& spec, int group, int row, int column, QString literal)
{
    Error e;
    e.where.file = spec.fileName;
    e.where.group = spec.groups[group].element;
    e.where.row = row;
    e.where.column = column >= 0 ? mapping::columnAt(spec, group, column).attribute : QString();
    e.literal = std::move(literal);
    return e;
}

// H(x, d): x in upper-case hexadecimal with at least d digits.
QString hex(quint64 value, int digits)
{
    // rightJustified pads but does not cut here, so the digits are a minimum: hex(10, 4) gives
    // 000A, hex(10, 1) gives A and hex(254, 1) gives FE.
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// Collects the file in memory, strictly front to back. Nothing can be filled in later, so every
// count must be known before its section is written.
class Writer {
public:
    void line(const QString& text = QString())
    {
        // Text is encoded line by line and each line ends in CR LF on every platform. Called
        // without text, this gives the empty line that separates sections.
        bytes_ += encodeLatin1(text);
        bytes_ += "\r\n";
    }
    void key(const char* name, const QString& value) { line(QLatin1String(name) + QLatin1Char('=') + value); }
    void number(const char* name, qint64 value) { key(name, QString::number(value)); }

    // The title of a record or array: header, [SubNumber], ParameterName, ObjectType, empty line.
    void title(const QString& header, int subNumber, const QString& name, const char* objectType)
    {
        line(QLatin1Char('[') + header + QLatin1Char(']'));
        // The count includes sub0: 1016 has sub0 to sub2 and passes 3. A negative value leaves the
        // key out.
        if (subNumber >= 0)
            number("SubNumber", subNumber);
        key("ParameterName", name);
        key("ObjectType", QLatin1String(objectType));
        line();
    }

    // A variable: ParameterName, ObjectType, DataType, AccessType, [DefaultValue],
    // PDOMapping, and (the standard tail) an empty line.
    void variable(const QString& header, const QString& name, const char* dataType, const char* access,
                  const QString& defaultValue = QString(), const char* pdoMapping = "0", bool emptyLine = true)
    {
        line(QLatin1Char('[') + header + QLatin1Char(']'));
        key("ParameterName", name);
        key("ObjectType", QStringLiteral("0x07"));
        key("DataType", QLatin1String(dataType));
        key("AccessType", QLatin1String(access));
        // Without a default the whole key is left out, as for the entries of 1018 after sub0,
        // instead of being written with nothing after the equals sign.
        if (!defaultValue.isEmpty())
            key("DefaultValue", defaultValue);
        key("PDOMapping", QLatin1String(pdoMapping));
        if (emptyLine)
            line();
    }

    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Four digits without a 0x prefix, because section headers use the bare form; callers that write a
// value add the prefix themselves.
QString object(int index) { return hex(quint64(index), 4); }
// The sub-index is hexadecimal too and is not padded: sub(0x2000, 10) gives 2000subA.
QString sub(int index, int subIndex) { return object(index) + QStringLiteral("sub") + hex(quint64(subIndex), 1); }

// Creation and modification get the same moment, since the file is written anew as a whole. The
// time is passed in, so equal input gives equal bytes.
void writeFileInfo(Writer& w, const QDateTime& now)
{
    const QString time = clockTime(now.time());
    const QString date = now.date().toString(QStringLiteral("MM-dd-yyyy"));
    w.line(QStringLiteral("[FileInfo]"));
    w.key("FileName", QStringLiteral("CANopen_PROFIBUS_Master.eds"));
    w.key("FileVersion", QStringLiteral("1"));
    w.key("FileRevision", QStringLiteral("0"));
    w.key("EDSVersion", QStringLiteral("4.0"));
    w.key("Description", kProductText);
    w.key("CreationTime", time);
    w.key("ModificationTime", time);
    w.key("CreationDate", date);
    w.key("ModificationDate", date);
    w.key("CreatedBy", QStringLiteral("Velmoratec"));
    w.key("ModifiedBy", QStringLiteral("Velmoratec"));
    w.line();
}

void writeDeviceInfo(Writer& w, const Model& m)
{
    w.line(QStringLiteral("[DeviceInfo]"));
    w.key("VendorName", QStringLiteral("Velmoratec"));
    w.key("VendorNumber", QStringLiteral("0x00"));
    w.key("ProductName", kProductText);
    w.key("ProductNumber", QStringLiteral("900"));
    w.key("RevisionNumber", QStringLiteral("0x0"));
    w.key("OrderCode", QStringLiteral("GW31900"));
    // qstrcmp returns 0 on a match, so 800 is the one rate written with 0 and the others get 1.
    for (const char* rate : {"10", "20", "50", "125", "250", "500", "800", "1000"})
        w.line(QStringLiteral("BaudRate_%1=%2").arg(QLatin1String(rate), QLatin1String(qstrcmp(rate, "800") ? "1" : "0")));
    w.number("DynamicChannelsSupported", 0);
    w.number("GroupMessaging", 0);
    w.number("LSS_Supported", 0);
    w.number("Granularity", 0);
    w.number("SimpleBootUpSlave", 1);
    w.number("SimpleBootUpMaster", 0);
    // Taken from the same lists that the PDO sections are written from, so the counts agree with
    // them.
    w.number("NrOfRXPDO", m.receive.size());
    w.number("NrOfTXPDO", m.transmit.size());
    w.line();
}

void writeObjectLists(Writer& w, const Model& m)
{
    w.line(QStringLiteral("[Comments]"));
    w.number("Lines", 0);
    w.line();
    w.line(QStringLiteral("[DummyUsage]"));
    for (int i = 1; i <= 7; ++i)
        w.line(QStringLiteral("Dummy%1=0").arg(i, 4, 10, QLatin1Char('0')));
    w.line();

    w.line(QStringLiteral("[MandatoryObjects]"));
    // A fixed count for the three lines below; change them together. These three objects must not
    // be repeated in the optional list.
    w.number("SupportedObjects", 3);
    w.line(QStringLiteral("1=0x1000"));
    w.line(QStringLiteral("2=0x1001"));
    w.line(QStringLiteral("3=0x1018"));
    w.line();

    const int r = int(m.receive.size());
    const int t = int(m.transmit.size());
    // The fixed part names the communication objects that writeCommunicationObjects writes, apart
    // from the mandatory ones. Each PDO adds three more indexes: communication, mapping and data.
    // With 2 receive and 1 transmit PDOs the list has 8 + 6 + 3 = 17 entries.
    QList<int> optional = {0x1005, 0x1006, 0x1008, 0x1014, 0x1016, 0x1017, 0x1029, 0x1280};
    for (int n = 0; n < r; ++n)
        optional << 0x1400 + n;
    for (int n = 0; n < r; ++n)
        optional << 0x1600 + n;
    for (int n = 0; n < t; ++n)
        optional << 0x1800 + n;
    for (int n = 0; n < t; ++n)
        optional << 0x1A00 + n;
    // Receive data starts at 0x6000 and transmit data at 0x6050, which leaves room for 80 receive
    // PDOs before the two ranges would meet.
    for (int n = 0; n < r; ++n)
        optional << 0x6000 + n;
    for (int n = 0; n < t; ++n)
        optional << 0x6050 + n;
    w.line(QStringLiteral("[OptionalObjects]"));
    w.number("SupportedObjects", optional.size());
    // The position is decimal and counts from 1, the index is hexadecimal: the first receive PDO
    // gives 9=0x1400, after the eight fixed entries.
    for (int i = 0; i < optional.size(); ++i)
        w.line(QStringLiteral("%1=0x%2").arg(i + 1).arg(object(optional[i])));
    w.line();

    w.line(QStringLiteral("[ManufacturerObjects]"));
    // Listed in the order of the model, which is the order in which the indexes first appear in
    // the table, not sorted by index.
    w.number("SupportedObjects", m.objects.size());
    for (int i = 0; i < m.objects.size(); ++i)
        w.line(QStringLiteral("%1=0x%2").arg(i + 1).arg(object(m.objects[i].index)));
    w.line();
}

// Nothing here depends on the model. The number given to each title must match the sub-entries
// written after it, sub0 included, and the default of sub0 is one less.
void writeCommunicationObjects(Writer& w)
{
    const QString entries = QStringLiteral("Number of Entries");
    w.variable(QStringLiteral("1000"), QStringLiteral("Device Type"), "0x0007", "const", QStringLiteral("0x000101A4"));
    w.variable(QStringLiteral("1001"), QStringLiteral("Error Register"), "0x0005", "ro", QStringLiteral("0x00"));
    w.variable(QStringLiteral("1005"), QStringLiteral("COB-ID SYNC"), "0x0007", "rw", QStringLiteral("0x80000080"));
    w.variable(QStringLiteral("1006"), QStringLiteral("Communication Cycle Period"), "0x0007", "rw",
               QStringLiteral("0x00000000"));
    w.variable(QStringLiteral("1008"), QStringLiteral("Manufacturer Device Name"), "0x0009", "const",
               QStringLiteral("s1"));
    // $NODEID is written as it stands; the tool that reads the EDS puts the node's number in its
    // place.
    w.variable(QStringLiteral("1014"), QStringLiteral("COB-ID EMCY"), "0x0007", "ro", QStringLiteral("$NODEID+0x80"));

    w.title(QStringLiteral("1016"), 3, QStringLiteral("Heartbeat Consumer Entries"), "0x08");
    w.variable(QStringLiteral("1016sub0"), entries, "0x0005", "ro", QStringLiteral("0x02"));
    w.variable(QStringLiteral("1016sub1"), QStringLiteral("Consumer Heartbeat Time 1"), "0x0007", "rw",
               QStringLiteral("0x00000000"));
    w.variable(QStringLiteral("1016sub2"), QStringLiteral("Consumer Heartbeat Time 2"), "0x0007", "rw",
               QStringLiteral("0x00000000"));

    w.variable(QStringLiteral("1017"), QStringLiteral("Producer Heartbeat Time"), "0x0006", "rw",
               QStringLiteral("0x000003E8"));

    w.title(QStringLiteral("1018"), 5, QStringLiteral("Identity Object"), "0x09");
    w.variable(QStringLiteral("1018sub0"), entries, "0x0005", "ro", QStringLiteral("0x4"));
    w.variable(QStringLiteral("1018sub1"), QStringLiteral("Vendor Id"), "0x0007", "ro");
    w.variable(QStringLiteral("1018sub2"), QStringLiteral("Product Code"), "0x0007", "ro");
    w.variable(QStringLiteral("1018sub3"), QStringLiteral("Revision number"), "0x0007", "ro");
    w.variable(QStringLiteral("1018sub4"), QStringLiteral("Serial number"), "0x0007", "ro");

    w.title(QStringLiteral("1029"), 2, QStringLiteral("Error Behaviour"), "0x08");
    w.variable(QStringLiteral("1029sub0"), entries, "0x0005", "ro", QStringLiteral("1"));
    w.variable(QStringLiteral("1029sub1"), QStringLiteral("Communication Error"), "0x0005", "rw",
               QStringLiteral("0x0"));

    w.title(QStringLiteral("1280"), 4, QStringLiteral("Client SDO Parameter 1"), "0x09");
    w.variable(QStringLiteral("1280sub0"), entries, "0x0005", "ro", QStringLiteral("0x03"));
    w.variable(QStringLiteral("1280sub1"), QStringLiteral("COB-ID Client -> Server"), "0x0007", "rw");
    w.variable(QStringLiteral("1280sub2"), QStringLiteral("COB-ID Server -> Client"), "0x0007", "rw");
    // The last communication entry has no empty line after its tail.
    w.variable(QStringLiteral("1280sub3"), QStringLiteral("Node ID of the SDO Server"), "0x0005", "rw", QString(),
               "0", false);
}

// Communication parameter (0x1400/0x1800 + n) and mapping parameter
// (0x1600/0x1A00 + n) of one PDO mapped onto 0x6000/0x6050 + n.
void writePdoParameters(Writer& w, const QList<Pdo>& pdos, bool transmit)
{
    const QString entries = QStringLiteral("Number of Entries");
    const int communication = transmit ? 0x1800 : 0x1400;
    const QString kind = transmit ? QStringLiteral("Transmit") : QStringLiteral("Receive");
    // All communication parameters come first and all mapping parameters follow in a second loop,
    // so the sections keep ascending index order.
    for (int n = 0; n < pdos.size(); ++n) {
        const int o = communication + n;
        w.title(object(o), 4, kind + QStringLiteral(" PDO Communication Parameter ") + QString::number(n + 1), "0x09");
        w.variable(sub(o, 0), entries, "0x0005", "ro", QStringLiteral("0x03"));
        // The COB-ID is padded to the full 32 bits: 0x181 becomes 0x00000181.
        w.variable(sub(o, 1), QStringLiteral("COB-ID"), "0x0007", "rw", QStringLiteral("0x") + hex(pdos[n].cobId, 8));
        w.variable(sub(o, 2), QStringLiteral("Transmission Type"), "0x0005", "rw", QStringLiteral("0xFE"));
        w.variable(sub(o, 3), QStringLiteral("Inhibit Time"), "0x0006", "rw", QStringLiteral("0x0"));
    }
    // Both directions have the same distance between the two kinds of parameter: 0x1400 leads to
    // 0x1600 and 0x1800 to 0x1A00.
    const int mapping = communication + 0x200;
    // Must be the same bases as in writePdoData, because the mapping entries point at the objects
    // written there.
    const int data = transmit ? 0x6050 : 0x6000;
    for (int n = 0; n < pdos.size(); ++n) {
        const int o = mapping + n;
        const int dim = pdos[n].dimension;
        // Only the transmit mapping parameters carry their number.
        const QString name = transmit ? QStringLiteral("Transmit PDO Mapping Parameter ") + QString::number(n + 1)
                                      : QStringLiteral("Receive PDO Mapping Parameter");
        w.title(object(o), dim + 1, name, "0x09");
        w.variable(sub(o, 0), entries, "0x0005", "ro", QStringLiteral("0x") + hex(quint64(dim), 2));
        // Each entry joins the data object's index, the sub-index in two digits and the length of
        // 8 bits. Byte 3 of the second receive PDO gives 0x6001, 03 and 08, so 0x60010308.
        for (int k = 1; k <= dim; ++k)
            w.variable(sub(o, k), QStringLiteral("Mapping Entry ") + QString::number(k), "0x0007", "ro",
                       QStringLiteral("0x") + object(data + n) + hex(quint64(k), 2) + QStringLiteral("08"));
    }
}

// The data bytes of the PDOs: one array per PDO at 0x6000/0x6050 + n.
void writePdoData(Writer& w, const QList<Pdo>& pdos, bool transmit)
{
    const int base = transmit ? 0x6050 : 0x6000;
    // Indexed by PDO position without a check. pdosFrom keeps the lists within kMaxPdos; a model
    // built in another way must do the same.
    const char* const* names = transmit ? kTransmitNames : kReceiveNames;
    for (int n = 0; n < pdos.size(); ++n) {
        const int o = base + n;
        const int dim = pdos[n].dimension;
        // dim + 1 because sub0, which holds the number of bytes, counts as an entry: a PDO of 8
        // bytes has SubNumber 9.
        w.title(object(o), dim + 1, (transmit ? QStringLiteral("TPDO") : QStringLiteral("RPDO")) + QString::number(n + 1),
                "0x08");
        w.variable(sub(o, 0), QStringLiteral("Number of Entries"), "0x0005", transmit ? "rw" : "ro",
                   QStringLiteral("0x") + hex(quint64(dim), 2));
        // One entry per byte. These are the variables the mapping entries refer to, so they are
        // marked as mappable with PDOMapping 1, unlike the others in the file.
        for (int k = 1; k <= dim; ++k)
            w.variable(sub(o, k), QLatin1String(names[n]) + QString::number(k), "0x0005", transmit ? "rwr" : "rww",
                       QStringLiteral("0x00"), "1");
    }
}

// Expects the sub-entries of each object in ascending order, as modelFrom leaves them: the first
// one decides whether sub0 is added and the last one gives the largest sub-index.
void writeApplicationObjects(Writer& w, const Model& m)
{
    for (const AppObject& a : m.objects) {
        // modelFrom creates an object only together with an entry. The check protects first() and
        // last() below, which must not be called on an empty list.
        if (a.subs.isEmpty())
            continue;
        const bool addSub0 = a.subs.first().sub != 0;
        // SubNumber counts the entries while sub0 holds the largest sub-index, and the two differ
        // when there are gaps: sub-indexes 1, 2 and 5 give SubNumber 4 and a sub0 default of 0x05.
        w.title(object(a.index), int(a.subs.size()) + (addSub0 ? 1 : 0), QStringLiteral("App Vars"), "0x9");
        if (addSub0) {
            // Written key by key because Writer::variable would give the object type as 0x07, and
            // here it is 0x7.
            w.line(QLatin1Char('[') + sub(a.index, 0) + QLatin1Char(']'));
            w.key("ParameterName", QStringLiteral("Largest Sub-Index supported"));
            w.key("ObjectType", QStringLiteral("0x7"));
            w.key("DataType", QStringLiteral("0x0005"));
            w.key("AccessType", QStringLiteral("ro"));
            w.key("DefaultValue", QStringLiteral("0x") + hex(quint64(a.subs.last().sub), 2));
            w.key("PDOMapping", QStringLiteral("0"));
            w.line();
        }
        for (const SubEntry& s : a.subs) {
            w.line(QLatin1Char('[') + sub(a.index, s.sub) + QLatin1Char(']'));
            w.key("ParameterName", QStringLiteral("Application Variable"));
            w.key("ObjectType", QStringLiteral("0x7"));
            // The quantity of bytes picks the data type, with limits and default in matching
            // width. Values other than 1 and 2 take the last branch.
            if (s.quantity == 1) {
                w.key("DataType", QStringLiteral("0x0005"));
                w.key("LowLimit", QStringLiteral("0x00"));
                w.key("HighLimit", QStringLiteral("0xFF"));
                w.key("DefaultValue", QStringLiteral("0x00"));
            } else if (s.quantity == 2) {
                w.key("DataType", QStringLiteral("0x0006"));
                w.key("LowLimit", QStringLiteral("0x0000"));
                w.key("HighLimit", QStringLiteral("0xFFFF"));
                w.key("DefaultValue", QStringLiteral("0x0000"));
            } else {
                w.key("DataType", QStringLiteral("0x0007"));
                w.key("LowLimit", QStringLiteral("0x00000000"));
                w.key("HighLimit", QStringLiteral("0xFFFFFFFF"));
                w.key("DefaultValue", QStringLiteral("0x00000000"));
            }
            // Rows of the Read group become ro, rows of the Write group rw.
            w.key("AccessType", s.readOnly ? QStringLiteral("ro") : QStringLiteral("rw"));
            w.key("PDOMapping", QStringLiteral("0"));
            w.line();
        }
    }
}

std::optional<Error> pdosFrom(const mapping::Rows& rows, int group, QList<Pdo>& out)
{
    const mapping::TableSpec& spec = mapping::pdoAccessSpec();
    namespace col = mapping::pdoreceive;  // the first columns are the same on both pages
    if (rows.size() > kMaxPdos) {
        Error e = rowError(spec, group, kMaxPdos + 1, -1, QString());
        e.literal = LT(kTooManyPdos)
                        .arg(spec.fileName + QStringLiteral(", ") + spec.groups[group].element)
                        .arg(rows.size())
                        .arg(kMaxPdos);
        return e;
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        Pdo p;
        // The COB-ID the compile writes; a row the compile refuses makes no file.
        const auto cobId = parseConfigInteger(cells.value(col::COB_ID));
        if (!cobId) {
            const QString& attribute = mapping::columnAt(spec, group, col::COB_ID).attribute;
            return rowError(spec, group, r + 1, col::COB_ID,
                            LT(kNotANumber).arg(place(spec, group, r + 1), attribute, cells.value(col::COB_ID)));
        }
        p.cobId = quint32(*cobId);
        const auto dim = parseConfigInteger(cells.value(col::Dimension));
        p.dimension = int(dim.value_or(8));
        if (dim && (*dim < 1 || *dim > 8))
            return rowError(spec, group, r + 1, col::Dimension, LT(kDimensionRange).arg(place(spec, group, r + 1)));
        // Two transmit PDOs of one COB-ID would be two senders of one frame.
        if (group == mapping::pdoaccess::Transmit)
            for (int k = 0; k < out.size(); ++k)
                if (out[k].cobId == p.cobId)
                    return rowError(spec, group, r + 1, col::COB_ID,
                                    LT(kCobIdSentTwice).arg(place(spec, group, r + 1)).arg(p.cobId).arg(k + 1));
        out.append(p);
    }
    return std::nullopt;
}

}  // namespace

// Twelve-hour clock with two digits and no space before AM or PM: 00:05 gives 12:05AM, 12:00 gives
// 12:00PM and 13:30 gives 01:30PM.
QString clockTime(const QTime& time)
{
    const int h = time.hour();
    // Hours 0 and 12 both leave remainder 0 and must show as 12.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return QStringLiteral("%1:%2%3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

Result<Model> modelFrom(const mapping::TableData& pdo, const mapping::TableData& sdoServer)
{
    Model model;
    using mapping::pdoaccess::Receive;
    using mapping::pdoaccess::Transmit;
    if (auto e = pdosFrom(pdo.groups.value(Receive), Receive, model.receive))
        return *e;
    if (auto e = pdosFrom(pdo.groups.value(Transmit), Transmit, model.transmit))
        return *e;

    const mapping::TableSpec& spec = mapping::sdoServerSpec();
    namespace col = mapping::sdoserver;
    struct Seen {
        int group, row;
    };
    QHash<QPair<int, int>, Seen> seen;
    for (int g : {int(col::Read), int(col::Write)}) {
        const mapping::Rows rows = sdoServer.groups.value(g);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList& cells = rows[r];
            const QString where = place(spec, g, r + 1);
            int values[3] = {};
            const int columns[3] = {col::Index, col::SubIndex, col::NByte};
            for (int i = 0; i < 3; ++i) {
                const auto v = parseConfigInteger(cells.value(columns[i]));
                if (!v) {
                    const QString& attribute = mapping::columnAt(spec, g, columns[i]).attribute;
                    return rowError(spec, g, r + 1, columns[i], LT(kNotANumber).arg(where, attribute, cells.value(columns[i])));
                }
                values[i] = int(std::clamp<qint64>(*v, INT_MIN, INT_MAX));
            }
            const int index = values[0], subIndex = values[1], quantity = values[2];
            if (index < 0x2000 || index > 0x5FFF)
                return rowError(spec, g, r + 1, col::Index, LT(kIndexRange).arg(where));
            if (subIndex < 1 || subIndex > 254)
                return rowError(spec, g, r + 1, col::SubIndex, LT(kSubIndexRange).arg(where));
            const QPair<int, int> key(index, subIndex);
            if (const auto it = seen.constFind(key); it != seen.constEnd())
                return rowError(spec, g, r + 1, col::SubIndex,
                                LT(kPairUsedTwice).arg(where, spec.groups[it->group].element + LT(kRowWord) +
                                                                  QString::number(it->row)));
            seen.insert(key, {g, r + 1});
            auto object = std::find_if(model.objects.begin(), model.objects.end(),
                                       [index](const AppObject& a) { return a.index == index; });
            if (object == model.objects.end()) {
                model.objects.append(AppObject{index, {}});
                object = model.objects.end() - 1;
            }
            object->subs.append(SubEntry{subIndex, quantity, g == col::Read});
        }
    }
    for (AppObject& a : model.objects)
        std::stable_sort(a.subs.begin(), a.subs.end(), [](const SubEntry& x, const SubEntry& y) { return x.sub < y.sub; });
    return model;
}

Result<Model> loadModel(const config::Configuration& configuration)
{
    mapping::TableData tables[2];
    const mapping::TableSpec* specs[2] = {&mapping::pdoAccessSpec(), &mapping::sdoServerSpec()};
    for (int i = 0; i < 2; ++i) {
        const Result<mapping::TableData> read = mapping::readTable(*specs[i], configuration);
        if (!read)
            return Error::fileError(read.error().kind, specs[i]->fileName, LT(kUnreadable).arg(read.error().message()));
        tables[i] = *read;
    }
    return modelFrom(tables[0], tables[1]);
}

// Checks nothing itself: pass only a model that was loaded without an error. The object lists must
// come before the sections, and receive goes before transmit in each pair of calls to keep the
// indexes ascending.
QByteArray render(const Model& model, const QDateTime& now)
{
    Writer w;
    writeFileInfo(w, now);
    writeDeviceInfo(w, model);
    writeObjectLists(w, model);
    writeCommunicationObjects(w);
    writePdoParameters(w, model.receive, false);
    writePdoParameters(w, model.transmit, true);
    writePdoData(w, model.receive, false);
    writePdoData(w, model.transmit, true);
    writeApplicationObjects(w, model);
    // One more empty line at the end of the file, in addition to the one that closes a PDO data or
    // application entry.
    w.line();
    return w.bytes();
}

const generated::File& generatedFile()
{
    static const generated::File file = [] {
        generated::File f;
        f.id = "eds";
        f.types = typesWhere([](const ConverterProfile& p) { return p.hasNetworkAction(NetworkAction::EdsFile); });
        f.suffixes = {QStringLiteral("eds")};
        f.filter = [](const generated::Inputs&) { return QStringLiteral("Electronic Data Sheet (*.eds)"); };
        f.load = [](const config::Configuration& configuration, const generated::Inputs&) {
            Result<Model> model = loadModel(configuration);
            if (!model)
                return Result<std::any>(model.error());
            return Result<std::any>(std::move(*model));
        };
        f.render = [](const std::any& model, const generated::Inputs& in) {
            return render(generated::modelOf<Model>(model), in.now);
        };
        f.writtenMessage = [](const QString& path, const std::any&) {
            return LT(kWritten) + QDir::toNativeSeparators(path);
        };
        f.notWrittenMessage = [](const QString& path, const QString& reason) {
            return LT(kNotWritten).arg(QDir::toNativeSeparators(path), reason);
        };
        generated::Command& c = f.command;
        c.usage = "eds CONFIGDIR --out FILE [--now YYYY-MM-DDTHH:MM]";
        c.summary = "write the CANopen EDS file of a configuration (types 8, 13)";
        c.outNeeds = "a value";
        // --now fixes the creation time (local time) so outputs compare.
        c.options = {{"--now", "a value", [](const QString& value, generated::Inputs& in) -> std::optional<QString> {
                          in.now = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
                          if (!in.now.isValid())
                              return QStringLiteral("--now needs a time as YYYY-MM-DDTHH:MM, not '%1'").arg(value);
                          return std::nullopt;
                      }}};
        // The reason the configuration cannot be described goes to standard
        // output, as it always has.
        c.refusalOnStdout = true;
        c.notWritten = [](const QString& reason) { return QStringLiteral("pragmor-cli eds: ") + reason; };
        c.written = [](const QString& path, const QByteArray& bytes) {
            return QDir::toNativeSeparators(path) + QLatin1Char('\t') + QString::number(bytes.size()) +
                   QStringLiteral(" bytes");
        };
        return f;
    }();
    return file;
}

}  // namespace eds
