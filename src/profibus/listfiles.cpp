#include "profibus/listfiles.h"

#include "mapping/recordbinding.h"
#include "mapping/tables.h"
#include "profibus/slavefields.h"

namespace listfiles {

std::optional<int> rowSlaveId(const QString& text)
{
    // The range is checked at 64 bits before narrowing; otherwise 4294967297 would turn into slave
    // 1.
    const std::optional<qint64> id = parseConfigInteger(text);
    if (!id || *id < 0 || *id > INT_MAX)
        return std::nullopt;
    return int(*id);
}

namespace {

using mapping::Group;
using mapping::TableSpec;

// Gives the position in the list, not the ID. The first match wins, so if two slaves share an ID
// the rows go to the earlier one.
int findSlave(const QList<Device>& devices, int id)
{
    for (int i = 0; i < devices.size(); ++i)
        if (devices[i].ID == id)
            return i;
    return -1;
}

// Reads every `row` of group `g` of `spec` into the list `member` of the
// slave it names; rows naming no slave of the network are dropped.
template <typename Rec>
void readRows(const TableSpec& spec, int g, const xmlio::Element& root, const mapping::FieldList<Rec>& fields,
              QList<Device>& devices, QList<Rec> Device::*member)
{
    const Group& group = spec.groups.at(g);
    const xmlio::Element holder = group.element.isEmpty() ? root : xmlio::child(root, group.element);
    const int slaveColumn = group.columnOf(spec.slaveAttribute);
    QStringList before;
    for (const xmlio::Element& row : xmlio::children(holder, QStringLiteral("row"))) {
        QStringList cells = mapping::rowFrom(group, row);
        mapping::shareCells(cells, before);
        before = cells;
        const std::optional<int> id = rowSlaveId(cells.value(slaveColumn));
        if (!id)
            continue;
        const int index = findSlave(devices, *id);
        if (index < 0)
            continue;
        (devices[index].*member).append(mapping::recordOf(fields, cells));
    }
}

// Counterpart of readRows. The slave cell is filled from the device's present ID, so rows follow a
// slave whose ID was changed. The holder element is returned even when no slave has a record.
template <typename Rec>
xmlio::RowElement writeRows(const TableSpec& spec, int g, const mapping::FieldList<Rec>& fields,
                            const QList<Device>& devices, QList<Rec> Device::*member)
{
    const Group& group = spec.groups.at(g);
    xmlio::RowElement holder{group.element, {}, {}};
    for (const Device& d : devices)
        for (const Rec& rec : d.*member)
            holder.children.append(mapping::rowElement(group, mapping::cellsOf(fields, rec, d.ID)));
    return holder;
}

template <typename Rec>
QList<Rec> listOf(const Group& group, const mapping::FieldList<Rec>& fields, const mapping::Rows& rows)
{
    QList<Rec> list;
    // usedRows limits the list to the leading rows in use; rows after that point are not turned
    // into records.
    const int used = mapping::usedRows(group, rows);
    for (int r = 0; r < used; ++r)
        list.append(mapping::recordOf(fields, rows[r]));
    return list;
}

}  // namespace

mapping::TableData bacnetRows(const Device& device) { return slaveRows(mapping::bacnetObjectsSpec(), device); }

void setBacnetRows(Device& device, const mapping::TableData& rows)
{
    const TableSpec& spec = mapping::bacnetObjectsSpec();
    // value() gives no rows for a group that is not there, so that list is emptied and not left as
    // it was.
    device.BACnet_Object_Read_List = listOf(spec.groups.at(0), slavefields::bacnetRule(), rows.groups.value(0));
    device.BACnet_Object_Write_List = listOf(spec.groups.at(1), slavefields::bacnetRule(), rows.groups.value(1));
}

void readBacnet(const xmlio::Element& root, QList<Device>& devices)
{
    const TableSpec& spec = mapping::bacnetObjectsSpec();
    readRows(spec, 0, root, slavefields::bacnetRule(), devices, &Device::BACnet_Object_Read_List);
    readRows(spec, 1, root, slavefields::bacnetRule(), devices, &Device::BACnet_Object_Write_List);
}

void readIec61850(const xmlio::Element& root, QList<Device>& devices)
{
    readRows(mapping::iec61850VariablesSpec(), 0, root, slavefields::iecVariable(), devices,
             &Device::IEC61850_Server_List);
}

void readMqtt(const xmlio::Element& root, QList<Device>& devices)
{
    // Publish is group 0 and subscribe group 1. The two use different field lists, so swapping the
    // numbers would read cells with the wrong mapping.
    const TableSpec& spec = mapping::mqttTopicsSpec();
    readRows(spec, 0, root, slavefields::mqttPublish(), devices, &Device::MQTT_Publish_List);
    readRows(spec, 1, root, slavefields::mqttSubscribe(), devices, &Device::MQTT_Subscribe_List);
}

QByteArray bacnetBytes(const QList<Device>& devices)
{
    const TableSpec& spec = mapping::bacnetObjectsSpec();
    xmlio::RowElement root{spec.root, {}, {}};
    root.children.append(writeRows(spec, 0, slavefields::bacnetRule(), devices, &Device::BACnet_Object_Read_List));
    root.children.append(writeRows(spec, 1, slavefields::bacnetRule(), devices, &Device::BACnet_Object_Write_List));
    return xmlio::writeRowDocument(root, spec.version);
}

QByteArray iec61850Bytes(const QList<Device>& devices)
{
    const TableSpec& spec = mapping::iec61850VariablesSpec();
    xmlio::RowElement holder =
        writeRows(spec, 0, slavefields::iecVariable(), devices, &Device::IEC61850_Server_List);
    // This table has a single group, so its holder becomes the root itself and the rows sit
    // directly below it, without a group element in between.
    holder.name = spec.root;
    return xmlio::writeRowDocument(holder, spec.version);
}

QByteArray mqttBytes(const QList<Device>& devices)
{
    const TableSpec& spec = mapping::mqttTopicsSpec();
    xmlio::RowElement root{spec.root, {}, {}};
    root.children.append(writeRows(spec, 0, slavefields::mqttPublish(), devices, &Device::MQTT_Publish_List));
    root.children.append(writeRows(spec, 1, slavefields::mqttSubscribe(), devices, &Device::MQTT_Subscribe_List));
    return xmlio::writeRowDocument(root, spec.version);
}

mapping::TableRows slaveGroupRows(const TableSpec& spec, const Device& d)
{
    using mapping::recordRows;
    if (&spec == &mapping::bacnetObjectsSpec())
        return {recordRows(slavefields::bacnetRule(), d.BACnet_Object_Read_List, d.ID),
                recordRows(slavefields::bacnetRule(), d.BACnet_Object_Write_List, d.ID)};
    if (&spec == &mapping::iec61850VariablesSpec())
        return {recordRows(slavefields::iecVariable(), d.IEC61850_Server_List, d.ID)};
    if (&spec == &mapping::mqttTopicsSpec())
        return {recordRows(slavefields::mqttPublish(), d.MQTT_Publish_List, d.ID),
                recordRows(slavefields::mqttSubscribe(), d.MQTT_Subscribe_List, d.ID)};
    return {};
}

mapping::TableData slaveRows(const TableSpec& spec, const Device& d)
{
    mapping::TableData data;
    for (const mapping::GroupRows& rows : slaveGroupRows(spec, d))
        data.groups.append(rows.toRows());
    return data;
}

void setSlaveRows(const TableSpec& spec, Device& d, const mapping::TableData& data)
{
    // Guards against data with fewer groups than the table. For MQTT data with one group, the
    // publish list is replaced and the subscribe list becomes empty.
    const auto rows = [&data](int g) { return g < data.groups.size() ? data.groups[g] : mapping::Rows(); };
    // Recognised by address as in slaveRows; a declaration that matches none of the three leaves
    // the device unchanged.
    if (&spec == &mapping::bacnetObjectsSpec()) {
        d.BACnet_Object_Read_List = listOf(spec.groups[0], slavefields::bacnetRule(), rows(0));
        d.BACnet_Object_Write_List = listOf(spec.groups[1], slavefields::bacnetRule(), rows(1));
    } else if (&spec == &mapping::iec61850VariablesSpec()) {
        d.IEC61850_Server_List = listOf(spec.groups[0], slavefields::iecVariable(), rows(0));
    } else if (&spec == &mapping::mqttTopicsSpec()) {
        d.MQTT_Publish_List = listOf(spec.groups[0], slavefields::mqttPublish(), rows(0));
        d.MQTT_Subscribe_List = listOf(spec.groups[1], slavefields::mqttSubscribe(), rows(1));
    }
}

}  // namespace listfiles
