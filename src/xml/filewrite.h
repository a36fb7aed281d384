#pragma once
// Checked file writes. Every file the program writes goes through here:
//   - each file is written to a temporary beside it, and every byte is checked
//     to have reached the disk (the device is flushed and its error examined
//     before the rename), so a full disk is an error, never a short file;
//   - a set of files that belong together (the bank files of a compile, the
//     files of the PROFIBUS network) is renamed into place only when every
//     temporary was written; on any failure the temporaries are removed and
//     every old file stays as it was;
//   - a file that is a symbolic link, or a folder between the given folder and
//     the file that is one, is refused: nothing is written through a link;
//   - only a regular file is replaced: a pipe, a device or a folder at the
//     path is refused and left as it is (`--out /dev/null` must never turn
//     the device into a file).
// Errors name the path once and give the system's reason
// ("…/bank.bin: cannot be written (No space left on device)").

#include <QByteArray>
#include <QList>
#include <QString>

#include "error/result.h"

namespace xmlio {

struct FileContent {
    QString path;
    QByteArray bytes;
};

// The first link on the way to `path`: the file itself, or a folder between
// `folder` and the file (`folder` itself is not examined). Empty when there is
// none. With an empty `folder`, or one that does not hold `path`, only the
// file itself is examined. Links are symbolic links, shortcuts and junctions.
QString linkOnPath(const QString& folder, const QString& path);

// What `path` is when it exists but is not a regular file: "a pipe",
// "a device", "a socket", "a folder" (links followed). Empty for a regular
// file or a name that does not exist.
QString notRegularKind(const QString& path);

// Writes `files` together as described above. On failure no file of the set
// has been replaced (the error's place names the file that failed).
Result<void> writeFilesTogether(const QList<FileContent>& files, const QString& folder = {});

}  // namespace xmlio
