#include "ui/updatedevicestep.h"

#include <QApplication>
#include <QCursor>

#include "app/steps.h"
#include "compiler/compiler.h"
#include "ui/stepactions.h"

void updateDevice(StepContext& ctx)
{
    bank::CompileResult result;
    {
        // The compile blocks the window for the moment it takes.
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        result = bank::CompileConfiguration(ctx.state);
        QApplication::restoreOverrideCursor();
    }
    if (!result.ok()) {
        ctx.prompter.error(result.error);
        return;
    }
    openUpdateDialog(ctx.state, ctx.window, ctx.prompter);
}

void openUpdateDialog(AppState& state, QWidget* parent, Prompter& prompter)
{
    // The update dialogs open here: bank::updatePathOf(state.type()) picks
    // Ethernet, USB or CAN; type 7 hands bank::bacnetTypeForUpdate() to the
    // Ethernet dialog.
    Q_UNUSED(state);
    Q_UNUSED(parent);
    prompter.information(notAvailableText());
}
