// The second images of the EtherNet/IP and DeviceNet converters (offset map),
// the CANopen converters (six SDO/PDO tables and their counts in the
// parameter block) and the CAN converters (frame records and their count).
// Expected bytes are put together here from the record layouts.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "compiler/bankdump.h"
#include "compiler/compiler.h"
#include "helper_config.h"

using namespace bank;

namespace {

// Returns a fresh list on each call, so a test may append keys of its own without affecting the
// others.
Keys baseKeys()
{
    Keys k{{"Profi_ID", "2"}, {"Profi_Baud", "7"}, {"Eth_EN_GAT", "0"}, {"CAN_Baud", "4"}};
    // Each pass adds three keys, so the list ends with 4 + 4 * 3 = 16 entries. Key numbers start
    // at 1: the first pass adds Eth_IP1, Eth_SM1 and Eth_GAT1.
    for (int i = 1; i <= 4; ++i)
        k << qMakePair(QStringLiteral("Eth_IP%1").arg(i), QStringLiteral("10"))
          << qMakePair(QStringLiteral("Eth_SM%1").arg(i), QStringLiteral("255"))
          << qMakePair(QStringLiteral("Eth_GAT%1").arg(i), QStringLiteral("1"));
    return k;
}

// Builds one network entry; fields not set here keep the defaults of DeviceXml. The byte counts
// matter to the tests because positions and map rows are checked against them. The extra text
// carries further XML, such as the CAN frame definitions.
DeviceXml slave(int id, int numInp, int numOut, const QString& extra = {})
{
    DeviceXml d;
    d.id = id;
    d.numInp = QString::number(numInp);
    d.numOut = QString::number(numOut);
    d.extra = extra;
    return d;
}

// The place of a row in the list is the byte number within the slave, and the offset is the target
// entry. {"10", "None"} therefore sends byte 0 to entry 10 and leaves byte 1 unmapped.
QString rows(const QStringList& offsets)
{
    QString x;
    for (const QString& o : offsets)
        x += QStringLiteral("<row Offset=\"%1\" Mnemonic=\"\"/>").arg(o);
    return x;
}

// A node holds no slave address. Nodes are matched with slaves by their order, so the first node
// belongs to the first slave in the network file.
QString node(const QStringList& in, const QStringList& out)
{
    return QStringLiteral("<Nodo_DNET><ByteIN>%1</ByteIN><ByteOUT>%2</ByteOUT></Nodo_DNET>").arg(rows(in), rows(out));
}

// A 32-byte CANopen record: given bytes over a zero record whose eight
// position words are 0xFFFF unless overwritten.
QByteArray canopenRecord(const QList<QPair<int, QByteArray>>& values)
{
    QByteArray r(32, '\0');
    // The position words fill bytes 12 to 27. A PDO uses them from byte 12, an SDO only the last
    // four from byte 20, so in an SDO record bytes 12 to 19 stay 0xFF.
    for (int i = 0; i < 8; ++i)
        r.replace(12 + 2 * i, 2, le16(0xFFFF));
    // Applied after the defaults, so given values win. Each value replaces as many bytes as it is
    // long, which keeps the record at 32 bytes as long as offset plus length does not exceed 32.
    for (const auto& v : values)
        r.replace(v.first, v.second.size(), v.second);
    return r;
}

// Builds one row for either PDO direction. The tail holds the attributes in which the two differ:
// TimeOut for a receive row, Send_Time and On_Change for a transmit row.
QString pdoRow(const QString& cob, const QString& dim, const QString& id, const QStringList& addresses,
               const QString& tail)
{
    QString x = QStringLiteral("<row COB-ID=\"%1\" Dimension=\"%2\" PROFIBUS_ID=\"%3\"").arg(cob, dim, id);
    // QStringList::value() gives an empty string past the end of the list, so a caller may pass
    // fewer than eight addresses; at() would assert there. The attributes are numbered from 1:
    // addresses.value(0) becomes Address_B1.
    for (int i = 0; i < 8; ++i)
        x += QStringLiteral(" Address_B%1=\"%2\"").arg(i + 1).arg(addresses.value(i));
    return x + " " + tail + " Mnemonic=\"m\"/>";
}

}  // namespace

// Qt Test runs the private slots as test functions. A slot named like a test with _data added is
// not a test itself: it fills the table of rows, and the test then runs once for each row.
// Renaming one of the pair breaks the link.
class TestSectionsCan : public QObject {
    Q_OBJECT
private slots:
    void offsetMap_data();
    void offsetMap();
    void offsetMapWithoutFileIsAllFF_data();
    void offsetMapWithoutFileIsAllFF();
    void canopenImage();
    void canopenOverflowWritesNothing_data();
    void canopenOverflowWritesNothing();
    void canopenAttributeNotANumber();
    void canFrames();
    void canFrameOverflowWritesNothing();
};

void TestSectionsCan::offsetMap_data()
{
    QTest::addColumn<int>("type");
    // Entries count from 0, so a limit of 500 still admits entry 499, while a limit of 455 ends at
    // entry 454. The offsets 499 and 454 in the test are chosen to sit on these two edges.
    QTest::addColumn<bool>("highEntryKept");  // entry 499 within the limit
    QTest::newRow("EtherNet/IP, 500 entries") << 4 << true;
    QTest::newRow("DeviceNet, 455 entries") << 5 << false;
    QTest::newRow("DeviceNet (CAN update), 455 entries") << 10 << false;
}

void TestSectionsCan::offsetMap()
{
    QFETCH(int, type);
    QFETCH(bool, highEntryKept);
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), baseKeys());
    writeNetwork(c.dir(), {slave(3, 4, 2), slave(7, 1, 0)});
    // Slave 3: five input rows for four input bytes (the fifth is not
    // mapped), an output beyond every limit; slave 7 overwrites entry 10.
    // A third node has no slave and maps nothing.
    writeText(c.path("DefOffset.xml"),
              "<Define_Offset>" + node({"10", "None", "499", "454", "12"}, {"0", "600"}) + node({"10"}, {}) +
                  node({"20"}, {"21"}) + "</Define_Offset>");
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), type);
    QVERIFY_OK(r);
    QByteArray expected(2048, char(0xFF));
    expected.replace(2 * 10, 2, bytes({7, 0}));
    if (highEntryKept)
        expected.replace(2 * 499, 2, bytes({3, 2}));
    expected.replace(2 * 454, 2, bytes({3, 3}));  // bytes 908-909
    expected.replace(1024 + 0, 2, bytes({3, 0}));
    const QByteArray actual = c.bin("bank2.bin");
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));
    const std::initializer_list<const char*> parts{"byte  10 = slave 7, byte 0", "byte 454 = slave 3, byte 3",
                                                   "byte   0 = slave 3, byte 0"};
    VERIFY_DUMP(actual, type, "bank2.bin", parts);
}

void TestSectionsCan::offsetMapWithoutFileIsAllFF_data()
{
    QTest::addColumn<int>("type");
    for (int t : {4, 5, 10})
        QTest::addRow("type %d", t) << t;
}

void TestSectionsCan::offsetMapWithoutFileIsAllFF()
{
    QFETCH(int, type);
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), baseKeys());
    writeNetwork(c.dir(), {slave(3, 4, 2)});
    QVERIFY(CompileConfiguration(c.dir(), type).ok());
    QCOMPARE(c.bin("bank2.bin"), QByteArray(2048, char(0xFF)));
}

void TestSectionsCan::canopenImage()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), baseKeys());
    writeNetwork(c.dir(), {slave(3, 4, 8)});
    writeText(c.path("PDO_Access.xml"),
              "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO>" +
                  pdoRow("513", "3", "3", {"0", "1", "9", "5", "", "", "", ""}, "TimeOut=\"100\"") +
                  "</Receive_PDO><Transmit_PDO>" +
                  pdoRow("400", "2", "9", {"0", "1"}, "Send_Time=\"1\" On_Change=\"N\"") +  // no slave 9
                  pdoRow("385", "2", "3", {"3", "4"}, "Send_Time=\"50\" On_Change=\"Y\"") +
                  "</Transmit_PDO></PROFIBUS_Master_to_PDO_CANopen>");
    writeText(c.path("SDO_Server_Access.xml"),
              "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read>"
              "<row Index=\"8192\" SubIndex=\"1\" NByte=\"2\" PROFIBUS_ID=\"3\" Address_B1=\"0\" Address_B2=\"1\" "
              "Address_B3=\"\" Address_B4=\"x\" Mnemonic=\"\"/></SDO_Read><SDO_Write/>"
              "</PROFIBUS_Master_to_SDO_Server_CANopen>");
    writeText(c.path("SDO_Client_Access.xml"),
              "<PROFIBUS_Master_to_SDO_Client_CANopen><SDO_Read/><SDO_Write>"
              "<row Device_ID=\"5\" Index=\"0x2001\" SubIndex=\"0\" NByte=\"4\" Poll_Time=\"100\" On_Change=\"Y\" "
              "PROFIBUS_ID=\"3\" Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"2\" Address_B4=\"4\" Mnemonic=\"\"/>"
              "</SDO_Write></PROFIBUS_Master_to_SDO_Client_CANopen>");
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 8);
    QVERIFY_OK(r);

    QByteArray expected;
    const QByteArray unused = canopenRecord({});
    const auto table = [&](int records, const QList<QByteArray>& used) {
        for (int i = 0; i < records; ++i)
            expected += i < used.size() ? used.at(i) : unused;
    };
    // SDO server read: positions checked against the 4 input bytes, NByte 2
    // uses two of them.
    table(512, {canopenRecord({{4, le16(8192)}, {6, bytes({1})}, {20, le16(0)}, {22, le16(1)}, {28, bytes({2, 0, 3})}})});
    table(512, {});
    table(256, {});
    // SDO client write: input size 4, so position 4 is out of range.
    table(256, {canopenRecord({{4, le16(0x2001)},
                               {7, bytes({5})},
                               {8, le32(100)},
                               {20, le16(0) + le16(1) + le16(2) + le16(0xFFFF)},
                               {28, bytes({4, 3, 3})}})});
    // Receive PDO: output size 8; dimension 3 uses three positions, 9 is out of range.
    table(128, {canopenRecord({{0, le32(513)}, {8, le32(100)}, {12, le16(0) + le16(1) + le16(0xFFFF)}, {28, bytes({3, 0, 3})}})});
    // Transmit PDO: the row of slave 9 is left out; input size 4.
    table(128, {canopenRecord({{0, le32(385)}, {8, le32(50)}, {12, le16(3) + le16(0xFFFF)}, {28, bytes({2, 3, 3})}})});
    const QByteArray image = c.bin("bank2.bin");
    QVERIFY2(image == expected, qPrintable(firstDifference(image, expected)));

    const std::initializer_list<const char*> parts{
        "index 0x2000 sub 1, node 0, poll 0, bytes 2, mode 0, slave 3, positions 0 1 - -",
        "index 0x2001 sub 0, node 5, poll 100, bytes 4, mode 3, slave 3, positions 0 1 2 -",
        "COB-ID 0x201, time-out 100, dimension 3, mode 0, slave 3, positions 0 1 - - - - - -",
        "COB-ID 0x181, send time 50, dimension 2, mode 3, slave 3"};
    VERIFY_DUMP(image, 8, "bank2.bin", parts);
    // The six counts in the parameter block, then the fixed table addresses.
    const QByteArray block = c.bin("bank.bin").left(2048);
    QCOMPARE(block.mid(420, 24), le32(1) + le32(0) + le32(0) + le32(1) + le32(1) + le32(1));
    QCOMPARE(block.mid(472, 24), le32(0x56000) + le32(0x5A000) + le32(0x5E000) + le32(0x60000) + le32(0x62000) + le32(0x63000));
}

void TestSectionsCan::canopenOverflowWritesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("limit");
    // Repeats one valid row n times. Each case goes one row over its limit, so the number of rows
    // is the only thing that can be rejected.
    const auto many = [](int n, const QString& row) {
        QString x;
        for (int i = 0; i < n; ++i)
            x += row;
        return x;
    };
    const QString pdo = pdoRow("1", "1", "3", {"0"}, "TimeOut=\"0\"");
    QTest::newRow("receive PDO") << "PDO_Access.xml"
                                 << "<R><Receive_PDO>" + many(129, pdo) + "</Receive_PDO><Transmit_PDO/></R>"
                                 << "Receive_PDO row 129" << 128;
    // Both SDO cases overflow only one of the two tables in their file and leave the other empty,
    // so the message has to name the right one.
    const QString server = "<row Index=\"8192\" SubIndex=\"0\" NByte=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"0\"/>";
    QTest::newRow("SDO server write") << "SDO_Server_Access.xml"
                                      << "<R><SDO_Read/><SDO_Write>" + many(513, server) + "</SDO_Write></R>"
                                      << "SDO_Write row 513" << 512;
    const QString client =
        "<row Device_ID=\"1\" Index=\"8192\" SubIndex=\"0\" NByte=\"1\" Poll_Time=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"0\"/>";
    QTest::newRow("SDO client read") << "SDO_Client_Access.xml"
                                     << "<R><SDO_Read>" + many(257, client) + "</SDO_Read><SDO_Write/></R>"
                                     << "SDO_Read row 257" << 256;
}

void TestSectionsCan::canopenOverflowWritesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, xml);
    QFETCH(QString, where);
    QFETCH(int, limit);
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), baseKeys());
    writeNetwork(c.dir(), {slave(3, 4, 4)});
    writeText(c.path(file), xml);
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 13);
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains(file) && errorText(r).contains(where) && errorText(r).contains(QString::number(limit)),
             qPrintable(errorText(r)));
    QVERIFY(c.binFiles().isEmpty());
}

void TestSectionsCan::canopenAttributeNotANumber()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), baseKeys());
    writeNetwork(c.dir(), {slave(3, 4, 4)});
    writeText(c.path("PDO_Access.xml"), "<R><Receive_PDO/><Transmit_PDO>" +
                                            pdoRow("1", "1", "3", {"0"}, "Send_Time=\"soon\" On_Change=\"N\"") +
                                            "</Transmit_PDO></R>");
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 8);
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains("Transmit_PDO row 1") && errorText(r).contains("Send_Time") && errorText(r).contains("\"soon\""),
             qPrintable(errorText(r)));
    QVERIFY(c.binFiles().isEmpty());
}

namespace {

// All values are passed as text, so a test can also write a COB-ID that is not a number. The
// dimension is separate from the number of DefByte elements, which lets the two disagree.
QString recFrame(const QString& cob, const QString& typeCob, const QString& dim, const QString& timeout,
                 const QStringList& defBytes)
{
    QString x = QStringLiteral("<Def_Rec_Frame_CAN><Cob_ID>%1</Cob_ID><Type_Cob>%2</Type_Cob><Dimension>%3</Dimension>"
                               "<TimeOut>%4</TimeOut><Menmonic>m</Menmonic>")
                    .arg(cob, typeCob, dim, timeout);
    // The placeholder %1 occurs twice in the pattern, and arg() replaces both, so the opening and
    // closing tags get the same number.
    for (int i = 0; i < defBytes.size(); ++i)
        x += QStringLiteral("<DefByte%1>%2</DefByte%1>").arg(i + 1).arg(defBytes.at(i));
    return x + "</Def_Rec_Frame_CAN>";
}

// Unlike recFrame, it takes the dimension from the length of defBytes. A null sendType leaves the
// SendType element out altogether, while an empty but non-null string would write an empty
// element.
QString sendFrame(const QString& cob, const QString& sendType, const QString& period, const QStringList& defBytes)
{
    QString x = QStringLiteral("<Def_Send_Frame_CAN><Cob_ID>%1</Cob_ID><Type_Cob>2.0A (11 bits)</Type_Cob>"
                               "<Dimension>%2</Dimension>%3<SendFrame>%4</SendFrame>")
                    .arg(cob)
                    .arg(defBytes.size())
                    .arg(sendType.isNull() ? QString() : "<SendType>" + sendType + "</SendType>", period);
    for (int i = 0; i < defBytes.size(); ++i)
        x += QStringLiteral("<DefByte%1>%2</DefByte%1>").arg(i + 1).arg(defBytes.at(i));
    return x + "</Def_Send_Frame_CAN>";
}

// The expected 32-byte record: three 32-bit words, four single bytes, eight map bytes and eight
// zero bytes. dir is 0 for a receive frame and 1 for a send frame; map entries not given become
// 0xFF.
QByteArray frame(quint32 cob, quint32 period, quint32 timeout, int slave, int dir, int dim, const QList<int>& map)
{
    QByteArray r = le32(cob) + le32(period) + le32(timeout) + bytes({slave, dir, dim, 0});
    for (int i = 0; i < 8; ++i)
        r += char(i < map.size() ? map.at(i) : 0xFF);
    return r + QByteArray(8, '\0');
}

}  // namespace

void TestSectionsCan::canFrames()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), baseKeys());
    const QString frames3 =
        "<Send_in_Broadcast>1</Send_in_Broadcast>"
        "<Num_Rec_Frames_CAN>2</Num_Rec_Frames_CAN><Def_Rec_Frames_CAN>" +
        recFrame("0x100", " 2.0B (29 bits) ", "2", "500", {"1", "0", "8"}) +
        recFrame("abc", "2.0A (11 bits)", "1", "5", {"1"}) +         // not a number: left out
        recFrame("7", "2.0A (11 bits)", "1", "5", {"1"}) +           // beyond the count
        "</Def_Rec_Frames_CAN><Num_Send_Frames_CAN>3</Num_Send_Frames_CAN><Def_Send_Frames_CAN>" +
        sendFrame("16", " on DATA change ", "100", {"3"}) + sendFrame("17", "On Timer", "250", {"2", "0"}) +
        sendFrame("18", QString(), "250", {"1"}) +  // no SendType: on data change
        "</Def_Send_Frames_CAN>";
    writeNetwork(c.dir(), {slave(3, 4, 8, frames3), slave(9, 1, 1)});
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 11);
    QVERIFY_OK(r);

    QByteArray expected = frame(0x80000100, 0, 500, 3, 0, 2, {0, 0xFF, 7}) + frame(16, 0, 0, 3, 1, 1, {2}) +
                          frame(17, 250, 0, 3, 1, 2, {1, 0xFF}) + frame(18, 0, 0, 3, 1, 1, {0});
    expected += QByteArray(32768 - expected.size(), '\0');
    const QByteArray image = c.bin("bank_can.bin");
    QVERIFY2(image == expected, qPrintable(firstDifference(image, expected)));

    const std::initializer_list<const char*> parts{
        "receive frame, COB-ID 0x100 (2.0B, 29 bits), time-out 500 ms, slave 3, 2 byte(s), slave bytes (0-based) 0 - 7",
        "send frame, COB-ID 0x11 (2.0A, 11 bits), sent every 250 ms", "4 record(s) in use"};
    VERIFY_DUMP(image, 11, "bank_can.bin", parts);
    const QByteArray bank = c.bin("bank.bin");
    QCOMPARE(bank.mid(36, 4), le32(5));  // frame definitions counted, the unreadable one included
    QCOMPARE(bank.at(2048 + 3 * 20 + 1), char(0));  // broadcast option not used by the CAN converters
}

void TestSectionsCan::canFrameOverflowWritesNothing()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), baseKeys());
    QList<DeviceXml> devices;
    for (int s = 0; s < 21; ++s) {  // 21 x 50 = 1050 frames
        QString x = "<Num_Rec_Frames_CAN>50</Num_Rec_Frames_CAN><Def_Rec_Frames_CAN>";
        for (int f = 0; f < 50; ++f)
            x += recFrame(QString::number(f), "2.0A (11 bits)", "1", "0", {"1"});
        devices << slave(10 + s, 1, 1, x + "</Def_Rec_Frames_CAN>");
    }
    writeNetwork(c.dir(), devices);
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 12);
    QVERIFY(!r.ok());
    // Frame 1025 is the 25th frame of the 21st slave.
    QVERIFY2(errorText(r).contains("slave element 21") && errorText(r).contains("receive frame 25") && errorText(r).contains("1024"),
             qPrintable(errorText(r)));
    QVERIFY(c.binFiles().isEmpty());
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc file has to be
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSectionsCan)
#include "tst_sections_can.moc"
