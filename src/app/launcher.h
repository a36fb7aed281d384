#pragma once
// The launcher `pragmor`: one entry per converter type, each starting the
// configurator of that type (pragmor-typeN, in the launcher's own folder),
// and the remembered last choice.

#include <QString>
#include <QStringList>
#include <optional>

#include "app/catalogue.h"
#include "error/result.h"

namespace launcher {

// "pragmor-type7" (with ".exe" on Windows).
QString typeExecutableName(ConverterType type);
// The configurator of `type` in the folder `launcherDir`.
QString typeExecutablePath(const QString& launcherDir, ConverterType type);

// The line of the list: "CF31800  BACnet / PROFIBUS Master - Converter".
QString entryText(ConverterType type);

// The value of --type: a decimal number 0–15, blanks around it allowed.
std::optional<ConverterType> parseType(const QString& text);

// The file that remembers the last choice (QStandardPaths::AppConfigLocation).
QString defaultChoiceFile();
// The type remembered in `path`; 0 when the file is missing or holds no type.
ConverterType lastType(const QString& path);
// Remembers `type`; the error gives the reason when it cannot be written.
Result<void> rememberType(const QString& path, ConverterType type);

// Starts the configurator of `type` from `launcherDir` as a process of its own
// (argument list, no shell). Empty on success, else the message to show.
QString startType(const QString& launcherDir, ConverterType type);

}  // namespace launcher
