// MQTT_Set_Topic.xml: the MQTT publications and subscriptions of every slave
// (converter type 15), each row naming its slave.

#include "mapping/tables.h"

namespace mapping {

const TableSpec& mqttTopicsSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("mqtt");
        s.fileName = QStringLiteral("MQTT_Set_Topic.xml");
        s.root = QStringLiteral("MQTT_Set_Topic");
        s.version = QStringLiteral("1.000");
        s.types = {15};
        s.slaveAttribute = QStringLiteral("ID_PROFIBUS");

        auto flag = [](const char* attribute, const char* missing) {
            Column c{QString::fromLatin1(attribute), ColumnKind::YesNo, QString::fromLatin1(missing)};
            c.yes = YesRule::AnyCaseY;
            return c;
        };
        Column slave{QStringLiteral("ID_PROFIBUS"), ColumnKind::Integer};
        slave.viewOnly = true;

        Group publish;
        publish.element = QStringLiteral("MQTT_Publish");
        publish.rowCount = 1024;
        publish.key = mqttpublish::Topic;
        publish.columns = {
            {QStringLiteral("Topic"), ColumnKind::Text},
            flag("Retained", ""),
            {QStringLiteral("QoS"), ColumnKind::Choice},
            {QStringLiteral("DataType"), ColumnKind::Choice},
            {QStringLiteral("Dimension"), ColumnKind::Integer},
            slave,
            {QStringLiteral("Position"), ColumnKind::Integer},
            {QStringLiteral("IPAddress"), ColumnKind::Text},
            {QStringLiteral("InputTemplate"), ColumnKind::Text},
            {QStringLiteral("Template"), ColumnKind::Text},
            flag("OnChange", "N"),
            flag("OnCMD", "N"),
            flag("OnTimer", "N"),
            {QStringLiteral("Time"), ColumnKind::Integer},
            {QStringLiteral("Mnemonic"), ColumnKind::Text},
        };

        Group subscribe;
        subscribe.element = QStringLiteral("MQTT_Subscribe");
        subscribe.rowCount = 1024;
        subscribe.key = mqttsubscribe::Topic;
        subscribe.columns = {
            {QStringLiteral("Topic"), ColumnKind::Text},
            flag("Retained", ""),
            {QStringLiteral("QoS"), ColumnKind::Choice},
            {QStringLiteral("DataType"), ColumnKind::Choice},
            {QStringLiteral("Dimension"), ColumnKind::Integer},
            slave,
            {QStringLiteral("Position"), ColumnKind::Integer},
            {QStringLiteral("IPAddress"), ColumnKind::Text},
            {QStringLiteral("Port"), ColumnKind::Text},
            {QStringLiteral("EthType"), ColumnKind::Text},
            {QStringLiteral("InputTemplate"), ColumnKind::Text},
            {QStringLiteral("Template"), ColumnKind::Text},
            {QStringLiteral("Mnemonic"), ColumnKind::Text},
        };
        s.groups = {publish, subscribe};
        return s;
    }();
    return spec;
}

}  // namespace mapping
