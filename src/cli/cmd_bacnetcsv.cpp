// pragmor-cli bacnet-csv CONFIGDIR --out FILE: the BACnet object map of a
// type 7 configuration, the same bytes the "BACnet Object Map" step writes.
//   exit 0: FILE written
//   exit 2: arguments wrong, BACnet_SetAccess.xml unreadable, FILE not written

#include <QFileInfo>

#include "cli/command.h"
#include "mapping/bacnetmapexport.h"
#include "xml/xmldoc.h"

namespace {

// Takes one folder and one output file from the command line, builds the object map from the
// folder in memory and writes it out only when that succeeded. The arguments are checked before
// the folder is looked at, so a wrong command line touches no file. Argument mistakes go through a
// shared helper that adds the usage text, while folder, map and write errors print just their own
// message; both end with code 2.
int usageError(const QString& why)
{
    cliErr() << "pragmor-cli bacnet-csv: " << why << "\n"
             << "usage: pragmor-cli bacnet-csv CONFIGDIR --out FILE\n";
    return 2;
}

int runBacnetCsv(const QStringList& args)
{
    QString dir;
    QString out;
    // Kept apart from dir so that an empty first argument still counts as the folder: "" followed
    // by cfg is refused as a second folder, and "" alone fails the isEmpty test after the loop.
    bool haveDir = false;
    bool optionsEnded = false;
    QStringList seen;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool option = !optionsEnded && a.startsWith(QLatin1String("--"));
        if (option && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (option && a == QLatin1String("--out")) {
            if (const QString repeated = repeatedOption(seen, a); !repeated.isEmpty())
                return usageError(repeated);
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("--out needs a file name"));
            // Stepping i over the value takes it as it stands, so --out --x names a file called
            // --x.
            out = args.at(++i);
        } else if (option) {
            return usageError(QStringLiteral("unknown option '%1'").arg(a));
        } else if (!haveDir) {
            dir = a;
            haveDir = true;
        } else {
            return usageError(QStringLiteral("more than one configuration folder given"));
        }
    }
    if (dir.isEmpty())
        return usageError(QStringLiteral("no configuration folder given"));
    if (out.isEmpty())
        return usageError(QStringLiteral("no output file given (--out FILE)"));
    if (!QFileInfo(dir).isDir()) {
        cliErr() << dir << ": not a configuration folder\n";
        return 2;
    }
    const mapping::BacnetMapResult map = mapping::bacnetMapOf(dir);
    if (!map.ok()) {
        cliErr() << map.error << "\n";
        return 2;
    }
    QString error;
    if (!xmlio::writeFileAtomically(out, map.bytes, &error)) {
        cliErr() << error << "\n";
        return 2;
    }
    return 0;
}

const CliRegistration reg{{"bacnet-csv", "bacnet-csv CONFIGDIR --out FILE",
                           "write the BACnet object map (CSV) of a type 7 configuration", runBacnetCsv}};

}  // namespace
