/*
 * Runs an external program as a child process and holds the caller in a nested event loop until
 * the process ends, fails to start or runs out of time. Signals of the process and two timers feed
 * that loop; once it returns, the state of the process decides which status the ProgramRun gets.
 * The process object is on the heap because it may outlive the call: it is deleted here after a
 * finished or failed run and handed over through stillRunning after a time-out.
 */
#include "update/startprogram.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include "update/cmdline.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

ProgramRun Start_Program(const QString& NomeSW, const QString& Parameter, int tipo, int timeoutMs, const WaitTick& tick)
{
    return Start_Program(NomeSW, Parameter, splitWindowsCommandLine(Parameter), tipo, timeoutMs, tick);
}

ProgramRun Start_Program(const QString& NomeSW, const QString& Parameter, const QStringList& arguments, int tipo,
                         int timeoutMs, const WaitTick& tick)
{
    ProgramRun run;
    run.program = NomeSW;
    const QFileInfo info(NomeSW);
    if (!info.exists() || info.isDir()) {
        run.status = ProgramRun::Status::Missing;
        return run;
    }

    auto* process = new QProcess;
    process->setProgram(info.absoluteFilePath());
    process->setWorkingDirectory(info.absolutePath());
#ifdef Q_OS_WIN
    // A tool shown normally keeps its output in its own console window.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
#else
    // The tool's output is read so that its last line can be shown when it fails.
    process->setProcessChannelMode(QProcess::MergedChannels);
#endif
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
#ifdef Q_OS_WIN
    process->setNativeArguments(Parameter);
    run.arguments = arguments;
    // Qt calls this just before it creates the process. Without STARTF_USESHOWWINDOW Windows
    // ignores wShowWindow, so the flag and the value belong together.
    process->setCreateProcessArgumentsModifier([tipo](QProcess::CreateProcessArguments* a) {
        a->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        a->startupInfo->wShowWindow = tipo == 0 ? SW_SHOWNORMAL : SW_HIDE;
    });
#else
    Q_UNUSED(tipo);
    run.arguments = arguments;
    process->setArguments(run.arguments);
#endif

    QEventLoop loop;
    bool failed = false;
    QByteArray tail;  // the end of the output, enough for its last lines
    auto readOutput = [&] {
        // Keeps memory bounded for a talkative tool: 8000 bytes held plus 500 new ones make 8500,
        // which is cut to the newest 4096.
        tail += process->readAll();
        if (tail.size() > 8192)
            tail = tail.right(4096);
    };
    QObject::connect(process, &QProcess::readyRead, &loop, readOutput);
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failed start ends the wait here. A crash also emits finished, which already quits the
    // loop.
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            failed = true;
            loop.quit();
        }
    });

    QElapsedTimer clock;
    clock.start();
    process->start();

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    QTimer ticker;
    if (tick) {
        QObject::connect(&ticker, &QTimer::timeout, &loop, [&] { tick(clock.elapsed()); });
        ticker.start(100);
        tick(0);
    }

    // A failed start can be reported inside start(), before the loop runs. A quit() given to a
    // loop that is not yet running is lost, so entering it then would wait for the whole time-out.
    if (!failed && process->state() != QProcess::NotRunning)
        loop.exec();
    run.elapsedMs = clock.elapsed();

    if (failed || process->error() == QProcess::FailedToStart) {
        run.status = ProgramRun::Status::FailedToStart;
        run.error = process->errorString();
        delete process;
        return run;
    }
    // The state is asked, not which signal ended the loop, so a tool that ends just at the
    // deadline still counts as finished.
    if (process->state() == QProcess::NotRunning) {
        readOutput();
        run.status = ProgramRun::Status::Finished;
        run.exitCode = process->exitCode();
        run.crashed = process->exitStatus() == QProcess::CrashExit;
        // Splitting at both characters copes with progress output that rewrites its line:
        // "10%\r20%\r\n" yields "20%". With forwarded channels nothing was read, and the line
        // stays empty.
        const QStringList lines = QString::fromLocal8Bit(tail).split(QRegularExpression(QStringLiteral("[\r\n]")));
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            if (!it->trimmed().isEmpty()) {
                run.lastOutputLine = it->trimmed();
                break;
            }
        delete process;
        return run;
    }
    // Time-out: stop waiting, leave the tool running, tidy up when it ends.
    process->disconnect(&loop);
    // deleteLater, because the object is still emitting finished when the slot runs.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // Nobody waits for its output any more; it must not block on a full pipe.
    QObject::connect(process, &QProcess::readyRead, process, [process] { process->readAll(); });
    run.status = ProgramRun::Status::TimedOut;
    run.stillRunning = process;
    return run;
}

QString startFailureMessage(const ProgramRun& run)
{
    switch (run.status) {
    case ProgramRun::Status::Missing:
        return QStringLiteral("Error!!! The update program was not found:\n%1").arg(run.program);
    case ProgramRun::Status::FailedToStart:
        return QStringLiteral("Error!!! The update program could not be started:\n%1\n%2").arg(run.program, run.error);
    default:
        return {};
    }
}
