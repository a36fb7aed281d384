/*
 * Maps a language name to a locale and swaps the application's Qt translator to match.
 * installQtTranslation() takes out the former translator, looks up the name with
 * localeOfLanguage() and loads the qtbase texts for it. The static pointer behind current() owns
 * the installed translator, which has to live as long as it is installed because the application
 * does not take ownership.
 */
#include "app/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Language file names (native and English spellings, compared without regard
// to case) and their locales.
struct LanguageLocale {
    // Held as UTF-8 and decoded that way for the comparison, as several names have letters outside
    // ASCII.
    const char* name;
    // Empty for English, which then takes the same path as an unknown name: no translator is
    // loaded.
    const char* locale;
};
// clang-format off
const LanguageLocale kLanguages[] = {
    {"English", ""},        {"Italiano", "it"},   {"Italian", "it"},
    {"Deutsch", "de"},      {"German", "de"},     {"Français", "fr"},
    {"Francais", "fr"},     {"French", "fr"},     {"Español", "es"},
    {"Espanol", "es"},      {"Spanish", "es"},    {"Português", "pt_PT"},
    {"Portugues", "pt_PT"}, {"Portuguese", "pt_PT"}, {"Nederlands", "nl"},
    {"Dutch", "nl"},        {"Polski", "pl"},     {"Polish", "pl"},
    {"Čeština", "cs"},      {"Cestina", "cs"},    {"Czech", "cs"},
    {"Magyar", "hu"},       {"Hungarian", "hu"},  {"Svenska", "sv"},
    {"Swedish", "sv"},      {"Dansk", "da"},      {"Danish", "da"},
    {"Suomi", "fi"},        {"Finnish", "fi"},    {"Türkçe", "tr"},
    {"Turkce", "tr"},       {"Turkish", "tr"},    {"Русский", "ru"},
    {"Russian", "ru"},      {"Українська", "uk"}, {"Ukrainian", "uk"},
    {"Slovenčina", "sk"},   {"Slovak", "sk"},     {"Slovenščina", "sl"},
    {"Slovenian", "sl"},    {"Български", "bg"},  {"Bulgarian", "bg"},
    {"Hrvatski", "hr"},     {"Croatian", "hr"},   {"Català", "ca"},
    {"Catalan", "ca"},      {"Galego", "gl"},     {"Galician", "gl"},
    {"日本語", "ja"},        {"Japanese", "ja"},   {"한국어", "ko"},
    {"Korean", "ko"},       {"中文", "zh_CN"},     {"Chinese", "zh_CN"},
    {"Norsk", "nn"},        {"Norwegian", "nn"},  {"Latviešu", "lv"},
    {"Latvian", "lv"},      {"עברית", "he"},      {"Hebrew", "he"},
    {"العربية", "ar"},      {"Arabic", "ar"},     {"فارسی", "fa"},
    {"Persian", "fa"},
};
// clang-format on

std::unique_ptr<QTranslator>& current()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

QString localeOfLanguage(const QString& languageName)
{
    const QString name = languageName.trimmed();
    // The whole name must match apart from case, so deutsch gives de. Accents do count, which is
    // why Français and Francais are both listed.
    for (const LanguageLocale& l : kLanguages)
        if (QString::compare(name, QString::fromUtf8(l.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(l.locale);
    return {};
}

bool installQtTranslation(const QString& languageName)
{
    // Done before the returns below, so a change to English or to an unknown name also ends the
    // former translation.
    if (current()) {
        QCoreApplication::removeTranslator(current().get());
        current().reset();
    }
    const QString locale = localeOfLanguage(languageName);
    if (locale.isEmpty() || !QCoreApplication::instance())
        return false;
    auto translator = std::make_unique<QTranslator>();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // For the locale it this finds qtbase_it.qm in Qt's translations folder. On failure the new
    // translator is freed on return and current() stays empty.
    if (!translator->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"), dir))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Moving the unique_ptr does not move the translator itself, so the address given to
    // installTranslator() stays valid.
    current() = std::move(translator);
    return true;
}
