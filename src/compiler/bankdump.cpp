/*
 * Decodes a bank file by following the section list that compilePlan gives for the converter type,
 * with one dump function for each kind of section. The type and the file name alone choose the
 * decoding; the bytes are not examined for it. The offset passed from section to section is the
 * only link between them: fixed blocks move it on by one block size, the other sections take the
 * rest of the file.
 */
#include "compiler/bankdump.h"

#include <QStringList>
#include <QTextStream>

#include "compiler/bacnet.h"
#include "compiler/bytebuffer.h"
#include "compiler/canframeimage.h"
#include "compiler/canopenimage.h"
#include "compiler/offsetmap.h"
#include "compiler/serverimage.h"
#include "compiler/compiler.h"
#include "compiler/parameterblock.h"
#include "compiler/slavetable.h"

namespace bank {


QString dumpBankFile(const QByteArray& bytes, ConverterType type, const QString& fileName, QString* error)
{
    // The plan's names are compared with this lower-case form, so they have to be in lower case
    // themselves.
    const QString name = fileName.toLower();
    QString out;
    QTextStream s(&out);
    s << name << ", converter type " << type << ", " << bytes.size() << " bytes\n";
    bool known = false;
    for (const BankFilePlan& f : compilePlan(type)) {
        if (f.fileName != name)
            continue;
        known = true;
        int at = 0;
        for (Section sec : f.sections) {
            switch (sec) {
            case Section::ParameterBlock:
            case Section::CanParameterBlock:
                s << dumpParameterBlock(bytes, at, sec == Section::CanParameterBlock ? BlockLayout::Can
                                                                                      : BlockLayout::General);
                // Advances by the full block size even when the file is shorter; a following
                // section then starts beyond its end.
                at += ByteBuffer::kBlockSize;
                break;
            case Section::BacnetDeviceBlock:
                s << dumpBacnetDeviceBlock(bytes, at);
                at += ByteBuffer::kBlockSize;
                break;
            case Section::ServerBlock:
                s << dumpServerBlock(bytes, at, type);
                at += ByteBuffer::kBlockSize;
                break;
            case Section::OffsetMap:
                s << dumpOffsetMap(bytes, at, type);
                // This section has no fixed length here, so it uses up the file and has to come
                // last in its plan.
                at = int(bytes.size());
                break;
            case Section::CanopenImage:
                s << dumpCanopenImage(bytes, at);
                at = int(bytes.size());
                break;
            case Section::CanFrameImage:
                s << dumpCanFrameImage(bytes, at);
                at = int(bytes.size());
                break;
            case Section::BacnetImage:
                s << dumpBacnetImage(bytes, at);
                at = int(bytes.size());
                break;
            case Section::ServerImage:
                s << dumpServerImage(bytes, at, type);
                at = int(bytes.size());
                break;
            case Section::SlaveTable:
                // The table is also given its own flash address: behind one 2048-byte block that
                // is the file's address plus 0x800.
                s << dumpSlaveTable(bytes, at, f.flashAddress + quint32(at));
                at = int(bytes.size());
                break;
            }
        }
    }
    // The heading already written to the text is dropped, so the caller gets an empty result. The
    // error pointer may be null, and is left untouched on success.
    if (!known) {
        if (error)
            *error = QStringLiteral("converter type %1 has no bank file named %2 (use --as bank.bin, bank1.bin, "
                                    "bank2.bin or bank_can.bin)")
                         .arg(type)
                         .arg(fileName);
        return {};
    }
    s.flush();
    return out;
}

}  // namespace bank
