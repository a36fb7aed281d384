#include "mapping/canopenrules.h"

#include <algorithm>

namespace mapping {

Column integerColumn(const char* attribute, int caption, qint64 min, qint64 max, int rangeText, int width)
{
    Column c{QString::fromLatin1(attribute), ColumnKind::Integer, {}, caption};
    c.min = min;
    c.max = max;
    c.rangeText = rangeText;
    c.width = width;
    return c;
}

Column nbyteColumn(int caption)
{
    Column c{QStringLiteral("NByte"), ColumnKind::Choice, {}, caption};
    c.choices = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")};
    c.editableChoice = true;
    c.width = 60;
    return c;
}

RowRule nbyteRule(int column, int text)
{
    return [column, text](const RowView& row, const CheckContext&) -> std::optional<Error> {
        const qint64 v = row.integer(column);
        if (v == 1 || v == 2 || v == 4)
            return std::nullopt;
        return row.failure(text, column);
    };
}

std::function<int(const RowView&)> usedSdoAddresses(int nbyteColumn)
{
    // Clamped before narrowing to int, so 9 gives 4 and -1 gives 0; 3 passes through here although
    // nbyteRule rejects it.
    return [nbyteColumn](const RowView& row) { return int(std::clamp<qint64>(row.integer(nbyteColumn), 0, 4)); };
}

}  // namespace mapping
