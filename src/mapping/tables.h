#pragma once
// The table files of the program: one declaration per file (one source file each)
// and the helpers that belong to a single table.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

#include "mapping/tableengine.h"
#include "mapping/tablespec.h"

namespace mapping {

// Column indexes of the tables that code outside the engine reads by name.
namespace bdt { enum { Enable, IP_Address, SubNet_Mask, Port, Mnemonic }; }
namespace tlscert { enum { Enable, Certificate, Mnemonic }; }
namespace bacnetobjects { enum { DataType, EngUnit, Slave, Position, Bit, Length, Swap, Mnemonic }; }
namespace iec61850 {
enum { Enable, Name, Type, Length, ReadOnly, Slave, Position, StartBit, Conversion, MultiplicationFactor, Swap,
       SwapWord, Mnemonic };
// What the converter makes of a variable's texts; the check and the compiler
// read them alike. Types: "Float", "Digital (Bit)" (any letter case), any
// other text is an integer.
constexpr quint32 kDigital = 2, kInteger = 4, kFloat = 6;
quint32 typeCode(const QString& type);
// "Int to Float" 1, "Float to Int" 2 (any letter case), anything else 0.
quint16 conversionCode(const QString& conversion);
// "None" (blanks aside, any letter case).
bool isNoFactor(const QString& text);
// The multiplication factor: 1 for "None" or an empty text, else a plain
// decimal number with "." or "," (no exponent) that fits a float.
std::optional<float> moltFactor(const QString& text);
}  // namespace iec61850
namespace mqttpublish {
enum { Topic, Retained, QoS, DataType, Dimension, Slave, Position, IPAddress, InputTemplate, Template, OnChange,
       OnCMD, OnTimer, Time, Mnemonic };
}
namespace bacnetread {
enum { Address, ObjectType, Instance, Property, NByte, PollTime, MaxError, Position, StartBit, Mnemonic };
}
namespace bacnetwrite {
enum { Address, ObjectType, DataType, Instance, Property, Priority, NByte, OnChange, OnTimer, PollTime, MaxError,
       Position, StartBit, Mnemonic };
}
namespace mqttsubscribe {
enum { Topic, Retained, QoS, DataType, Dimension, Slave, Position, IPAddress, Port, EthType, InputTemplate,
       Template, Mnemonic };
}
namespace mqtt {
// The value types of a topic as the converter codes them ("Data Type" trimmed,
// any letter case; any other text counts as a string).
constexpr quint32 kString = 0, kInt = 1, kFloat = 2, kBase64 = 3;
quint32 dataTypeCode(const QString& dataType);
// The "Position" limit when no slave is selected (the overview).
constexpr int kPositionLimit = 1440;
}  // namespace mqtt

// CANopen tables (types 8, 13). Groups: receive / transmit, read / write.
namespace pdoaccess { enum { Receive, Transmit }; }
namespace pdoreceive {
enum { COB_ID, Dimension, PROFIBUS_ID, Address_B1, Address_B2, Address_B3, Address_B4, Address_B5, Address_B6,
       Address_B7, Address_B8, TimeOut, Mnemonic };
}
namespace pdotransmit {
enum { COB_ID, Dimension, PROFIBUS_ID, Address_B1, Address_B2, Address_B3, Address_B4, Address_B5, Address_B6,
       Address_B7, Address_B8, Send_Time, On_Change, Mnemonic };
}
constexpr int kPdoRows = 30;  // PDOs of each kind
namespace sdoclient { enum { Read, Write }; }
namespace sdoclientread {
enum { Device_ID, Index, SubIndex, NByte, Poll_Time, PROFIBUS_ID, Address_B1, Address_B2, Address_B3, Address_B4,
       Mnemonic };
}
namespace sdoclientwrite {
enum { Device_ID, Index, SubIndex, NByte, Poll_Time, On_Change, PROFIBUS_ID, Address_B1, Address_B2, Address_B3,
       Address_B4, Mnemonic };
}
namespace sdoserver {
enum { Read, Write };
enum { Index, SubIndex, NByte, PROFIBUS_ID, Address_B1, Address_B2, Address_B3, Address_B4, Mnemonic };
}

const TableSpec& bdtSpec();                // BACnet_BDT.xml (type 7)
const TableSpec& tlsCertSpec();            // TLS_Known_Cert.xml (type 14)
const TableSpec& bacnetObjectsSpec();      // BACnet_SetAccess.xml (type 7, per slave)
const TableSpec& iec61850VariablesSpec();  // IEC61850_Variables.xml (type 14, per slave)
const TableSpec& mqttTopicsSpec();         // MQTT_Set_Topic.xml (type 15, per slave)
const TableSpec& bacnetMasterAccessSpec(); // BACnet_Master_Access.xml (type 9; shaped: bacnetmaster.h)
const TableSpec& pdoAccessSpec();          // PDO_Access.xml (types 8, 13)
const TableSpec& sdoClientSpec();          // SDO_Client_Access.xml (types 8, 13)
const TableSpec& sdoServerSpec();          // SDO_Server_Access.xml (types 8, 13)

// BACnet objects: rules per list (grid rows), the object types each grid
// offers, the binary type that addresses a single bit, the Length the write
// grid fills in when a type is chosen (letter case ignored), and the check of
// one slave's two lists (groups read, write) against its byte counts.
constexpr int kBacnetRulesPerList = 2000;
QStringList bacnetObjectTypeNames(bool write);
QString bacnetBinaryType(bool write);
// The object types the device serves, upper case, in the order of their type
// numbers (the compiler compares a row's upper-cased type with these).
const QStringList& bacnetCompiledTypes();
std::optional<int> bacnetWriteLength(const QString& type);
std::optional<Error> checkBacnetRules(const TableData& rules, const SlaveBytes& slave);

// What a certificate cell holds, as far as a PEM certificate can tell.
struct CertificateInfo {
    bool isCertificate = false;
    QString subject;
    QDateTime expires;
    bool expired = false;
    bool notYetValid = false;
};
CertificateInfo certificateInfo(const QString& text, const QDateTime& now);
// One line for the editor: subject and expiry date, or that the text is no
// certificate; empty for an empty cell.
QString certificateSummary(const QString& text, const QDateTime& now);
// The warnings of OK: enabled rows whose text is no PEM certificate or whose
// certificate has expired (they are stored all the same).
QStringList certificateWarnings(const Rows& rows, const QDateTime& now);

}  // namespace mapping
