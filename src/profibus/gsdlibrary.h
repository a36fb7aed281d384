#pragma once
// The GSD device library: the GSD files of the library folder (AppDir/GSD_Library)
// and of the folders the user adds in Software Options, each read once with the
// GSD reader and indexed by vendor, model, ident number, revision, GSD revision,
// station type, module count, file name and language variant (.gsd, .gse, .gsg …).
//
// The index is kept in a cache file; a refresh reads again only the files whose
// size or modification time changed, plus the new ones. Import copies files,
// whole folders and zip archives into the library folder.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "error/result.h"

class AppState;

struct GsdLibraryEntry {
    QString path;      // absolute path of the file
    QString fileName;  // its name alone
    qint64 size = 0;
    qint64 modified = 0;  // modification time, ms since the epoch (UTC)
    bool accepted = false;  // false: the reader refused it (`refusal` says why)
    QString refusal;
    // As the reader gives them (double quotes of the file kept).
    QString vendor, model, revision;
    int revisionNumber = 0;
    quint16 ident = 0;
    int gsdRevision = 0;
    int stationType = 0;
    int modules = 0;
    QString language;      // the suffix in lower case: "gsd", "gse", "gsg" …
    QStringList warnings;  // what the reader dropped, "line N: …"

    QString identText() const;  // "0x80DE"
    // The texts without the file's double quotes, for lists and searching.
    QString vendorText() const;
    QString modelText() const;
    QString revisionText() const;  // Revision, else Revision_Number when it has none
    bool operator==(const GsdLibraryEntry&) const = default;
};

// True for a file name whose suffix is a GSD language variant: ".gs" and one
// letter (gsd, gse, gsg, gsf, gsi, gss, gsp, …), any letter case.
bool isGsdFileName(const QString& name);
// The language variant of a file name ("gsd", "gse", …); empty if none.
QString gsdLanguageOf(const QString& name);

// Reads one file with the GSD reader and indexes it.
GsdLibraryEntry indexGsdFile(const QString& path);
// Indexes GSD bytes already in memory (`name` names the file in the entry).
GsdLibraryEntry indexGsdBytes(const QString& name, const QByteArray& bytes);

// True when every blank-separated word of `text` occurs (letter case ignored)
// in one of the indexed fields: vendor, model, revision, file name, language,
// ident number (0x80DE, 80DE or decimal), GSD revision. An empty text matches.
bool gsdEntryMatches(const GsdLibraryEntry& entry, const QString& text);

// The cache file: a small JSON document. A cache that cannot be read (damaged,
// another version, too large) gives nothing and the folders are indexed anew.
QByteArray gsdLibraryCacheBytes(const QList<GsdLibraryEntry>& entries);
std::optional<QList<GsdLibraryEntry>> parseGsdLibraryCache(const QByteArray& bytes);
inline constexpr qint64 kGsdLibraryCacheMaxBytes = 64 * 1024 * 1024;

// The library folder below AppDir and the cache file beside the settings.
QString gsdLibraryFolder(const AppState& app);
QString gsdLibraryCachePath(const AppState& app);
// The library folder plus the user's folders (missing ones left out later).
QStringList gsdLibraryFolders(const AppState& app);
// The folders the user added in Software Options, kept in their own small file
// beside the settings (SETTING/GSD_Library_Folders.xml: root GSD_LIBRARY, one
// FOLDER element each). A missing or unreadable file gives none.
QString gsdLibraryFoldersPath(const AppState& app);
QStringList readGsdLibraryUserFolders(const AppState& app);
Result<void> saveGsdLibraryUserFolders(const AppState& app, const QStringList& folders);

struct GsdLibraryRefresh {
    int reread = 0;  // files read with the reader in this refresh
    int reused = 0;  // files taken from the cache unchanged
    bool cacheWritten = false;
    QString cacheError;  // why the cache could not be written, if it could not
};

class GsdLibrary {
public:
    // Every GSD file below the folders (subfolders included, links to folders
    // not followed), sorted by folder order, then path. `cachePath` empty: no
    // cache is read or written.
    GsdLibraryRefresh refresh(const QStringList& folders, const QString& cachePath = QString());

    const QList<GsdLibraryEntry>& entries() const { return entries_; }
    // Indexes of the accepted entries that match `text`, sorted by vendor,
    // then model, then revision; entries with `preferIdent` first.
    QList<int> find(const QString& text, std::optional<quint16> preferIdent = std::nullopt) const;

private:
    QList<GsdLibraryEntry> entries_;
};

// ---- Import ---------------------------------------------------------------

struct GsdImportItem {
    enum class Outcome { Added, Identical, KeptBeside, Refused };
    QString source;  // the file, or "archive.zip: entry"
    Outcome outcome = Outcome::Refused;
    QString target;  // path in the library (Added, KeptBeside) or of the identical file
    QString note;    // why refused, or which file it was kept beside
};

// Imports files, folders (with their subfolders) and zip archives into
// `libraryFolder`: each GSD file (a zip's GSD entries too) is read with the
// reader; a file the reader refuses is not copied. A file with the same ident
// number, revision and language variant as one of `known` (and as one imported
// before in the same run) is skipped when its bytes are identical and kept
// beside it under a free name when they are not. Files are written through the
// checked write.
QList<GsdImportItem> importIntoLibrary(const QStringList& sources, const QString& libraryFolder,
                                       const QList<GsdLibraryEntry>& known);
// Largest GSD file or zip entry an import reads.
inline constexpr qint64 kGsdImportMaxBytes = 32 * 1024 * 1024;

// The GSD entries of a zip archive, in archive order: name (last path
// component) and bytes, or why the entry could not be read. An error of the
// archive itself (it cannot be opened, or it breaks off) comes last, as a
// member without a name. Read with libarchive.
struct ArchiveMember {
    QString name;  // empty: the archive itself
    Result<QByteArray> bytes = QByteArray();
};
QList<ArchiveMember> readGsdArchive(const QString& path);
QList<ArchiveMember> readGsdArchiveBytes(const QByteArray& bytes);
