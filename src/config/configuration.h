#pragma once
// One configuration folder, read once. Every consumer of a configuration (the
// compiler's section builders, the checks, the problems list, the process
// image map, the report, the generators, the update plan) asks this object for
// a file instead of opening it: each file is read on first use, by the one
// reader of xml/xmltree (its limits, its error texts), and kept for the
// object's life, so a command reads every file once and every consumer sees
// the same text. The object is cheap to copy (copies share what was read).
//
// A file changed on disk after it was read is not seen: a caller that writes
// (an editor's save) makes a new Configuration, or calls forget().

#include <QHash>
#include <QString>

#include <memory>

#include "app/catalogue.h"
#include "xml/xmltree.h"

namespace config {

class Configuration {
public:
    Configuration() = default;
    Configuration(const QString& dir, ConverterType type);

    const QString& dir() const { return d_->dir; }
    ConverterType type() const { return d_->type; }
    // dir()/fileName.
    QString path(const QString& fileName) const;

    // The file `fileName` of the folder (status Missing when there is none),
    // valid until forget() drops it.
    const xmlio::LoadedTree& file(const QString& fileName) const;
    // Drops what was read of `fileName` (all files when empty): the next
    // file() reads it again.
    void forget(const QString& fileName = {}) const;

private:
    struct Data {
        QString dir;
        ConverterType type = 0;
        QHash<QString, std::shared_ptr<const xmlio::LoadedTree>> files;
    };
    std::shared_ptr<Data> d_ = std::make_shared<Data>();
};

}  // namespace config
