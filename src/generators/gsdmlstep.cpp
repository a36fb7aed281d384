// The "PROFINET XML" step: collect, ask, write, tell.

#include <QDir>
#include <QFileInfo>

#include "app/appstate.h"
#include "app/prompter.h"
#include "generators/gsdml.h"
#include "xml/xmldoc.h"

namespace gsdml {

QString runStep(const AppState& state, const QDate& today, const StepWindows& windows, Prompter& prompter)
{
    // The reading and checking come before any question, so a configuration that cannot be
    // described stops here with its error and no window opens.
    const Collected c = collect(state.files().pargen, state.files().netProfi);
    if (!c.ok()) {
        prompter.error(c.error);
        return {};
    }
    const std::optional<QString> user = windows.askUserPart(fixedFirstPart(), fixedLastPart(today));
    if (!user)
        return {};
    const QString name = fileName(*user, today);
    const std::optional<QString> chosen = windows.chooseFile(name, state.configDir());
    if (!chosen || chosen->isEmpty())
        return {};
    // Only the folder of the chosen path counts: the name is the generated one.
    const QString folder = QFileInfo(*chosen).absolutePath();
    // Picking /out/my.xml therefore writes to /out under the generated name; the typed name and
    // its ending are dropped.
    const QString path = QDir(folder).filePath(name);
    QString error;
    if (!xmlio::writeFileAtomically(path, render(c.model), &error)) {
        prompter.error(notCreatedMessage(error));
        return {};
    }
    // Totals above the limit do not stop the step. The file is already written at this point, and
    // they only add to the final message and turn it into a warning.
    const Totals t = totals(c.model);
    const QString message = createdMessage(name, QDir::toNativeSeparators(folder), t);
    if (t.exceeded())
        prompter.warning(message);
    else
        prompter.information(message);
    return path;
}

}  // namespace gsdml
