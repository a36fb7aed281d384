#include "profibus/gsdcopy.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString findGsdCopy(const QString& configDir, const QString& name)
{
    QString base = name.trimmed();
    const int cut = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    base = base.mid(cut + 1);
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return {};
    const QString folder = QStringLiteral("GSD_File");
    const QDir dir(QDir(configDir).filePath(folder));
    if (QFileInfo(dir.filePath(base)).isFile())
        return folder + QLatin1Char('/') + base;
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(base, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + f;
    return {};
}

GsdCopy decodeGsdFile(const QString& path)
{
    GsdCopy c;
    c.gsd.NameFile_GSD = path;
    c.decoded = c.gsd.Decode_File();
    return c;
}

std::shared_ptr<const GsdCopy> readGsdCopy(const config::Configuration& configuration, const QString& fileName)
{
    return configuration.cached<GsdCopy>(fileName, decodeGsdFile);
}

std::optional<GsdCopy> decodeIfFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return decodeGsdFile(path);
}

std::shared_ptr<const GsdCopy> readIfFile(const config::Configuration& configuration, const QString& fileName)
{
    if (!QFileInfo(configuration.path(fileName)).isFile())
        return nullptr;
    return readGsdCopy(configuration, fileName);
}

QString gsdOpenError(const QString& path, const GsdCopy* copy)
{
    if (!copy || !copy->decoded)
        return !copy || copy->gsd.readError.isEmpty() ? QStringLiteral("The GSD file %1 cannot be read.").arg(path)
                                                      : copy->gsd.readError;
    if (!copy->gsd.identNumberFound)
        return gsdNotAGsdFileMessage(path);
    return {};
}
