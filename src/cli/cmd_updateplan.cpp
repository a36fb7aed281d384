// pragmor-cli update-plan: what the update dialog of a converter type would
// hand to its update tool, without starting anything. The options set the
// dialog's choices; an option the type's dialog does not offer is refused.

#include <QDir>

#include <optional>

#include "app/langtext.h"
#include "cli/command.h"
#include "app/texthelpers.h"
#include "update/updatetools.h"
#include "xml/xmldoc.h"

namespace {

// Works out and prints the tool and the command line or job file for a device update.
// parseArguments separates options from positional arguments and notes in a list which dialog each
// option belongs to. That list can be judged only later, in runUpdatePlan, because the type is
// itself a positional argument and may follow the options. After the checks on count, folders and
// target, the type's update path selects the function that builds the output. Wrong arguments end
// with 2, an unreadable BACnet type with 1.
constexpr const char* kUsage =
    "usage: pragmor-cli update-plan TYPE APPDIR CONFIGDIR ADDRESS|PORT [BITRATE-POSITION] [OPTIONS]\n"
    "  Ethernet and CAN types: --no-fw --no-read-fw --no-conf --no-read-conf\n"
    "  CAN types (10, 12): BITRATE-POSITION 0-11 (default 0, \"Search Baudrate\")\n"
    "  USB type (13): --usb-choice 0|1|2 (firmware + configuration, firmware, configuration), --no-read-back\n"
    "  type 7: --bacnet-type N (default: BACnet_Type of CONFIGDIR/pargen.xml)\n";

// The choices of the update dialogs, as the options set them.
struct PlanOptions {
    UpdateFlags flags;  // Ethernet and CAN check boxes, all ticked at first
    int usbChoice = UsbFirmwareAndConfiguration;
    bool usbReadBack = true;
    // Stays unset without --bacnet-type, and that is what makes type 7 read pargen.xml. When set,
    // it holds 0 or 1.
    std::optional<int> bacnetType;
    // The position gives the meaning: type, program folder, configuration folder, address or port,
    // and for CAN the bit-rate position.
    QStringList positional;
};

enum class OptionFor { EthernetOrCan, Usb, BacnetType };

bool offered(OptionFor f, ConverterType type)
{
    switch (f) {
    case OptionFor::EthernetOrCan: return updatePathForType(type) != UpdatePath::Usb;
    case OptionFor::Usb: return updatePathForType(type) == UpdatePath::Usb;
    case OptionFor::BacnetType: return protectionFollowsBacnetType(type);
    }
    return false;
}

// Returns the exit code so that callers can refuse in one statement. In parseArguments the same
// int becomes a filled optional, which means refusal.
int usageError(const QString& text)
{
    cliErr() << "error: " << text << "\n" << kUsage;
    return 2;
}

// Takes the options apart from the positional arguments. Returns the exit
// code of a refusal, or nothing when every argument was understood.
std::optional<int> parseArguments(const QStringList& args, PlanOptions& o, QList<OptionFor>& used)
{
    bool optionsEnded = false;
    QStringList seen;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (optionsEnded || !a.startsWith(QLatin1String("--"))) {
            o.positional.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = a;
        std::optional<QString> value;
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        if (eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
        }
        if (const QString repeated = repeatedOption(seen, name); !repeated.isEmpty())
            return usageError(repeated);
        const auto takeValue = [&]() -> std::optional<QString> {
            if (value)
                return value;
            if (i + 1 < args.size())
                return args.at(++i);
            return std::nullopt;
        };
        const auto flag = [&](bool& target, OptionFor f) -> std::optional<int> {
            if (value)
                return usageError(QStringLiteral("%1 takes no value").arg(name));
            target = false;
            used.append(f);
            return std::nullopt;
        };
        std::optional<int> refused;
        if (name == QLatin1String("--no-fw")) {
            refused = flag(o.flags.firmware, OptionFor::EthernetOrCan);
        } else if (name == QLatin1String("--no-read-fw")) {
            refused = flag(o.flags.readFirmware, OptionFor::EthernetOrCan);
        } else if (name == QLatin1String("--no-conf")) {
            refused = flag(o.flags.configuration, OptionFor::EthernetOrCan);
        } else if (name == QLatin1String("--no-read-conf")) {
            refused = flag(o.flags.readConfiguration, OptionFor::EthernetOrCan);
        } else if (name == QLatin1String("--no-read-back")) {
            refused = flag(o.usbReadBack, OptionFor::Usb);
        } else if (name == QLatin1String("--usb-choice")) {
            const std::optional<QString> v = takeValue();
            bool ok = false;
            const int c = v ? v->toInt(&ok) : -1;
            if (!ok || c < 0 || c > 2 || v->trimmed() != *v)
                return usageError(QStringLiteral("--usb-choice must be 0, 1 or 2"));
            o.usbChoice = c;
            used.append(OptionFor::Usb);
        } else if (name == QLatin1String("--bacnet-type")) {
            const std::optional<QString> v = takeValue();
            const std::optional<qint64> n = v ? parseConfigInteger(*v) : std::nullopt;
            if (!n)
                return usageError(QStringLiteral("--bacnet-type must be an integer"));
            // Only 1 (MS/TP) changes the plan; any other value is "not 1".
            o.bacnetType = *n == 1 ? 1 : 0;
            used.append(OptionFor::BacnetType);
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(a));
        }
        if (refused)
            return refused;
    }
    return std::nullopt;
}

int runUpdatePlan(const QStringList& args)
{
    PlanOptions o;
    QList<OptionFor> used;
    if (const std::optional<int> refused = parseArguments(args, o, used))
        return *refused;
    const QStringList& p = o.positional;
    if (p.size() < 4) {
        cliErr() << kUsage;
        return 2;
    }
    bool ok = false;
    const int type = p[0].toInt(&ok);
    if (!ok || !isValidConverterType(type)) {
        cliErr() << "error: converter type must be 0-15\n";
        return 2;
    }
    const UpdatePath path = updatePathForType(type);
    const qsizetype positionalCount = path == UpdatePath::Can ? 5 : 4;
    if (p.size() > positionalCount)
        return usageError(QStringLiteral("unexpected argument %1").arg(p.at(positionalCount)));
    for (OptionFor f : std::as_const(used)) {
        if (!offered(f, type)) {
            const char* what = f == OptionFor::EthernetOrCan ? "the Ethernet and CAN update dialogs (not type 13)"
                               : f == OptionFor::Usb        ? "the USB update dialog (type 13)"
                                                            : "type 7";
            return usageError(QStringLiteral("this option is offered only by %1").arg(QLatin1String(what)));
        }
    }

    // An empty folder would silently become the current folder.
    if (p[1].isEmpty())
        return usageError(QStringLiteral("APPDIR is empty"));
    if (p[2].isEmpty())
        return usageError(QStringLiteral("CONFIGDIR is empty"));
    // The Ethernet dialog always hands over an address (its four octet boxes).
    if (path == UpdatePath::Ethernet && p[3].trimmed().isEmpty())
        return usageError(QStringLiteral("ADDRESS is empty; the Ethernet update needs the device's IP address"));

    const QString appDir = QDir::cleanPath(QDir(p[1]).absolutePath());
    const QString configDir = QDir::cleanPath(QDir(p[2]).absolutePath());
    const QString target = p[3];
    // The program never opens such a configuration, and a quote would split
    // the tool's command line into other arguments.
    if (const QString problem = updateFolderProblem(appDir, configDir); !problem.isEmpty()) {
        cliErr() << "error: " << problem << "\n";
        return 2;
    }

    switch (path) {
    case UpdatePath::Ethernet: {
        const QString tool = QDir(appDir).filePath(ethernetToolName(type));
        if (!usesEthernetJobFile(type)) {
            cliOut() << tool << "\n" << ethernetCommandLine(type, target, o.flags, appDir, configDir) << "\n";
            return 0;
        }
        int bacnetType = 0;
        if (protectionFollowsBacnetType(type)) {
            // As "Update Device" hands it over after the compile.
            const Result<int> stored =
                o.bacnetType ? Result<int>(*o.bacnetType) : readBacnetType(config::Configuration(configDir, type));
            if (!stored) {
                cliErr() << "error: " << stored.error().message() << "\n";
                return 1;
            }
            bacnetType = *stored;
        }
        cliOut() << tool << "\n" << QString::fromUtf8(
            xmlio::toBytes(ethernetUpdateJob(type, target, o.flags, bacnetType, appDir, configDir)));
        return 0;
    }
    case UpdatePath::Can: {
        const int bitRate = p.size() > 4 ? p[4].toInt(&ok) : 0;
        if (p.size() > 4 && (!ok || bitRate < 0 || bitRate >= kCanBitRateCount)) {
            cliErr() << "error: bit-rate position must be 0-11\n";
            return 2;
        }
        // The dialog's Next refuses an empty port list (#969).
        if (target.isEmpty()) {
            cliErr() << "error: " << LT(969) << "\n";
            return 2;
        }
        cliOut() << QDir(appDir).filePath(canToolName(type)) << "\n"
                 << canCommandLine(type, target, bitRate, o.flags, appDir, configDir) << "\n";
        return 0;
    }
    case UpdatePath::Usb:
        cliOut() << QDir(appDir).filePath(usbToolName()) << "\n"
                 << usbCommandLine(type, target, o.usbChoice, o.usbReadBack, appDir, configDir) << "\n";
        return 0;
    }
    return 1;
}

const CliRegistration reg{{"update-plan",
                           "update-plan TYPE APPDIR CONFIGDIR ADDRESS|PORT [BITRATE-POSITION] [OPTIONS]",
                           "show the update tool and the command line or job file of a type (nothing is started)",
                           runUpdatePlan}};

}  // namespace
