// pragmor-cli: the headless front end of the configurator.

#include <QCoreApplication>
#include <QFile>
#include <QMap>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

namespace {

// Standard output as a device of its own (file descriptor 1, unbuffered below
// the text stream), so that a failed write leaves its reason behind. Line ends
// stay as before: on Windows the descriptor's text mode writes LF as CR LF.
QFile& stdoutFile()
{
    static QFile f;
    if (!f.isOpen())
        f.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    return f;
}

// Everything written to standard output reached it; otherwise prints the
// reason to standard error and returns false. A full disk behind
// "map > map.json" or "> /dev/full" is an error, never exit 0.
bool stdoutWritten()
{
    cliOut().flush();
    const bool streamFailed = cliOut().status() != QTextStream::Ok || stdoutFile().error() != QFileDevice::NoError;
    QString reason = stdoutFile().error() != QFileDevice::NoError ? stdoutFile().errorString() : QString();
    // Bytes a command wrote through the C stream.
    errno = 0;
    const bool cFailed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (cFailed && reason.isEmpty() && errno != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    if (!streamFailed && !cFailed)
        return true;
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        reason = QStringLiteral("not every byte could be written");
    cliErr() << "pragmor-cli: standard output cannot be written (" << reason << ")\n";
    cliErr().flush();
    return false;
}

}  // namespace

QTextStream& cliOut()
{
    static QTextStream s(&stdoutFile());
    return s;
}

bool cliWriteBytes(const QByteArray& bytes)
{
    cliOut().flush();
    return stdoutFile().write(bytes) == bytes.size();
}

QString repeatedOption(QStringList& seen, const QString& option)
{
    if (seen.contains(option))
        return QStringLiteral("%1 given more than once").arg(option);
    seen.append(option);
    return {};
}

QStringList afterOptionsEnd(const QStringList& args)
{
    if (!args.isEmpty() && args.first() == QLatin1String("--"))
        return args.mid(1);
    return args;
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
        if (!stdoutWritten())
            return 2;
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
    const bool written = stdoutWritten();
    cliErr().flush();
    return written ? rc : 2;
}
