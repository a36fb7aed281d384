/*
 * Works out what the options dialog shows and stores, without touching a window itself. Language
 * names run from listLanguages through LanguagePager::load to pageEntries, and a picked name goes
 * to chooseLanguage, which changes the state only after a Yes. The pager keeps page_ between 1 and
 * pageCount(): setLanguages resets it, and next and prev stop at the ends.
 */
#include "app/softwareoptions.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "app/langtext.h"
#include "app/qttranslation.h"
#include "app/prompter.h"

ConnectionEnabling connectionEnabling(bool internetChecked, bool updateChecked)
{
    ConnectionEnabling e;
    e.updateBoxEnabled = internetChecked;
    // Both marks are needed, because the second box can be checked while it is disabled.
    e.checkButtonEnabled = e.updateBoxEnabled && updateChecked;
    return e;
}

bool storeConnectionOptions(Settings& settings, bool internetChecked, bool updateChecked)
{
    settings.internetEnabled = internetChecked;
    settings.updateCheckEnabled = updateChecked;
    return settings.internetEnabled && settings.updateCheckEnabled;
}

QStringList listLanguages(const QString& languageDir)
{
    static const QString kSuffix = QStringLiteral(".lng");
    QDir dir(languageDir);
    // Case-sensitive: the language is loaded again as <name>.lng, so a listed
    // entry must be found under exactly that name.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.lng")},
                                                  QDir::Files | QDir::CaseSensitive, QDir::NoSort);
    QStringList names;
    for (const QFileInfo& fi : files) {
        // The exact suffix is required here because the same number of characters is chopped off
        // below.
        if (!fi.isFile() || !fi.fileName().endsWith(kSuffix))
            continue;
        // Read-only: the owner may not write it (permission bits, not access(),
        // so the answer is the same for every user).
        if (!(fi.permissions() & QFileDevice::WriteOwner))
            continue;
        const QString name = fi.fileName().chopped(kSuffix.size());
        // A file named just ".lng" would give an empty language name.
        if (!name.isEmpty())
            names.append(name);
    }
    // The files arrive unsorted. Names that differ only in letter case are settled by the plain
    // comparison, so "English" stands before "english" every time.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString flagPath(const QString& languageDir, const QString& name)
{
    const QDir dir(languageDir);
    const QString own = dir.filePath(name + QStringLiteral(".bmp"));
    if (QFileInfo(own).isFile())
        return own;
    const QString fallback = dir.filePath(QStringLiteral("DefaultFlag.bmp"));
    if (QFileInfo(fallback).isFile())
        return fallback;
    return {};
}

QString languageChangeQuestion(const QString& current, const QString& chosen)
{
    return LT(384) + current + LT(385) + chosen + LT(386);
}

QString selectedLanguageText(const QString& name)
{
    return LT(371) + name;
}

void LanguagePager::load(const QString& languageDir)
{
    setLanguages(listLanguages(languageDir));
}

void LanguagePager::setLanguages(const QStringList& names)
{
    languages_ = names;
    // The old page number might lie beyond the end of a shorter list.
    page_ = 1;
}

int LanguagePager::pageCount() const
{
    const int n = int(languages_.size());
    // Rounds up: 6 names give 11 / 6 = 1 page, 13 names give 18 / 6 = 3.
    return n == 0 ? 1 : (n + kSlots - 1) / kSlots;
}

QStringList LanguagePager::pageEntries() const
{
    // Page 2 starts at index 6; mid() stops at the end of the list, so the last page may be
    // shorter.
    return languages_.mid((page_ - 1) * kSlots, kSlots);
}

QString LanguagePager::pageLabel() const
{
    return LT(372) + QString::number(page_) + LT(373) + QString::number(pageCount());
}

void LanguagePager::next()
{
    if (page_ < pageCount())
        ++page_;
}

void LanguagePager::prev()
{
    if (page_ > 1)
        --page_;
}

bool chooseLanguage(AppState& state, const QString& chosen, Prompter& prompter)
{
    if (!prompter.yesNo(languageChangeQuestion(state.settings.language, chosen)))
        return false;
    // Set before the two calls below, which take the new name from the settings.
    state.settings.language = chosen;
    LangText::loadLanguage(state.languageDir(), state.settings.language);
    installQtTranslation(state.settings.language);
    return true;
}
