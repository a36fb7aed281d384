#include "config/configuration.h"

#include <QDir>
#include <QFileInfo>

#include "xml/filewrite.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace config {

namespace {

// What tells one version of a file from another: a file saved again is a new
// file renamed into place (a new inode), and one written in place has new times.
QByteArray identity(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArrayLiteral("none");
    // The eight raw values make 64 bytes, so no existing file can equal the four-byte "none" of a
    // missing one.
    QByteArray id;
    for (const qint64 v : {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mode),
                           qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
                           qint64(st.st_ctim.tv_nsec)})
        id.append(reinterpret_cast<const char*>(&v), sizeof v);
    return id;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArrayLiteral("none");
    return QByteArray::number(info.size()) + ' ' +
           QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
           QByteArray::number(info.metadataChangeTime().toMSecsSinceEpoch());
#endif
}

}  // namespace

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
    const QString p = path(fileName);
    // Taken before the load: if the file is replaced in between, the older identity is stored and
    // the next call reads it again.
    QByteArray id = identity(p);
    Data::Entry& e = d_->files[fileName];
    if (!e.read || e.identity != id) {
        e.read = std::make_shared<const xmlio::LoadedTree>(xmlio::loadTree(p));
        e.identity = std::move(id);
    }
    return *e.read;
}

std::shared_ptr<const void> Configuration::madeOf(const QString& fileName, std::type_index type,
                                                 const Maker& make) const
{
    const QString p = path(fileName);
    QByteArray id = identity(p);
    if (const auto file = d_->made.constFind(p); file != d_->made.constEnd())
        if (const auto it = file->find(type); it != file->end() && it->second.identity == id)
            return it->second.value;
    // Taken after the stat: a file changed while it is made is made again
    // on the next call. `make` may add entries; nothing is held across it.
    std::shared_ptr<const void> value = make(p);
    d_->made[p][type] = Data::Made{value, std::move(id)};
    return value;
}

void Configuration::forget(const QString& fileName) const
{
    if (fileName.isEmpty()) {
        d_->files.clear();
        d_->made.clear();
    } else {
        d_->files.remove(fileName);
        d_->made.remove(path(fileName));
    }
}

bool Configuration::write(const QList<FileBytes>& files, QString* error) const
{
    QList<xmlio::FileContent> set;
    set.reserve(files.size());
    for (const FileBytes& f : files)
        set.append({path(f.name), f.bytes});
    const bool written = xmlio::writeFilesTogether(set, error, d_->dir);
    for (const FileBytes& f : files) {
        d_->files.remove(f.name);
        d_->made.remove(path(f.name));
    }
    return written;
}

bool Configuration::write(const QString& fileName, const QByteArray& bytes, QString* error) const
{
    return write(QList<FileBytes>{{fileName, bytes}}, error);
}

}  // namespace config
