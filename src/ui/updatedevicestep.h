#pragma once
// "Update Device": compile the open configuration into its bank files, then
// open the update dialog of the converter type. A failed compile shows its
// error and opens nothing.

#include <QWidget>

#include "app/appstate.h"
#include "app/prompter.h"

struct StepContext;

void updateDevice(StepContext& ctx);

// Opens, modally, the update dialog of the converter type (Ethernet, USB or
// CAN) after a successful compile. The update dialogs replace the body.
void openUpdateDialog(AppState& state, QWidget* parent, Prompter& prompter);
