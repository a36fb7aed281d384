// Data offsets (types 4, 5, 10) and CAN frames (types 11, 12): opening the
// offsets against the network, their check and file; the frame checks, what
// the frame table takes back, the byte assignments and their check.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "verifyok.h"
#include "app/langtext.h"
#include "mapping/defoffset.h"
#include "mapping/tableengine.h"
#include "profibus/network.h"
#include "profibus/slavecanframes.h"
#include "xml/xmldoc.h"

using namespace mapping;

// Lets a list of these slaves be stored in a test data column and fetched again. It stands outside
// the unnamed namespace because the macro has to be used at global scope.
Q_DECLARE_METATYPE(mapping::TSlave_DN)

namespace {

// CAN frames and the flag for modules read from the device keep their defaults, and tests that
// need them set them afterwards.
Device slave(int id, int in, int out)
{
    Device d;
    d.ID = id;
    d.Num_Inp = in;
    d.Num_Out = out;
    d.Model_N = QStringLiteral("M%1").arg(id);
    d.Nome_GDS = QStringLiteral("s.gsd");
    return d;
}

void writeNetwork(const QString& dir, int type, const QList<Device>& devices)
{
    ProfibusNetwork net(type);
    net.Devices = devices;
    QVERIFY(net.Salva_XML(config::Configuration(dir, type)));
}

// The byte counts are taken from the lists, so they cannot disagree with them. One empty mnemonic
// is added per byte, because positions and mnemonics are parallel lists.
TSlave_DN offsets(int id, QStringList in, QStringList out)
{
    TSlave_DN s;
    s.ID = id;
    s.ByteIN = int(in.size());
    s.ByteOUT = int(out.size());
    s.SL_ByteIN = in;
    s.SL_ByteOUT = out;
    for (int i = 0; i < in.size(); ++i)
        s.SL_ByteIN_M.append(QString());
    for (int i = 0; i < out.size(); ++i)
        s.SL_ByteOUT_M.append(QString());
    return s;
}

}  // namespace

class TestOffsetsCanFrames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void offsetCheck_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<TSlave_DN>>("slaves");
        QTest::addColumn<int>("maxIn");
        QTest::addColumn<QString>("message");
        const QString none = "None";
        QTest::newRow("no duplicates")
            << 5 << QList<TSlave_DN>{offsets(5, {"0", "1", none}, {"0"}), offsets(7, {"2"}, {"1"})} << 455 << QString();
        QTest::newRow("None repeats freely")
            << 5 << QList<TSlave_DN>{offsets(5, {none, none}, {none}), offsets(7, {none}, {})} << 455 << QString();
        QTest::newRow("same position as input and output")
            << 4 << QList<TSlave_DN>{offsets(5, {"10"}, {"10"})} << 500 << QString();
        QTest::newRow("input position used twice, DeviceNet")
            << 5 << QList<TSlave_DN>{offsets(5, {none, none, none, "10"}, {}), offsets(7, {"10"}, {})} << 455
            << LT(139) + "\n\r(" + LT(143) + "5" + LT(144) + "3" + LT(145) + "7" + LT(146) + "0)";
        QTest::newRow("input position used twice, EtherNet/IP")
            << 4 << QList<TSlave_DN>{offsets(5, {"3", "3"}, {})} << 500
            << LT(140) + "\n\r(" + LT(143) + "5" + LT(144) + "0" + LT(145) + "5" + LT(146) + "1)";
        QTest::newRow("output position used twice")
            << 10 << QList<TSlave_DN>{offsets(5, {}, {"4"}), offsets(6, {}, {"4"})} << 455
            << LT(141) + "\n\r(" + LT(143) + "5" + LT(144) + "0" + LT(145) + "6" + LT(146) + "0)";
        QTest::newRow("position at the array size")
            << 5 << QList<TSlave_DN>{offsets(5, {"0", "10"}, {})} << 10 << LT(1876).arg(5).arg(1).arg(10).arg(10).arg(9);
        QTest::newRow("last position of the array") << 5 << QList<TSlave_DN>{offsets(5, {"9"}, {})} << 10 << QString();
        QTest::newRow("negative position")
            << 4 << QList<TSlave_DN>{offsets(5, {"-1"}, {})} << 500 << LT(1876).arg(5).arg(0).arg(-1).arg(500).arg(499);
    }
    void offsetCheck()
    {
        QFETCH(int, type);
        QFETCH(QList<TSlave_DN>, slaves);
        QFETCH(int, maxIn);
        QFETCH(QString, message);
        DefOffsetData data;
        data.maxIn = maxIn;
        data.maxOut = 455;
        data.slaves = slaves;
        QCOMPARE(errorText(Check_Data(type, data)), message);
    }

    void arraySizesAndChoices()
    {
        QTemporaryDir dir;
        int in = 0, out = 0;
        readArraySizes(config::Configuration(dir.path(), 5), in, out);
        QCOMPARE(in, 455);
        readArraySizes(config::Configuration(dir.path(), 4), in, out);
        QCOMPARE(out, 500);
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("pargen.xml"),
                                           "<Par_Gen><DN_Num_Byte_IN>10</DN_Num_Byte_IN><DN_Num_Byte_OUT>x</DN_Num_Byte_OUT></Par_Gen>"));
        readArraySizes(config::Configuration(dir.path(), 10), in, out);
        QCOMPARE(in, 10);
        QCOMPARE(out, 455);
        QCOMPARE(positionChoices(in), (QStringList{"None", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    }

    // The stored file is applied by position; what no longer fits is said once.
    void openAgainstTheNetwork()
    {
        QTemporaryDir dir;
        writeNetwork(dir.path(), 5, {slave(5, 3, 1), slave(7, 1, 0)});
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("DefOffset.xml"),
                                           "<Define_Offset>"
                                           "<Nodo_DNET><ByteIN><row Offset=\"1\" Mnemonic=\"a\"/><row Offset=\"2\"/></ByteIN>"
                                           "<ByteOUT><row Offset=\"0\"/><row Offset=\"5\"/></ByteOUT></Nodo_DNET>"
                                           "<Nodo_DNET><ByteIN><row Offset=\"3\"/></ByteIN><ByteOUT/></Nodo_DNET>"
                                           "<Nodo_DNET><ByteIN><row Offset=\"4\"/></ByteIN><ByteOUT/></Nodo_DNET>"
                                           "</Define_Offset>"));
        const Result<DefOffsetData> opened = openDefOffset(config::Configuration(dir.path(), 5));
        QVERIFY_OK(opened);
        const DefOffsetData& d = *opened;
        QCOMPARE(d.slaves.size(), 2);
        QCOMPARE(d.slaves[0].SL_ByteIN, (QStringList{"1", "2", "None"}));  // byte 2 is new
        QCOMPARE(d.slaves[0].SL_ByteIN_M, (QStringList{"a", "", ""}));
        QCOMPARE(d.slaves[0].SL_ByteOUT, QStringList{"0"});                // the stored byte 1 is gone
        QCOMPARE(d.slaves[1].SL_ByteIN, QStringList{"3"});
        QCOMPARE(d.changes.size(), 5);  // heading, two count lines, the dropped slave, footer
        QVERIFY(d.changes.contains(LT(1879).arg(3)));
        QVERIFY(d.changes.contains(LT(1880).arg(1).arg(5).arg(2).arg(3)));
        QVERIFY(d.changes.contains(LT(1881).arg(1).arg(5).arg(2).arg(1)));

        // A matching file opens without a word, and writes back the same bytes.
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("DefOffset.xml"), defOffsetBytes(d)));
        const DefOffsetData again = openDefOffset(config::Configuration(dir.path(), 5)).value();
        QVERIFY(again.changes.isEmpty());
        QCOMPARE(defOffsetBytes(again), defOffsetBytes(d));
    }

    // "0x10" is byte 16 for the compile: the dialog shows 16 and the check
    // finds it used twice.
    void hexadecimalOffsetReadOnce()
    {
        QTemporaryDir dir;
        writeNetwork(dir.path(), 5, {slave(5, 1, 0), slave(7, 1, 0)});
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("DefOffset.xml"),
                                           "<Define_Offset>"
                                           "<Nodo_DNET><ByteIN><row Offset=\"0x10\"/></ByteIN><ByteOUT/></Nodo_DNET>"
                                           "<Nodo_DNET><ByteIN><row Offset=\" 16\"/></ByteIN><ByteOUT/></Nodo_DNET>"
                                           "</Define_Offset>"));
        const DefOffsetData d = openDefOffset(config::Configuration(dir.path(), 5)).value();
        QCOMPARE(d.slaves[0].SL_ByteIN, QStringList{"16"});
        QCOMPARE(d.slaves[1].SL_ByteIN, QStringList{"16"});
        QCOMPARE(textNumberOf(Check_Data(5, d)), 139);
        QCOMPARE(offsetPosition("0x10"), std::optional<qint64>(16));
        QCOMPARE(offsetPosition("None"), std::nullopt);
    }

    // Fill reads the positions as the check and the compile do: "0x10" is
    // position 16, both as a position another byte holds and as the one
    // the run starts from.
    void fillReadsPositionsAsTheCheck_data()
    {
        QTest::addColumn<QStringList>("first");   // slave 5's positions
        QTest::addColumn<QStringList>("second");  // slave 7's, before its fill
        QTest::addColumn<QStringList>("filled");  // slave 7's after; empty: refused
        QTest::addColumn<QString>("message");
        const QString none = "None";
        QTest::newRow("start decimal") << QStringList{none, none} << QStringList{"16", none} << QStringList{"16", "17"}
                                       << QString();
        QTest::newRow("start hexadecimal") << QStringList{none, none} << QStringList{"0x10", none}
                                           << QStringList{"16", "17"} << QString();
        QTest::newRow("start with blanks") << QStringList{none, none} << QStringList{" 16 ", none}
                                           << QStringList{"16", "17"} << QString();
        QTest::newRow("taken in hexadecimal") << QStringList{"0x10", none} << QStringList{"16", none} << QStringList{}
                                              << LT(2055).arg(16).arg(17).arg(16).arg(5).arg(0);
        QTest::newRow("free run past a hexadecimal one")
            << QStringList{"0x1", none} << QStringList{none, none} << QStringList{"2", "3"} << QString();
    }
    void fillReadsPositionsAsTheCheck()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, filled);
        QFETCH(QString, message);
        DefOffsetData data;
        data.maxIn = 40;
        data.maxOut = 40;
        data.slaves = {offsets(5, first, {}), offsets(7, second, {})};
        const Result<void> r = fillPositions(data, 1, false, 0, 1);
        QCOMPARE(errorText(r), message);
        QCOMPARE(data.slaves[1].SL_ByteIN, filled.isEmpty() ? second : filled);
        if (r.ok())
            QVERIFY2(Check_Data(5, data).ok(), qPrintable(errorText(Check_Data(5, data))));
    }

    // A DefByte element the file does not have names no byte, as for the
    // compile; an empty one is not a number, and the check refuses the frame.
    void canByteAssignmentsAsCompiled()
    {
        QTemporaryDir dir;
        Device d = slave(9, 4, 2);
        d.Num_Rec_Frames_CAN = 2;
        d.Def_Rec_Frame_CAN[0] = {"100", canType11(), "1", "0", ""};
        d.Def_Rec_Frame_CAN[1] = {"101", canType11(), "1", "0", ""};
        d.Def_Rec_Frame_CAN[0].Def_Byte[0] = "2";
        d.Def_Rec_Frame_CAN[1].Def_Byte[2] = "7";
        writeNetwork(dir.path(), 12, {d});
        const QString path = dir.filePath("Net_Profi.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray x = f.readAll();
        f.close();
        // No DefByte element that names no byte; the second frame's DefByte3 empty.
        for (int b = 1; b <= 8; ++b)
            x.replace(QStringLiteral("<DefByte%1>0</DefByte%1>").arg(b).toUtf8(), QByteArray());
        QVERIFY(x.contains("<DefByte3>7</DefByte3>"));
        x.replace("<DefByte3>7</DefByte3>", "<DefByte3></DefByte3>");
        QVERIFY(xmlio::writeFileAtomically(path, x));
        ProfibusNetwork net(12);
        QVERIFY(net.Carica_XML(config::Configuration(dir.path(), 12)));
        const Device& read = net.Devices.at(0);
        QCOMPARE(read.Def_Rec_Frame_CAN[0].Def_Byte[7], QString("0"));
        QCOMPARE(read.Def_Rec_Frame_CAN[1].Def_Byte[2], QString());
        Device first = read;
        first.Num_Rec_Frames_CAN = 1;
        QVERIFY(checkCanFrames({first}).ok());
        QCOMPARE(errorText(checkCanFrames({read})), LT(1930).arg(9).arg(LT(990)).arg(2).arg(3).arg(""));
        QCOMPARE(canFrameByte(""), std::nullopt);
        QCOMPARE(canFrameByte("0x10"), std::optional<qint64>(16));
    }

    void canFrameCheck_data()
    {
        QTest::addColumn<bool>("send");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("message");
        const QString a = canType11(), b = canType29();
        // The start of each expected message: the text for the direction followed by the row,
        // counted from 1.
        const QString r = LT(1004) + "1", s = LT(1052) + "1";
        QTest::newRow("2.0A 2047") << false << QStringList{"2047", a, "8", "0", ""} << QString();
        QTest::newRow("2.0A 0x7FF") << false << QStringList{"0x7FF", a, "1", "100", ""} << QString();
        // Eleven bits reach up to 2047, so 2048 is the first CobID refused. For 29 bits the limit
        // is 536870911, tried with its neighbour below.
        QTest::newRow("2.0A 2048") << false << QStringList{"2048", a, "8", "0", ""} << r + LT(1006);
        QTest::newRow("2.0B 536870911") << false << QStringList{"536870911", b, "8", "0", ""} << QString();
        QTest::newRow("2.0B 536870912") << false << QStringList{"536870912", b, "8", "0", ""} << r + LT(1007);
        // The type is compared without regard to case or outer spaces.
        QTest::newRow("type in other case") << false << QStringList{"100", " 2.0a (11 BITS) ", "8", "0", ""} << QString();
        QTest::newRow("no type") << false << QStringList{"100", " ", "8", "0", ""} << r + LT(1005);
        QTest::newRow("unknown type") << false << QStringList{"100", "CAN FD", "8", "0", ""} << r + LT(1005);
        // A CobID that is no number gets the same message as one out of range for the type.
        QTest::newRow("CobID no number") << false << QStringList{"abc", a, "8", "0", ""} << r + LT(1006);
        // Send rows have six cells: the send mode comes before the time, where receive rows have
        // the timeout directly.
        QTest::newRow("negative CobID") << true << QStringList{"-1", b, "8", "On Timer", "0", ""} << s + LT(1055);
        QTest::newRow("dimension 0") << false << QStringList{"1", a, "0", "0", ""} << r + LT(1008);
        QTest::newRow("dimension 9") << true << QStringList{"1", a, "9", "On Timer", "0", ""} << s + LT(1056);
        QTest::newRow("timeout too long") << false << QStringList{"1", a, "8", "10000001", ""} << r + LT(1009);
        // The time is required even when the mode is not "On Timer".
        QTest::newRow("timer send empty") << true << QStringList{"1", a, "8", "On Data Change", "", ""} << s + LT(1057);
        // The highest time accepted. The receive row above fails with one more.
        QTest::newRow("timer send 10000000") << true << QStringList{"1", a, "8", "On Timer", "10000000", ""} << QString();
    }
    void canFrameCheck()
    {
        QFETCH(bool, send);
        QFETCH(QStringList, row);
        QFETCH(QString, message);
        const TableSpec& spec = send ? canSendFramesSpec() : canReceiveFramesSpec();
        // One page holding one row, so the row number in the message is 1.
        const auto e = checkTable(spec, TableData{{{row}}}, CheckContext{});
        QCOMPARE(e ? e->message() : QString(), message);
    }

    void noNumberInRow50IsRefused()
    {
        Rows rows;
        for (int i = 0; i < 49; ++i)
            rows.append({QString::number(i + 1), canType11(), "8", "0", ""});
        rows.append({"x", canType11(), "8", "0", ""});
        const auto e = checkTable(canReceiveFramesSpec(), TableData{{rows}}, CheckContext{});
        QVERIFY(e);
        QCOMPARE(e->where.row, 50);
    }

    // The frames go back up to the first CobID of 0; the byte assignments stay
    // with the frame positions.
    void takeBackKeepsAssignmentsByPosition()
    {
        Device d = slave(4, 8, 8);
        d.Num_Rec_Frames_CAN = 3;
        for (int i = 0; i < 3; ++i) {
            d.Def_Rec_Frame_CAN[i] = {QString::number(100 + i), canType11(), "2", "0", "f"};
            d.Def_Rec_Frame_CAN[i].Def_Byte[0] = QString::number(i + 1);
        }
        Rows rows = canFrameRows(d, false);
        QCOMPARE(rows.size(), 3);
        rows.removeFirst();  // "Delete Row" on the first frame
        // Frames 101 and 102 move up one place but the assignments do not: frame 101 had slave
        // byte 2 and now has the 1 that belonged to frame 100.
        applyCanFrameRows(d, false, rows);
        QCOMPARE(d.Num_Rec_Frames_CAN, 2);
        QCOMPARE(d.Def_Rec_Frame_CAN[0].Cob_ID, QString("101"));
        QCOMPARE(d.Def_Rec_Frame_CAN[1].Cob_ID, QString("102"));
        QCOMPARE(d.Def_Rec_Frame_CAN[0].Def_Byte[0], QString("1"));
        QCOMPARE(d.Def_Rec_Frame_CAN[1].Def_Byte[0], QString("2"));

        // The 0 in the second row ends the list, so the valid CobID 7 behind it is dropped and one
        // frame remains.
        applyCanFrameRows(d, false, {{"5", canType11(), "1", "0", ""}, {"0", canType11(), "1", "0", ""},
                                     {"7", canType11(), "1", "0", ""}});
        QCOMPARE(d.Num_Rec_Frames_CAN, 1);
    }

    void byteChoices()
    {
        Device d = slave(4, 3, 2);
        // A receive frame fills the slave's outputs, 2 here, and a send frame is filled from its
        // inputs, 3 here.
        QCOMPARE(canByteChoices(d, false), (QStringList{"None", "1", "2"}));
        QCOMPARE(canByteChoices(d, true), (QStringList{"None", "1", "2", "3"}));
        d.Mod_Conf_readed_from_Slave = true;
        // With the modules read from the device, the byte counts of the slave no longer limit the
        // list: "None" plus 244 bytes.
        QCOMPARE(canByteChoices(d, false).size(), 245);
    }

    // Receive frame of Dimension 1 on a slave with 2 output bytes; CAN byte
    // `at` (0-based) names slave byte `byte`.
    void assignmentsPastTheSlave_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("byte");
        QTest::addColumn<bool>("fromDevice");
        QTest::addColumn<bool>("ok");
        QTest::newRow("last output byte") << 0 << "2" << false << true;
        QTest::newRow("past the output bytes") << 0 << "3" << false << false;
        QTest::newRow("past, in a byte not in use") << 1 << "3" << false << true;
        QTest::newRow("modules read from the device") << 0 << "200" << true << true;
        QTest::newRow("None") << 0 << "0" << false << true;
    }
    void assignmentsPastTheSlave()
    {
        QFETCH(int, at);
        QFETCH(QString, byte);
        QFETCH(bool, fromDevice);
        QFETCH(bool, ok);
        Device d = slave(9, 4, 2);
        d.Mod_Conf_readed_from_Slave = fromDevice;
        d.Num_Rec_Frames_CAN = 1;
        d.Def_Rec_Frame_CAN[0] = {"100", canType11(), "1", "0", ""};
        d.Def_Rec_Frame_CAN[0].Def_Byte[at] = byte;
        const Result<void> r = checkCanFrames({d});
        QCOMPARE(r.ok(), ok);
        if (!ok)
            QCOMPARE(errorText(r), LT(1883).arg(9).arg(LT(990)).arg(1).arg(1).arg(3).arg(2));
    }

    void storedFramesAreCheckedPerSlave()
    {
        Device a = slave(3, 1, 1), b = slave(8, 1, 1);
        b.Num_Send_Frames_CAN = 1;
        b.Def_Send_Frame_CAN[0] = {"2048", canType11(), "1", "On Timer", "10", ""};
        const Result<void> r = checkCanFrames({a, b});
        QCOMPARE(errorText(r), LT(1884).arg(8) + LT(1052) + "1" + LT(1054));
    }
};

// A QCoreApplication is enough without widgets, so these tests run without a display.
QTEST_GUILESS_MAIN(TestOffsetsCanFrames)
#include "tst_offsets_canframes.moc"
