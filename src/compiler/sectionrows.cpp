#include "compiler/sectionrows.h"

#include <QStringList>

#include "xml/xmldoc.h"

namespace bank {

RowReader::RowReader(QString file, QString table, int index, xmlio::Element row)
    : file_(std::move(file)), table_(std::move(table)), index_(index), row_(std::move(row))
{
}

// Keeps a pointer into spec.groups, so the declaration must outlive the reader and its group list
// must stay unchanged.
RowReader::RowReader(const mapping::TableSpec& spec, int group, int index, xmlio::Element row)
    : file_(spec.fileName), table_(spec.groups.at(group).element), index_(index), row_(std::move(row)),
      group_(&spec.groups.at(group))
{
}

QString RowReader::attribute(int column) const
{
    return group_ && column >= 0 && column < group_->columns.size() ? group_->columns[column].attribute : QString();
}

bool RowReader::yes(int column) const
{
    // Without a declaration, or with a column outside the group, the answer is no rather than an
    // error.
    return group_ && column >= 0 && column < group_->columns.size() &&
           group_->columns[column].isCompiledYes(text(column));
}

QList<xmlio::Element> groupRows(const mapping::TableSpec& spec, int group, const xmlio::Element& root)
{
    const QString& element = spec.groups.at(group).element;
    return xmlio::children(element.isEmpty() ? root : xmlio::child(root, element));
}

QString RowReader::place() const
{
    if (table_.isEmpty())
        return QStringLiteral("%1, row %2").arg(file_).arg(index_ + 1);
    return QStringLiteral("%1, %2 row %3").arg(file_, table_).arg(index_ + 1);
}

QString RowReader::text(const QString& attribute) const { return row_.attribute(attribute); }

bool RowReader::has(const QString& attribute) const { return row_.hasAttribute(attribute); }

qint64 RowReader::required(const QString& attribute) const
{
    if (!row_.hasAttribute(attribute))
        throw Error::literalText(QStringLiteral("%1: the attribute \"%2\" is missing (it is required)").arg(place(), attribute));
    const QString t = row_.attribute(attribute);
    const auto v = parseInteger(t);
    if (!v) {
        QString shown = t.size() > 40 ? t.left(40) + QStringLiteral("…") : t;
        throw Error::literalText(QStringLiteral("%1: the attribute \"%2\" holds \"%3\", which is not an integer")
                                 .arg(place(), attribute, shown));
    }
    return *v;
}

std::optional<qint64> RowReader::optional(const QString& attribute) const
{
    if (!row_.hasAttribute(attribute))
        return std::nullopt;
    return parseInteger(row_.attribute(attribute));
}

qint64 RowReader::intOr(const QString& attribute, qint64 fallback) const
{
    // Text that is not an integer yields the fallback just as a missing attribute does; required()
    // is the call that reports it.
    return optional(attribute).value_or(fallback);
}

bool RowReader::yes(const QString& attribute) const { return row_.attribute(attribute) == QLatin1String("Y"); }

bool RowReader::yesAnyCase(const QString& attribute) const
{
    return row_.attribute(attribute).trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

void failLimit(const QString& place, const QString& what, qint64 limit, const QString& unit)
{
    throw Error::literalText(QStringLiteral("%1: does not fit, the %2 holds at most %3 %4").arg(place, what).arg(limit).arg(unit));
}

QByteArray lowBytes(const QString& text)
{
    QByteArray b(text.size(), '\0');
    // U+20AC becomes 0xAC, for example; the result has one byte per UTF-16 unit.
    for (int i = 0; i < text.size(); ++i)
        b[i] = char(text.at(i).unicode() & 0xFF);
    return b;
}

Record& Record::u8(int at, quint32 v)
{
    bytes_[at] = char(v & 0xFF);
    return *this;
}

Record& Record::u16(int at, quint32 v)
{
    bytes_[at] = char(v & 0xFF);
    bytes_[at + 1] = char((v >> 8) & 0xFF);
    return *this;
}

Record& Record::u32(int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes_[at + i] = char((v >> (8 * i)) & 0xFF);
    return *this;
}

Record& Record::raw(int at, const QByteArray& b)
{
    // Bytes beyond the record's end are dropped, so the record keeps its size; the numeric writers
    // have no such check.
    for (int i = 0; i < b.size() && at + i < bytes_.size(); ++i)
        bytes_[at + i] = b.at(i);
    return *this;
}

std::optional<quint32> parseDottedQuad(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 v = 0;
    for (const QString& p : parts) {
        // Three digits at most; leading zeros pass, so "010" counts as 10.
        if (p.isEmpty() || p.size() > 3)
            return std::nullopt;
        // toInt() alone would also accept a sign or surrounding blanks.
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        const int n = p.toInt();
        if (n > 255)
            return std::nullopt;
        v = (v << 8) | quint32(n);
    }
    return v;
}

}  // namespace bank
