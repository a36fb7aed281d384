#pragma once
// pragmor-cli subcommands. Each lives in its own file and registers itself:
//   static const CliRegistration reg{{"gsd", "gsd FILE", "…", runGsd}};

#include <QStringList>
#include <QTextStream>

struct CliCommand {
    const char* name;
    const char* usage;    // e.g. "gsd FILE"
    const char* summary;  // one line
    int (*run)(const QStringList& args);  // args after the command name; returns the exit code
};

struct CliRegistration {
    explicit CliRegistration(const CliCommand& c);
};

QTextStream& cliOut();
QTextStream& cliErr();
