#pragma once
// One configuration folder, read once. Every consumer of a configuration (the
// compiler's section builders, the checks, the problems list, the process
// image map, the report, the generators, the update plan) asks this object for
// a file instead of opening it: each file is read on first use, by the one
// reader of xml/xmltree (its limits, its error texts), and kept for the
// object's life, so a command reads every file once and every consumer sees
// the same text. The object is cheap to copy (copies share what was read).
//
// Each use checks the file's identity (its inode, size and times, one stat):
// a file replaced or changed since it was read (every save writes a new file
// and renames it into place) is read again, so an object can live as long as
// the open configuration. Not for use from two threads at once.
//
// Every writer of a configuration file (the settings, the network with its
// list file, the tables, the offsets, the imports) writes through write(): the
// files of one save as one set (xml/filewrite.h: each to a temporary, renamed
// together when all were written, never through a link), and what was read of
// them is dropped, so the next reader of any copy of this object takes the
// new files.
//
// Files that are not XML (the GSD copies) are kept as what their reader made
// of them: cached<T>() holds one value of each type T per file, beside the
// trees and with the same identity check, so a decoded file is made once for
// every consumer of this object and made again when the file changed.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "config/convertertype.h"
#include "xml/xmltree.h"

namespace config {

// One file of a save: its name in the configuration folder and its content.
struct FileBytes {
    QString name;
    QByteArray bytes;
};

class Configuration {
public:
    Configuration() = default;
    Configuration(const QString& dir, ConverterType type);

    const QString& dir() const { return d_->dir; }
    ConverterType type() const { return d_->type; }
    // dir()/fileName (fileName itself when it is an absolute path).
    QString path(const QString& fileName) const;

    // The file `fileName` of the folder (status Missing when there is none),
    // valid until forget() drops it or a later file() of the same name finds
    // it changed (keep the tree, not the reference, across such calls).
    const xmlio::LoadedTree& file(const QString& fileName) const;
    // Drops what was read or made of `fileName` (all files when empty): the
    // next file() or cached() reads it again.
    void forget(const QString& fileName = {}) const;

    // What `make(path)` made of the file `fileName` (a name in the folder,
    // or a path): made on first use, then shared by every copy of this
    // object and every caller asking for a T of the same file, made again
    // when the file's identity changed since (one stat per call). `make`
    // reads the file itself and keeps whatever it found, errors included;
    // it may ask this object for other files. forget() and write() drop it
    // with the file's tree.
    template <class T, class Make>
    std::shared_ptr<const T> cached(const QString& fileName, Make&& make) const
    {
        return std::static_pointer_cast<const T>(
            madeOf(fileName, typeid(T), [&make](const QString& path) -> std::shared_ptr<const void> {
                return std::make_shared<const T>(make(path));
            }));
    }

    // Writes `files` into the folder together (none replaced unless all were
    // written); false with `error` naming the file and the reason when not.
    // Written or not, the next file() of each name reads it from the folder.
    bool write(const QList<FileBytes>& files, QString* error = nullptr) const;
    bool write(const QString& fileName, const QByteArray& bytes, QString* error = nullptr) const;

private:
    using Maker = std::function<std::shared_ptr<const void>(const QString& path)>;
    std::shared_ptr<const void> madeOf(const QString& fileName, std::type_index type, const Maker& make) const;

    struct Data {
        QString dir;
        ConverterType type = 0;
        struct Entry {
            std::shared_ptr<const xmlio::LoadedTree> read;
            QByteArray identity;  // of the file when it was read
        };
        QHash<QString, Entry> files;
        struct Made {
            std::shared_ptr<const void> value;
            QByteArray identity;  // of the file when it was made
        };
        // By the file's path (a name in the folder and the same file's path
        // share one entry), then by the type made.
        QHash<QString, std::map<std::type_index, Made>> made;
    };
    std::shared_ptr<Data> d_ = std::make_shared<Data>();
};

}  // namespace config
