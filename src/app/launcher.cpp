#include "app/launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "app/langtext.h"
#include "xml/filewrite.h"

namespace launcher {

QString typeExecutableName(ConverterType type)
{
#ifdef Q_OS_WIN
    return QStringLiteral("pragmor-type%1.exe").arg(type);
#else
    return QStringLiteral("pragmor-type%1").arg(type);
#endif
}

QString typeExecutablePath(const QString& launcherDir, ConverterType type)
{
    return QDir(launcherDir).filePath(typeExecutableName(type));
}

QString entryText(ConverterType type)
{
    const ConverterInfo& c = converterInfo(type);
    return QLatin1String(c.softwareCode) + QStringLiteral("  ") + QLatin1String(c.description);
}

std::optional<ConverterType> parseType(const QString& text)
{
    const QString t = text.trimmed();
    // Two characters at most, so toInt() cannot overflow: 07 gives 7, while 007 is refused.
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    const int type = t.toInt();
    if (!isValidConverterType(type))
        return std::nullopt;
    return type;
}

QString defaultChoiceFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("launcher-type"));
}

ConverterType lastType(const QString& path)
{
    QFile f(path);
    // A file over 64 bytes is not read at all. A missing file has size 0 and fails at open(),
    // which gives 0 as well.
    if (f.size() > 64 || !f.open(QIODevice::ReadOnly))
        return 0;
    return parseType(QString::fromLatin1(f.readAll())).value_or(0);
}

Result<void> rememberType(const QString& path, ConverterType type)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return xmlio::writeFilesTogether({{path, QByteArray::number(type) + '\n'}});
}

QString startType(const QString& launcherDir, ConverterType type)
{
    const QString program = typeExecutablePath(launcherDir, type);
    const QFileInfo info(program);
    // Checked before the start so that a missing program gets a message of its own, apart from a
    // start that fails.
    if (!info.isFile() || !info.isExecutable())
        return LT(1898).arg(QDir::toNativeSeparators(program));
    // The launcher's folder also becomes the working directory of the new process.
    if (!QProcess::startDetached(program, {}, launcherDir))
        return LT(1899).arg(QDir::toNativeSeparators(program));
    return {};
}

}  // namespace launcher
