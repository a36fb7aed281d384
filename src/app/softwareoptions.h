#pragma once
// The rules of the Software Options dialog: the two internet options with
// their enabling rule, and the language page (list of language files, pages
// of six, flags, the change question).

#include <QString>
#include <QStringList>

#include "app/appstate.h"

class Prompter;

// ---- Connection page --------------------------------------------------------

// What the connection page enables for the given check marks. The second box
// keeps its check mark while disabled.
struct ConnectionEnabling {
    bool updateBoxEnabled = false;    // "Check Updatea When Start the Program"
    bool checkButtonEnabled = false;  // "Check Available Update"
};
ConnectionEnabling connectionEnabling(bool internetChecked, bool updateChecked);

// OK of the dialog: stores both check marks as they stand (a disabled but
// checked second box is stored as set). Returns whether the background check
// is now to run.
bool storeConnectionOptions(Settings& settings, bool internetChecked, bool updateChecked);

// ---- Language page ----------------------------------------------------------

// Language names of the *.lng files in `languageDir`: plain files only (no
// folders, nothing read-only), sorted without regard to letter case. The name
// is the file name without ".lng".
QStringList listLanguages(const QString& languageDir);

// Flag picture of a language: <name>.bmp, else DefaultFlag.bmp, else "".
QString flagPath(const QString& languageDir, const QString& name);

// "Do you want to change the Language from " + current + " to " + chosen + "?"
QString languageChangeQuestion(const QString& current, const QString& chosen);

// "Selected Language : " + name
QString selectedLanguageText(const QString& name);

class LanguagePager {
public:
    static constexpr int kSlots = 6;

    // Rebuilds the list from the folder and goes to page 1.
    void load(const QString& languageDir);
    void setLanguages(const QStringList& names);

    const QStringList& languages() const { return languages_; }
    int page() const { return page_; }  // 1-based
    // Entries / 6 rounded up; 1 for an empty list, so the label reads "Page 1 / 1".
    int pageCount() const;
    // Language names on the current page (0–6).
    QStringList pageEntries() const;
    // "Page" + page + " / " + page count
    QString pageLabel() const;
    bool prevVisible() const { return page_ > 1; }
    bool nextVisible() const { return page_ < pageCount(); }
    void next();
    void prev();

private:
    QStringList languages_;
    int page_ = 1;
};

// A click on a language slot: asks the change question; on Yes sets the
// language name, loads the language and returns true (the caller then
// refreshes every window's texts). No changes nothing.
bool chooseLanguage(AppState& state, const QString& chosen, Prompter& prompter);
