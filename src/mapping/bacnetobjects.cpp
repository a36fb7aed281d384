// BACnet_SetAccess.xml: the BACnet server objects of every slave (converter
// type 7), read rules and write rules, each row naming its slave.
//
// The checks of the rule editor's OK, per grid and row, in this order: the
// engineering unit, the position inside the slave's data, the start bit of the
// binary types, the length of the type, and the last byte used.

#include "mapping/tables.h"

#include <algorithm>

namespace mapping {

namespace {

namespace col = bacnetobjects;

// The texts of one grid's messages.
struct GridTexts {
    int engUnit;
    int position;
    int bit;
    int tooManyBytes;
    int negativeLength;
};

const GridTexts kReadTexts{433, 434, 435, 436, 2287};
const GridTexts kWriteTexts{437, 438, 439, 440, 2288};

struct TypeLength {
    const char* type;
    int min;
    int max;
    int text;  // message of a length outside min … max
};

// Lengths accepted by the check of the read grid (Binary Value and Integer
// Value take any length; Binary Input uses its start bit instead).
const TypeLength kReadLengths[] = {
    {"Analog Input", 1, 4, 937},
    {"Analog Value", 1, 4, 2280},
    {"Positive Integer Value", 1, 4, 938},
    {"Large Analog Value", 1, 8, 939},
    {"Multi State Input", 1, 4, 2281},
    {"Multi State Value", 1, 4, 2282},
    {"Life Safety Point", 1, 2, 2283},
    {"Life Safety Zone", 1, 2, 2284},
    {"Access Door", 1, 1, 2285},
    {"Accumulator", 1, 4, 2286},
};

bool sameType(const QString& cell, const QString& type) { return cell.compare(type, Qt::CaseInsensitive) == 0; }

// The slave whose data the row addresses: the one being edited, or the one
// the row names (overview of the stored file). No slave: no data bytes.
SlaveBytes slaveOf(const RowView& row, const CheckContext& ctx)
{
    if (ctx.slave)
        return *ctx.slave;
    if (const SlaveBytes* s = ctx.findSlave(row.integer(col::Slave)))
        return *s;
    return {};
}

// In 64 bits: a stored count may be any int, and the rules subtract from it.
qint64 bytesOf(const SlaveBytes& s, bool write) { return write ? s.numOut : s.numInp; }

// A stored value far outside every image reads as this bound, so that sums of
// positions and lengths cannot overflow; the result of a comparison with a
// slave's byte count is the same.
qint64 bounded(qint64 v)
{
    constexpr qint64 kFar = qint64(1) << 40;
    return std::clamp(v, -kFar, kFar);
}

QList<CheckStep> gridChecks(bool write)
{
    const GridTexts t = write ? kWriteTexts : kReadTexts;
    const QString binary = bacnetBinaryType(write);

    const RowRule position = [t, write](const RowView& row, const CheckContext& ctx) -> std::optional<Error> {
        const qint64 bytes = bytesOf(slaveOf(row, ctx), write);
        const auto p = parseConfigInteger(row.cell(col::Position));
        if (p && *p >= 0 && *p <= bytes - 1)
            return std::nullopt;
        return row.failure(t.position, col::Position, QString::number(bytes - 1));
    };

    // The binary object of the grid addresses one bit of the byte at Position.
    const RowRule startBit = [t, binary](const RowView& row, const CheckContext&) -> std::optional<Error> {
        if (!sameType(row.cell(col::DataType), binary))
            return std::nullopt;
        const auto bit = parseConfigInteger(row.cell(col::Bit));
        if (bit && *bit >= 0 && *bit <= 7)
            return std::nullopt;
        return row.failure(t.bit, col::Bit);
    };

    // The length each type accepts (read grid only); a negative, missing or
    // zero length is refused in both grids, as every object occupies bytes.
    const RowRule length = [t, binary, write](const RowView& row, const CheckContext&) -> std::optional<Error> {
        const QString type = row.cell(col::DataType);
        if (sameType(type, binary))
            return std::nullopt;
        const auto given = parseConfigInteger(row.cell(col::Length));
        const qint64 len = given.value_or(0);
        if (!write) {
            for (const TypeLength& r : kReadLengths) {
                if (!sameType(type, QLatin1String(r.type)))
                    continue;
                if (len < r.min || len > r.max)
                    return row.failure(r.text, col::Length);
                return std::nullopt;
            }
        }
        if (len < 0)
            return row.failure(t.negativeLength, col::Length);
        // A type without a length range still occupies at least one byte:
        // no length, or length 0, names no bytes to save.
        if (len == 0)
            return row.failure(t.tooManyBytes, col::Length);
        return std::nullopt;
    };

    const RowRule lastByte = [t, binary, write](const RowView& row, const CheckContext& ctx) -> std::optional<Error> {
        const qint64 p = bounded(row.integer(col::Position));
        const qint64 last = sameType(row.cell(col::DataType), binary)
                                ? p
                                : p + bounded(parseConfigInteger(row.cell(col::Length)).value_or(0)) - 1;
        if (last < bytesOf(slaveOf(row, ctx), write))
            return std::nullopt;
        return row.failure(t.tooManyBytes, col::Length);
    };

    return {CheckStep::of(col::EngUnit), CheckStep::custom(position), CheckStep::custom(startBit),
            CheckStep::custom(length), CheckStep::custom(lastByte)};
}

Group gridGroup(bool write)
{
    // Captions: read grid 415-420 with 941 and 1082, write grid 422-427 with
    // 942 and 1083.
    const int base = write ? 422 : 415;
    Column type{QStringLiteral("Data_Type"), ColumnKind::Choice, {}, base};
    type.choices = bacnetObjectTypeNames(write);
    type.width = 170;
    Column unit{QStringLiteral("Eng_Unit"), ColumnKind::Integer, {}, base + 1};
    unit.min = 0;
    unit.max = 65535;
    unit.rangeText = write ? kWriteTexts.engUnit : kReadTexts.engUnit;
    unit.width = 80;
    Column slave{QStringLiteral("ID_PROFIBUS"), ColumnKind::Integer, {}, write ? 942 : 941};
    slave.viewOnly = true;
    slave.width = 110;
    Column position{QStringLiteral("Position"), ColumnKind::Integer, {}, base + 2};
    position.width = 70;
    Column bit{QStringLiteral("Bit"), ColumnKind::Choice, {}, base + 3};
    for (int b = 0; b <= 7; ++b)
        bit.choices.append(QString::number(b));
    bit.width = 70;
    Column length{QStringLiteral("Length"), ColumnKind::Integer, {}, base + 4};
    length.width = 60;
    Column swap{QStringLiteral("Swap"), ColumnKind::YesNo, QStringLiteral("N"), write ? 1083 : 1082};
    swap.width = 50;
    Column mnemonic{QStringLiteral("Mnemonic"), ColumnKind::Text, {}, base + 5};
    mnemonic.width = 240;

    Group g;
    g.element = write ? QStringLiteral("BACnet_in_Write") : QStringLiteral("BACnet_in_Read");
    g.caption = write ? 413 : 412;
    g.numberCaption = write ? 421 : 414;
    g.rowCount = kBacnetRulesPerList;
    g.key = col::DataType;
    g.columns = {type, unit, slave, position, bit, length, swap, mnemonic};
    g.errorRow = 432;
    g.deleteQuestion = 431;
    g.checks = gridChecks(write);
    // The binary object uses one bit of the byte at Position, the others
    // Length bytes from it; read rules read the slave's input data, write
    // rules write its output data.
    g.uses = [write](const RowView& row, const CheckContext& ctx) -> QList<ByteUse> {
        if (!ctx.slave)
            return {};
        const SlaveData data = write ? SlaveData::Output : SlaveData::Input;
        const auto position = parseConfigInteger(row.cell(col::Position));
        if (sameType(row.cell(col::DataType), bacnetBinaryType(write)))
            return ByteUse::span(ctx.slave->id, data, position, 1, int(parseConfigInteger(row.cell(col::Bit)).value_or(-1)));
        return ByteUse::span(ctx.slave->id, data, position, parseConfigInteger(row.cell(col::Length)).value_or(0));
    };
    return g;
}

}  // namespace

QStringList bacnetObjectTypeNames(bool write)
{
    if (write)
        return {QStringLiteral("Analog Out"),         QStringLiteral("Analog Value"),
                QStringLiteral("Binary Out"),         QStringLiteral("Binary Value"),
                QStringLiteral("Positive Integer Value"), QStringLiteral("Large Analog Value"),
                QStringLiteral("Integer Value"),      QStringLiteral("Multi State Output"),
                QStringLiteral("Multi State Value"),  QStringLiteral("Access Door")};
    return {QStringLiteral("Analog Input"),      QStringLiteral("Analog Value"),
            QStringLiteral("Binary Input"),      QStringLiteral("Binary Value"),
            QStringLiteral("Positive Integer Value"), QStringLiteral("Large Analog Value"),
            QStringLiteral("Integer Value"),     QStringLiteral("Multi State Input"),
            QStringLiteral("Multi State Value"), QStringLiteral("Life Safety Point"),
            QStringLiteral("Life Safety Zone"),  QStringLiteral("Access Door"),
            QStringLiteral("Accumulator")};
}

QString bacnetBinaryType(bool write)
{
    return write ? QStringLiteral("Binary Out") : QStringLiteral("Binary Input");
}

const QStringList& bacnetCompiledTypes()
{
    static const QStringList names{
        QStringLiteral("ANALOG INPUT"),         QStringLiteral("ANALOG OUT"),
        QStringLiteral("BINARY INPUT"),         QStringLiteral("BINARY OUT"),
        QStringLiteral("LARGE ANALOG VALUE"),   QStringLiteral("DATETIME VALUE"),
        QStringLiteral("POSITIVE INTEGER VALUE"), QStringLiteral("CHARACTERSTRING VALUE"),
        QStringLiteral("INTEGER VALUE"),        QStringLiteral("MULTI STATE INPUT"),
        QStringLiteral("MULTI STATE OUTPUT"),   QStringLiteral("MULTI STATE VALUE"),
        QStringLiteral("ANALOG VALUE"),         QStringLiteral("BINARY VALUE"),
        QStringLiteral("LIFE SAFETY POINT"),    QStringLiteral("LIFE SAFETY ZONE"),
        QStringLiteral("ACCESS DOOR"),          QStringLiteral("ACCUMULATOR"),
    };
    return names;
}

std::optional<int> bacnetWriteLength(const QString& type)
{
    static const struct {
        const char* type;
        int length;
    } kLengths[] = {
        {"Analog Out", 4},         {"Analog Value", 4},       {"Binary Out", 1},
        {"Binary Value", 1},       {"Positive Integer Value", 4}, {"Large Analog Value", 8},
        {"Integer Value", 4},      {"Multi State Output", 4}, {"Multi State Value", 4},
        {"Access Door", 1},
    };
    for (const auto& l : kLengths)
        if (sameType(type, QLatin1String(l.type)))
            return l.length;
    return std::nullopt;
}

const TableSpec& bacnetObjectsSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("bacnet-objects");
        s.fileName = QStringLiteral("BACnet_SetAccess.xml");
        s.root = QStringLiteral("BACnet_to_Modbus");
        s.version = QStringLiteral("1.201");
        s.table = TableId::BacnetObjects;
        s.mapping = true;
        s.slaveAttribute = QStringLiteral("ID_PROFIBUS");
        s.windowTitle = 410;
        s.title = 411;
        // OK, Cancel, "Delete Row"; the editor has no insert, copy or paste.
        s.buttons = {428, 429, 430};
        s.groups = {gridGroup(false), gridGroup(true)};
        return s;
    }();
    return spec;
}

std::optional<Error> checkBacnetRules(const TableData& rules, const SlaveBytes& slave)
{
    CheckContext ctx;
    ctx.type = 7;
    ctx.slave = slave;
    return checkTable(bacnetObjectsSpec(), rules, ctx);
}

}  // namespace mapping
