#include "xml/rowfile.h"

#include <QXmlStreamWriter>

#include "xml/xmldoc.h"

namespace xmlio {

namespace {

void writeElement(QXmlStreamWriter& w, const RowElement& e)
{
    if (e.children.isEmpty()) {
        w.writeEmptyElement(e.name);
    } else {
        w.writeStartElement(e.name);
    }
    for (const auto& a : e.attributes)
        w.writeAttribute(a.first, withoutForbiddenXmlChars(a.second));  // XML 1.0 cannot hold the rest
    if (!e.children.isEmpty()) {
        for (const RowElement& c : e.children)
            writeElement(w, c);
        w.writeEndElement();
    }
}

}  // namespace

QByteArray writeRowDocument(const RowElement& root, const QString& version)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    writeElement(w, root);
    if (!version.isEmpty())
        w.writeComment(QStringLiteral("SW_VERSION = ") + version);
    // The comment follows the root on its own line; end the file with a newline
    // as the DOM writer does.
    // The stream writer starts an auto-formatted document with a line break;
    // the root must be the file's first node.
    while (out.startsWith('\n'))
        out.remove(0, 1);
    if (!out.endsWith('\n'))
        out.append('\n');
    return out;
}

}  // namespace xmlio
