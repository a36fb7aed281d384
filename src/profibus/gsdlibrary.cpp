#include "profibus/gsdlibrary.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

#include <archive.h>
#include <archive_entry.h>

#include "app/appstate.h"
#include "app/texthelpers.h"
#include "profibus/gsdfile.h"
#include "profibus/networkeditor.h"
#include "xml/xmldoc.h"

namespace {

// Raise this when the stored fields or their meaning change. The parser refuses any other number,
// and the next refresh then decodes every file again.
constexpr int kCacheVersion = 1;

// Pads to four digits and uses capitals: 0x80d gives 080D.
QString identHex(quint16 v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper(); }

// Completes an entry whose file data the caller has already filled in. fileName must be set, as
// the language comes from its suffix.
GsdLibraryEntry fromDecoded(const TGSD_File& gsd, GsdLibraryEntry e)
{
    e.language = gsdLanguageOf(e.fileName);
    // The ident number decides whether the content counts as a GSD file. A refused entry keeps its
    // path, size and time, so the cache can hold it too and the file is not decoded at each
    // refresh.
    if (!gsd.identNumberFound) {
        e.accepted = false;
        // Entries made from bytes have no path, so the message names the file instead.
        e.refusal = gsdNotAGsdFileMessage(e.path.isEmpty() ? e.fileName : e.path);
        return e;
    }
    e.accepted = true;
    e.vendor = gsd.Vendor_Name;
    e.model = gsd.Model_Name;
    e.revision = gsd.Revision;
    e.revisionNumber = gsd.Revision_Number;
    e.ident = gsd.Ident_Number;
    e.gsdRevision = gsd.GSD_Revision;
    e.stationType = gsd.Station_Type;
    e.modules = int(gsd.Modules_List.size());
    for (const GsdWarning& w : gsd.warnings)
        e.warnings << QStringLiteral("line %1: %2").arg(w.line).arg(w.message);
    return e;
}

QString cannotRead(const QString& path, const QString& why = QString())
{
    QString s = QStringLiteral("The GSD file %1 cannot be read.").arg(QDir::toNativeSeparators(path));
    if (!why.isEmpty())
        s += QLatin1Char(' ') + why;
    return s;
}

// Same device description for the import: ident number, revision and language.
QString importKey(const GsdLibraryEntry& e)
{
    // For example 32781|V1.0|3|gsd for ident 0x800D. Vendor and model are not part of the key, so
    // a changed spelling of them still counts as the same description.
    return QStringLiteral("%1|%2|%3|%4").arg(e.ident).arg(e.revision.trimmed()).arg(e.revisionNumber).arg(e.language);
}

Error tooLarge(const QString& file)
{
    return Error::fileError(ErrorKind::Unreadable, file,
                            QStringLiteral("The file is larger than %1 MiB.").arg(kGsdImportMaxBytes / (1024 * 1024)));
}

Result<QByteArray> readWhole(const QString& path)
{
    QFile f(path);
    if (f.size() > kGsdImportMaxBytes)
        return tooLarge(path);
    if (!f.open(QIODevice::ReadOnly))
        return Error::fileError(ErrorKind::Unreadable, path, f.errorString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Error::fileError(ErrorKind::Unreadable, path, f.errorString());
    return bytes;
}

bool isZipName(const QString& name) { return name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive); }

// A name in `folder` that no file has yet: name, name_2, name_3 … before the suffix.
QString freeName(const QString& folder, const QString& name, const QSet<QString>& taken)
{
    const QDir dir(folder);
    // The disk check alone may tell A.GSD from a.gsd, depending on the file system. The names in
    // taken are lower case, so names given in this run cannot differ by case alone.
    const auto free = [&](const QString& n) {
        return !QFileInfo::exists(dir.filePath(n)) && !taken.contains(n.toLower());
    };
    if (free(name))
        return name;
    // The number goes before the suffix, so abcd.gsd becomes abcd_2.gsd and keeps a name the index
    // accepts. A dot in first place does not start a suffix.
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int i = 2;; ++i) {
        const QString n = QStringLiteral("%1_%2%3").arg(base).arg(i).arg(suffix);
        if (free(n))
            return n;
    }
}

// The archive's own error, as its last member.
ArchiveMember archiveError(archive* a)
{
    return {QString(), Error::fileError(ErrorKind::Unreadable, QString(), QString::fromLocal8Bit(archive_error_string(a)))};
}

QList<ArchiveMember> readArchive(archive* a)
{
    QList<ArchiveMember> members;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a, &entry);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN) {
            members.append(archiveError(a));
            break;
        }
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        const char* rawName = archive_entry_pathname_utf8(entry);
        if (!rawName)
            rawName = archive_entry_pathname(entry);
        // The entry's last path component only: nothing lands outside the library.
        const QString name = singleFileName(QString::fromUtf8(rawName ? rawName : ""));
        if (name.isEmpty() || !isGsdFileName(name))
            continue;
        ArchiveMember m;
        m.name = name;
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > kGsdImportMaxBytes) {
            m.bytes = tooLarge(name);
            members.append(m);
            continue;
        }
        QByteArray bytes;
        char buffer[16384];
        for (;;) {
            const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
            if (n == 0)
                break;
            if (n < 0) {
                m.bytes = Error::fileError(ErrorKind::Unreadable, name, QString::fromLocal8Bit(archive_error_string(a)));
                break;
            }
            if (bytes.size() + n > kGsdImportMaxBytes) {
                m.bytes = tooLarge(name);
                break;
            }
            bytes.append(buffer, qsizetype(n));
        }
        if (m.bytes)
            m.bytes = std::move(bytes);
        members.append(m);
        if (r == ARCHIVE_FATAL)
            break;
    }
    return members;
}

}  // namespace

// ---- Entries ----------------------------------------------------------------

QString GsdLibraryEntry::identText() const { return QStringLiteral("0x") + identHex(ident); }
// The text for display and search; vendor itself keeps its quotes and blanks as decoded.
QString GsdLibraryEntry::vendorText() const { return unquotedName(vendor.trimmed()); }
QString GsdLibraryEntry::modelText() const { return unquotedName(model.trimmed()); }
QString GsdLibraryEntry::revisionText() const
{
    const QString r = unquotedName(revision.trimmed());
    // An empty revision text with revision number 3 gives "3"; with number 0 the result stays
    // empty.
    return r.isEmpty() && revisionNumber ? QString::number(revisionNumber) : r;
}

bool isGsdFileName(const QString& name) { return !gsdLanguageOf(name).isEmpty(); }

QString gsdLanguageOf(const QString& name)
{
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot < 1 || name.size() - dot != 4)
        return {};
    const QString suffix = name.mid(dot + 1).toLower();
    // The length check above guarantees three characters, so index 2 exists. A digit there, as in
    // gs1, is refused.
    if (!suffix.startsWith(QLatin1String("gs")) || suffix[2] < QLatin1Char('a') || suffix[2] > QLatin1Char('z'))
        return {};
    return suffix;
}

// Size and time are recorded before decoding, also for a file that is then refused, because
// refresh compares both to recognise an unchanged file.
GsdLibraryEntry indexGsdFile(const QString& path)
{
    GsdLibraryEntry e;
    const QFileInfo info(path);
    e.path = info.absoluteFilePath();
    e.fileName = info.fileName();
    e.size = info.size();
    e.modified = info.lastModified().toMSecsSinceEpoch();
    e.language = gsdLanguageOf(e.fileName);
    TGSD_File gsd;
    gsd.NameFile_GSD = e.path;
    if (!info.isFile() || !gsd.Decode_File()) {
        e.refusal = cannotRead(e.path);
        return e;
    }
    return fromDecoded(gsd, e);
}

// The entry has no path, as the bytes may come from an archive. The import uses it to judge
// content before anything is written.
GsdLibraryEntry indexGsdBytes(const QString& name, const QByteArray& bytes)
{
    GsdLibraryEntry e;
    e.fileName = singleFileName(name);
    e.size = bytes.size();
    TGSD_File gsd;
    gsd.NameFile_GSD = name;
    gsd.Decode_Bytes(bytes);
    return fromDecoded(gsd, e);
}

// Every word must occur in some field, but different words may match different fields. Empty text
// matches all entries.
bool gsdEntryMatches(const GsdLibraryEntry& e, const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    // The ident number is listed in both forms, so 0x800D and 32781 find the same device.
    const QStringList fields = {e.vendorText(),
                                e.modelText(),
                                e.revisionText(),
                                e.fileName,
                                e.language,
                                e.identText(),
                                QString::number(e.ident),
                                QStringLiteral("GSD_Revision %1").arg(e.gsdRevision)};
    for (const QString& w : words) {
        bool found = false;
        for (const QString& f : fields)
            if (f.contains(w, Qt::CaseInsensitive)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

// ---- Cache ------------------------------------------------------------------

QByteArray gsdLibraryCacheBytes(const QList<GsdLibraryEntry>& entries)
{
    QJsonArray files;
    for (const GsdLibraryEntry& e : entries) {
        QJsonObject o;
        o[QStringLiteral("path")] = e.path;
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53. The parser's
        // range for size and time stays below that.
        o[QStringLiteral("size")] = double(e.size);
        o[QStringLiteral("modified")] = double(e.modified);
        // The presence of the refusal key is what marks a refused entry when the cache is read
        // back. File name and language are not stored, since the path yields both.
        if (!e.accepted) {
            o[QStringLiteral("refusal")] = e.refusal;
        } else {
            o[QStringLiteral("vendor")] = e.vendor;
            o[QStringLiteral("model")] = e.model;
            o[QStringLiteral("revision")] = e.revision;
            o[QStringLiteral("revisionNumber")] = e.revisionNumber;
            o[QStringLiteral("ident")] = int(e.ident);
            o[QStringLiteral("gsdRevision")] = e.gsdRevision;
            o[QStringLiteral("stationType")] = e.stationType;
            o[QStringLiteral("modules")] = e.modules;
            if (!e.warnings.isEmpty())
                o[QStringLiteral("warnings")] = QJsonArray::fromStringList(e.warnings);
        }
        files.append(o);
    }
    QJsonObject root;
    root[QStringLiteral("version")] = kCacheVersion;
    root[QStringLiteral("files")] = files;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// All or nothing: one malformed entry discards the whole cache. That costs a full decode at the
// next refresh, but no half-read index is used.
std::optional<QList<GsdLibraryEntry>> parseGsdLibraryCache(const QByteArray& bytes)
{
    if (bytes.size() > kGsdLibraryCacheMaxBytes)
        return std::nullopt;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    // A missing or non-numeric version gives -1, which matches no valid version.
    if (root.value(QStringLiteral("version")).toInt(-1) != kCacheVersion ||
        !root.value(QStringLiteral("files")).isArray())
        return std::nullopt;
    // Accepts only whole numbers within the limits; 3.5 fails because it becomes 3 when converted.
    // The range test must come first, as converting a double outside the qint64 range is
    // undefined. It is written negated so that NaN fails too.
    const auto integer = [](const QJsonValue& v, qint64 lo, qint64 hi, qint64* out) {
        if (!v.isDouble())
            return false;
        const double d = v.toDouble();
        if (!(d >= double(lo) && d <= double(hi)) || d != double(qint64(d)))
            return false;
        *out = qint64(d);
        return true;
    };
    QList<GsdLibraryEntry> entries;
    for (const QJsonValue& v : root.value(QStringLiteral("files")).toArray()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject o = v.toObject();
        GsdLibraryEntry e;
        if (!o.value(QStringLiteral("path")).isString())
            return std::nullopt;
        e.path = o.value(QStringLiteral("path")).toString();
        e.fileName = QFileInfo(e.path).fileName();
        e.language = gsdLanguageOf(e.fileName);
        qint64 n = 0;
        constexpr qint64 kMaxTime = qint64(1) << 52;
        if (!integer(o.value(QStringLiteral("size")), 0, kMaxTime, &e.size) ||
            !integer(o.value(QStringLiteral("modified")), -kMaxTime, kMaxTime, &e.modified))
            return std::nullopt;
        if (o.contains(QStringLiteral("refusal"))) {
            e.refusal = o.value(QStringLiteral("refusal")).toString();
            entries.append(e);
            continue;
        }
        e.accepted = true;
        // Missing texts just become empty, whereas the numbers below must be present and in range.
        e.vendor = o.value(QStringLiteral("vendor")).toString();
        e.model = o.value(QStringLiteral("model")).toString();
        e.revision = o.value(QStringLiteral("revision")).toString();
        // The upper limit makes the cast to quint16 lossless.
        if (!integer(o.value(QStringLiteral("ident")), 0, 0xFFFF, &n))
            return std::nullopt;
        e.ident = quint16(n);
        if (!integer(o.value(QStringLiteral("revisionNumber")), 0, 255, &n))
            return std::nullopt;
        e.revisionNumber = int(n);
        if (!integer(o.value(QStringLiteral("gsdRevision")), 0, 255, &n))
            return std::nullopt;
        e.gsdRevision = int(n);
        if (!integer(o.value(QStringLiteral("stationType")), 0, 255, &n))
            return std::nullopt;
        e.stationType = int(n);
        if (!integer(o.value(QStringLiteral("modules")), 0, 1 << 30, &n))
            return std::nullopt;
        e.modules = int(n);
        for (const QJsonValue& w : o.value(QStringLiteral("warnings")).toArray())
            e.warnings << w.toString();
        entries.append(e);
    }
    return entries;
}

// ---- Folders ----------------------------------------------------------------

QString gsdLibraryFolder(const AppState& app) { return QDir(app.appDir()).filePath(QStringLiteral("GSD_Library")); }

QString gsdLibraryCachePath(const AppState& app)
{
    return QDir(app.settingDir()).filePath(QStringLiteral("GSD_Library_Index.json"));
}

QString gsdLibraryFoldersPath(const AppState& app)
{
    return QDir(app.settingDir()).filePath(QStringLiteral("GSD_Library_Folders.xml"));
}

QStringList readGsdLibraryUserFolders(const AppState& app)
{
    QStringList folders;
    if (!QFileInfo::exists(gsdLibraryFoldersPath(app)))
        return folders;
    const Result<xmlio::Document> doc = xmlio::load(gsdLibraryFoldersPath(app));
    if (!doc.ok())
        return folders;
    for (QDomElement f = doc->root.firstChildElement(QStringLiteral("FOLDER")); !f.isNull();
         f = f.nextSiblingElement(QStringLiteral("FOLDER")))
        if (const QString folder = QDir::cleanPath(f.text().trimmed()); !f.text().trimmed().isEmpty() &&
                                                                         !folders.contains(folder))
            folders << folder;
    return folders;
}

Result<void> saveGsdLibraryUserFolders(const AppState& app, const QStringList& folders)
{
    QDomDocument doc = xmlio::create(QStringLiteral("GSD_LIBRARY"));
    QDomElement root = doc.documentElement();
    for (const QString& f : folders)
        xmlio::appendText(root, QStringLiteral("FOLDER"), f);
    QDir().mkpath(app.settingDir());
    return xmlio::save(doc, gsdLibraryFoldersPath(app));
}

// The program's own library comes first, then the user's folders in saved order. refresh keeps
// this order in its entries.
QStringList gsdLibraryFolders(const AppState& app)
{
    QStringList folders{gsdLibraryFolder(app)};
    for (const QString& f : readGsdLibraryUserFolders(app))
        if (!f.trimmed().isEmpty() && !folders.contains(QDir::cleanPath(f)))
            folders << QDir::cleanPath(f);
    return folders;
}

GsdLibraryRefresh GsdLibrary::refresh(const QStringList& folders, const QString& cachePath)
{
    GsdLibraryRefresh result;
    QHash<QString, GsdLibraryEntry> cached;
    int cachedCount = -1;
    if (!cachePath.isEmpty()) {
        QFile f(cachePath);
        if (f.size() <= kGsdLibraryCacheMaxBytes && f.open(QIODevice::ReadOnly))
            if (const auto parsed = parseGsdLibraryCache(f.readAll())) {
                cachedCount = int(parsed->size());
                for (const GsdLibraryEntry& e : *parsed)
                    cached.insert(e.path, e);
            }
    }

    QList<GsdLibraryEntry> found;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir())
            continue;
        QStringList paths;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (isGsdFileName(it.fileName()))
                paths << QFileInfo(p).absoluteFilePath();
        }
        std::sort(paths.begin(), paths.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (const QString& p : paths) {
            if (seen.contains(p))
                continue;  // a folder given twice, or inside another one
            seen.insert(p);
            const QFileInfo info(p);
            const auto c = cached.constFind(p);
            if (c != cached.constEnd() && c->size == info.size() &&
                c->modified == info.lastModified().toMSecsSinceEpoch()) {
                found.append(*c);
                ++result.reused;
                continue;
            }
            found.append(indexGsdFile(p));
            ++result.reread;
        }
    }
    entries_ = found;
    if (!cachePath.isEmpty() && (result.reread > 0 || cachedCount != int(found.size()))) {
        QDir().mkpath(QFileInfo(cachePath).absolutePath());
        const Result<void> written = xmlio::writeFileAtomically(cachePath, gsdLibraryCacheBytes(found));
        result.cacheWritten = written.ok();
        if (!written)
            result.cacheError = written.error().message();
    }
    return result;
}

// Returns positions in entries_, not copies, and leaves out refused files. Empty text lists all
// accepted entries.
QList<int> GsdLibrary::find(const QString& text, std::optional<quint16> preferIdent) const
{
    QList<int> hits;
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].accepted && gsdEntryMatches(entries_[i], text))
            hits << i;
    // Order is by vendor, model and revision without regard to case. Being stable, the sort leaves
    // equal entries in the order of the refresh.
    std::stable_sort(hits.begin(), hits.end(), [&](int a, int b) {
        const GsdLibraryEntry& x = entries_[a];
        const GsdLibraryEntry& y = entries_[b];
        // The preferred ident only moves its entries to the front; the others stay in the list.
        if (preferIdent) {
            const bool px = x.ident == *preferIdent, py = y.ident == *preferIdent;
            if (px != py)
                return px;
        }
        if (const int c = x.vendorText().compare(y.vendorText(), Qt::CaseInsensitive))
            return c < 0;
        if (const int c = x.modelText().compare(y.modelText(), Qt::CaseInsensitive))
            return c < 0;
        return x.revisionText().compare(y.revisionText(), Qt::CaseInsensitive) < 0;
    });
    return hits;
}

// ---- Import -----------------------------------------------------------------

QList<ArchiveMember> readGsdArchive(const QString& path)
{
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    const QList<ArchiveMember> members = archive_read_open_filename(a, QFile::encodeName(path).constData(), 16384) != ARCHIVE_OK
                                              ? QList<ArchiveMember>{archiveError(a)}
                                              : readArchive(a);
    archive_read_free(a);
    return members;
}

QList<ArchiveMember> readGsdArchiveBytes(const QByteArray& bytes)
{
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    const QList<ArchiveMember> members = archive_read_open_memory(a, bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK
                                              ? QList<ArchiveMember>{archiveError(a)}
                                              : readArchive(a);
    archive_read_free(a);
    return members;
}

QList<GsdImportItem> importIntoLibrary(const QStringList& sources, const QString& libraryFolder,
                                       const QList<GsdLibraryEntry>& known)
{
    QList<GsdImportItem> items;
    // Candidates: a shown source name, the file name to use and the bytes
    // (or why there are none).
    struct Candidate {
        QString source, name;
        Result<QByteArray> bytes;
    };
    QList<Candidate> candidates;
    const auto addFile = [&](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        if (isZipName(name)) {
            for (const ArchiveMember& m : readGsdArchive(path)) {
                if (m.name.isEmpty())  // the archive's own error
                    candidates.append({QDir::toNativeSeparators(path), name, m.bytes});
                else
                    candidates.append({QDir::toNativeSeparators(path) + QStringLiteral(": ") + m.name, m.name, m.bytes});
            }
            return;
        }
        candidates.append({QDir::toNativeSeparators(path), name, readWhole(path)});
    };
    for (const QString& source : sources) {
        const QFileInfo info(source);
        if (info.isDir()) {
            QStringList paths;
            QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString p = it.next();
                if (isGsdFileName(it.fileName()) || isZipName(it.fileName()))
                    paths << p;
            }
            std::sort(paths.begin(), paths.end());
            for (const QString& p : paths)
                addFile(p);
        } else if (info.isFile()) {
            addFile(source);
        } else {
            candidates.append({QDir::toNativeSeparators(source), info.fileName(),
                               Error::fileError(ErrorKind::Missing, source, QStringLiteral("The file does not exist."))});
        }
    }

    QDir().mkpath(libraryFolder);
    const QString libraryAbs = QDir(libraryFolder).absolutePath();
    // Known descriptions by key, with the path of the file that holds them.
    QMultiHash<QString, QString> byKey;
    for (const GsdLibraryEntry& e : known)
        if (e.accepted)
            byKey.insert(importKey(e), e.path);
    QSet<QString> taken;  // names given in this run (lower case)
    for (const Candidate& c : candidates) {
        GsdImportItem item;
        item.source = c.source;
        if (!c.bytes) {
            item.note = cannotRead(c.source, c.bytes.error().message());
            items.append(item);
            continue;
        }
        const QString name = singleFileName(c.name);
        GsdLibraryEntry e = indexGsdBytes(name, *c.bytes);
        if (name.isEmpty() || !e.accepted) {
            item.note = e.accepted ? cannotRead(c.source) : gsdNotAGsdFileMessage(c.source);
            items.append(item);
            continue;
        }
        const QString key = importKey(e);
        QString identical, differing;
        for (const QString& path : byKey.values(key)) {
            if (readWhole(path).valueOr({}) == *c.bytes)
                identical = path;
            else if (differing.isEmpty())
                differing = path;
        }
        if (!identical.isEmpty()) {
            item.outcome = GsdImportItem::Outcome::Identical;
            item.target = identical;
            items.append(item);
            continue;
        }
        const QString target = QDir(libraryAbs).filePath(freeName(libraryAbs, name, taken));
        if (const Result<void> written = xmlio::writeFileAtomically(target, *c.bytes); !written) {
            item.note = written.error().message();
            items.append(item);
            continue;
        }
        taken.insert(QFileInfo(target).fileName().toLower());
        byKey.insert(key, target);
        item.target = target;
        if (!differing.isEmpty()) {
            item.outcome = GsdImportItem::Outcome::KeptBeside;
            item.note = differing;
        } else {
            item.outcome = GsdImportItem::Outcome::Added;
        }
        items.append(item);
    }
    return items;
}
