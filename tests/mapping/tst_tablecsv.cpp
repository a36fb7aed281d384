// Mapping tables through CSV: every table of every type exported and imported
// again is written byte for byte as it was; a refused CSV names its line and
// column and leaves the file alone; files as spreadsheet programs save them
// (";", Windows-1252, a byte-order mark, columns in another order) are read and
// what was taken is said; pragmor-cli table-export / table-import do the same.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "verifyok.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "clirun.h"
#include "configfolder.h"
#include "csv/networkcsv.h"
#include "csv/tablecsv.h"
#include "mapping/canframes.h"
#include "mapping/defoffset.h"
#include "mapping/tables.h"
#include "profibus/network.h"
#include "testslave.h"

using namespace mapping;

namespace {

// Rows that pass the checks of the tables whose fixtures hold rows for the
// engine's tests only; mnemonics with what CSV must quote.
TableData validRows(const QString& id)
{
    TableData d;
    if (id == QLatin1String("pdo"))
        d.groups = {{{"100", "2", "5", "0", "1", "", "", "", "", "", "", "0", "valve \"A\", open"},
                     {"385", "1", "3", "7", "", "", "", "", "", "", "", "100", ""}},
                    {{"200", "1", "3", "1", "", "", "", "", "", "", "", "0", "Y", "line 1\nline 2"}}};
    else if (id == QLatin1String("sdo-client"))
        d.groups = {{{"1", "4096", "0", "1", "10", "5", "0", "", "", "", "a; b"}},
                    {{"2", "4097", "1", "2", "0", "", "5", "0", "1", "", "", ""}}};
    else if (id == QLatin1String("sdo-server"))
        d.groups = {{{"8192", "1", "1", "5", "1", "", "", "", "r\"1\""}}, {{"8192", "2", "1", "5", "0", "", "", "", "w"}}};
    else if (id == QLatin1String("bacnet-client"))
        d.groups = {{{"192.168.1.10", "Analog Input", "1", "Present Value (85)", "4", "1000", "3", "0", "0", "m, 1"}},
                    {{"192.168.1.10", "Analog Output", "Real", "1", "Present Value (85)", "0", "4", "N", "Y", "1000",
                      "3", "0", "0", "m"}}};
    // Any other id leaves the groups empty, which Config takes as the sign to use the fixture file
    // instead.
    return d;
}

// A configuration of `type` with two slaves (3 with room for every fixture
// row, 5 small) and rows in each table of the type.
ConfigFolder tablesOf(ConverterType type)
{
    ConfigFolder c(type, {.folder = QStringLiteral("Plant")});
    ProfibusNetwork net(type);
    net.Devices << testSlave(3, QStringLiteral("\"Drive A\""), 244, 244)
                << testSlave(5, QStringLiteral("\"Valve\""), 8, 8);
    if (type == 11 || type == 12) {
        // Frames of both directions, a mnemonic CSV must quote.
        Device& a = net.Devices[0];
        a.Num_Rec_Frames_CAN = 2;
        a.Def_Rec_Frame_CAN[0] = {"0x181", canType11(), "2", "500", "speed, set", {"1", "2", "0", "0", "0", "0", "0", "0"}};
        a.Def_Rec_Frame_CAN[1] = {"0x1FFFF", canType29(), "1", "0", "", {"7", "0", "0", "0", "0", "0", "0", "0"}};
        a.Num_Send_Frames_CAN = 1;
        a.Def_Send_Frame_CAN[0] = {"0x201", canType11(), "8", "On Timer", "100", "all \"8\"",
                                   {"1", "2", "3", "4", "5", "6", "7", "8"}};
        Device& b = net.Devices[1];
        b.Num_Send_Frames_CAN = 1;
        b.Def_Send_Frame_CAN[0] = {"0x202", canType11(), "1", "On Data Change", "0", "v", {"8", "0", "0", "0", "0", "0", "0", "0"}};
    }
    c.writeStandInGsd(QStringLiteral("s.gsd"));
    c.saveNetwork(net);
    for (const TableSpec* spec : tableSpecsOf(type)) {
        const QByteArray bytes = readAll(QStringLiteral(PRAGMOR_FIXTURES_DIR "/%1.xml").arg(spec->id));
        const TableData valid = validRows(spec->id);
        if (!valid.groups.isEmpty())
            c.writeFile(spec->fileName, writeTable(*spec, valid));
        else if (!spec->embedded && !bytes.isEmpty())
            c.writeFile(spec->fileName, bytes);
    }
    // The offsets as the dialog writes them: every byte of every slave.
    if (type == 4 || type == 5 || type == 10) {
        DefOffsetData offsets = openDefOffset(c.configuration()).value();
        offsets.slaves[0].SL_ByteIN[5] = "20";
        offsets.slaves[0].SL_ByteIN_M[5] = "level; tank \"2\"";
        offsets.slaves[1].SL_ByteOUT[7] = "0";
        c.writeFile(defOffsetSpec().fileName, defOffsetBytes(offsets));
    }
    return c;
}

// Ends every line with CR LF, the last one too. Cells are not quoted here, so a line that needs
// quotes must bring them. An empty list would still give one line break, which is why the test for
// a missing header passes no bytes instead.
QByteArray csvOf(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Looks up the header text of a table column by way of the layout, which maps table columns to CSV
// columns, so the tests need not repeat captions.
QString captionOf(const TableSpec& spec, int group, int column)
{
    const tablecsv::Layout l = tablecsv::layoutOf(spec, {group});
    return l.header.value(l.csvColumn[group][column]);
}

}  // namespace

class TestTableCsv : public QObject {
    Q_OBJECT
private slots:
    // Runs before the data functions, which already build expected messages with LT().
    void initTestCase() { LangText::fillDefaults(); }

    void roundTripIsByteIdentical_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        int count = 0;
        for (ConverterType t = 0; t < 16; ++t)
            for (const tablecsv::Target& target : tablecsv::targets(t)) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(t).arg(target.name))) << int(t) << target.name;
                ++count;
            }
        QVERIFY(count > 0);
    }
    void roundTripIsByteIdentical()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        ConfigFolder c = tablesOf(type);
        const auto target = tablecsv::findTarget(type, name);
        QVERIFY(target);
        const QString path = c.path(target->spec->fileName);
        const QByteArray before = readAll(path);
        QVERIFY2(!before.isEmpty(), "the fixture is in place");

        const Result<tablecsv::Exported> exported = tablecsv::exportTable(c.state(), *target);
        QVERIFY_OK(exported);
        const tablecsv::Exported& out = *exported;
        QVERIFY(out.rows > 0);
        // The rows must come back from the CSV; other pages stay as they are.
        TableData emptied;
        if (target->spec == &networkcsv::offsetsSpec()) {
            DefOffsetData offsets = openDefOffset(c.configuration()).value();
            for (TSlave_DN& s : offsets.slaves)
                for (int g : target->groups())
                    (g == 0 ? s.SL_ByteIN : s.SL_ByteOUT).fill("None");
            QVERIFY(writeBytes(path, defOffsetBytes(offsets)));
        } else if (target->spec == &networkcsv::canFramesSpec()) {
            ProfibusNetwork net(type);
            QVERIFY(net.Carica_XML(c.configuration()));
            for (Device& d : net.Devices)
                for (int g : target->groups())
                    (g == 0 ? d.Num_Rec_Frames_CAN : d.Num_Send_Frames_CAN) = 0;
            QVERIFY(net.Salva_XML(c.configuration()));
        } else if (target->group >= 0) {
            const Result<TableData> read = readTable(*target->spec, c.configuration());
            QVERIFY(read.ok());
            emptied = read.value();
            emptied.groups[target->group].clear();
        }
        if (target->spec != &networkcsv::offsetsSpec() && target->spec != &networkcsv::canFramesSpec())
            QVERIFY(writeBytes(path, writeTable(*target->spec, emptied)));
        QVERIFY(readAll(path) != before);
        const QByteArray options = readAll(c.path("Profi_Opt.xml"));
        const tablecsv::Import in = tablecsv::importTable(c.state(), *target, out.csv);
        QVERIFY_OK(in.rows);
        QCOMPARE(*in.rows, out.rows);
        QCOMPARE(readAll(path), before);
        QCOMPARE(readAll(c.path("Profi_Opt.xml")), options);
    }

    // A CSV the table cannot take: the message names the line and column
    // (0: the whole line) and says why in the table's own words; the file is
    // not touched.
    void refusalNamesLineAndColumn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");  // "" for the header as exported
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("why");  // a part of the message
        const TableSpec& bdt = bdtSpec();
        const QString port = LT(bdt.groups[0].columns[bdt::Port].rangeText);
        const QString address = LT(bdt.groups[0].columns[bdt::IP_Address].rangeText);
        const QString ok = QStringLiteral("Y,10.0.0.1,255.0.0.0,47808,a");
        QStringList eleven;
        for (int i = 0; i < 11; ++i)
            eleven << ok;
        QTest::newRow("check: port out of range") << 7 << "BACnet_BDT"
            << QStringList{"", ok, "Y,10.0.0.2,255.0.0.0,99999,b"} << 3 << 4 << port;
        QTest::newRow("check: not an address") << 7 << "BACnet_BDT"
            << QStringList{"", "Y,10.0.0.300,255.0.0.0,47808,a"} << 2 << 2 << address;
        QTest::newRow("check: columns in another order") << 7 << "BACnet_BDT"
            << QStringList{"port,mnemonic,ENABLE,IP_Address,SubNet_Mask", "99999,a,Y,10.0.0.1,255.0.0.0"} << 2 << 1
            << port;
        QTest::newRow("blank line and a quoted line break before") << 7 << "BACnet_BDT"
            << QStringList{"", "Y,10.0.0.1,255.0.0.0,47808,\"two\r\nlines\"", "", "Y,10.0.0.2,255.0.0.0,70000,b"}
            << 5 << 4 << port;
        QTest::newRow("unknown column") << 7 << "BACnet_BDT"
            << QStringList{"Enable,IP_Address,SubNet_Mask,Port,Mnemonic,Remark", ok + ",x"} << 1 << 6 << "Remark";
        QTest::newRow("column twice") << 7 << "BACnet_BDT"
            << QStringList{"Enable,IP_Address,SubNet_Mask,Port,Mnemonic,port", ok + ",1"} << 1 << 6 << "port";
        QTest::newRow("column missing") << 7 << "BACnet_BDT"
            << QStringList{"Enable,IP_Address,SubNet_Mask,Port", "Y,10.0.0.1,255.0.0.0,47808"} << 1 << 0
            << captionOf(bdt, 0, bdt::Mnemonic);
        QTest::newRow("cell missing") << 7 << "BACnet_BDT" << QStringList{"", "Y,10.0.0.1,255.0.0.0,47808"} << 2 << 0
            << "4";
        QTest::newRow("quote not closed") << 7 << "BACnet_BDT"
            << QStringList{"", ok, "Y,10.0.0.1,255.0.0.0,47808,\"open"} << 3 << 0 << LT(1971);
        QTest::newRow("empty key before more rows") << 7 << "BACnet_BDT"
            << QStringList{"", "Y,,255.0.0.0,47808,a", ok} << 2 << 2 << LT(1967);
        QTest::newRow("more rows than the table holds") << 7 << "BACnet_BDT" << QStringList{""} + eleven << 12 << 0
            << "10";
        QTest::newRow("no header") << 7 << "BACnet_BDT" << QStringList{} << 1 << 0 << LT(1972);
        QTest::newRow("slave not in the network") << 15 << "MQTT_Set_Topic/MQTT_Publish"
            << QStringList{"", "t/1,N,0,Int,1,9,0,,,,Y,N,N,0,m"} << 2 << 6 << LT(1970).arg(9);
        QStringList otherPage(tablecsv::layoutOf(mqttTopicsSpec(), {0, 1}).header.size());
        otherPage[0] = QStringLiteral("MQTT_Other");
        otherPage[1] = QStringLiteral("t/1");
        QTest::newRow("page unknown") << 15 << "MQTT_Set_Topic" << QStringList{"", otherPage.join(QLatin1Char(','))}
                                      << 2 << 1 << "MQTT_Other";
        // The offsets: one line per byte of a slave.
        QTest::newRow("offsets: slave not in the network") << 5 << "DefOffset/ByteIN" << QStringList{"", "9,0,1,a"}
                                                          << 2 << 1 << LT(1970).arg(9);
        QTest::newRow("offsets: byte beyond the slave") << 5 << "DefOffset/ByteIN" << QStringList{"", "5,8,1,a"} << 2
                                                        << 2 << LT(2061).arg(8).arg(5).arg(8);
        QTest::newRow("offsets: byte given twice") << 5 << "DefOffset/ByteOUT"
                                                   << QStringList{"", "5,1,1,a", "5,1,2,b"} << 3 << 2
                                                   << LT(2062).arg(1).arg(5).arg(2);
        QTest::newRow("offsets: no position") << 5 << "DefOffset/ByteIN" << QStringList{"", "5,1,abc,a"} << 2 << 3
                                              << LT(2063).arg("abc", "None");
        QTest::newRow("offsets check: position used twice") << 5 << "DefOffset/ByteIN"
                                                            << QStringList{"", "3,0,4,", "5,0,4,"} << 3 << 3 << LT(139);
        QTest::newRow("offsets check: past the array, both pages") << 4 << "DefOffset"
            << QStringList{"Page,ID,Byte,Offset,Mnemonic", "ByteIN,3,0,1,", "Byte OUT,5,2,500,x"} << 3 << 4
            << "(0 to 499)";
        // The CAN frames: one line per frame of a slave.
        const QString rec = QStringLiteral("2.0A (11 bits),2,500,m");
        QTest::newRow("frames: slave not in the network") << 11 << "Net_Profi/Def_Rec_Frame_CAN"
            << QStringList{"", "7,0x181," + rec + ",1,2,0,0,0,0,0,0"} << 2 << 1 << LT(1970).arg(7);
        QTest::newRow("frames check: CobID out of range") << 11 << "Net_Profi/Def_Rec_Frame_CAN"
            << QStringList{"", "3,0x181," + rec + ",1,2,0,0,0,0,0,0", "3,0x800," + rec + ",1,2,0,0,0,0,0,0"} << 3 << 2
            << LT(1006);
        QTest::newRow("frames: CobID 0 ends the frames") << 12 << "Net_Profi/Def_Rec_Frame_CAN"
            << QStringList{"", "3,0," + rec + ",1,2,0,0,0,0,0,0", "3,0x181," + rec + ",1,2,0,0,0,0,0,0"} << 2 << 2
            << LT(2064).arg(0);
        QTest::newRow("frames check: byte beyond the slave") << 11 << "Net_Profi/Def_Rec_Frame_CAN"
            << QStringList{"", "3,0x181," + rec + ",1,2,0,0,0,0,0,0", "5,0x182," + rec + ",1,9,0,0,0,0,0,0"} << 3 << 8
            << "slave byte 9";
        QTest::newRow("frames check: byte not a number") << 11 << "Net_Profi/Def_Rec_Frame_CAN"
            << QStringList{"", "5,0x182," + rec + ",1,0,0,0,0,x,0,0"} << 2 << 12 << "\"x\"";
        QTest::newRow("frames check: one identifier sent by two slaves") << 11 << "Net_Profi/Def_Send_Frame_CAN"
            << QStringList{"", "3,0x201,2.0A (11 bits),1,On Data Change,0,a,1,0,0,0,0,0,0,0",
                           "5,0x202,2.0A (11 bits),1,On Data Change,0,b,1,0,0,0,0,0,0,0",
                           "5,0x201,2.0A (11 bits),1,On Data Change,0,c,1,0,0,0,0,0,0,0"}
            << 4 << 2 << "0x201";
    }
    void refusalNamesLineAndColumn()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, why);
        ConfigFolder c = tablesOf(type);
        const auto target = tablecsv::findTarget(type, name);
        QVERIFY(target);
        const tablecsv::Layout layout = tablecsv::layoutOf(*target->spec, target->groups());
        if (!lines.isEmpty() && lines.first().isEmpty())
            lines.first() = layout.header.join(QLatin1Char(','));
        const QString path = c.path(target->spec->fileName);
        const QByteArray before = readAll(path);
        const tablecsv::Import r =
            tablecsv::importTable(c.state(), *target, lines.isEmpty() ? QByteArray() : csvOf(lines));
        QVERIFY(!r.rows);
        QCOMPARE(int(r.rows.error().kind), int(ErrorKind::Refused));
        const QString message = r.rows.error().message();
        const QString place = column > 0 ? LT(1961).arg(line).arg(column).arg(QString()).section(QLatin1Char('"'), 0, 0)
                                         : LT(1962).arg(line);
        QVERIFY2(message.startsWith(place), qPrintable(message));
        QVERIFY2(message.contains(why), qPrintable(message));
        QCOMPARE(readAll(path), before);
    }

    // Files as spreadsheet programs save them.
    void readsWhatSpreadsheetsWrite_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QString>("note");
        const QByteArray header = "Enable;IP_Address;SubNet_Mask;Port;Mnemonic\r\n";
        QTest::newRow("semicolons, Windows-1252") << header + "Y;10.0.0.1;255.0.0.0;47808;K\xFChler, \x80 5\r\n"
                                                  << QStringLiteral("K\u00fchler, \u20ac 5")
                                                  << tablecsv::readNote(true, false, QLatin1Char(';'));
        QTest::newRow("UTF-8 with byte-order mark, columns swapped, LF")
            << QByteArray("\xEF\xBB\xBFMnemonic,Port,Enable,IP_Address,SubNet_Mask\n\"K\xC3\xBChler \"\"1\"\"\",47808,Y,"
                          "10.0.0.1,255.0.0.0\n")
            << QStringLiteral("K\u00fchler \"1\"") << tablecsv::readNote(false, true, QLatin1Char(','));
    }
    void readsWhatSpreadsheetsWrite()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, mnemonic);
        QFETCH(QString, note);
        ConfigFolder c = tablesOf(7);
        const tablecsv::Import r = tablecsv::importTable(c.state(), *tablecsv::findTarget(7, "BACnet_BDT"), csv);
        QVERIFY_OK(r.rows);
        QCOMPARE(r.note, note);
        const Result<TableData> read = readTable(bdtSpec(), config::Configuration(c.dir(), 7));
        QCOMPARE(read.value().groups[0].size(), 1);
        QCOMPARE(read.value().groups[0][0],
                 (QStringList{"Y", "10.0.0.1", "255.0.0.0", "47808", mnemonic}));
    }

    // The per-slave lists: rows land on the slave their column names, written
    // in network order whatever the order of the CSV.
    void perSlaveRowsGoToTheirSlave()
    {
        ConfigFolder c = tablesOf(15);
        const auto target = tablecsv::findTarget(15, "MQTT_Set_Topic/MQTT_Publish");
        QVERIFY(target);
        const tablecsv::Layout layout = tablecsv::layoutOf(*target->spec, {0});
        const QByteArray csv = csvOf({layout.header.join(QLatin1Char(',')), "t/five,N,0,Int,1,5,0,,,$VALUE$,Y,N,N,0,on 5",
                                      "t/three,N,0,Int,1,3,0,,,$VALUE$,Y,N,N,0,on 3"});
        const tablecsv::Import r = tablecsv::importTable(c.state(), *target, csv);
        QVERIFY_OK(r.rows);
        ProfibusNetwork net(15);
        QVERIFY(net.Carica_XML(c.configuration()));
        QCOMPARE(net.Devices[0].MQTT_Publish_List.size(), 1);
        QCOMPARE(net.Devices[0].MQTT_Publish_List[0].Topic, QStringLiteral("t/three"));
        QCOMPARE(net.Devices[1].MQTT_Publish_List.size(), 1);
        QCOMPARE(net.Devices[1].MQTT_Publish_List[0].Mnemonic, QStringLiteral("on 5"));
        QCOMPARE(net.Devices[0].MQTT_Subscribe_List.size(), 1);  // the other page stays
    }

    void commandLine()
    {
        ConfigFolder c = tablesOf(7);
        const QString csv = c.tempPath(QStringLiteral("bdt.csv"));
        CliRun r = runPragmorCli({"table-export", "--list", "--type", "7"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.split(QLatin1Char('\n')).contains(QStringLiteral("BACnet_SetAccess/BACnet_in_Write")),
                 qPrintable(r.out));
        // The tables kept per slave in shapes of their own are listed too.
        for (const auto& [type, name] : {std::pair{"5", "DefOffset/ByteOUT"}, std::pair{"12", "Net_Profi"},
                                         std::pair{"11", "Net_Profi/Def_Send_Frame_CAN"}}) {
            const CliRun list = runPragmorCli({"table-export", "--list", "--type", type});
            QVERIFY2(list.out.split(QLatin1Char('\n')).contains(QLatin1String(name)), qPrintable(list.out));
        }
        r = runPragmorCli({"table-export", c.dir(), "--type", "7", "--table", "BACnet_BDT", "--out", csv});
        QCOMPARE(r.code, 0);
        QVERIFY(readAll(csv).startsWith("Enable,"));
        const QByteArray before = readAll(c.path(bdtSpec().fileName));

        QVERIFY(writeBytes(csv, readAll(csv).replace("47808", "99999")));
        r = runPragmorCli({"table-import", c.dir(), "--type", "7", "--table", "BACnet_BDT", "--in", csv});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(LT(1961).arg(2).arg(4).arg(captionOf(bdtSpec(), 0, bdt::Port))), qPrintable(r.err));
        QCOMPARE(readAll(c.path(bdtSpec().fileName)), before);

        QVERIFY(writeBytes(csv, readAll(csv).replace("99999", "47810")));
        r = runPragmorCli({"table-import", c.dir(), "--type", "7", "--table", "BACnet_BDT", "--in", csv});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(tablecsv::readNote(false, false, QLatin1Char(','))), qPrintable(r.out));
        QVERIFY(readAll(c.path(bdtSpec().fileName)).contains("Port=\"47810\""));

        r = runPragmorCli({"table-import", c.dir(), "--type", "7", "--table", "PDO_Access", "--in", csv});
        QCOMPARE(r.code, 2);
    }
};

QTEST_MAIN(TestTableCsv)
#include "tst_tablecsv.moc"
