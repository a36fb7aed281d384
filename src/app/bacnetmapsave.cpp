/*
 * Turns the name chosen for an export into the final file name and lets the caller's writer run
 * once overwriting is settled.
 */
#include "app/bacnetmapsave.h"

#include <QFileInfo>

#include "app/langtext.h"

QString bacnetMapFileName(const QString& chosen)
{
    // "MAP.CSV" stays as it is, "map.txt" becomes "map.txt.csv".
    if (chosen.right(4).compare(QLatin1String(".CSV"), Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QStringLiteral(".csv");
}

bool saveBacnetObjectMap(const QString& chosen, Prompter& prompter,
                         const std::function<bool(const QString&)>& write)
{
    if (chosen.isEmpty())
        return false;
    const QString name = bacnetMapFileName(chosen);
    // The completed name is tested, since that is the file to be replaced.
    if (QFileInfo::exists(name) && prompter.yesNoCancel(LT(940)) != Answer::Yes)
        return false;
    return write(name);
}

QString bacnetMapFilter()
{
    return QStringLiteral("CSV (MS-DOS) (*.csv)");
}
