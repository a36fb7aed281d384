#pragma once
// Runs pragmor-cli (the build's own) and collects its exit code and output.

#include <QString>
#include <QStringList>

struct CliRun {
    int code = -1;  // -1: did not finish or crashed
    QString out;
    QString err;
};

struct CliRunOptions {
    QString workingDirectory;  // empty: the test's own
    QString stdoutFile;        // standard output goes to this file (e.g. /dev/full) instead of `out`
};

CliRun runPragmorCli(const QStringList& args, const CliRunOptions& options = {});
