#include "error/error.h"

namespace {

constinit Error::TextSource textSource = nullptr;

}  // namespace

void Error::setTextSource(TextSource source) { textSource = source; }

QString Error::textOf(int number) { return textSource ? textSource(number) : QString(); }

Error Error::of(int number, QString suffix, QString prefix)
{
    Error e;
    e.textNumber = number;
    e.suffix = std::move(suffix);
    e.prefix = std::move(prefix);
    return e;
}

Error Error::literalText(QString text)
{
    Error e;
    e.literal = std::move(text);
    return e;
}

Error Error::fileError(ErrorKind kind, QString file, QString message)
{
    Error e;
    e.kind = kind;
    e.literal = std::move(message);
    e.where.file = std::move(file);
    return e;
}

void Error::placeAt(Place place)
{
    if (rowText >= 0 && place.row != where.row) {
        prefix += textOf(rowText) + QString::number(where.row);
        rowText = -1;
    }
    where = std::move(place);
}

QString Error::message() const
{
    QString t = textNumber >= 0 ? textOf(textNumber) : literal;
    for (const QString& a : args)
        t = t.arg(a);
    if (rowText >= 0)
        return prefix + textOf(rowText) + QString::number(where.row) + t + suffix;
    return prefix + t + suffix;
}

QString Error::oneLine() const
{
    QString text = message();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.simplified();
}

QString Place::text() const
{
    QStringList parts;
    if (!file.isEmpty())
        parts << file;
    if (slave)
        parts << QStringLiteral("slave %1").arg(*slave);
    QString rowPart = group;
    if (row > 0)
        rowPart += (rowPart.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("row %1").arg(row);
    if (!rowPart.isEmpty())
        parts << rowPart;
    if (!column.isEmpty())
        parts << column;
    return parts.join(QStringLiteral(", "));
}

QString Error::line() const
{
    const QString place = where.text();
    return (isError() ? QStringLiteral("error: ") : QStringLiteral("warning: ")) + place +
           (place.isEmpty() ? QString() : QStringLiteral(": ")) + oneLine();
}
