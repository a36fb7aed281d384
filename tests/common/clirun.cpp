#include "clirun.h"

#include <QProcess>
#include <QProcessEnvironment>

QString pragmorCliPath() { return QStringLiteral(PRAGMOR_CLI_PATH); }

CliRun runPragmorCli(const QStringList& args, const CliRunOptions& options)
{
    QProcess p;
    if (!options.workingDirectory.isEmpty())
        p.setWorkingDirectory(options.workingDirectory);
    if (!options.stdoutFile.isEmpty())
        p.setStandardOutputFile(options.stdoutFile);
    if (!options.environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& e : options.environment) {
            const qsizetype eq = e.indexOf(QLatin1Char('='));
            if (eq < 0)
                env.remove(e);
            else
                env.insert(e.left(eq), e.mid(eq + 1));
        }
        p.setProcessEnvironment(env);
    }
    p.start(pragmorCliPath(), args);
    CliRun r;
    if (!p.waitForStarted(options.timeoutMs))
        return r;
    if (!options.input.isEmpty())
        p.write(options.input);
    p.closeWriteChannel();
    if (!p.waitForFinished(options.timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.outBytes = p.readAllStandardOutput();
    r.errBytes = p.readAllStandardError();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(r.errBytes);
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}
