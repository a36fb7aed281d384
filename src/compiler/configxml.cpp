#include "compiler/configxml.h"

#include <QDir>
#include <QFileInfo>

#include "app/texthelpers.h"
#include "xml/xmldoc.h"

std::optional<qint64> parseInteger(const QString& text)
{
    return parseConfigInteger(text);
}

QString ownText(const xmlio::Element& element)
{
    return element.ownText();
}

ConfigXml ConfigXml::open(const config::Configuration& configuration, const QString& fileName)
{
    ConfigXml x;
    x.fileName_ = fileName;
    x.path_ = configuration.path(fileName);
    if (!QFileInfo(x.path_).isFile())
        return x;
    const Result<xmlio::TreeDocument>& loaded = configuration.file(fileName);
    if (!loaded.ok())
        throw Error::literalText(QStringLiteral("%1 cannot be read: %2").arg(fileName, loaded.error().message()));
    x.exists_ = true;
    x.tree_ = loaded->tree;
    x.root_ = loaded->root;
    return x;
}

static QString quoted(const QString& found)
{
    QString f = found;
    // Long text is cut to 40 characters plus an ellipsis, so a whole paragraph in the wrong
    // element does not flood the message.
    if (f.size() > 40)
        f = f.left(40) + QStringLiteral("…");
    return QLatin1Char('"') + f + QLatin1Char('"');
}

void ConfigXml::failMissing(const QString& name, const QString& where) const
{
    const QString place = where.isEmpty() ? fileName_ : fileName_ + QStringLiteral(", ") + where;
    throw Error::literalText(QStringLiteral("%1: the element \"%2\" is missing (it is required)").arg(place, name));
}

void ConfigXml::failNotInteger(const QString& name, const QString& found, const QString& where) const
{
    const QString place = where.isEmpty() ? fileName_ : fileName_ + QStringLiteral(", ") + where;
    throw Error::literalText(
        QStringLiteral("%1: the element \"%2\" holds %3, which is not an integer").arg(place, name, quoted(found)));
}

qint64 ConfigXml::requiredInt(const xmlio::Element& parent, const QString& name, const QString& where) const
{
    const xmlio::Element e = xmlio::child(parent, name);
    if (e.isNull())
        failMissing(name, where);
    return requiredValue(e, where);
}

qint64 ConfigXml::requiredValue(const xmlio::Element& element, const QString& where) const
{
    const QString text = element.text();
    const auto v = parseInteger(text);
    if (!v)
        failNotInteger(element.tagName(), text, where);
    return *v;
}

std::optional<qint64> ConfigXml::optionalInt(const xmlio::Element& parent, const QString& name)
{
    const xmlio::Element e = xmlio::child(parent, name);
    if (e.isNull())
        return std::nullopt;
    return parseInteger(e.text());
}

qint64 ConfigXml::intOr(const xmlio::Element& parent, const QString& name, qint64 fallback)
{
    // A malformed value takes the fallback too: the text "abc" with fallback 1000 gives 1000.
    return optionalInt(parent, name).value_or(fallback);
}

bool ConfigXml::flag(const xmlio::Element& parent, const QString& name)
{
    const xmlio::Element e = xmlio::child(parent, name);
    // Compared as text without parsing, so "01" and "0x1" leave the flag off although both are the
    // integer 1.
    return !e.isNull() && e.text() == QLatin1String("1");
}

QString ConfigXml::requiredText(const xmlio::Element& parent, const QString& name, const QString& where) const
{
    // An element that is present but empty passes and yields empty text.
    const xmlio::Element e = xmlio::child(parent, name);
    if (e.isNull())
        failMissing(name, where);
    return e.text();
}
