#pragma once
// Comma-separated text as spreadsheet programs read and write it: fields with
// the separator, a double quote or a line break are quoted, quotes doubled,
// records end with CR LF. Reading takes a file as a spreadsheet program saved
// it: UTF-8 (with or without byte-order mark) or, where the bytes are no UTF-8,
// Windows-1252; "," or ";" between fields, whichever the header line uses. What
// was taken is reported, never guessed silently.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace csvtext {

// One record per list, UTF-8 without byte-order mark, separator ",".
QByteArray write(const QList<QStringList>& records);
// One field as it is written (quoted when it must be).
QString field(const QString& text, QChar separator = QLatin1Char(','));

struct Parsed {
    QList<QStringList> records;
    QList<int> lines;          // 1-based line on which each record starts
    QChar separator = QLatin1Char(',');
    bool windows1252 = false;  // the bytes were no UTF-8
    bool byteOrderMark = false;
    QString error;             // a quoted field not closed (empty: none)
    int errorLine = 0;
    bool ok() const { return error.isEmpty(); }
};
// Reads the whole text. Records that hold no character at all (an empty line)
// are left out; the line numbers still count them.
Parsed parse(const QByteArray& bytes);

}  // namespace csvtext
