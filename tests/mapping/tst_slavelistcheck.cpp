// pragmor-cli check on the per-slave lists of types 14 and 15: each slave's
// list is checked as its editor checks it, against that slave's byte counts,
// and the message names the slave.

#include <QTemporaryDir>
#include <QtTest>

#include "clirun.h"
#include "configxml.h"
#include "testslave.h"

#include "app/langtext.h"
#include "params/pargen.h"
#include "profibus/network.h"

namespace {

TIEC61850_Server variable(const QString& position, const QString& readOnly)
{
    TIEC61850_Server v;
    v.Enable = "Y";
    v.Name = "v";
    v.DataType = "Int";
    v.Length = "2";
    v.ReadOnly = readOnly;
    v.Position = position;
    v.Conversion = "None";
    v.MoltFactor = "None";
    return v;
}

TMQTT_Subscribe subscription(const QString& position)
{
    TMQTT_Subscribe s;
    s.Topic = "cmd";
    s.DataType = "Int";
    s.Dimension = "2";
    s.Position = position;
    s.Template = "$VALUE$";
    return s;
}

QString slavePrefix(const QString& model, int id) { return LT(1836).arg(model).arg(id); }

}  // namespace

class TestSlaveListCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void lists_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("position");  // of the second slave's entry
        QTest::addColumn<QString>("expected");
        // Slave A: 8 inputs, 2 outputs; slave B: 2 inputs, 6 outputs.
        QTest::newRow("iec fits") << 14 << 0 << "OK\n";
        QTest::newRow("iec beyond slave B's inputs")
            << 14 << 2 << slavePrefix("B", 7) + LT(1429) + "1" + LT(1430) + "1\n";
        QTest::newRow("mqtt fits") << 15 << 4 << "OK\n";
        QTest::newRow("mqtt beyond slave B's outputs")
            << 15 << 6 << slavePrefix("B", 7) + LT(2151) + "1" + LT(2161) + "5\n";
    }
    void lists()
    {
        QFETCH(int, type);
        QFETCH(int, position);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(pargen::write(config::Configuration(dir.path(), type), pargen::defaults(type, true)));
        ProfibusNetwork net(type);
        net.Devices = {testSlave(3, "A", 8, 2), testSlave(7, "B", 2, 6)};
        // Slave A's entry lies beyond slave B's data but inside its own (each
        // entry is two bytes long).
        net.Devices[0].IEC61850_Server_List = {variable("6", "Y")};
        net.Devices[1].IEC61850_Server_List = {variable(QString::number(position), "Y")};
        net.Devices[0].MQTT_Subscribe_List = {subscription("0")};
        net.Devices[1].MQTT_Subscribe_List = {subscription(QString::number(position))};
        QVERIFY(net.Salva_XML(config::Configuration(dir.path(), type)));
        QVERIFY(writeStandInGsd(dir.path(), "s.gsd"));
        const CliRun r = runPragmorCli({"check", dir.path(), "--type", QString::number(type)});
        QCOMPARE(r.out, expected);
        QCOMPARE(r.code, expected == "OK\n" ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestSlaveListCheck)
#include "tst_slavelistcheck.moc"
