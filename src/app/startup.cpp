/*
 * Runs start-up in a fixed order: the settings must be read before the language loads, because
 * they name it.
 */
#include "app/startup.h"

#include "app/configstore.h"
#include "app/langtext.h"
#include "app/qttranslation.h"

SettingsSource startUp(AppState& state)
{
    state.createFixedFolders();
    const SettingsSource source = readSettings(state);
    LangText::loadLanguage(state.languageDir(), state.settings.language);
    installQtTranslation(state.settings.language);
    reopenRememberedConfiguration(state);
    return source;
}
