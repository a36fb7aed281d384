#pragma once
// What the update dialogs tell the user around an update tool: which of the
// files the update needs are missing (checked when the dialog opens and again
// before the tool starts), and how the tool's run ended.

#include <QString>

#include "app/catalogue.h"
#include "update/startprogram.h"

// The update tool of `type` in `appDir` and, when `firmwareNeeded`, its
// firmware image in `appDir`/MASTER: a message naming each missing file and
// the folder it must be put in; empty when both are there.
QString missingUpdateFilesMessage(ConverterType type, const QString& appDir, bool firmwareNeeded);

// How a tool run is reported.
struct ToolRunReport {
    enum class Kind {
        Success,       // exit code 0
        Failure,       // another exit code (or a crash)
        StillRunning,  // the wait ended, the tool goes on by itself
        NotStarted,    // missing or refused by the system (reported at the start)
    };
    Kind kind = Kind::NotStarted;
    QString text;  // the message to show; empty for NotStarted
};
ToolRunReport toolRunReport(const ProgramRun& run);
