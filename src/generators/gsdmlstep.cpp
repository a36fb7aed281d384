// The "PROFINET XML" step: load, ask, write, tell.

#include <QDir>
#include <QFileInfo>

#include "app/appstate.h"
#include "app/prompter.h"
#include "generators/generatedfile.h"
#include "generators/gsdml.h"

namespace gsdml {

QString runStep(const AppState& state, const QDate& today, const StepWindows& windows, Prompter& prompter)
{
    const generated::File& file = generatedFile();
    generated::Inputs inputs;
    inputs.now = QDateTime(today, QTime(12, 0));
    const Result<std::any> loaded = file.load(state.configuration(), inputs);
    if (!loaded) {
        prompter.error(loaded.error().message());
        return {};
    }
    const std::optional<QString> user = windows.askUserPart(fixedFirstPart(), fixedLastPart(today));
    if (!user)
        return {};
    inputs.userPart = *user;
    const QString name = file.fileName(state.configuration(), inputs);
    const std::optional<QString> chosen = windows.chooseFile(name, state.configDir());
    if (!chosen || chosen->isEmpty())
        return {};
    // Only the folder of the chosen path counts: the name is the generated one.
    const QString path = QDir(QFileInfo(*chosen).absolutePath()).filePath(name);
    if (!generated::writeAndTell(file, *loaded, file.render(*loaded, inputs), path, prompter))
        return {};
    return path;
}

}  // namespace gsdml
