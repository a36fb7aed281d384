#include "ui/update/updatedevicestep.h"

#include <QApplication>
#include <QCursor>

#include "app/steps.h"
#include "compiler/compiler.h"
#include "ui/app/problemsdialog.h"
#include "ui/app/stepactions.h"
#include "ui/update/updatedialogs.h"

void updateDevice(StepContext& ctx)
{
    // Every check first: with errors the list is shown and nothing compiled.
    if (!problemsAllowCompile(ctx))
        return;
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
    openUpdateDialog(ctx);
}
