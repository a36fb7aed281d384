// Every problem at once (pragmor-cli check --all) and the process image map
// (pragmor-cli map): small configurations, one kind of problem each, and the
// exact lines printed.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "clirun.h"
#include "gsdstandin.h"
#include "testslave.h"

#include "app/langtext.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "profibus/network.h"

Q_DECLARE_METATYPE(Device)

namespace {

TMQTT_Publish publication(const QString& position, const QString& dimension)
{
    TMQTT_Publish p;
    p.Topic = "state";
    p.DataType = "Int";
    p.Dimension = dimension;
    p.Position = position;
    p.Template = "$VALUE$";
    p.OnChange = "Y";
    p.OnCMD = "N";
    p.OnTimer = "N";
    p.Mnemonic = "st";
    return p;
}

TMQTT_Subscribe subscription(const QString& position, const QString& dimension, const QString& mnemonic = {})
{
    TMQTT_Subscribe s;
    s.Topic = "cmd";
    s.DataType = "Int";
    s.Dimension = dimension;
    s.Position = position;
    s.Template = "$VALUE$";
    s.Mnemonic = mnemonic;
    return s;
}

TBACnet_Rule bacnetRule(const QString& type, const QString& position, const QString& length)
{
    TBACnet_Rule r;
    r.DataType = type;
    r.EngUnit = "95";
    r.Position = position;
    r.StartBit = "0";
    r.Length = length;
    r.Swap = "N";
    return r;
}

// A configuration folder: settings with their defaults (changed by `edit`),
// the network, and a stand-in GSD copy for every slave.
struct Config {
    QTemporaryDir dir;
    int type;
    explicit Config(int t, const QList<Device>& devices,
                    const std::function<void(pargen::Values&)>& edit = {})
        : type(t)
    {
        pargen::Values v = pargen::defaults(type, true);
        if (edit)
            edit(v);
        QVERIFY(pargen::write(type, v, dir.filePath("pargen.xml")));
        ProfibusNetwork net(type);
        net.Devices = devices;
        const NetworkFiles files{dir.filePath("Net_Profi.xml"), dir.filePath("Profi_Opt.xml"),
                                 dir.filePath("BACnet_SetAccess.xml"), dir.filePath("IEC61850_Variables.xml"),
                                 dir.filePath("MQTT_Set_Topic.xml")};
        QVERIFY(net.Salva_XML(files));
        QVERIFY(writeStandInGsd(dir.path(), "s.gsd"));
    }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    CliRun check() { return runPragmorCli({"check", dir.path(), "--type", QString::number(type), "--all"}); }
    CliRun map(bool json = false)
    {
        QStringList args{"map", dir.path(), "--type", QString::number(type)};
        if (json)
            args << "--json";
        return runPragmorCli(args);
    }
};

// A mapped slave: one publication of all its inputs, one subscription of
// all its outputs.
Device mapped(int id, const QString& model)
{
    Device d = testSlave(id, model, 4, 2);
    d.MQTT_Publish_List = {publication("0", "4")};
    d.MQTT_Subscribe_List = {subscription("0", "2")};
    return d;
}

}  // namespace

class TestProblems : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // One configuration per kind of problem, and the exact lines of --all.
    void allProblems_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<Device>>("devices");
        QTest::addColumn<QString>("settingsField");  // set to an invalid value when not empty
        QTest::addColumn<QString>("tableFile");      // written with `tableBytes` when not empty
        QTest::addColumn<QByteArray>("tableBytes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("code");

        QTest::newRow("clean") << 15 << QList<Device>{mapped(3, "A"), mapped(7, "B")} << QString() << QString()
                               << QByteArray() << QString() << 0;

        // Both rows of slave B are wrong: both are listed, not only the first.
        Device b = mapped(7, "B");
        b.MQTT_Publish_List = {publication("4", "4"), publication("9", "2")};
        QTest::newRow("every failing row")
            << 15 << QList<Device>{mapped(3, "A"), b} << QString() << QString() << QByteArray()
            << "error: MQTT_Set_Topic.xml, slave 7, MQTT_Publish row 1, Position: Device \"B\" (ID 7): "
               "Error row 1!! [MQTT Publish] Position must be beetween 0 and 3\n"
               "error: MQTT_Set_Topic.xml, slave 7, MQTT_Publish row 2, Position: Device \"B\" (ID 7): "
               "Error row 2!! [MQTT Publish] Position must be beetween 0 and 3\n"
            << 1;

        Device first = mapped(3, "A"), second = mapped(7, "B");
        first.Send_in_Broadcast = second.Send_in_Broadcast = true;
        QTest::newRow("settings and network together")
            << 15 << QList<Device>{first, second} << "MQTT_Server_Port" << QString() << QByteArray()
            << "error: pargen.xml, MQTT_Server_Port: Error!! Port must be between 0 and 65535.\n"
               "error: Net_Profi.xml: " + LT(877).simplified() + "\n"
            << 1;

        QTest::newRow("unused slave")
            << 15 << QList<Device>{mapped(3, "A"), testSlave(7, "B", 2, 2)} << QString() << QString() << QByteArray()
            << "warning: Net_Profi.xml, slave 7: Slave 7 \"B\": no mapping table uses any of its bytes.\n" << 0;

        Device over = mapped(3, "A");
        over.MQTT_Subscribe_List = {subscription("0", "2", "first"), subscription("1", "1", "second")};
        QTest::newRow("output byte written twice")
            << 15 << QList<Device>{over} << QString() << QString() << QByteArray()
            << "warning: MQTT_Set_Topic.xml, slave 3, MQTT_Subscribe row 2: Slave 3: output byte 1 is written by "
               "two rows: MQTT_Set_Topic.xml MQTT_Subscribe row 1 \"first\" and MQTT_Set_Topic.xml MQTT_Subscribe "
               "row 2 \"second\".\n"
            << 0;

        // Two binary objects on different bits of one byte do not collide.
        Device bits = testSlave(3, "A", 2, 2);
        bits.BACnet_Object_Write_List = {bacnetRule("Binary Out", "0", ""), bacnetRule("Binary Out", "0", "")};
        bits.BACnet_Object_Write_List[1].StartBit = "1";
        bits.BACnet_Object_Read_List = {bacnetRule("Analog Input", "0", "2")};
        QTest::newRow("two bits of one byte") << 7 << QList<Device>{bits} << QString() << QString() << QByteArray()
                                              << QString() << 0;

        // A wrong BACnet object is one problem, though both the network's and
        // the slave lists' checks know the table.
        Device wrong = testSlave(3, "A", 2, 2);
        wrong.BACnet_Object_Read_List = {bacnetRule("Analog Input", "5", "2")};
        QTest::newRow("bacnet object listed once")
            << 7 << QList<Device>{wrong} << QString() << QString() << QByteArray()
            << "error: BACnet_SetAccess.xml, slave 3, BACnet_in_Read row 1, Position: BACnet objects of the "
               "device \"A\" (PROFIBUS ID 3): Error row 1!! [BACnet in Read] Position must be between 0 and 1\n"
               // Outside its slave, the object uses none of the slave's bytes.
               "warning: Net_Profi.xml, slave 3: Slave 3 \"A\": no mapping table uses any of its bytes.\n"
            << 1;

        QTest::newRow("mapping never saved")
            << 7 << QList<Device>{testSlave(3, "A", 2, 2)} << QString() << QString() << QByteArray()
            << "warning: Net_Profi.xml, slave 3: Slave 3 \"A\": no mapping table uses any of its bytes.\n"
               "warning: BACnet_SetAccess.xml: No data of the slaves is mapped: no row is saved in "
               "BACnet_SetAccess.xml.\n"
            << 0;
        QTest::newRow("no CAN frame")
            << 12 << QList<Device>{testSlave(3, "A", 2, 2)} << QString() << QString() << QByteArray()
            << "warning: Net_Profi.xml, slave 3: Slave 3 \"A\": no mapping table uses any of its bytes.\n"
               "warning: Net_Profi.xml: No data of the slaves is mapped: no row is saved in Net_Profi.xml (CAN "
               "frames).\n"
            << 0;
        QTest::newRow("no CANopen table")
            << 8 << QList<Device>{testSlave(3, "A", 2, 2)} << QString() << QString() << QByteArray()
            << "warning: Net_Profi.xml, slave 3: Slave 3 \"A\": no mapping table uses any of its bytes.\n"
               "warning: SDO_Server_Access.xml: No data of the slaves is mapped: no row is saved in "
               "SDO_Server_Access.xml, SDO_Client_Access.xml, PDO_Access.xml.\n"
            << 0;

        Device iec = testSlave(3, "A", 4, 4);
        TIEC61850_Server v;
        v.Enable = "Y";
        v.Name = "v";
        v.DataType = "Int";
        v.Length = "2";
        v.ReadOnly = "Y";
        v.Position = "0";
        v.Conversion = "None";
        v.MoltFactor = "None";
        iec.IEC61850_Server_List = {v};
        iec.IEC61850_Server_List.append(v);
        iec.IEC61850_Server_List[1].ReadOnly = "N";
        QTest::newRow("certificate that is none")
            << 14 << QList<Device>{iec} << QString() << "TLS_Known_Cert.xml"
            << QByteArray("<TLS_Known_Cert><row Enable=\"Y\" Certificate=\"hello\" Mnemonic=\"x\"/>"
                          "<row Enable=\"N\" Certificate=\"off\" Mnemonic=\"y\"/></TLS_Known_Cert>")
            << "warning: TLS_Known_Cert.xml, row 1, Certificate: The enabled certificate is not a PEM "
               "certificate.\n"
            << 0;

        QTest::newRow("unreadable table")
            << 8 << QList<Device>{testSlave(3, "A", 2, 2)} << QString() << "PDO_Access.xml" << QByteArray("<PDO")
            << QString() << 2;
    }
    void allProblems()
    {
        QFETCH(int, type);
        QFETCH(QList<Device>, devices);
        QFETCH(QString, settingsField);
        QFETCH(QString, tableFile);
        QFETCH(QByteArray, tableBytes);
        QFETCH(QString, expected);
        QFETCH(int, code);
        Config c(type, devices, [&](pargen::Values& v) {
            if (!settingsField.isEmpty())
                v.set(settingsField, "70000");
        });
        if (!tableFile.isEmpty())
            c.writeFile(tableFile, tableBytes);
        const CliRun r = c.check();
        QCOMPARE(r.code, code);
        if (code == 2) {
            QVERIFY2(r.out.contains("error: PDO_Access.xml"), qPrintable(r.out));
            return;
        }
        if (r.out != expected)
            qInfo().noquote() << r.out;  // the whole text (QCOMPARE cuts it)
        QCOMPARE(r.out, expected);
    }

    // Two subscriptions writing bytes 0-3 and 2-5: exactly bytes 2 and 3 are
    // marked; two publications reading the same input bytes are no overlap.
    void mapMarksOverlaps()
    {
        Device a = testSlave(3, "A", 4, 8);
        a.MQTT_Subscribe_List = {subscription("0", "4", "first"), subscription("2", "4", "second")};
        a.MQTT_Publish_List = {publication("0", "2"), publication("1", "2")};
        Config c(15, {a});
        const CliRun r = c.map(true);
        QCOMPARE(r.code, 0);
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QJsonObject s = root["slaves"].toArray().at(0).toObject();
        QCOMPARE(s["overlaps"].toArray(), QJsonArray({2, 3}));
        QCOMPARE(s["input"].toArray().at(1).toArray().size(), 2);
        QCOMPARE(s["output"].toArray().at(6).toArray().size(), 0);
        QCOMPARE(root["rows"].toArray().size(), 4);

        const CliRun text = c.map();
        QCOMPARE(text.code, 0);
        QCOMPARE(text.out,
                 QString("Slave 3 \"A\": 4 input bytes, 8 output bytes\n"
                         "  in  0: MQTT_Set_Topic.xml MQTT_Publish row 1 \"st\"\n"
                         "  in  1: MQTT_Set_Topic.xml MQTT_Publish row 1 \"st\"; MQTT_Set_Topic.xml MQTT_Publish row 2 \"st\"\n"
                         "  in  2: MQTT_Set_Topic.xml MQTT_Publish row 2 \"st\"\n"
                         "  in  3: unused\n"
                         "  out 0-1: MQTT_Set_Topic.xml MQTT_Subscribe row 1 \"first\"\n"
                         "  out 2-3: OVERLAP: MQTT_Set_Topic.xml MQTT_Subscribe row 1 \"first\"; "
                         "MQTT_Set_Topic.xml MQTT_Subscribe row 2 \"second\"\n"
                         "  out 4-5: MQTT_Set_Topic.xml MQTT_Subscribe row 2 \"second\"\n"
                         "  out 6-7: unused\n"));
    }

    // Each way a table names slave bytes: a whole-network table naming the
    // slave in a column (PDO), the offsets (one row per byte, slaves by
    // position), the CAN frames kept with the slave (bytes counted from 1),
    // and a type whose converter passes every byte without a table.
    void mapOfEachKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<Device>>("devices");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("pdo") << 8 << QList<Device>{testSlave(5, "A", 2, 2)} << "PDO_Access.xml"
                             << QByteArray("<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO>"
                                           "<row COB-ID=\"513\" Dimension=\"2\" PROFIBUS_ID=\"5\" Address_B1=\"1\" "
                                           "Address_B2=\"0\" Address_B3=\"1\" TimeOut=\"0\" Mnemonic=\"speed\"/>"
                                           "</Receive_PDO><Transmit_PDO/></PROFIBUS_Master_to_PDO_CANopen>")
                             << "Slave 5 \"A\": 2 input bytes, 2 output bytes\n"
                                "  in  0-1: unused\n"
                                "  out 0-1: PDO_Access.xml Receive_PDO row 1 \"speed\"\n";

        QTest::newRow("offsets") << 5 << QList<Device>{testSlave(5, "A", 2, 1), testSlave(6, "B", 1, 0)} << "DefOffset.xml"
                                 << QByteArray("<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"None\"/>"
                                               "<row Offset=\"4\" Mnemonic=\"level\"/></ByteIN><ByteOUT>"
                                               "<row Offset=\"0\"/></ByteOUT></Nodo_DNET><Nodo_DNET><ByteIN>"
                                               "<row Offset=\"None\"/></ByteIN><ByteOUT/></Nodo_DNET></Define_Offset>")
                                 << "Slave 5 \"A\": 2 input bytes, 1 output bytes\n"
                                    "  in  0: unused\n"
                                    "  in  1: DefOffset.xml ByteIN row 2 \"level\"\n"
                                    "  out 0: DefOffset.xml ByteOUT row 1\n"
                                    "Slave 6 \"B\": 1 input bytes, 0 output bytes\n"
                                    "  in  0: unused\n";

        Device can = testSlave(5, "A", 3, 1);
        can.Num_Send_Frames_CAN = 1;
        can.Def_Send_Frame_CAN[0].Cob_ID = "100";
        can.Def_Send_Frame_CAN[0].Dimension = "2";
        can.Def_Send_Frame_CAN[0].Def_Byte[0] = "3";
        can.Def_Send_Frame_CAN[0].Def_Byte[1] = "0";
        QTest::newRow("can frames") << 12 << QList<Device>{can} << QString() << QByteArray()
                                    << "Slave 5 \"A\": 3 input bytes, 1 output bytes\n"
                                       "  in  0-1: unused\n"
                                       "  in  2: Net_Profi.xml Def_Send_Frames_CAN row 1 \"CobID 100\"\n"
                                       "  out 0: unused\n";

        QTest::newRow("no tables") << 0 << QList<Device>{testSlave(5, "A", 3, 1)} << QString() << QByteArray()
                                   << "Converter type 0 exchanges the slaves' data without mapping tables.\n"
                                      "Slave 5 \"A\": 3 input bytes, 1 output bytes\n";
    }
    void mapOfEachKind()
    {
        QFETCH(int, type);
        QFETCH(QList<Device>, devices);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        Config c(type, devices);
        if (!file.isEmpty())
            c.writeFile(file, bytes);
        const CliRun r = c.map();
        QCOMPARE(r.out, expected);
        QCOMPARE(r.code, 0);
    }
};

QTEST_GUILESS_MAIN(TestProblems)
#include "tst_problems.moc"
