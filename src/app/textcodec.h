#pragma once
// Decoding of the text files that come from outside (language files, GSD files):
// UTF-8 or UTF-16 when the file starts with the matching byte-order mark,
// otherwise Windows-1252.

#include <QByteArray>
#include <QString>

QString decodeText(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);
// The low 8 bits of each character (the converter's text encoding), Windows-1252
// where a character has a code there.
QByteArray encodeWindows1252(const QString& text);
