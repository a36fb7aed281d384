// pragmor-cli gsdml CONFIGDIR --out DIR [--name USERPART] [--now YYYY-MM-DD]:
// the PROFINET XML file of a configuration, as the "PROFINET XML" step writes
// it, without dialogs. Prints the path of the written file.
//   exit 0: written (a warning about the data lengths goes to stderr)
//   exit 1: refused (the user part, or a slave of the network)
//   exit 2: wrong arguments, or the file cannot be written

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "app/langtext.h"
#include "cli/command.h"
#include "generators/gsdml.h"
#include "xml/xmldoc.h"

namespace {

// Parses the arguments in one pass, then writes one XML file and turns the outcome into an exit
// code. The user part is checked before the two configuration files are collected, and the output
// folder is created only after both steps succeed, so a refusal leaves nothing new on disk. The
// data totals are taken after the write, so exceeding them gives a warning and still exit code 0.
// Standard output carries just the path, while messages go to the error stream, so a script can
// capture the path.
int usageError(const QString& why)
{
    cliErr() << "pragmor-cli gsdml: " << why << "\n"
             << "usage: pragmor-cli gsdml CONFIGDIR --out DIR [--name USERPART] [--now YYYY-MM-DD]\n";
    return 2;
}

int runGsdml(const QStringList& args)
{
    QString configDir, outDir, userPart;
    QDate date = QDate::currentDate();
    bool haveDir = false;
    bool optionsEnded = false;
    QStringList seen;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        // After a lone "--" this is false for the remaining arguments, so a folder whose name
        // begins with two dashes can still be given.
        const bool option = !optionsEnded && a.startsWith(QLatin1String("--"));
        if (option && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Just the three known names are tested for repetition; an unknown option falls through to
        // the last branch and is refused there.
        if (option && (a == QLatin1String("--out") || a == QLatin1String("--name") || a == QLatin1String("--now"))) {
            if (const QString repeated = repeatedOption(seen, a); !repeated.isEmpty())
                return usageError(repeated);
        }
        if (!option) {
            if (haveDir)
                return usageError(QStringLiteral("more than one configuration folder given"));
            configDir = a;
            haveDir = true;
        } else if (a == QLatin1String("--out")) {
            if (!hasValue)
                return usageError(QStringLiteral("--out needs a folder"));
            outDir = args.at(++i);
        } else if (a == QLatin1String("--name")) {
            if (!hasValue)
                return usageError(QStringLiteral("--name needs the user part of the file name"));
            userPart = args.at(++i);
        } else if (a == QLatin1String("--now")) {
            if (!hasValue)
                return usageError(QStringLiteral("--now needs a date YYYY-MM-DD"));
            date = QDate::fromString(args.at(++i), Qt::ISODate);
            // The index has already moved on to the value, so the message quotes the date text and
            // not "--now". The year bounds keep the year at four digits.
            if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
                return usageError(QStringLiteral("'%1' is not a date YYYY-MM-DD").arg(args.at(i)));
        } else {
            return usageError(QStringLiteral("unknown option '%1'").arg(a));
        }
    }
    // Catches a missing argument as well as one given as an empty string, which sets haveDir but
    // leaves nothing to open.
    if (configDir.isEmpty())
        return usageError(QStringLiteral("no configuration folder given"));
    if (outDir.isEmpty())
        return usageError(QStringLiteral("no output folder given (--out DIR)"));
    if (!QFileInfo(configDir).isDir()) {
        cliErr() << "pragmor-cli gsdml: " << configDir << " is not a folder\n";
        return 2;
    }

    // Without --name the user part is still empty here, so userPartError also decides whether an
    // empty one is acceptable.
    if (const auto refused = gsdml::userPartError(userPart)) {
        cliErr() << *refused << "\n";
        return 1;
    }
    const QDir config(configDir);
    const gsdml::Collected c =
        gsdml::collect(config.filePath(QStringLiteral("pargen.xml")), config.filePath(QStringLiteral("Net_Profi.xml")));
    if (!c.ok()) {
        cliErr() << c.error << "\n";
        return 1;
    }
    if (!QDir().mkpath(outDir)) {
        cliErr() << gsdml::notCreatedMessage(QStringLiteral("%1 cannot be created").arg(outDir)) << "\n";
        return 2;
    }
    const QString path = QDir(outDir).filePath(gsdml::fileName(userPart, date));
    QString error;
    if (!xmlio::writeFileAtomically(path, gsdml::render(c.model), &error)) {
        cliErr() << gsdml::notCreatedMessage(error) << "\n";
        return 2;
    }
    const gsdml::Totals t = gsdml::totals(c.model);
    if (t.exceeded())
        cliErr() << gsdml::totalsWarning(t) << "\n";
    cliOut() << QDir::toNativeSeparators(path) << "\n";
    return 0;
}

const CliRegistration reg{{"gsdml", "gsdml CONFIGDIR --out DIR [--name USERPART] [--now YYYY-MM-DD]",
                           "write the PROFINET XML file (GSDML) of a configuration", runGsdml}};

}  // namespace
