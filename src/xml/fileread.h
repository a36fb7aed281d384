#pragma once
// Reading a configuration file's bytes with the loaders' rules: missing,
// not a regular file, unreadable, or larger than kMaxFileSize, each with its
// error text. Shared by the DOM loader and the element tree's loader.

#include <QByteArray>
#include <QString>

#include "xml/xmldoc.h"

namespace xmlio {

struct FileBytes {
    LoadStatus status = LoadStatus::Missing;  // Ok: `bytes` holds the file
    QByteArray bytes;
    QString error;
};

FileBytes readConfigFile(const QString& path);

}  // namespace xmlio
