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

// The MQTT converter has its own communication editor; every other type uses TFpargen.
void setCommunication(StepContext& ctx)
{
    if (converterProfile(ctx.state.type()).settings.editor == SettingsEditor::Mqtt)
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

// A step that opens its dialog with run(prompter).
template <class D>
void runDialog(StepContext& ctx)
{
    dialogOf<D>(ctx).run(ctx.prompter);
}

// A step that shows the stored rows of every slave.
template <class D>
void showOverview(StepContext& ctx)
{
    dialogOf<D>(ctx).showOverview(ctx.prompter);
}

template <class D>
TableDialog* tableDialog(StepContext& ctx)
{
    return &dialogOf<D>(ctx);
}

}  // namespace

const QList<StepAction>& stepActions()
{
    static const QList<StepAction> actions = {
        {Step::NewConfiguration, newConfiguration},
        {Step::OpenConfiguration, openConfiguration},
        {Step::SetCommunication, setCommunication},
        {Step::PingDevice, openPingTest},
        {Step::ProfibusNetwork, profibusNetwork},
        {Step::DefineOffset, runDialog<DefineOffsetDialog>},
        {Step::ProfinetXml,
         [](StepContext& ctx) {
             runProfinetXmlStep(ctx.state, dialogOf<ProfinetNameDialog>(ctx), ctx.window, ctx.prompter);
         }},
        {Step::BacnetAccess, showOverview<BacnetAccessDialog>},
        {Step::SetBdtAccess, runDialog<BdtAccessDialog>, tableDialog<BdtAccessDialog>},
        {Step::BacnetObjectMap, bacnetObjectMap},
        {Step::SetBacnetAccess, runDialog<BacnetMasterAccessStep>},
        {Step::Iec61850Access, showOverview<Iec61850VariablesDialog>},
        {Step::TlsKnownCertificates, runDialog<KnownCertificatesDialog>, tableDialog<KnownCertificatesDialog>},
        {Step::MqttSetTopic, showOverview<MqttTopicsDialog>},
        {Step::UpdateDevice, updateDevice},
    };
    return actions;
}

const StepAction* stepAction(Step step)
{
    for (const StepAction& a : stepActions())
        if (a.step == step)
            return &a;
    return nullptr;
}

void runStep(Step step, StepContext& ctx)
{
    if (stepNeedsConfiguration(step) && !ctx.state.hasConfiguration()) {
        ctx.prompter.message(LT(21));
        return;
    }
    if (const StepAction* a = stepAction(step))
        a->run(ctx);
}

void showSoftwareOptions(StepContext& ctx)
{
    TFSetting& dialog = dialogOf<TFSetting>(ctx);
    dialog.setPrompter(&ctx.prompter);
    dialog.setScheduler(updateCheckSchedulerOf(ctx.window));
    execReopened(dialog);
}
