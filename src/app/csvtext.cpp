/*
 * Turns lists of string lists into comma-separated bytes and back. write() passes each text
 * through field() and joins the results. parse() settles the encoding first, then the separator,
 * then walks the text once, character by character; the order matters because separators are
 * counted in decoded text. write() keeps to the comma, whereas parse() adapts to its input and
 * notes in Parsed what it found.
 */
#include "app/csvtext.h"

#include <QStringDecoder>

#include "app/langtext.h"
#include "app/textcodec.h"

namespace csvtext {

namespace {
// "a quoted cell is not closed"
constexpr int kUnclosedQuote = 1971;
}  // namespace

QString field(const QString& text, QChar separator)
{
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quote)
        return text;
    QString out = text;
    // The inner quotes are doubled before the outer pair goes on, so a"b becomes "a""b"; in the
    // other order the outer pair would be doubled too.
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QByteArray write(const QList<QStringList>& records)
{
    QString out;
    for (const QStringList& record : records) {
        QStringList fields;
        fields.reserve(record.size());
        for (const QString& f : record)
            fields.append(field(f));
        out += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

namespace {

// The separator of the header line: ";" when it holds more of them than
// commas outside quotes (a spreadsheet program of a country whose decimal
// mark is the comma writes ";").
QChar separatorOf(const QString& text)
{
    // A doubled quote flips the flag twice and so leaves it as it was. A tie goes to the comma:
    // the header a;b,c counts one of each.
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

}  // namespace

Parsed parse(const QByteArray& bytes)
{
    Parsed out;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        out.byteOrderMark = true;
        body.remove(0, 3);
    }
    QString text;
    {
        // The conversion runs when the result is assigned to the QString, so hasError() tells
        // something only after that line. Stateless makes a sequence cut off at the end an error
        // as well.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(body);
        // A byte-order mark settles the encoding: such a text stays UTF-8 even when some bytes do
        // not decode.
        if (utf8.hasError() && !out.byteOrderMark) {
            out.windows1252 = true;
            text = decodeWindows1252(body);
        }
    }
    out.separator = separatorOf(text);

    QStringList record;
    QString cell;
    bool quoted = false;      // inside a quoted field
    bool anyChar = false;     // the record holds a character (an empty line does not)
    int line = 1;
    int recordLine = 1;
    int quoteLine = 0;
    // The last cell of a record has no separator after it, so it is added here: for a,b the comma
    // stores a and this call stores b.
    auto endRecord = [&] {
        record.append(cell);
        if (anyChar) {
            out.records.append(record);
            out.lines.append(recordLine);
        }
        record.clear();
        cell.clear();
        anyChar = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Only the line feed counts, so a CR LF inside quotes moves the line number by one
                // while both characters stay in the cell.
                if (c == QLatin1Char('\n'))
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
            anyChar = true;
            quoteLine = line;
        } else if (c == out.separator) {
            record.append(cell);
            cell.clear();
            anyChar = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
            recordLine = line;
        } else {
            // A quote inside an unquoted field is kept as it stands.
            cell += c;
            anyChar = true;
        }
    }
    // The error line is that of the opening quote, not of the end of the text. Records finished
    // before it stay in the result; the open one is not added.
    if (quoted) {
        out.error = LT(kUnclosedQuote);
        out.errorLine = quoteLine;
        return out;
    }
    // Takes in a last record without a line break. After a final CR LF both conditions are false,
    // so no extra record appears.
    if (anyChar || !cell.isEmpty())
        endRecord();
    return out;
}

}  // namespace csvtext
