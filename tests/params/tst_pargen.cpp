// pargen.xml: the file each converter type writes, what the reader makes of
// missing or unusable elements, and the checks run on OK.

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "verifyok.h"
#include "params/pargen.h"
#include "xml/xmldoc.h"

namespace {

QStringList octets(const QString& prefix, const QString& suffix = {})
{
    return {prefix + "1" + suffix, prefix + "2" + suffix, prefix + "3" + suffix, prefix + "4" + suffix};
}

QStringList ipsm()
{
    return octets("Eth_IP") + octets("Eth_SM");
}

QStringList gatBlock()
{
    return QStringList{"Eth_EN_GAT"} + octets("Eth_GAT");
}

// The element order each converter type writes, stated independently of the key table.
QStringList expectedOrder(int type, int bacnetType = 0)
{
    const QStringList profi{"Profi_ID", "Profi_Baud"};
    const QStringList canopen{"CANopen_ID", "CANopen_Baud", "CANopen_Set_Operational", "CANopen_Net_Operational",
                              "CANopen_Delay", "CANopen_SDO_Timeout"};
    const QStringList dn{"DN_ID_Device", "DN_Baud", "DN_Num_Byte_IN", "DN_Num_Byte_OUT"};
    switch (type) {
    case 0:
        return profi + QStringList{"Modbus_Baud", "Modbus_Parity", "Modbus_Answer_Delay", "Modbus_Slave_READ_INPUT_REG"} + ipsm();
    case 1:
        return profi + ipsm() + gatBlock() + QStringList{"Eth_PORT", "Modbus_TCP_Slave_READ_INPUT_REG"};
    case 2:
    case 3:
        return profi + ipsm() + gatBlock() + QStringList{"Eth_PORT"} + octets("Eth_IP", "_Dest") + QStringList{"Eth_PORT_Dest"};
    case 4:
        return profi + ipsm() + gatBlock() + QStringList{"Eth_PORT", "Num_Byte_IN", "Num_Byte_OUT"};
    case 5:
        return profi + dn + ipsm();
    case 6:
        return profi + ipsm() + gatBlock() +
               QStringList{"Eth_PORT", "Profinet_Name_Of_Station", "PROFINET_ENABLE_DIAGNOSTIC", "PROFINET_ENABLE_EXTENDED_DIAGNOSTIC"};
    case 7: {
        QStringList l = profi + QStringList{"BACnet_Type"} + ipsm() + gatBlock() +
                        QStringList{"Eth_PORT", "BACnet_Device_Name", "BACnet_Device_Identifier"};
        if (bacnetType == 0)
            l << "BACnet_Desc_Chars_Limit";
        l << "BACnet_EN_BBMD" << "BACnet_EN_FDR" << "BACnet_Ser_Baudrate" << "BACnet_Ser_Parity" << "BACnet_Ser_ID"
          << "BACnet_Ser_NAME_STA" << "BACnet_Ser_Max_Master" << "BACnet_Ser_Max_Info_Frames" << "BACnet_Ser_DEV_IDE"
          << "BACnet_Ser_Network";
        if (bacnetType == 1)
            l << "BACnet_Desc_Chars_Limit";
        return l;
    }
    case 8:
        return profi + canopen + ipsm();
    case 9:
        return profi + QStringList{"BACnet_Master_Type"} + ipsm() + gatBlock() +
               QStringList{"Eth_PORT", "BACnet_Master_Device_Name", "BACnet_Master_Device_Instance",
                           "BACnet_Master_Ser_Device_Name", "BACnet_Master_Ser_Baudrate", "BACnet_Master_Ser_Parity",
                           "BACnet_Master_Ser_ID", "BACnet_Master_Ser_Max_Master", "BACnet_Master_Ser_Max_Info_Frames"};
    case 10:
        return profi + dn;
    case 11:
        return profi + QStringList{"CAN_Baud"} + ipsm();
    case 12:
        return profi + QStringList{"CAN_Baud"};
    case 13:
        return profi + canopen;
    case 14: {
        const QString p = "IEC61850_Server_";
        return profi + octets(p + "IP") + octets(p + "SM") + QStringList{p + "EN_GAT"} + octets(p + "GAT") +
               QStringList{p + "EN_DNS"} + octets(p + "DNS") +
               QStringList{p + "Port", p + "Password", "TLS_Server_Enable", "TLS_Server_Key", "TLS_Server_Key_Password",
                           "TLS_Server_Server_Certificate", "TLS_Server_Root_Certificate",
                           "TLS_Server_Enable_Known_Cert", "NTP_Server_URL", "NTP_Poll_Time"};
    }
    case 15:
        return profi +
               QStringList{"MQTT_Server_URL", "MQTT_Server_Port", "MQTT_Client_ID", "MQTT_Keep_Alive", "MQTT_Clean_Session",
                           "MQTT_WillFlag", "MQTT_Will_Topic_Name", "MQTT_Will_Message", "MQTT_Will_Retained",
                           "MQTT_Will_QoS", "MQTT_Username", "MQTT_Password", "MQTT_ASync_Send_Time"} +
               octets("Ethernet_IP") + octets("Ethernet_SM") + octets("Ethernet_GAT") + QStringList{"Ethernet_EN_GAT"} +
               octets("Ethernet_DNS") +
               QStringList{"Ethernet_EN_DNS", "TLS_Enable", "TLS_En_Server_Auth", "TLS_Server_Auth_Certificate",
                           "TLS_En_Client_Auth", "TLS_Client_Auth_Certificate", "TLS_Client_Auth_Key",
                           "TLS_Client_Auth_Key_Password", "NTP_Server_URL", "NTP_Poll_Time"};
    }
    return {};
}

// Element names of a written file in document order.
QStringList elementsOf(const QByteArray& bytes)
{
    const Result<xmlio::Document> l = xmlio::parse(bytes, "mem");
    QStringList names;
    for (QDomElement e = l->root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// "Field=value;Field=value" applied over the no-file defaults of `type`.
pargen::Values valuesWith(int type, const QString& edits)
{
    pargen::Values v = pargen::defaults(type, true);
    for (const QString& pair : edits.split(';', Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf('=');
        v.set(pair.left(eq), pair.mid(eq + 1));
    }
    return v;
}

}  // namespace

class TestPargen : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void fileLayout();
    void readerDefaults_data();
    void readerDefaults();
    void fixedPortsAndDescriptionLimit();
    void multiLineTextsKept();
    void unusableFiles();
    void writeFailureReported();
    void checks_data();
    void checks();
    void groupsShown();
    void controlCharacterRefused_data();
    void controlCharacterRefused();
};

void TestPargen::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("bacnetType");
    for (int t = 0; t < 16; ++t)
        QTest::addRow("type %d", t) << t << 0;
    QTest::addRow("type 7 MS/TP") << 7 << 1;
    QTest::addRow("type 9 MS/TP") << 9 << 1;
}

void TestPargen::roundTrip()
{
    QFETCH(int, type);
    QFETCH(int, bacnetType);
    QTemporaryDir dir;
    const QString path = dir.filePath("pargen.xml");
    pargen::Values v = pargen::defaults(type, true);
    if (type == 7)
        v.set("BACnet_Type", QString::number(bacnetType));
    if (type == 9)
        v.set("BACnet_Master_Type", QString::number(bacnetType));
    const config::Configuration configuration(dir.path(), type);
    QVERIFY_OK(pargen::write(configuration, v));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(elementsOf(bytes), expectedOrder(type, bacnetType));

    const Result<pargen::Values> r = pargen::read(configuration);
    QVERIFY_OK(r);
    QCOMPARE(r->map(), v.map());
    // Writing what was read gives the same bytes.
    QCOMPARE(pargen::toBytes(type, *r), bytes);
}

void TestPargen::fileLayout()
{
    const QByteArray bytes = pargen::toBytes(0, pargen::defaults(0, true));
    QVERIFY2(bytes.startsWith("<Par_Gen>"), bytes.left(40).constData());
    QVERIFY(bytes.trimmed().endsWith("<!--SW_VERSION = 1.502-->"));
    QVERIFY(bytes.contains("<Modbus_Slave_READ_INPUT_REG>1</Modbus_Slave_READ_INPUT_REG>"));
    QVERIFY(pargen::toBytes(15, pargen::defaults(15, true)).trimmed().endsWith("<!--SW_VERSION = 1.000-->"));

    // The comment is the document's last child, after the root.
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(bytes)));
    QVERIFY(doc.lastChild().isComment());
    QCOMPARE(doc.lastChild().nodeValue(), QString("SW_VERSION = 1.502"));
    QCOMPARE(doc.firstChild().nodeName(), QString("Par_Gen"));

    // Type 9 with its BACnet client settings (the keys the client access table reads).
    const pargen::Values nine = pargen::defaults(9, true);
    QCOMPARE(nine.value("BACnet_Master_Type"), QString("0"));
    QCOMPARE(nine.value("BACnet_Master_Device_Name"), QString("bacnet_name1"));
    QCOMPARE(nine.value("Eth_PORT"), QString("47808"));
    QCOMPARE(pargen::defaults(14, true).value("NTP_Server_URL"), QString("pool.ntp.org"));
}

void TestPargen::readerDefaults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("content");  // empty: no file
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    const QByteArray bare = "<Par_Gen><Profi_ID>7</Profi_ID></Par_Gen>";
    QTest::newRow("no file: input registers on") << 0 << QByteArray() << "Modbus_Slave_READ_INPUT_REG" << "1";
    QTest::newRow("missing element: input registers off") << 0 << bare << "Modbus_Slave_READ_INPUT_REG" << "0";
    QTest::newRow("TCP no file") << 1 << QByteArray() << "Modbus_TCP_Slave_READ_INPUT_REG" << "1";
    QTest::newRow("TCP missing") << 1 << bare << "Modbus_TCP_Slave_READ_INPUT_REG" << "0";
    QTest::newRow("station name no file") << 6 << QByteArray() << "Profinet_Name_Of_Station" << "devicename1";
    QTest::newRow("station name missing") << 6 << bare << "Profinet_Name_Of_Station" << "DeviceName1";
    QTest::newRow("number kept as text") << 0 << bare << "Profi_ID" << "7";
    QTest::newRow("missing number") << 2 << bare << "Eth_PORT_Dest" << "10001";
    QTest::newRow("baud not a number") << 0 << QByteArray("<Par_Gen><Profi_Baud>fast</Profi_Baud></Par_Gen>")
                                       << "Profi_Baud" << "10";
    QTest::newRow("baud outside the list") << 0 << QByteArray("<Par_Gen><Profi_Baud>11</Profi_Baud></Par_Gen>")
                                           << "Profi_Baud" << "10";
    QTest::newRow("baud read") << 0 << QByteArray("<Par_Gen><Profi_Baud>4</Profi_Baud></Par_Gen>") << "Profi_Baud" << "4";
    QTest::newRow("XML declaration first")
        << 0 << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Par_Gen><Modbus_Answer_Delay>15</Modbus_Answer_Delay></Par_Gen>")
        << "Modbus_Answer_Delay" << "15";
    QTest::newRow("flag only exactly 1") << 1 << QByteArray("<Par_Gen><Eth_EN_GAT>01</Eth_EN_GAT></Par_Gen>")
                                         << "Eth_EN_GAT" << "0";
    QTest::newRow("flag 1") << 1 << QByteArray("<Par_Gen><Eth_EN_GAT>1</Eth_EN_GAT></Par_Gen>") << "Eth_EN_GAT" << "1";
    QTest::newRow("TLS flag as a number") << 14 << QByteArray("<Par_Gen><TLS_Server_Enable>01</TLS_Server_Enable></Par_Gen>")
                                          << "TLS_Server_Enable" << "1";
    QTest::newRow("TLS flag not a number") << 15 << QByteArray("<Par_Gen><TLS_Enable>yes</TLS_Enable></Par_Gen>")
                                           << "TLS_Enable" << "0";
    QTest::newRow("empty text kept") << 15 << QByteArray("<Par_Gen><MQTT_Server_Port/></Par_Gen>") << "MQTT_Server_Port" << "";
    QTest::newRow("send time kept") << 15 << QByteArray("<Par_Gen><MQTT_ASync_Send_Time>12</MQTT_ASync_Send_Time></Par_Gen>")
                                    << "MQTT_ASync_Send_Time" << "12";
    QTest::newRow("both description boxes from one value")
        << 7 << QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>")
        << "BACnet_Ser_Desc_Chars_Limit" << "1";
}

void TestPargen::readerDefaults()
{
    QFETCH(int, type);
    QFETCH(QByteArray, content);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("pargen.xml");
    if (!content.isEmpty())
        QVERIFY(xmlio::writeFileAtomically(path, content));
    const Result<pargen::Values> r = pargen::read(config::Configuration(dir.path(), type));
    QCOMPARE(r.ok(), !content.isEmpty());
    if (!r)
        QCOMPARE(int(r.error().kind), int(ErrorKind::Missing));
    QCOMPARE(pargen::valuesOr(r, type).value(field), expected);
}

void TestPargen::fixedPortsAndDescriptionLimit()
{
    // Type 4 always writes 44818, whatever the file held.
    const Result<pargen::Values> r4 = pargen::parse(4, "<Par_Gen><Eth_PORT>1234</Eth_PORT></Par_Gen>", "mem");
    QCOMPARE(r4->value("Eth_PORT"), QString("44818"));
    pargen::Values v4 = *r4;
    v4.set("Eth_PORT", "999");
    QVERIFY(pargen::toBytes(4, v4).contains("<Eth_PORT>44818</Eth_PORT>"));

    // Type 7: the description limit comes from the box of the chosen BACnet type.
    pargen::Values v7 = pargen::defaults(7, true);
    v7.set("BACnet_Type", "1");
    v7.setFlag("BACnet_Desc_Chars_Limit", false);
    v7.setFlag("BACnet_Ser_Desc_Chars_Limit", true);
    const QByteArray mstp = pargen::toBytes(7, v7);
    QCOMPARE(elementsOf(mstp).last(), QString("BACnet_Desc_Chars_Limit"));
    QCOMPARE(elementsOf(mstp).count("BACnet_Desc_Chars_Limit"), 1);
    QVERIFY(mstp.contains("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"));
    v7.set("BACnet_Type", "0");
    const QByteArray ip = pargen::toBytes(7, v7);
    QVERIFY(ip.contains("<BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit>"));
    QCOMPARE(elementsOf(ip).indexOf("BACnet_Desc_Chars_Limit"), elementsOf(ip).indexOf("BACnet_Device_Identifier") + 1);
}

void TestPargen::multiLineTextsKept()
{
    pargen::Values v = pargen::defaults(14, true);
    const QString key = "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n  indented & <odd>\n-----END PRIVATE KEY-----";
    v.set("TLS_Server_Key", key);
    v.set("IEC61850_Server_Password", "p\"w'd <&>");
    const Result<pargen::Values> r = pargen::parse(14, pargen::toBytes(14, v), "mem");
    QCOMPARE(r->value("TLS_Server_Key"), key);
    QCOMPARE(r->value("IEC61850_Server_Password"), QString("p\"w'd <&>"));
}

void TestPargen::unusableFiles()
{
    const Result<pargen::Values> bad = pargen::parse(0, "<Par_Gen><Profi_ID>3</Prof", "pargen.xml");
    QVERIFY(!bad);
    QCOMPARE(int(bad.error().kind), int(ErrorKind::Malformed));
    QVERIFY(bad.error().message().contains("pargen.xml"));
    // Missing-element defaults, not the no-file ones.
    QCOMPARE(pargen::valuesOr(bad, 0).value("Modbus_Slave_READ_INPUT_REG"), QString("0"));
}

void TestPargen::writeFailureReported()
{
    QTemporaryDir dir;
    const Result<void> written = pargen::write(config::Configuration(dir.filePath("no/such/folder"), 0), pargen::defaults(0, true));
    QVERIFY(!written);
    QVERIFY(!written.error().message().isEmpty());
}

void TestPargen::checks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("edits");
    QTest::addColumn<int>("message");  // -1: every check passes

    for (int t = 0; t < 16; ++t)
        QTest::addRow("type %d defaults pass", t) << t << QString() << -1;

    // PROFIBUS address, first of all
    QTest::newRow("id 0") << 0 << "Profi_ID=0" << 68;
    QTest::newRow("id 126") << 3 << "Profi_ID=126" << 68;
    QTest::newRow("id letters") << 12 << "Profi_ID=abc" << 68;
    QTest::newRow("id empty") << 10 << "Profi_ID=" << 68;
    QTest::newRow("id 125") << 0 << "Profi_ID=125" << -1;
    QTest::newRow("id before delay") << 0 << "Profi_ID=0;Modbus_Answer_Delay=x" << 68;
    // Modbus answer delay (64-bit)
    QTest::newRow("delay 4294967296") << 0 << "Modbus_Answer_Delay=4294967296" << 69;
    QTest::newRow("delay 4294967295") << 0 << "Modbus_Answer_Delay=4294967295" << -1;
    QTest::newRow("delay letters") << 0 << "Modbus_Answer_Delay=12ms" << 69;
    QTest::newRow("delay negative") << 0 << "Modbus_Answer_Delay=-1" << 69;
    QTest::newRow("delay before program port") << 0 << "Modbus_Answer_Delay=x;Eth_IP1=256" << 69;
    // programming port, last
    QTest::newRow("type 0 ip1") << 0 << "Eth_IP1=256" << 70;
    QTest::newRow("type 0 sm4") << 0 << "Eth_SM4=-1" << 77;
    QTest::newRow("type 5 ip2") << 5 << "Eth_IP2=300" << 71;
    QTest::newRow("type 5 DeviceNet before program port") << 5 << "DN_ID_Device=64;Eth_IP1=256" << 93;
    QTest::newRow("type 8 sm1") << 8 << "Eth_SM1=256" << 74;
    QTest::newRow("type 8 CANopen before program port") << 8 << "CANopen_SDO_Timeout=100001;Eth_IP1=256" << 409;
    QTest::newRow("type 11 ip4") << 11 << "Eth_IP4=256" << 73;
    QTest::newRow("type 11 sm3") << 11 << "Eth_SM3=x" << 76;
    // Ethernet address, mask, gateway (gateway checked even when unused)
    QTest::newRow("type 1 ip2") << 1 << "Eth_IP2=256" << 71;
    QTest::newRow("type 1 gateway unused still checked") << 1 << "Eth_EN_GAT=0;Eth_GAT3=300" << 80;
    QTest::newRow("type 1 address before port") << 1 << "Eth_IP2=256;Eth_PORT=70000" << 71;
    QTest::newRow("type 4 gateway 1") << 4 << "Eth_GAT1=-5" << 78;
    QTest::newRow("type 6 mask 2") << 6 << "Eth_SM2=256" << 75;
    QTest::newRow("type 7 gateway 4") << 7 << "Eth_GAT4=256" << 81;
    QTest::newRow("type 9 gateway 1") << 9 << "Eth_GAT1=256" << 78;
    // ports
    QTest::newRow("type 1 port 10000") << 1 << "Eth_PORT=10000" << 83;
    QTest::newRow("type 1 port 70000") << 1 << "Eth_PORT=70000" << 82;
    QTest::newRow("type 2 port 65535") << 2 << "Eth_PORT=65535" << -1;
    QTest::newRow("type 6 port 34963") << 6 << "Eth_PORT=34963" << 96;
    QTest::newRow("type 7 port 10000") << 7 << "Eth_PORT=10000" << 405;
    QTest::newRow("type 7 port 65536") << 7 << "Eth_PORT=65536" << 405;
    QTest::newRow("type 9 port 10000") << 9 << "Eth_PORT=10000" << 405;
    // companion board
    QTest::newRow("type 2 companion ip3") << 2 << "Eth_IP3_Dest=256" << 86;
    QTest::newRow("type 3 companion ip4") << 3 << "Eth_IP4_Dest=999" << 87;
    QTest::newRow("type 2 companion port = port") << 2 << "Eth_PORT_Dest=502" << 89;
    QTest::newRow("type 2 companion port 70000") << 2 << "Eth_PORT_Dest=70000" << 88;
    QTest::newRow("type 3 companion port 10000") << 3 << "Eth_PORT_Dest=10000" << 90;
    QTest::newRow("type 2 port before companion") << 2 << "Eth_PORT=10000;Eth_IP1_Dest=300" << 83;
    // EtherNet/IP
    QTest::newRow("type 4 in 501") << 4 << "Num_Byte_IN=501" << 91;
    QTest::newRow("type 4 out 501") << 4 << "Num_Byte_OUT=501" << 92;
    QTest::newRow("type 4 out 500") << 4 << "Num_Byte_OUT=500;Num_Byte_IN=0" << -1;
    // DeviceNet
    QTest::newRow("type 10 id 64") << 10 << "DN_ID_Device=64" << 93;
    QTest::newRow("type 10 in 456") << 10 << "DN_Num_Byte_IN=456" << 94;
    QTest::newRow("type 5 out 456") << 5 << "DN_Num_Byte_OUT=456" << 95;
    // BACnet server, both groups whatever the type
    QTest::newRow("type 7 hidden MS/TP MAC 200") << 7 << "BACnet_Type=0;BACnet_Ser_ID=200" << 1098;
    QTest::newRow("type 7 identifier 65537") << 7 << "BACnet_Device_Identifier=65537" << 406;
    QTest::newRow("type 7 identifier 65536") << 7 << "BACnet_Device_Identifier=65536" << -1;
    QTest::newRow("type 7 hidden identifier under MS/TP") << 7 << "BACnet_Type=1;BACnet_Device_Identifier=x" << 406;
    QTest::newRow("type 7 max master 0") << 7 << "BACnet_Ser_Max_Master=0" << 1099;
    QTest::newRow("type 7 info frames 101") << 7 << "BACnet_Ser_Max_Info_Frames=101" << 1100;
    QTest::newRow("type 7 instance 4194304") << 7 << "BACnet_Ser_DEV_IDE=4194304" << 1101;
    QTest::newRow("type 7 network 65535") << 7 << "BACnet_Ser_Network=65535" << 1102;
    QTest::newRow("type 7 MAC before network") << 7 << "BACnet_Ser_Network=0;BACnet_Ser_ID=128" << 1098;
    // BACnet client
    QTest::newRow("type 9 instance") << 9 << "BACnet_Master_Device_Instance=4194304" << 1101;
    QTest::newRow("type 9 hidden MAC") << 9 << "BACnet_Master_Type=0;BACnet_Master_Ser_ID=128" << 1098;
    QTest::newRow("type 9 max master") << 9 << "BACnet_Master_Ser_Max_Master=128" << 1099;
    QTest::newRow("type 9 info frames") << 9 << "BACnet_Master_Ser_Max_Info_Frames=0" << 1100;
    // CANopen
    QTest::newRow("type 8 id 0") << 8 << "CANopen_ID=0" << 407;
    QTest::newRow("type 8 delay 300 unused") << 8 << "CANopen_Net_Operational=0;CANopen_Delay=300" << -1;
    QTest::newRow("type 13 delay 300 used") << 13 << "CANopen_Net_Operational=1;CANopen_Delay=300" << 408;
    QTest::newRow("type 13 timeout letters") << 13 << "CANopen_SDO_Timeout=abc" << 409;
    // IEC 61850 server
    QTest::newRow("type 14 ip2") << 14 << "IEC61850_Server_IP2=256" << 1121;
    QTest::newRow("type 14 sm3") << 14 << "IEC61850_Server_SM3=256" << 1126;
    QTest::newRow("type 14 gateway off 999") << 14 << "IEC61850_Server_EN_GAT=0;IEC61850_Server_GAT1=999" << -1;
    QTest::newRow("type 14 gateway on 999") << 14 << "IEC61850_Server_EN_GAT=1;IEC61850_Server_GAT1=999" << 1128;
    QTest::newRow("type 14 dns off") << 14 << "IEC61850_Server_DNS4=300" << -1;
    QTest::newRow("type 14 dns on") << 14 << "IEC61850_Server_EN_DNS=1;IEC61850_Server_DNS4=300" << 1140;
    QTest::newRow("type 14 port 10000") << 14 << "IEC61850_Server_Port=10000" << 1141;
    QTest::newRow("type 14 port 65536") << 14 << "IEC61850_Server_Port=65536" << 1141;
    QTest::newRow("type 14 poll 10000001") << 14 << "NTP_Poll_Time=10000001" << 2392;
    QTest::newRow("type 14 port before poll") << 14 << "IEC61850_Server_Port=x;NTP_Poll_Time=x" << 1141;
    // MQTT converter
    QTest::newRow("type 15 id 0") << 15 << "Profi_ID=0" << 1785;
    QTest::newRow("type 15 ip3") << 15 << "Ethernet_IP3=256" << 1788;
    QTest::newRow("type 15 sm1") << 15 << "Ethernet_SM1=256" << 1790;
    QTest::newRow("type 15 gateway off 300") << 15 << "Ethernet_EN_GAT=0;Ethernet_GAT1=300" << -1;
    QTest::newRow("type 15 gateway on 300") << 15 << "Ethernet_EN_GAT=1;Ethernet_GAT1=300" << 1794;
    QTest::newRow("type 15 dns on") << 15 << "Ethernet_EN_DNS=1;Ethernet_DNS2=300" << 1799;
    QTest::newRow("type 15 poll") << 15 << "NTP_Poll_Time=-1" << 1804;
    QTest::newRow("type 15 broker port 70000") << 15 << "MQTT_Server_Port=70000" << 82;
    QTest::newRow("type 15 broker port empty") << 15 << "MQTT_Server_Port=" << -1;
    QTest::newRow("type 15 MQTT texts unchecked") << 15 << "MQTT_Server_URL=;MQTT_Client_ID=;MQTT_Keep_Alive=x" << -1;
}

void TestPargen::checks()
{
    QFETCH(int, type);
    QFETCH(QString, edits);
    QFETCH(int, message);
    const Result<void> r = pargen::Controllo_Dati(type, valuesWith(type, edits));
    QCOMPARE(textNumberOf(r), message);
}

void TestPargen::groupsShown()
{
    using G = pargen::Group;
    auto groups = [](int type, int bt) {
        QList<G> out;
        for (const pargen::GroupPlacement& p : pargen::groupsShown(type, bt))
            out << p.group;
        return out;
    };
    QCOMPARE(groups(0, 0), (QList<G>{G::Profibus, G::ModbusSlave, G::ProgramPort}));
    QCOMPARE(groups(7, 0), (QList<G>{G::Profibus, G::BacnetType, G::BacnetIp}));
    QCOMPARE(groups(7, 1), (QList<G>{G::Profibus, G::BacnetType, G::BacnetMstp, G::BacnetIp}));
    QVERIFY(pargen::groupsShown(7, 1).last().addressOnly);
    QCOMPARE(groups(9, 1), (QList<G>{G::Profibus, G::BacnetType, G::BacnetClientMstp, G::BacnetClientIp}));
    QCOMPARE(groups(14, 0), (QList<G>{G::Profibus, G::Iec61850, G::TlsServer, G::Ntp}));
}

// A control character typed (or pasted) into a text field is refused by the
// check, naming the field; pargen.xml is left as it was, and stays readable.
void TestPargen::controlCharacterRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("MQTT password 0x01") << 15 << "MQTT_Password" << QStringLiteral("se\x01" "cret");
    QTest::newRow("BACnet device name 0x1A") << 7 << "BACnet_Device_Name" << QStringLiteral("plant\x1A");
    QTest::newRow("station name NUL") << 6 << "Profinet_Name_Of_Station" << QString(QChar(0));
    QTest::newRow("unchecked number field") << 15 << "MQTT_Keep_Alive" << QStringLiteral("6\x02" "0");
}

void TestPargen::controlCharacterRefused()
{
    QFETCH(int, type);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("pargen.xml");
    const config::Configuration configuration(dir.path(), type);
    QVERIFY(pargen::write(configuration, pargen::defaults(type, true)));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    pargen::Session s(configuration);
    QVERIFY_OK(s.load());
    s.values.set(field, text);
    const Result<QStringList> out = s.confirm();
    QVERIFY(!out);
    QVERIFY(!out.error().isFileError());  // the check refused it
    const QString message = out.error().message();
    QVERIFY2(message.startsWith(field) && message.contains(QLatin1String("control character")), qPrintable(message));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);

    // Even past the check, the writer never puts the character into the file.
    QVERIFY_OK(pargen::parse(type, pargen::toBytes(type, s.values), "pargen.xml"));
}

QTEST_GUILESS_MAIN(TestPargen)
#include "tst_pargen.moc"
