// pragmor: the launcher of the sixteen configurators. Without arguments it
// shows the converter types; `--type N` starts the configurator of type N.

#include <QApplication>
#include <QCommandLineParser>

#include "app/appdir.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/launcher.h"
#include "app/settingsfile.h"
#include "ui/app/launcherwindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(applicationTitle());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Starts the configurator of one converter type. Without --type it lists the sixteen types;\n"
        "the one started last is selected."));
    parser.addHelpOption();
    const QCommandLineOption typeOption(QStringLiteral("type"),
                                        QStringLiteral("Start the configurator of converter type <N> (0-15)."),
                                        QStringLiteral("N"));
    parser.addOption(typeOption);
    parser.process(app);

    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString choiceFile = launcher::defaultChoiceFile();

    // The texts in the language of the last converter's settings.
    AppState state(launcher::lastType(choiceFile), chooseAppDir(currentAppDirInputs()).appDir);
    readSettings(state);
    LangText::loadLanguage(state.languageDir(), state.settings.language);

    if (parser.isSet(typeOption)) {
        const auto type = launcher::parseType(parser.value(typeOption));
        if (!type) {
            fprintf(stderr, "pragmor: --type takes a converter type from 0 to 15, not \"%s\"\n",
                    qPrintable(parser.value(typeOption)));
            return 2;
        }
        launcher::rememberType(choiceFile, *type);
        const QString error = launcher::startType(exeDir, *type);
        if (!error.isEmpty()) {
            fprintf(stderr, "pragmor: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }

    LauncherWindow window(choiceFile, [&](ConverterType t) { return launcher::startType(exeDir, t); });
    window.exec();
    return 0;
}
