#pragma once
// Qt's own texts (the Yes / No / OK / Cancel buttons of the message boxes, the
// file choosers, the context menus of the entries) follow the language the
// user picked, from the Qt translations installed on the system (Debian:
// qt6-translations-l10n). Without them, or for a language Qt does not know,
// they stay English.

#include <QString>

// The locale name ("it", "de", "pt_BR") of a language file name as the
// language list shows it ("Italiano", "Deutsch", "Italian"); empty for
// English and for a name that is not known.
QString localeOfLanguage(const QString& languageName);

// Replaces the Qt translation of the application by the one of `languageName`
// (none for English). True when a translation was loaded.
bool installQtTranslation(const QString& languageName);
