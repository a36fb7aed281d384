#pragma once
// The one argument parser of the commands that work on configuration
// folders: CONFIGDIR (or several) [--type N] plus each command's own flags
// and options, following the rules of every command (command.h): an option
// is given at most once, "--" ends the options. And the one way such a
// command stops with a reason (cliRefuse).

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/appstate.h"
#include "config/configuration.h"

// A flag ("--all") or an option with a value ("--out FILE").
struct CliOption {
    QString name;
    // What the value is: "--out needs a file name" when it is missing. Empty
    // for a flag.
    QString needs;
    // An empty value is taken as given; otherwise it is refused as missing.
    bool mayBeEmpty = false;
    // The refusal when the option is not given; empty: it may be left out.
    QString missing;
    // The refusal of a value (empty: taken), asked when the option is read.
    std::function<QString(const QString& value)> check;
};

struct CliSyntax {
    QString name;   // "report": "pragmor-cli report: why"
    QString usage;  // the usage line printed under a refusal
    QList<CliOption> options;
    bool type = true;  // --type N, required
    // Configuration folders expected; with more than one, `folderCount` is
    // the refusal of any other number of them.
    int folders = 1;
    QString folderCount;
    // The refusal of a folder that does not exist ("%1" the folder).
    QString notAFolder = QStringLiteral("%1: not a configuration folder");
};

struct ConfigArgs {
    QString dir;                    // the first folder: absolute, cleaned
    QStringList dirs;               // every folder given, absolute, cleaned
    int type = -1;
    QStringList flags;              // the flags given ("--all")
    QMap<QString, QString> values;  // options with a value ("--out" -> path)

    bool has(const char* flag) const { return flags.contains(QLatin1String(flag)); }
    // The configuration as the program would open it.
    AppState state() const;
    // The folder as a configuration of `type` (the one given by default).
    config::Configuration configuration(int type = -1) const;
};

// Parses `args` by `syntax`. On a wrong argument prints "pragmor-cli NAME:
// why" and the usage line to standard error and returns false (exit 2). The
// order of the refusals: an argument as it is read (a repeated or unknown
// option, a missing or refused value, a second folder), then the folders,
// the type, the options that must be given, and last a folder that does not
// exist.
bool parseArgs(const QStringList& args, const CliSyntax& syntax, ConfigArgs& out);
// The same for CONFIGDIR --type N and the command's `flags` and `options`
// (name -> what the value is; a value may not be empty).
bool parseConfigArgs(const QStringList& args, const char* name, const char* usage, const QStringList& flags,
                     const QMap<QString, QString>& options, ConfigArgs& out);
// The usage error of a command: "pragmor-cli NAME: why" and the usage line.
bool configUsageError(const char* name, const char* usage, const QString& why);

// The one way a command stops with a reason: `text` on standard error (on
// standard output where the command has always put it there); returns `code`,
// the command's exit code.
enum class CliStream { Err, Out };
int cliRefuse(const QString& text, int code, CliStream stream = CliStream::Err);
