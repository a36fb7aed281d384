// pragmor-cli diff CONFIG_A CONFIG_B --type N [--json]: what differs between
// two configurations (A the old, B the new): communication settings (secrets
// masked), slaves, mapping table rows, bank files. Nothing is printed when
// they are equal.
//   exit 0: equal
//   exit 1: they differ (the differences printed)
//   exit 2: a folder or a file in it cannot be read, or the arguments are wrong

#include <QDir>
#include <QFileInfo>

#include "cli/command.h"
#include "cli/configargs.h"
#include "generators/configdiff.h"

namespace {

constexpr const char* kUsage = "diff CONFIG_A CONFIG_B --type N [--json]";

AppState stateOf(const QString& dir, int type)
{
    AppState s(type, QFileInfo(dir).dir().path());
    s.setConfigDir(dir);
    s.set_files();
    return s;
}

int runDiff(const QStringList& args)
{
    QStringList dirs;
    int type = -1;
    bool json = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--type")) {
            bool ok = false;
            type = i + 1 < args.size() ? args.at(++i).toInt(&ok, 10) : -1;
            if (!ok || !isValidConverterType(type))
                return configUsageError("diff", kUsage, QStringLiteral("--type needs a number 0-15")), 2;
        } else if (a == QLatin1String("--json")) {
            json = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return configUsageError("diff", kUsage, QStringLiteral("unknown option '%1'").arg(a)), 2;
        } else {
            dirs << a;
        }
    }
    if (dirs.size() != 2)
        return configUsageError("diff", kUsage, QStringLiteral("two configuration folders are needed")), 2;
    if (type < 0)
        return configUsageError("diff", kUsage, QStringLiteral("no converter type given (--type N)")), 2;
    for (QString& d : dirs) {
        const QFileInfo info(d);
        if (!info.isDir() || !info.isReadable()) {
            cliErr() << d << ": not a configuration folder\n";
            return 2;
        }
        d = QDir::cleanPath(info.absoluteFilePath());
    }
    const configdiff::Result r = configdiff::compare(stateOf(dirs[0], type), stateOf(dirs[1], type));
    if (!r.error.isEmpty()) {
        cliErr() << r.error << "\n";
        return 2;
    }
    if (json)
        cliOut() << QString::fromUtf8(configdiff::toJson(r));
    else
        cliOut() << configdiff::toText(r);
    return r.equal() ? 0 : 1;
}

const CliRegistration reg{{"diff", kUsage, "show what differs between two configurations", runDiff}};

}  // namespace
