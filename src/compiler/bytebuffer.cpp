/*
 * Assembles little-endian data in a byte array that grows on demand up to a fixed capacity. Every
 * write first passes through reserve, which makes the range exist or refuses it and leaves the
 * data as it was. The first refusal is kept, so a caller can make many writes and test for failure
 * once at the end.
 */
#include "compiler/bytebuffer.h"

ByteBuffer::ByteBuffer(QString name, int capacity) : name_(std::move(name)), capacity_(capacity) {}

bool ByteBuffer::reserve(int offset, int count)
{
    // Added in 64 bits, so that a large offset cannot wrap around and pass.
    if (offset < 0 || count < 0 || qint64(offset) + count > capacity_) {
        if (error_.isEmpty())
            error_ = QStringLiteral("%1: %2 byte(s) at offset %3 do not fit into its %4 bytes")
                         .arg(name_)
                         .arg(count)
                         .arg(offset)
                         .arg(capacity_);
        return false;
    }
    // A gap before the range is filled with zeros: 2 bytes at offset 10 of an empty buffer make it
    // 12 long.
    if (offset + count > data_.size())
        data_.append(QByteArray(offset + count - int(data_.size()), '\0'));
    return true;
}

bool ByteBuffer::writeU8(int offset, quint32 value)
{
    if (!reserve(offset, 1))
        return false;
    data_[offset] = char(value & 0xFF);
    return true;
}

bool ByteBuffer::writeU16(int offset, quint32 value)
{
    if (!reserve(offset, 2))
        return false;
    data_[offset] = char(value & 0xFF);
    data_[offset + 1] = char((value >> 8) & 0xFF);
    return true;
}

bool ByteBuffer::writeU32(int offset, quint32 value)
{
    if (!reserve(offset, 4))
        return false;
    // Lowest byte first: 125000 (0x1E848) is stored as 48 E8 01 00.
    for (int i = 0; i < 4; ++i)
        data_[offset + i] = char((value >> (8 * i)) & 0xFF);
    return true;
}

bool ByteBuffer::writeBytes(int offset, const QByteArray& bytes)
{
    if (!reserve(offset, int(bytes.size())))
        return false;
    std::copy(bytes.cbegin(), bytes.cend(), data_.begin() + offset);
    return true;
}

bool ByteBuffer::fill(int offset, int count, quint8 value)
{
    if (!reserve(offset, count))
        return false;
    std::fill(data_.begin() + offset, data_.begin() + offset + count, char(value));
    return true;
}

bool ByteBuffer::resize(int length)
{
    // Only grows; a smaller length leaves the data alone.
    if (length <= size())
        return true;
    return reserve(size(), length - size());
}

quint32 ByteBuffer::blockChecksum(const QByteArray& bytes, int blockStart)
{
    quint32 sum = 0;
    const int end = std::min<int>(blockStart + kChecksumOffset, int(bytes.size()));
    // Without the cast a signed char 0xFF would add -1 instead of 255.
    for (int i = std::max(0, blockStart); i < end; ++i)
        sum += quint8(bytes[i]);
    return sum;
}

bool ByteBuffer::closeBlock(int blockStart)
{
    if (!resize(blockStart + kBlockSize))
        return false;
    return writeU32(blockStart + kChecksumOffset, blockChecksum(data_, blockStart));
}

// Goes from the highest byte down; positions outside the data count as 0.
quint32 readLe(const QByteArray& bytes, int offset, int width)
{
    quint32 v = 0;
    for (int i = width - 1; i >= 0; --i) {
        const int at = offset + i;
        v = (v << 8) | ((at >= 0 && at < bytes.size()) ? quint8(bytes[at]) : 0u);
    }
    return v;
}
