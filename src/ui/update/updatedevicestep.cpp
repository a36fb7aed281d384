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
    // The compile blocks the window for the moment it takes.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const Result<QList<bank::WrittenFile>> written = bank::CompileConfiguration(ctx.state);
    QApplication::restoreOverrideCursor();
    if (!written) {
        ctx.prompter.error(written.error().message());
        return;
    }
    openUpdateDialog(ctx);
}
