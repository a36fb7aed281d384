/*
 * Puts into words what stands in the way of an update and how a tool run ended. The first function
 * looks on disk for the files the type needs; the second maps a ProgramRun to a kind and a
 * message. A tool that never started gets no text here, since startFailureMessage() words that
 * case.
 */
#include "update/toolresult.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "update/updatetools.h"

QString missingUpdateFilesMessage(ConverterType type, const QString& appDir, bool firmwareNeeded)
{
    QStringList missing;
    const QString tool = updateToolName(type);
    // isFile() also turns down a folder of that name. The search goes on after a miss, so one
    // message can name both files.
    if (!QFileInfo(QDir(appDir).filePath(tool)).isFile())
        missing << QStringLiteral("- the update program \"%1\": put it in the folder %2")
                       .arg(tool, QDir::toNativeSeparators(QDir(appDir).absolutePath()));
    if (firmwareNeeded) {
        const QString master = QDir(appDir).filePath(QStringLiteral("MASTER"));
        const QString image = firmwareImageName(type);
        if (!QFileInfo(QDir(master).filePath(image)).isFile())
            missing << QStringLiteral("- the firmware image \"%1\": put it in the folder %2")
                           .arg(image, QDir::toNativeSeparators(QDir(master).absolutePath()));
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("Error!!! The update cannot run, files are missing:\n") + missing.join(QLatin1Char('\n'));
}

ToolRunReport toolRunReport(const ProgramRun& run)
{
    ToolRunReport r;
    const QString name = QFileInfo(run.program).fileName();
    switch (run.status) {
    case ProgramRun::Status::Missing:
    case ProgramRun::Status::FailedToStart:
        r.kind = ToolRunReport::Kind::NotStarted;
        return r;
    case ProgramRun::Status::TimedOut:
        r.kind = ToolRunReport::Kind::StillRunning;
        // Whole seconds, rounded down: 150900 ms are shown as 150.
        r.text = QStringLiteral("%1 is still running after %2 seconds; it goes on by itself. "
                                "Check the device when it has finished.")
                     .arg(name)
                     .arg(run.elapsedMs / 1000);
        return r;
    case ProgramRun::Status::Finished:
        break;
    }
    // The crash flag is tested as well, so a crashed run with exit code 0 is still a failure. Its
    // message leaves the code out, as a crash gives no meaningful one.
    if (run.exitCode == 0 && !run.crashed) {
        r.kind = ToolRunReport::Kind::Success;
        r.text = QStringLiteral("Update completed: %1 ended successfully.").arg(name);
        return r;
    }
    r.kind = ToolRunReport::Kind::Failure;
    r.text = run.crashed ? QStringLiteral("Error!!! Update failed: %1 stopped unexpectedly.").arg(name)
                         : QStringLiteral("Error!!! Update failed: %1 ended with exit code %2.").arg(name).arg(run.exitCode);
    if (!run.lastOutputLine.isEmpty())
        r.text += QStringLiteral("\n") + run.lastOutputLine;
    return r;
}
