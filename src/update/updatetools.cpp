#include "update/updatetools.h"

#include <limits>

#include "compiler/configxml.h"
#include "update/cmdline.h"
#include "xml/xmldoc.h"

namespace {

// Accepts ASCII digits only. It is stricter than toInt(), which also takes a sign as in "+5";
// empty text is refused.
bool isDecimalDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

const UpdateProfile& updateOf(ConverterType type) { return converterProfile(type).update; }

// The one tool of the USB update.
const UpdateProfile& usbUpdate()
{
    for (ConverterType t = 0; t < kConverterTypeCount; ++t)
        if (updateOf(t).path == UpdatePath::Usb)
            return updateOf(t);
    return updateOf(0);
}

// "0x68000": a flash address as the job file writes it (five hexadecimal digits).
QString jobAddress(quint32 address)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(address, 5, 16, QLatin1Char('0')).toUpper();
}

// The parts of a job step that differ between steps; appendOperation() adds the fixed ones.
struct Operation {
    QString fileName;
    QString startAddress;
    // Also turns on Ope_Write_CSS and, in the layout without newBoot, chooses the CSS address.
    bool firmware;  // bank type 1, else 2
    bool readBack;
    // ethernetUpdateJob() sets this for the last step of a job only, whichever steps the flags
    // select.
    bool goToAppAfter;
};

// The element is passed by value, but a QDomElement is a handle to shared data, so the new child
// appears in the caller's document.
void appendOperation(QDomElement operations, const Operation& op, bool newBoot)
{
    QDomElement e = xmlio::appendElement(operations, QStringLiteral("Operation"));
    auto add = [&](const char* name, const QString& value) { xmlio::appendText(e, QLatin1String(name), value); };
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    add("Ope_Protection_Enabled", QString());
    add("Ope_GoToBoot_Before", QStringLiteral("0"));
    add("Ope_GoToApp_Before", QStringLiteral("0"));
    // Stays empty in each step; the device address is written once, as IP_Address_Dev under the
    // root.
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
    // With newBoot, firmware and configuration steps share one CSS address; otherwise each kind
    // has its own.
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
    return updateOf(type).path;
}

// Each flag keeps its position, with "NO" standing in when it is off. Firmware and configuration
// without read-back give "FW NO PW NO ", including the space at the end.
QString updateFlagsText(const UpdateFlags& f)
{
    QString s;
    s += f.firmware ? QStringLiteral("FW ") : QStringLiteral("NO ");
    s += f.readFirmware ? QStringLiteral("FR ") : QStringLiteral("NO ");
    s += f.configuration ? QStringLiteral("PW ") : QStringLiteral("NO ");
    s += f.readConfiguration ? QStringLiteral("PR ") : QStringLiteral("NO ");
    return s;
}

// Has to run before the argument is appended: an empty list is how the first argument is
// recognised, and that one gets no space before it.
void ToolArguments::separate()
{
    if (!list_.isEmpty())
        text_ += QLatin1Char(' ');
}

// The text gets no quotes, so this is for values without spaces. "a b" would be one entry in the
// list but two arguments in the text.
ToolArguments& ToolArguments::plain(const QString& argument)
{
    separate();
    list_.append(argument);
    text_ += argument;
    return *this;
}

// Quotes go into the text only; the list holds the bare path, since its entries are already
// separate. Quotes inside the path are not escaped, which is why prepare() calls
// updateFolderProblem() first.
ToolArguments& ToolArguments::path(const QString& argument)
{
    separate();
    list_.append(argument);
    text_ += QLatin1Char('"') + argument + QLatin1Char('"');
    return *this;
}

QString updateFolderProblem(const QString& appDir, const QString& configDir)
{
    // The application folder is tested first, and only the first folder with a quote is reported.
    // An empty result means neither has one.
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
    // Skipping empty parts drops the space at the end: "FW NO PW NO " gives four arguments, where
    // a plain split would add an empty fifth. The builder is returned so that path() can follow in
    // the same expression.
    for (const QString& f : flagsText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        a.plain(f);
    return a;
}

}  // namespace

bool usesEthernetJobFile(ConverterType type)
{
    return updateOf(type).path == UpdatePath::Ethernet && updateOf(type).jobTitle != nullptr;
}

bool protectionFollowsBacnetType(ConverterType type)
{
    return usesEthernetJobFile(type) && updateOf(type).mstpProtection != nullptr;
}

bool usesNewBootJobFile(ConverterType type)
{
    return usesEthernetJobFile(type) && updateOf(type).newBoot;
}

QString ethernetToolName(ConverterType type)
{
    return QLatin1String(updateOf(type).tool);
}

QString updateToolName(ConverterType type)
{
    return QLatin1String(updateOf(type).tool);
}

QString firmwareImageName(ConverterType type)
{
    return QLatin1String(updateOf(type).firmwareImage);
}

QString ethernetOptionString(const QString& address, const UpdateFlags& flags)
{
    return address + QStringLiteral(" 2007 ") + updateFlagsText(flags);
}

ToolArguments ethernetArguments(ConverterType type, const QString& address, const UpdateFlags& flags,
                                const QString& appDir, const QString& configDir, QChar sep)
{
    const UpdateProfile& t = updateOf(type);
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
    const UpdateProfile& row = updateOf(type);
    QDomDocument doc = xmlio::create(QStringLiteral("Ethernet_Update"));
    if (!usesEthernetJobFile(type))
        return doc;
    QDomElement root = doc.documentElement();
    const bool nb = row.newBoot;
    xmlio::appendText(root, QStringLiteral("Version"), QStringLiteral("1000"));
    xmlio::appendText(root, QStringLiteral("Title"), QLatin1String(row.jobTitle));
    xmlio::appendText(root, QStringLiteral("IP_Address_Dev"), address);
    xmlio::appendText(root, QStringLiteral("Application_Port"), QStringLiteral("10000"));
    xmlio::appendText(root, QStringLiteral("Boot_Port"), QStringLiteral("2008"));
    xmlio::appendText(root, QStringLiteral("Boot_Port_Sec"), QStringLiteral("2007"));
    xmlio::appendText(root, QStringLiteral("Address_Protection"), nb ? QStringLiteral("0x07800")
                                                                     : QStringLiteral("0x78000"));
    QDomElement protections = xmlio::appendElement(root, QStringLiteral("Protections"));
    // The BACnet converter's protection follows its BACnet type (1: MS/TP).
    const char* protection = bacnetType == 1 && row.mstpProtection ? row.mstpProtection : row.protection;
    xmlio::appendText(protections, QStringLiteral("Protection"), QLatin1String(protection));
    QDomElement operations = xmlio::appendElement(root, QStringLiteral("Operations"));

    if (flags.firmware) {
        appendOperation(operations,
                        {joinNativePath(appDir, QStringLiteral("MASTER/") + QLatin1String(row.firmwareImage), sep),
                         QStringLiteral("0x8000"), true, flags.readFirmware, !flags.configuration},
                        nb);
    }
    // The bank files of the type's plan, each at its flash address; the
    // converter starts its application after the last one.
    if (flags.configuration) {
        const QList<bank::BankFilePlan>& banks = converterProfile(type).banks;
        for (qsizetype i = 0; i < banks.size(); ++i)
            appendOperation(operations,
                            {joinNativePath(configDir, QStringLiteral("bin/") + banks[i].fileName, sep),
                             jobAddress(banks[i].flashAddress), false, flags.readConfiguration, i == banks.size() - 1},
                            nb);
    }
    return doc;
}

QString canToolName(ConverterType type)
{
    return QLatin1String(updateOf(type).tool);
}

QString canFirmwareImage(ConverterType type)
{
    return QLatin1String(updateOf(type).firmwareImage);
}

ToolArguments canArguments(ConverterType type, const QString& port, int bitRatePosition, const UpdateFlags& flags,
                           const QString& appDir, const QString& configDir, QChar sep)
{
    ToolArguments a;
    // The bit rate is passed as its position number, not as a rate. Port COM3 at position 2 starts
    // the line with "COM3 2", followed by the four flags and the two paths.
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

// Appends to text without clearing it, so the caller supplies an empty string. The four positions
// match updateFlagsText(), but one readBack covers both halves: UsbFirmware with read-back gives
// "FW FR NO NO ". A choice that is neither of the two named cases selects both halves.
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

QString usbToolName()
{
    return QLatin1String(usbUpdate().tool);
}

QString usbPortArgument(const QString& port)
{
    // A device path such as /dev/ttyUSB0 is passed unchanged. Other names get the Windows device
    // prefix, so COM12 becomes \\.\COM12; Windows needs that form for port numbers from 10 up.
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
        .path(joinNativePath(appDir, QStringLiteral("MASTER/") + QLatin1String(usbUpdate().firmwareImage), sep))
        .path(joinNativePath(configDir, QStringLiteral("bin/"), sep));
}

QString usbCommandLine(ConverterType type, const QString& port, int choice, bool readBack, const QString& appDir,
                       const QString& configDir, QChar sep)
{
    if (updatePathForType(type) != UpdatePath::Usb)
        return {};
    return usbArguments(port, choice, readBack, appDir, configDir, sep).text();
}

// Splits at the first three dots and then checks the parts. The list is filled even on failure:
// "10.0" leaves "10" and "0" and returns false. Only a true result promises four usable octets.
// Spaces around the text and around each part are dropped.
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
    // Takes the whole rest, so a further dot ends up in the fourth part: "1.2.3.4.5" leaves "4.5",
    // which the digit check refuses.
    octets.append(t.mid(from).trimmed());
    for (const QString& o : std::as_const(octets)) {
        bool ok = false;
        const int v = o.toInt(&ok);
        // The digit check rules out signs, so no lower bound is needed; ok catches numbers too
        // large for an int. Leading zeros pass, and "007" counts as 7.
        if (!isDecimalDigits(o) || !ok || v > 255)
            return false;
    }
    return true;
}

Result<int> readBacnetType(const config::Configuration& configuration)
{
    const Result<xmlio::TreeDocument> l = configuration.file(QStringLiteral("pargen.xml"));
    if (!l && l.error().kind == ErrorKind::Missing)
        return 0;
    if (!l)
        return l.error();
    const std::optional<qint64> v = ConfigXml::optionalInt(l->root, QStringLiteral("BACnet_Type"));
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return 0;
    return int(*v);
}
