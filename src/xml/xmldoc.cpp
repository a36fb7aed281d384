#include "xml/xmldoc.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace xmlio {

Loaded parse(const QByteArray& bytes, const QString& nameForErrors)
{
    Loaded out;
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
    return parse(f.readAll(), path);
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

QByteArray toBytes(const QDomDocument& doc)
{
    return doc.toByteArray(2);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot be written (%2)").arg(path, f.errorString());
        return false;
    }
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("%1: cannot be written (%2)").arg(path, f.errorString());
        return false;
    }
    return true;
}

bool save(const QDomDocument& doc, const QString& path, QString* error)
{
    return writeFileAtomically(path, toBytes(doc), error);
}

}  // namespace xmlio
