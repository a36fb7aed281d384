/*
 * Turns the arguments of a folder-based command into a ConfigArgs, and that into an AppState.
 * parseConfigArgs walks the list once and writes type, flags and values into the caller's struct
 * as it meets them; dir comes last, once the folder is known to exist. The struct is therefore
 * complete only after a true return. Usage refusals pass through configUsageError, whose false
 * becomes the parser's own result.
 */
#include "cli/configargs.h"

#include <QDir>
#include <QFileInfo>

#include "cli/command.h"

AppState ConfigArgs::state() const
{
    // The second argument is the parent folder: "/a/conf" gives "/a". This needs dir without a
    // trailing slash, since "/a/conf/" would give "/a/conf".
    AppState s(type, QFileInfo(dir).dir().path());
    s.setConfigDir(dir);
    s.set_files();
    return s;
}

bool configUsageError(const char* name, const char* usage, const QString& why)
{
    cliErr() << "pragmor-cli " << name << ": " << why << "\n"
             << "usage: pragmor-cli " << usage << "\n";
    return false;
}

bool parseConfigArgs(const QStringList& args, const char* name, const char* usage, const QStringList& flags,
                     const QMap<QString, QString>& options, ConfigArgs& out)
{
    auto fail = [&](const QString& why) { return configUsageError(name, usage, why); };
    QString dir;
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
        // Only known options are remembered, so an unknown one is refused below by its own
        // message.
        if (option && (a == QLatin1String("--type") || flags.contains(a) || options.contains(a))) {
            if (const QString repeated = repeatedOption(seen, a); !repeated.isEmpty())
                return fail(repeated);
        }
        if (!option) {
            if (haveDir)
                return fail(QStringLiteral("more than one configuration folder given"));
            dir = a;
            haveDir = true;
        } else if (a == QLatin1String("--type")) {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("--type needs a number"));
            bool ok = false;
            // Stepping i past the number keeps the loop from taking it for the folder.
            out.type = args.at(++i).toInt(&ok, 10);
            if (!ok || !isValidConverterType(out.type))
                return fail(QStringLiteral("converter type must be 0-15, not '%1'").arg(args.at(i)));
        } else if (flags.contains(a)) {
            out.flags.append(a);
        } else if (options.contains(a)) {
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty())
                return fail(QStringLiteral("%1 needs %2").arg(a, options.value(a)));
            out.values.insert(a, args.at(++i));
        } else {
            return fail(QStringLiteral("unknown option '%1'").arg(a));
        }
    }
    // Also refuses a folder given as an empty argument, which sets haveDir but leaves dir empty.
    if (dir.isEmpty())
        return fail(QStringLiteral("no configuration folder given"));
    if (out.type < 0)
        return fail(QStringLiteral("no converter type given (--type N)"));
    const QFileInfo info(dir);
    if (!info.isDir()) {
        cliErr() << dir << ": not a configuration folder\n";
        return false;
    }
    out.dir = QDir::cleanPath(info.absoluteFilePath());
    return true;
}
