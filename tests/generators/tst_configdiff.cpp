// What differs between two configurations: a configuration compared with a
// copy of itself has no difference (pragmor-cli diff prints nothing, exit 0);
// each change planted in the copy is named in the editors' words, secrets
// never appear, and a folder that cannot be read is exit 2.

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>

#include "verifyok.h"
#include "app/langtext.h"
#include "clirun.h"
#include "generators/configdiff.h"
#include "reportfixture.h"

using namespace reportfixture;

namespace {

using Plant = std::function<void(const AppState&)>;

}  // namespace

// Lets the std::function travel in a test data column. The macro has to stand at global scope, so
// it comes after the unnamed namespace.
Q_DECLARE_METATYPE(Plant)

class TestConfigDiff : public QObject {
    Q_OBJECT
private slots:
    // Runs before the data functions, one of which already looks up a text with LT().
    void initTestCase() { LangText::fillDefaults(); }

    void sameConfigurationIsEqual()
    {
        ConfigFolder c = plantFolder(15);
        writeMqttConfig(c);
        const QString copy = c.copyTo(QStringLiteral("copy"));
        const Result<QList<configdiff::Difference>> r = configdiff::compare(c.state(), stateOf(15, copy));
        QVERIFY_OK(r);
        QVERIFY2(r->isEmpty(), qPrintable(configdiff::toText(*r)));
        const CliRun cli = runPragmorCli({"diff", c.dir(), copy, "--type", "15"});
        QCOMPARE(cli.code, 0);
        QCOMPARE(cli.out, QString());
    }

    void plantedChangeIsNamed_data()
    {
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<int>("area");
        QTest::addColumn<QStringList>("named");  // parts of the difference's line
        QTest::newRow("setting") << Plant([](const AppState& s) {
            editSettings(s, QStringLiteral("MQTT_Server_Port"), QStringLiteral("8883"));
        }) << int(configdiff::Area::Settings) << QStringList{LT(1714).trimmed().remove(QLatin1Char(':')), "1883 \u2192 8883"};
        QTest::newRow("password, masked") << Plant([](const AppState& s) {
            editSettings(s, QStringLiteral("MQTT_Password"), QStringLiteral("N3w-secret"));
        }) << int(configdiff::Area::Settings) << QStringList{"changed (not shown)"};
        QTest::newRow("slave removed") << Plant([](const AppState& s) {
            editNetwork(s, [](ProfibusNetwork& n) { n.Devices.removeAt(1); });
        }) << int(configdiff::Area::Slaves) << QStringList{"Slave 7", "removed"};
        QTest::newRow("module parameter") << Plant([](const AppState& s) {
            editNetwork(s, [&s](ProfibusNetwork& n) {
                n.Devices[0] = slaveFrom(15, s.configDir(), kLego, 3, {0, 1},
                                         [](SlaveEditor& ed) { QVERIFY(ed.applyModuleValue(1, 1, "0")); });
                n.Devices[0].MQTT_Publish_List = {};
            });
        }) << int(configdiff::Area::Slaves) << QStringList{"Slave 3", "module 2", "parameter"};
        QTest::newRow("table row changed") << Plant([](const AppState& s) {
            editNetwork(s, [](ProfibusNetwork& n) { n.Devices[0].MQTT_Publish_List[0].Position = QStringLiteral("1"); });
        }) << int(configdiff::Area::Tables) << QStringList{"MQTT_Set_Topic.xml", "Slave 3", "1", "0 \u2192 1"};
        QTest::newRow("table row added") << Plant([](const AppState& s) {
            editNetwork(s, [](ProfibusNetwork& n) {
                TMQTT_Publish p = n.Devices[0].MQTT_Publish_List[0];
                p.Topic = QStringLiteral("plant/line1/pressure");
                n.Devices[0].MQTT_Publish_List << p;
            });
        }) << int(configdiff::Area::Tables) << QStringList{" 2", "added", "plant/line1/pressure"};
    }
    void plantedChangeIsNamed()
    {
        QFETCH(Plant, plant);
        QFETCH(int, area);
        QFETCH(QStringList, named);
        ConfigFolder c = plantFolder(15);
        writeMqttConfig(c);
        const QString copy = c.copyTo(QStringLiteral("copy"));
        const AppState b = stateOf(15, copy);
        plant(b);
        if (QTest::currentTestFailed())
            return;
        const Result<QList<configdiff::Difference>> r = configdiff::compare(c.state(), b);
        QVERIFY_OK(r);
        const QString text = configdiff::toText(*r);
        bool found = false;
        for (const configdiff::Difference& d : *r) {
            bool all = d.area == configdiff::Area(area);
            for (const QString& part : named)
                all = all && d.line().contains(part);
            found = found || all;
        }
        QVERIFY2(found, qPrintable(text));
        for (const QString& secret : {kMqttPassword, kKeyPassword, kKeySecret, QStringLiteral("N3w-secret")})
            QVERIFY2(!text.contains(secret) && !configdiff::toJson(*r).contains(secret.toUtf8()), qPrintable(text));
        // A change that reaches the converter changes a bank file too.
        if (configdiff::Area(area) != configdiff::Area::Settings || named.first() != QLatin1String("changed (not shown)"))
            QVERIFY2(text.contains(configdiff::areaTitle(configdiff::Area::Banks)), qPrintable(text));
    }

    void commandLine()
    {
        ConfigFolder c = plantFolder(15);
        writeMqttConfig(c);
        const QString copy = c.copyTo(QStringLiteral("copy"));
        editSettings(stateOf(15, copy), QStringLiteral("MQTT_Password"), QStringLiteral("N3w-secret"));
        CliRun r = runPragmorCli({"diff", c.dir(), copy, "--type", "15", "--json"});
        QCOMPARE(r.code, 1);
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(json.value("equal").toBool(true), false);
        QCOMPARE(json.value("differences").toArray().first().toObject().value("area").toString(),
                 QStringLiteral("settings"));
        QVERIFY(!r.out.contains(QStringLiteral("N3w-secret")) && !r.out.contains(kMqttPassword));

        r = runPragmorCli({"diff", c.dir(), c.tempPath(QStringLiteral("none")), "--type", "15"});
        QCOMPARE(r.code, 2);
        QFile net(stateOf(15, copy).files().netProfi);
        QVERIFY(net.open(QIODevice::WriteOnly | QIODevice::Truncate));
        net.write("<Net_Profi><Device>");
        net.close();
        r = runPragmorCli({"diff", c.dir(), copy, "--type", "15"});
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_MAIN(TestConfigDiff)
#include "tst_configdiff.moc"
