#pragma once
// The arguments of the commands that work on a configuration folder:
// CONFIGDIR --type N plus each command's own flags and options.

#include <QMap>
#include <QString>
#include <QStringList>

#include "app/appstate.h"

struct ConfigArgs {
    QString dir;                    // absolute, cleaned
    int type = -1;
    QStringList flags;              // the flags given ("--all")
    QMap<QString, QString> values;  // options with a value ("--out" -> path)

    bool has(const char* flag) const { return flags.contains(QLatin1String(flag)); }
    // The configuration as the program would open it.
    AppState state() const;
};

// Parses `args`; `flags` and `options` are the ones the command knows (an
// option takes a value that may not be empty: "--out" -> "a file name", what
// "--out needs …" says). On a wrong argument prints "pragmor-cli NAME: why"
// and the usage line to stderr and returns false (exit 2); a folder that does
// not exist is reported as "DIR: not a configuration folder".
bool parseConfigArgs(const QStringList& args, const char* name, const char* usage, const QStringList& flags,
                     const QMap<QString, QString>& options, ConfigArgs& out);
// The usage error of a command: "pragmor-cli NAME: why" and the usage line.
bool configUsageError(const char* name, const char* usage, const QString& why);
