#include "profibus/gsdfile.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <limits>
#include <type_traits>

#include "app/textcodec.h"
#include "xml/xmldoc.h"

// How a GSD file is read
// ----------------------
// The file is decoded to text lines (BOM selects UTF-8/UTF-16, else Windows-1252;
// control characters other than tab are dropped) and read in four passes, each with its own state: header, modules, parameter
// texts, parameter definitions (Reader::headerPass, modulePass, textPass,
// definitionPass); a fifth (applyDefaults) writes the defaults the definitions
// give into the parameter bytes. Every pass sees "logical" lines: physical lines
// trimmed, empty ones skipped, a trailing backslash joining the next line. The
// header and module passes first cut comments (from the first ';'); the text
// and definition passes do not. Both forms are built once and shared by the
// passes that use them.
//
// Keywords match when the upper-cased line starts with them (ASCII upper case
// only; values keep their case).

namespace {

// ---------------------------------------------------------------- text helpers

inline bool isBlank(QChar c) { return c.unicode() <= 0x20; }

// The result is a view into the caller's text and is valid only as long as that text. Blank means
// any code up to 0x20, so a no-break space stays.
QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// Text up to the first ';' (all of it when there is none).
QStringView cutComment(QStringView s)
{
    const qsizetype i = s.indexOf(u';');
    return i < 0 ? s : s.first(i);
}

// Does s start with the upper-case ASCII keyword, ignoring ASCII letter case?
bool startsWithKeyword(QStringView s, QLatin1StringView kw)
{
    if (s.size() < kw.size())
        return false;
    for (qsizetype i = 0; i < kw.size(); ++i) {
        char16_t c = s[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        if (c != kw[i].unicode())
            return false;
    }
    return true;
}

// Text after the first '=' (empty when the line has none).
QStringView afterEquals(QStringView s)
{
    const qsizetype i = s.indexOf(u'=');
    return i < 0 ? QStringView() : s.sliced(i + 1);
}

// Text between the first '(' and the next ')' (empty when absent).
QStringView insideParens(QStringView s)
{
    const qsizetype open = s.indexOf(u'(');
    if (open < 0)
        return {};
    // Without a ')' the rest of the text is taken: "(3" gives "3".
    const qsizetype close = s.indexOf(u')', open + 1);
    return close < 0 ? s.sliced(open + 1) : s.sliced(open + 1, close - open - 1);
}

// Value of a "KEY = value ; comment" line: after '=', cut at ';', trimmed.
QStringView keyValue(QStringView line) { return trimmed(cutComment(afterEquals(line))); }

// Does the line open a module? Its keyword, the text before '=' trimmed, must
// be MODULE itself: Module_Reference, Modul_Offset and the like open nothing.
bool isModuleLine(QStringView s)
{
    const qsizetype eq = s.indexOf(u'=');
    const QStringView keyword = trimmed(eq < 0 ? s : s.first(eq));
    return keyword.size() == 6 && startsWithKeyword(keyword, QLatin1StringView("MODULE"));
}

// Reads an optional sign, then decimal digits or hexadecimal ones after "0x", "x" or "$": "-12",
// "0x1F" and "$1F" give -12, 31 and 31. An empty text, a foreign character or a number beyond the
// limit returns false and leaves `out` as it was.
template <typename T>
bool parseInteger(QStringView text, T& out)
{
    using U = std::make_unsigned_t<T>;
    QStringView s = trimmed(text);
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        negative = s[0] == u'-';
        s = s.sliced(1);
    }
    int base = 10;
    if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s = s.sliced(2);
    } else if (!s.isEmpty() && (s[0] == u'x' || s[0] == u'X' || s[0] == u'$')) {
        base = 16;
        s = s.sliced(1);
    }
    if (s.isEmpty())
        return false;
    // Decimal must fit the signed range; hexadecimal may use every bit of the
    // type (0xFFFFFFFF is -1 for a 32-bit target).
    const U limit = base == 16 ? std::numeric_limits<U>::max()
                               : U(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
    U value = 0;
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        unsigned d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        // Tested before the multiplication, so `value` cannot wrap. With the 32-bit decimal limit
        // 2147483647 and value 214748364, the digit 7 gives (limit - 7) / 10 = 214748364 and
        // passes, while 8 gives 214748363 and is refused.
        if (value > (limit - d) / U(base))
            return false;
        value = value * U(base) + d;
    }
    // Negated in the unsigned type, where this is defined even for the smallest number: 2147483648
    // becomes the bit pattern of -2147483648.
    if (negative)
        value = U(0) - value;
    out = static_cast<T>(value);
    return true;
}

// A missing or unreadable number gives `def`, so a caller that must tell "0" from "no number"
// calls parseInteger itself.
int32_t toInt32(QStringView s, int32_t def = 0)
{
    int32_t v;
    return parseInteger(s, v) ? v : def;
}

int64_t toInt64(QStringView s, int64_t def = 0)
{
    int64_t v;
    return parseInteger(s, v) ? v : def;
}

// A logical line and the 1-based number of its first physical line. The text
// points into the file's lines, or into `joined` for lines made by continuation.
struct LogicalLine {
    QStringView text;
    int line;
};

// Builds the lines the passes read. An empty line is not appended, so the passes may look at the
// first character without a test. `joinedStore` owns the text of the joined lines and must live as
// long as the result, as must `lines`.
QList<LogicalLine> logicalLines(const QStringList& lines, bool cutComments, QStringList& joinedStore)
{
    QList<LogicalLine> out;
    out.reserve(lines.size());
    const qsizetype n = lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        QStringView t = trimmed(lines[i]);
        if (t.isEmpty())
            continue;
        // The number is kept before the continuation loop moves `i`, so a warning points at the
        // line where the statement begins.
        const int first = int(i + 1);
        if (cutComments) {
            t = trimmed(cutComment(t));
            if (t.isEmpty())  // a comment line matches nothing and continues nothing
                continue;
        }
        if (!t.endsWith(u'\\')) {
            out.append({t, first});
            continue;
        }
        // Only the part just appended can hold a ';' (the text before it was
        // cut already), so each physical line is looked at once.
        QString joined = t.toString();
        // Joins for as long as the text ends with a backslash: "1,2,\" followed by "3,4 ; note"
        // gives "1,2,3,4" when comments are cut. The test on i + 1 stops a backslash on the last
        // line from reading past the list.
        while (joined.endsWith(u'\\') && i + 1 < n) {
            joined.chop(1);
            ++i;
            QStringView part = trimmed(lines[i]);
            const qsizetype semi = cutComments ? part.indexOf(u';') : -1;
            if (semi < 0) {
                joined += part;
                continue;
            }
            joined += part.first(semi);
            // Cutting the comment can leave blanks at the end. They must go before the loop tests
            // the last character, or a backslash standing before the comment would not be seen as
            // a continuation.
            qsizetype end = joined.size();
            while (end > 0 && isBlank(joined[end - 1]))
                --end;
            joined.truncate(end);
        }
        if (joined.endsWith(u'\\'))  // a backslash on the last line joins nothing
            joined.chop(1);
        if (joined.isEmpty())
            continue;
        joinedStore.append(joined);
        // The view refers to the string's buffer, which stays put when the list grows.
        out.append({QStringView(joinedStore.constLast()), first});
    }
    return out;
}

// The file's text without control characters (other than tab and the line
// ends) or anything else XML cannot hold: a stray 0x1A or 0x01 in a model name
// would otherwise travel into the network file and make it unreadable.
QString withoutControlCharacters(const QString& text)
{
    const auto unwanted = [](QChar c) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n' || u == u'\r')
            return false;
        return c.category() == QChar::Other_Control || u == 0xFFFE || u == 0xFFFF;
    };
    // The usual file holds none of them and no surrogate: one cheap pass.
    const auto plain = [](char16_t u) {
        // Letting through 0x20 to 0x7E and everything above 0x9F leaves out DEL and the control
        // characters 0x80 to 0x9F. Surrogates fail this test too, because a single unit does not
        // show whether its pair is complete; such text takes the slower way below.
        if (u < 0x20)
            return u == u'\t' || u == u'\n' || u == u'\r';
        return u < 0x7F || (u > 0x9F && (u < 0xD800 || (u > 0xDFFF && u < 0xFFFE)));
    };
    const char16_t* d = reinterpret_cast<const char16_t*>(text.constData());
    if (std::all_of(d, d + text.size(), plain))
        return text;
    // No unit is unwanted here, so the text failed the quick test because of surrogates and goes
    // on without the copy loop.
    if (std::none_of(text.cbegin(), text.cend(), unwanted))
        return xmlio::withoutForbiddenXmlChars(text);
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!unwanted(c))
            out += c;
    return xmlio::withoutForbiddenXmlChars(out);
}

// LF, CR and CR LF each end one line. Empty lines are kept so that index + 1 stays the line
// number, but a line end at the very end adds none: "a\r\n\r\nb\n" gives "a", "" and "b".
QStringList splitLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    const QChar* d = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\n' || c == u'\r') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// ------------------------------------------------------------- header keywords

enum class HeaderKind { U8, U16, I32, Text, BaudFlag, Tsdr, CapFlag, ExtConst, UserPrmData, Module, EndModule, ExtRef };

// One row of the header table. `kind` decides which member pointer the header pass follows, so a
// row must set the pointer its kind uses; the kinds with their own handling, such as Module or
// ExtRef, leave them null.
struct HeaderKeyword {
    QLatin1StringView keyword;
    HeaderKind kind;
    uint8_t TGSD_File::*u8 = nullptr;
    uint16_t TGSD_File::*u16 = nullptr;
    int32_t TGSD_File::*i32 = nullptr;
    QString TGSD_File::*text = nullptr;
    bool TGSD_File::*flag = nullptr;
};

using L1 = QLatin1StringView;
using F = TGSD_File;

// Matched in this order; the first match wins.
const HeaderKeyword kHeader[] = {
    {L1("GSD_REVISION"), HeaderKind::U8, &F::GSD_Revision},
    {L1("VENDOR_NAME"), HeaderKind::Text, nullptr, nullptr, nullptr, &F::Vendor_Name},
    {L1("MODEL_NAME"), HeaderKind::Text, nullptr, nullptr, nullptr, &F::Model_Name},
    {L1("REVISION_NUMBER"), HeaderKind::U8, &F::Revision_Number},
    {L1("REVISION"), HeaderKind::Text, nullptr, nullptr, nullptr, &F::Revision},
    {L1("IDENT_NUMBER"), HeaderKind::U16, nullptr, &F::Ident_Number},
    {L1("PROTOCOL_IDENT"), HeaderKind::U8, &F::Protocol_Ident},
    {L1("STATION_TYPE"), HeaderKind::U8, &F::Station_Type},
    {L1("HARDWARE_RELEASE"), HeaderKind::Text, nullptr, nullptr, nullptr, &F::Hardware_Release},
    {L1("SOFTWARE_RELEASE"), HeaderKind::Text, nullptr, nullptr, nullptr, &F::Software_Release},
    {L1("MIN_SLAVE_INTERVALL"), HeaderKind::U16, nullptr, &F::Min_Slave_Intervall},
    {L1("MAX_MODULE"), HeaderKind::U8, &F::Max_Module},
    {L1("MAX_INPUT_LEN"), HeaderKind::I32, nullptr, nullptr, &F::Max_Input_Len},
    {L1("MAX_OUTPUT_LEN"), HeaderKind::I32, nullptr, nullptr, &F::Max_Output_Len},
    {L1("MAX_USER_PRM_DATA_LEN"), HeaderKind::U8, &F::Max_User_Prm_Data_Len},
    {L1("MAX_DATA_LEN"), HeaderKind::I32, nullptr, nullptr, &F::Max_Data_Len},
    {L1("FMS_SUPP"), HeaderKind::U8, &F::FMS_supp},
    {L1("EXT_USER_PRM_DATA_CONST"), HeaderKind::ExtConst},
    {L1("USER_PRM_DATA"), HeaderKind::UserPrmData},
    {L1("MODULE"), HeaderKind::Module},
    {L1("ENDMODULE"), HeaderKind::EndModule},
    {L1("9.6_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp__9600},
    {L1("19.2_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp_19200},
    {L1("31.25_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp_31K25},
    {L1("45.45_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp_45K45},
    {L1("93.75_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp_93K75},
    {L1("187.5_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp_187K5},
    {L1("500_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp__500K},
    {L1("1.5M_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp___1M5},
    {L1("3M_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp____3M},
    {L1("6M_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp____6M},
    {L1("12M_SUPP"), HeaderKind::BaudFlag, nullptr, nullptr, nullptr, nullptr, &F::supp___12M},
    {L1("MAXTSDR_9.6"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr__9600},
    {L1("MAXTSDR_19.2"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr_19200},
    {L1("MAXTSDR_31.25"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr_31K25},
    {L1("MAXTSDR_45.45"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr_45K45},
    {L1("MAXTSDR_93.75"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr_93K75},
    {L1("MAXTSDR_187.5"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr_187K5},
    {L1("MAXTSDR_500"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr__500K},
    {L1("MAXTSDR_1.5M"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr___1M5},
    {L1("MAXTSDR_3M"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr____3M},
    {L1("MAXTSDR_6M"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr____6M},
    {L1("MAXTSDR_12M"), HeaderKind::Tsdr, nullptr, &F::MaxTsdr___12M},
    {L1("FREEZE_MODE_SUPP"), HeaderKind::CapFlag, nullptr, nullptr, nullptr, nullptr, &F::Freeze_Mode_supp},
    {L1("SYNC_MODE_SUPP"), HeaderKind::CapFlag, nullptr, nullptr, nullptr, nullptr, &F::Sync_Mode_supp},
    {L1("AUTO_BAUD_SUPP"), HeaderKind::CapFlag, nullptr, nullptr, nullptr, nullptr, &F::Auto_Baud_supp},
    {L1("SET_SLAVE_ADD_SUPP"), HeaderKind::CapFlag, nullptr, nullptr, nullptr, nullptr, &F::Set_Slave_Add_supp},
    {L1("FAIL_SAFE"), HeaderKind::CapFlag, nullptr, nullptr, nullptr, nullptr, &F::Fail_Safe},
    {L1("EXT_USER_PRM_DATA_REF"), HeaderKind::ExtRef},
};

// The header keywords that can match a line starting with c, in matching order.
const QList<const HeaderKeyword*>& headerCandidates(QChar c)
{
    // Built on the first call. Each keyword is filed under its first character and, if that is a
    // letter, under the lower-case form as well (+32), since startsWithKeyword ignores case.
    // Appending in table order keeps the order of matching within each bucket.
    static const auto table = [] {
        std::array<QList<const HeaderKeyword*>, 128> t;
        for (const HeaderKeyword& kw : kHeader) {
            const char16_t first = kw.keyword[0].unicode();
            t[first].append(&kw);
            if (first >= u'A' && first <= u'Z')
                t[first + 32].append(&kw);
        }
        return t;
    }();
    static const QList<const HeaderKeyword*> none;
    const char16_t u = c.unicode();
    // A character beyond ASCII begins no keyword and would lie outside the table.
    return u < 128 ? table[u] : none;
}

// Value-line type words of a parameter definition, in matching order.
const struct {
    QLatin1StringView keyword;
    int32_t type;
} kTypeWords[] = {
    {L1("SIGNED8"), GsdType_Signed8},   {L1("UNSIGNED8"), GsdType_Unsigned8},
    {L1("SIGNED16"), GsdType_Signed16}, {L1("UNSIGNED16"), GsdType_Unsigned16},
    {L1("SIGNED32"), GsdType_Signed32}, {L1("UNSIGNED32"), GsdType_Unsigned32},
};

// Bit mask of a BitArea, before shifting: (StopBit - StartBit + 1) bits, clamped to 1..8.
unsigned bitAreaMask(const TExtUserPrmData& def)
{
    // Bits 2 to 4 give a span of 3 and the mask 7. A StopBit below StartBit is raised to one bit:
    // start 3 and stop 0 give -2, then 1, and the mask 1.
    int span = int(def.StopBit) - int(def.StartBit) + 1;
    span = std::clamp(span, 1, 8);
    return (1u << span) - 1u;
}

}  // namespace

// ------------------------------------------------------------------ numbers

bool gsdParseInt32(QStringView text, int32_t& value) { return parseInteger(text, value); }
bool gsdParseInt64(QStringView text, int64_t& value) { return parseInteger(text, value); }

// ------------------------------------------------------------------ modules

GsdDataBytes countConfigDataBytes(const uint8_t* config, int len)
{
    // Walks the configuration identifier by identifier and adds up input and output bytes. The
    // tests must stay in this order: a byte with an empty high nibble would also pass the test for
    // the special format.
    GsdDataBytes r;
    int i = 0;
    while (i < len) {
        const unsigned b = config[i];
        if ((b & 0xF0) == 0) {
            // Manufacturer data: the byte announces (b & 0x0F) bytes that carry no I/O.
            i += 1 + int(b & 0x0F);
        } else if ((b & 0x30) == 0) {
            // Special format: one length byte (two for input+output) follows.
            const unsigned k = b >> 6;
            // The top two bits tell what follows: 1 is an input length, 2 an output length, 3 an
            // output length and then an input length. So 0xC0, 0x01, 0x03 counts 2 bytes out and 4
            // in.
            const int lengths = k == 3 ? 2 : 1;
            // A list that ends in the middle of an identifier counts the length bytes it has and
            // reads no further.
            for (int j = 0; j < lengths && i + 1 + j < len; ++j) {
                const unsigned lb = config[i + 1 + j];
                int units = int(lb & 0x3F) + 1;
                // Bit 6 marks words, which are two bytes each: the length byte 0x43 means 4 words,
                // 8 bytes.
                if (lb & 0x40)
                    units *= 2;
                if (k == 1 || (k == 3 && j == 1))
                    r.in += units;
                else
                    r.out += units;
            }
            // Skips the identifier, its length bytes and the manufacturer bytes counted in the low
            // nibble: for 0x41, 0x43, 0x05 that is 1 + 1 + 1, so 0x05 is not taken for another
            // identifier.
            i += 1 + lengths + int(b & 0x0F);
        } else {
            // In the general format one byte says it all: 0x11 is 2 bytes in, 0x61 is 2 words out,
            // 4 bytes. With bits 4 and 5 both set the length counts in both directions.
            int n = int(b & 0x0F) + 1;
            if (b & 0x40)
                n *= 2;
            if (b & 0x10)
                r.in += n;
            if (b & 0x20)
                r.out += n;
            ++i;
        }
    }
    return r;
}

// The length is clamped because the walk trusts the number it is given; a Len_Config outside the
// array would make it read past the end.
int TModule::Byte_In() const
{
    return countConfigDataBytes(Config.data(), std::clamp(Len_Config, 0, kGsdConfigCapacity)).in;
}

int TModule::Byte_Out() const
{
    return countConfigDataBytes(Config.data(), std::clamp(Len_Config, 0, kGsdConfigCapacity)).out;
}

// ------------------------------------------------------------------ object

TGSD_File::TGSD_File() = default;

// The line is the 1-based number in File_GSD, and the path is the one set at the time of the call.
void TGSD_File::warn(int line, const QString& message)
{
    warnings.append({NameFile_GSD, line, message});
}

// Loads the file named by NameFile_GSD and decodes it. False with an empty readError means that
// the file is missing, cannot be opened or failed while being read; the cases with a text of their
// own fill readError. True says only that the bytes were decoded, not that they are a GSD file:
// for that the caller looks at identNumberFound.
bool TGSD_File::Decode_File()
{
    // Decode_Bytes does not reset this field. A file without the keyword would otherwise have its
    // parameter bytes cut to the length of the file decoded before.
    Max_User_Prm_Data_Len = 0;
    readError.clear();
    QFile f(NameFile_GSD);
    if (!f.exists())
        return false;
    // Comes before the size test, because the size of something that is not a regular file says
    // nothing about how much it would deliver.
    if (const QString notRegular = xmlio::notRegularFileError(NameFile_GSD); !notRegular.isEmpty()) {
        readError = notRegular;
        return false;
    }
    if (f.size() > kMaxGsdFileSize) {
        readError = QStringLiteral("%1: %2 bytes; no GSD file is larger than %3 bytes")
                        .arg(NameFile_GSD)
                        .arg(f.size())
                        .arg(kMaxGsdFileSize);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // One byte more than allowed is asked for: it is the extra byte that shows the file is too
    // large, without reading the rest.
    const QByteArray bytes = xmlio::readAtMost(f, kMaxGsdFileSize + 1);
    if (f.error() != QFileDevice::NoError)
        return false;
    if (bytes.size() > kMaxGsdFileSize) {  // grew since its size was taken
        readError = QStringLiteral("%1: larger than %2 bytes; no GSD file is that large")
                        .arg(NameFile_GSD)
                        .arg(kMaxGsdFileSize);
        return false;
    }
    Decode_Bytes(bytes);
    return true;
}

namespace {

// Reader state shared by the passes: the object, and a byte-list decoder that
// records what it drops.
class Reader {
public:
    // The object is held by reference and its byte buffer is written to, so the reader must not
    // outlive it.
    explicit Reader(TGSD_File& g, std::function<void(int, const QString&)> warn)
        : g_(g), warn_(std::move(warn))
    {
    }

    // Decodes a byte list into app_Decode_Bytes; returns the number of bytes kept.
    template <typename What>
    int byteList(QStringView text, int line, const What& what)
    {
        // Items that are no number from 0 to 255 are left out without a warning and the later ones
        // move up: "1, 0x10, 300, 5" gives 1, 16, 5 and returns 3. Buffer bytes from the returned
        // count on still hold an older list, so callers must use the count.
        int count = 0;
        int overflow = 0;
        qsizetype pos = 0;
        const qsizetype n = text.size();
        // The "<=" lets the piece after the last comma have its turn. An empty text makes one
        // round, finds no number and returns 0.
        while (pos <= n) {
            qsizetype comma = text.indexOf(u',', pos);
            if (comma < 0)
                comma = n;
            int32_t v;
            if (parseInteger(text.sliced(pos, comma - pos), v) && v >= 0 && v <= 255) {
                if (count < kGsdByteListCapacity)
                    g_.app_Decode_Bytes[count++] = uint8_t(v);
                else
                    ++overflow;
            }
            pos = comma + 1;
        }
        // `what` is a function, so the name for the message is put together only when there is
        // something to report.
        if (overflow > 0)
            warn_(line, QStringLiteral("%1: %2 bytes beyond the first %3 of the list dropped")
                            .arg(what())
                            .arg(overflow)
                            .arg(kGsdByteListCapacity));
        return count;
    }

    // Stores count decoded bytes at offset start of a parameter array; returns
    // the end offset of the bytes stored (start + count when all fit).
    template <typename What>
    int storeBytes(GsdPrmBytes& dest, int32_t start, int count, int line, const What& what)
    {
        int stored = 0;
        for (int k = 0; k < count; ++k) {
            // Worked out in 64 bits, since a start read from the file may lie close to the 32-bit
            // limit.
            const int64_t off = int64_t(start) + k;
            if (off >= 0 && off < kGsdPrmCapacity) {
                dest[size_t(off)] = g_.app_Decode_Bytes[size_t(k)];
                ++stored;
            }
        }
        if (stored < count)
            warn_(line, QStringLiteral("%1: %2 bytes outside offsets 0-%3 dropped")
                            .arg(what())
                            .arg(count - stored)
                            .arg(kGsdPrmCapacity - 1));
        // A start of -2 with 5 bytes drops two, stores three at offsets 0 to 2 and returns 3. The
        // clamp keeps the result usable as a length of the array.
        return int(std::clamp<int64_t>(int64_t(start) + count, 0, kGsdPrmCapacity));
    }

    // The passes of Decode_Bytes, in this order. The header and module passes
    // read the lines without comments, the text and definition passes the raw
    // lines; the last applies the defaults the others found.
    void headerPass(const QList<LogicalLine>& plain);
    void modulePass(const QList<LogicalLine>& plain);
    void textPass(const QList<LogicalLine>& raw);
    void definitionPass(const QList<LogicalLine>& raw);
    void applyDefaults();

    TGSD_File& g_;
    std::function<void(int, const QString&)> warn_;
};

// Header pass: the keywords of the slave, its user parameter bytes and
// references (outside modules), the Ident_Number seen.
void Reader::headerPass(const QList<LogicalLine>& plain)
{
    g_.Arr_Ext_Prm_Data_Const.fill(0);
    bool inModule = false;
    for (const LogicalLine& ll : plain) {
        const QStringView s(ll.text);
        for (const HeaderKeyword* kwp : headerCandidates(s[0])) {
            const HeaderKeyword& kw = *kwp;
            if (!startsWithKeyword(s, kw.keyword))
                continue;
            if (kw.kind == HeaderKind::UserPrmData && startsWithKeyword(s, L1("USER_PRM_DATA_LEN")))
                continue;
            if (kw.kind == HeaderKind::Module && !isModuleLine(s))
                continue;
            if (kw.kind == HeaderKind::U16 && kw.u16 == &F::Ident_Number)
                g_.identNumberFound = true;
            const QStringView value = keyValue(s);
            switch (kw.kind) {
            case HeaderKind::U8:
                g_.*kw.u8 = uint8_t(toInt32(value));
                break;
            case HeaderKind::U16:
                g_.*kw.u16 = uint16_t(toInt32(value));
                break;
            case HeaderKind::I32:
                g_.*kw.i32 = toInt32(value);
                break;
            case HeaderKind::Text:
                g_.*kw.text = value.toString();
                break;
            case HeaderKind::BaudFlag:
            case HeaderKind::CapFlag: {
                int32_t v;
                g_.*kw.flag = parseInteger(value, v) && v == 1;
                break;
            }
            case HeaderKind::Tsdr: {
                int32_t v;
                if (parseInteger(value, v) && v >= 0 && v <= 65535)
                    g_.*kw.u16 = uint16_t(v);
                break;
            }
            case HeaderKind::ExtConst:
            case HeaderKind::UserPrmData:
                if (!inModule) {
                    const int32_t start =
                        kw.kind == HeaderKind::ExtConst ? toInt32(insideParens(s.first(s.indexOf(u'=') < 0 ? s.size() : s.indexOf(u'=')))) : 0;
                    auto what = [] { return QStringLiteral("user parameter bytes"); };
                    const int n = byteList(value, ll.line, what);
                    const int end = storeBytes(g_.Arr_Ext_Prm_Data_Const, start, n, ll.line, what);
                    g_.Start_Ext_Prm_Data_Const = start;
                    if (end > g_.Len_Ext_Prm_Data_Const)
                        g_.Len_Ext_Prm_Data_Const = end;
                }
                break;
            case HeaderKind::Module:
                inModule = true;
                break;
            case HeaderKind::EndModule:
                inModule = false;
                break;
            case HeaderKind::ExtRef:
                if (!inModule) {
                    const qsizetype eq = s.indexOf(u'=');
                    TExt_User_Prm_Data_Ref r;
                    r.Byte_Start = toInt32(insideParens(eq < 0 ? s : s.first(eq)));
                    r.Ref_Prm_Data = toInt32(value);
                    r.sourceLine = ll.line;
                    g_.List_TExt_User_Prm_Data_Ref.append(r);
                }
                break;
            }
            break;
        }
    }
}

// Module pass: each Module … EndModule with its configuration bytes, length,
// parameter bytes and references.
void Reader::modulePass(const QList<LogicalLine>& plain)
{
    std::optional<TModule> mod;
    for (const LogicalLine& ll : plain) {
        const QStringView s(ll.text);
        if (!mod) {
            if (!isModuleLine(s) || !s.contains(u'='))
                continue;
            TModule m;
            const qsizetype q1 = s.indexOf(u'"');
            const qsizetype q2 = q1 < 0 ? -1 : s.indexOf(u'"', q1 + 1);
            QStringView list;
            if (q1 < 0) {
                list = afterEquals(s);
            } else if (q2 < 0) {
                m.Mod_Name = s.sliced(q1 + 1).toString();
            } else {
                m.Mod_Name = s.sliced(q1 + 1, q2 - q1 - 1).toString();
                list = s.sliced(q2 + 1);
            }
            const int n = byteList(list, ll.line, [&m] {
                return QStringLiteral("module \"%1\" configuration").arg(m.Mod_Name);
            });
            m.Len_Config = std::min(n, kGsdConfigCapacity);
            std::copy_n(g_.app_Decode_Bytes.begin(), m.Len_Config, m.Config.begin());
            if (n > kGsdConfigCapacity)
                warn_(ll.line, QStringLiteral("module \"%1\": %2 configuration bytes, only the first %3 kept")
                                   .arg(m.Mod_Name)
                                   .arg(n)
                                   .arg(kGsdConfigCapacity));
            m.Module_Reference = int32_t(g_.Modules_List.size() + 1);
            mod = std::move(m);
            continue;
        }
        if (startsWithKeyword(s, L1("EXT_MODULE_PRM_DATA_LEN"))) {
            int32_t len = toInt32(keyValue(s));
            if (len < 0 || len > kGsdPrmCapacity) {
                const int32_t kept = std::clamp(len, 0, kGsdPrmCapacity);
                warn_(ll.line, QStringLiteral("module \"%1\": parameter length %2 outside 0-%3, %4 used")
                                   .arg(mod->Mod_Name)
                                   .arg(len)
                                   .arg(kGsdPrmCapacity)
                                   .arg(kept));
                len = kept;
            }
            mod->Ext_Module_Prm_Data_Len = len;
        } else if (startsWithKeyword(s, L1("EXT_USER_PRM_DATA_CONST"))) {
            const qsizetype eq = s.indexOf(u'=');
            const int32_t start = toInt32(insideParens(eq < 0 ? s : s.first(eq)));
            auto what = [&mod] { return QStringLiteral("module \"%1\" parameter bytes").arg(mod->Mod_Name); };
            const int n = byteList(keyValue(s), ll.line, what);
            storeBytes(mod->Ext_User_Prm_Data_Const, start, n, ll.line, what);
        } else if (startsWithKeyword(s, L1("EXT_USER_PRM_DATA_REF"))) {
            const qsizetype eq = s.indexOf(u'=');
            TExt_User_Prm_Data_Ref r;
            r.Byte_Start = toInt32(insideParens(eq < 0 ? s : s.first(eq)));
            r.Ref_Prm_Data = toInt32(keyValue(s));
            r.sourceLine = ll.line;
            mod->List_TExt_User_Prm_Data_Ref.append(r);
        } else if (startsWithKeyword(s, L1("ENDMODULE"))) {
            g_.Modules_List.append(std::move(*mod));
            mod.reset();
        }
    }
}

// Parameter-text pass: each PrmText … EndPrmText with its values.
void Reader::textPass(const QList<LogicalLine>& raw)
{
    std::optional<TPrmText> list;
    for (const LogicalLine& ll : raw) {
        const QStringView s(ll.text);
        if (startsWithKeyword(s, L1("PRMTEXT"))) {
            TPrmText t;
            t.Reference_Number = toInt32(cutComment(afterEquals(s)));
            list = std::move(t);
        } else if (!list) {
            continue;
        } else if (startsWithKeyword(s, L1("ENDPRMTEXT"))) {
            g_.PrmList_List.append(std::move(*list));
            list.reset();
        } else if (startsWithKeyword(s, L1("TEXT"))) {
            TPrmText_Value v;
            const qsizetype eq = s.indexOf(u'=');
            v.Prm_Data_Value = toInt32(insideParens(eq < 0 ? s : s.first(eq)));
            const qsizetype q1 = s.indexOf(u'"');
            if (q1 >= 0) {
                const qsizetype q2 = s.indexOf(u'"', q1 + 1);
                const QStringView t = q2 < 0 ? s.sliced(q1 + 1) : s.sliced(q1 + 1, q2 - q1 - 1);
                v.Prm_Data_Text = trimmed(t).toString();
            }
            list->ListPrmTextValue.append(v);
        }
    }
}

// Parameter-definition pass: each ExtUserPrmData … EndExtUserPrmData with
// its type, bits, default, allowed values or range, text reference and flags.
void Reader::definitionPass(const QList<LogicalLine>& raw)
{
    std::optional<TExtUserPrmData> def;
    // "d v" after the type word or ')': the default and the allowed values or range.
    auto valueLine = [&](TExtUserPrmData& d, QStringView rest, int line) {
        rest = trimmed(rest);
        qsizetype blank = 0;
        while (blank < rest.size() && !isBlank(rest[blank]))
            ++blank;
        d.Default_Value = toInt64(rest.first(blank));
        const QStringView v = trimmed(cutComment(trimmed(rest.sliced(blank))));
        const qsizetype dash = v.size() > 1 ? v.indexOf(u'-', 1) : -1;
        if (dash < 0) {
            const int n = byteList(v, line, [&d] {
                return QStringLiteral("allowed values of \"%1\"").arg(d.Ext_User_Prm_Data_Name);
            });
            const int kept = std::min(n, kGsdAllowedCapacity);
            if (n > kGsdAllowedCapacity)
                warn_(line, QStringLiteral("parameter \"%1\": %2 allowed values, only the first %3 kept")
                                .arg(d.Ext_User_Prm_Data_Name)
                                .arg(n)
                                .arg(kGsdAllowedCapacity));
            d.Allowed_Values.fill(0);
            for (int k = 0; k < kept; ++k)
                d.Allowed_Values[size_t(k)] = g_.app_Decode_Bytes[size_t(k)];
            d.Len_Allowed_Values = uint8_t(kept);
            d.Min_Value = -1;
            d.Max_Value = -1;
        } else {
            d.Min_Value = toInt64(v.first(dash));
            d.Max_Value = toInt64(v.sliced(dash + 1));
        }
    };
    for (const LogicalLine& ll : raw) {
        const QStringView s(ll.text);
        if (startsWithKeyword(s, L1("EXTUSERPRMDATA"))) {
            TExtUserPrmData d;
            const QStringView a = afterEquals(s);
            const qsizetype q1 = a.indexOf(u'"');
            d.Reference_Number = toInt32(q1 < 0 ? a : a.first(q1));
            if (q1 >= 0) {
                const qsizetype q2 = a.indexOf(u'"', q1 + 1);
                d.Ext_User_Prm_Data_Name =
                    trimmed(q2 < 0 ? a.sliced(q1 + 1) : a.sliced(q1 + 1, q2 - q1 - 1)).toString();
            }
            def = std::move(d);
            continue;
        }
        if (!def)
            continue;
        if (startsWithKeyword(s, L1("BITAREA"))) {
            def->Data_Type_Value = GsdType_BitArea;
            const QStringView inner = insideParens(s);
            const qsizetype dash = inner.indexOf(u'-');
            def->StartBit = uint8_t(toInt32(dash < 0 ? inner : inner.first(dash)));
            def->StopBit = uint8_t(toInt32(dash < 0 ? QStringView() : inner.sliced(dash + 1)));
            const qsizetype close = s.indexOf(u')');
            valueLine(*def, close < 0 ? QStringView() : s.sliced(close + 1), ll.line);
        } else if (startsWithKeyword(s, L1("BIT"))) {
            def->Data_Type_Value = GsdType_Bit;
            def->StartBit = def->StopBit = uint8_t(toInt32(insideParens(s)));
            const qsizetype close = s.indexOf(u')');
            valueLine(*def, close < 0 ? QStringView() : s.sliced(close + 1), ll.line);
        } else if (startsWithKeyword(s, L1("PRM_TEXT_REF"))) {
            def->Prm_Text_Ref = toInt32(keyValue(s));
        } else if (startsWithKeyword(s, L1("CHANGEABLE"))) {
            def->Changeable = keyValue(s) != u"0";
        } else if (startsWithKeyword(s, L1("VISIBLE"))) {
            def->Visible = keyValue(s) != u"0";
        } else if (startsWithKeyword(s, L1("ENDEXTUSERPRMDATA"))) {
            g_.ExtUserPrmData_List.append(std::move(*def));
            def.reset();
        } else {
            for (const auto& tw : kTypeWords) {
                if (startsWithKeyword(s, tw.keyword)) {
                    def->Data_Type_Value = tw.type;
                    valueLine(*def, s.sliced(tw.keyword.size()), ll.line);
                    break;
                }
            }
        }
    }
}

// Defaults pass: the defaults of the definitions written into the slave's and
// each module's parameter bytes, the working copies made from them.
void Reader::applyDefaults()
{
    g_.Get_Default_User_Prm_From_ExtUserPrmData();
    if (g_.Max_User_Prm_Data_Len != 0 && g_.Max_User_Prm_Data_Len < g_.Len_Ext_Prm_Data_Const)
        g_.Len_Ext_Prm_Data_Const = g_.Max_User_Prm_Data_Len;

    for (TModule& m : g_.Modules_List) {
        for (const TExt_User_Prm_Data_Ref& r : m.List_TExt_User_Prm_Data_Ref) {
            const TExtUserPrmData* d = g_.Get_ExtUserPrmData(r.Ref_Prm_Data);
            if (d && !TGSD_File::writePrmValue(m.Ext_User_Prm_Data_Const, d->Default_Value, r, *d))
                warn_(r.sourceLine, QStringLiteral("module \"%1\": default of parameter %2 at offset %3 "
                                                   "does not fit in offsets 0-%4, not applied")
                                        .arg(m.Mod_Name)
                                        .arg(r.Ref_Prm_Data)
                                        .arg(r.Byte_Start)
                                        .arg(kGsdPrmCapacity - 1));
        }
        m.Ext_User_Prm_Data_Modify.fill(0);
        std::copy_n(m.Ext_User_Prm_Data_Const.begin(), std::clamp(m.Ext_Module_Prm_Data_Len, 0, kGsdPrmCapacity),
                    m.Ext_User_Prm_Data_Modify.begin());
    }

    g_.List_TExt_User_Prm_Data_Ref.removeIf(
        [this](const TExt_User_Prm_Data_Ref& r) { return g_.Get_ExtUserPrmData(r.Ref_Prm_Data) == nullptr; });
    for (const TExt_User_Prm_Data_Ref& r : g_.List_TExt_User_Prm_Data_Ref) {
        // Out-of-range references were reported by the default step above.
        const TExtUserPrmData* d = g_.Get_ExtUserPrmData(r.Ref_Prm_Data);
        TGSD_File::writePrmValue(g_.Arr_Ext_Prm_Data_Const, d->Default_Value, r, *d);
    }
    g_.Arr_Ext_Prm_Data_Modify.fill(0);
    std::copy_n(g_.Arr_Ext_Prm_Data_Const.begin(), std::clamp(g_.Len_Ext_Prm_Data_Const, 0, kGsdPrmCapacity),
                g_.Arr_Ext_Prm_Data_Modify.begin());
}

}  // namespace

void TGSD_File::Decode_Bytes(const QByteArray& bytes)
{
    warnings.clear();
    identNumberFound = false;
    Modules_List.clear();
    PrmList_List.clear();
    ExtUserPrmData_List.clear();
    List_TExt_User_Prm_Data_Ref.clear();
    Len_Ext_Prm_Data_Const = 0;
    Arr_Ext_Prm_Data_Modify.fill(0);

    File_GSD = splitLines(withoutControlCharacters(decodeText(bytes)));
    QStringList joined;
    const QList<LogicalLine> plain = logicalLines(File_GSD, true, joined);
    const QList<LogicalLine> raw = logicalLines(File_GSD, false, joined);
    Reader rd(*this, [this](int line, const QString& m) { warn(line, m); });
    rd.headerPass(plain);
    rd.modulePass(plain);
    rd.textPass(raw);
    rd.definitionPass(raw);
    rd.applyDefaults();
}

// Puts the defaults of the device's own references into the constant bytes, extends their length
// to cover them and reports those that do not fit. Decode_Bytes calls it after the definitions are
// read and before the length is limited, and writes the same fields once more later.
void TGSD_File::Get_Default_User_Prm_From_ExtUserPrmData()
{
    for (const TExt_User_Prm_Data_Ref& r : List_TExt_User_Prm_Data_Ref) {
        const TExtUserPrmData* d = Get_ExtUserPrmData(r.Ref_Prm_Data);
        if (!d)
            continue;
        const int w = valueWidth(*d);
        // 64 bits wide, so that adding the width to an offset near the 32-bit limit cannot
        // overflow.
        const int64_t p = r.Byte_Start;
        if (p < 0 || p + w > kGsdPrmCapacity) {
            warn(r.sourceLine, QStringLiteral("default of parameter %1 at offset %2 does not fit in offsets 0-%3, "
                                              "not applied")
                                   .arg(r.Ref_Prm_Data)
                                   .arg(r.Byte_Start)
                                   .arg(kGsdPrmCapacity - 1));
            continue;
        }
        uint8_t* b = Arr_Ext_Prm_Data_Const.data() + p;
        const int64_t D = d->Default_Value;
        switch (d->Data_Type_Value) {
        case GsdType_Bit:
            // The test on StartBit keeps the shift within the byte; a larger start bit sets
            // nothing.
            if (D == 1 && d->StartBit < 8)
                b[0] |= uint8_t(1u << d->StartBit);
            break;
        case GsdType_BitArea:
            if (D != 0 && d->StartBit < 8)
                b[0] |= uint8_t((unsigned(D) & 0xFFu) << d->StartBit);
            break;
        case GsdType_Signed8:
        case GsdType_Unsigned8:
            b[0] = uint8_t(D);
            break;
        case GsdType_Signed16:
        case GsdType_Unsigned16:
            // Numbers are stored with the high byte first: 0x1234 becomes 0x12, 0x34.
            b[0] = uint8_t(D >> 8);
            b[1] = uint8_t(D);
            break;
        case GsdType_Signed32:
        case GsdType_Unsigned32:
            b[0] = uint8_t(D >> 24);
            b[1] = uint8_t(D >> 16);
            b[2] = uint8_t(D >> 8);
            b[3] = uint8_t(D);
            break;
        default:
            break;
        }
        // The length grows even when the default is 0, because the field itself needs its place: a
        // 16-bit value at offset 4 requires at least 6 bytes.
        if (p + w > Len_Ext_Prm_Data_Const)
            Len_Ext_Prm_Data_Const = int32_t(p + w);
    }
}

// Gives the part before a comment without blanks around it; quotes stay, so ' "abc" ; note'
// becomes '"abc"'.
QString TGSD_File::Get_String_GSD(const QString& str)
{
    return trimmed(cutComment(trimmed(str))).toString();
}

// ------------------------------------------------------------------ queries

int TGSD_File::Byte_In_Used() const
{
    // Counts the modules chosen for the device, not those the file offers; one that was chosen
    // twice counts twice.
    int sum = 0;
    for (const TModule& m : Selected_Modules)
        sum += m.Byte_In();
    return sum;
}

int TGSD_File::Byte_Out_Used() const
{
    int sum = 0;
    for (const TModule& m : Selected_Modules)
        sum += m.Byte_Out();
    return sum;
}

// Hands out a copy, so editing its parameter bytes leaves the module in Modules_List with its
// defaults. An index outside the list gives nullopt.
std::optional<TModule> TGSD_File::Copy_Module(int index) const
{
    if (index < 0 || index >= Modules_List.size())
        return std::nullopt;
    return Modules_List[index];
}

// Looks for the number instead of subtracting 1 from it, so the answer does not depend on the
// order of the list; -1 means that no module has it.
int TGSD_File::Get_Index_from_RefNum(int32_t RefNum) const
{
    for (qsizetype i = 0; i < Modules_List.size(); ++i)
        if (Modules_List[i].Module_Reference == RefNum)
            return int(i);
    return -1;
}

// Looks the definition up in a hash from reference number to list position, which is rebuilt when
// the list's size or buffer address has changed. Returns null for an unknown number; the pointer
// leads into ExtUserPrmData_List and is valid until that list changes. Although const, a call may
// rewrite the index, so two threads must not query the same object at once.
const TExtUserPrmData* TGSD_File::Get_ExtUserPrmData(int32_t Ref_Num) const
{
    const QList<TExtUserPrmData>& list = ExtUserPrmData_List;
    auto rebuild = [&] {
        prmDataIndex_.clear();
        prmDataIndex_.reserve(list.size());
        // The first definition of a number is kept and later duplicates are passed over.
        for (qsizetype i = 0; i < list.size(); ++i)
            if (!prmDataIndex_.contains(list[i].Reference_Number))
                prmDataIndex_.insert(list[i].Reference_Number, i);
        prmDataIndexedSize_ = list.size();
        prmDataIndexedAt_ = list.constData();
    };
    if (prmDataIndexedSize_ != list.size() || prmDataIndexedAt_ != list.constData())
        rebuild();
    auto it = prmDataIndex_.constFind(Ref_Num);
    if (it != prmDataIndex_.constEnd() && list[*it].Reference_Number != Ref_Num) {
        // The list was edited in place since it was indexed.
        rebuild();
        it = prmDataIndex_.constFind(Ref_Num);
    }
    return it == prmDataIndex_.constEnd() ? nullptr : &list[*it];
}

// Builds the text and tests nothing; the condition it describes is identNumberFound being false
// after a decode.
QString gsdNotAGsdFileMessage(const QString& path)
{
    return QStringLiteral("%1 is not a GSD file (it has no Ident_Number line).").arg(path);
}

// The search does not stop at a hit, so with duplicates the last one wins, unlike definitions,
// where the first does. Without a match the text is empty.
QString TGSD_File::Get_PrmText(int32_t Ref_Num, int32_t Value) const
{
    QString text;
    for (const TPrmText& t : PrmList_List) {
        if (t.Reference_Number != Ref_Num)
            continue;
        for (const TPrmText_Value& v : t.ListPrmTextValue)
            if (v.Prm_Data_Value == Value)
                text = v.Prm_Data_Text;
    }
    return text;
}

// ------------------------------------------------------------------ values

int TGSD_File::valueWidth(const TExtUserPrmData& def)
{
    // Bits, bit areas, 8-bit numbers and unknown types all take one byte, so the range checks
    // built on this width hold for them too.
    switch (def.Data_Type_Value) {
    case GsdType_Signed16:
    case GsdType_Unsigned16:
        return 2;
    case GsdType_Signed32:
    case GsdType_Unsigned32:
        return 4;
    default:
        return 1;
    }
}

// Takes the value out of the bytes as writePrmValue put it in. For bits 2 to 4 of 0x16 it shifts
// to 5 and masks with 7, giving 5. A field outside the array, a start bit above 7 or an unknown
// type gives 0, which a caller cannot tell from a stored 0.
int64_t TGSD_File::readPrmValue(const GsdPrmBytes& bytes, const TExt_User_Prm_Data_Ref& ref,
                                const TExtUserPrmData& def)
{
    const int64_t p = ref.Byte_Start;
    const int w = valueWidth(def);
    if (p < 0 || p + w > kGsdPrmCapacity)
        return 0;
    const uint8_t* b = bytes.data() + p;
    const unsigned s = def.StartBit;
    switch (def.Data_Type_Value) {
    case GsdType_Bit:
        return s < 8 ? (b[0] >> s) & 1u : 0;
    case GsdType_BitArea:
        return s < 8 ? (b[0] >> s) & bitAreaMask(def) : 0;
    case GsdType_Signed8:
    case GsdType_Unsigned8:
        return b[0];
    case GsdType_Signed16:
    case GsdType_Unsigned16:
        return (int64_t(b[0]) << 8) | b[1];
    case GsdType_Signed32:
    case GsdType_Unsigned32:
        // Widened before the shift: a first byte of 0x80 moved up by 24 would not fit an int.
        return (int64_t(b[0]) << 24) | (int64_t(b[1]) << 16) | (int64_t(b[2]) << 8) | b[3];
    default:
        return 0;
    }
}

// Replaces the field and leaves the other bits of a shared byte alone. False means that the field
// does not fit in the array and nothing was written; a start bit above 7 or an unknown type also
// changes nothing but returns true.
bool TGSD_File::writePrmValue(GsdPrmBytes& bytes, int64_t value, const TExt_User_Prm_Data_Ref& ref,
                              const TExtUserPrmData& def)
{
    const int64_t p = ref.Byte_Start;
    const int w = valueWidth(def);
    if (p < 0 || p + w > kGsdPrmCapacity)
        return false;
    uint8_t* b = bytes.data() + p;
    // The conversion is defined for negative values: -1 becomes 0xFFFFFFFF, and a 16-bit field
    // then stores 0xFF, 0xFF.
    const uint32_t v = uint32_t(value);  // the low 32 bits
    const unsigned s = def.StartBit;
    switch (def.Data_Type_Value) {
    case GsdType_Bit:
        if (s < 8)
            b[0] = uint8_t((b[0] & ~(1u << s)) | ((v & 1u) << s));
        break;
    case GsdType_BitArea:
        if (s < 8) {
            // The mask stays within the byte, so an area running past bit 7 is cut there. Writing
            // 5 to bits 2 to 4 of 0xFF uses the mask 0x1C: 0xE3 with 0x14 added gives 0xF7. A
            // value too wide for the area loses its upper bits instead of touching its neighbours.
            const unsigned m = (bitAreaMask(def) << s) & 0xFFu;
            b[0] = uint8_t((b[0] & ~m) | ((v << s) & m));
        }
        break;
    case GsdType_Signed8:
    case GsdType_Unsigned8:
        b[0] = uint8_t(v);
        break;
    case GsdType_Signed16:
    case GsdType_Unsigned16:
        b[0] = uint8_t(v >> 8);
        b[1] = uint8_t(v);
        break;
    case GsdType_Signed32:
    case GsdType_Unsigned32:
        b[0] = uint8_t(v >> 24);
        b[1] = uint8_t(v >> 16);
        b[2] = uint8_t(v >> 8);
        b[3] = uint8_t(v);
        break;
    default:
        break;
    }
    return true;
}

// Reads the module's edited bytes, not the Const array with the defaults.
int64_t TGSD_File::Get_Value_Prm_Modify(const TModule& Module, const TExt_User_Prm_Data_Ref& EUPDR,
                                        const TExtUserPrmData& EUPD) const
{
    return readPrmValue(Module.Ext_User_Prm_Data_Modify, EUPDR, EUPD);
}

// Changes the module passed in, which may be a copy from Copy_Module. The result of the write is
// dropped, so an offset outside the array has no effect and gives no sign.
void TGSD_File::Set_Value_Prm_Modify(int64_t New_Val, TModule& Module, const TExt_User_Prm_Data_Ref& EUPDR,
                                     const TExtUserPrmData& EUPD) const
{
    writePrmValue(Module.Ext_User_Prm_Data_Modify, New_Val, EUPDR, EUPD);
}

int64_t TGSD_File::Get_Value_User_Prm_Modify(const TExt_User_Prm_Data_Ref& EUPDR,
                                             const TExtUserPrmData& EUPD) const
{
    return readPrmValue(Arr_Ext_Prm_Data_Modify, EUPDR, EUPD);
}

// The counterpart for the device's own parameters; it too ignores a field that does not fit.
void TGSD_File::Set_Value_User_Prm_Modify(int64_t New_Val, const TExt_User_Prm_Data_Ref& EUPDR,
                                          const TExtUserPrmData& EUPD)
{
    writePrmValue(Arr_Ext_Prm_Data_Modify, New_Val, EUPDR, EUPD);
}

// The modules in between shift by one place: moving 0 to 2 in A, B, C, D gives B, C, A, D. A
// position outside the list leaves the order as it is.
void TGSD_File::Move_Module(int Position, int NewPosition)
{
    const qsizetype n = Selected_Modules.size();
    if (Position < 0 || Position >= n || NewPosition < 0 || NewPosition >= n)
        return;
    Selected_Modules.move(Position, NewPosition);
}
