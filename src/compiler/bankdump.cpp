#include "compiler/bankdump.h"

#include <QStringList>
#include <QTextStream>

#include "compiler/bytebuffer.h"
#include "compiler/compiler.h"
#include "compiler/parameterblock.h"
#include "compiler/slavetable.h"

namespace bank {

namespace {

QString hexLines(const QByteArray& bytes, int from, int count)
{
    QString out;
    for (int line = 0; line < count; line += 16) {
        out += QStringLiteral("  %1 ").arg(from + line, 6, 16, QLatin1Char('0'));
        for (int i = line; i < line + 16 && i < count; ++i)
            out += QStringLiteral(" %1").arg(quint8(bytes.at(from + i)), 2, 16, QLatin1Char('0'));
        out += QLatin1Char('\n');
    }
    return out;
}

QString blockChecksumLine(const QByteArray& bytes, int base)
{
    const quint32 stored = readLe(bytes, base + ByteBuffer::kChecksumOffset, 4);
    const quint32 computed = ByteBuffer::blockChecksum(bytes, base);
    return QStringLiteral("  block checksum 0x%1 (computed 0x%2): %3\n")
        .arg(stored, 8, 16, QLatin1Char('0'))
        .arg(computed, 8, 16, QLatin1Char('0'))
        .arg(stored == computed ? QStringLiteral("OK") : QStringLiteral("WRONG"));
}

QString notDecoded(const QString& what, const QByteArray& bytes, int from, int count)
{
    QString out = QStringLiteral("%1: %2 bytes (field decoding not available in this build)\n").arg(what).arg(count);
    out += hexLines(bytes, from, std::min(count, 256));
    if (count > 256)
        out += QStringLiteral("  … %1 more bytes\n").arg(count - 256);
    return out;
}

}  // namespace

QString dumpBankFile(const QByteArray& bytes, ConverterType type, const QString& fileName, QString* error)
{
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
                at += ByteBuffer::kBlockSize;
                break;
            case Section::BacnetDeviceBlock:
            case Section::ServerBlock:
            case Section::OffsetMap: {
                const int n = std::min<int>(ByteBuffer::kBlockSize, int(bytes.size()) - at);
                s << notDecoded(sectionName(sec), bytes, at, std::max(0, n));
                if (sec != Section::OffsetMap && n == ByteBuffer::kBlockSize)
                    s << blockChecksumLine(bytes, at);
                at += ByteBuffer::kBlockSize;
                break;
            }
            case Section::SlaveTable:
                s << dumpSlaveTable(bytes, at, f.flashAddress + quint32(at));
                at = int(bytes.size());
                break;
            default:
                s << notDecoded(sectionName(sec), bytes, at, std::max(0, int(bytes.size()) - at));
                at = int(bytes.size());
                break;
            }
        }
    }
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
