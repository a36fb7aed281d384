#pragma once
// Runs pragmor-cli (the build's own) and collects its exit code and output:
// every test of the command line goes through here.
//
//   const CliRun r = runPragmorCli({"check", c.dir(), "--type", "7"});
//   QCOMPARE(r.code, 0);
//   runPragmorCli({"table-import", ...}, {.input = csv, .environment = {"PRAGMOR_APPDIR=" + app}});

#include <QByteArray>
#include <QString>
#include <QStringList>

struct CliRun {
    int code = -1;  // -1: did not finish in time, or crashed
    QString out;    // standard output and error as UTF-8 text
    QString err;
    QByteArray outBytes;  // the same, byte for byte
    QByteArray errBytes;
};

struct CliRunOptions {
    QString workingDirectory;  // empty: the test's own
    QString stdoutFile;        // standard output goes to this file (e.g. /dev/full) instead of `out`
    QByteArray input;          // written to standard input, which is then closed
    QStringList environment;   // "NAME=value" set, "NAME" removed, over the test's own environment
    int timeoutMs = 60000;
};

CliRun runPragmorCli(const QStringList& args, const CliRunOptions& options = {});
// The path of the build's pragmor-cli.
QString pragmorCliPath();
