// IEC61850_Variables.xml: the IEC 61850 server variables of every slave
// (converter type 14), each row naming its slave. The editor shows one
// slave's list (512 rows); the overview shows the whole file.

#include "mapping/tables.h"

#include <cfloat>
#include <cmath>

namespace mapping {

namespace iec61850 {

quint32 typeCode(const QString& type)
{
    const QString t = type.toUpper();
    if (t == QLatin1String("FLOAT"))
        return kFloat;
    if (t == QLatin1String("DIGITAL (BIT)"))
        return kDigital;
    return kInteger;
}

quint16 conversionCode(const QString& conversion)
{
    const QString c = conversion.toUpper();
    if (c == QLatin1String("INT TO FLOAT"))
        return 1;
    if (c == QLatin1String("FLOAT TO INT"))
        return 2;
    return 0;
}

bool isNoFactor(const QString& text)
{
    return text.trimmed().compare(QLatin1String("None"), Qt::CaseInsensitive) == 0;
}

std::optional<float> moltFactor(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || isNoFactor(t))
        return 1.0f;
    // A plain decimal number with "." or "," as separator; no exponent.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return std::nullopt;
    QString n = t;
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
        return std::nullopt;
    return float(v);
}

}  // namespace iec61850

namespace {

using namespace iec61850;

// The rules of OK, in order; each stops the check at the first failing row.
std::optional<Error> positionRule(const RowView& row, const CheckContext& ctx)
{
    // Read-only variables come from the slave's input data, the others go to
    // its output data.
    const SlaveBytes* slave = ctx.slave ? &*ctx.slave : ctx.findSlave(row.integer(Slave));
    const qint64 bytes = slave ? (row.isYes(ReadOnly) ? slave->numInp : slave->numOut) : 0;
    const qint64 p = row.integer(Position);
    if (p >= 0 && p <= bytes - 1)
        return std::nullopt;
    return row.failure(1430, Position, QString::number(bytes - 1));
}

std::optional<Error> typeRule(const RowView& row, const CheckContext&)
{
    if (!row.cell(Type).trimmed().isEmpty())
        return std::nullopt;
    return row.failure(1448, Type);
}

std::optional<Error> lengthRule(const RowView& row, const CheckContext&)
{
    const qint64 length = row.integer(Length);
    switch (typeCode(row.cell(Type))) {
    case kDigital:
        if (length != 1)
            return row.failure(1449, Length);
        break;
    case kFloat:
        if (length != 4)
            return row.failure(1450, Length);
        break;
    default:
        if (length != 1 && length != 2 && length != 4)
            return row.failure(1451, Length);
        break;
    }
    return std::nullopt;
}

std::optional<Error> startBitRule(const RowView& row, const CheckContext&)
{
    // A bit variable names one of the eight bits of its byte.
    if (typeCode(row.cell(Type)) != kDigital)
        return std::nullopt;
    const auto bit = parseConfigInteger(row.cell(StartBit));
    if (bit && *bit >= 0 && *bit <= 7)
        return std::nullopt;
    return row.failure(1438, StartBit);
}

std::optional<Error> conversionRule(const RowView& row, const CheckContext&)
{
    if (!row.cell(Conversion).trimmed().isEmpty())
        return std::nullopt;
    return row.failure(1439, Conversion);
}

std::optional<Error> factorRule(const RowView& row, const CheckContext&)
{
    const QString f = row.cell(MultiplicationFactor);
    if (isNoFactor(f) || (!f.trimmed().isEmpty() && moltFactor(f)))
        return std::nullopt;
    return row.failure(1440, MultiplicationFactor);
}

}  // namespace

const TableSpec& iec61850VariablesSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("iec61850");
        s.fileName = QStringLiteral("IEC61850_Variables.xml");
        s.root = QStringLiteral("IEC61850_Variables");
        s.version = QStringLiteral("1.101");
        s.table = TableId::Iec61850Variables;
        s.mapping = true;
        s.slaveAttribute = QStringLiteral("ID_PROFIBUS");
        s.windowTitle = 1400;
        s.title = 1401;
        s.buttons = {1402, 1403, 1404, 1405, 1406, 1407};
        s.buttonHints = {1408, 1409, 1410, 1411, 1412, 1413};

        // A missing attribute reads as empty: a row without "Enable" is not
        // enabled (the compiler skips it), a missing flag is not set.
        auto column = [](const char* attribute, ColumnKind kind, int caption, int hint, int width) {
            Column c;
            c.attribute = QString::fromLatin1(attribute);
            c.kind = kind;
            c.caption = caption;
            c.hint = hint;
            c.width = width;
            return c;
        };
        Column enable = column("Enable", ColumnKind::YesNo, 1415, 1422, 55);
        Column name = column("Name", ColumnKind::Text, 1416, 1423, 140);
        Column type = column("Type", ColumnKind::Choice, 1417, 1424, 95);
        type.choices = {QStringLiteral("Int"), QStringLiteral("Float"), QStringLiteral("Digital (Bit)")};
        Column length = column("Length", ColumnKind::Integer, 1418, 1425, 55);
        Column readOnly = column("ReadOnly", ColumnKind::YesNo, 1419, 1426, 70);
        // The check and the compiler read "Y" in any letter case, blanks aside.
        readOnly.yes = YesRule::TrimmedAnyCaseY;
        Column slave = column("ID_PROFIBUS", ColumnKind::Integer, 1446, 1447, 80);
        slave.viewOnly = true;
        Column position = column("Position", ColumnKind::Integer, 1420, 1427, 60);
        Column startBit = column("StartBit", ColumnKind::Choice, 1432, 1435, 60);
        for (int bit = 0; bit < 8; ++bit)
            startBit.choices.append(QString::number(bit));
        Column conversion = column("Conversion", ColumnKind::Choice, 1433, 1436, 95);
        conversion.choices = {QStringLiteral("None"), QStringLiteral("Int to Float"), QStringLiteral("Float to Int")};
        // Free text with the suggestion "None".
        Column factor = column("MultiplicationFactor", ColumnKind::Choice, 1434, 1437, 85);
        factor.choices = {QStringLiteral("None")};
        factor.editableChoice = true;
        Column swap = column("Swap", ColumnKind::YesNo, 1442, 1444, 50);
        Column swapWord = column("SwapWord", ColumnKind::YesNo, 1443, 1445, 70);
        Column mnemonic = column("Mnemonic", ColumnKind::Text, 1421, 1428, 120);

        Group g;
        g.numberCaption = 1414;
        g.rowCount = 512;
        g.key = Name;
        g.columns = {enable, name,       type,   length, readOnly, slave,   position,
                     startBit, conversion, factor, swap,   swapWord, mnemonic};
        g.errorRow = 1429;
        g.deleteQuestion = 1431;
        g.newRowChecked = true;
        g.checked = [](const RowView& row) { return row.isYes(Enable); };
        // Enabled variables only: a read-only one reads the slave's input
        // data, the others write its output data; a bit variable uses one
        // bit of the byte at Position, the others Length bytes.
        g.uses = [](const RowView& row, const CheckContext& ctx) -> QList<ByteUse> {
            if (!ctx.slave || !row.isYes(Enable))
                return {};
            const SlaveData data = row.isYes(ReadOnly) ? SlaveData::Input : SlaveData::Output;
            const auto position = parseConfigInteger(row.cell(Position));
            if (typeCode(row.cell(Type)) == kDigital)
                return ByteUse::span(ctx.slave->id, data, position, 1,
                                     int(parseConfigInteger(row.cell(StartBit)).value_or(-1)));
            return ByteUse::span(ctx.slave->id, data, position, parseConfigInteger(row.cell(Length)).value_or(0));
        };
        g.checks = {CheckStep::custom(positionRule), CheckStep::custom(typeRule),   CheckStep::custom(lengthRule),
                    CheckStep::custom(startBitRule), CheckStep::custom(conversionRule), CheckStep::custom(factorRule)};
        s.groups = {g};
        return s;
    }();
    return spec;
}

}  // namespace mapping
