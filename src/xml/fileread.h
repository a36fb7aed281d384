#pragma once
// Reading a configuration file's bytes with the loaders' rules: missing,
// not a regular file, unreadable, or larger than kMaxFileSize, each with its
// error text. Shared by the DOM loader and the element tree's loader.

#include <QByteArray>
#include <QString>

#include "xml/xmldoc.h"

namespace xmlio {

// The file's bytes, or why they cannot be read (kinds as xmlio::load gives them).
Result<QByteArray> readConfigFile(const QString& path);

}  // namespace xmlio
