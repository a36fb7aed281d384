// pragmor-cli check CONFIGDIR --type N: the checks the editors run on OK,
// applied to the files stored in a configuration folder.
//   exit 0: every check passed ("OK")
//   exit 1: the first failing check's message, as the editor shows it
//   exit 2: a file is missing or unreadable, or the arguments are wrong

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "cli/command.h"
#include "mapping/configchecks.h"

namespace {

int usageError(const QString& why)
{
    cliErr() << "pragmor-cli check: " << why << "\n"
             << "usage: pragmor-cli check CONFIGDIR --type N\n";
    return 2;
}

int runCheck(const QStringList& args)
{
    QString dir;
    int type = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--type")) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("--type needs a number"));
            bool ok = false;
            type = args.at(++i).toInt(&ok, 10);
            if (!ok || !isValidConverterType(type))
                return usageError(QStringLiteral("converter type must be 0-15, not '%1'").arg(args.at(i)));
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(QStringLiteral("unknown option '%1'").arg(a));
        } else if (dir.isEmpty()) {
            dir = a;
        } else {
            return usageError(QStringLiteral("more than one configuration folder given"));
        }
    }
    if (dir.isEmpty())
        return usageError(QStringLiteral("no configuration folder given"));
    if (type < 0)
        return usageError(QStringLiteral("no converter type given (--type N)"));
    const QFileInfo info(dir);
    if (!info.isDir()) {
        cliErr() << dir << ": not a configuration folder\n";
        return 2;
    }

    const QString abs = QDir::cleanPath(info.absoluteFilePath());
    AppState state(type, QFileInfo(abs).dir().path());
    state.setConfigDir(abs);
    state.set_files();

    const ConfigCheckOutcome out = runConfigChecks(state);
    switch (out.status) {
    case ConfigCheckOutcome::Status::Ok:
        break;
    case ConfigCheckOutcome::Status::Failed:
        cliOut() << out.result.message() << "\n";
        return 1;
    case ConfigCheckOutcome::Status::FileError:
        cliErr() << out.error << "\n";
        return 2;
    }
    cliOut() << "OK\n";
    return 0;
}

const CliRegistration reg{{"check", "check CONFIGDIR --type N",
                           "run the editors' checks on a stored configuration", runCheck}};

}  // namespace
