/*
 * Converts between bytes and text. decodeText chooses a decoder by the leading bytes and ends at
 * decodeWindows1252, which has a character for each byte value. Both encoders share encodeEightBit
 * and differ only in the function that maps a character to its byte. kHigh serves both directions,
 * so bytes decoded and encoded again as Windows-1252 come back unchanged.
 */
#include "app/textcodec.h"

#include <QStringDecoder>

namespace {

// Windows-1252 0x80–0x9F; 0 marks the five undefined codes (kept as C1 controls).
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString decodeWindows1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed; bytes from 0x80 up would then be negative and miss the range
        // test below.
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        // 0x80 becomes U+20AC, while 0x81 has a 0 entry and stays U+0081.
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            c = kHigh[b - 0x80];
        d[i] = QChar(c);
    }
    return out;
}

QString decodeText(const QByteArray& bytes)
{
    // In each of these branches the mark is cut off first, so it does not end up in the text.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder dec(QStringDecoder::Utf8);
        return dec(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec(bytes.mid(2));
    }
    return decodeWindows1252(bytes);
}

namespace {

// Each character (a surrogate pair is one) through `byteOf`; a character it
// has no byte for (-1) becomes one "?".
template <typename ByteOf>
QByteArray encodeEightBit(const QString& text, ByteOf byteOf)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Steps over the second half, so that the pair yields one "?" and not two.
            ++i;
            out += '?';
            continue;
        }
        // A surrogate without its partner is no character and never reaches `byteOf`.
        const int b = c.isSurrogate() ? -1 : byteOf(c.unicode());
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace

QByteArray encodeWindows1252(const QString& text)
{
    return encodeEightBit(text, [](char16_t c) -> int {
        if (c < 0x80 || c >= 0xA0) {
            if (c <= 0xFF)
                return c;
            // c is above 0xFF here, so the 0 entries cannot match.
            for (int k = 0; k < 32; ++k)
                if (kHigh[k] == c)
                    return 0x80 + k;
            return -1;
        }
        // 0x80-0x9F: only the five codes the page leaves undefined read back
        // as these controls.
        return kHigh[c - 0x80] == 0 ? int(c) : -1;
    });
}

QByteArray encodeLatin1(const QString& text)
{
    return encodeEightBit(text, [](char16_t c) -> int { return c <= 0xFF ? int(c) : -1; });
}
