// pragmor-cli: the headless front end of the configurator.

#include <QCoreApplication>
#include <QMap>

#include <cstdio>

#include "app/langtext.h"
#include "cli/command.h"

namespace {

QMap<QString, CliCommand>& commands()
{
    static QMap<QString, CliCommand> m;
    return m;
}

int usage(QTextStream& out)
{
    out << "usage: pragmor-cli COMMAND [ARGS]\n\ncommands:\n";
    for (const CliCommand& c : commands())
        out << "  " << QString::fromUtf8(c.usage).leftJustified(40) << " " << c.summary << "\n";
    out.flush();
    return 2;
}

}  // namespace

CliRegistration::CliRegistration(const CliCommand& c)
{
    commands().insert(QString::fromUtf8(c.name), c);
}

QTextStream& cliOut()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& cliErr()
{
    static QTextStream s(stderr);
    return s;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LangText::fillDefaults();
    QStringList args = app.arguments().mid(1);
    // One command a line, usage and summary separated by a tab (the manual
    // page is made from it).
    if (args == QStringList{QStringLiteral("--command-list")}) {
        for (const CliCommand& c : commands())
            cliOut() << c.usage << "\t" << c.summary << "\n";
        cliOut().flush();
        return 0;
    }
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        const int rc = usage(args.isEmpty() ? cliErr() : cliOut());
        return args.isEmpty() ? rc : 0;
    }
    const QString name = args.takeFirst();
    const auto it = commands().constFind(name);
    if (it == commands().constEnd()) {
        cliErr() << "pragmor-cli: unknown command '" << name << "'\n";
        usage(cliErr());
        return 2;
    }
    const int rc = it->run(args);
    cliOut().flush();
    cliErr().flush();
    return rc;
}
