#pragma once
// The table named by --table, with the file option (--out or --in) both
// table commands need; an error is printed and nothing returned otherwise.

#include <optional>

#include "cli/command.h"
#include "cli/configargs.h"
#include "csv/tablecsv.h"

inline std::optional<tablecsv::Target> tableTarget(const ConfigArgs& a, const char* command, const char* usage,
                                                   const QString& fileOption)
{
    if (!a.values.contains(QStringLiteral("--table")) || !a.values.contains(fileOption)) {
        configUsageError(command, usage, QStringLiteral("--table NAME and %1 FILE are needed").arg(fileOption));
        return std::nullopt;
    }
    const QString name = a.values.value(QStringLiteral("--table"));
    auto target = tablecsv::findTarget(a.type, name);
    if (!target)
        cliErr() << name << ": no table of type " << a.type << " (pragmor-cli table-export --list --type " << a.type
                 << ")\n";
    return target;
}
