// "Compare with..." in the main window: refused while no configuration is
// open; the chosen folder against the open configuration, the differences
// grouped by area; a double-click on a difference chooses its editor place.

#include <QDirIterator>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "screenshot.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "reportfixture.h"
#include "ui/generators/comparedialog.h"
#include "ui/app/mainwindow.h"

using namespace reportfixture;

class TestCompareDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, which read button and message texts through LT().
    void initTestCase() { LangText::fillDefaults(); }

    void refusedWithoutConfiguration()
    {
        ConfigFolder c(15, {.folder = {}});
        AppState& state = c.state();
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(state, &prompter);
        w.show();
        QCOMPARE(w.compareButton()->text(), LT(1984));
        QVERIFY(w.rect().contains(w.compareButton()->geometry()));
        w.chooseCompareFolder = [] { return QStringLiteral("/nonexistent"); };
        w.compareButton()->click();
        QCOMPARE(prompter.lastText(), LT(21));
        QVERIFY(!w.findChild<CompareDialog*>());
    }

    void showsTheDifferencesGrouped()
    {
        ConfigFolder c = plantFolder(15);
        writeMqttConfig(c);
        const QString older = c.copyTo(QStringLiteral("Plant 2025"));
        // The open configuration moved the broker's port and a topic's position.
        c.editSettings(QStringLiteral("MQTT_Server_Port"), QStringLiteral("8883"));
        c.editNetwork([](ProfibusNetwork& net) { net.Devices[0].MQTT_Publish_List[0].Position = QStringLiteral("1"); });
        if (QTest::currentTestFailed())
            return;
        c.state().settings.projectName = QStringLiteral("Plant <A&B>");

        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(c.state(), &prompter);
        w.show();
        w.chooseCompareFolder = [&older] { return older; };
        QStringList groups;
        QString settingsLine;
        QTimer::singleShot(0, [&] {
            CompareDialog* d = nullptr;
            QTRY_VERIFY((d = qobject_cast<CompareDialog*>(QApplication::activeModalWidget())) != nullptr);
            for (int i = 0; i < d->list()->topLevelItemCount(); ++i)
                groups << d->list()->topLevelItem(i)->text(0);
            QTreeWidgetItem* first = d->list()->topLevelItem(0)->child(0);
            settingsLine = first->text(0) + QLatin1Char(' ') + first->text(1);
            screenshot::save(*d, "compare.png");
            d->reject();
        });
        w.compareButton()->click();
        QCOMPARE(groups.value(0), configdiff::areaTitle(configdiff::Area::Settings));
        QVERIFY(groups.contains(configdiff::areaTitle(configdiff::Area::Tables)));
        QVERIFY(groups.contains(configdiff::areaTitle(configdiff::Area::Banks)));
        QVERIFY2(settingsLine.contains(QStringLiteral("1883 \u2192 8883")), qPrintable(settingsLine));
        QVERIFY(prompter.shown.isEmpty());
    }

    void doubleClickChoosesThePlace()
    {
        Place place;
        place.file = QStringLiteral("MQTT_Set_Topic.xml");
        place.table = QStringLiteral("mqtt");
        place.group = QStringLiteral("MQTT_Publish");
        place.slave = 3;
        place.row = 2;
        const QList<configdiff::Difference> differences{
            {configdiff::Area::Banks, QStringLiteral("bank.bin"), QStringLiteral("added"), {}},
            {configdiff::Area::Tables, QStringLiteral("MQTT_Set_Topic.xml, row 2"), QStringLiteral("Position: 0 \u2192 1"),
             place}};
        CompareDialog d;
        d.setDifferences(differences, QStringLiteral("old"), QStringLiteral("new"));
        d.show();
        QCOMPARE(d.list()->topLevelItem(0)->text(0), configdiff::areaTitle(configdiff::Area::Tables));
        // A bank file has no editor: nothing chosen, the window stays.
        QTreeWidgetItem* bank = d.list()->topLevelItem(1)->child(0);
        emit d.list()->itemDoubleClicked(bank, 0);
        QVERIFY(d.isVisible());
        QVERIFY(!d.chosen());
        QTreeWidgetItem* row = d.list()->topLevelItem(0)->child(0);
        emit d.list()->itemDoubleClicked(row, 0);
        QVERIFY(!d.isVisible());
        QVERIFY(d.chosen());
        QCOMPARE(d.chosen()->table, QStringLiteral("mqtt"));
        QCOMPARE(d.chosen()->row, 2);
        QCOMPARE(d.chosen()->slave, std::optional<int>(3));
    }
};

// With Qt Widgets this main creates the QApplication that the windows need.
QTEST_MAIN(TestCompareDialog)
#include "tst_comparedialog.moc"
