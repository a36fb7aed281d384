#pragma once
// Configurations: one folder per configuration below AppDir/PROJECTS. Creating
// a new one, listing and opening the existing ones, and reopening the
// remembered one at start-up.

#include <QString>
#include <QStringList>

#include "app/appstate.h"
#include "error/result.h"

// True when `name` is a single usable folder name: not empty, not only blanks,
// not "." or "..", and without / \ : * ? " < > | or control characters.
bool isValidConfigurationName(const QString& name);

// The entry of `dir` whose name equals `name` ignoring letter case (an exact
// match first); empty when there is none.
QString findEntryIgnoringCase(const QString& dir, const QString& name);

// New Configuration: creates PROJECTS/name and PROJECTS/name/bin and makes it
// the open configuration (remembered name as typed, ConfigDir, set_files).
// Fails with 28 (empty or unusable name, folder not creatable) or 29 (a folder
// of that name exists, letter case ignored); nothing changes then.
Result<void> createConfiguration(AppState& state, const QString& typedName);

// The folders of PROJECTS in the order the file system lists them.
QStringList listConfigurations(const AppState& state);

// Name of the open configuration: the last part of ConfigDir below PROJECTS;
// empty when none is open.
QString openConfigurationName(const AppState& state);

// Index of the entry to preselect in the Open Configuration list: the first
// entry equal to `current` ignoring case, else 0; -1 for an empty list.
int preselectedIndex(const QStringList& entries, const QString& current);

// Open Configuration: remembered name "\" + choice, ConfigDir, set_files.
// A folder whose name New Configuration would refuse (a double quote, a
// colon, control characters, only blanks …) is refused with 28 and nothing
// changes: its name would reach the update tools' command lines and the
// settings file.
Result<void> openConfiguration(AppState& state, const QString& choice);

// The folder name inside a remembered name ("\Plant" → "Plant").
QString folderOfRememberedName(const QString& remembered);

// Start-up: puts a backslash in front of a remembered name that has none and
// opens its folder when it exists (else ConfigDir stays the PROJECTS folder);
// then set_files.
void reopenRememberedConfiguration(AppState& state);
