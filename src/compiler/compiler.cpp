#include "compiler/compiler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif
#endif

#include "app/appstate.h"
#include "compiler/bytebuffer.h"
#include "compiler/configxml.h"
#include "compiler/sections.h"
#include "xml/filewrite.h"
#include "xml/xmldoc.h"

namespace bank {

namespace {

constexpr int kBankCapacity = 100000;

// How long a compile waits for another one writing the same folder.
constexpr int kLockWaitMs = 120000;
// An output folder is switched whole only while it holds no more than this
// many entries, all plain files (the bank files and what an update tool left).
constexpr int kMaxCarriedFiles = 64;

// Names beside the output folder `dir`: its lock file and the folder a
// compile builds the new set in (which holds the old set after the switch).
QString siblingPath(const QString& dir, const QString& suffix)
{
    const QFileInfo fi(dir);
    return QDir(fi.path()).filePath(QLatin1Char('.') + fi.fileName() + suffix);
}


void removeFolder(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink() || !fi.isDir())
        QFile::remove(path);
    else
        QDir(path).removeRecursively();
}

// The lock that makes compiles of one folder take turns. On Unix it is an
// flock() on a file beside the folder: the system drops it when its holder
// dies, so a killed compile never leaves a lock behind that blocks the next
// one (a lock file judged by its contents can be left half taken over). The
// holder removes the file before it lets go; a waiter that locked a file
// removed meanwhile tries again on the new one.
class FolderLock
{
public:
    explicit FolderLock(QString path) : path_(std::move(path)) {}
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { unlock(); }

    bool tryLock(int waitMs)
    {
#ifdef Q_OS_UNIX
        const QByteArray name = QFile::encodeName(path_);
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd < 0) {
                busy_ = false;
                return false;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat held {}, named {};
                if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_ino == named.st_ino
                    && held.st_dev == named.st_dev) {
                    fd_ = fd;
                    return true;
                }
                ::close(fd);  // the file was removed by the holder before: lock the new one
                continue;
            }
            ::close(fd);
            if (timer.elapsed() >= waitMs) {
                busy_ = true;
                return false;
            }
            ::usleep(20000);
        }
#else
        fallback_ = std::make_unique<QLockFile>(path_);
        fallback_->setStaleLockTime(0);
        const bool ok = fallback_->tryLock(waitMs);
        busy_ = !ok && fallback_->error() == QLockFile::LockFailedError;
        return ok;
#endif
    }

    bool busy() const { return busy_; }

    void unlock()
    {
#ifdef Q_OS_UNIX
        if (fd_ >= 0) {
            ::unlink(QFile::encodeName(path_).constData());
            ::close(fd_);
            fd_ = -1;
        }
#else
        if (fallback_)
            fallback_->unlock();
#endif
    }

private:
    QString path_;
    bool busy_ = false;
#ifdef Q_OS_UNIX
    int fd_ = -1;
#else
    std::unique_ptr<QLockFile> fallback_;
#endif
};

// Folders a killed compile left beside `dir` (the caller holds the lock, so
// no running compile uses them).
void removeLeftovers(const QString& dir)
{
    const QDir parent(QFileInfo(dir).path());
    const QString pattern = QLatin1Char('.') + QFileInfo(dir).fileName() + QLatin1String(".new-*");
    const QStringList names =
        parent.entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        removeFolder(parent.filePath(name));
}

// A new, empty sibling folder of `dir`, named after `kind`; empty on failure.
QString makeSibling(const QString& dir, const char* kind)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = siblingPath(
            dir, QLatin1String(kind) + QString::number(QRandomGenerator::global()->generate(), 36));
        if (!QFileInfo::exists(path) && QDir().mkdir(path))
            return path;
    }
    return {};
}

// Swaps two folders in one step. False where the system cannot (then
// nothing has changed).
bool exchangeFolders(const QString& a, const QString& b)
{
#ifdef Q_OS_LINUX
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE) == 0;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    return false;
#endif
}

// The other files of an existing output folder, which the new folder takes
// over; nothing when the folder cannot be switched whole (a subfolder, a
// link or too many entries in it).
std::optional<QStringList> carriedFiles(const QString& dir, const QList<BankFile>& set)
{
    QStringList out;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.size() > kMaxCarriedFiles)
        return std::nullopt;
    for (const QFileInfo& e : entries) {
        if (e.isSymLink() || !e.isFile())
            return std::nullopt;
        const bool inSet = std::any_of(set.begin(), set.end(),
                                       [&e](const BankFile& f) { return f.fileName == e.fileName(); });
        if (!inSet)
            out << e.fileName();
    }
    return out;
}

// Puts the set into `dir` as one step: the files are written into a new
// folder beside it, which then takes the place of `dir` (exchanged with it,
// or renamed to it when there was none). Whatever stops the program, `dir`
// holds either the old set or the new one, never a mix. Returns nothing
// when the folder cannot be switched here (another system, a folder that
// holds more than bank files); the caller then replaces the files one by one.
std::optional<Result<void>> switchFolder(const QString& dir, const QList<BankFile>& set)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(dir);
    Q_UNUSED(set);
    return std::nullopt;
#else
    if (QFileInfo(dir).isSymLink())
        return std::nullopt;  // the link stays a link: its files are replaced in place
    const bool existed = QFileInfo(dir).isDir();
    QStringList carried;
    if (existed) {
        const std::optional<QStringList> c = carriedFiles(dir, set);
        if (!c)
            return std::nullopt;
        carried = *c;
    }
    const QString fresh = makeSibling(dir, ".new-");
    if (fresh.isEmpty())
        return std::nullopt;
    const auto giveUp = [&fresh]() -> std::optional<Result<void>> {
        removeFolder(fresh);
        return std::nullopt;
    };
    if (existed)
        QFile::setPermissions(fresh, QFileInfo(dir).permissions());
    for (const QString& name : std::as_const(carried)) {
        const QString from = QDir(dir).filePath(name);
        const QString to = QDir(fresh).filePath(name);
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0 &&
            !QFile::copy(from, to))
            return giveUp();
    }
    QList<xmlio::FileContent> files;
    for (const BankFile& f : set)
        files.append({QDir(fresh).filePath(f.fileName), f.bytes});
    if (Result<void> written = xmlio::writeFilesTogether(files); !written) {
        removeFolder(fresh);
        // The error names the file as it will be known.
        Error& e = written.error();
        e.literal = e.message().replace(QDir::toNativeSeparators(fresh), QDir::toNativeSeparators(dir));
        e.where.file.replace(fresh, dir);
        return written;
    }
    if (!existed) {
        if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(dir).constData()) != 0)
            return giveUp();
        return Result<void>();
    }
    if (!exchangeFolders(fresh, dir))
        return giveUp();
    removeFolder(fresh);  // now the old set
    return Result<void>();
#endif
}

}  // namespace

QString sectionName(Section s)
{
    const SectionEntry* e = findSection(s);
    return e ? QLatin1String(e->name) : QString();
}

const QList<BankFilePlan>& compilePlan(ConverterType type)
{
    static const QList<BankFilePlan> none;
    return isValidConverterType(type) ? converterProfile(type).banks : none;
}

QString missingSettingsMessage()
{
    return QStringLiteral("The configuration has no communication settings (pargen.xml): "
                          "set the communication settings first, then compile again.");
}

Result<QList<BankFile>> compileBanks(const QString& configDir, ConverterType type, const GsdLoader& gsd)
{
    return compileBanks(config::Configuration(configDir, type), gsd);
}

Result<QList<BankFile>> compileBanks(const config::Configuration& configDir, const GsdLoader& gsd)
{
    const ConverterType type = configDir.type();
    const QList<BankFilePlan>& plan = compilePlan(type);
    if (plan.isEmpty())
        return Error::literalText(QStringLiteral("Unknown converter type %1.").arg(type));
    return compileStep([&]() -> Result<QList<BankFile>> {
        QList<BankFile> out;
        const ConfigXml pargen = ConfigXml::open(configDir, QStringLiteral("pargen.xml"));
        if (!pargen.exists())
            throw Error::literalText(missingSettingsMessage());
        const ConfigXml net = ConfigXml::open(configDir, QStringLiteral("Net_Profi.xml"));

        // Each section is built when the plan first needs it; a section that
        // takes figures of another (the parameter block the CANopen counts,
        // the slave table the master address) asks for that one first.
        SectionBuild build(configDir, pargen, net, gsd);
        for (const BankFilePlan& f : plan) {
            ByteBuffer buf(f.fileName, kBankCapacity);
            QList<SectionSpan> spans;
            for (Section s : f.sections) {
                const int start = buf.size();
                buf.appendBytes(build.bytes(s));
                spans.append({s, start, buf.size() - start});
            }
            if (buf.failed())
                throw Error::literalText(buf.error());
            out << BankFile{f.fileName, buf.bytes(), spans};
        }
        return out;
    });
}

Result<QList<WrittenFile>> CompileConfiguration(const QString& configDir, ConverterType type, const QString& outDir,
                                                const GsdLoader& gsd)
{
    const Result<QList<BankFile>> banks = compileBanks(configDir, type, gsd);
    if (!banks)
        return banks.error();
    const QString dir = outDir.isEmpty() ? QDir(configDir).filePath(QStringLiteral("bin")) : outDir;
    // A bin folder (or a bank file) that is a link would send the banks elsewhere;
    // an output folder outside the configuration is the user's own choice.
    const QString absoluteConfig = QDir::cleanPath(QFileInfo(configDir).absoluteFilePath());
    const bool inside = QDir::cleanPath(QFileInfo(dir).absoluteFilePath()).startsWith(absoluteConfig + QLatin1Char('/'));
    const QString root = inside ? configDir : dir;
    const QString link = inside ? xmlio::linkOnPath(configDir, dir) : QString();
    if (!link.isEmpty())
        return Error::fileError(ErrorKind::Unwritable, link,
                                QStringLiteral("%1 is a symbolic link: configuration files are never written through a link.")
                                    .arg(QDir::toNativeSeparators(link)));
    const QString absoluteDir = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    const auto noFolder = [&dir] {
        return Error::fileError(ErrorKind::Unwritable, dir,
                                QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(dir)));
    };
    if (!QDir().mkpath(QFileInfo(absoluteDir).path()) || (QFileInfo::exists(absoluteDir) && !QFileInfo(absoluteDir).isDir()))
        return noFolder();
    // One compile at a time writes a folder: two at once would interleave
    // their files. The lock of a compile that was killed is taken over.
    FolderLock lock(siblingPath(absoluteDir, QStringLiteral(".compile-lock")));
    if (!lock.tryLock(kLockWaitMs))
        return Error::fileError(
            ErrorKind::Unwritable, dir,
            lock.busy() ? QStringLiteral("Another compile is writing %1; try again when it has finished.")
                              .arg(QDir::toNativeSeparators(dir))
                        : QStringLiteral("The lock file %1 cannot be created.")
                              .arg(QDir::toNativeSeparators(siblingPath(absoluteDir, QStringLiteral(".compile-lock")))));
    removeLeftovers(absoluteDir);

    // The bank files describe each other: they replace the old ones together or not at all.
    QList<xmlio::FileContent> files;
    for (const BankFile& f : *banks)
        files.append({QDir(dir).filePath(f.fileName), f.bytes});
    const std::optional<Result<void>> switched = switchFolder(absoluteDir, *banks);
    if (switched && !*switched)
        return switched->error();
    if (!switched) {
        if (!QDir().mkpath(dir))
            return noFolder();
        if (const Result<void> written = xmlio::writeFilesTogether(files, root); !written)
            return written.error();
    }
    QList<WrittenFile> written;
    for (const xmlio::FileContent& f : files)
        written << WrittenFile{f.path, f.bytes.size()};
    return written;
}

Result<QList<WrittenFile>> CompileConfiguration(const AppState& state)
{
    if (!state.hasConfiguration())
        return Error::literalText(QStringLiteral("No configuration is open."));
    return CompileConfiguration(state.configDir(), state.type(), QDir(state.configDir()).filePath(QStringLiteral("bin")));
}

}  // namespace bank
