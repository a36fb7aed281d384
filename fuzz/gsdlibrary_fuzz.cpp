// The device library's readers of outside input: the index cache file (JSON
// that another run wrote, or anything a damaged disk left) and zip archives
// handed to the import (libarchive, then each GSD entry through the reader).
// The first input byte picks the reader.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "profibus/gsdlibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        if (const auto entries = parseGsdLibraryCache(bytes))
            (void)gsdLibraryCacheBytes(*entries);
    } else {
        for (const ArchiveMember& m : readGsdArchiveBytes(bytes))
            if (m.bytes && !m.name.isEmpty())
                (void)indexGsdBytes(m.name, *m.bytes);
    }
    return 0;
}
