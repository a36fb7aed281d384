#pragma once
// Command-line text as the update tools receive it on Windows, and its
// splitting into an argument list where processes take a list.

#include <QChar>
#include <QDir>
#include <QString>
#include <QStringList>

// Splits a command-line text (arguments only, no program name) into arguments
// by the Windows rules: blanks and tabs separate arguments outside double
// quotes; a double quote toggles quoting; 2n backslashes before a quote give n
// backslashes and the quote toggles, 2n+1 give n backslashes and a literal
// quote; "" inside a quoted part is a literal quote; other backslashes are
// literal. A quoted path with blanks therefore stays one argument.
QStringList splitWindowsCommandLine(const QString& text);

// `dir` + separator + `rest`, every '/' turned into `sep` when `sep` is a
// backslash (Qt keeps '/' internally). Used to write tool paths exactly in the
// form the tool's platform expects.
QString joinNativePath(const QString& dir, const QString& rest, QChar sep = QDir::separator());
