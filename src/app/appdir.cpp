#include "app/appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef PRAGMOR_BIN_TO_DATA
#define PRAGMOR_BIN_TO_DATA "../share/pragmor"
#endif

AppDirChoice chooseAppDir(const AppDirInputs& in)
{
    AppDirChoice c;
    if (!in.envAppDir.isEmpty()) {
        c.appDir = QDir::cleanPath(in.envAppDir);
        return c;
    }
    // One sign is enough. With an unwritable exeDir but no installed data, the user's folder is
    // chosen and seedFrom stays empty; with no user folder known, the choice falls through to
    // exeDir.
    const bool installed = in.installedDataExists || !in.exeDirWritable;
    if (installed && !in.userDataDir.isEmpty()) {
        c.appDir = QDir::cleanPath(in.userDataDir);
        c.installed = true;
        if (in.installedDataExists)
            c.seedFrom = QDir::cleanPath(in.installedDataDir);
        return c;
    }
    c.appDir = QDir::cleanPath(in.exeDir);
    return c;
}

QString installedDataDirFor(const QString& exeDir)
{
    // With the default macro, /opt/x/bin gives /opt/x/share/pragmor; cleanPath resolves the "..".
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral(PRAGMOR_BIN_TO_DATA)));
}

AppDirInputs currentAppDirInputs()
{
    AppDirInputs in;
    const QString env = qEnvironmentVariable("PRAGMOR_APPDIR");
    // QDir of an empty string means the working directory, so an unset variable must not get this
    // far. A relative value is made absolute against the working directory of this moment.
    if (!env.isEmpty())
        in.envAppDir = QDir(env).absolutePath();
    in.exeDir = QCoreApplication::applicationDirPath();
    in.exeDirWritable = QFileInfo(in.exeDir).isWritable();
    in.installedDataDir = installedDataDirFor(in.exeDir);
    in.installedDataExists = QFileInfo(QDir(in.installedDataDir).filePath(QStringLiteral("LANGUAGE"))).isDir();
    in.userDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return in;
}

Result<void> seedAppDir(const QString& appDir, const QString& installedDataDir)
{
    const QDir app(appDir);
    for (const char* name : {"MASTER", "LANGUAGE"}) {
        const QString folder = app.filePath(QLatin1String(name));
        if (!app.mkpath(QLatin1String(name)))
            return Error::fileError(ErrorKind::Unwritable, folder,
                                    QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    if (installedDataDir.isEmpty())
        return {};
    const QDir source(QDir(installedDataDir).filePath(QStringLiteral("LANGUAGE")));
    const QDir target(app.filePath(QStringLiteral("LANGUAGE")));
    Result<void> out;  // the last file that could not be copied
    for (const QFileInfo& f : source.entryInfoList(QDir::Files, QDir::Name)) {
        const QString to = target.filePath(f.fileName());
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
            continue;
        if (!QFile::copy(f.filePath(), to)) {
            out = Error::fileError(ErrorKind::Unwritable, to,
                                   QStringLiteral("Cannot copy %1 to %2")
                                       .arg(QDir::toNativeSeparators(f.filePath()), QDir::toNativeSeparators(to)));
            continue;
        }
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return out;
}
