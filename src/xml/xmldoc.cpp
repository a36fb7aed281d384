#include "xml/xmldoc.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include "xml/filewrite.h"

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
    for (qsizetype i = bytes.indexOf("</"); i > 0; i = bytes.indexOf("</", i + 2)) {
        qsizetype j = i - 1;
        while (j >= 0 && isXmlSpace(d[j]))
            --j;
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
            if (!stack.isEmpty())
                stack.last().text += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            if (stack.isEmpty())
                return;
            const Open o = stack.takeLast();
            if (!o.hasChildElement && !o.text.isEmpty() && o.text.trimmed().isEmpty() && o.index < elements.size()) {
                QDomElement e = elements[o.index];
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

Loaded parse(const QByteArray& bytes, const QString& nameForErrors)
{
    Loaded out;
    if (bytes.size() > kMaxFileSize) {
        out.status = LoadStatus::Malformed;
        out.error = sizeError(bytes.size(), nameForErrors);
        return out;
    }
    if (const QString deep = depthError(bytes, nameForErrors); !deep.isEmpty()) {
        out.status = LoadStatus::Malformed;
        out.error = deep;
        return out;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!out.doc.setContent(bytes, &message, &line, &column)) {
        out.status = LoadStatus::Malformed;
        out.error = QStringLiteral("%1: not a well-formed XML file (line %2, column %3: %4)")
                        .arg(nameForErrors)
                        .arg(line)
                        .arg(column)
                        .arg(message);
        out.doc = QDomDocument();
        return out;
    }
    restoreSpacingOnlyTexts(bytes, out.doc);
    out.root = out.doc.documentElement();
    if (out.root.isNull()) {
        out.status = LoadStatus::Malformed;
        out.error = QStringLiteral("%1: the XML file has no root element").arg(nameForErrors);
        return out;
    }
    out.status = LoadStatus::Ok;
    return out;
}

Loaded load(const QString& path)
{
    Loaded out;
    QFile f(path);
    if (!f.exists()) {
        out.status = LoadStatus::Missing;
        out.error = QStringLiteral("%1: file not found").arg(path);
        return out;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        out.status = LoadStatus::Unreadable;
        out.error = QStringLiteral("%1: cannot be read (%2)").arg(path, f.errorString());
        return out;
    }
    if (f.size() > kMaxFileSize) {
        out.status = LoadStatus::Malformed;
        out.error = sizeError(f.size(), path);
        return out;
    }
    const QByteArray bytes = f.read(kMaxFileSize + 1);
    if (f.error() != QFileDevice::NoError) {
        out.status = LoadStatus::Unreadable;
        out.error = QStringLiteral("%1: cannot be read (%2)").arg(path, f.errorString());
        return out;
    }
    return parse(bytes, path);
}

QDomElement child(const QDomElement& parent, const QString& name)
{
    if (parent.isNull())
        return {};
    return parent.firstChildElement(name);
}

QList<QDomElement> children(const QDomElement& parent, const QString& name)
{
    QList<QDomElement> out;
    if (parent.isNull())
        return out;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        out.append(e);
    return out;
}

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

QDomElement appendElement(QDomElement parent, const QString& name)
{
    QDomElement e = parent.ownerDocument().createElement(name);
    parent.appendChild(e);
    return e;
}

QDomElement appendText(QDomElement parent, const QString& name, const QString& text)
{
    QDomElement e = appendElement(parent, name);
    if (!text.isEmpty())
        e.appendChild(parent.ownerDocument().createTextNode(text));
    return e;
}

void appendVersionComment(QDomDocument& doc, const QString& version)
{
    doc.appendChild(doc.createComment(QStringLiteral("SW_VERSION = ") + version));
}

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
        if (at(i) == 0xEF && i + 2 < utf8.size() && at(i + 1) == 0xBF && (at(i + 2) & 0xFE) == 0xBE)
            return 3;
        return 0;
    };
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n && forbiddenAt(i) == 0)
        ++i;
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
    return withoutForbiddenXmlBytes(doc.toByteArray(2));
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeFilesTogether({{path, bytes}}, error);
}

bool save(const QDomDocument& doc, const QString& path, QString* error)
{
    return writeFileAtomically(path, toBytes(doc), error);
}

}  // namespace xmlio
