// pragmor-cli update-plan: every choice of the update dialogs as an option,
// and the tool and command line or job file it prints, against the dialogs'
// rules written out case by case; then its refusals.

#include <QtTest>

#include "clirun.h"

#include "update/cmdline.h"
#include "update/updatetools.h"
#include "xml/xmldoc.h"

namespace {

// In arguments and expectations: %A AppDir, %C ConfigDir, %T the temporary
// folder holding both.
struct Folders {
    QString tmp, app, conf;
    // Works on its own copy of the text. %A is replaced first, then %C and %T, so %C/bin becomes
    // the temporary path followed by Pragmor Tools/PROJECTS/Plant 1/bin.
    QString fill(QString s) const
    {
        return s.replace("%A", app).replace("%C", conf).replace("%T", tmp);
    }
};

// One operation of a job file: file, start address, read-back, go to app.
QStringList operationSummary(const QDomElement& root)
{
    // One string per operation in document order, its fields joined by blanks: a bank2.bin path
    // followed by 0x4F700 1 1 means start address, read back, then go to the application.
    QStringList out;
    for (const QDomElement& op : xmlio::children(xmlio::child(root, "Operations")))
        out << QStringList{xmlio::childText(op, "Ope_FileName"), xmlio::childText(op, "Ope_Start_Address"),
                           xmlio::childText(op, "Ope_Read_Back"), xmlio::childText(op, "Ope_GoToApp_After")}
                   .join(' ');
    return out;
}

}  // namespace

class TestUpdatePlan : public QObject {
    Q_OBJECT
private slots:
    void plan_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("pargen");       // written to ConfigDir; empty: none
        QTest::addColumn<QString>("tool");            // in AppDir
        QTest::addColumn<QString>("commandLine");     // empty for the job file
        QTest::addColumn<QString>("protection");      // job file only
        QTest::addColumn<QStringList>("operations");  // job file only

        const QString ip = "192.168.2.205 2007 ";
        const QByteArray none;
        auto cmd = [&](const char* name, QStringList args, const char* tool, const QString& line) {
            QTest::newRow(name) << args << none << QString(tool) << line << QString() << QStringList();
        };
        // Ethernet tools with a command line: the four boxes one by one.
        const QString bank = " \"%C/bin/bank.bin\"";
        const QString binFolder = " \"%C/bin\"";
        cmd("2 all boxes", {"2", "%A", "%C", "192.168.2.205"}, "TCP_31300_Update.exe",
            ip + "FW FR PW PR \"%A/MASTER/sim31300.sim\"" + bank);
        cmd("2 no firmware", {"2", "%A", "%C", "192.168.2.205", "--no-fw"}, "TCP_31300_Update.exe",
            ip + "NO FR PW PR \"%A/MASTER/sim31300.sim\"" + bank);
        cmd("0 no configuration", {"--no-conf", "0", "%A", "%C", "192.168.2.205"}, "TCP_31100_Update.exe",
            ip + "FW FR NO PR \"%A/MASTER/sim31100.sim\"" + bank);
        cmd("4 no read-backs", {"4", "%A", "%C", "192.168.2.205", "--no-read-fw", "--no-read-conf"},
            "TCP_31500_Update.exe", ip + "FW NO PW NO \"%A/MASTER/sim31500.sim\"" + binFolder);
        cmd("11 nothing ticked", {"11", "%A", "%C", "192.168.2.205", "--no-fw", "--no-read-fw", "--no-conf",
                                  "--no-read-conf"},
            "TCP_32200_Update.exe", ip + "NO NO NO NO \"%A/MASTER/sim32200.sim\"" + binFolder);
        cmd("9 type 0's tool", {"9", "%A", "%C", "10.0.0.1", "--no-read-fw"}, "TCP_31100_Update.exe",
            "10.0.0.1 2007 FW NO PW PR \"%A/MASTER/sim31100.sim\"" + bank);

        // CAN: port, bit-rate position, boxes.
        const QString canBin = " \"%C/bin/\"";
        cmd("12 example", {"12", "%A", "%C", "COM4", "8"}, "CAN_32300_Update.exe",
            "COM4 8 FW FR PW PR \"%A/MASTER/Sim32300.sim\"" + canBin);
        cmd("10 default bit rate, boxes", {"10", "%A", "%C", "COM10", "--no-conf", "--no-read-fw"},
            "CAN_32100_Update.exe", "COM10 0 FW NO NO PR \"%A/MASTER/Sim32100.sim\"" + canBin);
        cmd("12 options first, 1 Mbit/s", {"--no-fw", "--no-read-conf", "12", "%A", "%C", "/dev/ttyUSB0", "11"},
            "CAN_32300_Update.exe", "/dev/ttyUSB0 11 NO FR PW NO \"%A/MASTER/Sim32300.sim\"" + canBin);

        // USB: the three choices and the read-back.
        const QString usbTail = " \"%A/MASTER/sim32400.sim\"" + canBin;
        cmd("13 default", {"13", "%A", "%C", "COM5"}, "USB_32400_Update.exe", "\\\\.\\COM5 FW FR PW PR" + usbTail);
        cmd("13 firmware", {"13", "%A", "%C", "COM5", "--usb-choice", "1"}, "USB_32400_Update.exe",
            "\\\\.\\COM5 FW FR NO NO" + usbTail);
        cmd("13 configuration, no read-back", {"13", "%A", "%C", "COM5", "--usb-choice", "2", "--no-read-back"},
            "USB_32400_Update.exe", "\\\\.\\COM5 NO NO PW NO" + usbTail);
        cmd("13 both, no read-back", {"13", "%A", "%C", "COM10", "--usb-choice=0", "--no-read-back"},
            "USB_32400_Update.exe", "\\\\.\\COM10 FW NO PW NO" + usbTail);
        // The USB dialog does not check the port.
        cmd("13 no port", {"13", "%A", "%C", ""}, "USB_32400_Update.exe", "\\\\.\\ FW FR PW PR" + usbTail);

        // Job file types.
        auto job = [&](const char* name, QStringList args, const QByteArray& pargen, const char* protection,
                       QStringList ops) {
            QTest::newRow(name) << args << pargen << QString("Ethernet_Update.exe") << QString()
                                << QString(protection) << ops;
        };
        const QString fw7 = "%A/MASTER/Sim31800.sim 0x8000";
        const QStringList type7All{fw7 + " 1 0", "%C/bin/bank.bin 0x68000 1 0", "%C/bin/bank2.bin 0x4F700 1 1"};
        auto pargen = [](const char* value) {
            return QByteArray("<Parameters><Profi_ID>2</Profi_ID><BACnet_Type>") + value +
                   "</BACnet_Type></Parameters>";
        };
        job("1 all", {"1", "%A", "%C", "192.168.2.205"}, none, "0x63",
            {"%A/MASTER/Sim31200.sim 0x8000 1 0", "%C/bin/bank.bin 0x68000 1 1"});
        job("6 firmware without read-back", {"6", "%A", "%C", "192.168.2.205", "--no-read-fw", "--no-conf"}, none,
            "0x66", {"%A/MASTER/Sim31700.sim 0x8000 0 1"});
        job("7 MS/TP in pargen.xml", {"7", "%A", "%C", "192.168.2.205"}, pargen("1"), "0x111", type7All);
        job("7 MS/TP as hexadecimal", {"7", "%A", "%C", "192.168.2.205"}, pargen(" 0x1 "), "0x111", type7All);
        job("7 IP in pargen.xml", {"7", "%A", "%C", "192.168.2.205"}, pargen("0"), "0xDB", type7All);
        job("7 beyond 32 bits is not 1", {"7", "%A", "%C", "192.168.2.205"}, pargen("4294967297"), "0xDB",
            type7All);
        job("7 not a number", {"7", "%A", "%C", "192.168.2.205"}, pargen("one"), "0xDB", type7All);
        job("7 no pargen.xml", {"7", "%A", "%C", "192.168.2.205"}, none, "0xDB", type7All);
        job("7 option over pargen.xml", {"7", "%A", "%C", "192.168.2.205", "--bacnet-type", "0"}, pargen("1"),
            "0xDB", type7All);
        job("7 option MS/TP", {"7", "%A", "%C", "192.168.2.205", "--bacnet-type=1"}, none, "0x111", type7All);
        job("7 firmware only", {"7", "%A", "%C", "192.168.2.205", "--no-conf"}, pargen("1"), "0x111",
            {fw7 + " 1 1"});
        job("14 configuration without read-back", {"14", "%A", "%C", "192.168.2.205", "--no-fw", "--no-read-conf"},
            none, "0x21F",
            {"%C/bin/bank.bin 0x07000 0 0", "%C/bin/bank1.bin 0x80000 0 0", "%C/bin/bank2.bin 0x88000 0 1"});
        job("15 nothing", {"15", "%A", "%C", "192.168.2.205", "--no-fw", "--no-conf"}, none, "0x28C", {});
    }
    void plan()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, pargen);
        QFETCH(QString, tool);
        QFETCH(QString, commandLine);
        QFETCH(QString, protection);
        QFETCH(QStringList, operations);
        QTemporaryDir tmp;
        Folders f{tmp.path(), tmp.filePath("Pragmor Tools"), tmp.filePath("Pragmor Tools/PROJECTS/Plant 1")};
        QVERIFY(QDir().mkpath(f.conf + "/bin"));
        if (!pargen.isEmpty()) {
            QFile p(f.conf + "/pargen.xml");
            QVERIFY(p.open(QIODevice::WriteOnly));
            p.write(pargen);
        }
        for (QString& a : args)
            a = f.fill(a);
        const CliRun r = runPragmorCli(QStringList{"update-plan"} + args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString toolLine = f.app + "/" + tool + "\n";
        QVERIFY2(r.out.startsWith(toolLine), qPrintable(r.out));
        const QString rest = r.out.mid(toolLine.size());
        if (!commandLine.isEmpty()) {
            QCOMPARE(rest, f.fill(commandLine) + "\n");
            // What the tool receives, one argument each: the paths whole.
            const QString line = f.fill(commandLine);
            const QStringList split = splitWindowsCommandLine(line);
            QCOMPARE(split.mid(split.size() - 2), (QStringList{line.section('"', -4, -4), line.section('"', -2, -2)}));
            return;
        }
        const xmlio::Loaded loaded = xmlio::parse(rest.toUtf8(), "job");
        QVERIFY2(loaded.ok(), qPrintable(rest));
        QCOMPARE(xmlio::childText(xmlio::child(loaded.root, "Protections"), "Protection"), protection);
        QStringList expectedOps;
        for (const QString& op : std::as_const(operations))
            expectedOps << f.fill(op);
        QCOMPARE(operationSummary(loaded.root), expectedOps);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("pargen");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");  // part of the error text
        const QByteArray none;
        auto row = [](const char* name, QStringList args, QByteArray pargen, int code, const char* message) {
            QTest::newRow(name) << args << pargen << code << QString(message);
        };
        row("too few arguments", {"2", "%A", "%C"}, none, 2, "usage:");
        row("unknown option", {"2", "%A", "%C", "10.0.0.1", "--erase-all"}, none, 2, "unknown option --erase-all");
        row("extra argument (Ethernet)", {"2", "%A", "%C", "10.0.0.1", "8"}, none, 2, "unexpected argument 8");
        row("extra argument (CAN)", {"12", "%A", "%C", "COM4", "8", "x"}, none, 2, "unexpected argument x");
        row("bit rate out of range", {"12", "%A", "%C", "COM4", "12"}, none, 2, "bit-rate position");
        row("flag with a value", {"2", "%A", "%C", "10.0.0.1", "--no-fw=1"}, none, 2, "takes no value");
        row("usb choice out of range", {"13", "%A", "%C", "COM5", "--usb-choice", "3"}, none, 2, "--usb-choice");
        row("usb choice missing", {"13", "%A", "%C", "COM5", "--usb-choice"}, none, 2, "--usb-choice");
        row("usb choice on Ethernet", {"2", "%A", "%C", "10.0.0.1", "--usb-choice", "1"}, none, 2, "type 13");
        row("read-back on CAN", {"10", "%A", "%C", "COM4", "--no-read-back"}, none, 2, "type 13");
        row("boxes on USB", {"13", "%A", "%C", "COM5", "--no-fw"}, none, 2, "not type 13");
        row("bacnet type on type 1", {"1", "%A", "%C", "10.0.0.1", "--bacnet-type", "1"}, none, 2, "type 7");
        row("bacnet type not a number", {"7", "%A", "%C", "10.0.0.1", "--bacnet-type", "ms"}, none, 2,
            "--bacnet-type");
        // The CAN dialog's Next refuses an empty port (#969).
        row("type 10 empty port", {"10", "%A", "%C", ""}, none, 2, "Select the COM port");
        row("type 12 empty port", {"12", "%A", "%C", "", "8"}, none, 2, "Select the COM port");
        // An option given twice is not taken last without a word.
        row("flag twice", {"2", "%A", "%C", "10.0.0.1", "--no-fw", "--no-fw"}, none, 2, "--no-fw given more than once");
        row("usb choice twice", {"13", "%A", "%C", "COM5", "--usb-choice", "1", "--usb-choice=2"}, none, 2,
            "--usb-choice given more than once");
        // Empty folders would become the current folder; the Ethernet dialog
        // always hands over an address (the USB dialog may start without a port).
        row("everything empty", {"0", "", "", ""}, none, 2, "APPDIR is empty");
        row("empty ConfigDir", {"2", "%A", "", "10.0.0.1"}, none, 2, "CONFIGDIR is empty");
        row("empty address", {"2", "%A", "%C", ""}, none, 2, "ADDRESS is empty");
        row("empty address, job file", {"7", "%A", "%C", ""}, none, 2, "ADDRESS is empty");
        // A double quote would split the command line into other arguments.
        row("quote in ConfigDir", {"2", "%A", "%A/PROJECTS/x\" --erase-all \"y", "10.0.0.1"}, none, 2,
            "double quote");
        row("quote in AppDir", {"12", "%T/A\"pp", "%C", "COM4"}, none, 2, "double quote");
        row("quote in ConfigDir, job file", {"7", "%A", "%A/PROJECTS/x\"y", "10.0.0.1"}, none, 2, "double quote");
        row("quote in ConfigDir, USB", {"13", "%A", "%A/PROJECTS/x\"y", "COM5"}, none, 2, "double quote");
        // The compile would stop on it; no update dialog opens.
        row("unreadable pargen.xml", {"7", "%A", "%C", "10.0.0.1"}, QByteArray("<Parameters><BACnet_Type>1"), 1,
            "pargen.xml");
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, pargen);
        QTemporaryDir tmp;
        Folders f{tmp.path(), tmp.filePath("Pragmor Tools"), tmp.filePath("Pragmor Tools/PROJECTS/Plant 1")};
        QVERIFY(QDir().mkpath(f.conf + "/bin"));
        if (!pargen.isEmpty()) {
            QFile p(f.conf + "/pargen.xml");
            QVERIFY(p.open(QIODevice::WriteOnly));
            p.write(pargen);
        }
        for (QString& a : args)
            a = f.fill(a);
        const CliRun r = runPragmorCli(QStringList{"update-plan"} + args);
        QTEST(r.code, "exitCode");
        QCOMPARE(r.out, QString());
        QFETCH(QString, message);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_MAIN(TestUpdatePlan)
#include "tst_updateplan.moc"
