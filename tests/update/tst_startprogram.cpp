// Starting an update tool: a fake tool written into a temporary AppDir
// records the arguments it receives.

#include <QtTest>

#include "app/appstate.h"
#include "update/startprogram.h"
#include "update/updatesession.h"
#include "xml/xmldoc.h"

namespace {

// A shell script that writes each argument on its own line, then sleeps
// `sleepSeconds` (its sleep is killed with the test when it is abandoned).
QString writeFakeTool(const QString& dir, const QString& name, int sleepSeconds = 0)
{
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The output file is emptied before the loop, so a run without arguments leaves an empty file
    // rather than none. Both files go beside the script through dirname of $0, independent of the
    // working directory, which is itself recorded.
    QByteArray script = "#!/bin/sh\n"
                        "out=\"$(dirname \"$0\")/args.txt\"\n"
                        ": > \"$out\"\n"
                        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                        "pwd > \"$(dirname \"$0\")/cwd.txt\"\n";
    // exec replaces the shell with sleep, so killing the started process ends the sleep itself and
    // leaves no child behind.
    if (sleepSeconds > 0)
        script += "exec sleep " + QByteArray::number(sleepSeconds) + "\n";
    f.write(script);
    f.close();
    // A newly created file has no execute permission, and without it the start fails as in
    // notExecutable().
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

QStringList recordedArgs(const QString& dir)
{
    QFile f(QDir(dir).filePath("args.txt"));
    // The marker keeps a tool that never ran apart from one that ran without arguments, which
    // gives an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return {"<not run>"};
    // Each argument ends in a newline, so the split has one empty piece too many: a and b give a,
    // b and an empty string. Removing just one keeps an empty last argument visible.
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

class TestStartProgram : public QObject {
    Q_OBJECT
private slots:
    void quotedPathsStayOneArgument()
    {
        QTemporaryDir tmp;
        const QString appDir = tmp.filePath("Pragmor Tools");
        QDir().mkpath(appDir);
        const QString tool = writeFakeTool(appDir, "TCP_31300_Update.exe");
        // Default flags have all four boxes on, as the FW FR PW PR expected below shows. Both
        // folders contain spaces, so the quoting has to keep each path whole.
        const QString cmd = ethernetCommandLine(2, "127.0.0.1", UpdateFlags{}, appDir, appDir + "/PROJECTS/Plant 1");
        int ticks = 0;
        const ProgramRun run = Start_Program(tool, cmd, 0, 20000, [&](qint64) { ++ticks; });
        QCOMPARE(run.status, ProgramRun::Status::Finished);
        QVERIFY(ticks >= 1);
        QCOMPARE(recordedArgs(appDir),
                 (QStringList{"127.0.0.1", "2007", "FW", "FR", "PW", "PR", appDir + "/MASTER/sim31300.sim",
                              appDir + "/PROJECTS/Plant 1/bin/bank.bin"}));
        QCOMPARE(run.arguments, recordedArgs(appDir));
        // The tool runs in its own folder.
        QFile cwd(QDir(appDir).filePath("cwd.txt"));
        QVERIFY(cwd.open(QIODevice::ReadOnly));
        // Canonical paths on both sides, since a temporary folder may be reached through a
        // symbolic link and pwd may print another spelling; trimmed() drops the newline pwd adds.
        QCOMPARE(QFileInfo(QString::fromUtf8(cwd.readAll()).trimmed()).canonicalFilePath(),
                 QFileInfo(appDir).canonicalFilePath());
    }

    void noArguments()
    {
        QTemporaryDir tmp;
        const QString tool = writeFakeTool(tmp.path(), "Ethernet_Update.exe");
        const ProgramRun run = Start_Program(tool, QString(), 0, 20000);
        QCOMPARE(run.status, ProgramRun::Status::Finished);
        // An empty command line must mean no argument at all; one empty argument would be recorded
        // as a list of one empty string.
        QCOMPARE(recordedArgs(tmp.path()), QStringList{});
    }

    void sleepingToolIsAbandoned()
    {
        QTemporaryDir tmp;
        const QString tool = writeFakeTool(tmp.path(), "CAN_32300_Update.exe", 30);
        QElapsedTimer t;
        t.start();
        ProgramRun run = Start_Program(tool, "COM4 8", 0, 300);
        QCOMPARE(run.status, ProgramRun::Status::TimedOut);
        // The tool sleeps 30 s, so returning within 10 s shows that the call did not wait for its
        // end.
        QVERIFY(t.elapsed() < 10000);
        QVERIFY(run.started());
        // The abandoned tool is still running; the test stops it itself.
        QVERIFY(run.stillRunning);
        QCOMPARE(run.stillRunning->state(), QProcess::Running);
        run.stillRunning->kill();
        // kill() does not wait for the process to end; the macro runs the event loop until the
        // pointer turns null on its own.
        QTRY_VERIFY_WITH_TIMEOUT(run.stillRunning.isNull(), 5000);
    }

    void missingTool()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("USB_32400_Update.exe");
        const ProgramRun run = Start_Program(path, "x", 0, 1000);
        QCOMPARE(run.status, ProgramRun::Status::Missing);
        QVERIFY(!run.started());
        QVERIFY(startFailureMessage(run).contains(path));
    }

    void notExecutable()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("TCP_31100_Update.exe");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a program");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const ProgramRun run = Start_Program(path, "x", 0, 1000);
        // The file exists, so this is a failed start and not Missing.
        QCOMPARE(run.status, ProgramRun::Status::FailedToStart);
        QVERIFY(startFailureMessage(run).contains(path));
    }

    // The whole road of an Ethernet job-file type: the job file is written
    // into AppDir and the tool is started without arguments.
    void ethernetJobSession()
    {
        QTemporaryDir tmp;
        AppState state(7, tmp.path());
        state.setConfigDir(tmp.filePath("PROJECTS/Plant"));
        writeFakeTool(tmp.path(), "Ethernet_Update.exe");
        EthernetUpdateSession s(state);
        state.settings.ipAddress = "127.0.0.1";
        s.open();
        QCOMPARE(s.address(), QStringLiteral("127.0.0.1"));
        s.bacnetType = 1;
        // next() refuses until a ping has succeeded, so the result is handed in directly and
        // nothing is sent.
        s.pingResult(IcmpEcho::Outcome::Found);
        QVERIFY(s.next().ok());
        const ToolLaunch launch = s.prepare();
        QVERIFY(launch.ok());
        QVERIFY(launch.commandLine.isEmpty());
        QCOMPARE(startTool(launch, 20000).status, ProgramRun::Status::Finished);
        QCOMPARE(recordedArgs(tmp.path()), QStringList{});
        QFile job(tmp.filePath("Ethernet_Update.xml"));
        QVERIFY(job.open(QIODevice::ReadOnly));
        // Byte for byte what the generator gives for the same inputs, so the address and BACnet
        // type 1 must have reached the file through the session.
        QCOMPARE(job.readAll(),
                 xmlio::toBytes(ethernetUpdateJob(7, "127.0.0.1", UpdateFlags{}, 1, tmp.path(), state.configDir())));
    }

    void jobFileNotWritable()
    {
        QTemporaryDir tmp;
        // This AppDir does not exist, so the job file cannot be created; prepare() must report
        // that and name the file in its error.
        AppState state(1, tmp.filePath("no such folder"));
        EthernetUpdateSession s(state);
        const ToolLaunch launch = s.prepare();
        QVERIFY(!launch.ok());
        QVERIFY(launch.error.contains("Ethernet_Update.xml"));
    }
};

QTEST_MAIN(TestStartProgram)
#include "tst_startprogram.moc"
