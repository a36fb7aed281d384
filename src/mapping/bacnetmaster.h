#pragma once
// The BACnet client access table of converter type 9 (BACnet_Master_Access.xml):
// the objects the converter reads from remote BACnet devices and the values it
// writes to them. The declaration itself is bacnetMasterAccessSpec() in tables.h; this
// header holds the table's own vocabulary (object types, properties, data
// types), the BACnet type of the settings that shapes the address column, and
// the byte count the editor shows as a hint.

#include <QString>
#include <QStringList>

#include <optional>

#include "config/configuration.h"
#include "mapping/tablespec.h"

namespace mapping::bacnetmaster {

// The BACnet type of the communication settings (BACnet_Master_Type of
// pargen.xml): 0 BACnet/IP, 1 BACnet MS/TP; any other number hides the
// address column.
constexpr int kBacnetIp = 0;
constexpr int kBacnetMstp = 1;

struct StoredType {
    int value = kBacnetIp;
    bool known = false;  // false: file or element missing or not a number (text 935)
};
StoredType readBacnetMasterType(const config::Configuration& configuration);
bool addressShown(int bacnetType);

// The table shaped for a BACnet type: address column titled "IP Address" or
// "Slave ID", or hidden (the rows then end at the first empty "Object Type").
const TableSpec& specFor(int bacnetType);

// The lists the editor offers.
const QStringList& readObjectTypes();
const QStringList& writeObjectTypes();
const QStringList& readProperties();
const QStringList& writeProperties();
const QStringList& dataTypes();

// Object types above the standard ones that a device may define.
constexpr int kProprietaryTypeMin = 128;
constexpr int kProprietaryTypeMax = 1023;
// Property numbers of the vendor range.
constexpr int kProprietaryPropertyMin = 512;
constexpr int kProprietaryPropertyMax = 4184303;

bool isValidReadObjectType(const QString& text);
bool isValidWriteObjectType(const QString& text);
// `property` is accepted for `objectType` on the read page (a proprietary
// number for any type).
bool isValidReadProperty(const QString& objectType, const QString& property);
bool isValidWriteProperty(const QString& property);
// The data type a write of "Present Value (85)" needs for `objectType`; empty
// when any is accepted (proprietary or unknown types).
QString expectedDataType(const QString& objectType);
// The largest "NByte" of `dataType` (255 for an unknown data type).
int maxBytes(const QString& dataType);
// The byte count shown in a read row's "NByte" cell; none for proprietary
// types and properties.
std::optional<int> readByteHint(const QString& objectType, const QString& property);

}  // namespace mapping::bacnetmaster
