#pragma once
// The per-slave list files: every row names its slave by `ID_PROFIBUS`; rows
// are written slave by slave in network order, then in list order. On load a
// row whose slave does not exist is dropped.
#include <QByteArray>
#include <QList>
#include <QString>

#include "mapping/tableengine.h"
#include "profibus/network.h"
#include "xml/xmldoc.h"
#include "xml/xmltree.h"

namespace listfiles {

// Fill the slaves' lists from a loaded document (lists are appended to).
// The slave a row names in its `ID_PROFIBUS` cell, read as the compiler
// reads it: an integer from 0 to INT_MAX, else none.
std::optional<int> rowSlaveId(const QString& text);

void readBacnet(const xmlio::Element& root, QList<Device>& devices);
void readIec61850(const xmlio::Element& root, QList<Device>& devices);
void readMqtt(const xmlio::Element& root, QList<Device>& devices);

QByteArray bacnetBytes(const QList<Device>& devices);
QByteArray iec61850Bytes(const QList<Device>& devices);
QByteArray mqttBytes(const QList<Device>& devices);

// One slave's BACnet rules as the rows of the table (groups read, write; the
// slave column holds its address), and back: each list rebuilt from its rows
// up to the first row without a data type.
mapping::TableData bacnetRows(const Device& device);
void setBacnetRows(Device& device, const mapping::TableData& rows);
// The rows of the per-slave table `spec` that `device` holds, one row list per
// group of the declaration (the slave column holds the device's ID). Empty for a
// table that is not per slave.
mapping::TableData slaveRows(const mapping::TableSpec& spec, const Device& device);
// Replaces the device's lists of `spec` with the rows of each group up to its
// first row with an empty key cell (what a per-slave editor hands back).
void setSlaveRows(const mapping::TableSpec& spec, Device& device, const mapping::TableData& data);
// The same rows made one at a time from the device's records (which must
// outlive them): the check and the process image map visit a slave's list
// without a copy of it.
mapping::TableRows slaveGroupRows(const mapping::TableSpec& spec, const Device& device);

}  // namespace listfiles
