#include "app/catalogue.h"

#include <array>

namespace {

using S = bank::Section;
using G = pargen::Group;
using St = Step;
using T = TableId;
using A = ParameterBlockProfile::Address;
using Gw = ParameterBlockProfile::Gateway;
using P = ParameterBlockProfile::Port;
using F = ParameterBlockProfile::Fieldbus;
using N = NetworkAction;

const char* const kModbusSettingsFile = "Pragmor_PROFIm2Modbus-s.xml";
const char* const kEthernetSettingsFile = "Pragmor_PROFIm2Eth.xml";

UpdateProfile ethernetTool(const char* tool, const char* image, bool folder)
{
    UpdateProfile u;
    u.tool = tool;
    u.firmwareImage = image;
    u.configurationFolder = folder;
    return u;
}
UpdateProfile ethernetJob(const char* title, const char* image, const char* protection, bool newBoot = false,
                          const char* mstpProtection = nullptr)
{
    UpdateProfile u;
    u.tool = "Ethernet_Update.exe";
    u.firmwareImage = image;
    u.jobTitle = title;
    u.newBoot = newBoot;
    u.protection = protection;
    u.mstpProtection = mstpProtection;
    return u;
}
UpdateProfile otherPath(UpdatePath path, const char* tool, const char* image)
{
    UpdateProfile u;
    u.path = path;
    u.tool = tool;
    u.firmwareImage = image;
    return u;
}

// clang-format off
using Profiles = std::array<ConverterProfile, kConverterTypeCount>;

// The table is made on first use (other files ask for it while they are
// initialised), so the pieces several profiles share are made with it.
Profiles makeProfiles()
{
    // The bank plans.
    const QList<bank::BankFilePlan> kGeneralBank = {{QStringLiteral("bank.bin"), {S::ParameterBlock, S::SlaveTable}, 0x68000}};
    const auto withBank2 = [&kGeneralBank](S section) {
        return kGeneralBank + QList<bank::BankFilePlan>{{QStringLiteral("bank2.bin"), {section}, 0}};
    };
    const QList<bank::BankFilePlan> kServerBanks = {
        {QStringLiteral("bank.bin"), {S::ServerBlock}, 0x07000},
        {QStringLiteral("bank1.bin"), {S::SlaveTable}, 0x80000},
        {QStringLiteral("bank2.bin"), {S::ServerImage}, 0x88000},
    };
    const QList<bank::BankFilePlan> kCanBanks = {
        {QStringLiteral("bank.bin"), {S::CanParameterBlock, S::SlaveTable}, 0x68000},
        {QStringLiteral("bank_can.bin"), {S::CanFrameImage}, 0},
    };

    // The step rows below "Step 1" (New / Open Configuration, the same for every type).
    const QList<Step> kSettingsAndPing = {St::SetCommunication, St::PingDevice};

    const OffsetProfile kEthernetIpOffsets{500, "Num_Byte_IN", "Num_Byte_OUT", {137, 138}, {140, 142}};
    const OffsetProfile kDeviceNetOffsets{455, "DN_Num_Byte_IN", "DN_Num_Byte_OUT", {135, 136}, {139, 141}};

    const NetworkButtons kCanopenButtons{981, nullptr,
                                         {{982, nullptr, N::EditTable, T::SdoServer},
                                          {983, nullptr, N::EditTable, T::SdoClient},
                                          {984, nullptr, N::EditTable, T::Pdo},
                                          {-1, "EDS File", N::EdsFile, T::Pdo}}};
    const NetworkButtons kCanButtons{985, nullptr,
                                     {{986, nullptr, N::EditTable, T::CanReceiveFrames},
                                      {987, nullptr, N::CanByteAssignment, T::CanReceiveFrames},
                                      {988, nullptr, N::EditTable, T::CanSendFrames},
                                      {989, nullptr, N::CanByteAssignment, T::CanSendFrames}}};

    return {{
    {   // 0
        .info = {0,  "PROFIBUS Master / Modbus Slave - Converter",      "CF31100", "GW31100", "UM31100", "1.502", "PROFIBUS Master", "Modbus Slave",     "PROFIBUS Master / Modbus Slave - Converter"},
        .settings = {.file = kModbusSettingsFile, .groups = {G::Profibus, G::ModbusSlave, G::ProgramPort}},
        .network = {.modbusIds = true, .modbusIdField = true, .timeoutText = 320},
        .banks = kGeneralBank,
        .block = {.modeCode = 0x20, .serialModbus = true, .inputRegistersKey = "Modbus_Slave_READ_INPUT_REG"},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::UpdateDevice}},
        .update = ethernetTool("TCP_31100_Update.exe", "sim31100.sim", false),
    },
    {   // 1
        .info = {1,  "PROFIBUS Master / Modbus TCP Slave - Converter",  "CF31200", "GW31200", "UM31200", "1.206", "PROFIBUS Master", "Modbus TCP Slave", "PROFIBUS Master / Modbus TCP Slave - Converter"},
        .settings = {.file = kModbusSettingsFile, .groups = {G::Profibus, G::ModbusTcp}},
        .network = {.modbusIds = true, .modbusIdField = true, .timeoutText = 320},
        .banks = kGeneralBank,
        .block = {.modeCode = 0x40, .gateway = Gw::Settings, .port = P::Settings,
                  .inputRegistersKey = "Modbus_TCP_Slave_READ_INPUT_REG"},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::UpdateDevice}},
        .update = ethernetJob("Velmoratec - CF31200 Ethernet Update", "Sim31200.sim", "0x63"),
    },
    {   // 2
        .info = {2,  "PROFIBUS Master / Ethernet - Converter",          "CF31300", "GW31300", "UM31300", "1.516", "PROFIBUS Master", "Ethernet",         "PROFIBUS Master / Ethernet - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::Ethernet}},
        .network = {.timeoutText = 321, .profibusReset = false},
        .banks = kGeneralBank,
        .block = {.modeCode = 0x00, .gateway = Gw::Settings, .port = P::Settings, .destination = true},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::UpdateDevice}},
        .update = ethernetTool("TCP_31300_Update.exe", "sim31300.sim", false),
    },
    {   // 3
        .info = {3,  "PROFIBUS Slave / Ethernet - Converter",           "CF31400", "GW31400", "UM31400", "1.217", "PROFIBUS Slave",  "Ethernet",         "PROFIBUS Slave / Ethernet - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::Ethernet}},
        .network = {.simulatesSlaves = true, .timeoutText = 322, .profibusReset = false},
        .banks = kGeneralBank,
        .block = {.modeCode = 0x04, .gateway = Gw::Settings, .port = P::Settings, .destination = true,
                  .destinationMode = 1},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::UpdateDevice}},
        .update = ethernetTool("TCP_31400_Update.exe", "sim31400.sim", false),
    },
    {   // 4
        .info = {4,  "EtherNet/IP / PROFIBUS Master - Converter",       "CF31500", "GW31500", "UM31500", "1.006", "EtherNet/IP",     "PROFIBUS Master",  "PROFIBUS Master / EtherNet/IP - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::EthernetIp}},
        .network = {.timeoutText = 323},
        .banks = withBank2(S::OffsetMap),
        .block = {.modeCode = 0x80, .gateway = Gw::Settings, .port = P::Fixed, .fixedPort = 44818,
                  .fieldbus = F::EthernetIp},
        .offsets = kEthernetIpOffsets,
        .tables = {T::DefOffset},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::DefineOffset}, {St::UpdateDevice}},
        .update = ethernetTool("TCP_31500_Update.exe", "sim31500.sim", true),
        .softwareOptions = false,
    },
    {   // 5
        .info = {5,  "DeviceNet Slave / PROFIBUS Master - Converter",   "CF31600", "GW31600", "UM31600", "1.100", "DeviceNet Slave", "PROFIBUS Master",  "DeviceNet Slave / PROFIBUS Master - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::DeviceNet, G::ProgramPort}},
        .network = {.timeoutText = 324},
        .banks = withBank2(S::OffsetMap),
        .block = {.modeCode = 0x18, .fieldbus = F::DeviceNet},
        .offsets = kDeviceNetOffsets,
        .tables = {T::DefOffset},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::DefineOffset}, {St::UpdateDevice}},
        .update = ethernetTool("TCP_31600_Update.exe", "sim31600.sim", true),
    },
    {   // 6
        .info = {6,  "PROFINET / PROFIBUS Master - Converter",          "CF31700", "GW31700", "UM31700", "1.103", "PROFINET",        "PROFIBUS Master",  "PROFINET / PROFIBUS Master - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::Profinet}},
        .banks = kGeneralBank,
        .block = {.modeCode = 0xC0, .gateway = Gw::Settings, .port = P::Fixed, .fixedPort = 10001,
                  .profinet = true, .canopenTableAddresses = false},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::ProfinetXml}, {St::UpdateDevice}},
        .update = ethernetJob("Velmoratec - CF31700 Ethernet Update", "Sim31700.sim", "0x66"),
    },
    {   // 7
        .info = {7,  "BACnet / PROFIBUS Master - Converter",            "CF31800", "GW31800", "UM31800", "1.201", "BACnet",          "PROFIBUS Master",  "BACnet / PROFIBUS Master - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::BacnetType},
                     .bacnetTypeKey = "BACnet_Type", .bacnetIp = G::BacnetIp, .bacnetMstp = G::BacnetMstp},
        .network = {.timeoutText = 943, .sendBroadcast = false, .modulesFromDevice = false,
                    .broadcastInTable = false},
        .lists = {.bacnetObjects = true},
        .banks = {{QStringLiteral("bank.bin"), {S::BacnetDeviceBlock, S::SlaveTable}, 0x68000},
                  {QStringLiteral("bank2.bin"), {S::BacnetImage}, 0x4F700}},
        .block = {.modeCode = 0xC0, .gateway = Gw::Settings},
        .tables = {T::BacnetObjects, T::Bdt},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::BacnetAccess}, {St::SetBdtAccess},
                  {St::BacnetObjectMap}, {St::UpdateDevice}},
        .networkButtons = {-1, "BACnet Access :", {{392, nullptr, N::EditTable, T::BacnetObjects}}},
        .update = ethernetJob("Velmoratec - CF31800 Ethernet Update", "Sim31800.sim", "0xDB", false, "0x111"),
    },
    {   // 8
        .info = {8,  "CANopen / PROFIBUS Master - Converter",           "CF31900", "GW31900", "UM31900", "1.006", "CANopen",         "PROFIBUS Master",  "CANopen  / PROFIBUS Master - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::CANopen, G::ProgramPort}},
        .network = {.timeoutBox = false, .timeoutInTable = false},
        .banks = withBank2(S::CanopenImage),
        .block = {.modeCode = 0x10, .fieldbus = F::CANopen},
        .tables = {T::SdoServer, T::SdoClient, T::Pdo},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::UpdateDevice}},
        .networkButtons = kCanopenButtons,
        .update = ethernetTool("TCP_31900_Update.exe", "sim31900.sim", true),
    },
    {   // 9
        .info = {9,  "BACnet Master / PROFIBUS Master - Converter",     "CF32000", "GW32000", "UM32000", "1.000", "BACnet Master",   "PROFIBUS Master",  "BACnet Master / PROFIBUS Master - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::BacnetType},
                     .bacnetTypeKey = "BACnet_Master_Type", .bacnetIp = G::BacnetClientIp,
                     .bacnetMstp = G::BacnetClientMstp},
        .network = {.modbusIdField = true, .timeoutText = 320},
        .banks = kGeneralBank,
        .block = {.modeCode = 0x20, .address = A::SettingsOrFactory, .serialModbus = true},
        .tables = {T::BacnetClient},
        .steps = {kSettingsAndPing, {St::ProfibusNetwork}, {St::SetBacnetAccess}, {St::UpdateDevice}},
        .update = ethernetTool("TCP_31100_Update.exe", "sim31100.sim", false),
    },
    {   // 10
        .info = {10, "PROFIBUS Master /  DeviceNet Slave - Converter",  "CF32100", "GW32100", "UM32100", "1.000", "PROFIBUS Master", "DeviceNet Slave",  "PROFIBUS Master /  DeviceNet Slave - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::DeviceNet}},
        .network = {.modbusIdField = true, .timeoutText = 320},
        .banks = withBank2(S::OffsetMap),
        .block = {.modeCode = 0x18, .address = A::Factory, .fieldbus = F::DeviceNet},
        .offsets = kDeviceNetOffsets,
        .tables = {T::DefOffset},
        .steps = {{St::SetCommunication}, {St::ProfibusNetwork}, {St::DefineOffset}, {St::UpdateDevice}},
        .update = otherPath(UpdatePath::Can, "CAN_32100_Update.exe", "Sim32100.sim"),
    },
    {   // 11
        .info = {11, "PROFIBUS Master /  CAN - Converter",              "CF32200", "GW32200", "UM32200", "2.002", "PROFIBUS Master", "CAN",              "PROFIBUS Master /  CAN - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::CAN, G::ProgramPort}},
        .network = {.timeoutBox = false, .broadcastInTable = false},
        .lists = {.canFrames = true},
        .banks = kCanBanks,
        .block = {.modeCode = 0x08},
        .tables = {T::CanReceiveFrames, T::CanSendFrames},
        .steps = {{St::SetCommunication}, {St::ProfibusNetwork}, {St::UpdateDevice}},
        .networkButtons = kCanButtons,
        .update = ethernetTool("TCP_32200_Update.exe", "sim32200.sim", true),
    },
    {   // 12
        .info = {12, "PROFIBUS Master /  CAN - Converter",              "CF32300", "GW32300", "UM32300", "1.000", "PROFIBUS Master", "CAN",              "PROFIBUS Master /  CAN - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::CAN}},
        .network = {.timeoutBox = false, .broadcastInTable = false},
        .lists = {.canFrames = true},
        .banks = kCanBanks,
        .block = {.modeCode = 0x08, .address = A::Factory},
        .tables = {T::CanReceiveFrames, T::CanSendFrames},
        .steps = {{St::SetCommunication}, {St::ProfibusNetwork}, {St::UpdateDevice}},
        .networkButtons = kCanButtons,
        .update = otherPath(UpdatePath::Can, "CAN_32300_Update.exe", "Sim32300.sim"),
    },
    {   // 13
        .info = {13, "CANopen / PROFIBUS Master - Converter",           "CF32400", "GW32400", "UM32400", "1.000", "CANopen",         "PROFIBUS Master",  "CANopen  / PROFIBUS Master - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::CANopen}},
        .network = {.timeoutBox = false, .timeoutInTable = false},
        .banks = withBank2(S::CanopenImage),
        .block = {.modeCode = 0x10, .address = A::Factory, .fieldbus = F::CANopen},
        .tables = {T::SdoServer, T::SdoClient, T::Pdo},
        .steps = {{St::SetCommunication}, {St::ProfibusNetwork}, {St::UpdateDevice}},
        .networkButtons = kCanopenButtons,
        .update = otherPath(UpdatePath::Usb, "USB_32400_Update.exe", "sim32400.sim"),
    },
    {   // 14
        .info = {14, "IEC61850 Server /  PROFIBUS Master - Converter",  "CF32500", "GW32500", "UM32500", "1.101", "IEC61850 Server", "PROFIBUS Master",  "IEC61850 Server  / PROFIBUS Master - Converter"},
        .settings = {.file = kEthernetSettingsFile, .groups = {G::Profibus, G::Iec61850, G::TlsServer, G::Ntp}},
        .lists = {.iec61850Variables = true},
        .banks = kServerBanks,
        .block = {.modeCode = 0x00, .address = A::Zero, .gateway = Gw::Zero},
        .server = ServerKind::Iec61850,
        .tables = {T::Iec61850Variables, T::TlsKnownCertificates},
        .steps = {{St::SetCommunication}, {St::ProfibusNetwork}, {St::Iec61850Access}, {St::TlsKnownCertificates},
                  {St::UpdateDevice}},
        .networkButtons = {-1, "IEC61850 Access :", {{-1, "Set IEC61850 Access", N::EditTable, T::Iec61850Variables}}},
        .update = ethernetJob("Velmoratec - CF32500 Ethernet Update", "Sim32500.sim", "0x21F", true),
    },
    {   // 15
        .info = {15, "PROFIBUS Master /  MQTT - Converter",             "CF32600", "GW32600", "UM32600", "1.000", "PROFIBUS Master", "MQTT",             "PROFIBUS Master  / MQTT - Converter"},
        .settings = {.file = kEthernetSettingsFile, .editor = SettingsEditor::Mqtt, .groups = {G::Profibus},
                     .panels = {G::MqttClient, G::MqttEthernet, G::MqttTls, G::Ntp}},
        .lists = {.mqttTopics = true},
        .banks = kServerBanks,
        .block = {.modeCode = 0x00, .address = A::Zero, .gateway = Gw::Zero},
        .server = ServerKind::Mqtt,
        .tables = {T::MqttTopics},
        .steps = {{St::SetCommunication}, {St::ProfibusNetwork}, {St::MqttSetTopic}, {St::UpdateDevice}},
        .networkButtons = {-1, "MQTT Access :", {{-1, "Set MQTT Access", N::EditTable, T::MqttTopics}}},
        .update = ethernetJob("Velmoratec - CF32600 Ethernet Update", "Sim32600.sim", "0x28C", true),
    },
    }};
}
// clang-format on

const Profiles& profiles()
{
    static const Profiles k = makeProfiles();
    return k;
}

}  // namespace

bool ConverterProfile::hasStep(Step s) const
{
    for (const QList<Step>& row : steps)
        if (row.contains(s))
            return true;
    return false;
}

bool ConverterProfile::hasNetworkAction(NetworkAction a) const
{
    for (const NetworkButton& b : networkButtons.buttons)
        if (b.action == a)
            return true;
    return false;
}

bool ConverterProfile::plans(bank::Section s) const
{
    for (const bank::BankFilePlan& f : banks)
        if (f.sections.contains(s))
            return true;
    return false;
}

bool isValidConverterType(int type)
{
    // The upper bound is exclusive: 15 is the last type that passes, 16 fails.
    return type >= 0 && type < kConverterTypeCount;
}

const ConverterProfile& converterProfile(ConverterType type)
{
    return profiles()[isValidConverterType(type) ? type : 0];
}

QList<ConverterType> typesWhere(bool (*has)(const ConverterProfile&))
{
    QList<ConverterType> out;
    for (const ConverterProfile& p : profiles())
        if (has(p))
            out.append(p.type());
    return out;
}

QList<ConverterType> typesWithTable(TableId table)
{
    QList<ConverterType> out;
    for (const ConverterProfile& p : profiles())
        if (p.hasTable(table))
            out.append(p.type());
    return out;
}

const ConverterInfo& converterInfo(ConverterType type)
{
    return converterProfile(type).info;
}

QString windowTitle(ConverterType type)
{
    const ConverterInfo& c = converterInfo(type);
    // The two blanks after the dash and after the slash are part of the title. Type 15 ends in
    // "CF32600 -  PROFIBUS Master /  MQTT". The order of the two sides comes from titleA and
    // titleB, which can differ from the order in aboutDescription, as in row 4.
    return QStringLiteral("Velmoratec - Configurator ") + QLatin1String(c.softwareCode) + QStringLiteral(" -  ") +
           QLatin1String(c.titleA) + QStringLiteral(" /  ") + QLatin1String(c.titleB);
}

QString applicationTitle()
{
    return QStringLiteral("Firmware Pragmor");
}

QString settingsFileName(ConverterType type)
{
    return QLatin1String(converterProfile(type).settings.file);
}
