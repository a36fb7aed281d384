#include "mapping/problems.h"

#include "mapping/configchecks.h"

namespace mapping {

QString Problem::line() const
{
    QStringList where;
    if (!file.isEmpty())
        where << file;
    if (slave)
        where << QStringLiteral("slave %1").arg(*slave);
    QString rowPart;
    if (!group.isEmpty())
        rowPart = group;
    if (row > 0)
        rowPart += (rowPart.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("row %1").arg(row);
    if (!rowPart.isEmpty())
        where << rowPart;
    if (!column.isEmpty())
        where << column;
    QString text = message;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return (isError() ? QStringLiteral("error: ") : QStringLiteral("warning: ")) + where.join(QStringLiteral(", ")) +
           (where.isEmpty() ? QString() : QStringLiteral(": ")) + text.simplified();
}

QList<Problem> collectProblems(const AppState& state)
{
    QList<Problem> out;
    for (const ConfigCheck& c : configChecks(state.type())) {
        const ConfigCheckOutcome o = c.run(state);
        if (o.status == ConfigCheckOutcome::Status::Ok)
            continue;
        Problem p;
        p.table = c.name;
        p.message = o.status == ConfigCheckOutcome::Status::Failed ? o.result.message() : o.error;
        out.append(p);
    }
    return out;
}

// Warnings do not count: an empty list or one holding only warnings gives false.
bool hasErrors(const QList<Problem>& problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return p.isError(); });
}

}  // namespace mapping
