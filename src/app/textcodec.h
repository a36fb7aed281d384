#pragma once
// Decoding of the text files that come from outside (language files, GSD files):
// UTF-8 or UTF-16 when the file starts with the matching byte-order mark,
// otherwise Windows-1252.

#include <QByteArray>
#include <QString>

QString decodeText(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);
// The 8-bit files we write: each character the code page holds becomes its
// byte, every other character (a pair of surrogates is one character) one "?".
QByteArray encodeWindows1252(const QString& text);
QByteArray encodeLatin1(const QString& text);
