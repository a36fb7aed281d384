#pragma once
// Where AppDir lies. A run from the build folder (or any folder the user may
// write) keeps AppDir beside the executables. An installed program (its
// executables in a folder the user cannot write, or the installed data folder
// share/pragmor beside them) keeps AppDir in the user's data folder, seeded on
// the first start with the installed language files. PRAGMOR_APPDIR wins over
// both.

#include <QString>

#include "error/result.h"

// What the decision looks at, gathered by currentAppDirInputs().
struct AppDirInputs {
    QString envAppDir;           // PRAGMOR_APPDIR, empty when unset
    QString exeDir;              // folder of the executables
    bool exeDirWritable = true;  // the user may create files in exeDir
    QString installedDataDir;    // share/pragmor as installed beside exeDir (empty: unknown)
    bool installedDataExists = false;
    QString userDataDir;         // QStandardPaths::AppDataLocation
};

struct AppDirChoice {
    QString appDir;
    // The installed data folder to seed AppDir from (its LANGUAGE folder);
    // empty when AppDir is the executables' folder or PRAGMOR_APPDIR.
    QString seedFrom;
    bool installed = false;  // AppDir is the user's data folder
};

AppDirChoice chooseAppDir(const AppDirInputs& in);

// The inputs of this process: the environment, the application's folder, the
// installed data folder at its place relative to the executables, and the
// user's data folder (QCoreApplication must exist).
AppDirInputs currentAppDirInputs();

// Folder of the installed data (language files, firmware folder layout) for
// executables in `exeDir`: share/pragmor at its installed place relative to them.
QString installedDataDirFor(const QString& exeDir);

// Seeds an AppDir in the user's data folder: creates AppDir, MASTER and
// LANGUAGE, and copies every file of `installedDataDir`/LANGUAGE that
// AppDir/LANGUAGE lacks (a file the user changed or added stays as it is).
// Copies are made writable by the user, since the language page lists no
// read-only file. An error when a folder or a copy failed, naming the path.
Result<void> seedAppDir(const QString& appDir, const QString& installedDataDir);
