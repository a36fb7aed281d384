// MQTT_Set_Topic.xml: the MQTT publications and subscriptions of every slave
// (converter type 15), each row naming its slave. The editor shows one slave's
// lists on two pages of 1024 rows; the overview shows the whole file.

#include "mapping/tables.h"

namespace mapping {

namespace mqtt {

// Letter case and outer blanks do not count, so " float " gives kFloat. Whatever is not
// recognised, an empty cell included, counts as a string; that is why pageChecks() has its own
// rule for an empty type.
quint32 dataTypeCode(const QString& dataType)
{
    const QString u = dataType.trimmed().toUpper();
    if (u == QLatin1String("INT"))
        return kInt;
    if (u == QLatin1String("FLOAT"))
        return kFloat;
    if (u == QLatin1String("BASE64"))
        return kBase64;
    return kString;
}

}  // namespace mqtt

namespace {

// Both groups keep these columns at the same places.
static_assert(int(mqttpublish::DataType) == int(mqttsubscribe::DataType) &&
              int(mqttpublish::Dimension) == int(mqttsubscribe::Dimension) &&
              int(mqttpublish::Position) == int(mqttsubscribe::Position) &&
              int(mqttpublish::Slave) == int(mqttsubscribe::Slave));
// The static_assert above lets the shared rules and the byte use read both pages through these
// publish indices. Template is not among them, as it is the tenth column of one page and the
// twelfth of the other; pageChecks() takes its index as a parameter.
constexpr int kDataType = mqttpublish::DataType, kDimension = mqttpublish::Dimension,
              kPosition = mqttpublish::Position;

// The messages of one page, in the order of its rules.
struct PageTexts {
    // Filled by position in the two pageChecks() calls, so a reordered member would silently
    // attach a message to the wrong rule.
    int dataType, dimensionInt, dimensionFloat, dimensionOther, position, templ;
    bool publish;  // the value comes from the slave's input data
};

QList<CheckStep> pageChecks(const PageTexts& t, int templateColumn)
{
    auto dataType = [t](const RowView& row, const CheckContext&) -> std::optional<Error> {
        if (row.cell(kDataType).trimmed().isEmpty())
            return row.failure(t.dataType, kDataType);
        return std::nullopt;
    };
    auto dimension = [t](const RowView& row, const CheckContext&) -> std::optional<Error> {
        const qint64 d = row.integer(kDimension);
        switch (mqtt::dataTypeCode(row.cell(kDataType))) {
        case mqtt::kInt:
            if (d != 1 && d != 2 && d != 4 && d != 8)
                return row.failure(t.dimensionInt, kDimension);
            break;
        case mqtt::kFloat:
            if (d != 4 && d != 8)
                return row.failure(t.dimensionFloat, kDimension);
            break;
        default:
            if (d < 1)
                return row.failure(t.dimensionOther, kDimension);
            break;
        }
        return std::nullopt;
    };
    auto position = [t](const RowView& row, const CheckContext& ctx) -> std::optional<Error> {
        // The selected slave's input bytes (publish) or output bytes
        // (subscribe): a position beyond them never carries data.
        const qint64 limit =
            ctx.slave ? (t.publish ? ctx.slave->numInp : ctx.slave->numOut) : mqtt::kPositionLimit;
        const qint64 p = row.integer(kPosition);
        if (p >= 0 && p <= limit - 1)
            return std::nullopt;
        return row.failure(t.position, kPosition, QString::number(limit - 1));
    };
    auto templ = [t, templateColumn](const RowView& row, const CheckContext&) -> std::optional<Error> {
        // Keywords stand between "$" signs: the signs must pair up.
        if (row.cell(templateColumn).trimmed().count(QLatin1Char('$')) % 2 == 0)
            return std::nullopt;
        return row.failure(t.templ, templateColumn);
    };
    return {CheckStep::custom(dataType), CheckStep::custom(dimension), CheckStep::custom(position),
            CheckStep::custom(templ)};
}

std::optional<Error> timerRule(const RowView& row, const CheckContext&)
{
    using namespace mqttpublish;
    if (!row.isYes(OnTimer))
        return std::nullopt;
    const qint64 ms = row.integer(Time);
    if (ms >= 1 && ms <= 999999999)
        return std::nullopt;
    return row.failure(2189, Time);
}

Column column(const char* attribute, ColumnKind kind, int caption, int hint, int width)
{
    Column c;
    c.attribute = QString::fromLatin1(attribute);
    c.kind = kind;
    c.caption = caption;
    c.hint = hint;
    c.width = width;
    return c;
}

// `missing` differs by flag: the Retained columns pass an empty text, the trigger flags "N". The
// yes rule set here is a default; a caller may replace it on the returned column, as OnTimer does.
Column flag(const char* attribute, int caption, int hint, const char* missing)
{
    Column c = column(attribute, ColumnKind::YesNo, caption, hint, 70);
    c.missing = QString::fromLatin1(missing);
    c.yes = YesRule::AnyCaseY;
    return c;
}

// Carried between the file and the editor, never shown.
Column carried(const char* attribute)
{
    // A hidden column needs no caption or hint, hence -1 for both and width 0. It still takes up
    // an index, so leaving one out would shift the columns after it.
    Column c = column(attribute, ColumnKind::Text, -1, -1, 0);
    c.hidden = true;
    return c;
}

}  // namespace

const TableSpec& mqttTopicsSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("mqtt");
        s.fileName = QStringLiteral("MQTT_Set_Topic.xml");
        s.root = QStringLiteral("MQTT_Set_Topic");
        s.version = QStringLiteral("1.000");
        s.table = TableId::MqttTopics;
        s.mapping = true;
        s.slaveAttribute = QStringLiteral("ID_PROFIBUS");
        s.windowTitle = 2100;
        s.title = 2101;
        s.buttons = {2102, 2103, 2104, 2105, 2106, 2107};
        s.buttonHints = {2108, 2109, 2110, 2111, 2112, 2113};

        const QStringList qos = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
        const QStringList types = {QStringLiteral("Int"), QStringLiteral("Float"), QStringLiteral("String"),
                                   QStringLiteral("Base64")};
        auto choice = [](Column c, const QStringList& choices, bool editable = false) {
            c.choices = choices;
            c.editableChoice = editable;
            return c;
        };
        // The template is free text with the keyword "$VALUE$" offered.
        const QStringList keywords = {QStringLiteral("$VALUE$")};

        Group publish;
        publish.element = QStringLiteral("MQTT_Publish");
        publish.caption = 2133;
        publish.numberCaption = 2114;
        publish.rowCount = 1024;
        publish.key = mqttpublish::Topic;
        publish.errorRow = 2151;
        publish.deleteQuestion = 2123;
        Column onTimer = flag("OnTimer", 2184, 2187, "N");
        // The check reads a timer flag with blanks around it as set, too.
        onTimer.yes = YesRule::TrimmedAnyCaseY;
        onTimer.compiledYes = YesRule::AnyCaseY;
        Column slave = column("ID_PROFIBUS", ColumnKind::Integer, 2300, 2301, 80);
        slave.viewOnly = true;
        publish.columns = {
            column("Topic", ColumnKind::Text, 2115, 2119, 180),
            flag("Retained", 2116, 2120, ""),
            choice(column("QoS", ColumnKind::Choice, 2117, 2121, 45), qos),
            choice(column("DataType", ColumnKind::Choice, 2137, 2140, 80), types),
            column("Dimension", ColumnKind::Integer, 2138, 2141, 70),
            slave,
            column("Position", ColumnKind::Integer, 2139, 2142, 60),
            carried("IPAddress"),
            carried("InputTemplate"),
            choice(column("Template", ColumnKind::Choice, 2135, 2136, 110), keywords, true),
            flag("OnChange", 2181, 2182, "N"),
            flag("OnCMD", 2183, 2186, "N"),
            onTimer,
            column("Time", ColumnKind::Integer, 2185, 2188, 65),
            column("Mnemonic", ColumnKind::Text, 2118, 2122, 120),
        };
        publish.checks = pageChecks({2152, 2153, 2154, 2155, 2156, 2178, true}, mqttpublish::Template);
        publish.checks.append(CheckStep::custom(timerRule));

        Group subscribe;
        subscribe.element = QStringLiteral("MQTT_Subscribe");
        subscribe.caption = 2134;
        subscribe.numberCaption = 2124;
        subscribe.rowCount = 1024;
        subscribe.key = mqttsubscribe::Topic;
        subscribe.errorRow = 2151;
        subscribe.deleteQuestion = 2123;
        Column retained = flag("Retained", 2126, 2130, "");
        retained.hidden = true;  // stored, but not offered for subscriptions
        Column subSlave = column("ID_PROFIBUS", ColumnKind::Integer, 2302, 2303, 80);
        subSlave.viewOnly = true;
        subscribe.columns = {
            column("Topic", ColumnKind::Text, 2125, 2129, 200),
            retained,
            choice(column("QoS", ColumnKind::Choice, 2127, 2131, 45), qos),
            choice(column("DataType", ColumnKind::Choice, 2143, 2147, 80), types),
            column("Dimension", ColumnKind::Integer, 2144, 2148, 70),
            subSlave,
            column("Position", ColumnKind::Integer, 2145, 2149, 60),
            carried("IPAddress"),
            carried("Port"),
            carried("EthType"),
            carried("InputTemplate"),
            choice(column("Template", ColumnKind::Choice, 2146, 2150, 150), keywords, true),
            column("Mnemonic", ColumnKind::Text, 2128, 2132, 160),
        };
        subscribe.checks = pageChecks({2157, 2158, 2159, 2160, 2161, 2180, false}, mqttsubscribe::Template);
        // A publication reads Dimension bytes of the slave's input data from
        // Position, a subscription writes them into its output data.
        auto uses = [](SlaveData data) {
            return [data](const RowView& row, const CheckContext& ctx) -> QList<ByteUse> {
                if (!ctx.slave)
                    return {};
                return ByteUse::span(ctx.slave->id, data, parseConfigInteger(row.cell(kPosition)),
                                     parseConfigInteger(row.cell(kDimension)).value_or(0));
            };
        };
        publish.uses = uses(SlaveData::Input);
        subscribe.uses = uses(SlaveData::Output);
        s.groups = {publish, subscribe};
        return s;
    }();
    return spec;
}

}  // namespace mapping
