#pragma once
// The DOM conventions shared by every configuration file: a document's root is
// its document element (a declaration or comment before it is ignored); values
// are element texts or attributes of `row` elements; writers put the root first
// and the "SW_VERSION = …" comment after it as the document's last child, and
// replace the file atomically.

#include <QDomDocument>
#include <QDomElement>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include "error/result.h"

namespace xmlio {

// Bounds no real configuration file comes near (the deepest nests six levels,
// the largest mapping file a few megabytes). A file beyond them is refused
// with an error naming it and the bound, before a DOM is built.
inline constexpr int kMaxDepth = 64;
inline constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;
// Characters the entity references of one document may expand to, all
// references together. The program writes no entity declarations; a file
// whose references would grow it past this is refused before it is parsed.
inline constexpr qint64 kMaxEntityExpansion = 1024 * 1024;

// A document read by load() or parse(): the DOM and its document element.
struct Document {
    QDomDocument doc;
    QDomElement root;
};

// Loads `path` and takes its document element as the root. A file that is
// not there is an error of kind Missing; only a regular file is read: a
// pipe, a device or a folder in its place is refused (Unreadable) without
// being opened; a file that is no XML document, or one past the limits, is
// Malformed. The error's text names the file (line, column, the limit).
Result<Document> load(const QString& path);
// Parses bytes already in memory (same rules as load()).
Result<Document> parse(const QByteArray& bytes, const QString& nameForErrors);
// The characters the entity references of `bytes` expand to, all together
// (the declarations of the document's internal subset, nested references
// included), counted up to just past kMaxEntityExpansion. A cheap scan over
// the bytes, made before any parser expands anything.
qint64 entityExpansion(const QByteArray& bytes);
// Why `path` is not a regular file ("…: not a regular file (a pipe)"); empty
// when it is one or does not exist. Readers of outside files call it before
// opening: opening a pipe would wait for a writer forever.
QString notRegularFileError(const QString& path);
// The rest of an open file, at most `limit` bytes. QIODevice::read(limit)
// allocates `limit` bytes before it reads anything: this takes the file's size
// (one byte more, to see a file that grew since) and reads further only when
// the file did grow, so a small file costs its own size and no more.
QByteArray readAtMost(QIODevice& device, qint64 limit);

// First child element named `name`, or a null element.
QDomElement child(const QDomElement& parent, const QString& name);
// All direct child elements named `name` (all children when `name` is empty).
QList<QDomElement> children(const QDomElement& parent, const QString& name = {});
// Text of the first child element `name`; `fallback` when there is none.
QString childText(const QDomElement& parent, const QString& name, const QString& fallback = {});
bool hasChild(const QDomElement& parent, const QString& name);

// A new document with root element `rootName` (nothing before it).
QDomDocument create(const QString& rootName);
// Appends <name>text</name> to `parent` and returns it.
QDomElement appendText(QDomElement parent, const QString& name, const QString& text);
QDomElement appendElement(QDomElement parent, const QString& name);
// Appends the comment "SW_VERSION = " + version as the document's last child.
void appendVersionComment(QDomDocument& doc, const QString& version);

// Characters XML 1.0 cannot hold: control characters other than tab, line
// feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates. A file
// holding one cannot be read back, so no writer emits one.
bool isForbiddenXmlChar(char32_t c);
// Index of the first forbidden character of `text`, -1 when there is none.
qsizetype firstForbiddenXmlChar(const QString& text);
QString withoutForbiddenXmlChars(const QString& text);
// The message of a check refusing the text of `field` for a forbidden
// character; empty when the text can be stored.
QString forbiddenCharMessage(const QString& field, const QString& text);
// Removes forbidden characters from serialised UTF-8 XML (the writers' last guard).
QByteArray withoutForbiddenXmlBytes(QByteArray utf8);

// Serialises with two-space indentation, root first (forbidden characters dropped).
QByteArray toBytes(const QDomDocument& doc);
// Writes `doc` to `path` atomically.
Result<void> save(const QDomDocument& doc, const QString& path);
// Writes raw bytes to `path` atomically through the checked write of
// xml/filewrite.h (every byte checked, never through a link).
Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace xmlio
