#pragma once
// The family of sixteen converters: what each one is called and, in one
// profile per type, every fact in which the types differ. Code elsewhere asks
// the profile of its type (`converterProfile(type).banks`, `.update.tool`,
// `.lists.canFrames`, …) and never compares a type number.
//
// The catalogue needs nothing of the system but ConverterType (Qt Core and
// config/convertertype.h only), so every layer from app/ up can ask it: a
// profile names sections, settings groups, steps and tables by the
// identifiers declared here, and each subsystem maps them to its own code
// (a bank section to its builder and dump, a table to its declaration, a
// step to its dialog).

#include <QList>
#include <QString>

#include "config/convertertype.h"

constexpr ConverterType kConverterTypeCount = 16;

struct ConverterInfo {
    ConverterType type;
    const char* description;       // under the software code in the main window
    const char* softwareCode;      // CF31100 …
    const char* hardwareCode;      // GW31100 … (download link anchor)
    const char* manualCode;        // UM31100 … (About dialog)
    const char* version;           // "1.502" …
    const char* titleA;
    const char* titleB;
    const char* aboutDescription;  // the About dialog's own description
};

// ---- identifiers the profiles name ---------------------------------------

namespace bank {
// The sections of the bank files; each has a builder and a dump
// (compiler/sections.h).
enum class Section {
    ParameterBlock,     // 2048 bytes, general layout
    CanParameterBlock,  // 2048 bytes, CAN layout
    BacnetDeviceBlock,  // 2048 bytes
    ServerBlock,        // 2048 bytes
    SlaveTable,
    OffsetMap,          // 2048 bytes
    CanopenImage,
    CanFrameImage,
    BacnetImage,
    ServerImage,
};

struct BankFilePlan {
    QString fileName;          // "bank.bin", …
    QList<Section> sections;   // in file order
    quint32 flashAddress = 0;  // of the first byte; 0: placed by the update tool
};
}  // namespace bank

namespace pargen {
// The groups of the communication editor (params/pargenlayout.h lays them out).
enum class Group {
    Profibus,
    ModbusSlave,
    ModbusTcp,
    Ethernet,
    EthernetIp,
    DeviceNet,
    Profinet,
    BacnetType,
    BacnetIp,
    BacnetMstp,
    CANopen,
    CAN,
    ProgramPort,
    Iec61850,
    TlsServer,
    Ntp,
    BacnetClientIp,
    BacnetClientMstp,
    // The keys of the MQTT editor's panels (laid out by pargen::mqttPanels).
    MqttClient,
    MqttEthernet,
    MqttTls,
};
}  // namespace pargen

// One entry per button of the main window's step column (app/steps.h).
enum class Step {
    NewConfiguration,
    OpenConfiguration,
    SetCommunication,
    PingDevice,
    ProfibusNetwork,
    DefineOffset,
    ProfinetXml,
    BacnetAccess,
    SetBdtAccess,
    BacnetObjectMap,
    SetBacnetAccess,
    Iec61850Access,
    TlsKnownCertificates,
    MqttSetTopic,
    UpdateDevice,
};

// The mapping tables (each declared once in mapping/, `TableSpec::table`),
// in the order of the main window's steps: checks run in this order.
enum class TableId {
    DefOffset,             // DefOffset.xml
    CanReceiveFrames,      // Net_Profi.xml, the slaves' receive frames
    CanSendFrames,         // Net_Profi.xml, the slaves' send frames
    BacnetObjects,         // BACnet_SetAccess.xml (per slave)
    Bdt,                   // BACnet_BDT.xml
    SdoServer,             // SDO_Server_Access.xml
    SdoClient,             // SDO_Client_Access.xml
    Pdo,                   // PDO_Access.xml
    BacnetClient,          // BACnet_Master_Access.xml
    Iec61850Variables,     // IEC61850_Variables.xml (per slave)
    TlsKnownCertificates,  // TLS_Known_Cert.xml
    MqttTopics,            // MQTT_Set_Topic.xml (per slave)
};

// Which update dialog a converter type uses.
enum class UpdatePath { Ethernet, Can, Usb };

// ---- the profile ------------------------------------------------------------

// The communication settings (pargen.xml) and their editor.
enum class SettingsEditor {
    Groups,  // TFpargen: the groups below, top to bottom
    Mqtt,    // TFParGen2: the numbered panels of the MQTT converter
};

struct SettingsProfile {
    const char* file = nullptr;  // the configurator's settings file, in AppDir
    SettingsEditor editor = SettingsEditor::Groups;
    QList<pargen::Group> groups{};  // the groups editor's, top to bottom
    // The MQTT editor: the groups of keys of its panels after PROFIBUS.
    QList<pargen::Group> panels{};
    // The BACnet converters choose BACnet/IP or MS/TP: the element that holds
    // the choice and the groups of each variant (shown below `groups`).
    const char* bacnetTypeKey = nullptr;
    pargen::Group bacnetIp = pargen::Group::Profibus;
    pargen::Group bacnetMstp = pargen::Group::Profibus;
};

// The PROFIBUS network and the slave editor.
struct SlaveLists {
    bool bacnetObjects = false;      // BACnet_SetAccess.xml
    bool iec61850Variables = false;  // IEC61850_Variables.xml
    bool mqttTopics = false;         // MQTT_Set_Topic.xml
    bool canFrames = false;          // receive and send frames inside Net_Profi.xml
};

struct NetworkProfile {
    // The converter simulates PROFIBUS slaves instead of being their master
    // (the network's root says so; a new slave never resets on a time-out).
    bool simulatesSlaves = false;
    // Slaves are reached by Modbus identifiers: shown beside the address,
    // unique over the network, mapped by the parameter block.
    bool modbusIds = false;
    // The slave editor: the Modbus identifier field, the caption of the
    // time-out box (LangText) and which boxes it shows.
    bool modbusIdField = false;
    int timeoutText = 325;
    bool timeoutBox = true;
    bool profibusReset = true;
    bool sendBroadcast = true;
    bool modulesFromDevice = true;
    // What the slave table carries of a slave's options.
    bool broadcastInTable = true;
    bool timeoutInTable = true;
};

// What the general layout of the parameter block holds besides the fields
// every type fills (compiler/parameterblock.cpp).
struct ParameterBlockProfile {
    enum class Address { Settings, SettingsOrFactory, Factory, Zero };
    enum class Gateway { None, Settings, Zero };
    enum class Port { None, Settings, Fixed };
    enum class Fieldbus { None, EthernetIp, DeviceNet, CANopen };

    quint8 modeCode = 0;                         // offset 59
    Address address = Address::Settings;         // device IP address and mask (Eth_IP, Eth_SM)
    Gateway gateway = Gateway::None;             // Eth_GAT while Eth_EN_GAT
    Port port = Port::None;                      // the protocol port: Eth_PORT or `fixedPort`
    quint16 fixedPort = 0;
    bool serialModbus = false;                   // Modbus_Baud, Modbus_Parity, Modbus_Answer_Delay
    const char* inputRegistersKey = nullptr;     // the flag of "read input registers"
    bool destination = false;                    // Eth_IP_Dest, Eth_PORT_Dest
    quint8 destinationMode = 0;                  // offset 78
    bool profinet = false;                       // station name and diagnostic flags
    bool canopenTableAddresses = true;           // the fixed CANopen table addresses at 472
    Fieldbus fieldbus = Fieldbus::None;          // the other network's own settings
};

// The offsets of Define Offset (DefOffset.xml) and the offset map.
struct OffsetProfile {
    int entries = 0;                   // bytes of each image the map can place
    const char* inputKey = nullptr;    // pargen.xml: bytes of the converter's input image
    const char* outputKey = nullptr;   // … and of its output image
    int captionTexts[2] = {-1, -1};    // the dialog's two lines of explanation
    int usedTwiceTexts[2] = {-1, -1};  // an input / output position given twice
};

// What the server image of bank2.bin describes.
enum class ServerKind { None, Iec61850, Mqtt };

// The per-type buttons of the network editor.
enum class NetworkAction {
    EditTable,          // the table's editor (its rows, or one slave's list or frames)
    CanByteAssignment,  // the CAN byte assignment of the table's frames
    EdsFile,            // write the EDS file
};

struct NetworkButton {
    int text = -1;                 // LangText index, or -1 with `caption`
    const char* caption = nullptr;
    NetworkAction action = NetworkAction::EditTable;
    TableId table = TableId::DefOffset;  // EditTable, CanByteAssignment
};

struct NetworkButtons {
    int label = -1;  // LangText of the group's title, or -1 with `caption`
    const char* caption = nullptr;
    QList<NetworkButton> buttons{};
};

// The external update tool.
struct UpdateProfile {
    UpdatePath path = UpdatePath::Ethernet;
    const char* tool = nullptr;           // in AppDir
    const char* firmwareImage = nullptr;  // in AppDir/MASTER
    // Command-line Ethernet tools: the configuration argument is the bin
    // folder (true) or bin/bank.bin.
    bool configurationFolder = false;
    // The Ethernet tool that reads a job file (Ethernet_Update.xml): its title
    // (nullptr: a command-line tool), the newer boot loader's form, and the
    // protection value (`mstpProtection` where BACnet_Type 1 chooses another).
    const char* jobTitle = nullptr;
    bool newBoot = false;
    const char* protection = nullptr;
    const char* mstpProtection = nullptr;
};

struct ConverterProfile {
    ConverterInfo info;
    SettingsProfile settings{};
    NetworkProfile network{};
    SlaveLists lists{};                 // the per-slave lists of the network
    QList<bank::BankFilePlan> banks{};  // the files of a compile, in write order
    ParameterBlockProfile block{};
    OffsetProfile offsets{};
    ServerKind server = ServerKind::None;
    QList<TableId> tables{};            // the mapping tables of the type
    QList<QList<Step>> steps{};         // step rows from "Step 2" down to "Update Device"
    NetworkButtons networkButtons{};
    UpdateProfile update{};
    bool softwareOptions = true;      // the Software Options dialog is offered

    ConverterType type() const { return info.type; }
    bool hasTable(TableId t) const { return tables.contains(t); }
    bool hasStep(Step s) const;
    bool hasNetworkAction(NetworkAction a) const;
    bool plans(bank::Section s) const;  // a bank file of the type holds `s`
};

// The profile of `type` (an invalid type gets type 0's).
const ConverterProfile& converterProfile(ConverterType type);
// The types whose profile satisfies `has`, in type order.
QList<ConverterType> typesWhere(bool (*has)(const ConverterProfile&));
// The types whose profile lists `table`, in type order.
QList<ConverterType> typesWithTable(TableId table);

const ConverterInfo& converterInfo(ConverterType type);
bool isValidConverterType(int type);

// "Velmoratec - Configurator CF31100 -  PROFIBUS Master /  Modbus Slave"
QString windowTitle(ConverterType type);
// Task bar title, the same for every type.
QString applicationTitle();

// Name of the configurator's settings file, directly in AppDir.
QString settingsFileName(ConverterType type);
