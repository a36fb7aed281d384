#pragma once
// Saving the BACnet object map: the file name rule and the overwrite question
// around the export itself.

#include <QString>

#include <functional>

#include "app/prompter.h"

// The name as confirmed in the save dialog, with ".csv" appended unless it
// already ends in ".csv" (letter case ignored).
QString bacnetMapFileName(const QString& chosen);

// Completes the name, asks 940 (Yes/No/Cancel) when the file exists and calls
// `write` with the full name only for a new file or on Yes. An empty `chosen`
// (dialog cancelled) does nothing. Returns what `write` returned, or false
// when nothing was written.
bool saveBacnetObjectMap(const QString& chosen, Prompter& prompter,
                         const std::function<bool(const QString&)>& write);

// Filter of the save dialog.
QString bacnetMapFilter();
