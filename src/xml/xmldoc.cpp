#include "xml/xmldoc.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include "xml/filewrite.h"
#include "xml/fileread.h"

namespace xmlio {

namespace {

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// True when some element holds nothing but blanks (<Password>   </Password>):
// a start tag, only white space, then an end tag.
bool hasSpacingOnlyElement(const QByteArray& bytes)
{
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    // In `<a>  </a>` the end tag is at 5, the blanks lead back to the '>' at 2, and the '<' at 0
    // is followed by a name, so the answer is true. This is only a quick filter over raw bytes: a
    // match inside a comment costs a second pass, since restoreSpacingOnlyTexts checks each
    // element again.
    for (qsizetype i = bytes.indexOf("</"); i > 0; i = bytes.indexOf("</", i + 2)) {
        qsizetype j = i - 1;
        while (j >= 0 && isXmlSpace(d[j]))
            --j;
        // Skips an end tag with no blanks before it, blanks that follow text, and blanks that
        // follow a self-closed element such as `<b/>`.
        if (j < 0 || j == i - 1 || d[j] != '>' || (j > 0 && d[j - 1] == '/'))
            continue;
        qsizetype k = j;
        while (k >= 0 && d[k] != '<')
            --k;
        if (k >= 0 && k + 1 < n && d[k + 1] != '/' && d[k + 1] != '?' && d[k + 1] != '!')
            return true;
    }
    return false;
}

// Every element below and including `root`, in document order. A walk with
// its own stack: the depth of a file never becomes the depth of the call stack.
void collectElements(const QDomElement& root, QList<QDomElement>& out)
{
    QList<QDomElement> pending{root};
    while (!pending.isEmpty()) {
        const QDomElement e = pending.takeLast();
        out.append(e);
        const qsizetype firstChild = pending.size();
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            pending.append(c);
        // The last entry is taken first, so children are reversed to come out in document order:
        // a, b are stored as b, a and a is taken next. restoreSpacingOnlyTexts relies on this
        // order to match elements by number.
        std::reverse(pending.begin() + firstChild, pending.end());
    }
}

// The nesting of the elements, read without building anything: a file nested
// deeper than kMaxDepth is refused before the DOM (whose parser, walk and
// destructor all go one level per element) ever sees it.
QString depthError(const QByteArray& bytes, const QString& nameForErrors)
{
    QXmlStreamReader r(bytes);
    int depth = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxDepth)
                return QStringLiteral("%1: elements nested more than %2 levels deep (line %3); no configuration "
                                      "file is nested that deep")
                    .arg(nameForErrors)
                    .arg(kMaxDepth)
                    .arg(r.lineNumber());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return {};  // malformed XML is reported by the DOM parser with its position
}

// --- entity references -------------------------------------------------------

bool isNameStartByte(unsigned char c)
{
    // Every byte from 0x80 up counts as part of a name, so a name in UTF-8 letters stays whole
    // without being decoded.
    return c == '_' || c == ':' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

bool isNameByte(unsigned char c)
{
    return isNameStartByte(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// End of the name starting at i (i itself when there is none).
qsizetype nameEnd(const QByteArray& b, qsizetype i)
{
    if (i >= b.size() || !isNameStartByte(uchar(b[i])))
        return i;
    ++i;
    while (i < b.size() && isNameByte(uchar(b[i])))
        ++i;
    return i;
}

// Index just past the quoted string starting at i (b[i] is the quote).
qsizetype pastQuoted(const QByteArray& b, qsizetype i)
{
    // With no closing quote the end of the data is returned, so the scans built on this stop
    // there.
    const qsizetype end = b.indexOf(b[i], i + 1);
    return end < 0 ? b.size() : end + 1;
}

// Index just past the '>' closing the declaration that starts at i, quotes skipped.
qsizetype pastDeclaration(const QByteArray& b, qsizetype i)
{
    while (i < b.size()) {
        const char c = b[i];
        // A '>' inside a quoted value, as in an entity whose text is "a>b", must not end the
        // declaration.
        if (c == '"' || c == '\'')
            i = pastQuoted(b, i);
        else if (c == '>')
            return i + 1;
        else
            ++i;
    }
    return i;
}

bool isSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

qsizetype skipSpace(const QByteArray& b, qsizetype i)
{
    while (i < b.size() && isSpaceByte(b[i]))
        ++i;
    return i;
}

// The general entity references "&name;" of `text` (character references and
// bare ampersands are not), each with the length of its own text.
template <typename Visit>
void visitReferences(const QByteArray& text, Visit visit)
{
    // The search resumes one byte after each '&', not after the name, so "&a&b;" still yields b.
    // For "&abc;" the visitor gets the name abc and the length 5, which includes '&' and ';'.
    for (qsizetype i = text.indexOf('&'); i >= 0; i = text.indexOf('&', i + 1)) {
        const qsizetype end = nameEnd(text, i + 1);
        if (end > i + 1 && end < text.size() && text[end] == ';')
            visit(text.mid(i + 1, end - i - 1), end + 1 - i);
    }
}

// Where the document type declaration starts, or -1: it can only stand in
// the prolog, before the root element, after the XML declaration, comments,
// processing instructions and white space. A "<!DOCTYPE" inside a comment,
// a value or a text is no declaration (the parser reads it as text).
qsizetype doctypeStart(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    qsizetype i = view.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        i = skipSpace(bytes, i);
        const QByteArrayView rest = view.sliced(i);
        if (rest.startsWith("<!--")) {
            const qsizetype end = bytes.indexOf("-->", i + 4);
            if (end < 0)
                return -1;
            i = end + 3;
        } else if (rest.startsWith("<?")) {
            const qsizetype end = bytes.indexOf("?>", i + 2);
            if (end < 0)
                return -1;
            i = end + 2;
        } else {
            return rest.startsWith("<!DOCTYPE") ? i : -1;
        }
    }
}

QString entityError(const QString& nameForErrors)
{
    return QStringLiteral("%1: its entity references expand to more than %2 characters (or through parameter "
                          "entities, which cannot be counted); no configuration file uses entities")
        .arg(nameForErrors)
        .arg(kMaxEntityExpansion);
}

// A parser message that names an undeclared entity quotes the document's
// text (a password written as "&secret;" would be shown): the name is left out.
QString withoutEntityName(const QString& message)
{
    // Qt translates its parser messages, so the pattern is looked up under Qt's own context, and
    // the comparison works in the language the message was made in.
    const QString pattern = QCoreApplication::translate("QXmlStream", "Entity '%1' not declared.");
    const qsizetype at = pattern.indexOf(QLatin1String("%1"));
    if (at < 0)
        return message;
    const QString before = pattern.left(at);
    const QString after = pattern.mid(at + 2);
    // The length test keeps the text before and after the name from overlapping in a short
    // message. "Entity 'secret' not declared." becomes "Entity '…' not declared."
    if (message.size() >= before.size() + after.size() && message.startsWith(before) && message.endsWith(after))
        return pattern.arg(QStringLiteral("…"));
    return message;
}

QString sizeError(qint64 size, const QString& nameForErrors)
{
    return QStringLiteral("%1: %2 bytes; no configuration file is larger than %3 bytes")
        .arg(nameForErrors)
        .arg(size)
        .arg(kMaxFileSize);
}

// Qt's DOM drops text made only of white space, so a value typed as blanks
// (a password of spaces) would read back empty and be lost at the next save.
// Put such texts back into the elements that lost them.
void restoreSpacingOnlyTexts(const QByteArray& bytes, QDomDocument& doc)
{
    // Most of the cost is the second parse below, so it is skipped when no element can qualify.
    if (!hasSpacingOnlyElement(bytes))
        return;
    QList<QDomElement> elements;
    collectElements(doc.documentElement(), elements);
    struct Open {
        qsizetype index;
        bool hasChildElement;
        QString text;
    };
    QList<Open> stack;
    // Numbers the start tags as the reader meets them, which is the position the same element has
    // in `elements`.
    qsizetype next = 0;
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (!stack.isEmpty())
                stack.last().hasChildElement = true;
            stack.append({next++, false, {}});
            break;
        case QXmlStreamReader::Characters:
            // The reader may deliver one text in several pieces, so they are joined until the end
            // tag.
            if (!stack.isEmpty())
                stack.last().text += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            if (stack.isEmpty())
                return;
            const Open o = stack.takeLast();
            // An element with child elements is left alone: the blanks between its children are
            // indentation, not a value.
            if (!o.hasChildElement && !o.text.isEmpty() && o.text.trimmed().isEmpty() && o.index < elements.size()) {
                QDomElement e = elements[o.index];
                // Only an element the DOM left without any child gets the text, so blanks the DOM
                // kept are not doubled.
                if (e.firstChild().isNull())
                    e.appendChild(doc.createTextNode(o.text));
            }
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

qint64 entityExpansion(const QByteArray& bytes)
{
    constexpr qint64 cap = kMaxEntityExpansion + 1;
    // Without an internal subset nothing expands: the five predefined
    // entities and character references stand for one character each, no
    // more than their own text.
    const qsizetype doctype = doctypeStart(bytes);
    if (doctype < 0)
        return 0;
    qsizetype i = doctype + 9;
    while (i < bytes.size() && bytes[i] != '[' && bytes[i] != '>') {
        if (bytes[i] == '"' || bytes[i] == '\'')
            i = pastQuoted(bytes, i);
        else
            ++i;
    }
    if (i >= bytes.size() || bytes[i] == '>')
        return 0;  // an external subset is never loaded

    struct Entity {
        qint64 literal = 0;        // characters of the value outside references
        QList<QByteArray> refs;    // general entities it references
        qint64 expanded = -1;      // -1 not yet known
        bool visiting = false;
    };
    QHash<QByteArray, Entity> entities;
    for (++i; i < bytes.size();) {
        i = skipSpace(bytes, i);
        if (i >= bytes.size() || bytes[i] == ']')
            break;
        if (bytes[i] == '%')
            return cap;  // a parameter entity may declare anything
        if (QByteArrayView(bytes).sliced(i).startsWith("<!--")) {
            const qsizetype end = bytes.indexOf("-->", i + 4);
            i = end < 0 ? bytes.size() : end + 3;
            continue;
        }
        if (QByteArrayView(bytes).sliced(i).startsWith("<?")) {
            const qsizetype end = bytes.indexOf("?>", i + 2);
            i = end < 0 ? bytes.size() : end + 2;
            continue;
        }
        if (!QByteArrayView(bytes).sliced(i).startsWith("<!ENTITY")) {
            i = bytes[i] == '<' ? pastDeclaration(bytes, i) : i + 1;
            continue;
        }
        qsizetype j = skipSpace(bytes, i + 8);
        if (j < bytes.size() && bytes[j] == '%') {  // a parameter entity's declaration
            i = pastDeclaration(bytes, j);
            continue;
        }
        const qsizetype nameStop = nameEnd(bytes, j);
        const QByteArray name = bytes.mid(j, nameStop - j);
        j = skipSpace(bytes, nameStop);
        Entity e;
        if (j < bytes.size() && (bytes[j] == '"' || bytes[j] == '\'')) {
            const qsizetype end = pastQuoted(bytes, j);
            const QByteArray value = bytes.mid(j + 1, std::max<qsizetype>(0, end - j - 2));
            if (value.contains('%'))
                return cap;
            e.literal = value.size();
            visitReferences(value, [&e](const QByteArray& ref, qsizetype length) {
                e.refs.append(ref);
                e.literal -= length;
            });
        }  // else external: never fetched, expands to nothing
        if (!name.isEmpty() && !entities.contains(name))  // the first declaration counts
            entities.insert(name, e);
        i = pastDeclaration(bytes, j);
    }

    // The expansion of each entity, nested references included (a loop of
    // references counts nothing: the parser refuses it).
    const auto expansionOf = [&entities, cap](const QByteArray& start) -> qint64 {
        struct Frame {
            QByteArray name;
            qsizetype next = 0;
            qint64 sum = 0;
        };
        QList<Frame> stack;
        qint64 result = 0;
        const auto enter = [&](const QByteArray& name) {
            Entity& e = entities[name];
            if (e.expanded >= 0 || e.visiting) {
                result = e.expanded >= 0 ? e.expanded : 0;
                return false;
            }
            e.visiting = true;
            stack.append({name, 0, std::clamp<qint64>(e.literal, 0, cap)});
            return true;
        };
        if (!enter(start))
            return result;
        while (!stack.isEmpty()) {
            Frame& f = stack.last();
            Entity& e = entities[f.name];
            if (f.next < e.refs.size()) {
                const QByteArray ref = e.refs.at(f.next++);
                if (entities.contains(ref) && !enter(ref))
                    f.sum = std::min(cap, f.sum + result);
                continue;
            }
            e.expanded = f.sum;
            e.visiting = false;
            result = f.sum;
            stack.removeLast();
            if (!stack.isEmpty())
                stack.last().sum = std::min(cap, stack.last().sum + result);
        }
        return result;
    };

    qint64 total = 0;
    visitReferences(bytes.sliced(i), [&](const QByteArray& ref, qsizetype) {
        if (total < cap && entities.contains(ref))
            total = std::min(cap, total + expansionOf(ref));
    });
    return total;
}

Result<Document> parse(const QByteArray& bytes, const QString& nameForErrors)
{
    const auto malformed = [&nameForErrors](QString message) {
        return Error::fileError(ErrorKind::Malformed, nameForErrors, std::move(message));
    };
    if (bytes.size() > kMaxFileSize)
        return malformed(sizeError(bytes.size(), nameForErrors));
    if (entityExpansion(bytes) > kMaxEntityExpansion)
        return malformed(entityError(nameForErrors));
    if (const QString deep = depthError(bytes, nameForErrors); !deep.isEmpty())
        return malformed(deep);
    Document out;
    QString message;
    int line = 0;
    int column = 0;
    if (!out.doc.setContent(bytes, &message, &line, &column))
        return malformed(QStringLiteral("%1: not a well-formed XML file (line %2, column %3: %4)")
                             .arg(nameForErrors)
                             .arg(line)
                             .arg(column)
                             .arg(withoutEntityName(message)));
    restoreSpacingOnlyTexts(bytes, out.doc);
    out.root = out.doc.documentElement();
    if (out.root.isNull())
        return malformed(QStringLiteral("%1: the XML file has no root element").arg(nameForErrors));
    return out;
}

Result<QByteArray> readConfigFile(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return Error::fileError(ErrorKind::Missing, path, QStringLiteral("%1: file not found").arg(path));
    if (const QString notRegular = notRegularFileError(path); !notRegular.isEmpty())
        return Error::fileError(ErrorKind::Unreadable, path, notRegular);
    if (!f.open(QIODevice::ReadOnly))
        return Error::fileError(ErrorKind::Unreadable, path,
                                QStringLiteral("%1: cannot be read (%2)").arg(path, f.errorString()));
    if (f.size() > kMaxFileSize)
        return Error::fileError(ErrorKind::Malformed, path, sizeError(f.size(), path));
    QByteArray bytes = readAtMost(f, kMaxFileSize + 1);
    if (f.error() != QFileDevice::NoError)
        return Error::fileError(ErrorKind::Unreadable, path,
                                QStringLiteral("%1: cannot be read (%2)").arg(path, f.errorString()));
    return bytes;
}

Result<Document> load(const QString& path)
{
    const Result<QByteArray> file = readConfigFile(path);
    if (!file)
        return file.error();
    return parse(*file, path);
}

// Reads to the end of the device, but no more than `limit` bytes, without relying on the size it
// reports.
QByteArray readAtMost(QIODevice& device, qint64 limit)
{
    const qint64 expected = std::clamp<qint64>(device.size() - device.pos(), 0, limit);
    // Asks for one byte more than expected, to notice a device that holds more than it said. With
    // 10 bytes reported and a limit of 100, it asks for 11; getting 10 ends the read.
    qint64 asked = std::min(expected + 1, limit);
    QByteArray bytes = device.read(asked);
    // A full answer means there may be more, so reading goes on in chunks of at most 1 MiB. With a
    // reported size of 0 and a limit of 100, it asks for 1 byte, then for 99, and stops at the
    // limit.
    while (bytes.size() == asked && asked < limit) {
        const qint64 chunk = std::min<qint64>(limit - asked, qint64(1) << 20);
        const QByteArray more = device.read(chunk);
        if (more.isEmpty())
            break;
        bytes += more;
        asked += chunk;
    }
    return bytes;
}

QString notRegularFileError(const QString& path)
{
    const QString kind = notRegularKind(path);
    if (kind.isEmpty())
        return {};
    return QStringLiteral("%1: not a regular file (%2); only a regular file is read").arg(path, kind);
}

// A null parent gives a null element, so lookups can be chained and only the last result tested.
QDomElement child(const QDomElement& parent, const QString& name)
{
    if (parent.isNull())
        return {};
    return parent.firstChildElement(name);
}

// Direct children only, in document order; a null parent gives an empty list.
QList<QDomElement> children(const QDomElement& parent, const QString& name)
{
    QList<QDomElement> out;
    if (parent.isNull())
        return out;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        out.append(e);
    return out;
}

// `fallback` stands in only for a missing element. One that is present but empty returns an empty
// text.
QString childText(const QDomElement& parent, const QString& name, const QString& fallback)
{
    const QDomElement e = child(parent, name);
    return e.isNull() ? fallback : e.text();
}

bool hasChild(const QDomElement& parent, const QString& name)
{
    return !child(parent, name).isNull();
}

QDomDocument create(const QString& rootName)
{
    QDomDocument doc;
    doc.appendChild(doc.createElement(rootName));
    return doc;
}

// `parent` is taken by value, but a QDomElement is a handle to a shared node, so the caller's
// document changes.
QDomElement appendElement(QDomElement parent, const QString& name)
{
    QDomElement e = parent.ownerDocument().createElement(name);
    parent.appendChild(e);
    return e;
}

QDomElement appendText(QDomElement parent, const QString& name, const QString& text)
{
    QDomElement e = appendElement(parent, name);
    // With an empty text the element gets no text node and stays childless.
    if (!text.isEmpty())
        e.appendChild(parent.ownerDocument().createTextNode(text));
    return e;
}

// Appended as the document's last child, so it follows the root only if the root is already there.
void appendVersionComment(QDomDocument& doc, const QString& version)
{
    doc.appendChild(doc.createComment(QStringLiteral("SW_VERSION = ") + version));
}

// Below 0x20 only tab, line feed and carriage return are allowed. Surrogate values are forbidden
// here, so callers that walk UTF-16 must step over valid pairs before asking.
bool isForbiddenXmlChar(char32_t c)
{
    if (c < 0x20)
        return c != 0x09 && c != 0x0A && c != 0x0D;
    return (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF;
}

qsizetype firstForbiddenXmlChar(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A high and a low surrogate together form one valid character; a half without its partner
        // falls through to the test and is reported.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (isForbiddenXmlChar(c.unicode()))
            return i;
    }
    return -1;
}

QString withoutForbiddenXmlChars(const QString& text)
{
    qsizetype i = firstForbiddenXmlChar(text);
    if (i < 0)
        return text;
    QString out = text.first(i);
    const qsizetype n = text.size();
    // Starts one past the forbidden character already found. For "a", U+0001, "b" the index found
    // is 1, `out` begins as "a" and the loop adds "b".
    for (++i; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!isForbiddenXmlChar(c.unicode())) {
            out += c;
        }
    }
    return out;
}

QString forbiddenCharMessage(const QString& field, const QString& text)
{
    const qsizetype i = firstForbiddenXmlChar(text);
    if (i < 0)
        return {};
    // The code is padded to at least two hexadecimal digits: U+0001 shows as 0x01, U+FFFE as
    // 0xfffe.
    return QStringLiteral("%1: the text holds the control character 0x%2, which a configuration file cannot store. "
                          "Remove it and try again.")
        .arg(field)
        .arg(uint(text.at(i).unicode()), 2, 16, QLatin1Char('0'));
}

QByteArray withoutForbiddenXmlBytes(QByteArray utf8)
{
    // In UTF-8 a byte below 0x20 is always a character of its own, and U+FFFE,
    // U+FFFF are EF BF BE, EF BF BF (an unpaired surrogate never gets here: the
    // encoder turns it into "?").
    const auto at = [&utf8](qsizetype i) { return static_cast<unsigned char>(utf8.at(i)); };
    const auto forbiddenAt = [&](qsizetype i) -> int {  // length of a forbidden character at i, 0 if none
        if (at(i) < 0x20 && isForbiddenXmlChar(at(i)))
            return 1;
        // Masking the lowest bit lets one comparison match both BE and BF as the third byte.
        if (at(i) == 0xEF && i + 2 < utf8.size() && at(i + 1) == 0xBF && (at(i + 2) & 0xFE) == 0xBE)
            return 3;
        return 0;
    };
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n && forbiddenAt(i) == 0)
        ++i;
    // A text with nothing to strip is returned without building a second buffer.
    if (i == n)
        return utf8;
    QByteArray out = utf8.first(i);
    out.reserve(n);
    while (i < n) {
        if (const int skip = forbiddenAt(i)) {
            i += skip;
            continue;
        }
        out += utf8.at(i++);
    }
    return out;
}

QByteArray toBytes(const QDomDocument& doc)
{
    // Stripping the serialised bytes covers names, attributes, texts and comments alike, without a
    // walk over the tree.
    return withoutForbiddenXmlBytes(doc.toByteArray(2));
}

Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    return writeFilesTogether({{path, bytes}});
}

Result<void> save(const QDomDocument& doc, const QString& path)
{
    return writeFileAtomically(path, toBytes(doc));
}

}  // namespace xmlio
