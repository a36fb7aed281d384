// pragmor-cli update-plan: what the update dialog of a converter type would
// hand to its update tool, without starting anything.

#include <QDir>

#include "cli/command.h"
#include "update/updatetools.h"
#include "xml/xmldoc.h"

namespace {

int runUpdatePlan(const QStringList& args)
{
    if (args.size() < 4) {
        cliErr() << "usage: pragmor-cli update-plan TYPE APPDIR CONFIGDIR ADDRESS|PORT [BITRATE-POSITION]\n";
        return 2;
    }
    bool ok = false;
    const int type = args[0].toInt(&ok);
    if (!ok || !isValidConverterType(type)) {
        cliErr() << "error: converter type must be 0-15\n";
        return 2;
    }
    const QString appDir = QDir::cleanPath(QDir(args[1]).absolutePath());
    const QString configDir = QDir::cleanPath(QDir(args[2]).absolutePath());
    const QString target = args[3];
    const UpdateFlags all;
    switch (updatePathForType(type)) {
    case UpdatePath::Ethernet:
        cliOut() << QDir(appDir).filePath(ethernetToolName(type)) << "\n";
        if (usesEthernetJobFile(type))
            cliOut() << QString::fromUtf8(xmlio::toBytes(ethernetUpdateJob(type, target, all, 0, appDir, configDir)));
        else
            cliOut() << ethernetCommandLine(type, target, all, appDir, configDir) << "\n";
        return 0;
    case UpdatePath::Can: {
        const int bitRate = args.size() > 4 ? args[4].toInt(&ok) : 0;
        if (args.size() > 4 && (!ok || bitRate < 0 || bitRate >= kCanBitRateCount)) {
            cliErr() << "error: bit-rate position must be 0-11\n";
            return 2;
        }
        cliOut() << QDir(appDir).filePath(canToolName(type)) << "\n"
                 << canCommandLine(type, target, bitRate, all, appDir, configDir) << "\n";
        return 0;
    }
    case UpdatePath::Usb:
        cliOut() << QDir(appDir).filePath(usbToolName()) << "\n"
                 << usbCommandLine(type, target, UsbFirmwareAndConfiguration, true, appDir, configDir) << "\n";
        return 0;
    }
    return 1;
}

const CliRegistration reg{{"update-plan", "update-plan TYPE APPDIR CONFIGDIR ADDRESS|PORT [BITRATE-POSITION]",
                           "show the update tool and the command line or job file of a type (nothing is started)",
                           runUpdatePlan}};

}  // namespace
