// pragmor-cli eds CONFIGDIR --out FILE [--now YYYY-MM-DDTHH:MM]: the EDS file
// of a CANopen configuration, the same bytes the network editor's "EDS File"
// writes. --now fixes the creation time (local time) so outputs compare.
//   exit 0: written; exit 1: a file cannot be read or the configuration
//   cannot be described (nothing written); exit 2: wrong arguments or a
//   failed write.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "cli/command.h"
#include "generators/eds.h"
#include "xml/xmldoc.h"

namespace {

// Produces the output in three steps: load a model from the folder, render it to bytes with a
// creation time, and write those bytes to the file. Writing comes last, so a folder that cannot be
// loaded leaves an existing output file as it was. Argument mistakes share one helper that adds
// the usage text and returns 2; a load error is the one case that returns 1.
int usageError(const QString& why)
{
    cliErr() << "pragmor-cli eds: " << why << "\n"
             << "usage: pragmor-cli eds CONFIGDIR --out FILE [--now YYYY-MM-DDTHH:MM]\n";
    return 2;
}

int runEds(const QStringList& args)
{
    QString dir, out;
    // The default creation time is the moment of the run, so two runs without --now can render
    // different times.
    QDateTime now = QDateTime::currentDateTime();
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
        if (option && (a == QLatin1String("--out") || a == QLatin1String("--now"))) {
            if (const QString repeated = repeatedOption(seen, a); !repeated.isEmpty())
                return usageError(repeated);
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("%1 needs a value").arg(a));
            // The value is taken as it stands, even when it begins with --, and i moves past it so
            // that the loop does not read it again as a folder.
            const QString value = args.at(++i);
            if (a == QLatin1String("--out")) {
                out = value;
                continue;
            }
            // The quoted T is matched literally and the whole text must fit the pattern, so added
            // seconds or a month 13 give an invalid time, refused just below.
            now = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
            if (!now.isValid())
                return usageError(QStringLiteral("--now needs a time as YYYY-MM-DDTHH:MM, not '%1'").arg(value));
        } else if (option) {
            return usageError(QStringLiteral("unknown option '%1'").arg(a));
        } else if (!haveDir) {
            dir = a;
            // Set even for an empty argument, so a folder after "" is refused as a second one.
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

    const eds::Loaded loaded = eds::loadModel(dir);
    if (!loaded.ok()) {
        // Unlike the other errors, this message goes to standard output, matching its separate
        // exit code 1.
        cliOut() << loaded.error->message() << "\n";
        return 1;
    }
    const QByteArray bytes = eds::render(loaded.model, now);
    QString error;
    if (!xmlio::writeFileAtomically(out, bytes, &error)) {
        cliErr() << "pragmor-cli eds: " << error << "\n";
        return 2;
    }
    cliOut() << QDir::toNativeSeparators(out) << "\t" << bytes.size() << " bytes\n";
    return 0;
}

const CliRegistration reg{{"eds", "eds CONFIGDIR --out FILE [--now YYYY-MM-DDTHH:MM]",
                           "write the CANopen EDS file of a configuration (types 8, 13)", runEds}};

}  // namespace
