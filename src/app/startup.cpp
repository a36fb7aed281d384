#include "app/startup.h"

#include "app/configstore.h"
#include "app/langtext.h"

SettingsSource startUp(AppState& state)
{
    state.createFixedFolders();
    const SettingsSource source = readSettings(state);
    LangText::loadLanguage(state.languageDir(), state.settings.language);
    reopenRememberedConfiguration(state);
    return source;
}
