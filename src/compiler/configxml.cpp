#include "compiler/configxml.h"

#include <QDir>
#include <QFileInfo>

#include "app/texthelpers.h"
#include "xml/xmldoc.h"

std::optional<qint64> parseInteger(const QString& text)
{
    return parseConfigInteger(text);
}

QString ownText(const QDomElement& element)
{
    QString s;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText() || n.isCDATASection())
            s += n.toCharacterData().data();
    return s;
}

ConfigXml ConfigXml::open(const QString& configDir, const QString& fileName)
{
    ConfigXml x;
    x.fileName_ = fileName;
    x.path_ = QDir(configDir).filePath(fileName);
    if (!QFileInfo(x.path_).isFile())
        return x;
    xmlio::Loaded loaded = xmlio::load(x.path_);
    if (!loaded.ok())
        throw CompileFailure{QStringLiteral("%1 cannot be read: %2").arg(fileName, loaded.error)};
    x.exists_ = true;
    x.doc_ = loaded.doc;
    x.root_ = loaded.root;
    return x;
}

static QString quoted(const QString& found)
{
    QString f = found;
    if (f.size() > 40)
        f = f.left(40) + QStringLiteral("…");
    return QLatin1Char('"') + f + QLatin1Char('"');
}

void ConfigXml::failMissing(const QString& name, const QString& where) const
{
    const QString place = where.isEmpty() ? fileName_ : fileName_ + QStringLiteral(", ") + where;
    throw CompileFailure{QStringLiteral("%1: the element \"%2\" is missing (it is required)").arg(place, name)};
}

void ConfigXml::failNotInteger(const QString& name, const QString& found, const QString& where) const
{
    const QString place = where.isEmpty() ? fileName_ : fileName_ + QStringLiteral(", ") + where;
    throw CompileFailure{
        QStringLiteral("%1: the element \"%2\" holds %3, which is not an integer").arg(place, name, quoted(found))};
}

qint64 ConfigXml::requiredInt(const QDomElement& parent, const QString& name, const QString& where) const
{
    const QDomElement e = xmlio::child(parent, name);
    if (e.isNull())
        failMissing(name, where);
    return requiredValue(e, where);
}

qint64 ConfigXml::requiredValue(const QDomElement& element, const QString& where) const
{
    const QString text = element.text();
    const auto v = parseInteger(text);
    if (!v)
        failNotInteger(element.tagName(), text, where);
    return *v;
}

std::optional<qint64> ConfigXml::optionalInt(const QDomElement& parent, const QString& name)
{
    const QDomElement e = xmlio::child(parent, name);
    if (e.isNull())
        return std::nullopt;
    return parseInteger(e.text());
}

qint64 ConfigXml::intOr(const QDomElement& parent, const QString& name, qint64 fallback)
{
    return optionalInt(parent, name).value_or(fallback);
}

bool ConfigXml::flag(const QDomElement& parent, const QString& name)
{
    const QDomElement e = xmlio::child(parent, name);
    return !e.isNull() && e.text() == QLatin1String("1");
}

QString ConfigXml::requiredText(const QDomElement& parent, const QString& name, const QString& where) const
{
    const QDomElement e = xmlio::child(parent, name);
    if (e.isNull())
        failMissing(name, where);
    return e.text();
}
