// The IEC 61850 server and MQTT client converters: the server block that is
// the whole of bank.bin, the slave table in bank1.bin and the server image at
// 0x88000 with its strings, tables and addresses. Expected bytes are put
// together here from the layouts.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include "compiler/bankdump.h"
#include "compiler/compiler.h"
#include "helper_config.h"

using namespace bank;

namespace {

// Turns an offset within the server image into the absolute address stored there. The image is
// loaded at 0x88000, so byte 1078 becomes 0x88436.
quint32 A(int offset) { return 0x88000u + quint32(offset); }

// Copies the bits of the float instead of converting its value: 0.5f has the bits 0x3F000000 and
// is stored as 00 00 00 3F. A cast to quint32 would give 0.
QByteArray f32(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    return le32(bits);
}

// The MQTT image stores many strings as address, length and the same address again. The length
// leaves out the terminating zero byte.
QByteArray triple(quint32 address, int length) { return le32(address) + le32(length) + le32(address); }

// Works on its own copy and applies the values in order, so a later one overwrites an earlier one.
// Each value must fit inside the array: one that ran past the end would make it longer and spoil
// the size check.
QByteArray put(QByteArray b, const QList<QPair<int, QByteArray>>& values)
{
    for (const auto& v : values)
        b.replace(v.first, v.second.size(), v.second);
    return b;
}

QString variable(const QString& enable, const QString& name, const QString& type, const QString& length,
                 const QString& readOnly, const QString& id, const QString& pos, const QString& bit,
                 const QString& conversion, const QString& factor, const QString& swap, const QString& swapWord)
{
    // The first arg() call fills %1 to %9 and the second the two-digit placeholders %10 to %12. Qt
    // reads %10 as one number, not as %1 followed by a zero.
    return QStringLiteral("<row Enable=\"%1\" Name=\"%2\" Type=\"%3\" Length=\"%4\" ReadOnly=\"%5\" ID_PROFIBUS=\"%6\" "
                          "Position=\"%7\" StartBit=\"%8\" Conversion=\"%9\" MultiplicationFactor=\"%10\" Swap=\"%11\" "
                          "SwapWord=\"%12\" Mnemonic=\"\"/>")
        .arg(enable, name, type, length, readOnly, id, pos, bit, conversion)
        .arg(factor, swap, swapWord);
}

}  // namespace

// The two converters share the server block but have image layouts of their own, so each has a
// test that compares whole images. The limit cases run from one table for both.
class TestSectionsServer : public QObject {
    Q_OBJECT
private slots:
    void iec61850();
    void iec61850WithoutNtpAndTls();
    void mqtt();
    void limitsWriteNothing_data();
    void limitsWriteNothing();
};

void TestSectionsServer::iec61850()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), {{"Profi_ID", "2"},
                           {"Profi_Baud", "7"},
                           {"IEC61850_Server_IP1", "10"},
                           {"IEC61850_Server_IP2", "0"},
                           {"IEC61850_Server_IP3", "0"},
                           {"IEC61850_Server_IP4", "7"},
                           {"IEC61850_Server_GAT1", "x"},
                           {"IEC61850_Server_EN_GAT", "1"},
                           {"IEC61850_Server_EN_DNS", "1"},
                           {"IEC61850_Server_DNS1", "abc"},
                           {"IEC61850_Server_DNS3", "9"},
                           {"IEC61850_Server_DNS4", "9"},
                           {"NTP_Server_URL", "pool.ntp.org"},
                           {"NTP_Poll_Time", "500"},
                           {"IEC61850_Server_Port", "10102"},
                           {"TLS_Server_Enable", "1"},
                           {"TLS_Server_Key", QString::fromUtf8("KEY\u20AC")},
                           {"TLS_Server_Key_Password", ""},
                           {"TLS_Server_Server_Certificate", "CERT"},
                           {"TLS_Server_Enable_Known_Cert", "1"},
                           {"IEC61850_Server_Password", "pw"}});
    writeText(c.path("TLS_Known_Cert.xml"),
              "<TLS_Server_Known_Cert><row Enable=\"Y\" Certificate=\"C1\" Mnemonic=\"\"/>"
              "<row Enable=\"N\" Certificate=\"C2\" Mnemonic=\"\"/><row Enable=\"Y\" Certificate=\"C3\" Mnemonic=\"\"/>"
              "</TLS_Server_Known_Cert>");
    writeText(c.path("IEC61850_Variables.xml"),
              "<IEC61850_Variables>" +
                  variable("Y", "Temp", "Float", "2", " y ", "5", "10", "", "Int to Float", "0,5", "Y", "N") +
                  variable("N", "Off", "Int", "2", "N", "3", "0", "", "None", "NONE", "N", "N") +
                  variable("Y", "Bit", "Digital (Bit)", "8", "N", "3", "1", "7", "None", "NONE", "N", "Y") +
                  variable("Y", "Cnt", "Int", "2", "N", "3", "2", "", "Float to Int", "2.5", "N", "N") +
                  "</IEC61850_Variables>");
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 14);
    QVERIFY_OK(r);

    const QByteArray block = expectedBlock({{0, le32(125000) + le32(125000)},
                                            {12, le32(9600)},
                                            {40, bytes({10, 0, 0, 7, 255, 255, 255, 0, 192, 168, 2, 1})},
                                            {52, le16(10000)},
                                            {60, le32(0x88000) + le32(500)},
                                            {129, bytes({2})},
                                            {412, le32(1500000)},
                                            {427, bytes({2})},
                                            {1420, bytes({192, 8, 9, 9}) + le32(0)},
                                            {1512, le32(0x88400)},
                                            {1596, le32(0x80000)}});
    QCOMPARE(c.bin("bank.bin"), block);
    QCOMPARE(c.bin("bank1.bin"), put(QByteArray(2560, '\0'), {{2 * 20, bytes({1})}}));

    // NTP name, header at 1024, two known certificates at 1078, three
    // variables at 1094, the empty string at 1190, then the strings.
    QByteArray image(1225, '\0');
    image = put(image, {{0, QByteArray("pool.ntp.org")},
                        {1024, le16(10102) + le32(1) + le32(A(1191)) + le32(6) + le32(0) + le32(A(1198)) + le32(4) +
                                   le32(A(1190)) + le32(0) + le32(2) + le32(0x88436) + le32(A(1203)) + le32(3) +
                                   le32(A(1094))},
                        {1078, le32(A(1206)) + le32(2) + le32(A(1209)) + le32(2)},
                        {1094, le32(A(1212)) + le32(6) + le32(10 + 5 * 65536) + le32(0) + le32(4) + le32(1) + f32(0.5f) +
                                   le16(1) + le16(1)},
                        {1126, le32(A(1217)) + le32(2) + le32(1 + 3 * 65536) + le32(7) + le32(1) + le32(0) + f32(1.0f) +
                                   le16(0) + le16(2)},
                        {1158, le32(A(1221)) + le32(4) + le32(2 + 3 * 65536) + le32(0) + le32(2) + le32(0) + f32(2.5f) +
                                   le16(2) + le16(0)},
                        {1191, QByteArray("KEY\xE2\x82\xAC") + '\0' + "CERT" + '\0' + "pw" + '\0' + "C1" + '\0' + "C3" +
                                   '\0' + "Temp" + '\0' + "Bit" + '\0' + "Cnt" + '\0'}});
    const QByteArray actual = c.bin("bank2.bin");
    QVERIFY2(actual == image, qPrintable(firstDifference(actual, image)));
    const std::initializer_list<const char*> parts{
        "NTP server name = \"pool.ntp.org\"", "known certificates 2", "certificate 2: 0x884b9, 2 bytes \"C3\"",
        "\"Temp\" type 6, slave 5 position 10 bit 0, length 4, read-only 1, factor 0.5, operation 1, options 1"};
    VERIFY_DUMP(actual, 14, "bank2.bin", parts);
    const std::initializer_list<const char*> blockParts{"DNS server                    = 192.8.9.9", ": OK"};
    VERIFY_DUMP(block, 14, "bank.bin", blockParts);
}

void TestSectionsServer::iec61850WithoutNtpAndTls()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), {{"Profi_ID", "2"},
                           {"Profi_Baud", "7"},
                           {"IEC61850_Server_EN_GAT", "0"},
                           {"IEC61850_Server_EN_DNS", "0"},
                           {"TLS_Server_Enable", "0"},
                           {"TLS_Server_Key", "ignored"},
                           {"TLS_Server_Key_Password", "ignored"},
                           {"TLS_Server_Enable_Known_Cert", "1"}});
    writeText(c.path("TLS_Known_Cert.xml"),
              "<TLS_Server_Known_Cert><row Enable=\"Y\" Certificate=\"C1\" Mnemonic=\"\"/></TLS_Server_Known_Cert>");
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 14);
    QVERIFY_OK(r);
    const QByteArray block = c.bin("bank.bin");
    QCOMPARE(block.mid(40, 12), bytes({192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}));
    QCOMPARE(block.mid(60, 8), le32(0) + le32(1000));
    QCOMPARE(block.mid(1420, 4), le32(0));
    const quint32 e = A(1078);  // no certificates, no variables
    QByteArray image(1079, '\0');
    image.replace(1024, 54, le16(102) + le32(0) + le32(e) + le32(0) + le32(0) + le32(e) + le32(0) + le32(e) + le32(0) +
                                le32(0) + le32(0x88436) + le32(0) + le32(0) + le32(A(1078)));
    QCOMPARE(c.bin("bank2.bin"), image);
}

void TestSectionsServer::mqtt()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), {{"Profi_ID", "2"},
                           {"Profi_Baud", "7"},
                           {"Ethernet_EN_GAT", "0"},
                           {"Ethernet_EN_DNS", "0"},
                           {"MQTT_Server_URL", "broker"},
                           {"MQTT_Server_Port", "8883"},
                           {"MQTT_Client_ID", ""},
                           {"MQTT_Keep_Alive", "60"},
                           {"MQTT_Clean_Session", "1"},
                           {"MQTT_WillFlag", "1"},
                           {"MQTT_Will_Topic_Name", "w"},
                           {"MQTT_Will_Message", "bye"},
                           {"MQTT_Will_Retained", "1"},
                           {"MQTT_Will_QoS", "2"},
                           {"MQTT_Username", "u"},
                           {"MQTT_Password", "p"},
                           {"TLS_Enable", "1"},
                           {"TLS_En_Server_Auth", "1"},
                           {"TLS_Server_Auth_Certificate", "SC"},
                           {"NTP_Server_URL", ""}});
    writeText(c.path("MQTT_Set_Topic.xml"),
              "<MQTT_Set_Topic><MQTT_Publish>"
              "<row Topic=\"t1\" Retained=\"y\" QoS=\"1\" DataType=\"Int\" Dimension=\"2\" ID_PROFIBUS=\"3\" "
              "Position=\"4\" IPAddress=\"\" InputTemplate=\"\" Template=\"v=$VALUE$&#13;&#10;\" OnChange=\"Y\" "
              "OnCMD=\"n\" OnTimer=\"y\" Time=\" 500 \" Mnemonic=\"first\"/>"
              "<row Topic=\"t2\" Retained=\"N\" QoS=\"0\" DataType=\"Base64\" OnTimer=\"N\" Time=\"700\" Mnemonic=\"\"/>"
              "</MQTT_Publish><MQTT_Subscribe>"
              "<row Topic=\"a/b&#13;&#10;\" QoS=\"1\" DataType=\" float \" ID_PROFIBUS=\"5\" Position=\"10\" Mnemonic=\"\"/>"
              "</MQTT_Subscribe></MQTT_Set_Topic><!--SW_VERSION = 1.000-->");
    writeNetwork(c.dir(), {DeviceXml{}});  // slave 3
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 15);
    QVERIFY_OK(r);

    const QByteArray block = expectedBlock({{0, le32(125000) + le32(125000)},
                                            {12, le32(9600)},
                                            {40, bytes({192, 168, 0, 10, 255, 255, 255, 0, 255, 255, 255, 255})},
                                            {52, le16(10000)},
                                            {129, bytes({2})},
                                            {412, le32(1500000)},
                                            {427, bytes({2})},
                                            {1420, bytes({8, 8, 8, 8}) + le32(0x88000)},
                                            {1596, le32(0x80000)}});
    QCOMPARE(c.bin("bank.bin"), block);
    const QByteArray table = c.bin("bank1.bin");
    QCOMPARE(table.mid(3 * 20, 1), bytes({5}));
    QCOMPARE(table.mid(3 * 20 + 8, 4), le32(0x80A00));

    const quint32 e = A(173);
    QByteArray header = le32(2) + le32(10) + le32(A(174)) + le16(8883) + "MQTC" + le32(0) + bytes({4}) +
                        QByteArray(12, '\0') + le16(60) + bytes({1, 1}) + "MQTW" + le32(0) + triple(A(181), 1) +
                        triple(A(183), 3) + bytes({1, 2}) + triple(A(187), 1) + triple(A(189), 1) + le32(1) +
                        le32(A(194)) + le32(A(210)) + le32(A(214)) + le32(2) + le32(A(249)) + le32(1) + le32(1) +
                        le32(A(191)) + le32(2) + le32(0) + le32(e) + le32(0) + le32(e) + le32(0) + le32(0) + le32(e) +
                        le32(e) + le32(1000);
    QCOMPARE(header.size(), 173);
    QByteArray image = header + '\0' + "broker" + '\0' + "w" + '\0' + "bye" + '\0' + "u" + '\0' + "p" + '\0' + "SC" + '\0';
    QCOMPARE(image.size(), 194);
    image += triple(A(206), 3) + "a/b" + '\0' + le32(1);
    image += le32(10 + 5 * 65536) + le32(4) + le32(2) + le32(A(241)) + le32(e) + le32(0) + le16(0) + bytes({0});
    image += QByteArray("$VALUE$") + '\0';
    QCOMPARE(image.size(), 249);
    image += le32(A(347)) + triple(A(353), 2) + bytes({1}) + le32(1) + le32(e) + le32(A(356)) + le32(0) +
             le32(4 + 3 * 65536) + le16(2) + le16(1) + le32(500) + le32(5);
    image += le32(e) + triple(A(366), 2) + bytes({0}) + le32(0) + le32(e) + le32(A(369)) + le32(0) + le32(0) + le16(4) +
             le16(3) + le32(0) + le32(0);
    image += QByteArray("first") + '\0' + "t1" + '\0' + "v=$VALUE$" + '\0' + "t2" + '\0' + "$VALUE$" + '\0';
    const QByteArray actual = c.bin("bank2.bin");
    QVERIFY2(actual == image, qPrintable(firstDifference(actual, image)));
    const std::initializer_list<const char*> parts{
        "server \"broker\" port 8883", "subscribe 1: topic \"a/b\" (3 bytes), QoS 1, slave 5 position 10, length 4, type 2",
        "publish 1: \"first\" topic \"t1\" (2 bytes), retained 1, QoS 1, template \"v=$VALUE$\", slave 3 position 4, "
        "length 2, type 1, timer 500, options 5"};
    VERIFY_DUMP(actual, 15, "bank2.bin", parts);
}

// Each row breaks one limit or rule and lists the texts the error must contain. An empty extraKey
// or file means that nothing is added, so unused columns do no harm.
void TestSectionsServer::limitsWriteNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("extraKey");
    QTest::addColumn<QString>("extraValue");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected");  // parts of the error, "|"-separated
    QString rows;
    const QString longTemplate(4000, QLatin1Char('x'));
    for (int i = 0; i < 30; ++i)
        rows += QStringLiteral("<row Topic=\"t\" Template=\"%1\"/>").arg(longTemplate);
    // 174 + 30 * 49 bytes of table, then about 4007 bytes per row.
    QTest::newRow("MQTT image beyond 100000 bytes")
        << 15 << "" << "" << "MQTT_Set_Topic.xml" << "<M><MQTT_Publish>" + rows + "</MQTT_Publish><MQTT_Subscribe/></M>"
        << "MQTT_Publish row 25|100000";
    QString vars;
    const QString longName(3000, QLatin1Char('n'));
    for (int i = 0; i < 40; ++i)
        vars += variable("Y", longName, "Int", "2", "N", "3", "0", "", "None", "NONE", "N", "N");
    // Header, 40 records of 32 bytes and the empty string take 54 + 1280 + 1 bytes from offset
    // 1024, 2359 in all. Each name adds 3001, so 32 names reach 98391 and the 33rd gives 101392.
    QTest::newRow("IEC 61850 image beyond 100000 bytes")
        << 14 << "" << "" << "IEC61850_Variables.xml" << "<V>" + vars + "</V>" << "IEC61850_Variables.xml, row 33|100000";
    // The name has the 1024 bytes in front of the header to itself, and its zero byte needs one of
    // them. 1023 characters are therefore the longest name that fits.
    QTest::newRow("NTP server name of 1024 characters")
        << 14 << "NTP_Server_URL" << QString(1024, QLatin1Char('a')) << "" << "" << "NTP_Server_URL|1023";
    QTest::newRow("IEC 61850 length not a number")
        << 14 << "" << "" << "IEC61850_Variables.xml"
        << "<V>" + variable("Y", "v", "Int", "two", "N", "3", "0", "", "None", "NONE", "N", "N") + "</V>"
        << "IEC61850_Variables.xml, row 1|Length|\"two\"";
}

void TestSectionsServer::limitsWriteNothing()
{
    QFETCH(int, type);
    QFETCH(QString, extraKey);
    QFETCH(QString, extraValue);
    QFETCH(QString, file);
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    ConfigFolder c = newConfiguration();
    Keys keys{{"Profi_ID", "2"}, {"Profi_Baud", "7"}};
    if (!extraKey.isEmpty())
        keys << qMakePair(extraKey, extraValue);
    writePargen(c.dir(), keys);
    if (!file.isEmpty())
        writeText(c.path(file), xml);
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), type);
    QVERIFY(!r.ok());
    for (const QString& part : expected.split('|'))
        QVERIFY2(errorText(r).contains(part), qPrintable(errorText(r)));
    QVERIFY(c.binFiles().isEmpty());
}

// Creates a main() without a GUI. The moc file is included below it because the test class with
// Q_OBJECT lives in this source file.
QTEST_GUILESS_MAIN(TestSectionsServer)
#include "tst_sections_server.moc"
