#pragma once
// Starting an external update tool and waiting for it.

#include <QPointer>
#include <QProcess>
#include <QString>
#include <functional>

// How long the program waits for an update tool before it stops waiting.
constexpr int kToolTimeoutMs = 150000;

struct ProgramRun {
    enum class Status {
        Finished,       // the tool ended within the time-out (exit code not interpreted)
        TimedOut,       // the wait ended; the tool keeps running on its own
        Missing,        // no file at the tool's path
        FailedToStart,  // the system refused to start it
    };
    Status status = Status::FailedToStart;
    QString program;        // full path of the tool
    QStringList arguments;  // as handed to the process (split form)
    QString error;          // system reason when it could not be started
    int exitCode = 0;
    bool crashed = false;    // ended by a signal or an exception, not by itself
    QString lastOutputLine;  // the last non-empty line the tool printed, if any
    qint64 elapsedMs = 0;
    // A tool still running after the time-out. It is left alone: stopping an
    // update tool in the middle of a flash write could leave the device
    // without a valid image. It deletes itself when the tool ends.
    QPointer<QProcess> stillRunning;

    bool started() const { return status == Status::Finished || status == Status::TimedOut; }
};

// Called about every 100 ms while the program waits, with the elapsed time.
using WaitTick = std::function<void(qint64 elapsedMs)>;

// Starts the tool `NomeSW` (full path) with the command-line text
// `Parameter`, shown normally when `tipo` is 0 and hidden otherwise, in the
// tool's own folder, and waits until it ends or `timeoutMs` have passed. The
// wait runs a local event loop, so windows stay painted; the caller keeps
// them from taking input (a modal busy indicator). On Windows the text is
// handed over as the native command line, exactly; elsewhere it is split into
// arguments by the Windows quoting rules. No shell is involved.
ProgramRun Start_Program(const QString& NomeSW, const QString& Parameter, int tipo, int timeoutMs = kToolTimeoutMs,
                         const WaitTick& tick = {});
// The same with the argument list the text carries: on Windows the text is
// still the command line, exactly; elsewhere the list is handed over as it
// stands, so nothing depends on splitting the text again.
ProgramRun Start_Program(const QString& NomeSW, const QString& Parameter, const QStringList& arguments, int tipo,
                         int timeoutMs = kToolTimeoutMs, const WaitTick& tick = {});

// The error text for a tool that did not start (empty when it started).
QString startFailureMessage(const ProgramRun& run);
