#pragma once
// LangText: the numbered table of every user-visible text. 2400 entries with
// English defaults built into the program; a language file may replace any of
// the first 2300.

#include <QString>
#include <QStringList>

class LangText {
public:
    static constexpr int kSize = 2400;
    static constexpr int kReplaceableBound = 2300;  // a language file sets 0–2299 only

    // The entry at `index` in the current language ("" outside 0–2399).
    static QString text(int index);
    // The built-in English text at `index`.
    static QString defaultText(int index);

    // Clears the table and enters the English defaults.
    static void fillDefaults();
    // Applies the lines of a language file (already decoded) over the table.
    static void applyLines(const QString& content);
    // Reads, decodes and applies a language file; false when it cannot be read.
    static bool applyFile(const QString& path);
    // Fill defaults, then LANGUAGE/<name>.lng, else LANGUAGE/English.lng (and the
    // name becomes "English"), else the defaults alone.
    static void loadLanguage(const QString& languageDir, QString& languageName);

    // Parses one language-file line; false when the line is to be ignored.
    static bool parseLine(const QString& line, int& index, QString& text);

    static void set(int index, const QString& text);
};

// Short form used throughout the code.
inline QString LT(int index)
{
    return LangText::text(index);
}
