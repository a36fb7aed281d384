#include "xml/xmltree.h"

#include "xml/fileread.h"

#include <QDomNode>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace xmlio {

// --- Element -----------------------------------------------------------------

namespace {
const QString& emptyString()
{
    static const QString empty;
    return empty;
}

// QString::fromUtf8 drops a byte order mark at the start of what it is given;
// inside a document it is a character of the value (U+FEFF) and stays, as the
// DOM keeps it.
QString utf8Text(const char* b, qsizetype n)
{
    if (n >= 3 && uchar(b[0]) == 0xEF && uchar(b[1]) == 0xBB && uchar(b[2]) == 0xBF) {
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(b, n));
    }
    return QString::fromUtf8(b, n);
}
}  // namespace

QString Tree::string(const Text& t) const
{
    if (t.decoded >= 0)
        return decoded_[size_t(t.decoded)];
    return utf8Text(source_.constData() + t.offset, t.length);
}

// The reference points into the tree's name table, so it must not be used after the tree is gone.
const QString& Element::tagName() const
{
    return tree_ ? tree_->names_[size_t(tree_->nodes_[size_t(index_)].name)] : emptyString();
}

// Joins the texts at all depths below the element, so <a>x<b>y</b>z</a> gives "xyz". A null
// element and one without children both give an empty string.
QString Element::text() const
{
    if (!tree_)
        return {};
    const auto& nodes = tree_->nodes_;
    const Tree::Node& self = nodes[size_t(index_)];
    if (self.firstChild < 0)
        return {};
    const Tree::Node& first = nodes[size_t(self.firstChild)];
    if (!first.element() && first.next < 0)
        return tree_->string(first.text);  // the usual case: one text and nothing else
    QString out;
    // Document order below the element, with the parent links as the stack.
    qint32 at = self.firstChild;
    // Goes down to a first child where there is one, otherwise on to the next sibling. No
    // recursion and no separate stack are needed, as each node knows its parent.
    while (at >= 0) {
        const Tree::Node& n = nodes[size_t(at)];
        if (!n.element()) {
            out += tree_->string(n.text);
        } else if (n.firstChild >= 0) {
            at = n.firstChild;
            continue;
        }
        // After the last sibling, climb until an ancestor has a next one. Reaching the starting
        // element ends the walk before its own next link is looked at; without that test the texts
        // of its siblings would be added too.
        while (at >= 0 && nodes[size_t(at)].next < 0) {
            at = nodes[size_t(at)].parent;
            if (at == index_)
                return out;
        }
        if (at < 0)
            break;
        at = nodes[size_t(at)].next;
    }
    return out;
}

// Unlike text(), looks at direct children only: <a>x<b>y</b>z</a> gives "xz".
QString Element::ownText() const
{
    if (!tree_)
        return {};
    QString out;
    for (qint32 c = tree_->nodes_[size_t(index_)].firstChild; c >= 0; c = tree_->nodes_[size_t(c)].next)
        if (!tree_->nodes_[size_t(c)].element())
            out += tree_->string(tree_->nodes_[size_t(c)].text);
    return out;
}

// Scans the element's slice [attrBegin, attrEnd) of the shared attribute table. The fallback
// stands for a missing attribute only: one present with an empty value gives an empty string.
QString Element::attribute(QStringView name, const QString& fallback) const
{
    if (!tree_)
        return fallback;
    const Tree::Node& n = tree_->nodes_[size_t(index_)];
    for (qint32 a = n.attrBegin; a < n.attrEnd; ++a) {
        const Tree::Attribute& at = tree_->attributes_[size_t(a)];
        if (tree_->names_[size_t(at.name)] == name)
            return tree_->string(at.value);
    }
    return fallback;
}

bool Element::hasAttribute(QStringView name) const
{
    if (!tree_)
        return false;
    const Tree::Node& n = tree_->nodes_[size_t(index_)];
    for (qint32 a = n.attrBegin; a < n.attrEnd; ++a)
        if (tree_->names_[size_t(tree_->attributes_[size_t(a)].name)] == name)
            return true;
    return false;
}

// Text nodes are skipped, and an empty name matches whichever element comes first. The null
// Element returned when nothing matches can be queried further, so lookups may be chained without
// a test at each step.
Element Element::firstChildElement(QStringView name) const
{
    if (!tree_)
        return {};
    for (qint32 c = tree_->nodes_[size_t(index_)].firstChild; c >= 0; c = tree_->nodes_[size_t(c)].next) {
        const Tree::Node& n = tree_->nodes_[size_t(c)];
        if (n.element() && (name.isEmpty() || tree_->names_[size_t(n.name)] == name))
            return Element(tree_, c);
    }
    return {};
}

Element Element::nextSiblingElement(QStringView name) const
{
    if (!tree_)
        return {};
    for (qint32 c = tree_->nodes_[size_t(index_)].next; c >= 0; c = tree_->nodes_[size_t(c)].next) {
        const Tree::Node& n = tree_->nodes_[size_t(c)];
        if (n.element() && (name.isEmpty() || tree_->names_[size_t(n.name)] == name))
            return Element(tree_, c);
    }
    return {};
}

// Gives 0 for a null element; the fast pass numbers lines from 1.
int Element::lineNumber() const
{
    return tree_ ? tree_->nodes_[size_t(index_)].line : 0;
}

// --- building ----------------------------------------------------------------

class TreeBuilder {
public:
    // Keeps a reference to the tree it fills, so the tree must outlive the builder.
    explicit TreeBuilder(Tree& tree) : t_(tree) {}

    // The attribute range starts empty at the current end of the shared table. An element's
    // attributes must therefore be added before the next element's, or the ranges would overlap.
    qint32 addElement(qint32 name, qint32 parent, int line)
    {
        Tree::Node n;
        n.name = name;
        n.parent = parent;
        n.line = line;
        n.attrBegin = n.attrEnd = qint32(t_.attributes_.size());
        return link(n);
    }

    // An empty text makes no node, so text() can take a lone first child that is not an element as
    // the whole content.
    void addText(const Tree::Text& text, qint32 parent)
    {
        if (text.decoded < 0 && text.length == 0)
            return;
        Tree::Node n;
        n.text = text;
        n.parent = parent;
        link(n);
    }

    // Extends the range to the table's new end, which is right only while `element` is the one
    // whose attributes are being added.
    void addAttribute(qint32 element, qint32 name, const Tree::Text& value)
    {
        t_.attributes_.push_back({name, value});
        t_.nodes_[size_t(element)].attrEnd = qint32(t_.attributes_.size());
    }

    // A decoded text or value (empty text: none).
    Tree::Text decoded(QString text)
    {
        if (text.isEmpty())
            return {};
        Tree::Text t;
        t.decoded = qint32(t_.decoded_.size());
        t_.decoded_.push_back(std::move(text));
        return t;
    }

    // Bytes of the source, converted when asked for.
    static Tree::Text raw(const char* source, const char* b, const char* e)
    {
        // Offset and length fit 32 bits because parseTree hands over at most kMaxFileSize bytes,
        // 32 MiB. The decoded index keeps its default, which is what marks the text as a range of
        // the source.
        Tree::Text t;
        t.offset = qint32(b - source);
        t.length = qint32(e - b);
        return t;
    }

    // Stores each distinct name once and returns its index. Used for names coming from the DOM;
    // the fast pass has its own table keyed by views of the source bytes.
    qint32 name(const QString& n)
    {
        const auto it = domNames_.find(n);
        if (it != domNames_.end())
            return it->second;
        const qint32 index = qint32(t_.names_.size());
        t_.names_.push_back(n);
        domNames_.emplace(n, index);
        return index;
    }

    static bool fast(const QByteArray& bytes, Tree& tree);
    static void fromDom(const QDomElement& root, Tree& tree);

private:
    // Appends the node and hooks it in as its parent's last child. Keeping lastChild makes this
    // constant time however many siblings there are, and because nodes are only appended, their
    // indices stay valid.
    qint32 link(const Tree::Node& n)
    {
        const qint32 index = qint32(t_.nodes_.size());
        const qint32 parent = n.parent;
        if (n.element())
            ++t_.elementCount_;
        t_.nodes_.push_back(n);
        if (parent >= 0) {
            // Taken after the push_back, which may move the table and would leave an earlier
            // reference dangling.
            Tree::Node& p = t_.nodes_[size_t(parent)];
            if (p.lastChild >= 0)
                t_.nodes_[size_t(p.lastChild)].next = index;
            else
                p.firstChild = index;
            p.lastChild = index;
        }
        return index;
    }

    Tree& t_;
    std::unordered_map<QString, qint32> domNames_;
};

namespace {

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// ASCII only, and without the colon: a prefixed name such as a:b stops the scan at the colon, and
// the document goes to the DOM loader.
inline bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

inline bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// First occurrence of `what` in [b, e), or null.
inline const char* find(const char* b, const char* e, std::string_view what)
{
    const size_t at = std::string_view(b, size_t(e - b)).find(what);
    return at == std::string_view::npos ? nullptr : b + at;
}

// An empty range counts as blank.
inline bool allSpace(const char* b, const char* e)
{
    for (; b < e; ++b)
        if (!isSpace(*b))
            return false;
    return true;
}

// The character range of XML 1.0. Zero and the surrogates D800 to DFFF fall outside it, so a
// numeric reference to one of them is not resolved here.
bool isXmlChar(quint32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters the fast pass leaves to the DOM loader: bytes that are not
// UTF-8, control characters XML does not allow, U+FFFE and U+FFFF.
bool plainCharacters(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    bool high = false;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (c < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r')
                return false;
        } else if (c >= 0x80) {
            high = true;
            // U+FFFE and U+FFFF are EF BF BE and EF BF BF in UTF-8. They are valid UTF-8, so the
            // check below would let them through.
            if (c == 0xEF && i + 2 < n && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF))
                return false;
        }
    }
    // Pure ASCII needs no validation, so the second scan is made only when a high byte was seen.
    return !high || QUtf8StringView(bytes).isValidUtf8();
}

// True when [b, e) holds a reference or a character the reading changes
// (line ends; in an attribute value tabs and line feeds too).
bool needsDecoding(const char* b, const char* e, bool attribute)
{
    // A range for which this is false can be kept as source bytes, since converting it from UTF-8
    // already gives the final string.
    for (; b < e; ++b) {
        const char c = *b;
        if (c == '&' || c == '\r' || (attribute && (c == '\n' || c == '\t')))
            return true;
    }
    return false;
}

// Texts with such bytes are decoded at once, because they may consist of nothing but non-ASCII
// spaces such as U+00A0, which allSpace() does not recognise.
bool hasHighBytes(const char* b, const char* e)
{
    for (; b < e; ++b)
        if (uchar(*b) >= 0x80)
            return true;
    return false;
}

// The text of [b, e) with its references replaced and its line ends made
// "\n" (text) or " " (an attribute value, where tabs and line feeds become
// blanks too). False for a reference the fast pass does not resolve.
bool decode(const char* b, const char* e, bool attribute, QString& out)
{
    const bool hasAmp = std::memchr(b, '&', size_t(e - b)) != nullptr;
    const bool hasCr = std::memchr(b, '\r', size_t(e - b)) != nullptr;
    const bool hasBlank = attribute && (std::memchr(b, '\n', size_t(e - b)) || std::memchr(b, '\t', size_t(e - b)));
    if (!hasAmp && !hasCr && !hasBlank) {
        out = utf8Text(b, e - b);
        return true;
    }
    QByteArray plain;
    plain.reserve(e - b);
    QString refs;  // characters of references, placed through markers below
    for (const char* p = b; p < e; ++p) {
        const char c = *p;
        if (c == '\r') {
            if (p + 1 < e && p[1] == '\n')
                ++p;
            plain += attribute ? ' ' : '\n';
        } else if (attribute && (c == '\n' || c == '\t')) {
            plain += ' ';
        } else if (c == '&') {
            const char* semi = static_cast<const char*>(std::memchr(p, ';', size_t(e - p)));
            if (!semi)
                return false;
            const std::string_view ref(p + 1, size_t(semi - p - 1));
            if (ref == "lt")
                plain += '<';
            else if (ref == "gt")
                plain += '>';
            else if (ref == "amp")
                plain += '&';
            else if (ref == "quot")
                plain += '"';
            else if (ref == "apos")
                plain += '\'';
            else if (ref.size() >= 2 && ref[0] == '#') {
                quint32 v = 0;
                const bool hex = ref[1] == 'x';
                const size_t start = hex ? 2 : 1;
                if (start >= ref.size() || ref.size() - start > 8)
                    return false;
                for (size_t k = start; k < ref.size(); ++k) {
                    const char d = ref[k];
                    int digit;
                    if (d >= '0' && d <= '9')
                        digit = d - '0';
                    else if (hex && d >= 'a' && d <= 'f')
                        digit = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F')
                        digit = d - 'A' + 10;
                    else
                        return false;
                    v = v * (hex ? 16 : 10) + quint32(digit);
                }
                if (!isXmlChar(v))
                    return false;
                const char32_t ch = v;
                plain += QString::fromUcs4(&ch, 1).toUtf8();
            } else {
                return false;
            }
            p = semi;
        } else {
            plain += c;
        }
    }
    out = utf8Text(plain.constData(), plain.size());
    return true;
}

// State of an element whose end tag has not come yet. The three flags decide whether a run of
// blanks is content: it is kept only if the element holds nothing else. The name is a view into
// the source bytes, to be compared with the end tag.
struct Open {
    qint32 node = -1;
    std::string_view name;
    bool childElement = false;
    bool comment = false;
    bool text = false;       // a text that is not only blanks
    QString blanks;          // texts of blanks only, kept while nothing else came
};

// "<?xml version="1.0" encoding="UTF-8" standalone="…"?>" with these
// pseudo-attributes in this order; anything else goes to the DOM loader.
bool plainDeclaration(std::string_view d)
{
    static constexpr std::string_view names[] = {"version", "encoding", "standalone"};
    size_t i = 0;
    size_t next = 0;
    bool any = false;
    while (true) {
        const size_t before = i;
        while (i < d.size() && isSpace(d[i]))
            ++i;
        if (i >= d.size())
            return any;
        // Blanks must separate the pseudo-attributes and also come before the first one.
        if (i == before)
            return false;
        size_t nameEnd = i;
        while (nameEnd < d.size() && isNameChar(d[nameEnd]))
            ++nameEnd;
        const std::string_view name = d.substr(i, nameEnd - i);
        // `next` only moves forward, which enforces the order and refuses repeats. After version
        // it is 1, so standalone may follow directly by skipping encoding, while a second version
        // runs it to 3 and fails.
        while (next < 3 && names[next] != name)
            ++next;
        // Being past the first name with nothing read yet means that version is missing.
        if (next == 3 || (next > 0 && !any))
            return false;
        i = nameEnd;
        while (i < d.size() && isSpace(d[i]))
            ++i;
        if (i >= d.size() || d[i] != '=')
            return false;
        ++i;
        while (i < d.size() && isSpace(d[i]))
            ++i;
        if (i >= d.size() || (d[i] != '"' && d[i] != '\''))
            return false;
        const size_t close = d.find(d[i], i + 1);
        if (close == std::string_view::npos)
            return false;
        std::string value(d.substr(i + 1, close - i - 1));
        // Only the encoding's name is compared without case: the parser
        // refuses "YES" or "No" for standalone.
        if (next == 1)
            std::transform(value.begin(), value.end(), value.begin(), [](char c) { return char(std::tolower(uchar(c))); });
        if ((next == 0 && value != "1.0") || (next == 1 && value != "utf-8") ||
            (next == 2 && value != "yes" && value != "no"))
            return false;
        any = true;
        ++next;
        i = close + 1;
    }
}

}  // namespace

// Fills an empty tree, or returns false as soon as the document needs the DOM loader. False does
// not mean malformed, and it leaves the tree partly filled, so the caller must discard it. Raw
// ranges are offsets from the start of `bytes`, which the caller must then store as source_.
bool TreeBuilder::fast(const QByteArray& bytes, Tree& tree)
{
    if (!plainCharacters(bytes))
        return false;
    TreeBuilder b(tree);
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    // Skips a byte order mark. `begin` stays where it is, so offsets still count from the first
    // byte of the source.
    if (end - p >= 3 && uchar(p[0]) == 0xEF && uchar(p[1]) == 0xBB && uchar(p[2]) == 0xBF)
        p += 3;
    if (end - p >= 6 && std::memcmp(p, "<?xml", 5) == 0 && isSpace(p[5])) {
        const char* close = find(p, end, "?>");
        if (!close || !plainDeclaration(std::string_view(p + 5, size_t(close - p - 5))))
            return false;
        p = close + 2;
    }

    // Names are ASCII here (anything else is the DOM loader's): each is made
    // a QString once.
    std::unordered_map<std::string_view, qint32> names;
    const auto intern = [&names, &tree](std::string_view n) -> qint32 {
        auto it = names.find(n);
        if (it == names.end()) {
            it = names.emplace(n, qint32(tree.names_.size())).first;
            tree.names_.push_back(QString::fromLatin1(n.data(), qsizetype(n.size())));
        }
        return it->second;
    };
    // A first estimate that saves reallocations, not a limit: in <a/>x<b/>y each '<' brings two
    // nodes. The count of '=' does cover all attributes, as each has one.
    tree.nodes_.reserve(size_t(std::count(begin, end, '<')) + 1);
    tree.attributes_.reserve(size_t(std::count(begin, end, '=')) + 1);

    std::vector<Open> open;
    open.reserve(16);
    bool rootDone = false;
    int line = 1;
    const char* counted = begin;  // line counted up to here

    while (p < end) {
        if (*p != '<') {
            const char* lt = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
            const char* stop = lt ? lt : end;
            if (open.empty()) {
                // Outside the root only blanks and comments may stand.
                if (!allSpace(p, stop))
                    return false;
            } else if (allSpace(p, stop)) {
                Open& o = open.back();
                // Blanks are held back until the end tag shows whether they are the whole content:
                // <a>  </a> keeps its two, while those in <a>  <b/></a> are dropped.
                if (!o.childElement && !o.comment && !o.text) {
                    QString blanks;
                    decode(p, stop, false, blanks);
                    o.blanks += blanks;
                }
            } else {
                // XML does not allow "]]>" in character data; the DOM loader decides what becomes
                // of it.
                if (find(p, stop, "]]>"))
                    return false;
                Tree::Text text;
                if (needsDecoding(p, stop, false) || hasHighBytes(p, stop)) {
                    QString decodedText;
                    if (!decode(p, stop, false, decodedText))
                        return false;
                    // The DOM drops a text of blanks it reads through references
                    // or as other space characters, and sometimes puts it back:
                    // such a text is the DOM loader's.
                    if (decodedText.trimmed().isEmpty())
                        return false;
                    text = b.decoded(std::move(decodedText));
                } else {
                    text = raw(begin, p, stop);  // ASCII with something not blank
                }
                Open& o = open.back();
                o.text = true;
                o.blanks.clear();
                b.addText(text, o.node);
            }
            p = stop;
            continue;
        }
        // p at '<'
        if (end - p >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            // XML allows "--" in a comment only as part of its end, so the first one found must be
            // followed by '>'.
            const char* dd = find(p + 4, end, "--");
            if (!dd || dd + 2 >= end || dd[2] != '>')
                return false;
            if (!open.empty()) {
                // A comment leaves no node, but it does stop blanks around it from counting as the
                // element's content.
                open.back().comment = true;
                open.back().blanks.clear();
            }
            p = dd + 3;
            continue;
        }
        if (end - p >= 2 && p[1] == '/') {
            if (open.empty())
                return false;
            const char* n = p + 2;
            const char* ne = n;
            while (ne < end && isNameChar(*ne))
                ++ne;
            // The end tag must close the innermost open element, so <a><b></a> is given up here.
            if (std::string_view(n, size_t(ne - n)) != open.back().name)
                return false;
            while (ne < end && isSpace(*ne))
                ++ne;
            if (ne >= end || *ne != '>')
                return false;
            Open& o = open.back();
            // The element closed with blanks as its only content, so they now become its text.
            if (!o.childElement && !o.comment && !o.text && !o.blanks.isEmpty())
                b.addText(b.decoded(std::move(o.blanks)), o.node);
            open.pop_back();
            if (open.empty())
                rootDone = true;
            p = ne + 1;
            continue;
        }
        // A start tag: anything else (<!DOCTYPE, <![CDATA[, <?pi) is the DOM loader's.
        const char* n = p + 1;
        // A second element after the root was closed is refused too.
        if (n >= end || !isNameStart(*n) || rootDone)
            return false;
        const char* ne = n + 1;
        while (ne < end && isNameChar(*ne))
            ++ne;
        if (ne >= end || (!isSpace(*ne) && *ne != '>' && *ne != '/'))
            return false;
        // The root is read with the stack empty, so 64 nested levels pass and a start tag inside
        // the 64th ends the fast pass.
        if (open.size() >= size_t(kMaxDepth))
            return false;
        // Counts only the line feeds since the previous start tag, so all the counting together is
        // one pass over the bytes. The number is that of the tag's '<'.
        line += int(std::count(counted, p, '\n'));
        counted = p;
        const std::string_view name(n, size_t(ne - n));
        const qint32 parent = open.empty() ? -1 : open.back().node;
        if (!open.empty()) {
            open.back().childElement = true;
            open.back().blanks.clear();
        }
        const qint32 node = b.addElement(intern(name), parent, line);
        // Attributes from this index on belong to the current tag; the search for duplicates
        // starts here.
        const qsizetype firstAttribute = qsizetype(tree.attributes_.size());
        const char* q = ne;
        bool selfClosing = false;
        while (true) {
            const char* before = q;
            while (q < end && isSpace(*q))
                ++q;
            if (q >= end)
                return false;
            if (*q == '>') {
                ++q;
                break;
            }
            if (*q == '/') {
                if (q + 1 >= end || q[1] != '>')
                    return false;
                q += 2;
                selfClosing = true;
                break;
            }
            // q == before means no blank came ahead of this attribute, as in a="1"b="2".
            if (q == before || !isNameStart(*q))
                return false;
            const char* an = q;
            while (q < end && isNameChar(*q))
                ++q;
            const std::string_view attrName(an, size_t(q - an));
            // Namespace declarations are left to the DOM loader, along with any other name that
            // starts with these letters.
            if (attrName.substr(0, 5) == "xmlns")
                return false;
            while (q < end && isSpace(*q))
                ++q;
            if (q >= end || *q != '=')
                return false;
            ++q;
            while (q < end && isSpace(*q))
                ++q;
            if (q >= end || (*q != '"' && *q != '\''))
                return false;
            // The value ends at the quote that opened it, so the other kind may occur inside. A
            // literal '<' is not allowed in a value.
            const char* vb = q + 1;
            const char* ve = static_cast<const char*>(std::memchr(vb, *q, size_t(end - vb)));
            if (!ve || std::memchr(vb, '<', size_t(ve - vb)))
                return false;
            const qint32 interned = intern(attrName);
            // Comparing indices is enough, because intern() gives equal names the same index.
            for (qsizetype a = firstAttribute; a < qsizetype(tree.attributes_.size()); ++a)
                if (tree.attributes_[size_t(a)].name == interned)
                    return false;  // twice in one tag
            Tree::Text value;
            if (needsDecoding(vb, ve, true)) {
                QString decodedValue;
                if (!decode(vb, ve, true, decodedValue))
                    return false;
                value = b.decoded(std::move(decodedValue));
            } else {
                // Unlike a text, a value with non-ASCII characters may stay raw, since blank
                // values need no special treatment.
                value = raw(begin, vb, ve);
            }
            b.addAttribute(node, interned, value);
            q = ve + 1;
        }
        if (selfClosing) {
            if (open.empty())
                rootDone = true;
        } else {
            Open o;
            o.node = node;
            o.name = name;
            open.push_back(std::move(o));
        }
        p = q;
    }
    // False for input without a root element and for input that ends while elements are still
    // open.
    return rootDone && open.empty();
}

// Copies a DOM subtree using an explicit stack in place of recursion. No source bytes are kept, so
// texts and values that are not empty go into the decoded table.
void TreeBuilder::fromDom(const QDomElement& root, Tree& tree)
{
    TreeBuilder b(tree);
    struct Pending {
        QDomNode node;
        qint32 parent;
    };
    // Children are visited in document order: the stack holds each level's
    // next sibling below the first child.
    std::vector<Pending> stack{{root, -1}};
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        // The sibling is pushed before the first child, so the child's whole subtree is popped
        // first. With a holding b and c, and b holding d, the order is a, b, d, c. The parent test
        // keeps the root's own siblings, such as a trailing comment, out of the tree.
        if (!at.node.nextSibling().isNull() && at.parent >= 0)
            stack.push_back({at.node.nextSibling(), at.parent});
        const QDomNode n = at.node;
        if (n.isElement()) {
            const QDomElement e = n.toElement();
            const qint32 index = b.addElement(b.name(e.tagName()), at.parent, n.lineNumber());
            const QDomNamedNodeMap attrs = e.attributes();
            for (int i = 0; i < attrs.count(); ++i) {
                const QDomAttr a = attrs.item(i).toAttr();
                b.addAttribute(index, b.name(a.name()), b.decoded(a.value()));
            }
            if (!e.firstChild().isNull())
                stack.push_back({e.firstChild(), index});
        } else if (n.isText() || n.isCDATASection()) {
            b.addText(b.decoded(n.toCharacterData().data()), at.parent);
        } else if (n.isEntityReference() && !n.firstChild().isNull()) {
            // The reference itself gets no node: its content is attached to the element around it,
            // as if written there.
            stack.push_back({n.firstChild(), at.parent});
        }
    }
}

// A null root gives a tree without nodes.
std::shared_ptr<const Tree> treeFromDom(const QDomElement& root)
{
    auto tree = std::make_shared<Tree>();
    if (!root.isNull())
        TreeBuilder::fromDom(root, *tree);
    return tree;
}

Result<TreeDocument> parseTree(const QByteArray& bytes, const QString& nameForErrors)
{
    TreeDocument out;
    if (bytes.size() <= kMaxFileSize) {
        auto tree = std::make_shared<Tree>();
        if (TreeBuilder::fast(bytes, *tree)) {
            tree->fastPath_ = true;
            tree->source_ = bytes;  // shared, not copied: the raw values point into it
            out.tree = std::move(tree);
            out.root = out.tree->root();
            return out;
        }
    }
    // Everything the fast pass left, with the DOM loader's limits and texts.
    const Result<Document> dom = parse(bytes, nameForErrors);
    if (!dom)
        return dom.error();
    out.tree = treeFromDom(dom->root);
    out.root = out.tree->root();
    return out;
}

Result<TreeDocument> loadTree(const QString& path)
{
    const Result<QByteArray> file = readConfigFile(path);
    if (!file)
        return file.error();
    return parseTree(*file, path);
}

Element child(const Element& parent, QStringView name)
{
    return parent.firstChildElement(name);
}

// Collects direct children in document order; an empty name takes all child elements, and a null
// parent gives an empty list.
QList<Element> children(const Element& parent, QStringView name)
{
    QList<Element> out;
    for (Element e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        out.append(e);
    return out;
}

// The fallback is for a missing child only: <name/> gives an empty string. The text of elements
// nested in the child is included, as in text().
QString childText(const Element& parent, QStringView name, const QString& fallback)
{
    const Element e = parent.firstChildElement(name);
    return e.isNull() ? fallback : e.text();
}

bool hasChild(const Element& parent, QStringView name)
{
    return !parent.firstChildElement(name).isNull();
}

}  // namespace xmlio
