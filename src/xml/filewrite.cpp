#include "xml/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <memory>
#include <optional>
#include <vector>

namespace xmlio {

namespace {

bool isLink(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isSymLink() || fi.isJunction();
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("%1: cannot be written (%2)").arg(native(path), reason);
}

// The device's own reason; a write cut short without one still says so.
QString reasonOf(const QFileDevice& f)
{
    const QString r = f.errorString();
    if (r.isEmpty() || r == QLatin1String("Unknown error"))
        return QStringLiteral("not every byte could be written");
    return r;
}

// Writes all of `bytes` and flushes. The device is unbuffered, so a short
// write shows at once; the next write of the rest then fails with the
// system's reason (a full disk writes what fits before it says so).
bool writeAll(QSaveFile& f, const QByteArray& bytes)
{
    const char* d = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 n = f.write(d, left);
        if (n <= 0)
            return false;
        // A short write advances both values: if 60 of 100 bytes were taken, the next call offers
        // the remaining 40 from offset 60.
        d += n;
        left -= n;
    }
    return f.flush() && f.error() == QFileDevice::NoError;
}

// Drops a temporary that must not replace its file.
void discard(QSaveFile& f)
{
    f.cancelWriting();
    f.commit();  // false by design: removes the temporary
}

// Writes one file on its own (used to put an old file back).
bool writeOne(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = reasonOf(f);
        return false;
    }
    if (!writeAll(f, bytes)) {
        *reason = reasonOf(f);
        discard(f);
        return false;
    }
    if (!f.commit()) {
        *reason = reasonOf(f);
        return false;
    }
    return true;
}

}  // namespace

QString linkOnPath(const QString& folder, const QString& path)
{
    // The absolute path is cleaned of "." and ".." but links in it are not resolved; a canonical
    // path would already have replaced the link this function looks for.
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (isLink(file))
        return file;
    if (folder.isEmpty())
        return {};
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The closing slash keeps /data/cfg from matching /data/cfg2/x; a root of "/" already ends
    // with one.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    QString dir = QFileInfo(file).path();
    // For folder /a and file /a/b/c/f.bin this tests /a/b/c, then /a/b, and stops at /a, so the
    // link nearest the file is reported. The size test ends the walk at "/", whose parent is again
    // "/".
    while (dir.startsWith(prefix) && dir.size() > prefix.size()) {
        if (isLink(dir))
            return dir;
        dir = QFileInfo(dir).path();
    }
    return {};
}

QString notRegularKind(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    // A failing stat counts as "nothing there", whatever its cause; if the path cannot be used,
    // opening the temporary gives the reason.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a file");
#else
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isFile())
        return {};
    return fi.isDir() ? QStringLiteral("a folder") : QStringLiteral("a device");
#endif
}

Result<void> writeFilesTogether(const QList<FileContent>& files, const QString& folder)
{
    QString err;
    QString errPath;
    const auto failed = [&err, &errPath] { return Error::fileError(ErrorKind::Unwritable, errPath, err); };

    for (const FileContent& fc : files) {
        const QString kind = notRegularKind(fc.path);
        if (!kind.isEmpty()) {
            err = QStringLiteral("%1 is %2, not a regular file: only a regular file or a new name is written; "
                                 "it was left as it is.")
                      .arg(native(fc.path), kind);
            errPath = fc.path;
            return failed();
        }
    }

    for (const FileContent& fc : files) {
        const QString link = linkOnPath(folder, fc.path);
        if (!link.isEmpty()) {
            err = QStringLiteral("%1 is a symbolic link: configuration files are never written through a link.")
                      .arg(native(link));
            errPath = fc.path;
            return failed();
        }
    }

    // Every temporary first.
    std::vector<std::unique_ptr<QSaveFile>> temps;
    const auto discardAll = [&temps] {
        for (auto& t : temps)
            discard(*t);
    };
    for (const FileContent& fc : files) {
        auto f = std::make_unique<QSaveFile>(fc.path);
        if (!f->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            err = cannotWrite(fc.path, reasonOf(*f));
            errPath = fc.path;
            discardAll();
            return failed();
        }
        if (!writeAll(*f, fc.bytes)) {
            err = cannotWrite(fc.path, reasonOf(*f));
            errPath = fc.path;
            discard(*f);
            discardAll();
            return failed();
        }
        temps.push_back(std::move(f));
    }

    // Then the renames. Should one of them fail, the files already renamed get
    // their old contents back, so the set stays as it was.
    std::vector<std::optional<QByteArray>> old(files.size());
    std::vector<bool> existed(files.size(), false);
    if (files.size() > 1) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            QFile f(files[i].path);
            existed[size_t(i)] = f.exists();
            if (existed[size_t(i)] && f.open(QIODevice::ReadOnly))
                old[size_t(i)] = f.readAll();
        }
    }
    for (size_t k = 0; k < temps.size(); ++k) {
        if (temps[k]->commit())
            continue;
        err = cannotWrite(files[qsizetype(k)].path, reasonOf(*temps[k]));
        errPath = files[qsizetype(k)].path;
        for (size_t j = k + 1; j < temps.size(); ++j)
            discard(*temps[j]);
        for (size_t j = 0; j < k; ++j) {
            const QString& path = files[qsizetype(j)].path;
            QString reason;
            const bool restored = old[j] ? writeOne(path, *old[j], &reason) : !existed[j] && QFile::remove(path);
            if (!restored)
                err += QStringLiteral("\n%1: the previous file could not be put back%2")
                           .arg(native(path), reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason));
        }
        return failed();
    }
    return {};
}

}  // namespace xmlio
