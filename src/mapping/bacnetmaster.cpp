// BACnet_Master_Access.xml: the BACnet client access table of converter type 9.
// "BACnet Read" rows read properties of remote objects into the data area,
// "BACnet Write" rows write values of the data area to remote objects. Remote
// devices are named by IP address or MS/TP station, as the BACnet type of the
// communication settings says. The table is stored and checked with the
// configuration; the bank files do not carry it.

#include "mapping/bacnetmaster.h"

#include <climits>

#include "app/texthelpers.h"
#include "mapping/tables.h"
#include "xml/xmltree.h"

namespace mapping {

namespace bacnetmaster {

namespace {

namespace rd = bacnetread;
namespace wr = bacnetwrite;

// Texts of the read page and of the write page.
constexpr int kReadErrorRow = 915;
constexpr int kWriteErrorRow = 924;

// One named property of a remote object. An object type has to pass both lists, and an empty list
// sets no limit; the same entry supplies the choice text and the byte hint.
struct Property {
    const char* name;
    int bytes;           // the "NByte" hint (Present Value: by object type)
    QStringList only;    // the object types it is accepted for (empty: every type)
    QStringList except;  // the object types it is refused for
};

// Canonical spellings. Code below compares them exactly, which works because listEntry() has
// already turned the cell's text into one of these.
const QString kAccumulator = QStringLiteral("Accumulator");
const QString kMsInput = QStringLiteral("Multi-State Input");
const QString kMsOutput = QStringLiteral("Multi-State Output");
const QString kAnalogInput = QStringLiteral("Analog Input");
const QString kAnalogOutput = QStringLiteral("Analog Output");
const QString kBinaryInput = QStringLiteral("Binary Input");
const QString kBinaryOutput = QStringLiteral("Binary Output");
const QString kIntegerValue = QStringLiteral("Integer Value");
const QString kLargeAnalog = QStringLiteral("Large Analog Value");
const QString kPositiveInteger = QStringLiteral("Positive Integer Value");
const QString kPresentValue = QStringLiteral("Present Value (85)");

// Built on the first call and kept until the program ends, so the pointers findProperty() returns
// into it stay valid. The entry order is also the order of the choices in readProperties().
const QList<Property>& propertyTable()
{
    static const QList<Property> table = {
        {"Present Value (85)", 4, {}, {}},
        {"Object Identifier (75)", 4, {}, {}},
        {"Units (117)", 4, {}, {kMsInput, kMsOutput, kBinaryInput, kBinaryOutput}},
        {"Scale (187)", 1, {kAccumulator}, {}},
        {"PreScale (185)", 5, {kAccumulator}, {}},
        {"Polarity (84)", 1, {kBinaryInput, kBinaryOutput}, {}},
        {"Event State (36)", 4, {}, {}},
        {"Status Flags (111)", 1, {}, {}},
        {"Object Type (79)", 2, {}, {}},
        {"Number of States (74)", 4, {kMsInput, kMsOutput}, {}},
    };
    return table;
}

// A data type a write row can name, with the largest NumByte accepted for it. "Null" has 0, so a
// Null row passes with a NumByte of 0 and fails with 1.
struct DataType {
    const char* name;
    int maxBytes;
};

const QList<DataType>& dataTypeTable()
{
    static const QList<DataType> table = {
        {"Null", 0},          {"Boolean", 1},      {"Unsigned Int", 4},       {"Signed Int", 4}, {"Real", 4},
        {"Double", 8},        {"Octet String", 255}, {"Character String", 255}, {"Bit String", 255},
        {"Enumerated", 4},    {"Date", 4},         {"Time", 4},               {"Object ID", 4},
    };
    return table;
}

// Blanks are trimmed from the first argument alone, so the cell's text goes first and the table's
// spelling second.
bool sameName(const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; }

// The entry of `list` that `text` names (letter case and surrounding blanks
// ignored), or an empty string.
QString listEntry(const QStringList& list, const QString& text)
{
    for (const QString& e : list)
        if (sameName(text, e))
            return e;
    return {};
}

// Both limits are included. Text that parseConfigInteger() finds no number in counts as out of
// range, so callers need no separate test for it.
bool inRange(const QString& text, qint64 min, qint64 max)
{
    const auto v = parseConfigInteger(text);
    return v && *v >= min && *v <= max;
}

// Proprietary object types and properties have no name in the lists; they are recognised by a
// number within their range.
bool isProprietaryType(const QString& text) { return inRange(text, kProprietaryTypeMin, kProprietaryTypeMax); }
bool isProprietaryProperty(const QString& text)
{
    return inRange(text, kProprietaryPropertyMin, kProprietaryPropertyMax);
}

// Gives null for a name outside the table and also for a proprietary number, so callers deal with
// numbers before or after this lookup.
const Property* findProperty(const QString& text)
{
    for (const Property& p : propertyTable())
        if (sameName(text, QLatin1String(p.name)))
            return &p;
    return nullptr;
}

// The address rule: a dotted address for BACnet/IP, a station for MS/TP,
// nothing when the column is hidden.
RowRule addressRule(int ipText, int stationText, int column)
{
    return [=](const RowView& row, const CheckContext& ctx) -> std::optional<Error> {
        const QString text = row.cell(column);
        if (ctx.bacnetType == kBacnetIp && !isDottedAddress(text))
            return row.failure(ipText, column);
        if (ctx.bacnetType == kBacnetMstp && !inRange(text, 0, 254))
            return row.failure(stationText, column);
        return std::nullopt;
    };
}

// "Position" and "Start Bit" place the value in the data area: a negative
// one places it nowhere. The page's length message (`text`, followed by what
// `suffix` gives) refuses it; an empty cell is left as it is.
RowRule notNegative(int position, int startBit, int text, std::function<QString(const RowView&)> suffix)
{
    return [=](const RowView& row, const CheckContext&) -> std::optional<Error> {
        for (int column : {position, startBit}) {
            const auto v = parseConfigInteger(row.cell(column));
            if (v && *v < 0)
                return row.failure(text, column, suffix ? suffix(row) : QString());
        }
        return std::nullopt;
    };
}

RowRule failUnless(int text, int column, std::function<bool(const RowView&)> good)
{
    return [=](const RowView& row, const CheckContext&) -> std::optional<Error> {
        if (good(row))
            return std::nullopt;
        return row.failure(text, column);
    };
}

Column column(const QString& attribute, ColumnKind kind, int caption, const QString& missing = {})
{
    Column c;
    c.attribute = attribute;
    c.kind = kind;
    c.caption = caption;
    c.missing = missing;
    return c;
}

// Sets the limits together with the message for breaking them; a rangeText of -1 is passed where
// the column has no range message of its own.
Column integerColumn(const QString& attribute, int caption, qint64 min, qint64 max, int rangeText)
{
    Column c = column(attribute, ColumnKind::Integer, caption);
    c.min = min;
    c.max = max;
    c.rangeText = rangeText;
    return c;
}

// Editable lists let the user type a proprietary number in place of a name. Data types are not
// editable, as they have no proprietary numbers.
Column choiceColumn(const QString& attribute, int caption, const QStringList& choices, bool editable)
{
    Column c = column(attribute, ColumnKind::Choice, caption);
    c.choices = choices;
    c.editableChoice = editable;
    return c;
}

TableSpec buildSpec(int bacnetType)
{
    TableSpec s;
    s.id = QStringLiteral("bacnet-client");
    s.fileName = QStringLiteral("BACnet_Master_Access.xml");
    s.root = QStringLiteral("BACnet_Master_Access");
    s.version = QStringLiteral("1.000");
    s.table = TableId::BacnetClient;
    s.editedIn = Step::SetBacnetAccess;
    s.mapping = true;
    s.windowTitle = 878;
    s.title = 879;
    s.buttons = {880, 881, 882, 883};
    s.shapedFor = [](const CheckContext& ctx) -> const TableSpec& { return specFor(ctx.bacnetType); };

    // Every attribute once; both pages share the columns they have in common.
    const bool mstp = bacnetType == kBacnetMstp;
    Column address =
        column(QStringLiteral("IP_Address_Slave_ID"), mstp ? ColumnKind::Integer : ColumnKind::IPv4, mstp ? 888 : 887);
    address.hidden = !addressShown(bacnetType);
    address.width = mstp ? 70 : 110;
    Column objectType = choiceColumn(QStringLiteral("Object_Type"), 889, readObjectTypes(), true);
    objectType.width = 150;
    Column dataType = choiceColumn(QStringLiteral("Data_Type"), 902, dataTypes(), false);
    dataType.width = 110;
    Column instance = integerColumn(QStringLiteral("Instance"), 890, 0, 65535, 919);
    Column property = choiceColumn(QStringLiteral("Property"), 891, readProperties(), true);
    property.width = 160;
    Column priority = integerColumn(QStringLiteral("Priority"), 905, 0, 3, 931);
    Column nbyte = integerColumn(QStringLiteral("NumByte"), 892, 0, 255, 921);
    Column onChange = column(QStringLiteral("OnChange"), ColumnKind::YesNo, 907, QStringLiteral("N"));
    onChange.yes = YesRule::AnyCaseY;
    Column onTimer = column(QStringLiteral("OnTimer"), ColumnKind::YesNo, 908, QStringLiteral("N"));
    onTimer.yes = YesRule::AnyCaseY;
    Column pollTime = integerColumn(QStringLiteral("PollTime"), 893, 0, 100000000, 922);
    pollTime.width = 80;
    Column maxError = integerColumn(QStringLiteral("MaxError"), 894, 0, 65535, 923);
    Column position = integerColumn(QStringLiteral("Position"), 895, 0, 5999, -1);
    Column startBit = integerColumn(QStringLiteral("StartBit"), 896, 0, 7, -1);
    Column mnemonic = column(QStringLiteral("Mnemonic"), ColumnKind::Text, 897);
    mnemonic.width = 160;

    const int key = addressShown(bacnetType) ? 0 : 1;  // the address, else the object type

    Group read;
    read.element = QStringLiteral("BACnet_Read");
    read.caption = 884;
    read.numberCaption = 886;
    read.rowCount = 512;
    read.key = key;
    read.errorRow = kReadErrorRow;
    read.deleteQuestion = 914;
    read.columns = {address, objectType, instance, property, nbyte, pollTime, maxError, position, startBit, mnemonic};
    read.checks = {
        CheckStep::custom(addressRule(916, 917, rd::Address)),
        CheckStep::custom(failUnless(918, rd::ObjectType,
                                     [](const RowView& r) { return isValidReadObjectType(r.cell(rd::ObjectType)); })),
        CheckStep::of(rd::Instance),
        CheckStep::custom(failUnless(920, rd::Property,
                                     [](const RowView& r) {
                                         return isValidReadProperty(r.cell(rd::ObjectType), r.cell(rd::Property));
                                     })),
        CheckStep::of(rd::NByte),
        CheckStep::custom(notNegative(rd::Position, rd::StartBit, 921, {})),
        CheckStep::of(rd::PollTime),
        CheckStep::of(rd::MaxError),
    };

    // The write page: its own captions and messages over the same attributes.
    auto retitled = [](Column c, int caption, int rangeText = -1) {
        c.caption = caption;
        if (rangeText >= 0)
            c.rangeText = rangeText;
        return c;
    };
    Column writeAddress = retitled(address, mstp ? 900 : 899);
    Column writeObjectType = retitled(objectType, 901);
    writeObjectType.choices = writeObjectTypes();
    Column writeProperty = retitled(property, 904);
    writeProperty.choices = writeProperties();
    Column writeNbyte = retitled(nbyte, 906);
    writeNbyte.rangeText = -1;  // the limit follows the data type (text 932)
    Column writePollTime = retitled(pollTime, 909);
    writePollTime.rangeText = -1;  // checked only with "Timer" (text 933)

    Group write;
    write.element = QStringLiteral("BACnet_Write");
    write.caption = 885;
    write.numberCaption = 898;
    write.rowCount = 512;
    write.key = key;
    write.errorRow = kWriteErrorRow;
    write.deleteQuestion = 914;
    write.columns = {writeAddress,
                     writeObjectType,
                     dataType,
                     retitled(instance, 903, 928),
                     writeProperty,
                     priority,
                     writeNbyte,
                     onChange,
                     onTimer,
                     writePollTime,
                     retitled(maxError, 910, 934),
                     retitled(position, 911),
                     retitled(startBit, 912),
                     retitled(mnemonic, 913)};
    write.checks = {
        CheckStep::custom(addressRule(925, 926, wr::Address)),
        CheckStep::custom(failUnless(927, wr::ObjectType,
                                     [](const RowView& r) { return isValidWriteObjectType(r.cell(wr::ObjectType)); })),
        CheckStep::of(wr::Instance),
        CheckStep::custom(
            failUnless(929, wr::Property, [](const RowView& r) { return isValidWriteProperty(r.cell(wr::Property)); })),
        CheckStep::custom([](const RowView& r, const CheckContext&) -> std::optional<Error> {
            // A proprietary property is not matched against a data type.
            if (!sameName(r.cell(wr::Property), kPresentValue))
                return std::nullopt;
            const QString expected = expectedDataType(r.cell(wr::ObjectType));
            if (expected.isEmpty() || sameName(r.cell(wr::DataType), expected))
                return std::nullopt;
            return r.failure(936, wr::DataType, expected);
        }),
        CheckStep::of(wr::Priority),
        CheckStep::custom([](const RowView& r, const CheckContext&) -> std::optional<Error> {
            const int max = maxBytes(r.cell(wr::DataType));
            const qint64 n = r.integer(wr::NByte);
            if (n >= 0 && n <= max)
                return std::nullopt;
            return r.failure(932, wr::NByte, QString::number(max));
        }),
        CheckStep::custom(notNegative(wr::Position, wr::StartBit, 932,
                                      [](const RowView& r) { return QString::number(maxBytes(r.cell(wr::DataType))); })),
        CheckStep::custom([](const RowView& r, const CheckContext&) -> std::optional<Error> {
            if (!r.isYes(wr::OnTimer))
                return std::nullopt;
            const qint64 t = r.integer(wr::PollTime);
            if (t >= 0 && t <= 100000000)
                return std::nullopt;
            return r.failure(933, wr::PollTime);
        }),
        CheckStep::of(wr::MaxError),
    };

    s.groups = {read, write};
    return s;
}

}  // namespace

StoredType readBacnetMasterType(const config::Configuration& configuration)
{
    StoredType out;
    const Result<xmlio::TreeDocument> l = configuration.file(QStringLiteral("pargen.xml"));
    if (!l.ok() || !xmlio::hasChild(l->root, QStringLiteral("BACnet_Master_Type")))
        return out;
    const auto v = parseConfigInteger(xmlio::childText(l->root, QStringLiteral("BACnet_Master_Type")));
    if (!v || *v < INT_MIN || *v > INT_MAX)
        return out;
    out.value = int(*v);
    out.known = true;
    return out;
}

bool addressShown(int bacnetType) { return bacnetType == kBacnetIp || bacnetType == kBacnetMstp; }

// The first call builds all three shapes and later calls return the same objects, so callers may
// keep the reference. The -1 must differ from both real types, since it is what makes
// addressShown() false for the hidden shape.
const TableSpec& specFor(int bacnetType)
{
    static const TableSpec ip = buildSpec(kBacnetIp);
    static const TableSpec mstp = buildSpec(kBacnetMstp);
    static const TableSpec hidden = buildSpec(-1);
    if (bacnetType == kBacnetIp)
        return ip;
    return bacnetType == kBacnetMstp ? mstp : hidden;
}

// Also the reference for spelling: listEntry() returns these strings, so a type named in a
// property's "only" or "except" list has to appear here or it will never match.
const QStringList& readObjectTypes()
{
    static const QStringList list = {kAccumulator,  kMsInput,      kMsOutput,      kAnalogInput,
                                     kAnalogOutput, kBinaryInput,  kBinaryOutput,  kIntegerValue,
                                     kLargeAnalog,  kPositiveInteger};
    return list;
}

const QStringList& writeObjectTypes()
{
    static const QStringList list = {kMsOutput, kAnalogOutput, kBinaryOutput, kIntegerValue, kLargeAnalog,
                                     kPositiveInteger};
    return list;
}

const QStringList& readProperties()
{
    // Filled from propertyTable(), so the choices offered and the names accepted cannot drift
    // apart when a property is added.
    static const QStringList list = [] {
        QStringList l;
        for (const Property& p : propertyTable())
            l.append(QLatin1String(p.name));
        return l;
    }();
    return list;
}

const QStringList& writeProperties()
{
    // Present Value is the one property writable by name; any other has to be given as a
    // proprietary number.
    static const QStringList list = {kPresentValue};
    return list;
}

const QStringList& dataTypes()
{
    static const QStringList list = [] {
        QStringList l;
        for (const DataType& d : dataTypeTable())
            l.append(QLatin1String(d.name));
        return l;
    }();
    return list;
}

bool isValidReadObjectType(const QString& text)
{
    return !listEntry(readObjectTypes(), text).isEmpty() || isProprietaryType(text);
}

bool isValidWriteObjectType(const QString& text)
{
    return !listEntry(writeObjectTypes(), text).isEmpty() || isProprietaryType(text);
}

bool isValidReadProperty(const QString& objectType, const QString& property)
{
    // Accepted whatever the object type says, even an invalid one; the row's object type has its
    // own check step.
    if (isProprietaryProperty(property))
        return true;
    const Property* p = findProperty(property);
    if (!p)
        return false;
    // A proprietary object type has no name: it matches no "only" list and
    // no "except" list.
    const QString type = listEntry(readObjectTypes(), objectType);
    // "accumulator" is first turned into "Accumulator" and then found in the list of "Scale
    // (187)". A proprietary type leaves the name empty and is refused for such restricted
    // properties.
    if (!p->only.isEmpty())
        return !type.isEmpty() && p->only.contains(type);
    // An unrecognised type passes here, so "Units (117)" is accepted for a proprietary type but
    // refused for a Binary Input.
    return type.isEmpty() || !p->except.contains(type);
}

bool isValidWriteProperty(const QString& property)
{
    return sameName(property, kPresentValue) || isProprietaryProperty(property);
}

QString expectedDataType(const QString& objectType)
{
    // Read-only types such as Analog Input are not in the write list, so they give an empty name,
    // match none of the cases and end with no expectation.
    const QString type = listEntry(writeObjectTypes(), objectType);
    if (type == kMsOutput || type == kPositiveInteger)
        return QStringLiteral("Unsigned Int");
    if (type == kAnalogOutput)
        return QStringLiteral("Real");
    if (type == kBinaryOutput)
        return QStringLiteral("Enumerated");
    if (type == kIntegerValue)
        return QStringLiteral("Signed Int");
    if (type == kLargeAnalog)
        return QStringLiteral("Double");
    return {};
}

int maxBytes(const QString& dataType)
{
    for (const DataType& d : dataTypeTable())
        if (sameName(dataType, QLatin1String(d.name)))
            return d.maxBytes;
    // An unknown data type gets the widest limit, the same 255 the NumByte column has as its
    // maximum.
    return 255;
}

// Gives no hint for a row the checks would refuse, nor where the size cannot be known from the
// names. The hint is a suggestion for NumByte; the read checks do not compare the cell with it.
std::optional<int> readByteHint(const QString& objectType, const QString& property)
{
    if (!isValidReadObjectType(objectType) || !isValidReadProperty(objectType, property))
        return std::nullopt;
    const Property* p = findProperty(property);
    if (!p)
        return std::nullopt;  // a proprietary property
    // Sizes other than Present Value's do not depend on the object type, so they come straight
    // from the table: "PreScale (185)" gives 5.
    if (QLatin1String(p->name) != kPresentValue)
        return p->bytes;
    const QString type = listEntry(readObjectTypes(), objectType);
    if (type.isEmpty())
        return std::nullopt;  // a proprietary object type
    if (type == kBinaryInput || type == kBinaryOutput)
        return 1;
    // Large Analog Value needs 8 bytes, in line with the Double that expectedDataType() asks for;
    // the remaining named types use the table's 4.
    return type == kLargeAnalog ? 8 : p->bytes;
}

}  // namespace bacnetmaster

// Gives the BACnet/IP shape as the fixed entry point. Code that knows the configured BACnet type
// gets the fitting shape through shapedFor.
const TableSpec& bacnetMasterAccessSpec() { return bacnetmaster::specFor(bacnetmaster::kBacnetIp); }

}  // namespace mapping
