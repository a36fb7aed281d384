#pragma once
// A stand-in GSD file for tests that need a slave's GSD copy to exist in the
// configuration (check and compile refuse a slave whose file is missing).

#include <QDir>
#include <QFile>
#include <QString>

inline bool writeStandInGsd(const QString& configDir, const QString& name)
{
    const QDir dir(configDir);
    if (!dir.mkpath(QStringLiteral("GSD_File")))
        return false;
    QFile f(dir.filePath(QStringLiteral("GSD_File/") + name));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write("#Profibus_DP\nIdent_Number = 0x1234\n") > 0;
}
