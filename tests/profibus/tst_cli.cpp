// pragmor-cli check: the network editor's OK checks on a stored network, with
// the editor's message and the exit codes.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/langtext.h"
#include "params/pargen.h"
#include "profibus/network.h"
#include "xml/xmldoc.h"

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(PRAGMOR_CLI_PATH), args);
    Run r;
    if (!p.waitForFinished(30000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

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

NetworkFiles filesIn(const QTemporaryDir& dir)
{
    return {dir.filePath("Net_Profi.xml"), dir.filePath("Profi_Opt.xml"), dir.filePath("BACnet_SetAccess.xml"),
            dir.filePath("IEC61850_Variables.xml"), dir.filePath("MQTT_Set_Topic.xml")};
}

}  // namespace

class TestProfibusCli : public QObject {
    Q_OBJECT
private slots:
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
        QVERIFY(pargen::write(type, pargen::defaults(type, true), dir.filePath("pargen.xml")));
        ProfibusNetwork net(type);
        for (int i = 0; i + 2 < ids.size(); i += 3)
            net.Devices.append(slave(ids[i], ids[i + 1], QString(QChar('A' + i / 3)), ids[i + 2] != 0));
        QVERIFY(net.Salva_XML(filesIn(dir)));
        const Run r = cli({"check", dir.path(), "--type", QString::number(type)});
        QCOMPARE(r.out, expected);
        QCOMPARE(r.code, expected == "OK\n" ? 0 : 1);
    }

    void iecRowCount()
    {
        QTemporaryDir dir;
        QVERIFY(pargen::write(14, pargen::defaults(14, true), dir.filePath("pargen.xml")));
        ProfibusNetwork net(14);
        net.Devices = {slave(1, 1, "A"), slave(2, 2, "B")};
        TIEC61850_Server row;
        row.Name = "v";
        net.Devices[0].IEC61850_Server_List.fill(row, 512);
        net.Devices[1].IEC61850_Server_List.fill(row, 513);
        QVERIFY(net.Salva_XML(filesIn(dir)));
        const Run r = cli({"check", dir.path(), "--type", "14"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, LT(1132) + "\n");
    }

    void unloadableNetwork()
    {
        QTemporaryDir dir;
        QVERIFY(pargen::write(0, pargen::defaults(0, true), dir.filePath("pargen.xml")));
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("Net_Profi.xml"),
                                           "<NETWORK_PROFIBUS><Device><ID>1</ID></Device></NETWORK_PROFIBUS>"));
        const Run r = cli({"check", dir.path(), "--type", "0"});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains("Net_Profi.xml"));
        QVERIFY(r.err.contains("Name_GSD of Device 1"));
    }
};

QTEST_GUILESS_MAIN(TestProfibusCli)
#include "tst_cli.moc"
