// pragmor-cli lng-template / lng-check: the language-file template made from the
// built-in English texts, and a checker for a translator's language file.
//
// The template lists every entry a language file can change (0-2299) that holds
// a text, one "STRn = text" line each, grouped under comment lines naming the
// dialog that shows them. A text with a leading or trailing blank is written
// between two pilcrows so that the blanks survive the loader's trimming.

#include <QFile>
#include <QRegularExpression>

#include <utility>

#include "app/langtext.h"
#include "app/textcodec.h"
#include "cli/command.h"
#include "xml/xmldoc.h"

namespace {

// Writes a language-file template and checks a finished language file. templateBytes walks the
// replaceable indexes in numeric order, skips blank texts, and uses sectionOf for the headings and
// protect for texts with blanks at an edge; runTemplate sends the bytes to a file or to standard
// output. runCheck decodes a file, splits it into lines and hands each one to LangText::parseLine,
// which alone decides what counts as an entry. For a refused line that starts with STR, rejection
// then works out a reason to print.
constexpr QChar kPilcrow(0x00B6);

// Both bounds are inclusive, so a single index has first equal to last. Ranges may overlap:
// 1010-1013 lies inside 990-1081 and must stay above it in the table, or index 1011 would be filed
// under "CAN frames".
struct Section {
    int first;
    int last;
    const char* title;
};

// Which dialog shows an index. The first matching row wins, so the short lists
// that sit inside a wider range come first.
const Section kSections[] = {
    {711, 712, "Main window"},
    {874, 874, "Main window"},
    {940, 940, "Main window"},
    {1103, 1105, "Main window"},
    {0, 21, "Main window"},
    {22, 29, "New Configuration"},
    {30, 34, "Open Configuration"},
    {97, 107, "Test ping"},
    {108, 117, "PROFINET XML file name"},
    {118, 146, "Define offset"},
    {147, 162, "Update over Ethernet"},
    {396, 396, "PROFIBUS network"},
    {875, 877, "PROFIBUS network"},
    {977, 989, "PROFIBUS network"},
    {163, 191, "PROFIBUS network"},
    {192, 202, "PROFIBUS master options"},
    {941, 943, "PROFIBUS device"},
    {203, 346, "PROFIBUS device"},
    {347, 366, "Move module, add user parameters, add module"},
    {367, 391, "Software options"},
    {392, 395, "Reserved captions"},
    {397, 409, "Communication settings"},
    {937, 939, "BACnet objects"},
    {1082, 1083, "BACnet objects"},
    {410, 440, "BACnet objects"},
    {441, 449, "BACnet engineering unit picker"},
    {450, 472, "BACnet engineering unit categories"},
    {473, 710, "BACnet engineering units"},
    {713, 774, "PDO access"},
    {775, 873, "SDO client and server access"},
    {878, 936, "BACnet client access"},
    {944, 969, "Update over CAN"},
    {970, 976, "Communication settings"},
    {1010, 1013, "Table rows (delete, copy, paste)"},
    {990, 1081, "CAN frames"},
    {35, 96, "Communication settings"},
    {1084, 1141, "Communication settings"},
    {1200, 1238, "Update over USB"},
    {1300, 1329, "Broadcast distribution table"},
    {1400, 1451, "IEC 61850 variables"},
    {1500, 1521, "TLS known certificates"},
    {1600, 1602, "Table rows (delete, copy, paste)"},
    {1603, 1605, "Reserved captions"},
    {1700, 1805, "Communication settings (MQTT)"},
    {1856, 1875, "PROFINET XML file"},
    {2040, 2099, "Table editors, problems list"},
    {2100, 2198, "MQTT topics"},
    {2200, 2271, "Reserved captions"},
    {2272, 2272, "Table rows (delete, copy, paste)"},
    {2273, 2277, "TLS known certificates"},
    {2280, 2289, "BACnet objects"},
};

// Gives an empty string for an index that no row covers, such as 1150.
QString sectionOf(int index)
{
    for (const Section& s : kSections) {
        if (index >= s.first && index <= s.last)
            return QString::fromLatin1(s.title);
    }
    return {};
}

// The text as it must stand after "STRn = " so that loading gives it back.
QString protect(const QString& text)
{
    // The empty test must come first, because front() and back() need at least one character. For
    // example, " ms" gets a pilcrow on each side, while "ms" is returned as it is.
    const bool blankAtEdge = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    return blankAtEdge ? kPilcrow + text + kPilcrow : text;
}

// An entry worth listing: it has a text, and that text survives a round trip
// through a language file line.
bool listable(const QString& text)
{
    // A text made up of blanks counts as no text, so such an index gets no line in the template.
    return !text.trimmed().isEmpty();
}

// Builds the whole template in memory, so that a file and standard output receive the same bytes.
QByteArray templateBytes()
{
    QStringList lines;
    lines << QStringLiteral("; Pragmor language file: English (the built-in texts).")
          << QStringLiteral("; Copy this file to <Language>.lng and translate the text after each \"=\".")
          << QStringLiteral("; One entry per line: STRn = text. Lines that do not start with STR are comments.")
          << QStringLiteral("; Keep the %1 around a text whose leading or trailing blanks matter; "
                            "\"/#/\" starts a comment inside a line.")
                 .arg(kPilcrow)
          << QStringLiteral("; A line left out keeps the English text. Entries 2300 and above cannot be changed.");
    QString current;
    for (int i = 0; i < LangText::kReplaceableBound; ++i) {
        const QString text = LangText::defaultText(i);
        if (!listable(text))
            continue;
        const QString section = sectionOf(i);
        // A heading is written whenever the section changes, not once per title. Since the indexes
        // run in numeric order, one title can head several groups: "Communication settings" covers
        // 35-96 and comes back at 397.
        if (section != current) {
            lines << QString() << QStringLiteral("; --- %1 ---").arg(section);
            current = section;
        }
        // The index is filled in first and the text last, so a marker such as %1 inside the text
        // is kept and not replaced by a later arg().
        lines << QStringLiteral("STR%1 = %2").arg(i).arg(protect(text));
    }
    // These three bytes are the UTF-8 byte order mark. join() puts line breaks only between lines,
    // so the last line gets its own below.
    QByteArray out("\xEF\xBB\xBF");
    out += lines.join(QStringLiteral("\r\n")).toUtf8();
    out += "\r\n";
    return out;
}

int runTemplate(const QStringList& allArgs)
{
    const QStringList args = afterOptionsEnd(allArgs);
    if (args.size() > 1) {
        cliErr() << "usage: pragmor-cli lng-template [FILE]\n";
        return 2;
    }
    const QByteArray bytes = templateBytes();
    if (args.isEmpty()) {
        cliWriteBytes(bytes);
        return 0;
    }
    if (const Result<void> written = xmlio::writeFileAtomically(args.first(), bytes); !written) {
        cliErr() << "pragmor-cli lng-template: " << written.error().message() << "\n";
        return 2;
    }
    return 0;
}

// Why a line that looks like an entry is ignored by the loader.
QString rejection(const QString& line)
{
    const QString t = line.trimmed();
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QStringLiteral("no \"=\"");
    bool ok = false;
    // Takes what stands between "STR" and the equals sign. In "STR12 = x" the sign is at position
    // 6, so three characters are cut out and trimmed to "12". The caller has already checked that
    // the trimmed line starts with STR, so eq is at least 3.
    const int n = t.mid(3, eq - 3).trimmed().toInt(&ok);
    // toInt() accepts a leading plus sign, so "+5" has to be refused separately. A negative number
    // passes here and is reported by the range test below.
    if (!ok || t.mid(3, eq - 3).trimmed().startsWith(QLatin1Char('+')))
        return QStringLiteral("the index is not a number");
    if (n < 0 || n >= LangText::kReplaceableBound)
        return QStringLiteral("index %1 is outside 0-%2").arg(n).arg(LangText::kReplaceableBound - 1);
    // Reached when the sign and the index pass the tests above, which leaves the text as the
    // reason given.
    return QStringLiteral("empty text");
}

int runCheck(const QStringList& allArgs)
{
    const QStringList args = afterOptionsEnd(allArgs);
    if (args.size() != 1) {
        cliErr() << "usage: pragmor-cli lng-check FILE\n";
        return 2;
    }
    QFile f(args.first());
    // Tested before open(), so that a path which is not a regular file is refused before anything
    // is read from it.
    if (const QString notRegular = xmlio::notRegularFileError(args.first()); !notRegular.isEmpty()) {
        cliErr() << "pragmor-cli lng-check: " << notRegular << "\n";
        return 2;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        cliErr() << "pragmor-cli lng-check: cannot read " << args.first() << ": " << f.errorString() << "\n";
        return 2;
    }
    // The two-character break must come first in the pattern. Otherwise each CR LF would count as
    // two breaks and the printed line numbers would run ahead of the file.
    const QStringList lines = decodeText(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    QMap<int, int> firstLine;  // index -> line number of its first entry
    int problems = 0;
    int entries = 0;
    for (int ln = 0; ln < lines.size(); ++ln) {
        const QString& line = lines[ln];
        int index = 0;
        QString text;
        if (LangText::parseLine(line, index, text)) {
            ++entries;
            // A repeat does not overwrite the stored number, so a third occurrence is also
            // reported against the very first line.
            if (firstLine.contains(index)) {
                cliOut() << "line " << ln + 1 << ": STR" << index << " again (first on line " << firstLine[index]
                         << "); the later line wins\n";
                ++problems;
            } else {
                firstLine.insert(index, ln + 1);
            }
        } else if (line.trimmed().startsWith(QLatin1String("STR"))) {
            cliOut() << "line " << ln + 1 << ": ignored, " << rejection(line) << "\n";
            ++problems;
        }
    }
    const auto plural = [](qsizetype n, const char* one, const char* many) {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    cliOut() << plural(firstLine.size(), "entry", "entries") << " set by " << plural(entries, "line", "lines") << ", "
             << plural(problems, "problem", "problems") << "\n";
    // Repeated and ignored lines both lead to exit code 1, which keeps them apart from the 2 used
    // for a wrong call or an unreadable file.
    return problems == 0 ? 0 : 1;
}

const CliRegistration regTemplate{{"lng-template", "lng-template [FILE]",
                                   "write the English language-file template (to FILE or standard output)",
                                   runTemplate}};
const CliRegistration regCheck{{"lng-check", "lng-check FILE",
                                "list the lines of a language file that are ignored or repeated", runCheck}};

}  // namespace
