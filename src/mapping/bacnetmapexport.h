#pragma once
// CSV map of the BACnet objects of a type 7 configuration.

#include <QString>

#include "app/appstate.h"
#include "app/prompter.h"

// Writes the object map of the open configuration to `fileName` (full path,
// already confirmed by the user). Returns true when the file was written.
bool exportBacnetObjectMap(const AppState& state, const QString& fileName, Prompter& prompter);
