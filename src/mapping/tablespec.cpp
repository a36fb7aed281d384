#include "mapping/tablespec.h"

#include <algorithm>
#include <climits>

#include "mapping/tableengine.h"

namespace mapping {

namespace {

bool decodeYes(YesRule rule, const QString& text)
{
    switch (rule) {
    case YesRule::ExactY:
        return text == QLatin1String("Y");
    case YesRule::AnyCaseY:
        return text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    case YesRule::TrimmedAnyCaseY:
        return text.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    case YesRule::NotExactN:
        return text != QLatin1String("N");
    }
    // Reached only by a value outside the enum; such a rule counts as not checked.
    return false;
}

}  // namespace

SlaveBytes SlaveBytes::of(qint64 id, qint64 numInp, qint64 numOut)
{
    // Clamping comes before the narrowing to int, so a huge 64-bit number cannot wrap: 300 input
    // bytes become 244, and -5 become 0.
    return {int(std::clamp<qint64>(id, INT_MIN, INT_MAX)), int(std::clamp<qint64>(numInp, 0, kMaxBytes)),
            int(std::clamp<qint64>(numOut, 0, kMaxBytes))};
}

QList<ByteUse> ByteUse::span(qint64 slave, SlaveData data, std::optional<qint64> first, qint64 count, int bit)
{
    // A PROFIBUS image holds at most 244 bytes; anything further out cannot
    // be used and is the check's to report.
    constexpr qint64 kLimit = 1 << 16;
    if (!first || *first < 0 || *first >= kLimit || slave < 0 || slave > 255)
        return {};
    // A count of 0 becomes 1, and a bit outside 0 to 7 becomes -1, so position 10 with count 0 and
    // bit 9 means the whole byte 10.
    return {ByteUse{int(slave), data, int(*first), int(std::clamp<qint64>(count, 1, kLimit)), bit >= 0 && bit <= 7 ? bit : -1}};
}

bool Column::isYes(const QString& text) const { return decodeYes(yes, text); }

// Without a compiler rule of its own the column falls back to the editor's rule.
bool Column::isCompiledYes(const QString& text) const { return decodeYes(compiledYes.value_or(yes), text); }

const Column& columnAt(const TableSpec& spec, int group, int index) { return spec.groups.at(group).columns.at(index); }

const SlaveBytes* CheckContext::findSlave(qint64 id) const
{
    // With duplicate station addresses the first slave in network order wins. The pointer aims
    // into this context's list, so it must not outlive the context or a change of the list.
    for (const SlaveBytes& s : slaves)
        if (s.id == id)
            return &s;
    return nullptr;
}

int Group::columnOf(const QString& attribute) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].attribute == attribute)
            return i;
    return -1;
}

int RowView::columnOf(const QString& attribute) const { return group_.columnOf(attribute); }

Error RowView::failure(int text, int column, QString suffix, QStringList args) const
{
    Error e = Error::of(text, std::move(suffix));
    e.args = std::move(args);
    e.rowText = group_.errorRow;
    e.where.group = group_.element;
    e.where.row = row_;
    e.where.column = group_.columns.value(column).attribute;
    return e;
}

QString RowView::cell(const QString& attribute) const { return cell(columnOf(attribute)); }

qint64 RowView::integer(int column) const { return parseConfigInteger(cell(column)).value_or(-1); }

qint64 RowView::integer(const QString& attribute) const { return integer(columnOf(attribute)); }

bool RowView::isYes(int column) const
{
    return column >= 0 && column < group_.columns.size() && group_.columns[column].isYes(cell(column));
}

bool RowView::isYes(const QString& attribute) const { return isYes(columnOf(attribute)); }

const TableSpec* findTableSpec(const QString& id)
{
    for (const TableSpec* s : allTableSpecs())
        if (s->id == id)
            return s;
    return nullptr;
}

const TableSpec* findTableSpec(TableId table)
{
    for (const TableSpec* s : allTableSpecs())
        if (s->table == table)
            return s;
    return nullptr;
}

QList<const TableSpec*> tableSpecsOf(ConverterType type)
{
    QList<const TableSpec*> out;
    for (const TableSpec* s : allTableSpecs())
        if (s->hasType(type))
            out.append(s);
    return out;
}

}  // namespace mapping
