#include "update/updatetools.h"

#include <limits>

#include "compiler/configxml.h"
#include "update/cmdline.h"
#include "xml/xmldoc.h"

namespace {

bool isDecimalDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// ---- Ethernet command-line tools ----------------------------------------

struct EthernetToolRow {
    ConverterType type;
    EthernetTool tool;
};
// clang-format off
const EthernetToolRow kEthernetTools[] = {
    {0,  {"TCP_31100_Update.exe", "sim31100.sim", false}},
    {2,  {"TCP_31300_Update.exe", "sim31300.sim", false}},
    {3,  {"TCP_31400_Update.exe", "sim31400.sim", false}},
    {4,  {"TCP_31500_Update.exe", "sim31500.sim", true}},
    {5,  {"TCP_31600_Update.exe", "sim31600.sim", true}},
    {8,  {"TCP_31900_Update.exe", "sim31900.sim", true}},
    {11, {"TCP_32200_Update.exe", "sim32200.sim", true}},
};
// clang-format on

// ---- Ethernet job file ---------------------------------------------------

struct JobRow {
    ConverterType type;
    const char* title;
    const char* firmware;  // in AppDir/MASTER
    bool newBoot;
};
// clang-format off
const JobRow kJobTypes[] = {
    {1,  "Velmoratec - CF31200 Ethernet Update", "Sim31200.sim", false},
    {6,  "Velmoratec - CF31700 Ethernet Update", "Sim31700.sim", false},
    {7,  "Velmoratec - CF31800 Ethernet Update", "Sim31800.sim", false},
    {14, "Velmoratec - CF32500 Ethernet Update", "Sim32500.sim", true},
    {15, "Velmoratec - CF32600 Ethernet Update", "Sim32600.sim", true},
};
// clang-format on

const JobRow* jobRow(ConverterType type)
{
    for (const JobRow& r : kJobTypes)
        if (r.type == type)
            return &r;
    return nullptr;
}

QString protectionFor(ConverterType type, int bacnetType)
{
    switch (type) {
    case 1: return QStringLiteral("0x63");
    case 6: return QStringLiteral("0x66");
    case 7: return bacnetType == 1 ? QStringLiteral("0x111") : QStringLiteral("0xDB");
    case 14: return QStringLiteral("0x21F");
    case 15: return QStringLiteral("0x28C");
    default: return {};
    }
}

struct Operation {
    QString fileName;
    QString startAddress;
    bool firmware;  // bank type 1, else 2
    bool readBack;
    bool goToAppAfter;
};

void appendOperation(QDomElement operations, const Operation& op, bool newBoot)
{
    QDomElement e = xmlio::appendElement(operations, QStringLiteral("Operation"));
    auto add = [&](const char* name, const QString& value) { xmlio::appendText(e, QLatin1String(name), value); };
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    add("Ope_Protection_Enabled", QString());
    add("Ope_GoToBoot_Before", QStringLiteral("0"));
    add("Ope_GoToApp_Before", QStringLiteral("0"));
    add("Ope_IP_Address", QString());
    add("Ope_Port", QStringLiteral("2008"));
    add("Ope_Port_Sec", QStringLiteral("2007"));
    add("Ope_Erase_Memory", QStringLiteral("0"));
    add("Ope_FileName", op.fileName);
    add("Ope_Start_Address", op.startAddress);
    add("Ope_Memory_Type", QStringLiteral("0"));
    add("Ope_Bank_Type", op.firmware ? QStringLiteral("1") : QStringLiteral("2"));
    add("Ope_Read_Back", flag(op.readBack));
    add("Ope_Write_CSS", flag(op.firmware));
    if (newBoot)
        add("Ope_Address_CSS", QStringLiteral("0x07A00"));
    else
        add("Ope_Address_CSS", op.firmware ? QStringLiteral("0x78100") : QStringLiteral("0x50100"));
    add("Ope_Command_CSS", newBoot ? QStringLiteral("0x02") : QStringLiteral("0x0B"));
    if (newBoot) {
        add("Ope_Write_Internal_Data", QStringLiteral("0"));
        add("Ope_WID_Address", QStringLiteral("0x07810"));
        add("Ope_WID_Command", QStringLiteral("0x02"));
        add("Ope_WID_Data", QStringLiteral("0x00, 0x00, 0x00, 0x01"));
    }
    add("Ope_GoToApp_After", flag(op.goToAppAfter));
}

}  // namespace

UpdatePath updatePathForType(ConverterType type)
{
    if (type == 10 || type == 12)
        return UpdatePath::Can;
    if (type == 13)
        return UpdatePath::Usb;
    return UpdatePath::Ethernet;
}

QString updateFlagsText(const UpdateFlags& f)
{
    QString s;
    s += f.firmware ? QStringLiteral("FW ") : QStringLiteral("NO ");
    s += f.readFirmware ? QStringLiteral("FR ") : QStringLiteral("NO ");
    s += f.configuration ? QStringLiteral("PW ") : QStringLiteral("NO ");
    s += f.readConfiguration ? QStringLiteral("PR ") : QStringLiteral("NO ");
    return s;
}

void ToolArguments::separate()
{
    if (!list_.isEmpty())
        text_ += QLatin1Char(' ');
}

ToolArguments& ToolArguments::plain(const QString& argument)
{
    separate();
    list_.append(argument);
    text_ += argument;
    return *this;
}

ToolArguments& ToolArguments::path(const QString& argument)
{
    separate();
    list_.append(argument);
    text_ += QLatin1Char('"') + argument + QLatin1Char('"');
    return *this;
}

QString updateFolderProblem(const QString& appDir, const QString& configDir)
{
    for (const QString& folder : {appDir, configDir}) {
        if (folder.contains(QLatin1Char('"')))
            return QStringLiteral("Error!!! The folder name holds a double quote, which the update program's "
                                  "command line cannot carry:\n%1")
                .arg(folder);
    }
    return {};
}

namespace {

ToolArguments& addFlags(ToolArguments& a, const QString& flagsText)
{
    for (const QString& f : flagsText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        a.plain(f);
    return a;
}

}  // namespace

bool usesEthernetJobFile(ConverterType type)
{
    return jobRow(type) != nullptr;
}

bool usesNewBootJobFile(ConverterType type)
{
    const JobRow* r = jobRow(type);
    return r && r->newBoot;
}

const EthernetTool& ethernetTool(ConverterType type)
{
    for (const EthernetToolRow& r : kEthernetTools)
        if (r.type == type)
            return r.tool;
    return kEthernetTools[0].tool;
}

QString ethernetToolName(ConverterType type)
{
    if (usesEthernetJobFile(type))
        return QStringLiteral("Ethernet_Update.exe");
    return QLatin1String(ethernetTool(type).tool);
}

QString updateToolName(ConverterType type)
{
    switch (updatePathForType(type)) {
    case UpdatePath::Can: return canToolName(type);
    case UpdatePath::Usb: return usbToolName();
    case UpdatePath::Ethernet: break;
    }
    return ethernetToolName(type);
}

QString firmwareImageName(ConverterType type)
{
    switch (updatePathForType(type)) {
    case UpdatePath::Can: return canFirmwareImage(type);
    case UpdatePath::Usb: return QStringLiteral("sim32400.sim");
    case UpdatePath::Ethernet: break;
    }
    if (const JobRow* r = jobRow(type))
        return QLatin1String(r->firmware);
    return QLatin1String(ethernetTool(type).firmwareImage);
}

QString ethernetOptionString(const QString& address, const UpdateFlags& flags)
{
    return address + QStringLiteral(" 2007 ") + updateFlagsText(flags);
}

ToolArguments ethernetArguments(ConverterType type, const QString& address, const UpdateFlags& flags,
                                const QString& appDir, const QString& configDir, QChar sep)
{
    const EthernetTool& t = ethernetTool(type);
    const QString firmware = joinNativePath(appDir, QStringLiteral("MASTER/") + QLatin1String(t.firmwareImage), sep);
    const QString config = joinNativePath(configDir, t.configurationFolder ? QStringLiteral("bin")
                                                                           : QStringLiteral("bin/bank.bin"), sep);
    ToolArguments a;
    a.plain(address).plain(QStringLiteral("2007"));
    return addFlags(a, updateFlagsText(flags)).path(firmware).path(config);
}

QString ethernetCommandLine(ConverterType type, const QString& address, const UpdateFlags& flags,
                            const QString& appDir, const QString& configDir, QChar sep)
{
    return ethernetArguments(type, address, flags, appDir, configDir, sep).text();
}

QDomDocument ethernetUpdateJob(ConverterType type, const QString& address, const UpdateFlags& flags, int bacnetType,
                               const QString& appDir, const QString& configDir, QChar sep)
{
    const JobRow* row = jobRow(type);
    QDomDocument doc = xmlio::create(QStringLiteral("Ethernet_Update"));
    if (!row)
        return doc;
    QDomElement root = doc.documentElement();
    const bool nb = row->newBoot;
    xmlio::appendText(root, QStringLiteral("Version"), QStringLiteral("1000"));
    xmlio::appendText(root, QStringLiteral("Title"), QLatin1String(row->title));
    xmlio::appendText(root, QStringLiteral("IP_Address_Dev"), address);
    xmlio::appendText(root, QStringLiteral("Application_Port"), QStringLiteral("10000"));
    xmlio::appendText(root, QStringLiteral("Boot_Port"), QStringLiteral("2008"));
    xmlio::appendText(root, QStringLiteral("Boot_Port_Sec"), QStringLiteral("2007"));
    xmlio::appendText(root, QStringLiteral("Address_Protection"), nb ? QStringLiteral("0x07800")
                                                                     : QStringLiteral("0x78000"));
    QDomElement protections = xmlio::appendElement(root, QStringLiteral("Protections"));
    xmlio::appendText(protections, QStringLiteral("Protection"), protectionFor(type, bacnetType));
    QDomElement operations = xmlio::appendElement(root, QStringLiteral("Operations"));

    auto bank = [&](const char* name) { return joinNativePath(configDir, QStringLiteral("bin/") + QLatin1String(name), sep); };
    if (flags.firmware) {
        appendOperation(operations,
                        {joinNativePath(appDir, QStringLiteral("MASTER/") + QLatin1String(row->firmware), sep),
                         QStringLiteral("0x8000"), true, flags.readFirmware, !flags.configuration},
                        nb);
    }
    if (flags.configuration) {
        const bool rb = flags.readConfiguration;
        if (!nb) {
            appendOperation(operations, {bank("bank.bin"), QStringLiteral("0x68000"), false, rb, type != 7}, nb);
            if (type == 7)
                appendOperation(operations, {bank("bank2.bin"), QStringLiteral("0x4F700"), false, rb, true}, nb);
        } else {
            appendOperation(operations, {bank("bank.bin"), QStringLiteral("0x07000"), false, rb, false}, nb);
            appendOperation(operations, {bank("bank1.bin"), QStringLiteral("0x80000"), false, rb, false}, nb);
            appendOperation(operations, {bank("bank2.bin"), QStringLiteral("0x88000"), false, rb, true}, nb);
        }
    }
    return doc;
}

QString canToolName(ConverterType type)
{
    return type == 10 ? QStringLiteral("CAN_32100_Update.exe") : QStringLiteral("CAN_32300_Update.exe");
}

QString canFirmwareImage(ConverterType type)
{
    return type == 10 ? QStringLiteral("Sim32100.sim") : QStringLiteral("Sim32300.sim");
}

ToolArguments canArguments(ConverterType type, const QString& port, int bitRatePosition, const UpdateFlags& flags,
                           const QString& appDir, const QString& configDir, QChar sep)
{
    ToolArguments a;
    a.plain(port).plain(QString::number(bitRatePosition));
    return addFlags(a, updateFlagsText(flags))
        .path(joinNativePath(appDir, QStringLiteral("MASTER/") + canFirmwareImage(type), sep))
        .path(joinNativePath(configDir, QStringLiteral("bin/"), sep));
}

QString canCommandLine(ConverterType type, const QString& port, int bitRatePosition, const UpdateFlags& flags,
                       const QString& appDir, const QString& configDir, QChar sep)
{
    return canArguments(type, port, bitRatePosition, flags, appDir, configDir, sep).text();
}

void Update_Options(QString& text, int choice, bool readBack)
{
    const QString r = readBack ? QStringLiteral("FR ") : QStringLiteral("NO ");
    const QString r2 = readBack ? QStringLiteral("PR ") : QStringLiteral("NO ");
    const QString no = QStringLiteral("NO ");
    switch (choice) {
    case UsbFirmware: text += QStringLiteral("FW ") + r + no + no; break;
    case UsbConfiguration: text += no + no + QStringLiteral("PW ") + r2; break;
    default: text += QStringLiteral("FW ") + r + QStringLiteral("PW ") + r2; break;
    }
}

QString usbPortArgument(const QString& port)
{
    if (port.startsWith(QLatin1Char('/')))
        return port;
    return QStringLiteral("\\\\.\\") + port;
}

ToolArguments usbArguments(const QString& port, int choice, bool readBack, const QString& appDir,
                           const QString& configDir, QChar sep)
{
    QString flags;
    Update_Options(flags, choice, readBack);
    ToolArguments a;
    a.plain(usbPortArgument(port));
    return addFlags(a, flags)
        .path(joinNativePath(appDir, QStringLiteral("MASTER/sim32400.sim"), sep))
        .path(joinNativePath(configDir, QStringLiteral("bin/"), sep));
}

QString usbCommandLine(ConverterType type, const QString& port, int choice, bool readBack, const QString& appDir,
                       const QString& configDir, QChar sep)
{
    if (type != 13)
        return {};
    return usbArguments(port, choice, readBack, appDir, configDir, sep).text();
}

bool Valid_IP(const QString& text, QStringList& octets)
{
    octets.clear();
    const QString t = text.trimmed();
    int from = 0;
    for (int i = 0; i < 3; ++i) {
        const int dot = int(t.indexOf(QLatin1Char('.'), from));
        if (dot < 0) {
            octets.append(t.mid(from).trimmed());
            return false;
        }
        octets.append(t.mid(from, dot - from).trimmed());
        from = dot + 1;
    }
    octets.append(t.mid(from).trimmed());
    for (const QString& o : std::as_const(octets)) {
        bool ok = false;
        const int v = o.toInt(&ok);
        if (!isDecimalDigits(o) || !ok || v > 255)
            return false;
    }
    return true;
}

int readBacnetType(const config::Configuration& configuration, QString* error)
{
    const xmlio::LoadedTree l = configuration.file(QStringLiteral("pargen.xml"));
    if (l.status == xmlio::LoadStatus::Missing)
        return 0;
    if (!l.ok()) {
        if (error)
            *error = l.error;
        return 0;
    }
    const std::optional<qint64> v = ConfigXml::optionalInt(l.root, QStringLiteral("BACnet_Type"));
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return 0;
    return int(*v);
}
