#include "ui/app/stepactions.h"

#include <QFileDialog>

#include "app/langtext.h"
#include "generators/bacnetmap.h"
#include "generators/generatedfile.h"
#include "ui/mapping/defineoffsetdialog.h"
#include "ui/mapping/bacnetaccessdialog.h"
#include "ui/generators/profinetnamedialog.h"
#include "ui/mapping/slavetabledialogs.h"
#include "ui/mapping/tablesteps.h"
#include "ui/mapping/bacnetmasteraccessstep.h"
#include "ui/app/openconfdialog.h"
#include "ui/app/reopen.h"
#include "ui/app/saveprojdialog.h"
#include "ui/params/tfpargen.h"
#include "ui/params/tfpargen2.h"
#include "ui/profibus/tfprofi_network.h"
#include "ui/app/tfsetting.h"
#include "ui/update/updatecheck.h"
#include "ui/update/updatedevicestep.h"
#include "ui/update/updatedialogs.h"

namespace {

void newConfiguration(StepContext& ctx)
{
    TFsaveproj& dialog = dialogOf<TFsaveproj>(ctx);
    dialog.setPrompter(&ctx.prompter);
    if (execReopened(dialog) == QDialog::Accepted && ctx.configurationChanged)
        ctx.configurationChanged();
}

void openConfiguration(StepContext& ctx)
{
    TFOpenConf& dialog = dialogOf<TFOpenConf>(ctx);
    dialog.setPrompter(&ctx.prompter);
    if (execReopened(dialog) == QDialog::Accepted && ctx.configurationChanged)
        ctx.configurationChanged();
}

// Type 15 has its own communication editor; every other type uses TFpargen.
void setCommunication(StepContext& ctx)
{
    if (ctx.state.type() == 15)
        dialogOf<TFParGen2>(ctx).run();
    else
        dialogOf<TFpargen>(ctx).run();
}

void profibusNetwork(StepContext& ctx)
{
    TFPROFI_Network& dialog = dialogOf<TFPROFI_Network>(ctx);
    dialog.setPrompter(&ctx.prompter);
    dialog.execute();
}

void bacnetObjectMap(StepContext& ctx)
{
    const generated::File& map = bacnetmap::generatedFile();
    QFileDialog dialog(ctx.window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(ctx.state.configDir());
    dialog.setNameFilter(map.filter({}));
    // The overwrite question is our own (940), asked after ".csv" is added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = generated::targetOf(map, dialog.selectedFiles().first(), false, ctx.prompter);
    if (!path.isEmpty())
        generated::save(map, ctx.state.configuration(), {}, path, ctx.prompter);
}

}  // namespace

void runStep(Step step, StepContext& ctx)
{
    if (stepNeedsConfiguration(step) && !ctx.state.hasConfiguration()) {
        ctx.prompter.message(LT(21));
        return;
    }
    switch (step) {
    case Step::NewConfiguration: newConfiguration(ctx); break;
    case Step::OpenConfiguration: openConfiguration(ctx); break;
    case Step::SetCommunication: setCommunication(ctx); break;
    case Step::PingDevice: openPingTest(ctx); break;
    case Step::ProfibusNetwork: profibusNetwork(ctx); break;
    case Step::DefineOffset: dialogOf<DefineOffsetDialog>(ctx).run(ctx.prompter); break;
    case Step::ProfinetXml: runProfinetXmlStep(ctx.state, dialogOf<ProfinetNameDialog>(ctx), ctx.window, ctx.prompter); break;
    case Step::BacnetAccess: dialogOf<BacnetAccessDialog>(ctx).showOverview(ctx.prompter); break;
    case Step::SetBdtAccess: dialogOf<BdtAccessDialog>(ctx).run(ctx.prompter); break;
    case Step::BacnetObjectMap: bacnetObjectMap(ctx); break;
    case Step::SetBacnetAccess: dialogOf<BacnetMasterAccessStep>(ctx).run(ctx.prompter); break;
    case Step::Iec61850Access: dialogOf<Iec61850VariablesDialog>(ctx).showOverview(ctx.prompter); break;
    case Step::TlsKnownCertificates: dialogOf<KnownCertificatesDialog>(ctx).run(ctx.prompter); break;
    case Step::MqttSetTopic: dialogOf<MqttTopicsDialog>(ctx).showOverview(ctx.prompter); break;
    case Step::UpdateDevice: updateDevice(ctx); break;
    }
}

void showSoftwareOptions(StepContext& ctx)
{
    TFSetting& dialog = dialogOf<TFSetting>(ctx);
    dialog.setPrompter(&ctx.prompter);
    dialog.setScheduler(updateCheckSchedulerOf(ctx.window));
    execReopened(dialog);
}
