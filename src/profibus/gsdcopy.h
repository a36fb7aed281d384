#pragma once
// A slave's GSD copy (GSD_File/<name> of a configuration) as the GSD reader
// makes it, decoded once per version of the file for every consumer of one
// config::Configuration: the compile, the checks, the report's slave
// editors and the network editor share one decoding within a command (and,
// in the running program, for as long as the file is unchanged).

#include <QString>

#include <memory>
#include <optional>

#include "config/configuration.h"
#include "profibus/gsdfile.h"

struct GsdCopy {
    // As Decode_File left it on a fresh object whose NameFile_GSD is the
    // path read: on failure empty but for NameFile_GSD and readError.
    TGSD_File gsd;
    // Decode_File's result: false when the file is missing or cannot be
    // read, is not a regular file or is larger than kMaxGsdFileSize (the
    // last two with gsd.readError). A file read is a GSD file only with
    // gsd.identNumberFound.
    bool decoded = false;
};

// The name in the configuration's folder ("GSD_File/<file>") of the GSD copy
// a slave names (`name`: its file name; a folder part is ignored): an exact
// match first, else one that differs only in letter case. Empty when there
// is none.
QString findGsdCopy(const QString& configDir, const QString& name);

// The GSD copy `fileName` (a name in the folder, "GSD_File/<file>") through
// `configuration`: decoded on first use, shared until the file changes.
std::shared_ptr<const GsdCopy> readGsdCopy(const config::Configuration& configuration, const QString& fileName);
// A GSD file read on its own (one outside any configuration, chosen to be
// copied in).
GsdCopy decodeGsdFile(const QString& path);
// The file at `path` when it is a file (else none: a missing file, a
// folder or a pipe is not read at all), on its own or through
// `configuration` (`fileName` its name in the folder).
std::optional<GsdCopy> decodeIfFile(const QString& path);
std::shared_ptr<const GsdCopy> readIfFile(const config::Configuration& configuration, const QString& fileName);

// Why the editors refuse the GSD file at `path` as `copy` holds it (null:
// no file read): "The GSD file … cannot be read.", the reader's own reason
// (not a regular file, too large), or that it is not a GSD file. Empty for
// a GSD file.
QString gsdOpenError(const QString& path, const GsdCopy* copy);
