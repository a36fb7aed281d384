// Every problem at once (pragmor-cli check --all) and the process image map
// (pragmor-cli map): small configurations, one kind of problem each, and the
// exact lines printed.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "verifyok.h"
#include "clirun.h"
#include "configfolder.h"
#include "testslave.h"

#include "app/langtext.h"
#include "compiler/compiler.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "profibus/network.h"

// Builds small converter configurations in a temporary folder, runs the pragmor-cli program on
// them and compares the printed text and the exit code with what is written out here. In the
// data-driven tests a "_data" slot fills a table of rows, and the slot of the same name runs once
// per row. Both work through Config, which saves settings, network and GSD copy before a test
// replaces a table file. The order matters: build the folder, overwrite files, then run the
// command. The slaves travel in the row tables as QList<Device>, and QVariant can hold that only
// because Device is declared as a metatype.
Q_DECLARE_METATYPE(Device)

namespace {

// Position is the first byte, counted from 0 in the slave's input bytes, and dimension the number
// of bytes: "1" and "2" read bytes 1 and 2. The mnemonic "st" is the quoted name the map prints
// after the row number.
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

// Position and dimension count in the slave's output bytes here. Rows whose name is expected in a
// warning or a map line pass a mnemonic, the others leave it empty.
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

// The start bit is fixed at 0, so a caller that needs another bit of the same byte changes
// StartBit on the returned rule.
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

// A BACnet_SetAccess.xml read page with these rows (Data_Type, Eng_Unit,
// ID_PROFIBUS, Position, Length).
QByteArray bacnetFile(const QList<QStringList>& rows)
{
    // QStringList::value() gives an empty string past the end, so a short row becomes empty
    // attributes. The five values go into one arg() call, which replaces all markers at once: a
    // "%1" inside a value is not replaced again. Values are inserted without XML escaping, so they
    // must not hold quotes or "<".
    QByteArray x = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (const QStringList& r : rows)
        x += QStringLiteral("<row Data_Type=\"%1\" Eng_Unit=\"%2\" ID_PROFIBUS=\"%3\" Position=\"%4\" Bit=\"0\" "
                            "Length=\"%5\" Swap=\"N\" Mnemonic=\"\"/>")
                 .arg(r.value(0), r.value(1), r.value(2), r.value(3), r.value(4))
                 .toUtf8();
    return x + "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
}

// pragmor-cli check --all and map of a configuration.
CliRun checkAll(const ConfigFolder& c)
{
    return runPragmorCli({"check", c.dir(), "--type", QString::number(c.type()), "--all"});
}
CliRun runMap(const ConfigFolder& c, bool json = false)
{
    QStringList args{"map", c.dir(), "--type", QString::number(c.type())};
    if (json)
        args << "--json";
    return runPragmorCli(args);
}

// A mapped slave: one publication of all its inputs, one subscription of
// all its outputs.
Device mapped(int id, const QString& model)
{
    // The slave has 4 input and 2 output bytes. The publication covers inputs 0-3 and the
    // subscription outputs 0-1, so a slave left as it is gives neither an unused nor an overlap
    // warning. Changing these sizes changes the ranges in the expected messages.
    Device d = testSlave(id, model, 4, 2);
    d.MQTT_Publish_List = {publication("0", "4")};
    d.MQTT_Subscribe_List = {subscription("0", "2")};
    return d;
}

}  // namespace

class TestProblems : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots, their data functions included. Those build
    // expected lines from LT(), so the texts have to be filled by then.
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
        iec.IEC61850_Server_List = {testVariable(), testVariable()};
        iec.IEC61850_Server_List[1].ReadOnly = "N";
        QTest::newRow("certificate that is none")
            << 14 << QList<Device>{iec} << QString() << "TLS_Known_Cert.xml"
            << QByteArray("<TLS_Known_Cert><row Enable=\"Y\" Certificate=\"hello\" Mnemonic=\"x\"/>"
                          "<row Enable=\"N\" Certificate=\"off\" Mnemonic=\"y\"/></TLS_Known_Cert>")
            << "warning: TLS_Known_Cert.xml, row 1, Certificate: The enabled certificate is not a PEM "
               "certificate.\n"
            << 0;

        // Rows of a list file that no slave holds, or that follow the first
        // empty row of a slave's list, are compiled: the check names them.
        // A row the compile leaves out (no object type, a disabled
        // variable) is no error.
        QTest::newRow("bacnet rows the slaves do not hold")
            << 7 << QList<Device>{testSlave(3, "A", 8, 0)} << QString() << "BACnet_SetAccess.xml"
            << bacnetFile({{"Analog Input", "95", "3", "0", "2"},
                           {"", "", "3", "", ""},
                           {"Analog Input", "99999", "3", "200", "2"},
                           {"Analog Input", "95", "259", "0", "2"},
                           {"", "95", "260", "0", "2"},
                           {"Analog Input", "95", "0x3", "0", "2"}})
            << "error: BACnet_SetAccess.xml, slave 3, BACnet_in_Read row 3: " + LT(1932).arg("A").arg(3).arg(3).arg("BACnet_in_Read") + "\n" +
                   "error: BACnet_SetAccess.xml, BACnet_in_Read row 4: " + LT(1931).arg(4).arg("BACnet_in_Read", "259") + "\n" +
                   // "0x3" is slave 3 for the compile: its fourth row, after the gap.
                   "error: BACnet_SetAccess.xml, slave 3, BACnet_in_Read row 4: " + LT(1932).arg("A").arg(3).arg(4).arg("BACnet_in_Read") + "\n"
            << 1;
        QTest::newRow("iec 61850 variable of no slave")
            << 14 << QList<Device>{iec} << QString() << "IEC61850_Variables.xml"
            << QByteArray("<IEC61850_Variables>"
                          "<row Enable=\"Y\" Name=\"v\" Type=\"Int\" Length=\"2\" ReadOnly=\"Y\" ID_PROFIBUS=\"3\" "
                          "Position=\"0\" Conversion=\"None\" MultiplicationFactor=\"None\"/>"
                          "<row Enable=\"N\" Name=\"off\" ID_PROFIBUS=\"259\"/>"
                          "<row Enable=\"Y\" Name=\"w\" Type=\"Int\" Length=\"2\" ReadOnly=\"Y\" ID_PROFIBUS=\"259\" "
                          "Position=\"200\" Conversion=\"None\" MultiplicationFactor=\"None\"/></IEC61850_Variables>")
            << "error: IEC61850_Variables.xml, row 3: " + LT(1931).arg(3).arg("IEC61850_Variables.xml", "259") + "\n"
            << 1;
        Device topics = mapped(3, "A");
        topics.MQTT_Subscribe_List = {subscription("0", "2"), subscription("0", "1"), subscription("1", "1")};
        topics.MQTT_Subscribe_List[1].Topic = " ";
        QTest::newRow("mqtt topics after an empty one")
            << 15 << QList<Device>{topics} << QString() << QString() << QByteArray()
            << "error: MQTT_Set_Topic.xml, slave 3, MQTT_Subscribe row 2: " + LT(1932).arg("A").arg(3).arg(2).arg("MQTT_Subscribe") + "\n" +
                   "error: MQTT_Set_Topic.xml, slave 3, MQTT_Subscribe row 3: " + LT(1932).arg("A").arg(3).arg(3).arg("MQTT_Subscribe") + "\n"
            << 1;

        // Station addresses the slave editor refuses; the compile would
        // take 127 and drop the others.
        QTest::newRow("station addresses outside 0-126")
            << 2 << QList<Device>{testSlave(127, "A", 1, 1), testSlave(200, "B", 1, 1), testSlave(-5, "C", 1, 1),
                                  testSlave(126, "D", 1, 1)}
            << QString()
            << QString() << QByteArray()
            << "error: Net_Profi.xml, slave 127: Device \"A\" (ID 127): " + LT(333) + "\n" +
                   "error: Net_Profi.xml, slave 200: Device \"B\" (ID 200): " + LT(333) + "\n" +
                   "error: Net_Profi.xml, slave -5: Device \"C\" (ID -5): " + LT(333) + "\n"
            << 1;

        // A CAN frame's byte assignment as the compile reads it: an empty one
        // leaves the frame out of the bank, so the check refuses it.
        Device frame = testSlave(5, "A", 3, 1);
        frame.Num_Send_Frames_CAN = 1;
        frame.Def_Send_Frame_CAN[0] = {"100", "2.0A (11 bits)", "2", "On Data Change", "100", "f"};
        frame.Def_Send_Frame_CAN[0].Def_Byte[0] = "3";
        frame.Def_Send_Frame_CAN[0].Def_Byte[5] = "";
        QTest::newRow("can byte assignment that is no number")
            << 12 << QList<Device>{frame} << QString() << QString() << QByteArray()
            << "error: Net_Profi.xml, slave 5: " + LT(1930).arg(5).arg(LT(1037)).arg(1).arg(6).arg("") + "\n" +
                   // Not compiled, the frame uses none of the slave's bytes.
                   "warning: Net_Profi.xml, slave 5: Slave 5 \"A\": no mapping table uses any of its bytes.\n"
            << 1;

        // Slaves sharing an address or a Modbus identifier: one error per
        // value naming them all; two keep the editor's words.
        QTest::newRow("three slaves at one address")
            << 0
            << QList<Device>{testSlave(3, "A", 1, 1), testSlave(4, "X", 1, 1), testSlave(3, "B", 1, 1),
                             testSlave(3, "C", 1, 1), testSlave(4, "Y", 1, 1)}
            << QString() << QString() << QByteArray()
            << "error: Net_Profi.xml, slave 3: " + LT(1936).arg("\"A\", \"B\", \"C\"").arg(3) + "\n" +
                   "error: Net_Profi.xml, slave 4: " + LT(188) + "\"X\"" + LT(189) + "\"Y\"\n" +
                   "error: Net_Profi.xml, slave 4: " + LT(1937).arg("\"A\", \"X\", \"B\", \"C\", \"Y\"").arg(0) + "\n"
            << 1;

        // Three rows writing the same bytes: one warning naming each once.
        Device three = mapped(3, "A");
        three.MQTT_Subscribe_List = {subscription("0", "2", "a"), subscription("0", "2", "b"),
                                     subscription("0", "2", "c")};
        QTest::newRow("output bytes written by three rows")
            << 15 << QList<Device>{three} << QString() << QString() << QByteArray()
            << "warning: MQTT_Set_Topic.xml, slave 3, MQTT_Subscribe row 3: " +
                   LT(1934).arg(3).arg("0-1").arg(3).arg(
                       "MQTT_Set_Topic.xml MQTT_Subscribe row 1 \"a\", MQTT_Set_Topic.xml MQTT_Subscribe row 2 \"b\", "
                       "MQTT_Set_Topic.xml MQTT_Subscribe row 3 \"c\"") +
                   "\n"
            << 0;

        // Past 30 rows the list ends with the count.
        Device many = mapped(3, "A");
        many.MQTT_Subscribe_List.clear();
        QStringList titles;
        for (int k = 1; k <= 35; ++k) {
            many.MQTT_Subscribe_List.append(subscription("0", "2", QStringLiteral("s%1").arg(k)));
            if (k <= 30)
                titles << QStringLiteral("MQTT_Set_Topic.xml MQTT_Subscribe row %1 \"s%1\"").arg(k);
        }
        QTest::newRow("output bytes written by 35 rows")
            << 15 << QList<Device>{many} << QString() << QString() << QByteArray()
            << "warning: MQTT_Set_Topic.xml, slave 3, MQTT_Subscribe row 35: " +
                   LT(1934).arg(3).arg("0-1").arg(35).arg(titles.join(", ") + LT(1935).arg(5)) + "\n"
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
        const ConfigFolder c = storedConfiguration(type, devices, [&](pargen::Values& v) {
            if (!settingsField.isEmpty())
                v.set(settingsField, "70000");
        });
        if (!tableFile.isEmpty())
            c.writeFile(tableFile, tableBytes);
        const CliRun r = checkAll(c);
        QCOMPARE(r.code, code);
        if (code == 2) {
            QVERIFY2(r.out.contains("error: PDO_Access.xml"), qPrintable(r.out));
            return;
        }
        if (r.out != expected)
            qInfo().noquote() << r.out;  // the whole text (QCOMPARE cuts it)
        QCOMPARE(r.out, expected);
    }

    // Whatever the compile refuses, the check refuses, with the compile's
    // reason: limits of the bank files and values the compile needs.
    void checkRefusesWhatTheCompileRefuses_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<Device>>("devices");
        QTest::addColumn<QString>("file");  // written with `bytes` when not empty
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("removed");  // an element taken out of pargen.xml

        QTest::newRow("settings without Profi_Baud")
            << 0 << QList<Device>{testSlave(3, "A", 2, 2)} << QString() << QByteArray() << "Profi_Baud";

        // 2048 binary objects on two slaves; the object table holds 2047.
        QList<Device> objects{testSlave(3, "A", 128, 0), testSlave(4, "B", 128, 0)};
        for (Device& d : objects)
            for (int k = 0; k < 1024; ++k) {
                TBACnet_Rule r = bacnetRule("Binary Input", QString::number(k / 8), "1");
                r.StartBit = QString::number(k % 8);
                d.BACnet_Object_Read_List.append(r);
            }
        QTest::newRow("2048 BACnet objects") << 7 << objects << QString() << QByteArray() << QString();

        // 513 SDO server records on the read page, which holds 512.
        QByteArray sdo = "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read>";
        for (int k = 0; k < 513; ++k)
            sdo += QStringLiteral("<row Index=\"%1\" SubIndex=\"1\" NByte=\"1\" PROFIBUS_ID=\"5\" Address_B1=\"0\"/>")
                       .arg(0x2000 + k)
                       .toUtf8();
        sdo += "</SDO_Read><SDO_Write/></PROFIBUS_Master_to_SDO_Server_CANopen>";
        QTest::newRow("513 SDO server records")
            << 8 << QList<Device>{testSlave(5, "A", 2, 0)} << "SDO_Server_Access.xml" << sdo << QString();

        // Publications whose topics fill more than the MQTT image.
        Device topics = testSlave(3, "A", 4, 0);
        for (int k = 0; k < 60; ++k) {
            TMQTT_Publish p = publication("0", "4");
            p.Topic = QString(2000, QLatin1Char('t')) + QString::number(k);
            topics.MQTT_Publish_List.append(p);
        }
        QTest::newRow("MQTT image over its size") << 15 << QList<Device>{topics} << QString() << QByteArray() << QString();
    }
    void checkRefusesWhatTheCompileRefuses()
    {
        QFETCH(int, type);
        QFETCH(QList<Device>, devices);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, removed);
        const ConfigFolder c = storedConfiguration(type, devices);
        if (!file.isEmpty())
            c.writeFile(file, bytes);
        if (!removed.isEmpty()) {
            QFile f(c.path("pargen.xml"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray x = f.readAll();
            f.close();
            const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>").arg(removed));
            const QByteArray without = QString::fromUtf8(x).remove(element).toUtf8();
            QVERIFY(without != x);
            c.writeFile("pargen.xml", without);
        }
        const Result<QList<bank::BankFile>> banks = bank::compileBanks(c.dir(), type);
        QVERIFY(!banks.ok());
        const QString line = "error: " + LT(1933).arg(errorText(banks)).simplified() + "\n";
        const CliRun all = checkAll(c);
        QCOMPARE(all.code, 1);
        QVERIFY2(all.out.endsWith(line) || all.out.contains(line + "warning: "), qPrintable(all.out));
        const CliRun first = runPragmorCli({"check", c.dir(), "--type", QString::number(type)});
        QCOMPARE(first.code, 1);
        QVERIFY2(first.out.contains(errorText(banks).section('\n', 0, 0)) || first.err.contains(errorText(banks).section('\n', 0, 0)),
                 qPrintable(first.out + first.err));
    }

    // Two subscriptions writing bytes 0-3 and 2-5: exactly bytes 2 and 3 are
    // marked; two publications reading the same input bytes are no overlap.
    void mapMarksOverlaps()
    {
        Device a = testSlave(3, "A", 4, 8);
        a.MQTT_Subscribe_List = {subscription("0", "4", "first"), subscription("2", "4", "second")};
        a.MQTT_Publish_List = {publication("0", "2"), publication("1", "2")};
        const ConfigFolder c = storedConfiguration(15, {a});
        const CliRun r = runMap(c, true);
        QCOMPARE(r.code, 0);
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QJsonObject s = root["slaves"].toArray().at(0).toObject();
        QCOMPARE(s["overlaps"].toArray(), QJsonArray({2, 3}));
        QCOMPARE(s["input"].toArray().at(1).toArray().size(), 2);
        QCOMPARE(s["output"].toArray().at(6).toArray().size(), 0);
        QCOMPARE(root["rows"].toArray().size(), 4);

        const CliRun text = runMap(c);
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

        QTest::newRow("label to escape") << 8 << QList<Device>{testSlave(5, "A", 2, 2)} << "PDO_Access.xml"
                             << QByteArray("<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO>"
                                           "<row COB-ID=\"513\" Dimension=\"2\" PROFIBUS_ID=\"5\" Address_B1=\"1\" "
                                           "Address_B2=\"0\" Address_B3=\"1\" TimeOut=\"0\" "
                                           "Mnemonic=\"say &quot;hi&quot; \\ tab&#9;\xc3\xa9\xe2\x82\xac\x7f\"/>"
                                           "</Receive_PDO><Transmit_PDO/></PROFIBUS_Master_to_PDO_CANopen>")
                             << QString::fromUtf8("Slave 5 \"A\": 2 input bytes, 2 output bytes\n"
                                                  "  in  0-1: unused\n"
                                                  "  out 0-1: PDO_Access.xml Receive_PDO row 1 \"say \"hi\" \\ tab\t\xc3\xa9\xe2\x82\xac\x7f\"\n");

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

        // The compile's readings: an offset in hexadecimal places its byte;
        // a frame with an assignment that is no number is left out.
        QTest::newRow("offset in hexadecimal")
            << 5 << QList<Device>{testSlave(5, "A", 1, 0)} << "DefOffset.xml"
            << QByteArray("<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"0x10\" Mnemonic=\"hex\"/></ByteIN>"
                          "<ByteOUT/></Nodo_DNET></Define_Offset>")
            << "Slave 5 \"A\": 1 input bytes, 0 output bytes\n"
               "  in  0: DefOffset.xml ByteIN row 1 \"hex\"\n";
        Device dropped = can;
        dropped.Def_Send_Frame_CAN[0].Def_Byte[2] = "x";
        QTest::newRow("can frame not compiled") << 12 << QList<Device>{dropped} << QString() << QByteArray()
                                                << "Slave 5 \"A\": 3 input bytes, 1 output bytes\n"
                                                   "  in  0-2: unused\n"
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
        const ConfigFolder c = storedConfiguration(type, devices);
        if (!file.isEmpty())
            c.writeFile(file, bytes);
        const CliRun r = runMap(c);
        QCOMPARE(r.out, expected);
        QCOMPARE(r.code, 0);
        // The JSON is written in pieces, laid out as Qt's own writer lays out
        // the same values.
        const CliRun json = runMap(c, true);
        QCOMPARE(json.code, 0);
        const QByteArray bytes8 = json.out.toUtf8();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes8, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(bytes8, doc.toJson(QJsonDocument::Indented));
    }
};

// Creates a main() with a QCoreApplication, so the tests run without a display. The class is
// defined in a source file, so its generated moc code has to be included below it.
QTEST_GUILESS_MAIN(TestProblems)
#include "tst_problems.moc"
