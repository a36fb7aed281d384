// pragmor-cli check: the network editor's OK checks on a stored network, with
// the editor's message and the exit codes.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "clirun.h"
#include "app/langtext.h"
#include "params/pargen.h"
#include "profibus/network.h"
#include "xml/xmldoc.h"

namespace {

// ID is the Profibus address, ID_Modbus the Modbus address, and the checks quote model as the
// device's name. The GSD name is fixed to the file that prepare() writes, so a test about
// addresses does not stop at a missing GSD file.
Device slave(int id, int modbus, const QString& model, bool broadcast = false)
{
    Device d;
    d.ID = id;
    d.ID_Modbus = modbus;
    d.Model_N = model;
    d.Nome_GDS = "s.gsd";
    d.Send_in_Broadcast = broadcast;
    return d;
}

const QByteArray kGsd = "GSD_Revision=1\nIdent_Number=0x1234\nModule=\"m\" 0x13\nEndModule\n";

// A configuration folder with pargen.xml (Profi_ID `master`) and the GSD copy
// s.gsd every slave of slave() names.
void prepare(const QTemporaryDir& dir, int type, const QString& master = QStringLiteral("20"),
             const QByteArray& gsd = kGsd)
{
    pargen::Values v = pargen::defaults(type, true);
    v.set(QStringLiteral("Profi_ID"), master);
    QVERIFY(pargen::write(config::Configuration(dir.path(), type), v));
    QVERIFY(QDir(dir.path()).mkpath("GSD_File"));
    QVERIFY(xmlio::writeFileAtomically(dir.filePath("GSD_File/s.gsd"), gsd));
}

}  // namespace

class TestProfibusCli : public QObject {
    Q_OBJECT
private slots:
    // LT() is called in the data functions too, so the texts must be in place before the first of
    // them runs; QtTest calls initTestCase() ahead of them.
    void initTestCase() { LangText::fillDefaults(); }

    void check_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("ids");  // station, Modbus, broadcast per slave
        QTest::addColumn<QString>("expected");
        const QString pair = LT(188) + "\"A\"" + LT(189) + "\"B\"\n";
        QTest::newRow("fine") << 0 << QList<int>{1, 1, 0, 2, 2, 0} << "OK\n";
        QTest::newRow("same address") << 0 << QList<int>{5, 1, 0, 5, 2, 0} << pair;
        QTest::newRow("same Modbus, type 1") << 1 << QList<int>{5, 1, 0, 6, 1, 0}
                                             << LT(190) + "\"A\"" + LT(191) + "\"B\"\n";
        QTest::newRow("same Modbus, type 2") << 2 << QList<int>{5, 1, 0, 6, 1, 0} << "OK\n";
        QTest::newRow("two broadcasts") << 2 << QList<int>{5, 1, 1, 6, 2, 1} << LT(877) + "\n";
        QTest::newRow("empty network") << 0 << QList<int>{} << "OK\n";
    }
    void check()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, ids);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        prepare(dir, type);
        ProfibusNetwork net(type);
        for (int i = 0; i + 2 < ids.size(); i += 3)
            net.Devices.append(slave(ids[i], ids[i + 1], QString(QChar('A' + i / 3)), ids[i + 2] != 0));
        QVERIFY(net.Salva_XML(config::Configuration(dir.path(), net.type())));
        const CliRun r = runPragmorCli({"check", dir.path(), "--type", QString::number(type)});
        QCOMPARE(r.out, expected);
        QCOMPARE(r.code, expected == "OK\n" ? 0 : 1);
    }

    void iecRowCount()
    {
        QTemporaryDir dir;
        prepare(dir, 14);
        ProfibusNetwork net(14);
        net.Devices = {slave(1, 1, "A"), slave(2, 2, "B")};
        TIEC61850_Server row;
        row.Name = "v";
        net.Devices[0].IEC61850_Server_List.fill(row, 512);
        net.Devices[1].IEC61850_Server_List.fill(row, 513);
        QVERIFY(net.Salva_XML(config::Configuration(dir.path(), net.type())));
        const CliRun r = runPragmorCli({"check", dir.path(), "--type", "14"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, LT(1132) + "\n");
    }

    void unloadableNetwork()
    {
        QTemporaryDir dir;
        QVERIFY(pargen::write(config::Configuration(dir.path(), 0), pargen::defaults(0, true)));
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("Net_Profi.xml"),
                                           "<NETWORK_PROFIBUS><Device><ID>1</ID></Device></NETWORK_PROFIBUS>"));
        const CliRun r = runPragmorCli({"check", dir.path(), "--type", "0"});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains("Net_Profi.xml"));
        QVERIFY(r.err.contains("Name_GSD of Device 1"));
    }

    // The compiler needs every slave's GSD file: check fails where it would.
    void gsdFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << "other.gsd" << kGsd << "the GSD file \"other.gsd\" of the device \"A\" (ID 1) is missing";
        QTest::newRow("empty file") << "s.gsd" << QByteArray() << "s.gsd is not a GSD file";
        QTest::newRow("binary") << "s.gsd" << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << "s.gsd is not a GSD file";
        QTest::newRow("letter case differs") << "S.GSD" << kGsd << QString();
    }
    void gsdFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        prepare(dir, 0, QStringLiteral("20"), content);
        ProfibusNetwork net(0);
        net.Devices = {slave(1, 1, "A")};
        net.Devices[0].Nome_GDS = name;
        QVERIFY(net.Salva_XML(config::Configuration(dir.path(), net.type())));
        const CliRun r = runPragmorCli({"check", dir.path(), "--type", "0"});
        if (expected.isEmpty()) {
            QCOMPARE(r.out, QStringLiteral("OK\n"));
            return;
        }
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(expected), qPrintable(r.err));
    }

    // A slave on the master's own address (Profi_ID), named with the master.
    void slaveAtMasterAddress()
    {
        QTemporaryDir dir;
        prepare(dir, 0, QStringLiteral("5"));
        ProfibusNetwork net(0);
        net.Devices = {slave(1, 1, "A"), slave(5, 2, "B")};
        QVERIFY(net.Salva_XML(config::Configuration(dir.path(), net.type())));
        const CliRun r = runPragmorCli({"check", dir.path(), "--type", "0"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, LT(188) + "\"B\"" + LT(189) + "\"GW31100 " + LT(186) +
                            "\" (Profi_ID 5 in the communication settings)\n");

        prepare(dir, 0, QStringLiteral("6"));
        QCOMPARE(runPragmorCli({"check", dir.path(), "--type", "0"}).out, QStringLiteral("OK\n"));
    }

    // TO_Modbus as the compiler takes it: the same number, the same bounds.
    void modbusTimeout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reset");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        const QString bounds = "Device \"A\" (ID 1): " + LT(332);
        QTest::newRow("1000") << "1000" << 1 << 0 << "OK";
        QTest::newRow("8000000") << "8000000" << 1 << 0 << "OK";
        QTest::newRow("8000001") << "8000001" << 1 << 1 << bounds;
        QTest::newRow("99") << "99" << 1 << 1 << bounds;
        QTest::newRow("99, reset off") << "99" << 0 << 0 << "OK";
        QTest::newRow("hexadecimal 0x40") << "0x40" << 1 << 1 << bounds;
        // 2147483648 is one above the largest signed 32-bit number. Such a value fails the load
        // with code 2 even with the reset off, whereas 99 is an error only with the reset on.
        QTest::newRow("above 32 bits") << "9223372036854775807" << 1 << 2 << "TO_Modbus of Device 1 (ID 1) holds 9223372036854775807";
        QTest::newRow("above 32 bits, reset off") << "2147483648" << 0 << 2 << "TO_Modbus of Device 1 (ID 1) holds 2147483648";
    }
    void modbusTimeout()
    {
        QFETCH(QString, text);
        QFETCH(int, reset);
        QFETCH(int, code);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        prepare(dir, 0);
        ProfibusNetwork net(0);
        net.Devices = {slave(1, 1, "A")};
        net.Devices[0].Reset_Data_Modbus = quint8(reset);
        QByteArray xml = net.netProfiBytes();
        // The text is put into the XML itself, so the command reads exactly the row's spelling.
        // This needs the default TO_Modbus to be written as 1000: with another default nothing
        // would be replaced and every row would test that default.
        xml.replace("<TO_Modbus>1000</TO_Modbus>", "<TO_Modbus>" + text.toUtf8() + "</TO_Modbus>");
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("Net_Profi.xml"), xml));
        const CliRun r = runPragmorCli({"check", dir.path(), "--type", "0"});
        QCOMPARE(r.code, code);
        QVERIFY2((code == 2 ? r.err : r.out).contains(expected), qPrintable(r.out + r.err));
    }
};

QTEST_GUILESS_MAIN(TestProfibusCli)
#include "tst_cli.moc"
