#pragma once
// The start-up of the configurator up to the creation of the windows: fixed
// folders, settings file, texts of the chosen language, and the remembered
// configuration.

#include "app/appstate.h"
#include "app/settingsfile.h"

// Creates MASTER, PROJECTS, SETTING and LANGUAGE, reads the settings file,
// fills LangText (defaults plus the language file; a missing language falls
// back to English), reopens the remembered configuration and calls set_files.
SettingsSource startUp(AppState& state);
