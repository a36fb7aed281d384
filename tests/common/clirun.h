#pragma once
// Runs pragmor-cli (the build's own) and collects its exit code and output.

#include <QString>
#include <QStringList>

struct CliRun {
    int code = -1;  // -1: did not finish or crashed
    QString out;
    QString err;
};

CliRun runPragmorCli(const QStringList& args);
