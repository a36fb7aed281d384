/*
 * Turns command-line text into an argument list in a single pass over the characters, and joins
 * path parts with the separator the target platform expects. Neither function touches the file
 * system.
 */
#include "update/cmdline.h"

QStringList splitWindowsCommandLine(const QString& text)
{
    QStringList args;
    QString current;
    bool inArgument = false;  // an argument has started (even an empty "" one)
    bool quoted = false;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // Only a started argument is stored, so a run of blanks yields no empty entries.
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument) {
                args.append(current);
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('\\')) {
            int count = 0;
            while (i < n && text.at(i) == QLatin1Char('\\')) {
                ++count;
                ++i;
            }
            // Three backslashes and a quote give one backslash and a literal quote; two give one
            // backslash and leave the quote to the next round, where it toggles quoting.
            if (i < n && text.at(i) == QLatin1Char('"')) {
                current += QString(count / 2, QLatin1Char('\\'));
                if (count % 2 == 1) {
                    current += QLatin1Char('"');
                    ++i;
                }
                // even count: the quote is handled as a delimiter below
            } else {
                current += QString(count, QLatin1Char('\\'));
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                current += QLatin1Char('"');
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // Stores the last argument, also when its closing quote is missing.
    if (inArgument)
        args.append(current);
    return args;
}

// With a backslash as separator, "C:/tools" and "bin/x.exe" give "C:\tools\bin\x.exe". An empty
// `dir` adds no leading separator.
QString joinNativePath(const QString& dir, const QString& rest, QChar sep)
{
    QString path = dir;
    // A backslash ends a folder only where it is the separator: elsewhere it
    // is an ordinary character of the folder's name.
    const bool ended = path.endsWith(QLatin1Char('/')) || (sep == QLatin1Char('\\') && path.endsWith(sep));
    if (!path.isEmpty() && !ended)
        path += QLatin1Char('/');
    path += rest;
    if (sep == QLatin1Char('\\'))
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}
