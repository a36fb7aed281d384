#include "mapping/bacnetmapexport.h"

#include "app/steps.h"

bool exportBacnetObjectMap(const AppState& state, const QString& fileName, Prompter& prompter)
{
    Q_UNUSED(state);
    Q_UNUSED(fileName);
    prompter.information(notAvailableText());
    return false;
}
