// Mapping rows that would put wrong data on the device: bytes past their
// slave's data, two senders of one CAN identifier, hexadecimal typed where
// the messages speak hexadecimal, station names and TLS material the
// network cannot use, and slave names quoted once. Each rule is tried
// where it lives and once through `pragmor-cli check --all`.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "verifyok.h"
#include "clirun.h"
#include "configfolder.h"
#include "testslave.h"

#include "app/langtext.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "params/tlsmaterial.h"
#include "profibus/network.h"
#include "profibus/slavecanframes.h"
#include "ui/mapping/tablemodel.h"

using namespace mapping;

Q_DECLARE_METATYPE(Device)

namespace {

using Cells = QMap<QString, QString>;
using SettingTexts = QMap<QString, QString>;  // field -> text

// One row of `group` with the cells named by attribute; the others empty.
QStringList rowOf(const Group& group, const Cells& cells)
{
    QStringList row;
    for (const Column& c : group.columns)
        row.append(cells.value(c.attribute));
    return row;
}

Cells publication(const QString& type, const QString& dimension, const QString& position)
{
    return {{"Topic", "t"}, {"QoS", "0"}, {"DataType", type}, {"Dimension", dimension}, {"Position", position},
            {"Template", "$VALUE$"}, {"OnChange", "Y"}, {"OnCMD", "N"}, {"OnTimer", "N"}};
}

Cells variable(const QString& type, const QString& length, const QString& readOnly, const QString& position,
               const QString& startBit = {})
{
    return {{"Enable", "Y"},          {"Name", "v"},           {"Type", type},
            {"Length", length},       {"ReadOnly", readOnly},  {"Position", position},
            {"StartBit", startBit},   {"Conversion", "None"},  {"MultiplicationFactor", "None"}};
}

TCAN_Send_Frame sendFrame(const QString& cobId, const QString& format = "2.0A (11 bits)")
{
    TCAN_Send_Frame f;
    f.Cob_ID = cobId;
    f.Type_Cob = format;
    f.Dimension = "1";
    f.TypeSend = "On Data Change";
    f.SendFrame = "0";
    f.Def_Byte[0] = "1";
    return f;
}

TCAN_Rec_Frame receiveFrame(const QString& cobId)
{
    TCAN_Rec_Frame f;
    f.Cob_ID = cobId;
    f.Type_Cob = "2.0A (11 bits)";
    f.Dimension = "1";
    f.TimeOut = "0";
    f.Def_Byte[0] = "1";
    return f;
}

Device canSlave(int id, const QList<TCAN_Send_Frame>& sends, const QList<TCAN_Rec_Frame>& receives)
{
    Device d = testSlave(id, "S", 4, 4);
    d.Num_Send_Frames_CAN = int(sends.size());
    for (int i = 0; i < sends.size(); ++i)
        d.Def_Send_Frame_CAN[i] = sends[i];
    d.Num_Rec_Frames_CAN = int(receives.size());
    for (int i = 0; i < receives.size(); ++i)
        d.Def_Rec_Frame_CAN[i] = receives[i];
    return d;
}

// A PDO_Access.xml with the given COB-IDs on each page, each PDO carrying
// byte 0 of slave 3.
QByteArray pdoFile(const QStringList& receive, const QStringList& transmit)
{
    QByteArray x = "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO>";
    for (const QString& c : receive)
        x += "<row COB-ID=\"" + c.toLatin1() + "\" Dimension=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"0\" TimeOut=\"0\"/>";
    x += "</Receive_PDO><Transmit_PDO>";
    for (const QString& c : transmit)
        x += "<row COB-ID=\"" + c.toLatin1() +
             "\" Dimension=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"0\" Send_Time=\"0\" On_Change=\"Y\"/>";
    return x + "</Transmit_PDO></PROFIBUS_Master_to_PDO_CANopen>";
}

// A certificate made for these tests: CN=pragmor-test-client, valid from
// 2026-12-14 18:18:30 to 2027-12-14 18:18:30 UTC.
const char* kPem =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkTCCATegAwIBAgIUPNqA6502o9LmtsQxv867glCtsoowCgYIKoZIzj0EAwIw\n"
    "HjEcMBoGA1UEAwwTcHJhZ21vci10ZXN0LWNsaWVudDAeFw0yNjEyMTQxODE4MzBa\n"
    "Fw0yNzEyMTQxODE4MzBaMB4xHDAaBgNVBAMME3ByYWdtb3ItdGVzdC1jbGllbnQw\n"
    "WTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAARSlqIfnauDlpQXuv3MQLe8jv3nD4N7\n"
    "C++CRTz4Oy6s1P48QHMN0MGgK0cajYC9Ub7OGaYCmMk7EvkMCQmsVVNbo1MwUTAd\n"
    "BgNVHQ4EFgQU9+pD62u1BV8tUmd/oy5AQaK/PXQwHwYDVR0jBBgwFoAU9+pD62u1\n"
    "BV8tUmd/oy5AQaK/PXQwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBF\n"
    "AiBU8gRPPGfOLPMtWUo5E/+e3gZh/XkpMEBzCOZyHqc1ZgIhAJGyCYRtP4K14TRo\n"
    "2rlYolL3MMvbAhnpP8orsbxNBimS\n"
    "-----END CERTIFICATE-----\n";
// The shape of a PEM private key (no key of any use).
const char* kKeyShape =
    "-----BEGIN PRIVATE KEY-----\n"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
    "-----END PRIVATE KEY-----\n";

const QDateTime kWhileValid(QDate(2027, 6, 1), QTime(0, 0), Qt::UTC);

}  // namespace

class TestRowsOnSite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // Every table whose rows declare slave bytes refuses a row whose bytes
    // run past the slave's input (read) or output (write) data, naming the
    // row, the position, the size and the slave's byte count.
    void bytesInsideSlave_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("message");  // empty: accepted

        const Group& pub = mqttTopicsSpec().groups[0];
        const Group& sub = mqttTopicsSpec().groups[1];
        const Group& iec = iec61850VariablesSpec().groups[0];
        // The slave: address 3, 124 input and 12 output bytes.
        QTest::newRow("MQTT Float at 122 of 124 inputs")
            << "mqtt" << 0 << rowOf(pub, publication("Float", "4", "122"))
            << "Error row 1!! 4 bytes from Position 122 do not fit in the 124 input bytes of slave 3";
        QTest::newRow("MQTT Float at 120 of 124") << "mqtt" << 0 << rowOf(pub, publication("Float", "4", "120"))
                                                  << QString();
        QTest::newRow("MQTT String of 3 at 10 of 12 outputs")
            << "mqtt" << 1 << rowOf(sub, publication("String", "3", "10"))
            << "Error row 1!! 3 bytes from Position 10 do not fit in the 12 output bytes of slave 3";
        QTest::newRow("IEC Int 2 at 11 of 12 outputs")
            << "iec61850" << 0 << rowOf(iec, variable("Int", "2", "N", "11"))
            << "Error row 1!! 2 bytes from Position 11 do not fit in the 12 output bytes of slave 3";
        QTest::newRow("IEC Int 2 at 10 of 12") << "iec61850" << 0 << rowOf(iec, variable("Int", "2", "N", "10"))
                                                << QString();
        QTest::newRow("IEC read-only Float at 121 of 124 inputs")
            << "iec61850" << 0 << rowOf(iec, variable("Float", "4", "Y", "121"))
            << "Error row 1!! 4 bytes from Position 121 do not fit in the 124 input bytes of slave 3";
        QTest::newRow("IEC bit of the last byte") << "iec61850" << 0
                                                  << rowOf(iec, variable("Digital (Bit)", "1", "N", "11", "7"))
                                                  << QString();
        // A disabled variable is not checked.
        Cells off = variable("Int", "4", "N", "11");
        off["Enable"] = "N";
        QTest::newRow("IEC disabled") << "iec61850" << 0 << rowOf(iec, off) << QString();
        // Start bits: the message of a bit not selected covers one that is no bit.
        QTest::newRow("IEC negative start bit")
            << "iec61850" << 0 << rowOf(iec, variable("Digital (Bit)", "1", "N", "0", "-1"))
            << "Error row 1" + LT(1438);
        QTest::newRow("IEC start bit 8") << "iec61850" << 0
                                         << rowOf(iec, variable("Digital (Bit)", "1", "N", "0", "8"))
                                         << "Error row 1" + LT(1438);
    }
    void bytesInsideSlave()
    {
        QFETCH(QString, table);
        QFETCH(int, group);
        QFETCH(QStringList, row);
        QFETCH(QString, message);
        const TableSpec& spec = *findTableSpec(table);
        CheckContext ctx;
        ctx.type = spec.types().first();
        ctx.slave = SlaveBytes{3, 124, 12};
        ctx.slaves = {*ctx.slave};
        TableData data;
        for (int g = 0; g < spec.groups.size(); ++g)
            data.groups.append(g == group ? Rows{row} : Rows{});
        const auto e = checkTable(spec, data, ctx);
        QCOMPARE(e ? e->message() : QString(), message);
        // The problems list and `check` take the same message, put at the
        // place they name (the row's text stays with the message).
        if (e) {
            Error placed = *e;
            placed.placeAt(Place{.file = e->where.file, .table = spec.id});
            QCOMPARE(placed.message(), message);
        }
    }

    // Two transmit PDOs with one COB-ID are refused, naming both rows; two
    // receive PDOs with one COB-ID pass the check.
    void transmitCobIdOnce()
    {
        const TableSpec& spec = pdoAccessSpec();
        CheckContext ctx;
        ctx.type = 8;
        ctx.slaves = {{3, 4, 4}};
        auto pdo = [&](int group, const QString& cob) {
            return rowOf(spec.groups[group], {{"COB-ID", cob}, {"Dimension", "1"}, {"PROFIBUS_ID", "3"},
                                               {"Address_B1", "0"}, {"TimeOut", "0"}, {"Send_Time", "0"}});
        };
        TableData data{{Rows{}, Rows{pdo(1, "385"), pdo(1, "386"), pdo(1, "385")}}};
        auto e = checkTable(spec, data, ctx);
        QVERIFY(e);
        QCOMPARE(e->where.row, 3);
        QCOMPARE(e->where.column, QString("COB-ID"));
        QCOMPARE(e->message(), QString("Error row 3!! [Transmit PDO] COB-ID 385 is already sent by Transmit PDO row 1"));

        data = {{Rows{pdo(0, "513"), pdo(0, "513")}, Rows{pdo(1, "513")}}};
        e = checkTable(spec, data, ctx);
        QVERIFY2(!e, e ? qPrintable(e->message()) : "");
    }

    // Send frames: one identifier, one sender, in one slave's table and over
    // the slaves of the bus; 11-bit and 29-bit frames of one number differ.
    void canSendFramesOnce()
    {
        const Device a = canSlave(3, {sendFrame("0x100"), sendFrame("0x101"), sendFrame("256")}, {});
        const auto inTable = checkTable(canSendFramesSpec(), TableData{{canFrameRows(a, true)}}, CheckContext{});
        QVERIFY(inTable);
        QCOMPARE(inTable->where.row, 3);
        QVERIFY2(inTable->message().endsWith("CAN CobID 256 is already sent by row 1"), qPrintable(inTable->message()));
        // The network's check gives the frame table's message, the CobID and
        // the row in it, after the slave.
        QCOMPARE(errorText(checkCanFrames({a})), LT(1884).arg(3) + inTable->message());
        const Result<void> formats = checkCanFrames({canSlave(3, {sendFrame("256"), sendFrame("256", "2.0B (29 bits)")}, {})});
        QVERIFY2(formats.ok(), qPrintable(errorText(formats)));

        const Result<void> bus = checkCanFrames({canSlave(3, {sendFrame("0x300")}, {receiveFrame("0x200")}),
                                                canSlave(5, {sendFrame("0x301"), sendFrame("768")}, {})});
        QCOMPARE(errorText(bus),
                 QString("PROFIBUS ID 5, %1, frame 2: the CobID 768 is already sent by PROFIBUS ID 3, frame 1.")
                     .arg(LT(1037)));
        // One frame received by two slaves is legal.
        QVERIFY(checkCanFrames({canSlave(3, {}, {receiveFrame("512")}), canSlave(5, {}, {receiveFrame("0x200")})})
                    .ok());
    }

    // Cells whose messages give a hexadecimal range take 0x… and keep the
    // decimal number; other cells and other texts stay as typed.
    void hexCells_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("PDO COB-ID") << "pdo" << 0 << "COB-ID" << "0x201" << "513";
        QTest::newRow("transmit COB-ID, upper case") << "pdo" << 1 << "COB-ID" << "0X7FF" << "2047";
        QTest::newRow("SDO client Index") << "sdo-client" << 0 << "Index" << "0x2000" << "8192";
        QTest::newRow("SDO client SubIndex") << "sdo-client" << 1 << "SubIndex" << " 0x0a " << "10";
        QTest::newRow("SDO server Index") << "sdo-server" << 0 << "Index" << "0x5FFF" << "24575";
        QTest::newRow("SDO server SubIndex") << "sdo-server" << 1 << "SubIndex" << "0xFE" << "254";
        QTest::newRow("decimal stays") << "pdo" << 0 << "COB-ID" << "513" << "513";
        QTest::newRow("prefix alone") << "pdo" << 0 << "COB-ID" << "0x" << "0x";
        QTest::newRow("not hexadecimal") << "pdo" << 0 << "COB-ID" << "0x2g" << "0x2g";
        QTest::newRow("sign after the prefix") << "pdo" << 0 << "COB-ID" << "0x-1" << "0x-1";
        QTest::newRow("blank inside") << "pdo" << 0 << "COB-ID" << "0x 1" << "0x 1";
        QTest::newRow("too long") << "sdo-server" << 0 << "Index" << "0x10000000000000000" << "0x10000000000000000";
        QTest::newRow("other column") << "pdo" << 0 << "Dimension" << "0x2" << "0x2";
        QTest::newRow("address column") << "pdo" << 0 << "Address_B1" << "0x2" << "0x2";
    }
    void hexCells()
    {
        QFETCH(QString, table);
        QFETCH(int, group);
        QFETCH(QString, attribute);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const Group& g = findTableSpec(table)->groups[group];
        const int column = g.columnOf(attribute);
        QVERIFY(column >= 0);
        QCOMPARE(enteredCell(g.columns[column], typed), kept);

        // Typed into the editor's grid, the row holds the decimal text,
        // which the check then accepts where it is in range.
        TableModel model(*findTableSpec(table), group);
        const QModelIndex cell = model.index(0, column + 1);
        QVERIFY(model.setData(cell, typed, Qt::EditRole));
        QCOMPARE(model.rows().value(0).value(column), kept);
    }

    // A PROFINET name of station as the network can carry it.
    void stationName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "devicename1" << true;
        QTest::newRow("labels") << "line-1.gateway" << true;
        QTest::newRow("blank and underscore") << "line 1_gateway" << false;
        QTest::newRow("upper case") << "DeviceName1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("starts with -") << "-gw" << false;
        QTest::newRow("ends with -") << "gw-" << false;
        QTest::newRow("empty label") << "a..b" << false;
        QTest::newRow("trailing dot") << "gw." << false;
        QTest::newRow("63-character label") << QString(63, 'a') << true;
        QTest::newRow("64-character label") << QString(64, 'a') << false;
        QString long240 = QString(60, 'a') + "." + QString(60, 'b') + "." + QString(60, 'c') + "." + QString(57, 'd');
        QTest::newRow("240 characters") << long240 << true;
        QTest::newRow("241 characters") << long240 + "d" << false;
        QTest::newRow("port-nnn") << "port-001" << false;
        QTest::newRow("port-nnn-nnnnn") << "port-001-00002" << false;
        QTest::newRow("port-nnn first label") << "port-123.gw" << false;
        QTest::newRow("port-nn is a name") << "port-12" << true;
        QTest::newRow("IPv4 form") << "192.168.0.1" << false;
        QTest::newRow("four numbers of four digits") << "1000.1.1.1" << true;
        QTest::newRow("umlaut") << QString::fromUtf8("gerät") << false;
    }
    void stationName()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(pargen::isValidStationName(name), valid);
        pargen::Values v = pargen::defaults(6, true);
        v.set("Profinet_Name_Of_Station", name);
        const Result<void> r = pargen::Controllo_Dati(6, v);
        QCOMPARE(r.ok(), valid);
        if (!valid) {
            QCOMPARE(r.error().textNumber, 1907);
            QCOMPARE(r.error().where.column, QString("Profinet_Name_Of_Station"));
        }
    }

    // Enabled TLS fields that cannot work: empty, no PEM block, a
    // certificate out of its validity; fields of a disabled part are not
    // looked at.
    void tlsWarnings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<SettingTexts>("values");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("warnings");
        const QString pem = QString::fromLatin1(kPem), key = QString::fromLatin1(kKeyShape);
        const SettingTexts server{{"TLS_Server_Enable", "1"}, {"TLS_Server_Key", key},
                                            {"TLS_Server_Server_Certificate", pem},
                                            {"TLS_Server_Root_Certificate", pem}};
        QTest::newRow("14: all good") << 14 << server << kWhileValid << QStringList();
        auto with = [](SettingTexts m, const QString& k, const QString& v) {
            m[k] = v;
            return m;
        };
        QTest::newRow("14: TLS off") << 14 << with(with(server, "TLS_Server_Enable", "0"), "TLS_Server_Key", "")
                                     << kWhileValid << QStringList();
        QTest::newRow("14: empty key and certificates")
            << 14
            << SettingTexts{{"TLS_Server_Enable", "1"}, {"TLS_Server_Key", " "},
                                      {"TLS_Server_Server_Certificate", ""}, {"TLS_Server_Root_Certificate", ""}}
            << kWhileValid
            << QStringList{"TLS: \"Key\" is empty.", "TLS: \"Serv. Cert.\" is empty.", "TLS: \"Root Cert.\" is empty."};
        QTest::newRow("14: key without its block")
            << 14 << with(server, "TLS_Server_Key", "MIIEvQIBADANBgkqhkiG9w0BAQEFAASC") << kWhileValid
            << QStringList{"TLS: \"Key\" holds no PEM private key."};
        QTest::newRow("14: certificate expired")
            << 14 << server << QDateTime(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC)
            << QStringList{"TLS: the certificate \"Serv. Cert.\" expired on 2027-12-14.",
                           "TLS: the certificate \"Root Cert.\" expired on 2027-12-14."};
        QTest::newRow("14: not yet valid")
            << 14 << with(server, "TLS_Server_Root_Certificate", "x") << QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)
            << QStringList{"TLS: the certificate \"Serv. Cert.\" is not valid yet.",
                           "TLS: \"Root Cert.\" holds no PEM certificate."};
        const SettingTexts mqtt{{"TLS_Enable", "1"}, {"TLS_En_Server_Auth", "1"},
                                          {"TLS_Server_Auth_Certificate", "this is not a certificate"},
                                          {"TLS_En_Client_Auth", "0"}, {"TLS_Client_Auth_Key", ""}};
        QTest::newRow("15: server certificate that is none")
            << 15 << mqtt << kWhileValid << QStringList{"TLS: \"Server Certificate\" holds no PEM certificate."};
        QTest::newRow("15: client part on")
            << 15 << with(with(mqtt, "TLS_En_Client_Auth", "1"), "TLS_Client_Auth_Certificate", pem) << kWhileValid
            << QStringList{"TLS: \"Server Certificate\" holds no PEM certificate.", "TLS: \"Client Key\" is empty."};
        QTest::newRow("15: TLS off") << 15 << with(mqtt, "TLS_Enable", "0") << kWhileValid << QStringList();
        QTest::newRow("7: no TLS") << 7 << server << kWhileValid << QStringList();
    }
    void tlsWarnings()
    {
        QFETCH(int, type);
        QFETCH(SettingTexts, values);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, warnings);
        pargen::Values v = pargen::defaults(type, true);
        for (auto it = values.begin(); it != values.end(); ++it)
            v.set(it.key(), it.value());
        QStringList got;
        for (const pargen::ValueWarning& w : pargen::tlsWarnings(type, v, now))
            got << w.message;
        QCOMPARE(got, warnings);
    }

    // The planted faults through `pragmor-cli check --all`: errors exit 1,
    // warnings alone exit 0 with their line.
    void checkAllLists_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<Device>>("devices");
        QTest::addColumn<QString>("file");  // written with `bytes` when not empty
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<SettingTexts>("settings");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("code");

        Device mqtt = testSlave(3, "\"A\"", 124, 2);
        TMQTT_Publish p;
        p.Topic = "t";
        p.DataType = "Float";
        p.Dimension = "4";
        p.Position = "122";
        p.Template = "$VALUE$";
        p.OnChange = "Y";
        p.OnCMD = "N";
        p.OnTimer = "N";
        mqtt.MQTT_Publish_List = {p};
        QTest::newRow("MQTT value past its slave")
            << 15 << QList<Device>{mqtt} << QString() << QByteArray() << SettingTexts()
            << "error: MQTT_Set_Topic.xml, slave 3, MQTT_Publish row 1, Position: Device \"A\" (ID 3): Error row 1!! "
               "4 bytes from Position 122 do not fit in the 124 input bytes of slave 3\n"
            << 1;

        Device iec = testSlave(3, "A", 4, 12);
        TIEC61850_Server v;
        v.Enable = "Y";
        v.Name = "v";
        v.DataType = "Int";
        v.Length = "2";
        v.ReadOnly = "N";
        v.Position = "11";
        v.Conversion = "None";
        v.MoltFactor = "None";
        iec.IEC61850_Server_List = {v};
        QTest::newRow("IEC 61850 value past its slave")
            << 14 << QList<Device>{iec} << QString() << QByteArray() << SettingTexts()
            << "error: IEC61850_Variables.xml, slave 3, row 1, Position: Device \"A\" (ID 3): Error row 1!! 2 bytes "
               "from Position 11 do not fit in the 12 output bytes of slave 3\n"
            << 1;

        const Device canopen = testSlave(3, "A", 4, 4);
        QTest::newRow("two transmit PDOs, one COB-ID")
            << 8 << QList<Device>{canopen} << "PDO_Access.xml" << pdoFile({"513"}, {"385", "385"})
            << SettingTexts()
            << "error: PDO_Access.xml, Transmit_PDO row 2, COB-ID: Error row 2!! [Transmit PDO] COB-ID 385 is "
               "already sent by Transmit PDO row 1\n"
            << 1;
        QTest::newRow("two receive PDOs, one COB-ID")
            << 8 << QList<Device>{canopen} << "PDO_Access.xml" << pdoFile({"513", "514", "513"}, {"385"})
            << SettingTexts()
            << "warning: PDO_Access.xml, Receive_PDO row 3, COB-ID: Receive PDO rows 1 and 3 have the same COB-ID "
               "513: both receive the same CAN frame.\n"
            << 0;

        QTest::newRow("two slaves send one CAN identifier")
            << 11 << QList<Device>{canSlave(3, {sendFrame("0x300")}, {}), canSlave(5, {sendFrame("768")}, {})}
            << QString() << QByteArray() << SettingTexts()
            << "error: Net_Profi.xml, slave 5: PROFIBUS ID 5, " + LT(1037) +
                   ", frame 1: the CobID 768 is already sent by PROFIBUS ID 3, frame 1.\n"
            << 1;
        QTest::newRow("two slaves receive one CAN identifier")
            << 11
            << QList<Device>{canSlave(3, {sendFrame("0x300")}, {receiveFrame("0x200")}),
                             canSlave(5, {sendFrame("0x301")}, {receiveFrame("512")})}
            << QString() << QByteArray() << SettingTexts()
            << "warning: Net_Profi.xml, slave 5, Def_Rec_Frames_CAN row 1: PROFIBUS ID 3, receive frame 1 and "
               "PROFIBUS ID 5, receive frame 1 have the same CobID 512: both receive the same CAN frame.\n"
            << 0;

        Device mapped = testSlave(3, "A", 4, 2);
        TMQTT_Publish all = p;
        all.Dimension = "4";
        all.DataType = "Int";
        all.Position = "0";
        mapped.MQTT_Publish_List = {all};
        TMQTT_Subscribe s;
        s.Topic = "c";
        s.DataType = "Int";
        s.Dimension = "2";
        s.Position = "0";
        s.Template = "$VALUE$";
        mapped.MQTT_Subscribe_List = {s};
        QTest::newRow("TLS server certificate that is none")
            << 15 << QList<Device>{mapped} << QString() << QByteArray()
            << SettingTexts{{"TLS_Enable", "1"}, {"TLS_En_Server_Auth", "1"},
                                      {"TLS_Server_Auth_Certificate", "this is not a certificate"}}
            << "warning: pargen.xml, TLS_Server_Auth_Certificate: TLS: \"Server Certificate\" holds no PEM "
               "certificate.\n"
            << 0;

        QTest::newRow("station name")
            << 6 << QList<Device>{testSlave(3, "A", 2, 2)} << QString() << QByteArray()
            << SettingTexts{{"Profinet_Name_Of_Station", "line 1_gateway"}}
            << "error: pargen.xml, Profinet_Name_Of_Station: " + LT(1907) + "\n" << 1;
    }
    void checkAllLists()
    {
        QFETCH(int, type);
        QFETCH(QList<Device>, devices);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(SettingTexts, settings);
        QFETCH(QString, line);
        QFETCH(int, code);
        const ConfigFolder c = storedConfiguration(type, devices, [&](pargen::Values& v) {
            for (auto it = settings.begin(); it != settings.end(); ++it)
                v.set(it.key(), it.value());
        });
        if (!file.isEmpty())
            c.writeFile(file, bytes);
        const CliRun r = runPragmorCli({"check", c.dir(), "--type", QString::number(type), "--all"});
        QVERIFY2(r.out.contains(line), qPrintable(r.out + r.err));
        QCOMPARE(r.code, code);
        // The first-failure check says the same about an error.
        if (code == 1) {
            const CliRun first = runPragmorCli({"check", c.dir(), "--type", QString::number(type)});
            QCOMPARE(first.code, 1);
        }
    }

    // A slave declaring more bytes than a PROFIBUS slave exchanges (a
    // hand-edited Num_Inp or Num_Out of 300): the map places its rows in the
    // 244 bytes it can have, and what it leaves outside the slaves, the check
    // refuses as any row past its slave (the column's range names byte 243).
    void mapOutsideIsCheckError_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<Device>>("devices");
        QTest::addColumn<QString>("file");  // written with `bytes` when not empty
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");

        Device mqtt = testSlave(3, "A", 300, 2);
        TMQTT_Publish p;
        p.Topic = "t";
        p.DataType = "Float";
        p.Dimension = "4";
        p.Position = "250";
        p.Template = "$VALUE$";
        p.OnChange = "Y";
        p.OnCMD = "N";
        p.OnTimer = "N";
        mqtt.MQTT_Publish_List = {p};
        QTest::newRow("MQTT") << 15 << QList<Device>{mqtt} << QString() << QByteArray()
                              << "error: MQTT_Set_Topic.xml, slave 3, MQTT_Publish row 1, Position: Device \"A\" (ID 3): "
                                 "Error row 1!! [MQTT Publish] Position must be beetween 0 and 243\n";

        Device iec = testSlave(3, "A", 4, 300);
        TIEC61850_Server v;
        v.Enable = "Y";
        v.Name = "v";
        v.DataType = "Int";
        v.Length = "2";
        v.ReadOnly = "N";
        v.Position = "250";
        v.Conversion = "None";
        v.MoltFactor = "None";
        iec.IEC61850_Server_List = {v};
        QTest::newRow("IEC 61850") << 14 << QList<Device>{iec} << QString() << QByteArray()
                                   << "error: IEC61850_Variables.xml, slave 3, row 1, Position: Device \"A\" (ID 3): Error "
                                      "row 1!! Position must be between 0 and 243\n";

        QTest::newRow("receive PDO")
            << 8 << QList<Device>{testSlave(3, "A", 4, 300)} << "PDO_Access.xml"
            << QByteArray("<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO><row COB-ID=\"513\" Dimension=\"1\" "
                          "PROFIBUS_ID=\"3\" Address_B1=\"250\" TimeOut=\"0\"/></Receive_PDO><Transmit_PDO/>"
                          "</PROFIBUS_Master_to_PDO_CANopen>")
            << "error: PDO_Access.xml, Receive_PDO row 1, Address_B1: Error row 1!! [Receive PDO] Address Byte1 must be "
               "between 0 and 243\n";
    }
    void mapOutsideIsCheckError()
    {
        QFETCH(int, type);
        QFETCH(QList<Device>, devices);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        const ConfigFolder c = storedConfiguration(type, devices);
        if (!file.isEmpty())
            c.writeFile(file, bytes);
        const QString t = QString::number(type);
        const CliRun map = runPragmorCli({"map", c.dir(), "--type", t});
        QVERIFY2(map.out.contains("Outside the slaves: "), qPrintable(map.out + map.err));
        const CliRun all = runPragmorCli({"check", c.dir(), "--type", t, "--all"});
        QVERIFY2(all.out.contains(line), qPrintable(all.out + all.err));
        QCOMPARE(all.code, 1);
        QCOMPARE(runPragmorCli({"check", c.dir(), "--type", t}).code, 1);
    }

    // A model name from a GSD file carries its own quotes: the map names
    // the slave in one pair of them.
    void slaveNamedOnce()
    {
        const ConfigFolder c = storedConfiguration(15, {testSlave(1, "\"DP/DP Coupler\"", 2, 2), testSlave(2, "Plain", 1, 1)});
        const CliRun r = runPragmorCli({"map", c.dir(), "--type", "15"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("Slave 1 \"DP/DP Coupler\": 2 input bytes"), qPrintable(r.out));
        QVERIFY2(r.out.contains("Slave 2 \"Plain\": 1 input bytes"), qPrintable(r.out));
        QVERIFY(!r.out.contains("\"\""));
    }
};

QTEST_MAIN(TestRowsOnSite)
#include "tst_rowsonsite.moc"
