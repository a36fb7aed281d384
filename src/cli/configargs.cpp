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

config::Configuration ConfigArgs::configuration(int fallbackType) const
{
    return config::Configuration(dir, isValidConverterType(type) ? type : fallbackType);
}

int cliRefuse(const QString& text, int code, CliStream stream)
{
    (stream == CliStream::Out ? cliOut() : cliErr()) << text << "\n";
    return code;
}

bool configUsageError(const char* name, const char* usage, const QString& why)
{
    cliRefuse(QStringLiteral("pragmor-cli %1: %2\nusage: pragmor-cli %3")
                  .arg(QString::fromUtf8(name), why, QString::fromUtf8(usage)),
              2);
    return false;
}

bool parseArgs(const QStringList& args, const CliSyntax& syntax, ConfigArgs& out)
{
    auto fail = [&](const QString& why) {
        return configUsageError(syntax.name.toUtf8().constData(), syntax.usage.toUtf8().constData(), why);
    };
    auto optionOf = [&](const QString& name) -> const CliOption* {
        for (const CliOption& o : syntax.options)
            if (o.name == name)
                return &o;
        return nullptr;
    };
    QStringList dirs;
    bool optionsEnded = false;
    QStringList seen;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool option = !optionsEnded && a.startsWith(QLatin1String("--"));
        if (option && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!option) {
            if (syntax.folders == 1 && !dirs.isEmpty())
                return fail(QStringLiteral("more than one configuration folder given"));
            dirs << a;
            continue;
        }
        const bool isType = syntax.type && a == QLatin1String("--type");
        const CliOption* o = optionOf(a);
        if (!isType && !o)
            return fail(QStringLiteral("unknown option '%1'").arg(a));
        if (const QString repeated = repeatedOption(seen, a); !repeated.isEmpty())
            return fail(repeated);
        if (isType) {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("--type needs a number"));
            bool ok = false;
            out.type = args.at(++i).toInt(&ok, 10);
            if (!ok || !isValidConverterType(out.type))
                return fail(QStringLiteral("converter type must be 0-15, not '%1'").arg(args.at(i)));
        } else if (o->needs.isEmpty()) {
            out.flags.append(a);
        } else {
            if (i + 1 >= args.size() || (args.at(i + 1).isEmpty() && !o->mayBeEmpty))
                return fail(QStringLiteral("%1 needs %2").arg(a, o->needs));
            const QString& value = args.at(++i);
            if (o->check)
                if (const QString refused = o->check(value); !refused.isEmpty())
                    return fail(refused);
            out.values.insert(a, value);
        }
    }
    if (syntax.folders == 1) {
        if (dirs.isEmpty() || dirs.first().isEmpty())
            return fail(QStringLiteral("no configuration folder given"));
    } else if (dirs.size() != syntax.folders) {
        return fail(syntax.folderCount);
    }
    if (syntax.type && !isValidConverterType(out.type))
        return fail(QStringLiteral("no converter type given (--type N)"));
    for (const CliOption& o : syntax.options)
        if (!o.missing.isEmpty() && out.values.value(o.name).isEmpty())
            return fail(o.missing);
    for (QString& d : dirs) {
        const QFileInfo info(d);
        if (!info.isDir()) {
            cliRefuse(syntax.notAFolder.arg(d), 2);
            return false;
        }
        d = QDir::cleanPath(info.absoluteFilePath());
    }
    out.dirs = dirs;
    out.dir = dirs.value(0);
    return true;
}

bool parseConfigArgs(const QStringList& args, const char* name, const char* usage, const QStringList& flags,
                     const QMap<QString, QString>& options, ConfigArgs& out)
{
    CliSyntax syntax;
    syntax.name = QString::fromUtf8(name);
    syntax.usage = QString::fromUtf8(usage);
    for (const QString& f : flags)
        syntax.options << CliOption{f, {}, false, {}, {}};
    for (auto it = options.begin(); it != options.end(); ++it)
        syntax.options << CliOption{it.key(), it.value(), false, {}, {}};
    return parseArgs(args, syntax, out);
}
