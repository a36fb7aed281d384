#pragma once
// pragmor-cli subcommands. Each lives in its own file and registers itself:
//   static const CliRegistration reg{{"gsd", "gsd FILE", "…", runGsd}};
// The commands of the generated files are made from their registry
// (cmd_generated.cpp).

#include <QStringList>
#include <QTextStream>

#include <functional>

struct CliCommand {
    const char* name;
    const char* usage;    // e.g. "gsd FILE"
    const char* summary;  // one line
    std::function<int(const QStringList& args)> run;  // args after the command name; returns the exit code
};

struct CliRegistration {
    explicit CliRegistration(const CliCommand& c);
};

// Rules every command's arguments follow: an option is given at most once
// (a repeated one is refused, never silently taken last), and "--" ends the
// options: every argument after it is a plain one, even one starting "--".
// Returns the refusal ("--out given more than once"), or nothing when
// `option` is seen for the first time (it is remembered in `seen`).
QString repeatedOption(QStringList& seen, const QString& option);
// `args` without a leading "--" (commands whose arguments are all plain).
QStringList afterOptionsEnd(const QStringList& args);

// Standard output and standard error. Whatever a command writes to standard
// output is checked once it has finished: a failed write turns its exit code
// into 2, with the reason on standard error.
QTextStream& cliOut();
QTextStream& cliErr();
// Raw bytes to standard output, after the text written so far.
bool cliWriteBytes(const QByteArray& bytes);
