#pragma once
// Real write failures for the tests of the checked writes:
//   - FileSizeLimit: the process (and every program it starts) may write files
//     only up to a given size; a longer write stops short and then fails with
//     "File too large", the way a full disk stops a write. Works for every user.
//   - TinyFileSystem: a tmpfs of a few kilobytes mounted on a temporary folder,
//     a real full file system ("No space left on device"). Only root can mount
//     one; elsewhere `ok()` is false and the test skips.

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

class FileSizeLimit {
public:
    static constexpr bool available()
    {
#ifdef Q_OS_UNIX
        return true;
#else
        return false;
#endif
    }
    explicit FileSizeLimit(qint64 bytes)
    {
#ifdef Q_OS_UNIX
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit l = old_;
        l.rlim_cur = rlim_t(bytes);
        set_ = setrlimit(RLIMIT_FSIZE, &l) == 0;
#else
        Q_UNUSED(bytes);
#endif
    }
    ~FileSizeLimit()
    {
#ifdef Q_OS_UNIX
        if (set_)
            setrlimit(RLIMIT_FSIZE, &old_);
#endif
    }
    bool ok() const { return set_; }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    bool set_ = false;
#ifdef Q_OS_UNIX
    rlimit old_{};
#endif
};

class TinyFileSystem {
public:
    explicit TinyFileSystem(int kilobytes)
    {
#ifdef Q_OS_LINUX
        if (geteuid() == 0 && dir_.isValid()) {
            const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
            mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
        }
#else
        Q_UNUSED(kilobytes);
#endif
    }
    ~TinyFileSystem()
    {
#ifdef Q_OS_LINUX
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
#endif
    }
    bool ok() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
