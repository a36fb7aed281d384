#include <QtTest>

#include <QTemporaryDir>

#include "profibus/listfiles.h"
#include "profibus/network.h"
#include "writefaults.h"

namespace {

// The folder the network is read from and written to, and its files' paths.
struct Folder {
    config::Configuration configuration;
    QString netProfi, profiOpt, bacnetSetAccess, iec61850Variables, mqttSetTopic;
};

Folder filesIn(const QString& dir)
{
    return {config::Configuration(dir, 0), dir + "/Net_Profi.xml", dir + "/Profi_Opt.xml",
            dir + "/BACnet_SetAccess.xml", dir + "/IEC61850_Variables.xml", dir + "/MQTT_Set_Topic.xml"};
}

// A failing QVERIFY returns from this helper alone: the test is marked as failed, but its next
// lines still run.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file reads as empty, so the round trip can also compare list files that the type does
// not write; their existence is checked separately.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The smallest Device element a loader accepts, with `extra` children added.
QByteArray deviceXml(int id, const QByteArray& extra = {}, bool withModbus = true)
{
    // ID_Modbus is set to id + 100, so device 3 gets 103 and a loader that mixed up the two would
    // show. With withModbus false the element is left out, either to test the default or to let
    // extra bring its own.
    QByteArray s = "<Device><ID>" + QByteArray::number(id) + "</ID>";
    if (withModbus)
        s += "<ID_Modbus>" + QByteArray::number(id + 100) + "</ID_Modbus>";
    // Index_N is 4660, which is 0x1234. Mod_Sel is empty but present, because the loader refuses a
    // device without it.
    s += "<Name_GSD>x.gsd</Name_GSD><Model_N>\"M\"</Model_N><Vendor_N>\"V\"</Vendor_N>"
         "<Index_N>4660</Index_N><Num_Inp>2</Num_Inp><Num_Out>3</Num_Out><Mod_Sel/>" +
         extra + "</Device>";
    return s;
}

Device richDevice(int id, ConverterType type)
{
    Device d;
    d.ID = id;
    d.ID_Modbus = id + 10;
    d.Nome_GDS = "slave.gsd";
    d.Model_N = "\"Model <A&B>\"";
    d.Vendor_N = "\"Vendor\"";
    d.Index_N = 0x1234;
    d.Prm_Data_Len = 5;
    d.Prm_Data = {0, 1, 2};
    d.Prm_Data_Modify = {0, 9, 2};
    d.Num_Inp = 4;
    d.Num_Out = 6;
    TModulo gsd;
    gsd.Riferimanto = 3;
    TModulo manual;
    // A hand-typed module has no entry in a GSD file to refer to, so it carries this marker along
    // with its own text and bytes.
    manual.Riferimanto = kManualModuleReference;
    manual.Desc_Mod = "Hand module";
    manual.Len_Conf_Mod = 3;
    manual.Data_Conf_Mod[0] = 0x41;
    manual.Data_Conf_Mod[1] = 0x07;
    manual.Data_Conf_Mod[2] = 0xAA;
    d.Mod_Sel = {gsd, manual};
    Modulo_Prm_Data p1;
    p1.Len_User_Prm_Data = 2;
    p1.User_Prm_Data[0] = 7;
    p1.User_Prm_Data[1] = 255;
    d.Prm_Data_Module = {p1, Modulo_Prm_Data{}};
    d.Min_Slave_Intervall = 6;
    d.Mod_Conf_readed_from_Slave = true;
    d.Ena_Sync = 1;
    d.Use_Usr_PRM_Manually = true;
    d.Len_Usr_PRM_Manually = 2;
    d.Data_Usr_PRM_Manually[0] = 0xDE;
    d.Data_Usr_PRM_Manually[1] = 0xAD;
    d.Reset_Data_PROFI = 1;
    d.TO_Modbus = 2500;
    if (type == 11 || type == 12) {
        // The frame arrays have a fixed size, so the count says how many entries are in use and
        // must match those filled below it.
        d.Num_Rec_Frames_CAN = 1;
        d.Def_Rec_Frame_CAN[0] = {"0x181", "2.0A (11 bits)", "8", "100", "rx", {"1", "2", "0", "0", "0", "0", "0", "0"}};
        d.Num_Send_Frames_CAN = 2;
        d.Def_Send_Frame_CAN[0] = {"0x201", "2.0A (11 bits)", "2", "On Timer", "50", "tx", {"1", "2", "", "", "", "", "", ""}};
        d.Def_Send_Frame_CAN[1] = {"7", "2.0B (29 bits)", "1", "On Data Change", "0", "", {}};
    }
    if (type == 7) {
        d.BACnet_Object_Read_List = {{"Analog Input", "62", "0", "", "2", "Y", "temp \"a\""},
                                     {"Binary Input", "95", "1", "3", "", "N", ""}};
        // Position follows the slave's ID, which makes the rows of two slaves differ: "3" and "9"
        // in the layout test.
        d.BACnet_Object_Write_List = {{"Analog Out", "95", QString::number(id), "", "4", "N", "out"}};
    }
    if (type == 14)
        d.IEC61850_Server_List = {{"Y", "Var" + QString::number(id), "Int", "2", "Y", "0", "", "None", "None", "N", "N", "m"}};
    if (type == 15) {
        d.MQTT_Publish_List = {{"a/b", "Y", "1", "Int", "2", "0", "", "", "$VALUE$", "Y", "N", "N", "", "pub"}};
        d.MQTT_Subscribe_List = {{"c/d", "N", "0", "Float", "4", "0", "", "", "", "", "$VALUE$", "sub"}};
    }
    return d;
}

}  // namespace

class TestNetwork : public QObject {
    Q_OBJECT
private slots:
    void roundTripIsStable_data()
    {
        QTest::addColumn<int>("type");
        for (int t : {0, 7, 11, 14, 15})
            QTest::newRow(qPrintable(QString("type %1").arg(t))) << t;
    }
    void roundTripIsStable()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        ProfibusNetwork net(type);
        net.Devices = {richDevice(3, type), richDevice(9, type)};
        net.WD_Fact1 = "0x20";
        net.WD_Fact2 = " 7";
        QVERIFY(net.Salva_XML(files.configuration));
        const QByteArray first = readFile(files.netProfi);
        QVERIFY(first.startsWith("<NETWORK_PROFIBUS>"));

        ProfibusNetwork again(type);
        const NetworkLoadResult r = again.Carica_XML(files.configuration);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.truncations.isEmpty());
        QCOMPARE(again.Devices.size(), 2);
        QCOMPARE(again.Devices[0], net.Devices[0]);
        QCOMPARE(again.Devices[1], net.Devices[1]);
        QCOMPARE(again.WD_Fact1, QString("0x20"));
        QCOMPARE(again.WD_Fact2, QString(" 7"));

        const QByteArray lists[] = {readFile(files.bacnetSetAccess), readFile(files.iec61850Variables),
                                    readFile(files.mqttSetTopic)};
        QVERIFY(again.Salva_XML(files.configuration));
        QCOMPARE(readFile(files.netProfi), first);
        QCOMPARE(readFile(files.bacnetSetAccess), lists[0]);
        QCOMPARE(readFile(files.iec61850Variables), lists[1]);
        QCOMPARE(readFile(files.mqttSetTopic), lists[2]);
        // Only the type's own list file is written.
        QCOMPARE(QFile::exists(files.bacnetSetAccess), type == 7);
        QCOMPARE(QFile::exists(files.iec61850Variables), type == 14);
        QCOMPARE(QFile::exists(files.mqttSetTopic), type == 15);
        QCOMPARE(first.contains("Num_Rec_Frames_CAN"), type == 11);
    }

    void listFileLayouts()
    {
        QList<Device> devices = {richDevice(3, 7), richDevice(9, 7)};
        const QByteArray bacnet = listfiles::bacnetBytes(devices);
        // Rows are grouped by reading and writing first, then by slave in list order: 3, 3, 9, 9
        // in the read group. ID_PROFIBUS comes from the device, not from the record, and quotes
        // inside an attribute are escaped.
        QCOMPARE(bacnet,
                 QByteArray("<BACnet_to_Modbus>\n"
                            "  <BACnet_in_Read>\n"
                            "    <row Data_Type=\"Analog Input\" Eng_Unit=\"62\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"\" "
                            "Length=\"2\" Swap=\"Y\" Mnemonic=\"temp &quot;a&quot;\"/>\n"
                            "    <row Data_Type=\"Binary Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"3\" Position=\"1\" Bit=\"3\" "
                            "Length=\"\" Swap=\"N\" Mnemonic=\"\"/>\n"
                            "    <row Data_Type=\"Analog Input\" Eng_Unit=\"62\" ID_PROFIBUS=\"9\" Position=\"0\" Bit=\"\" "
                            "Length=\"2\" Swap=\"Y\" Mnemonic=\"temp &quot;a&quot;\"/>\n"
                            "    <row Data_Type=\"Binary Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"9\" Position=\"1\" Bit=\"3\" "
                            "Length=\"\" Swap=\"N\" Mnemonic=\"\"/>\n"
                            "  </BACnet_in_Read>\n"
                            "  <BACnet_in_Write>\n"
                            "    <row Data_Type=\"Analog Out\" Eng_Unit=\"95\" ID_PROFIBUS=\"3\" Position=\"3\" Bit=\"\" "
                            "Length=\"4\" Swap=\"N\" Mnemonic=\"out\"/>\n"
                            "    <row Data_Type=\"Analog Out\" Eng_Unit=\"95\" ID_PROFIBUS=\"9\" Position=\"9\" Bit=\"\" "
                            "Length=\"4\" Swap=\"N\" Mnemonic=\"out\"/>\n"
                            "  </BACnet_in_Write>\n"
                            "</BACnet_to_Modbus>\n"
                            "<!--SW_VERSION = 1.201-->\n"));
        // Empty groups are still written.
        QVERIFY(listfiles::bacnetBytes({}).contains("<BACnet_in_Read/>"));
        QVERIFY(listfiles::mqttBytes({}).contains("<MQTT_Subscribe/>"));

        devices = {richDevice(4, 14)};
        QCOMPARE(listfiles::iec61850Bytes(devices),
                 QByteArray("<IEC61850_Variables>\n"
                            "  <row Enable=\"Y\" Name=\"Var4\" Type=\"Int\" Length=\"2\" ReadOnly=\"Y\" ID_PROFIBUS=\"4\" "
                            "Position=\"0\" StartBit=\"\" Conversion=\"None\" MultiplicationFactor=\"None\" Swap=\"N\" "
                            "SwapWord=\"N\" Mnemonic=\"m\"/>\n"
                            "</IEC61850_Variables>\n"
                            "<!--SW_VERSION = 1.101-->\n"));
        devices = {richDevice(4, 15)};
        const QByteArray mqtt = listfiles::mqttBytes(devices);
        QVERIFY(mqtt.contains("<row Topic=\"a/b\" Retained=\"Y\" QoS=\"1\" DataType=\"Int\" Dimension=\"2\" "
                              "ID_PROFIBUS=\"4\" Position=\"0\" IPAddress=\"\" InputTemplate=\"\" Template=\"$VALUE$\" "
                              "OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"pub\"/>"));
        QVERIFY(mqtt.contains("<row Topic=\"c/d\" Retained=\"N\" QoS=\"0\" DataType=\"Float\" Dimension=\"4\" "
                              "ID_PROFIBUS=\"4\" Position=\"0\" IPAddress=\"\" Port=\"\" EthType=\"\" InputTemplate=\"\" "
                              "Template=\"$VALUE$\" Mnemonic=\"sub\"/>"));
        QVERIFY(mqtt.endsWith("</MQTT_Set_Topic>\n<!--SW_VERSION = 1.000-->\n"));
    }

    // Loading a single Device element: optional defaults and the tolerant forms.
    void deviceElementEdgeCases()
    {
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        QByteArray manual300 = "<Use_Usr_PRM_Manually>true</Use_Usr_PRM_Manually>"
                               "<Len_Usr_PRM_Manually>300</Len_Usr_PRM_Manually><Data_Usr_PRM_Manually>";
        for (int i = 0; i < 300; ++i)
            manual300 += "<B>" + QByteArray::number(i % 200 + 1) + "</B>";
        manual300 += "</Data_Usr_PRM_Manually>";
        // Bare-number module, manual bytes, a bad Prm child.
        writeFile(files.netProfi,
                  "<NETWORK_PROFIBUS>" + deviceXml(5, {}, false) +
                      QByteArray("<Device><ID>6</ID><Name_GSD>g</Name_GSD><Model_N>m</Model_N><Vendor_N>v</Vendor_N>"
                                 "<Index_N>1</Index_N><Num_Inp>0</Num_Inp><Num_Out>0</Num_Out>"
                                 "<Mod_Sel><Module>3</Module><Module><Refer>x</Refer></Module></Mod_Sel>"
                                 "<Prm_Data><Prm>1</Prm><Prm>a</Prm></Prm_Data>"
                                 "<Prm_Data_Modify><Prm>4</Prm></Prm_Data_Modify>"
                                 "<TO_Modbus>abc</TO_Modbus><Send_in_Broadcast>1</Send_in_Broadcast>") +
                      manual300 + "</Device></NETWORK_PROFIBUS>");
        ProfibusNetwork net(0);
        const NetworkLoadResult r = net.Carica_XML(files.configuration);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(net.Devices.size(), 2);
        const Device& a = net.Devices[0];
        QCOMPARE(a.ID_Modbus, 5);  // missing ID_Modbus: the value of ID
        QCOMPARE(a.TO_Modbus, 1000);
        QCOMPARE(a.Index_N, 4660);
        QVERIFY(a.Mod_Sel.isEmpty());
        const Device& b = net.Devices[1];
        QCOMPARE(b.Mod_Sel.size(), 2);
        QCOMPARE(b.Mod_Sel[0].Riferimanto, 3);
        QCOMPARE(b.Mod_Sel[1].Riferimanto, 0);
        QCOMPARE(b.Prm_Data_Module.size(), 2);
        QCOMPARE(b.Prm_Data_Module[0].Len_User_Prm_Data, 0);
        QVERIFY(b.Prm_Data.isEmpty());
        QCOMPARE(b.Prm_Data_Modify, QList<qint32>{4});
        QCOMPARE(b.TO_Modbus, 1000);
        QVERIFY(!b.Use_Usr_PRM_Manually);  // only "1" is true
        QVERIFY(b.Send_in_Broadcast);
        QCOMPARE(b.Len_Usr_PRM_Manually, 300);
        QCOMPARE(int(b.Data_Usr_PRM_Manually[236]), 37);
        QCOMPARE(int(b.Data_Usr_PRM_Manually[237]), 0);
        QCOMPARE(net.WD_Fact1, QString("0x1E"));
        QCOMPARE(net.WD_Fact2, QString("0x0A"));
    }

    void canFrames()
    {
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        QByteArray many = "<Num_Rec_Frames_CAN>60</Num_Rec_Frames_CAN><Def_Rec_Frames_CAN>";
        for (int i = 0; i < 60; ++i)
            many += "<Def_Rec_Frame_CAN><Cob_ID>" + QByteArray::number(i + 1) + "</Cob_ID></Def_Rec_Frame_CAN>";
        many += "</Def_Rec_Frames_CAN>"
                "<Num_Send_Frames_CAN>2</Num_Send_Frames_CAN><Def_Send_Frames_CAN>"
                "<Def_Send_Frame_CAN><Cob_ID>5</Cob_ID><SendType>On Timer</SendType></Def_Send_Frame_CAN>"
                "<Def_Send_Frame_CAN><Cob_ID>6</Cob_ID></Def_Send_Frame_CAN></Def_Send_Frames_CAN>";
        writeFile(files.netProfi, "<NETWORK_PROFIBUS>" + deviceXml(5, many) + "</NETWORK_PROFIBUS>");
        ProfibusNetwork net(11);
        const NetworkLoadResult r = net.Carica_XML(files.configuration);
        QVERIFY(r.ok);
        const Device& d = net.Devices[0];
        QCOMPARE(d.Num_Rec_Frames_CAN, 50);
        QCOMPARE(d.Def_Rec_Frame_CAN[49].Cob_ID, QString("50"));
        QCOMPARE(r.truncations.size(), 1);
        QVERIFY(r.truncations[0].contains("ID 5"));
        QCOMPARE(d.Num_Send_Frames_CAN, 2);
        QCOMPARE(d.Def_Send_Frame_CAN[0].TypeSend, QString("On Timer"));
        QCOMPARE(d.Def_Send_Frame_CAN[1].TypeSend, QString("On Data Change"));
        QCOMPARE(d.Def_Send_Frame_CAN[1].Menmonic, QString());

        // Other types neither read nor write the frames.
        ProfibusNetwork plain(0);
        QVERIFY(plain.Carica_XML(files.configuration).ok);
        QCOMPARE(plain.Devices[0].Num_Rec_Frames_CAN, 0);
        QVERIFY(!plain.netProfiBytes().contains("CAN"));
    }

    void oversizedModuleData()
    {
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        QByteArray mod = "<Mod_Sel><Module><Refer>268435455</Refer><Desc_Mod>Big</Desc_Mod>"
                         "<Len_Conf_Mod>25</Len_Conf_Mod><Data_Conf_Mod>";
        for (int i = 0; i < 25; ++i)
            mod += "<Byte_Conf>" + QByteArray::number(i) + "</Byte_Conf>";
        mod += "</Data_Conf_Mod></Module></Mod_Sel><Mod_Sel_Prm><Module><Len_Data_Prm>250</Len_Data_Prm><Data_Prm>";
        for (int i = 0; i < 250; ++i)
            mod += "<Data>1</Data>";
        mod += "</Data_Prm></Module></Mod_Sel_Prm>";
        QByteArray xml = deviceXml(8, mod);
        xml.replace("<Mod_Sel/>", "");
        writeFile(files.netProfi, "<NETWORK_PROFIBUS>" + xml + "</NETWORK_PROFIBUS>");
        ProfibusNetwork net(0);
        const NetworkLoadResult r = net.Carica_XML(files.configuration);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.truncations.size(), 2);
        const Device& d = net.Devices[0];
        QCOMPARE(d.Mod_Sel[0].Desc_Mod, QString("Big"));
        QCOMPARE(d.Mod_Sel[0].Len_Conf_Mod, 21);
        QCOMPARE(int(d.Mod_Sel[0].Data_Conf_Mod[20]), 20);
        QCOMPARE(d.Prm_Data_Module[0].Len_User_Prm_Data, 245);
    }

    void loadFailuresNameFileAndElement_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("element");
        QByteArray noId = deviceXml(1);
        noId.replace("<ID>1</ID>", "");
        QByteArray badInp = deviceXml(1);
        badInp.replace("<Num_Inp>2</Num_Inp>", "<Num_Inp>two</Num_Inp>");
        QByteArray noModSel = deviceXml(1);
        noModSel.replace("<Mod_Sel/>", "");
        QTest::newRow("ID missing") << "Net_Profi.xml" << "<N>" + deviceXml(0) + noId + "</N>" << "ID of Device 2";
        QTest::newRow("Num_Inp not a number") << "Net_Profi.xml" << "<N>" + badInp + "</N>" << "Num_Inp of Device 1";
        QTest::newRow("Mod_Sel missing") << "Net_Profi.xml" << "<N>" + noModSel + "</N>" << "Mod_Sel of Device 1";
        QTest::newRow("malformed") << "Net_Profi.xml" << QByteArray("<N><Device>") << "";
        QTest::newRow("TO_Modbus above 32 bits")
            << "Net_Profi.xml" << "<N>" + deviceXml(1, "<TO_Modbus>9223372036854775807</TO_Modbus>") + "</N>"
            << "TO_Modbus of Device 1 (ID 1)";
        QTest::newRow("ID_Modbus below 32 bits")
            << "Net_Profi.xml" << "<N>" + deviceXml(1, {}, false) + deviceXml(2, "<ID_Modbus>-2147483649</ID_Modbus>", false) + "</N>"
            << "ID_Modbus of Device 2 (ID 2)";
        QTest::newRow("ID above 32 bits") << "Net_Profi.xml" << "<N>" + deviceXml(1).replace("<ID>1</ID>", "<ID>4294967301</ID>") + "</N>"
                                          << "ID of Device 1";
        QTest::newRow("WD_Fact2 missing") << "Profi_Opt.xml"
                                          << QByteArray("<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>1</WD_Fact1></WD_Time>"
                                                        "</PROFIBUS_OPTIONS>")
                                          << "WD_Fact2";
        QTest::newRow("WD_Time missing") << "Profi_Opt.xml" << QByteArray("<PROFIBUS_OPTIONS/>") << "WD_Time";
        QTest::newRow("list file malformed") << "BACnet_SetAccess.xml" << QByteArray("<BACnet_to_Modbus>") << "";
    }
    void loadFailuresNameFileAndElement()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, element);
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        writeFile(dir.path() + "/" + file, content);
        ProfibusNetwork net(7);
        const NetworkLoadResult r = net.Carica_XML(files.configuration);
        QVERIFY(!r.ok);
        QCOMPARE(r.file, file);
        QCOMPARE(r.element, element);
        QVERIFY(r.error.contains(file));
        QVERIFY2(r.error.contains(element), qPrintable(r.error));
        QVERIFY(net.Devices.isEmpty());
    }

    // Integers read as the compiler reads them: decimal or 0x hexadecimal.
    void integerFormsAgreeWithTheCompiler_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("timeout");
        QTest::newRow("decimal") << QByteArray("1500") << 1500;
        QTest::newRow("blanks around") << QByteArray(" 1500 ") << 1500;
        QTest::newRow("hexadecimal") << QByteArray("0x400") << 1024;
        QTest::newRow("largest 32-bit") << QByteArray("2147483647") << 2147483647;
        QTest::newRow("not a number") << QByteArray("1.5") << 1000;
        QTest::newRow("empty") << QByteArray("") << 1000;
    }
    void integerFormsAgreeWithTheCompiler()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, timeout);
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        writeFile(files.netProfi, "<N>" + deviceXml(1, "<TO_Modbus>" + text + "</TO_Modbus>") + "</N>");
        ProfibusNetwork net(0);
        const NetworkLoadResult r = net.Carica_XML(files.configuration);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(net.Devices[0].TO_Modbus, timeout);
    }

    void orphanRowsAreDropped()
    {
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        writeFile(files.netProfi, "<NETWORK_PROFIBUS>" + deviceXml(3) + deviceXml(4) + "</NETWORK_PROFIBUS>");
        writeFile(files.bacnetSetAccess,
                  "<BACnet_to_Modbus><BACnet_in_Read>"
                  "<row Data_Type=\"A\" ID_PROFIBUS=\"4\" Position=\"0\"/>"
                  "<row Data_Type=\"B\" ID_PROFIBUS=\"5\"/>"
                  "<row Data_Type=\"C\" ID_PROFIBUS=\"x\"/>"
                  "<row Data_Type=\"D\"/>"
                  "<row Data_Type=\"E\" ID_PROFIBUS=\"3\"/>"
                  "</BACnet_in_Read><BACnet_in_Write><row Data_Type=\"W\" ID_PROFIBUS=\"4\" Swap=\"Y\"/>"
                  "</BACnet_in_Write></BACnet_to_Modbus>");
        ProfibusNetwork net(7);
        QVERIFY(net.Carica_XML(files.configuration).ok);
        QCOMPARE(net.Devices[0].BACnet_Object_Read_List.size(), 1);
        QCOMPARE(net.Devices[0].BACnet_Object_Read_List[0].DataType, QString("E"));
        QCOMPARE(net.Devices[1].BACnet_Object_Read_List.size(), 1);
        QCOMPARE(net.Devices[1].BACnet_Object_Read_List[0].Swap, QString("N"));  // missing Swap
        QCOMPARE(net.Devices[1].BACnet_Object_Write_List[0].Swap, QString("Y"));
        QVERIFY(net.Salva_XML(files.configuration));
        const QByteArray saved = readFile(files.bacnetSetAccess);
        QVERIFY(!saved.contains("Data_Type=\"B\""));
        QVERIFY(!saved.contains("Data_Type=\"C\""));
        // Slave order, not file order: slave 3's rule comes first.
        QVERIFY(saved.indexOf("Data_Type=\"E\"") < saved.indexOf("Data_Type=\"A\""));
    }

    void mqttMissingFlagsReadAsN()
    {
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        writeFile(files.netProfi, "<NETWORK_PROFIBUS>" + deviceXml(3) + "</NETWORK_PROFIBUS>");
        writeFile(files.mqttSetTopic, "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" ID_PROFIBUS=\"3\"/>"
                                      "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
        ProfibusNetwork net(15);
        QVERIFY(net.Carica_XML(files.configuration).ok);
        const TMQTT_Publish& p = net.Devices[0].MQTT_Publish_List.at(0);
        QCOMPARE(p.OnChange, QString("N"));
        QCOMPARE(p.OnCMD, QString("N"));
        QCOMPARE(p.OnTimer, QString("N"));
        QCOMPARE(p.Time, QString());
    }

    void emptyNetwork()
    {
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        ProfibusNetwork net(0);
        QVERIFY(net.Carica_XML(files.configuration).ok);  // no files: empty network, default factors
        QVERIFY(net.Devices.isEmpty());
        QVERIFY(net.Salva_XML(files.configuration));
        QCOMPARE(readFile(files.netProfi), QByteArray("<NETWORK_PROFIBUS/>\n"));
        QCOMPARE(readFile(files.profiOpt),
                 QByteArray("<PROFIBUS_OPTIONS>\n  <WD_Time>\n    <WD_Fact1>0x1E</WD_Fact1>\n"
                            "    <WD_Fact2>0x0A</WD_Fact2>\n  </WD_Time>\n</PROFIBUS_OPTIONS>\n"));
    }

    // Net_Profi.xml, Profi_Opt.xml and the list file describe one network: when
    // one of them cannot be written, none is replaced.
    void saveReplacesTheFilesTogether_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("list file is a folder") << "folder";
        QTest::newRow("list file cut short") << "short";
        QTest::newRow("list file is a link") << "link";
    }
    void saveReplacesTheFilesTogether()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir, outside;
        Folder files = filesIn(dir.path());
        ProfibusNetwork old(7);
        old.Devices = {richDevice(3, 7)};
        QVERIFY(old.Salva_XML(files.configuration));
        const QByteArray oldNet = readFile(files.netProfi);
        const QByteArray oldOpt = readFile(files.profiOpt);
        const QByteArray oldList = readFile(files.bacnetSetAccess);

        ProfibusNetwork net(7);
        net.Devices = {richDevice(3, 7), richDevice(4, 7)};
        net.WD_Fact1 = "0x20";
        for (int i = 0; i < 400; ++i)  // a list file larger than the other two
            net.Devices[1].BACnet_Object_Read_List.append({"Analog Input", "62", QString::number(i), "", "2", "Y", "m"});
        const qint64 listSize = listfiles::bacnetBytes(net.Devices).size();
        const qint64 others = qMax(net.netProfiBytes().size(), net.profiOptBytes().size());
        QVERIFY(listSize > others + 1);

        QString error;
        bool saved = true;
        if (fault == QLatin1String("folder")) {
            QVERIFY(QFile::remove(files.bacnetSetAccess));
            QVERIFY(QDir().mkdir(files.bacnetSetAccess));
            saved = net.Salva_XML(files.configuration, &error);
        } else if (fault == QLatin1String("short")) {
            if (!FileSizeLimit::available())
                QSKIP("no file size limit on this system");
            FileSizeLimit limit(others + 1);
            saved = net.Salva_XML(files.configuration, &error);
            QVERIFY2(error.contains(QLatin1String("File too large")), qPrintable(error));
        } else {
            QFile::remove(files.bacnetSetAccess);
            writeFile(outside.filePath("target.xml"), "not yours");
            if (!QFile::link(outside.filePath("target.xml"), files.bacnetSetAccess))
                QSKIP("cannot make a symbolic link here");
            saved = net.Salva_XML(files.configuration, &error);
            QCOMPARE(readFile(outside.filePath("target.xml")), QByteArray("not yours"));
        }
        QVERIFY(!saved);
        QVERIFY2(error.contains(QDir::toNativeSeparators(files.bacnetSetAccess)), qPrintable(error));
        QCOMPARE(readFile(files.netProfi), oldNet);
        QCOMPARE(readFile(files.profiOpt), oldOpt);
        if (fault == QLatin1String("short"))
            QCOMPARE(readFile(files.bacnetSetAccess), oldList);
        // No temporary is left beside the files.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 fault == QLatin1String("folder") ? 2 : 3);

        // And the old network still loads whole (where its list file is one).
        ProfibusNetwork back(7);
        QVERIFY(back.Carica_XML(filesIn(dir.path()).configuration).ok || fault == QLatin1String("link") ||
                fault == QLatin1String("folder"));
    }

    // Whatever a record holds, the files written read back.
    void controlCharactersNeverReachTheFiles()
    {
        QTemporaryDir dir;
        const Folder files = filesIn(dir.path());
        ProfibusNetwork net(15);
        Device d = richDevice(5, 15);
        d.Model_N = QStringLiteral("\"Servo\x1A\"");
        d.Mod_Sel[1].Desc_Mod = QStringLiteral("Hand\x01");
        d.MQTT_Publish_List[0].Topic = QStringLiteral("a/\x02" "b");
        net.Devices = {d};
        QVERIFY(net.Salva_XML(files.configuration));
        ProfibusNetwork back(15);
        const NetworkLoadResult r = back.Carica_XML(files.configuration);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(back.Devices.first().Model_N, QString("\"Servo\""));
        QCOMPARE(back.Devices.first().Mod_Sel[1].Desc_Mod, QString("Hand"));
        QCOMPARE(back.Devices.first().MQTT_Publish_List[0].Topic, QString("a/b"));
    }

    void findSlave()
    {
        ProfibusNetwork net(0);
        net.Devices = {richDevice(4, 0), richDevice(7, 0), richDevice(7, 0)};
        // The result is an index in the list, not an ID: of the two slaves with ID 7 the first is
        // found, at 1. An unknown ID gives -1.
        QCOMPARE(net.Find_PROFIBUS_Slave(7), 1);
        QCOMPARE(net.Find_PROFIBUS_Slave(4), 0);
        QCOMPARE(net.Find_PROFIBUS_Slave(5), -1);
    }
};

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
