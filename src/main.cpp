// One executable per converter type: CONVERTER_TYPE is fixed at build time.

#include <QApplication>
#include <QMainWindow>

#include "app/appstate.h"
#include "app/catalogue.h"
#include "app/langtext.h"

#ifndef CONVERTER_TYPE
#define CONVERTER_TYPE 0
#endif

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(applicationTitle());
    AppState state(CONVERTER_TYPE, defaultAppDir());
    state.createFixedFolders();
    LangText::fillDefaults();
    QMainWindow w;
    w.setWindowTitle(windowTitle(state.type()));
    w.show();
    return app.exec();
}
