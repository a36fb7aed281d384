// Command-line texts of the update tools, their splitting into arguments, the
// address check of the update dialog and the ping test's proposed address.

#include <QtTest>

#include "app/appstate.h"
#include "clirun.h"
#include "update/cmdline.h"
#include "update/updatesession.h"
#include "update/updatetools.h"

namespace {
// Both folders contain blanks, so an expected line is right just when the paths are quoted.
const QString kApp = QStringLiteral("C:\\Program Files\\Pragmor");
const QString kConf = QStringLiteral("C:\\Program Files\\Pragmor\\PROJECTS\\Plant 1");
// Passed to the functions as the separator, so the Windows texts come out the same on whatever
// system the tests run.
const QChar kWin = QLatin1Char('\\');
}  // namespace

class TestCommandLines : public QObject {
    Q_OBJECT
private slots:
    void ethernet_data()
    {
        QTest::addColumn<int>("type");
        // Bit 0 is the firmware, bit 1 its read back, bit 2 the configuration and bit 3 its read
        // back. The value 10 = 2 + 8 thus gives "NO FR NO PR", and 5 = 1 + 4 gives "FW NO PW NO".
        QTest::addColumn<int>("flagBits");
        QTest::addColumn<QString>("expected");
        const QString a = "192.168.2.205 2007 ";
        // Opens a quote that each row closes after the name of its .sim file.
        const QString m = "\"" + kApp + "\\MASTER\\";
        // Types 0, 2, 3 and 9 are given the file bank.bin, while types 4, 5, 8 and 11 are given
        // the folder that holds it, without a closing separator.
        const QString bankFile = "\"" + kConf + "\\bin\\bank.bin\"";
        const QString binFolder = "\"" + kConf + "\\bin\"";
        // The example: type 2, all boxes checked.
        QTest::newRow("2 all") << 2 << 15 << a + "FW FR PW PR " + m + "sim31300.sim\" " + bankFile;
        QTest::newRow("0 firmware only") << 0 << 1 << a + "FW NO NO NO " + m + "sim31100.sim\" " + bankFile;
        QTest::newRow("9 uses type 0's tool") << 9 << 12 << a + "NO NO PW PR " + m + "sim31100.sim\" " + bankFile;
        QTest::newRow("3") << 3 << 0 << a + "NO NO NO NO " + m + "sim31400.sim\" " + bankFile;
        QTest::newRow("4 folder") << 4 << 15 << a + "FW FR PW PR " + m + "sim31500.sim\" " + binFolder;
        QTest::newRow("5 folder") << 5 << 5 << a + "FW NO PW NO " + m + "sim31600.sim\" " + binFolder;
        QTest::newRow("8 folder") << 8 << 15 << a + "FW FR PW PR " + m + "sim31900.sim\" " + binFolder;
        QTest::newRow("11 folder") << 11 << 10 << a + "NO FR NO PR " + m + "sim32200.sim\" " + binFolder;
    }
    void ethernet()
    {
        QFETCH(int, type);
        QFETCH(int, flagBits);
        QFETCH(QString, expected);
        UpdateFlags f{bool(flagBits & 1), bool(flagBits & 2), bool(flagBits & 4), bool(flagBits & 8)};
        QCOMPARE(ethernetCommandLine(type, "192.168.2.205", f, kApp, kConf, kWin), expected);
        // The types listed here get everything on the command line, so none of them may be
        // reported as using a job file.
        QVERIFY(!usesEthernetJobFile(type));
    }

    void toolNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("tool");
        // The index is the device type, 0 to 15. Types 1, 6, 7, 14 and 15 share
        // Ethernet_Update.exe, and type 9 shares the tool of type 0.
        const char* names[16] = {"TCP_31100_Update.exe", "Ethernet_Update.exe",  "TCP_31300_Update.exe",
                                 "TCP_31400_Update.exe", "TCP_31500_Update.exe", "TCP_31600_Update.exe",
                                 "Ethernet_Update.exe",  "Ethernet_Update.exe",  "TCP_31900_Update.exe",
                                 "TCP_31100_Update.exe", "CAN_32100_Update.exe", "TCP_32200_Update.exe",
                                 "CAN_32300_Update.exe", "USB_32400_Update.exe", "Ethernet_Update.exe",
                                 "Ethernet_Update.exe"};
        for (int t = 0; t < 16; ++t)
            QTest::newRow(QByteArray::number(t)) << t << QString::fromLatin1(names[t]);
    }
    void toolNames()
    {
        QFETCH(int, type);
        QFETCH(QString, tool);
        // Each path has its own name function, so the path is looked up first and is tested along
        // with the name. usbToolName() takes no type, as 13 is the one USB type in the table.
        switch (updatePathForType(type)) {
        case UpdatePath::Ethernet: QCOMPARE(ethernetToolName(type), tool); break;
        case UpdatePath::Can: QCOMPARE(canToolName(type), tool); break;
        case UpdatePath::Usb: QCOMPARE(usbToolName(), tool); break;
        }
    }

    void can_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("port");
        // This is a code and not a rate: 8 stands for 250 kbit/s, 11 for 1 Mbit/s, and 0 lets the
        // tool search.
        QTest::addColumn<int>("bitRate");
        QTest::addColumn<int>("flagBits");
        QTest::addColumn<QString>("expected");
        // The CAN images are spelt "Sim" with a capital, unlike the "sim" of the Ethernet and USB
        // ones. The difference counts on file systems that tell case apart.
        const QString tail12 = "\"" + kApp + "\\MASTER\\Sim32300.sim\" \"" + kConf + "\\bin\\\"";
        const QString tail10 = "\"" + kApp + "\\MASTER\\Sim32100.sim\" \"" + kConf + "\\bin\\\"";
        // The example: type 12, COM4, 250 kbit/s, all boxes checked.
        QTest::newRow("12 COM4 250k") << 12 << "COM4" << 8 << 15 << "COM4 8 FW FR PW PR " + tail12;
        QTest::newRow("10 search") << 10 << "COM1" << 0 << 15 << "COM1 0 FW FR PW PR " + tail10;
        QTest::newRow("10 COM10 1M configuration") << 10 << "COM10" << 11 << 12 << "COM10 11 NO NO PW PR " + tail10;
        QTest::newRow("12 device path") << 12 << "/dev/ttyUSB0" << 9 << 1 << "/dev/ttyUSB0 9 FW NO NO NO " + tail12;
    }
    void can()
    {
        QFETCH(int, type);
        QFETCH(QString, port);
        QFETCH(int, bitRate);
        QFETCH(int, flagBits);
        QFETCH(QString, expected);
        UpdateFlags f{bool(flagBits & 1), bool(flagBits & 2), bool(flagBits & 4), bool(flagBits & 8)};
        QCOMPARE(canCommandLine(type, port, bitRate, f, kApp, kConf, kWin), expected);
    }

    void usb_data()
    {
        QTest::addColumn<QString>("port");
        // 0 selects firmware and configuration, 1 the firmware and 2 the configuration. Read back
        // applies to the selected parts alone, so choice 2 without it gives "NO NO PW NO".
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("readBack");
        QTest::addColumn<QString>("expected");
        const QString tail = "\"" + kApp + "\\MASTER\\sim32400.sim\" \"" + kConf + "\\bin\\\"";
        // Without the C++ escapes the port reads \\.\COM5. Windows needs this device prefix to
        // open ports from COM10 upwards, and the tool gets it for the lower ones too.
        QTest::newRow("both, read back") << "COM5" << 0 << true << "\\\\.\\COM5 FW FR PW PR " + tail;
        QTest::newRow("both, no read back") << "COM5" << 0 << false << "\\\\.\\COM5 FW NO PW NO " + tail;
        QTest::newRow("firmware") << "COM10" << 1 << true << "\\\\.\\COM10 FW FR NO NO " + tail;
        QTest::newRow("configuration, no read back") << "COM5" << 2 << false << "\\\\.\\COM5 NO NO PW NO " + tail;
        QTest::newRow("configuration, read back") << "COM5" << 2 << true << "\\\\.\\COM5 NO NO PW PR " + tail;
        // An empty port leaves the bare prefix in first place, so the other arguments keep their
        // positions.
        QTest::newRow("no port") << "" << 0 << true << "\\\\.\\ FW FR PW PR " + tail;
        // A port that is already a device path gets no prefix.
        QTest::newRow("device path") << "/dev/ttyACM0" << 0 << true << "/dev/ttyACM0 FW FR PW PR " + tail;
    }
    void usb()
    {
        QFETCH(QString, port);
        QFETCH(int, choice);
        QFETCH(bool, readBack);
        QFETCH(QString, expected);
        QCOMPARE(usbCommandLine(13, port, choice, readBack, kApp, kConf, kWin), expected);
        // Any type but 13 would be wrong for this tool; type 8 serves as the example and must give
        // an empty text.
        QVERIFY(usbCommandLine(8, port, choice, readBack, kApp, kConf, kWin).isEmpty());
    }

    void nativeSeparators()
    {
        // On a system with '/' paths the same texts carry '/' and the CAN and
        // USB folders keep their closing separator.
        UpdateFlags all;
        QCOMPARE(canCommandLine(12, "/dev/ttyUSB0", 8, all, "/opt/Pragmor Tools", "/opt/Pragmor Tools/PROJECTS/Plant 1", '/'),
                 QStringLiteral("/dev/ttyUSB0 8 FW FR PW PR \"/opt/Pragmor Tools/MASTER/Sim32300.sim\" "
                                "\"/opt/Pragmor Tools/PROJECTS/Plant 1/bin/\""));
        QCOMPARE(ethernetCommandLine(4, "10.0.0.1", all, "/opt/P", "/opt/P/PROJECTS/x", '/'),
                 QStringLiteral("10.0.0.1 2007 FW FR PW PR \"/opt/P/MASTER/sim31500.sim\" \"/opt/P/PROJECTS/x/bin\""));
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("plain") << "COM4 8 FW" << QStringList{"COM4", "8", "FW"};
        QTest::newRow("quoted blanks") << "a \"C:\\Program Files\\x.sim\" b"
                                       << QStringList{"a", "C:\\Program Files\\x.sim", "b"};
        // A slash before the closing quote is an ordinary character, so the quote still ends the
        // argument.
        QTest::newRow("trailing separator before quote")
            << "\"/opt/A B/bin/\" x" << QStringList{"/opt/A B/bin/", "x"};
        // One backslash before a quote makes the quote a plain character instead of a delimiter.
        QTest::newRow("escaped quote") << "a\\\"b" << QStringList{"a\"b"};
        // Backslashes in front of a quote count in pairs: two of them give one backslash, and the
        // quote then closes the argument, leaving "b" as the next one.
        QTest::newRow("even backslashes") << "\"a\\\\\" b" << QStringList{"a\\", "b"};
        // Backslashes not followed by a quote stay as they are, so plain Windows paths need no
        // doubling.
        QTest::newRow("backslashes kept") << "C:\\x\\y z" << QStringList{"C:\\x\\y", "z"};
        // A pair of quotes with nothing between them is an argument of its own. Dropping it would
        // shift the ones that follow.
        QTest::newRow("empty quoted") << "a \"\" b" << QStringList{"a", "", "b"};
        // Inside a quoted part, two quotes in a row stand for one quote character.
        QTest::newRow("doubled quote inside") << "\"a\"\"b\"" << QStringList{"a\"b"};
        QTest::newRow("tabs and runs of blanks") << "  a\t\tb  " << QStringList{"a", "b"};
        QTest::newRow("usb device prefix") << "\\\\.\\COM5 FW" << QStringList{"\\\\.\\COM5", "FW"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, args);
        QCOMPARE(splitWindowsCommandLine(text), args);
    }

    void validIp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("octets");
        QTest::newRow("plain") << "192.168.2.205" << true << QStringList{"192", "168", "2", "205"};
        // Blanks are removed around each part, not just at the ends of the text.
        QTest::newRow("blanks trimmed") << "  10 . 0 .0. 1 " << true << QStringList{"10", "0", "0", "1"};
        QTest::newRow("octet above 255") << "192.168.0.256" << false << QStringList{};
        QTest::newRow("three parts") << "192.168.0" << false << QStringList{};
        QTest::newRow("five parts") << "1.2.3.4.5" << false << QStringList{};
        QTest::newRow("letters") << "a.b.c.d" << false << QStringList{};
        QTest::newRow("empty part") << "1..3.4" << false << QStringList{};
        QTest::newRow("negative") << "1.2.3.-4" << false << QStringList{};
        QTest::newRow("empty") << "" << false << QStringList{};
        QTest::newRow("zeros") << "0.0.0.0" << true << QStringList{"0", "0", "0", "0"};
        QTest::newRow("edge 255") << "255.255.255.255" << true << QStringList{"255", "255", "255", "255"};
    }
    void validIp()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QStringList, octets);
        QStringList got;
        QCOMPARE(Valid_IP(text, got), valid);
        // The list is compared for accepted addresses alone. What it holds after a refusal is not
        // fixed here, so callers should look at the result first.
        if (valid)
            QCOMPARE(got, octets);
    }

    void proposal_data()
    {
        QTest::addColumn<QByteArray>("pargen");  // empty: no file
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all four") << QByteArray("<Par><Eth_IP1>10</Eth_IP1><Eth_IP2>1</Eth_IP2><Eth_IP3>2</Eth_IP3>"
                                                "<Eth_IP4>3</Eth_IP4></Par>")
                                  << true << "10.1.2.3";
        // A missing element is filled with 255 in its own place, and the other three are kept.
        QTest::newRow("missing Eth_IP3") << QByteArray("<Par><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2>"
                                                       "<Eth_IP4>7</Eth_IP4></Par>")
                                         << true << "192.168.255.7";
        // The proposal does not check its parts: 300 and "x" go through as written. Judging an
        // address is left to Valid_IP().
        QTest::newRow("texts as they stand") << QByteArray("<Par><Eth_IP1>300</Eth_IP1><Eth_IP2>x</Eth_IP2>"
                                                           "<Eth_IP3>0</Eth_IP3><Eth_IP4>1</Eth_IP4></Par>")
                                             << true << "300.x.0.1";
        // A file that does not parse gives the full default, although the first element was
        // complete before the break.
        QTest::newRow("malformed file") << QByteArray("<Par><Eth_IP1>1</Eth") << true << "255.255.255.255";
        QTest::newRow("no pargen.xml") << QByteArray() << true << "255.255.255.255";
        // The file is written here as well. The default must come from the state having no folder,
        // not from a missing file.
        QTest::newRow("no configuration") << QByteArray("<Par><Eth_IP1>1</Eth_IP1></Par>") << false
                                          << "255.255.255.255";
    }
    void proposal()
    {
        QFETCH(QByteArray, pargen);
        QFETCH(bool, open);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        AppState state(0, dir.path());
        // Made even when no configuration is opened, since the file below is written into it in
        // that case too.
        QDir(dir.path()).mkpath("PROJECTS/Plant");
        if (open)
            state.setConfigDir(dir.filePath("PROJECTS/Plant"));
        state.set_files();
        if (!pargen.isEmpty()) {
            QFile f(dir.filePath("PROJECTS/Plant/pargen.xml"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pargen);
        }
        QCOMPARE(proposePingAddress(state), expected);
    }

    // Read as the compiler reads it: decimal or 0x hexadecimal, blanks around.
    void bacnetType_data()
    {
        QTest::addColumn<QByteArray>("pargen");  // empty: no file
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("readError");
        QTest::newRow("no file") << QByteArray() << 0 << false;
        QTest::newRow("MS/TP") << QByteArray("<Par><BACnet_Type>1</BACnet_Type></Par>") << 1 << false;
        QTest::newRow("blanks") << QByteArray("<Par><BACnet_Type> 1 </BACnet_Type></Par>") << 1 << false;
        QTest::newRow("hexadecimal") << QByteArray("<Par><BACnet_Type>0x1</BACnet_Type></Par>") << 1 << false;
        QTest::newRow("plus sign") << QByteArray("<Par><BACnet_Type>+1</BACnet_Type></Par>") << 1 << false;
        QTest::newRow("IP") << QByteArray("<Par><BACnet_Type>0</BACnet_Type></Par>") << 0 << false;
        QTest::newRow("not a number") << QByteArray("<Par><BACnet_Type>one</BACnet_Type></Par>") << 0 << false;
        QTest::newRow("decimal fraction") << QByteArray("<Par><BACnet_Type>1.0</BACnet_Type></Par>") << 0 << false;
        // 2^32 + 1 must not wrap round to 1.
        QTest::newRow("beyond 32 bits") << QByteArray("<Par><BACnet_Type>4294967297</BACnet_Type></Par>") << 0
                                        << false;
        QTest::newRow("no element") << QByteArray("<Par><Profi_ID>1</Profi_ID></Par>") << 0 << false;
        QTest::newRow("malformed") << QByteArray("<Par><BACnet_Type>1</BACnet") << 0 << true;
    }
    void bacnetType()
    {
        QFETCH(QByteArray, pargen);
        QTemporaryDir dir;
        const QString p = dir.filePath("pargen.xml");
        if (!pargen.isEmpty()) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pargen);
        }
        QString error;
        QTEST(readBacnetType(config::Configuration(dir.path(), 7), &error), "expected");
        QTEST(!error.isEmpty(), "readError");
    }

    // The list handed to the tool and the text carrying it agree: split by
    // the Windows rules the text gives the list back.
    void argumentsMatchText()
    {
        const QString app = "/opt/Pragmor Tools", conf = "/opt/Pragmor Tools/PROJECTS/Plant 1";
        // Firmware and configuration without their read backs, so that "NO" also appears between
        // the set flags.
        const UpdateFlags some{true, false, true, false};
        // The mix covers all three builders, a file and folders as last argument, blanks in the
        // paths and a missing port. The '/' separator keeps a backslash from standing before a
        // closing quote.
        const QList<ToolArguments> all{
            ethernetArguments(2, "10.0.0.1", some, app, conf, '/'),
            ethernetArguments(8, "10.0.0.1", UpdateFlags{}, app, conf, '/'),
            canArguments(12, "COM4", 8, some, app, conf, '/'),
            usbArguments("COM5", 2, false, app, conf, '/'),
            usbArguments("", 0, true, app, conf, '/'),
        };
        for (const ToolArguments& a : all)
            QCOMPARE(splitWindowsCommandLine(a.text()), a.list());
        // The extra parentheses are needed: without them the macro would take the commas inside
        // the braces as separators between its own arguments.
        QCOMPARE(all[2].list(), (QStringList{"COM4", "8", "FW", "NO", "PW", "NO", app + "/MASTER/Sim32300.sim",
                                             conf + "/bin/"}));
        // The bare prefix ends in a backslash, but a blank follows it and not a quote, so
        // splitting keeps it whole.
        QCOMPARE(all[4].list().first(), QStringLiteral("\\\\.\\"));
    }

    // A backslash that ends a folder name on a system with '/' paths is part
    // of the name, not a separator.
    void backslashInFolderName()
    {
        // The separator is '/', so the folder does not yet end in one, and a slash is added after
        // the backslash.
        QCOMPARE(joinNativePath("/opt/a\\", "MASTER/x.sim", '/'), QStringLiteral("/opt/a\\/MASTER/x.sim"));
        // Here the folder already ends in the separator and no second one is added. The slash
        // inside the relative part is turned into a backslash.
        QCOMPARE(joinNativePath("C:\\P\\", "MASTER/x.sim", '\\'), QStringLiteral("C:\\P\\MASTER\\x.sim"));
        // Slashes in the folder are turned as well, and the one that closes "bin/" is kept as a
        // separator.
        QCOMPARE(joinNativePath("C:/P", "bin/", '\\'), QStringLiteral("C:\\P\\bin\\"));
    }

    // A double quote in a folder would split the command line into other
    // arguments (such as --erase-all): every dialog refuses to start its tool.
    void quoteInFolderRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("inAppDir");
        // Covers all three update paths: 2 and 7 go by Ethernet with different tools, 12 by CAN
        // and 13 by USB.
        for (int type : {2, 7, 12, 13}) {
            QTest::newRow(qPrintable(QString("type %1, ConfigDir").arg(type))) << type << false;
            QTest::newRow(qPrintable(QString("type %1, AppDir").arg(type))) << type << true;
        }
    }
    void quoteInFolderRefused()
    {
        QFETCH(int, type);
        QFETCH(bool, inAppDir);
        QTemporaryDir tmp;
        const QString app = tmp.filePath(inAppDir ? "Pragmor \" Tools" : "Pragmor Tools");
        // The configuration lies below the program folder, so a quote in the latter is in both
        // paths. In the other case the program folder has none and the configuration alone must
        // cause the refusal.
        const QString conf = app + (inAppDir ? "/PROJECTS/Plant" : "/PROJECTS/x\" --erase-all \"y");
        QVERIFY(QDir().mkpath(conf + "/bin"));
        AppState state(type, app);
        state.setConfigDir(conf);
        state.set_files();
        ToolLaunch launch;
        switch (updatePathForType(type)) {
        case UpdatePath::Ethernet: {
            // The octets are normally the user's entry. A valid address is set so that the refusal
            // can be put down to the folder.
            EthernetUpdateSession s(state);
            s.octets = QStringList{"127", "0", "0", "1"};
            launch = s.prepare();
            break;
        }
        case UpdatePath::Can: launch = CanUpdateSession(state).prepare("COM4"); break;
        case UpdatePath::Usb: launch = UsbUpdateSession(state).prepare("COM5"); break;
        }
        QVERIFY(!launch.ok());
        // The message must name the folder at fault, so the user knows which one to rename.
        QVERIFY(launch.error.contains(inAppDir ? app : conf));
        QVERIFY(launch.commandLine.isEmpty());
        // The refusal has to come before a job file is written, or a file with the broken path
        // would be left in the program folder.
        QVERIFY(!QFile::exists(QDir(app).filePath("Ethernet_Update.xml")));
        QVERIFY(!updateFolderProblem(app, conf).isEmpty());
        // The counterpart: blanks in a folder name are no reason to refuse.
        QVERIFY(updateFolderProblem("/opt/P", "/opt/P/PROJECTS/Plant 1").isEmpty());
    }

    void cliPlan()
    {
        QTemporaryDir tmp;
        const QString app = QDir(tmp.path()).absolutePath();
        CliRun cli = runPragmorCli({"update-plan", "12", app, app + "/PROJECTS/Plant 1", "COM4", "8"});
        QCOMPARE(cli.code, 0);
        QCOMPARE(cli.out,
                 app + "/CAN_32300_Update.exe\n" +
                     canCommandLine(12, "COM4", 8, UpdateFlags{}, app, app + "/PROJECTS/Plant 1") + "\n");
        cli = runPragmorCli({"update-plan", "16", app, app, "x"});
        QCOMPARE(cli.code, 2);
    }
};

QTEST_MAIN(TestCommandLines)
#include "tst_commandlines.moc"
