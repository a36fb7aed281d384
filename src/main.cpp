// One executable per converter type: CONVERTER_TYPE is fixed at build time.

#include <QApplication>

#include "app/appdir.h"
#include "app/appstate.h"
#include "app/catalogue.h"
#include "app/startup.h"
#include "ui/app/mainwindow.h"

#ifndef CONVERTER_TYPE
#define CONVERTER_TYPE 0
#endif

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The task-bar title. Set as the application name, not the display name,
    // which some window systems would append to every window title.
    QApplication::setApplicationName(applicationTitle());
    // Installed, AppDir is the user's data folder: the first start gives it
    // the installed language files (a failure leaves the defaults, as a
    // missing language file does).
    const AppDirChoice dir = chooseAppDir(currentAppDirInputs());
    if (dir.installed)
        seedAppDir(dir.appDir, dir.seedFrom);
    AppState state(CONVERTER_TYPE, dir.appDir);
    startUp(state);
    TFPragmoreFirmWare window(state);
    window.show();
    return app.exec();
}
