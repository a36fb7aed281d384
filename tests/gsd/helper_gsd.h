#pragma once
// Small helpers shared by the GSD reader tests.

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include "profibus/gsdfile.h"

// Decodes GSD text held in memory, as Decode_File would after reading the file.
TGSD_File decodeGsd(const QByteArray& text, const QString& name = QStringLiteral("test.gsd"));
// The JSON dump of the object, parsed.
QJsonObject gsdJson(const TGSD_File& gsd);
// The first count bytes of a parameter array.
QList<int> prmBytes(const GsdPrmBytes& bytes, int count);
