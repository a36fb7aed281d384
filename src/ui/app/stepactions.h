#pragma once
// What each button of the main window's step column does: one entry per
// step in stepActions(), which runStep() looks up.

#include <QWidget>

#include <functional>

#include "app/appstate.h"
#include "app/prompter.h"
#include "app/steps.h"

class TFPragmoreFirmWare;

struct StepContext {
    AppState& state;
    QWidget* window;    // parent of every dialog opened from a step
    Prompter& prompter;
    std::function<void()> configurationChanged;  // refreshes the configuration label
};

class TableDialog;

// What a button of the step column does: one entry per step (stepActions()).
// A step whose dialog is a table editor also gives that dialog, so that a
// problem of its table opens it on the row.
struct StepAction {
    Step step;
    void (*run)(StepContext& ctx);
    TableDialog* (*tableDialog)(StepContext& ctx) = nullptr;
};

// Every step's action, in the order of the Step enumeration.
const QList<StepAction>& stepActions();
// The action of `step`; null for a step nothing registers.
const StepAction* stepAction(Step step);

// Runs the action of `step`. Buttons that work inside a configuration first
// refuse with "Project not valid" (21) while none is open.
void runStep(Step step, StepContext& ctx);

// The Software Options dialog (the "Options" button, where the type's profile
// offers it). The main window saves its settings file after it returns.
void showSoftwareOptions(StepContext& ctx);

// The one instance of dialog D of this window: created on first use as a
// child of the window and reused afterwards (D takes AppState& and a parent).
template <class D>
D& dialogOf(StepContext& ctx)
{
    D* d = ctx.window->findChild<D*>(QString(), Qt::FindDirectChildrenOnly);
    if (!d)
        d = new D(ctx.state, ctx.window);
    return *d;
}
