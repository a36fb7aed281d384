#pragma once
// The one buffer every bank section is built in: little-endian writes at an
// offset, a fixed capacity that no write may pass (the write is refused and the
// buffer remembers why), and the checksum that closes every 2048-byte block.

#include <QByteArray>
#include <QString>

class ByteBuffer {
public:
    // `name` names the section in error texts ("bank.bin", "slave table").
    ByteBuffer(QString name, int capacity);

    const QString& name() const { return name_; }
    int capacity() const { return capacity_; }
    // Bytes up to the highest byte written so far (the section's length).
    int size() const { return int(data_.size()); }
    const QByteArray& bytes() const { return data_; }

    // Each write returns false and leaves the buffer unchanged when it would
    // reach past the capacity (or the offset is negative); the first refusal
    // is kept in error(). Bytes between the old end and `offset` become 0.
    bool writeU8(int offset, quint32 value);
    bool writeU16(int offset, quint32 value);
    bool writeU32(int offset, quint32 value);
    bool writeBytes(int offset, const QByteArray& bytes);
    bool fill(int offset, int count, quint8 value);
    // Writes at the current end.
    bool appendU8(quint32 value) { return writeU8(size(), value); }
    bool appendBytes(const QByteArray& bytes) { return writeBytes(size(), bytes); }
    // Grows the section to `length` bytes (new bytes 0).
    bool resize(int length);

    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    // Sum of bytes 0..2043 of the 2048-byte block at `blockStart`, modulo 2^32.
    static quint32 blockChecksum(const QByteArray& bytes, int blockStart = 0);
    // Stores blockChecksum() into bytes 2044..2047 of the block at `blockStart`.
    bool closeBlock(int blockStart = 0);

    static constexpr int kBlockSize = 2048;
    static constexpr int kChecksumOffset = 2044;

private:
    bool reserve(int offset, int count);

    QString name_;
    int capacity_;
    QByteArray data_;
    QString error_;
};

// Little-endian reads for the dump; out-of-range reads give 0.
quint32 readLe(const QByteArray& bytes, int offset, int width);
