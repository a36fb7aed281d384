#include "app/langtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

#include "app/langtext_defaults.h"
#include "app/textcodec.h"
#include "error/error.h"

namespace {

// An Error's text number is a text of this table (error/error.h): whoever
// links the table renders errors in the current language.
[[maybe_unused]] const bool errorTextsRegistered = (Error::setTextSource(&LangText::text), true);

std::array<QString, LangText::kSize>& table()
{
    static std::array<QString, LangText::kSize> t;
    return t;
}

const std::array<QString, LangText::kSize>& defaults()
{
    static const std::array<QString, LangText::kSize> d = [] {
        std::array<QString, LangText::kSize> out;
        // The blank is not a null string, so entry 0 counts as filled after fillDefaults() even if
        // no default is listed for it.
        out.fill(QStringLiteral(" "));
        for (const LangTextDefault& e : langTextDefaults()) {
            if (e.index >= 0 && e.index < LangText::kSize)
                out[e.index] = QString::fromUtf8(e.text);
        }
        return out;
    }();
    return d;
}

bool isBlankOrControl(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// Unlike QString::trimmed() this also cuts control characters such as NUL from both ends.
QString trimBlanksAndControls(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlankOrControl(s[b]))
        ++b;
    while (e > b && isBlankOrControl(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

constexpr QChar kPilcrow(0x00B6);

}  // namespace

QString LangText::text(int index)
{
    if (index < 0 || index >= kSize)
        return {};
    const QString& t = table()[index];
    // An empty table (before the first fill) still answers with the defaults.
    return t.isNull() ? defaults()[index] : t;
}

QString LangText::defaultText(int index)
{
    if (index < 0 || index >= kSize)
        return {};
    return defaults()[index];
}

void LangText::fillDefaults()
{
    table() = defaults();
}

void LangText::set(int index, const QString& text)
{
    if (index < 0 || index >= kSize)
        return;
    // Without this fill, a text set at index 5 would be lost when a later applyLines() found entry
    // 0 null and entered the defaults.
    if (table()[0].isNull())
        fillDefaults();
    table()[index] = text;
}

// STR12 = ¶ Hello ¶ /#/ note gives index 12 and the text " Hello ": the comment goes first, then
// the pilcrows, and the blanks they enclose stay. index and text are written only when the result
// is true.
bool LangText::parseLine(const QString& rawLine, int& index, QString& text)
{
    const QString line = trimBlanksAndControls(rawLine);
    if (!line.startsWith(QLatin1String("STR")))
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    // The index is the text between "STR" and the first "=", trimmed.
    const QString number = line.mid(3, eq - 3).trimmed();
    if (number.isEmpty())
        return false;
    // Refuses signs such as +5, which toInt() would accept.
    for (QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 0 || n >= kReplaceableBound)
        return false;

    QString t = trimBlanksAndControls(line.mid(eq + 1));
    // The comment is cut before the pilcrows are looked at, so a /#/ between two pilcrows ends the
    // text too.
    const qsizetype comment = t.indexOf(QLatin1String("/#/"));
    if (comment >= 0)
        t = trimBlanksAndControls(t.left(comment));
    if (t.startsWith(kPilcrow)) {
        t.remove(0, 1);
        const qsizetype end = t.indexOf(kPilcrow);
        if (end >= 0)
            t.truncate(end);
    } else {
        // Without a leading pilcrow the text ends before the first one: Open¶x gives Open.
        const qsizetype cut = t.indexOf(kPilcrow);
        if (cut >= 0)
            t.truncate(cut);
    }
    // An empty value is ignored, so the entry keeps the text it had.
    if (t.isEmpty())
        return false;
    index = n;
    text = t;
    return true;
}

void LangText::applyLines(const QString& content)
{
    if (table()[0].isNull())
        fillDefaults();
    const QStringList lines = content.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // When an index occurs twice, the later line wins.
    for (const QString& line : lines) {
        int index = 0;
        QString t;
        if (parseLine(line, index, t))
            table()[index] = t;
    }
}

bool LangText::applyFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    applyLines(decodeText(f.readAll()));
    return true;
}

void LangText::loadLanguage(const QString& languageDir, QString& languageName)
{
    fillDefaults();
    const QDir dir(languageDir);
    const QString chosen = dir.filePath(languageName + QStringLiteral(".lng"));
    if (!languageName.isEmpty() && QFileInfo(chosen).isFile()) {
        applyFile(chosen);
        return;
    }
    // The caller's variable is changed so that it names the fallback, even when no English file
    // exists and the defaults stand alone.
    languageName = QStringLiteral("English");
    const QString english = dir.filePath(QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile())
        applyFile(english);
}
