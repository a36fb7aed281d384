#include <QtTest>

#include <QTemporaryDir>

#include "app/langtext.h"
#include "verifyok.h"
#include "configfolder.h"
#include "app/appstate.h"
#include "app/prompter.h"
#include "profibus/networkeditor.h"

// Lets Qt Test carry a Device, alone or in a QList, through a data column and QFETCH. The macro
// has to stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(Device)

namespace {

// Builds a slave with just the fields the checks look at; the rest keep their defaults. The GSD
// name is only a name: no file is created for it, so a test that needs one on disk writes it
// itself.
Device slave(int id, int modbus, const QString& model, bool broadcast = false)
{
    Device d;
    d.ID = id;
    d.ID_Modbus = modbus;
    d.Model_N = model;
    d.Vendor_N = "\"V\"";
    d.Nome_GDS = "s.gsd";
    d.Send_in_Broadcast = broadcast;
    return d;
}

// Both contents carry an Ident_Number line, so either passes as a GSD file; they differ so that a
// test can tell which one is left after a copy.
const QByteArray kNewGsd = "Ident_Number = 1 ; new\n";
const QByteArray kOldGsd = "Ident_Number = 2 ; old\n";

// Replaces an existing file but creates no folder. A failing QVERIFY leaves only this helper, not
// the calling test, which runs on although it is already marked as failed. The file is closed on
// return, so the editor reads complete contents.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestNetworkEditor : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the data functions, which already call LT() while they build their
    // rows.
    void initTestCase() { LangText::fillDefaults(); }

    void okChecksInOrder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<Device>>("devices");
        QTest::addColumn<int>("textIndex");  // -1: passes
        QTest::addColumn<QString>("suffix");
        // Names that already carry double quotes (as GSD names do) keep one pair;
        // the editor's message names the shared address or identifier.
        const QString pairA = "\"A\"" + LT(189) + "\"C\" (ID 5)";
        QTest::newRow("empty") << 0 << QList<Device>{} << -1 << "";
        QTest::newRow("same ID, first pair") << 0
                                             << QList<Device>{slave(5, 1, "\"A\""), slave(6, 1, "\"B\""),
                                                              slave(5, 3, "\"C\""), slave(6, 4, "\"D\"")}
                                             << 188 << pairA;
        QTest::newRow("same Modbus ID type 0") << 0 << QList<Device>{slave(5, 1, "A"), slave(6, 1, "B")} << 190
                                               << "\"A\"" + LT(191) + "\"B\" (ID Modbus 1)";
        QTest::newRow("same Modbus ID type 1") << 1 << QList<Device>{slave(5, 1, "A"), slave(6, 1, "B")} << 190
                                               << "\"A\"" + LT(191) + "\"B\" (ID Modbus 1)";
        QTest::newRow("same Modbus ID type 2") << 2 << QList<Device>{slave(5, 1, "A"), slave(6, 1, "B")} << -1 << "";
        QTest::newRow("ID before Modbus ID") << 0 << QList<Device>{slave(5, 1, "A"), slave(5, 1, "B")} << 188
                                             << "\"A\"" + LT(189) + "\"B\" (ID 5)";
        QTest::newRow("two broadcasts") << 2
                                        << QList<Device>{slave(5, 1, "A", true), slave(6, 1, "B", true)} << 877
                                        << "";
        QTest::newRow("one broadcast") << 2 << QList<Device>{slave(5, 1, "A", true), slave(6, 1, "B")} << -1 << "";
        QTest::newRow("Modbus ID before broadcast") << 0
                                                    << QList<Device>{slave(5, 1, "A", true), slave(6, 1, "B", true)}
                                                    << 190 << "\"A\"" + LT(191) + "\"B\" (ID Modbus 1)";
        QList<Device> iec = {slave(1, 1, "A"), slave(2, 2, "B")};
        iec[0].IEC61850_Server_List.resize(512);
        iec[1].IEC61850_Server_List.resize(512);
        QTest::newRow("1024 IEC rows") << 14 << iec << -1 << "";
        iec[1].IEC61850_Server_List.resize(513);
        QTest::newRow("1025 IEC rows") << 14 << iec << 1132 << "";
        QTest::newRow("1025 IEC rows, type 15") << 15 << iec << -1 << "";
    }
    void okChecksInOrder()
    {
        QFETCH(int, type);
        QFETCH(QList<Device>, devices);
        QFETCH(int, textIndex);
        QFETCH(QString, suffix);
        ConfigFolder fx(type);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        ed.network().Devices = devices;
        const Result<void> r = ed.check();
        QCOMPARE(textNumberOf(r), textIndex);
        QCOMPARE(r.error().suffix, suffix);
        // OK saves only when every check passes.
        QCOMPARE(ed.accept(p), textIndex < 0);
        QCOMPARE(QFile::exists(fx.state().files().netProfi), textIndex < 0);
        if (textIndex >= 0) {
            QCOMPARE(p.lastKind(), QString("error"));
            QCOMPARE(p.lastText(), errorText(r));
        }
    }

    // A text a network file cannot hold is refused on OK, naming slave and field.
    void controlCharactersRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Device>("device");
        QTest::addColumn<QString>("field");
        Device model = slave(5, 1, "\"A\x1A\"");
        QTest::newRow("model name") << 0 << model << "Slave 5 (\"A\"), Model_N:";
        Device module = slave(5, 1, "\"B\"");
        TModulo m;
        m.Riferimanto = kManualModuleReference;
        m.Desc_Mod = QStringLiteral("x\x01");
        module.Mod_Sel = {TModulo{}, m};
        QTest::newRow("hand-typed module") << 0 << module << "Slave 5 (\"B\"), name of module 2:";
        Device mqtt = slave(5, 1, "\"C\"");
        mqtt.MQTT_Subscribe_List = {TMQTT_Subscribe{}, TMQTT_Subscribe{}};
        mqtt.MQTT_Subscribe_List[1].Topic = QStringLiteral("a\x03");
        QTest::newRow("MQTT topic") << 15 << mqtt << "Slave 5 (\"C\"), MQTT subscription row 2:";
        Device can = slave(5, 1, "\"D\"");
        can.Def_Send_Frame_CAN[3].Def_Byte[7] = QStringLiteral("\x1F");
        QTest::newRow("CAN frame byte") << 11 << can << "Slave 5 (\"D\"), CAN send frame row 4:";
    }
    void controlCharactersRefused()
    {
        QFETCH(int, type);
        QFETCH(Device, device);
        QFETCH(QString, field);
        ConfigFolder fx(type);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        ed.network().Devices = {device};
        const Result<void> r = ed.check();
        QVERIFY(!r.ok());
        QVERIFY2(errorText(r).startsWith(field) && errorText(r).contains(QLatin1String("control character")),
                 qPrintable(errorText(r)));
        QVERIFY(!ed.accept(p));
        QCOMPARE(p.lastText(), errorText(r));
        QVERIFY(!QFile::exists(fx.state().files().netProfi));
    }

    void watchdog_data()
    {
        QTest::addColumn<QString>("f1");
        QTest::addColumn<QString>("f2");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("1 1: 10 ms") << "1" << "1" << false << qint64(0);
        QTest::newRow("1 2") << "1" << "2" << true << qint64(20);
        QTest::newRow("0x1E 0x0A") << "0x1E" << "0x0A" << true << qint64(3000);
        QTest::newRow("256 1") << "256" << "1" << false << qint64(0);
        QTest::newRow("255 255") << "255" << "255" << true << qint64(650250);
        QTest::newRow("0 5") << "0" << "5" << false << qint64(0);
        QTest::newRow("not a number") << "abc" << "5" << false << qint64(0);
        QTest::newRow("empty") << "" << "5" << false << qint64(0);
        QTest::newRow("blanks, upper X") << " 0X0a " << "3" << true << qint64(300);
    }
    void watchdog()
    {
        QFETCH(QString, f1);
        QFETCH(QString, f2);
        QFETCH(bool, valid);
        QFETCH(qint64, ms);
        const Result<qint64> r = watchdogTime(f1, f2);
        QCOMPARE(r.ok(), valid);
        if (valid)
            QCOMPARE(*r, ms);
        QCOMPARE(watchdogText(r), valid ? QString::number(ms) + LT(201) : LT(202));
    }

    void treeTexts()
    {
        ConfigFolder fx(0);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        Device d = slave(7, 12, "\"DP-V0\"");
        d.Index_N = 0x0a1b;
        d.Prm_Data = {0, 0x1f, 255};
        d.Num_Inp = 4;
        d.Num_Out = 2;
        d.Mod_Conf_readed_from_Slave = true;
        ed.appendSlave(d);
        QCOMPARE(ed.rootText(), "GW31100 " + LT(186));
        QCOMPARE(ed.slaveText(0), "\"DP-V0\"" + LT(174) + "7" + LT(175) + "12");
        const QStringList lines = ed.slaveLines(0);
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[2], LT(178) + "0A1B");
        QCOMPARE(lines[3], LT(179) + "3");
        QCOMPARE(lines[4], LT(180) + "0x00,0x1F,0xFF");
        QCOMPARE(lines[5], LT(181) + "4");
        QCOMPARE(lines[7], LT(183));
        QCOMPARE(lines[8], LT(977) + "s.gsd");

        ConfigFolder fx3(3);
        NetworkEditor ed3(fx3.state());
        QCOMPARE(ed3.rootText(), "GW31400 " + LT(187));
        ed3.network().Devices = {d};
        QCOMPARE(ed3.slaveText(0), "\"DP-V0\"" + LT(174) + "7");
    }

    void addModifyRemove()
    {
        ConfigFolder fx(7);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        Device a = slave(1, 1, "A");
        a.BACnet_Object_Read_List = {{"Analog Input", "", "", "", "", "", ""}};  // a new slave starts empty
        ed.appendSlave(a);
        QVERIFY(ed.devices()[0].BACnet_Object_Read_List.isEmpty());
        ed.appendSlave(slave(2, 2, "B"));
        ed.appendSlave(slave(3, 3, "C"));
        ed.network().Devices[1].BACnet_Object_Write_List = {{"Analog Out", "95", "0", "", "4", "N", "w"}};
        // Modify keeps the per-slave lists.
        Device edited = slave(20, 2, "B2");
        ed.applySlave(1, edited);
        QCOMPARE(ed.devices()[1].ID, 20);
        QCOMPARE(ed.devices()[1].BACnet_Object_Write_List.size(), 1);
        ed.removeSlave(1);
        QCOMPARE(ed.devices().size(), 2);
        QCOMPARE(ed.devices()[1].Model_N, QString("C"));
        QVERIFY(ed.accept(p));
        QCOMPARE(readAll(fx.state().files().netProfi).count("<Device>"), 2);
        QVERIFY(QFile::exists(fx.state().files().bacnetSetAccess));
    }

    // What a new slave starts with, and what counts as a change since opening.
    void freeAddressesAndChanges()
    {
        ConfigFolder fx(0);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        QVERIFY(!ed.isModified());
        QCOMPARE(ed.lowestFreeAddress(), 1);
        QCOMPARE(ed.lowestFreeModbusId(), 1);
        ed.appendSlave(slave(1, 1, "A"));
        ed.appendSlave(slave(2, 3, "B"));
        ed.appendSlave(slave(4, 2, "C"));
        QVERIFY(ed.isModified());
        QCOMPARE(ed.lowestFreeAddress(), 3);
        QCOMPARE(ed.lowestFreeModbusId(), 4);
        QVERIFY(ed.accept(p));
        QVERIFY(!ed.isModified());  // saved
        ed.network().WD_Fact1 = "5";
        QVERIFY(ed.isModified());
        ed.network().WD_Fact1 = "0x1E";
        QVERIFY(!ed.isModified());
        ed.removeSlave(0);
        QVERIFY(ed.isModified());
        QCOMPARE(ed.lowestFreeAddress(), 1);
        QVERIFY(ed.removeQuestion(1).contains("C - ID : 4"));
        QVERIFY(ed.removeQuestion(1).startsWith(LT(171)));
        // Every address taken: the fallback.
        for (int id = 1; id <= 126; ++id)
            ed.network().Devices.append(slave(id, id, "X"));
        QCOMPARE(ed.lowestFreeAddress(-1), -1);
    }

    void canFramesKeptOnModify()
    {
        ConfigFolder fx(11);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        ed.appendSlave(slave(1, 1, "A"));
        ed.network().Devices[0].Num_Rec_Frames_CAN = 1;
        ed.network().Devices[0].Def_Rec_Frame_CAN[0].Cob_ID = "0x181";
        ed.applySlave(0, slave(4, 1, "A"));
        QCOMPARE(ed.devices()[0].Num_Rec_Frames_CAN, 1);
        QCOMPARE(ed.devices()[0].Def_Rec_Frame_CAN[0].Cob_ID, QString("0x181"));
    }

    void gsdCopy()
    {
        ConfigFolder fx(0);
        NetworkEditor ed(fx.state());
        const QString outside = fx.tempPath("pick/Slave.GSD");
        QDir().mkpath(fx.tempPath("pick"));
        writeFile(outside, kNewGsd);
        ScriptedPrompter p;
        const QString target = ed.copyGsdFile(outside, p);
        QCOMPARE(target, QDir(fx.state().files().gsdDir).filePath("Slave.GSD"));
        QCOMPARE(readAll(target), kNewGsd);
        QVERIFY(p.shown.isEmpty());

        // The copy itself: no question, no copy.
        QCOMPARE(ed.copyGsdFile(target, p), target);
        QVERIFY(p.shown.isEmpty());

        // Another file of the same name: No keeps the old file and adds nothing.
        writeFile(target, kOldGsd);
        p.answers = {Answer::No};
        QVERIFY(ed.copyGsdFile(outside, p).isEmpty());
        QCOMPARE(p.lastKind(), QString("yesNo"));
        QCOMPARE(p.lastText(), LT(185));
        QCOMPARE(readAll(target), kOldGsd);
        // Yes replaces it.
        p.answers = {Answer::Yes};
        QCOMPARE(ed.copyGsdFile(outside, p), target);
        QCOMPARE(readAll(target), kNewGsd);
    }

    // A file that is not a GSD file is refused before anything is copied or
    // asked: the GSD file of another slave with that name stays.
    void notAGsdFileIsNotCopied_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("Vendor_Name = x\n");
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0", 9);
    }
    void notAGsdFileIsNotCopied()
    {
        QFETCH(QByteArray, content);
        ConfigFolder fx(0);
        NetworkEditor ed(fx.state());
        const QString outside = fx.tempPath("pick/Slave.GSD");
        QDir().mkpath(fx.tempPath("pick"));
        writeFile(outside, content);
        ScriptedPrompter p;
        QVERIFY(ed.copyGsdFile(outside, p).isEmpty());
        QCOMPARE(p.lastKind(), QString("error"));
        QCOMPARE(p.lastText(), outside + " is not a GSD file (it has no Ident_Number line).");
        QVERIFY(!QFile::exists(QDir(fx.state().files().gsdDir).filePath("Slave.GSD")));

        const QString target = QDir(ed.gsdFolder()).filePath("Slave.GSD");
        writeFile(target, kOldGsd);
        p.answers = {Answer::Yes};
        QVERIFY(ed.copyGsdFile(outside, p).isEmpty());
        QCOMPARE(p.lastKind(), QString("error"));
        QCOMPARE(readAll(target), kOldGsd);
    }

    // The master's own address (Profi_ID of pargen.xml) is no slave's address.
    void slaveAtMasterAddress_data()
    {
        QTest::addColumn<QByteArray>("pargen");  // empty: no pargen.xml
        QTest::addColumn<bool>("accepted");
        QTest::newRow("master 5") << QByteArray("<Par_Gen><Profi_ID>5</Profi_ID></Par_Gen>") << false;
        QTest::newRow("master 6") << QByteArray("<Par_Gen><Profi_ID>6</Profi_ID></Par_Gen>") << true;
        QTest::newRow("low 8 bits, as compiled") << QByteArray("<Par_Gen><Profi_ID>261</Profi_ID></Par_Gen>") << false;
        QTest::newRow("no settings yet") << QByteArray() << true;
        QTest::newRow("not a number") << QByteArray("<Par_Gen><Profi_ID>x</Profi_ID></Par_Gen>") << true;
    }
    void slaveAtMasterAddress()
    {
        QFETCH(QByteArray, pargen);
        QFETCH(bool, accepted);
        ConfigFolder fx(0);
        if (!pargen.isEmpty())
            writeFile(fx.state().files().pargen, pargen);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        ed.network().Devices = {slave(3, 1, "A"), slave(5, 2, "B")};
        QCOMPARE(ed.accept(p), accepted);
        QCOMPARE(QFile::exists(fx.state().files().netProfi), accepted);
        if (!accepted)
            QCOMPARE(p.lastText(), LT(188) + "\"B\"" + LT(189) + "\"GW31100 " + LT(186) +
                                       "\" (Profi_ID 5 in the communication settings)");
    }

    // TO_Modbus within the bounds the slave editor keeps, while it is used.
    void modbusTimeoutBounds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("reset");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("100") << 0 << 100 << 1 << true;
        QTest::newRow("99") << 0 << 99 << 1 << false;
        QTest::newRow("8000001") << 0 << 8000001 << 1 << false;
        QTest::newRow("largest, reset off") << 0 << INT_MAX << 0 << true;
        QTest::newRow("type 8 never uses it") << 8 << 99 << 1 << true;
    }
    void modbusTimeoutBounds()
    {
        QFETCH(int, type);
        QFETCH(int, timeout);
        QFETCH(int, reset);
        QFETCH(bool, accepted);
        ConfigFolder fx(type);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        Device d = slave(3, 1, "A");
        d.TO_Modbus = timeout;
        d.Reset_Data_Modbus = quint8(reset);
        ed.network().Devices = {d};
        const Result<void> r = ed.check();
        QCOMPARE(r.ok(), accepted);
        if (!accepted)
            QCOMPARE(errorText(r), "Device \"A\" (ID 3): " + LT(332));
    }

    void storedGsdNameIsASingleFileName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "a.gsd" << "a.gsd";
        // A backslash separates folders on whatever platform the test runs, so a network file
        // written under Windows gives the same name elsewhere.
        QTest::newRow("windows path") << "C:\\x\\b.gsd" << "b.gsd";
        QTest::newRow("climbing") << "../../etc/c.gsd" << "c.gsd";
        // What remains after the last separator must be a real file name; ".." is not one and
        // yields an empty text.
        QTest::newRow("dot dot") << ".." << "";
    }
    void storedGsdNameIsASingleFileName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QCOMPARE(singleFileName(stored), name);
    }

    void modifyNeedsTheGsdFile()
    {
        ConfigFolder fx(0);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        Device d = slave(1, 1, "A");
        d.Nome_GDS = "gone.gsd";
        ed.appendSlave(d);
        QVERIFY(!ed.canModify(0, p));
        QCOMPARE(p.lastKind(), QString("error"));
        QVERIFY(p.lastText().contains("gone.gsd"));
        QDir().mkpath(fx.state().files().gsdDir);
        writeFile(QDir(fx.state().files().gsdDir).filePath("gone.gsd"), "x");
        QVERIFY(ed.canModify(0, p));
    }

    void loadFailureKeepsTheEditorClosed()
    {
        ConfigFolder fx(0);
        const QByteArray broken = "<NETWORK_PROFIBUS><Device><ID>1</ID></Device></NETWORK_PROFIBUS>";
        writeFile(fx.state().files().netProfi, broken);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(!ed.open(p));
        QCOMPARE(p.lastKind(), QString("error"));
        QVERIFY(p.lastText().contains("Net_Profi.xml"));
        QVERIFY(p.lastText().contains("Name_GSD"));
        QVERIFY(!ed.accept(p));
        QCOMPARE(readAll(fx.state().files().netProfi), broken);
    }

    void canopenAccessNeedsASlave()
    {
        ConfigFolder fx(8);
        NetworkEditor ed(fx.state());
        ScriptedPrompter p;
        QVERIFY(ed.open(p));
        QVERIFY(!ed.canOpenCanopenAccess(p));
        QCOMPARE(p.lastText(), LT(396));
        ed.appendSlave(slave(1, 1, "A"));
        QVERIFY(ed.canOpenCanopenAccess(p));
    }
};

// Starts a QCoreApplication, so no display is needed. The generated moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNetworkEditor)
#include "tst_networkeditor.moc"
