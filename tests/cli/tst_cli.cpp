// pragmor-cli as the automation interface: what a command prints reaches
// standard output or the exit code says it did not; arguments are read one
// way only; files are written only as regular files and read only from
// regular files; inputs past the readers' limits are refused, naming them.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "configxml.h"
#include "clirun.h"
#include "app/langtext.h"
#include "params/pargen.h"
#include "profibus/gsdfile.h"
#include "profibus/network.h"
#include "xml/xmldoc.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QByteArray kGsd = "GSD_Revision=1\nIdent_Number=0x1234\nModule=\"m\" 0x13\nEndModule\n";

// A configuration of `type` in `dir`: pargen.xml with the defaults, one slave
// at address 3 with four output bytes, and its GSD copy s.gsd.
void prepare(const QString& dir, int type)
{
    QVERIFY(QDir(dir).mkpath(QStringLiteral("GSD_File")));
    QVERIFY(QDir(dir).mkpath(QStringLiteral("bin")));
    QVERIFY(pargen::write(config::Configuration(dir, type), pargen::defaults(type, true)));
    QVERIFY(xmlio::writeFileAtomically(QDir(dir).filePath("GSD_File/s.gsd"), kGsd));
    ProfibusNetwork net(type);
    Device d;
    d.ID = 3;
    d.ID_Modbus = 1;
    d.Model_N = QStringLiteral("A");
    d.Nome_GDS = QStringLiteral("s.gsd");
    d.Num_Out = 4;
    net.Devices.append(d);
    QVERIFY(net.Salva_XML(config::Configuration(dir, type)));
}

bool makeFifo(const QString& path)
{
#ifdef Q_OS_UNIX
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool isFifo(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
#else
    Q_UNUSED(path);
    return false;
#endif
}

// "{dir}" and "{cfg}" in `args` replaced by the folders of the test.
QStringList expand(const QStringList& args, const QString& dir, const QString& cfg)
{
    QStringList out;
    for (QString a : args)
        out << a.replace(QLatin1String("{dir}"), dir).replace(QLatin1String("{cfg}"), cfg);
    return out;
}

}  // namespace

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    QString config7_;  // a type 7 configuration, compiled once into its bin folder

private slots:
    void initTestCase()
    {
        LangText::fillDefaults();
        config7_ = work_.filePath(QStringLiteral("config7"));
        prepare(config7_, 7);
        const CliRun r = runPragmorCli({"compile", config7_, "--type", "7"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    // --- standard output -----------------------------------------------------

    // Every command that prints checks that its output arrived: a full disk
    // behind a redirection is exit 2 with the system's reason, never exit 0.
    void standardOutputFailure_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("map") << QStringList{"map", "{cfg}", "--type", "7"};
        QTest::newRow("map --json") << QStringList{"map", "{cfg}", "--type", "7", "--json"};
        QTest::newRow("check") << QStringList{"check", "{cfg}", "--type", "7"};
        QTest::newRow("check --all") << QStringList{"check", "{cfg}", "--type", "7", "--all"};
        QTest::newRow("gsd") << QStringList{"gsd", "{cfg}/GSD_File/s.gsd"};
        QTest::newRow("dump") << QStringList{"dump", "{cfg}/bin/bank.bin", "--type", "7"};
        QTest::newRow("compile listing") << QStringList{"compile", "{cfg}", "--type", "7", "--out", "{dir}/out"};
        QTest::newRow("types") << QStringList{"types"};
        QTest::newRow("lng-template") << QStringList{"lng-template"};
        QTest::newRow("update-plan") << QStringList{"update-plan", "0", "{dir}", "{cfg}", "10.0.0.1"};
        QTest::newRow("--help") << QStringList{"--help"};
    }
    void standardOutputFailure()
    {
        QFETCH(QStringList, args);
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this system");
        QTemporaryDir dir;
        const CliRun r = runPragmorCli(expand(args, dir.path(), config7_), {{}, QStringLiteral("/dev/full")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QLatin1String("standard output cannot be written (No space left on device)")),
                 qPrintable(r.err));
        // The same command with somewhere to write succeeds.
        QCOMPARE(runPragmorCli(expand(args, dir.path(), config7_)).code, 0);
    }

    // --- arguments -----------------------------------------------------------

    // A repeated option, an empty value that would mean a default, and empty
    // folders or an empty address are refused (exit 2) with the reason.
    void refusedArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        const QString twice = QStringLiteral("given more than once");
        QTest::newRow("compile --out empty") << QStringList{"compile", "{cfg}", "--type", "7", "--out", ""} << "--out";
        QTest::newRow("compile --type twice") << QStringList{"compile", "{cfg}", "--type", "7", "--type", "7"} << twice;
        QTest::newRow("compile --out twice")
            << QStringList{"compile", "{cfg}", "--type", "7", "--out", "{dir}/a", "--out", "{dir}/b"} << twice;
        QTest::newRow("check --type twice") << QStringList{"check", "{cfg}", "--type", "7", "--type", "0"} << twice;
        QTest::newRow("check --all twice") << QStringList{"check", "{cfg}", "--type", "7", "--all", "--all"} << twice;
        QTest::newRow("map --json twice") << QStringList{"map", "{cfg}", "--type", "7", "--json", "--json"} << twice;
        QTest::newRow("report --out twice")
            << QStringList{"report", "{cfg}", "--type", "7", "--out", "{dir}/a.html", "--out", "{dir}/b.html"} << twice;
        QTest::newRow("dump --type twice")
            << QStringList{"dump", "{cfg}/bin/bank.bin", "--type", "7", "--type", "0"} << twice;
        QTest::newRow("dump --as twice")
            << QStringList{"dump", "{cfg}/bin/bank.bin", "--type", "7", "--as", "bank.bin", "--as", "bank2.bin"} << twice;
        QTest::newRow("eds --out twice") << QStringList{"eds", "{cfg}", "--out", "{dir}/a", "--out", "{dir}/b"} << twice;
        QTest::newRow("bacnet-csv --out twice")
            << QStringList{"bacnet-csv", "{cfg}", "--out", "{dir}/a", "--out", "{dir}/b"} << twice;
        QTest::newRow("gsdml --name twice")
            << QStringList{"gsdml", "{cfg}", "--out", "{dir}", "--name", "a", "--name", "b"} << twice;
    }
    void refusedArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const CliRun r = runPragmorCli(expand(args, dir.path(), config7_));
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // "--" ends the options in every command: a folder or file whose name
    // starts with "--" follows it.
    void optionsEnd_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("printed");
        QTest::newRow("check") << QStringList{"check", "--type", "7", "--", "--cfg"} << "OK\n";
        QTest::newRow("map") << QStringList{"map", "--type", "7", "--", "--cfg"} << "Slave 3";
        QTest::newRow("compile") << QStringList{"compile", "--type", "7", "--out", "out", "--", "--cfg"} << "bank2.bin";
        QTest::newRow("report") << QStringList{"report", "--type", "7", "--out", "r.html", "--", "--cfg"} << "written";
        QTest::newRow("bacnet-csv") << QStringList{"bacnet-csv", "--out", "m.csv", "--", "--cfg"} << "";
        QTest::newRow("gsdml") << QStringList{"gsdml", "--out", "out", "--", "--cfg"} << ".xml";
        QTest::newRow("gsd") << QStringList{"gsd", "--", "--s.gsd"} << "\"Ident_Number\"";
        QTest::newRow("dump") << QStringList{"dump", "--type", "7", "--as", "bank.bin", "--", "--bank.bin"}
                              << "checksum";
        QTest::newRow("update-plan") << QStringList{"update-plan", "--", "0", "app", "--cfg", "10.0.0.1"}
                                     << "TCP_31100_Update.exe";
        QTest::newRow("lng-check") << QStringList{"lng-check", "--", "--en.lng"} << "problems";
        QTest::newRow("steps") << QStringList{"steps", "--", "7"} << "type 7";
    }
    void optionsEnd()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        const QDir d(dir.path());
        prepare(d.filePath("--cfg"), 7);
        QVERIFY(QFile::copy(QDir(config7_).filePath("GSD_File/s.gsd"), d.filePath("--s.gsd")));
        QVERIFY(QFile::copy(QDir(config7_).filePath("bin/bank.bin"), d.filePath("--bank.bin")));
        QVERIFY(xmlio::writeFileAtomically(d.filePath("--en.lng"), "STR1 = x\n"));
        const CliRun r = runPragmorCli(args, {dir.path(), {}});
        QVERIFY2(r.code == 0 || (args.first() == QLatin1String("lng-check") && r.code == 1),
                 qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
        QVERIFY2(r.out.contains(printed), qPrintable(r.out));
    }

    // --- what is written and what is read -------------------------------------

    // An output named by the user that is a pipe (or a device) is left as it
    // is: only a regular file or a new name is written.
    void outputOntoAPipe_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("report") << QStringList{"report", "{cfg}", "--type", "7", "--out", "{out}"};
        QTest::newRow("bacnet-csv") << QStringList{"bacnet-csv", "{cfg}", "--out", "{out}"};
        QTest::newRow("lng-template") << QStringList{"lng-template", "{out}"};
        QTest::newRow("compile") << QStringList{"compile", "{cfg}", "--type", "7", "--out", "{dir}"};
    }
    void outputOntoAPipe()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // The compile writes bank.bin into the folder: the pipe takes its name.
        const QString fifo = dir.filePath(args.first() == QLatin1String("compile") ? "bank.bin" : "out");
        if (!makeFifo(fifo))
            QSKIP("no named pipes here");
        QStringList expanded = expand(args, dir.path(), config7_);
        expanded.replaceInStrings(QStringLiteral("{out}"), fifo);
        const CliRun r = runPragmorCli(expanded);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QLatin1String("a pipe, not a regular file")), qPrintable(r.err));
        QVERIFY(isFifo(fifo));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{QFileInfo(fifo).fileName()});
    }

    // A pipe in a configuration folder where a file should be is refused at
    // once (opening it would wait for a writer for ever).
    void pipeInTheConfiguration_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        const QStringList check{"check", "{cfg}", "--type", "7"};
        const QString notRegular = QStringLiteral("not a regular file");
        // A GSD copy that is not a file counts as missing for the network's check.
        const QString missing = QStringLiteral("is missing from");
        QTest::newRow("pargen.xml, check") << "pargen.xml" << check << notRegular;
        QTest::newRow("Net_Profi.xml, check --all")
            << "Net_Profi.xml" << QStringList{"check", "{cfg}", "--type", "7", "--all"} << notRegular;
        QTest::newRow("BACnet_BDT.xml, check") << "BACnet_BDT.xml" << check << notRegular;
        // The update plan of type 7 takes its BACnet type from the file, as the compile before it.
        QTest::newRow("pargen.xml, update-plan")
            << "pargen.xml" << QStringList{"update-plan", "7", "{dir}", "{cfg}", "10.0.0.1"} << notRegular;
        QTest::newRow("GSD copy, compile") << "GSD_File/s.gsd" << QStringList{"compile", "{cfg}", "--type", "7"} << missing;
        QTest::newRow("GSD copy, check") << "GSD_File/s.gsd" << check << missing;
        QTest::newRow("GSD file, gsd") << "GSD_File/s.gsd" << QStringList{"gsd", "{cfg}/GSD_File/s.gsd"} << "cannot read";
        QTest::newRow("bank file, dump")
            << "bin/bank.bin" << QStringList{"dump", "{cfg}/bin/bank.bin", "--type", "7"} << notRegular;
        QTest::newRow("language file, lng-check") << "x.lng" << QStringList{"lng-check", "{cfg}/x.lng"} << notRegular;
    }
    void pipeInTheConfiguration()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString cfg = dir.filePath("cfg");
        prepare(cfg, 7);
        const QString path = QDir(cfg).filePath(file);
        QFile::remove(path);
        if (!makeFifo(path))
            QSKIP("no named pipes here");
        const CliRun r = runPragmorCli(expand(args, dir.path(), cfg));
        QVERIFY2(r.code == 1 || r.code == 2, qPrintable(QStringLiteral("exit %1").arg(r.code)));
        QVERIFY2((r.out + r.err).contains(reason), qPrintable(r.out + r.err));
        QVERIFY(isFifo(path));
    }

    // --- limits of input -------------------------------------------------------

    // A GSD file larger than any real one (sparse here) is refused by every
    // command that reads it, naming the limit, before it is read.
    void gsdSizeLimit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("gsd") << QStringList{"gsd", "{cfg}/GSD_File/s.gsd"};
        QTest::newRow("check") << QStringList{"check", "{cfg}", "--type", "7"};
        QTest::newRow("check --all") << QStringList{"check", "{cfg}", "--type", "7", "--all"};
        QTest::newRow("compile") << QStringList{"compile", "{cfg}", "--type", "7"};
        QTest::newRow("report") << QStringList{"report", "{cfg}", "--type", "7", "--out", "{dir}/r.html"};
    }
    void gsdSizeLimit()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const QString cfg = dir.filePath("cfg");
        prepare(cfg, 7);
        QFile gsd(QDir(cfg).filePath("GSD_File/s.gsd"));
        QVERIFY(gsd.open(QIODevice::ReadWrite));
        QVERIFY(gsd.resize(kMaxGsdFileSize + 1));
        gsd.close();
        const CliRun r = runPragmorCli(expand(args, dir.path(), cfg));
        const QString limit = QStringLiteral("no GSD file is larger than %1 bytes").arg(kMaxGsdFileSize);
        if (args.first() == QLatin1String("report")) {
            QCOMPARE(r.code, 0);  // the report lists the problem
            QVERIFY2(QString::fromUtf8(readAll(dir.filePath("r.html"))).contains(limit), qPrintable(r.err));
        } else {
            QVERIFY2(r.code == 1 || r.code == 2, qPrintable(QStringLiteral("exit %1").arg(r.code)));
            QVERIFY2((r.out + r.err).contains(limit), qPrintable(r.out + r.err));
        }
    }

    // Entity references that would expand a small file into gigabytes are
    // refused before anything is built; an undeclared entity in a password
    // is reported without the password's text.
    void entities_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");    // in the output of check and the report
        QTest::addColumn<QString>("hidden");   // in neither
        QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE NETWORK_PROFIBUS [\n<!ENTITY a \"" +
                            QByteArray(4000, 'x') + "\">\n";
        for (int i = 1; i < 8; ++i)
            laughs += QStringLiteral("<!ENTITY %1 \"").arg(QChar('a' + i)).toLatin1() +
                      QByteArray("&") + char('a' + i - 1) + ";&" + char('a' + i - 1) + ";&" + char('a' + i - 1) +
                      ";&" + char('a' + i - 1) + ";\">\n";
        laughs += "]>\n<NETWORK_PROFIBUS><Device><Model_N>&h;&h;&h;&h;</Model_N></Device></NETWORK_PROFIBUS>\n";
        QTest::newRow("expansion") << "Net_Profi.xml" << laughs
                                   << QStringLiteral("expand to more than %1 characters").arg(xmlio::kMaxEntityExpansion)
                                   << "xxxxxxxxxxxxxxxx";
        QTest::newRow("undeclared entity in a password")
            << "pargen.xml"
            << QByteArray("<?xml version=\"1.0\"?>\n<Par_Gen><Profi_ID>2</Profi_ID>"
                          "<IEC61850_Server_Password>&Tr0ub4dor;</IEC61850_Server_Password></Par_Gen>\n")
            << "not declared" << "Tr0ub4dor";
    }
    void entities()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(QString, hidden);
        QTemporaryDir dir;
        const QString cfg = dir.filePath("cfg");
        prepare(cfg, 7);
        QVERIFY(xmlio::writeFileAtomically(QDir(cfg).filePath(file), bytes));
        for (const QStringList& args : {QStringList{"check", cfg, "--type", "7"}, QStringList{"check", cfg, "--type", "7", "--all"}}) {
            const CliRun r = runPragmorCli(args);
            QCOMPARE(r.code, 2);
            QVERIFY2((r.out + r.err).contains(shown), qPrintable(r.out + r.err));
            QVERIFY2(!(r.out + r.err).contains(hidden), qPrintable(r.out + r.err));
        }
        const CliRun r = runPragmorCli({"report", cfg, "--type", "7", "--out", dir.filePath("r.html")});
        QCOMPARE(r.code, 0);
        const QString html = QString::fromUtf8(readAll(dir.filePath("r.html")));
        QVERIFY2(html.contains(shown), qPrintable(html.left(4000)));
        QVERIFY(!html.contains(hidden));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
