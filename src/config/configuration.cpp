#include "config/configuration.h"

#include <QDir>

namespace config {

Configuration::Configuration(const QString& dir, ConverterType type)
{
    d_->dir = dir;
    d_->type = type;
}

QString Configuration::path(const QString& fileName) const
{
    return QDir(d_->dir).filePath(fileName);
}

const xmlio::LoadedTree& Configuration::file(const QString& fileName) const
{
    auto it = d_->files.constFind(fileName);
    if (it == d_->files.constEnd())
        it = d_->files.insert(fileName, std::make_shared<const xmlio::LoadedTree>(xmlio::loadTree(path(fileName))));
    return **it;
}

void Configuration::forget(const QString& fileName) const
{
    if (fileName.isEmpty())
        d_->files.clear();
    else
        d_->files.remove(fileName);
}

}  // namespace config
