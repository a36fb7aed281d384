#pragma once
// The configurator's own settings file in AppDir: remembered configuration,
// device IP address, language and the two internet flags. Read at start-up
// (XML file, else the older INI file, else defaults), written at close and
// after Software Options.

#include <QString>

#include "app/appstate.h"
#include "error/result.h"

enum class SettingsSource {
    Xml,        // read from the XML settings file
    Ini,        // read from the older INI file
    Defaults,   // neither file exists
    Malformed,  // the XML file exists but cannot be read as XML: defaults
};

// Fills state.settings from the settings file of the type.
SettingsSource readSettings(AppState& state);
// Same, from explicit paths (tests, tools).
SettingsSource readSettingsFrom(Settings& out, const QString& xmlPath, const QString& iniPath);

// The document written by Save_Setting.
QByteArray settingsDocument(const Settings& s);

// Writes the settings file, replacing it. A file that is there but is not
// well-formed XML is first kept as "<name>.bak" beside it; when that copy
// cannot be made the file is left alone and that is the error.
Result<void> Save_Setting(const AppState& state);
Result<void> saveSettingsTo(const Settings& s, const QString& xmlPath);

// The path of the older INI file that belongs to an XML settings path.
QString iniPathFor(const QString& xmlPath);
