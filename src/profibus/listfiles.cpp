#include "profibus/listfiles.h"

#include "xml/rowfile.h"

namespace listfiles {

namespace {

// One attribute of a row: its name, the field it fills (null for ID_PROFIBUS,
// which is the owning slave's address) and the text a missing attribute reads as.
template <typename Rec>
struct Column {
    const char* attribute;
    QString Rec::*field;
    const char* missing;
};

template <typename Rec>
using Columns = std::initializer_list<Column<Rec>>;

const Columns<TBACnet_Rule> kBacnetColumns = {
    {"Data_Type", &TBACnet_Rule::DataType, ""},  {"Eng_Unit", &TBACnet_Rule::EngUnit, ""},
    {"ID_PROFIBUS", nullptr, ""},                {"Position", &TBACnet_Rule::Position, ""},
    {"Bit", &TBACnet_Rule::StartBit, ""},        {"Length", &TBACnet_Rule::Length, ""},
    {"Swap", &TBACnet_Rule::Swap, "N"},          {"Mnemonic", &TBACnet_Rule::Mnemonic, ""},
};

const Columns<TIEC61850_Server> kIecColumns = {
    {"Enable", &TIEC61850_Server::Enable, ""},
    {"Name", &TIEC61850_Server::Name, ""},
    {"Type", &TIEC61850_Server::DataType, ""},
    {"Length", &TIEC61850_Server::Length, ""},
    {"ReadOnly", &TIEC61850_Server::ReadOnly, ""},
    {"ID_PROFIBUS", nullptr, ""},
    {"Position", &TIEC61850_Server::Position, ""},
    {"StartBit", &TIEC61850_Server::StartBit, ""},
    {"Conversion", &TIEC61850_Server::Conversion, ""},
    {"MultiplicationFactor", &TIEC61850_Server::MoltFactor, ""},
    {"Swap", &TIEC61850_Server::Swap, ""},
    {"SwapWord", &TIEC61850_Server::SwapWord, ""},
    {"Mnemonic", &TIEC61850_Server::Mnemonic, ""},
};

const Columns<TMQTT_Publish> kPublishColumns = {
    {"Topic", &TMQTT_Publish::Topic, ""},
    {"Retained", &TMQTT_Publish::Retained, ""},
    {"QoS", &TMQTT_Publish::QoS, ""},
    {"DataType", &TMQTT_Publish::DataType, ""},
    {"Dimension", &TMQTT_Publish::Dimension, ""},
    {"ID_PROFIBUS", nullptr, ""},
    {"Position", &TMQTT_Publish::Position, ""},
    {"IPAddress", &TMQTT_Publish::IP_Address, ""},
    {"InputTemplate", &TMQTT_Publish::Input_Template, ""},
    {"Template", &TMQTT_Publish::Template, ""},
    {"OnChange", &TMQTT_Publish::OnChange, "N"},
    {"OnCMD", &TMQTT_Publish::OnCMD, "N"},
    {"OnTimer", &TMQTT_Publish::OnTimer, "N"},
    {"Time", &TMQTT_Publish::Time, ""},
    {"Mnemonic", &TMQTT_Publish::Mnemonic, ""},
};

const Columns<TMQTT_Subscribe> kSubscribeColumns = {
    {"Topic", &TMQTT_Subscribe::Topic, ""},
    {"Retained", &TMQTT_Subscribe::Retained, ""},
    {"QoS", &TMQTT_Subscribe::QoS, ""},
    {"DataType", &TMQTT_Subscribe::DataType, ""},
    {"Dimension", &TMQTT_Subscribe::Dimension, ""},
    {"ID_PROFIBUS", nullptr, ""},
    {"Position", &TMQTT_Subscribe::Position, ""},
    {"IPAddress", &TMQTT_Subscribe::IP_Address, ""},
    {"Port", &TMQTT_Subscribe::Port, ""},
    {"EthType", &TMQTT_Subscribe::Type_, ""},
    {"InputTemplate", &TMQTT_Subscribe::Input_Template, ""},
    {"Template", &TMQTT_Subscribe::Template, ""},
    {"Mnemonic", &TMQTT_Subscribe::Mnemonic, ""},
};

int findSlave(const QList<Device>& devices, int id)
{
    for (int i = 0; i < devices.size(); ++i)
        if (devices[i].ID == id)
            return i;
    return -1;
}

// Reads every `row` of `group` into the list `member` of the slave it names.
template <typename Rec>
void readRows(const QDomElement& group, const Columns<Rec>& columns, QList<Device>& devices,
              QList<Rec> Device::*member)
{
    for (const QDomElement& row : xmlio::children(group, QStringLiteral("row"))) {
        qint64 id = -1;
        if (!parseDecimal(row.attribute(QStringLiteral("ID_PROFIBUS")), &id))
            id = -1;
        if (id < 0 || id > INT_MAX)
            continue;
        const int index = findSlave(devices, int(id));
        if (index < 0)
            continue;
        Rec rec;
        for (const Column<Rec>& c : columns) {
            if (!c.field)
                continue;
            const QString name = QString::fromLatin1(c.attribute);
            rec.*(c.field) = row.hasAttribute(name) ? row.attribute(name) : QString::fromLatin1(c.missing);
        }
        (devices[index].*member).append(rec);
    }
}

template <typename Rec>
xmlio::RowElement writeRows(const QString& groupName, const Columns<Rec>& columns,
                            const QList<Device>& devices, QList<Rec> Device::*member)
{
    xmlio::RowElement group{groupName, {}, {}};
    for (const Device& d : devices) {
        for (const Rec& rec : d.*member) {
            xmlio::RowElement row{QStringLiteral("row"), {}, {}};
            for (const Column<Rec>& c : columns) {
                const QString name = QString::fromLatin1(c.attribute);
                row.attributes.append({name, c.field ? rec.*(c.field) : QString::number(d.ID)});
            }
            group.children.append(row);
        }
    }
    return group;
}

}  // namespace

void readBacnet(const QDomElement& root, QList<Device>& devices)
{
    readRows(xmlio::child(root, QStringLiteral("BACnet_in_Read")), kBacnetColumns, devices,
             &Device::BACnet_Object_Read_List);
    readRows(xmlio::child(root, QStringLiteral("BACnet_in_Write")), kBacnetColumns, devices,
             &Device::BACnet_Object_Write_List);
}

void readIec61850(const QDomElement& root, QList<Device>& devices)
{
    readRows(root, kIecColumns, devices, &Device::IEC61850_Server_List);
}

void readMqtt(const QDomElement& root, QList<Device>& devices)
{
    readRows(xmlio::child(root, QStringLiteral("MQTT_Publish")), kPublishColumns, devices,
             &Device::MQTT_Publish_List);
    readRows(xmlio::child(root, QStringLiteral("MQTT_Subscribe")), kSubscribeColumns, devices,
             &Device::MQTT_Subscribe_List);
}

QByteArray bacnetBytes(const QList<Device>& devices)
{
    xmlio::RowElement root{QStringLiteral("BACnet_to_Modbus"), {}, {}};
    root.children.append(writeRows(QStringLiteral("BACnet_in_Read"), kBacnetColumns, devices,
                                   &Device::BACnet_Object_Read_List));
    root.children.append(writeRows(QStringLiteral("BACnet_in_Write"), kBacnetColumns, devices,
                                   &Device::BACnet_Object_Write_List));
    return xmlio::writeRowDocument(root, QStringLiteral("1.201"));
}

QByteArray iec61850Bytes(const QList<Device>& devices)
{
    xmlio::RowElement root =
        writeRows(QStringLiteral("IEC61850_Variables"), kIecColumns, devices, &Device::IEC61850_Server_List);
    return xmlio::writeRowDocument(root, QStringLiteral("1.101"));
}

QByteArray mqttBytes(const QList<Device>& devices)
{
    xmlio::RowElement root{QStringLiteral("MQTT_Set_Topic"), {}, {}};
    root.children.append(
        writeRows(QStringLiteral("MQTT_Publish"), kPublishColumns, devices, &Device::MQTT_Publish_List));
    root.children.append(writeRows(QStringLiteral("MQTT_Subscribe"), kSubscribeColumns, devices,
                                   &Device::MQTT_Subscribe_List));
    return xmlio::writeRowDocument(root, QStringLiteral("1.000"));
}

}  // namespace listfiles
