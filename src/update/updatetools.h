#pragma once
// What the update dialogs hand to the external update tools: which tool each
// converter type uses, the command-line texts, and the job file of the
// Ethernet update tool.

#include <QDir>
#include <QDomDocument>
#include <QString>
#include <QStringList>

#include "app/catalogue.h"
#include "config/configuration.h"

// Which update dialog a converter type uses (UpdatePath is declared with the
// catalogue).
UpdatePath updatePathForType(ConverterType type);

// The four update options (write firmware, read it back, write the
// configuration, read it back).
struct UpdateFlags {
    bool firmware = true;
    bool readFirmware = true;
    bool configuration = true;
    bool readConfiguration = true;
};
// "FW " or "NO ", "FR " or "NO ", "PW " or "NO ", "PR " or "NO ".
QString updateFlagsText(const UpdateFlags& flags);

// The arguments an update tool receives and the command-line text that
// carries them: the arguments joined by one blank, each path in double quotes
// (the tools expect the quotes even around a path without blanks). Split by
// the Windows rules, the text gives the list back as long as no argument
// holds a double quote; the tools' own parsing has no escape for one, so a
// folder holding one is refused before anything is built (updateFolderProblem).
class ToolArguments {
public:
    ToolArguments& plain(const QString& argument);
    ToolArguments& path(const QString& argument);
    const QStringList& list() const { return list_; }
    const QString& text() const { return text_; }

private:
    void separate();
    QStringList list_;
    QString text_;
};

// Empty when AppDir and ConfigDir can be handed to an update tool; else the
// error text naming the folder that holds a double quote (it would split the
// tool's command line into other arguments).
QString updateFolderProblem(const QString& appDir, const QString& configDir);

// ---- Ethernet ------------------------------------------------------------

// The tools of the update, the images they load and the form of their
// arguments are facts of the converter's profile (`UpdateProfile`).

// The Ethernet update of `type` hands a job file to Ethernet_Update.exe.
bool usesEthernetJobFile(ConverterType type);
// The job file's protection value follows BACnet_Type of the settings (1: MS/TP).
bool protectionFollowsBacnetType(ConverterType type);
// … in the form of the newer boot loader.
bool usesNewBootJobFile(ConverterType type);

// File name, in AppDir, of the tool the Ethernet dialog starts for `type`.
QString ethernetToolName(ConverterType type);
inline QString ethernetJobFileName() { return QStringLiteral("Ethernet_Update.xml"); }

// The address, " 2007 " and the four flags.
QString ethernetOptionString(const QString& address, const UpdateFlags& flags);
// The option string followed by the quoted firmware path, one blank and the
// quoted configuration argument (types without the job file).
ToolArguments ethernetArguments(ConverterType type, const QString& address, const UpdateFlags& flags,
                                const QString& appDir, const QString& configDir, QChar sep = QDir::separator());
QString ethernetCommandLine(ConverterType type, const QString& address, const UpdateFlags& flags,
                            const QString& appDir, const QString& configDir, QChar sep = QDir::separator());

// The job file Ethernet_Update.xml of a type that uses one: the firmware, then
// every bank file of the type's plan at its flash address. `bacnetType`
// matters only where the protection follows it.
QDomDocument ethernetUpdateJob(ConverterType type, const QString& address, const UpdateFlags& flags,
                               int bacnetType, const QString& appDir, const QString& configDir,
                               QChar sep = QDir::separator());

// ---- CAN -----------------------------------------------------------------

// The CAN update's tool and image.
QString canToolName(ConverterType type);
QString canFirmwareImage(ConverterType type);
// Bit-rate list entries by position (the position is what the tool receives).
constexpr int kCanBitRateCount = 12;
constexpr int kCanBitRateFirstText = 949;  // "Search Baudrate", then 5000 … 1000000
// Port text, blank, bit-rate position, blank, flags, quoted firmware path and
// blank, quoted bin folder with its closing separator.
ToolArguments canArguments(ConverterType type, const QString& port, int bitRatePosition, const UpdateFlags& flags,
                           const QString& appDir, const QString& configDir, QChar sep = QDir::separator());
QString canCommandLine(ConverterType type, const QString& port, int bitRatePosition, const UpdateFlags& flags,
                       const QString& appDir, const QString& configDir, QChar sep = QDir::separator());

// ---- USB -----------------------------------------------------------------

enum UsbChoice { UsbFirmwareAndConfiguration = 0, UsbFirmware = 1, UsbConfiguration = 2 };
// Appends the four flags of `choice` to `text`.
void Update_Options(QString& text, int choice, bool readBack);
// The device argument: "\\.\" + port for a port name (COM5) or an empty one;
// a device path of a system without COM names (/dev/ttyACM0) as it stands.
QString usbPortArgument(const QString& port);
// The tool of the type that updates over USB (USB_32400_Update.exe).
QString usbToolName();
// The command line of the USB update; empty for a type that updates otherwise
// (nothing is started).
ToolArguments usbArguments(const QString& port, int choice, bool readBack, const QString& appDir,
                           const QString& configDir, QChar sep = QDir::separator());
QString usbCommandLine(ConverterType type, const QString& port, int choice, bool readBack, const QString& appDir,
                       const QString& configDir, QChar sep = QDir::separator());

// ---- shared --------------------------------------------------------------

// The tool (in AppDir) and the firmware image (in AppDir/MASTER) that the
// update of `type` hands over, whichever dialog it uses.
QString updateToolName(ConverterType type);
QString firmwareImageName(ConverterType type);

// Takes a dotted address text apart: trims it, splits it at the first three
// dots (each part trimmed); true when there were three dots and all four parts
// are integers 0–255. `octets` receives the four parts as trimmed.
bool Valid_IP(const QString& text, QStringList& octets);

// BACnet_Type of pargen.xml, parsed as the compiler parses it (decimal or 0x
// hexadecimal, blanks around it allowed): 0 when the file or the element is
// missing or the text is not a number. A value outside the int range reads as
// 0 too: only 1 (MS/TP) changes what the update tool receives. An error
// when the file is there but cannot be read (a folder or a pipe in its
// place, a malformed file).
Result<int> readBacnetType(const config::Configuration& configuration);
