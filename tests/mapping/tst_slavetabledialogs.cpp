// The per-slave editors through the network editor: variables (type 14) and
// topics (type 15) for one slave, OK, the network editor's OK, reopen; the
// read-only overviews of the main window.

#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "app/langtext.h"
#include "screenshot.h"
#include "shownwindow.h"
#include "dialogfixture.h"
#include "configxml.h"
#include "app/appstate.h"
#include "app/prompter.h"
#include "mapping/tables.h"
#include "ui/mapping/slavetabledialogs.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tableview.h"
#include "ui/profibus/tfprofi_network.h"

namespace iec = mapping::iec61850;
namespace pub = mapping::mqttpublish;
namespace sub = mapping::mqttsubscribe;

namespace {

// A configuration with two slaves: 5 (8 input bytes, 2 output bytes) and
// 9 (4 input bytes, 4 output bytes).
DialogFixture twoSlaves(int type)
{
    DialogFixture fx(type);
    QList<Device> devices;
    for (auto [id, in, out] : {std::tuple{5, 8, 2}, std::tuple{9, 4, 4}}) {
        Device d;
        d.ID = id;
        d.Model_N = QStringLiteral("Slave %1").arg(id);
        d.Nome_GDS = "s.gsd";
        d.Num_Inp = in;
        d.Num_Out = out;
        devices.append(d);
    }
    fx.saveNetwork(devices);
    return fx;
}

// Writes cells of grid row `row` (1-based) in declaration column order.
void type(TableModel* m, int row, const QMap<int, QString>& cells)
{
    // QMap iterates by ascending key, so cells are set in column order whatever the order in the
    // call. The results of setData() are not looked at; a value that was not taken shows up only
    // in later checks.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        // The model has one column before the declared ones, hence the + 1: row 2 with column key
        // 3 becomes index(1, 4).
        const QModelIndex i = m->index(row - 1, it.key() + 1);
        if (m->columnOf(it.key() + 1)->kind == mapping::ColumnKind::YesNo)
            m->setData(i, it.value() == "Y" ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        else
            m->setData(i, it.value(), Qt::EditRole);
    }
}

// The counterpart of type(), with the same shifts. Yes/no cells are written through the check
// state but read here through the edit role, as "Y" or "N".
QString cell(TableModel* m, int row, int column)
{
    return m->data(m->index(row - 1, column + 1), Qt::EditRole).toString();
}

// The index is the slave's place under the first top-level item, in the order of the devices, not
// its PROFIBUS ID: 1 selects slave 9.
void selectSlave(TFPROFI_Network& dlg, int index)
{
    dlg.tree()->setCurrentItem(dlg.tree()->topLevelItem(0)->child(index));
}

}  // namespace

class TestSlaveTableDialogs : public QObject {
    Q_OBJECT
private slots:
    // The expected messages are built with LT(), so the texts must be filled in before a test
    // runs.
    void initTestCase() { LangText::fillDefaults(); }

    void iecVariablesOfOneSlave()
    {
        DialogFixture fx = twoSlaves(14);
        QVERIFY(!QTest::currentTestFailed());  // the network was saved
        {
            TFPROFI_Network dlg(fx.state());
            dlg.setPrompter(&fx.prompter);
            QVERIFY(dlg.load());
            QVERIFY(dlg.slaveTableDialog());
            // Nothing selected but the root: the button does nothing.
            bool ran = false;
            dlg.runSlaveTableDialog = [&ran](SlaveTableDialog&) { return ran = true; };
            dlg.editSlaveTable();
            QVERIFY(!ran);

            selectSlave(dlg, 1);
            QStringList messages;
            dlg.runSlaveTableDialog = [&](SlaveTableDialog& d) {
                TableModel* m = d.model(0);
                // Empty rows start enabled.
                if (cell(m, 1, iec::Enable) != "Y" || cell(m, 512, iec::Enable) != "Y")
                    return false;
                type(m, 1, {{iec::Name, "temp"}, {iec::Type, "Float"}, {iec::Length, "4"}, {iec::ReadOnly, "Y"},
                            {iec::Position, "0"}, {iec::Conversion, "None"}, {iec::MultiplicationFactor, "0,5"},
                            {iec::Mnemonic, "boiler"}});
                type(m, 2, {{iec::Name, "cmd"}, {iec::Type, "Digital (Bit)"}, {iec::Length, "1"},
                            {iec::ReadOnly, "N"}, {iec::Position, "4"}, {iec::StartBit, "2"},
                            {iec::Conversion, "None"}, {iec::MultiplicationFactor, "None"}});
                // Slave 9 has 4 output bytes: position 4 is refused.
                if (d.confirm())
                    return false;
                messages << fx.prompter.lastText();
                type(m, 2, {{iec::Position, "3"}});
                return d.confirm();
            };
            dlg.editSlaveTable();
            QCOMPARE(messages, QStringList{LT(1429) + "2" + LT(1430) + "3"});
            QCOMPARE(dlg.slaveTableDialog()->slaveLabel()->text(), LT(1838).arg("Slave 9").arg(9).arg(4).arg(4));
            const QList<TIEC61850_Server>& list = dlg.editor().devices()[1].IEC61850_Server_List;
            QCOMPARE(list.size(), 2);
            QCOMPARE(list[0].MoltFactor, QString("0,5"));
            QCOMPARE(list[1].StartBit, QString("2"));
            QVERIFY(dlg.editor().devices()[0].IEC61850_Server_List.isEmpty());
            // The editor changes only the model: nothing is stored yet.
            QVERIFY(!readAll(fx.state().files().iec61850Variables).contains("<row"));
            dlg.confirm();
            QCOMPARE(dlg.QDialog::result(), int(QDialog::Accepted));
        }
        const QByteArray file = readAll(fx.state().files().iec61850Variables);
        QVERIFY2(file.contains("<row Enable=\"Y\" Name=\"temp\" Type=\"Float\" Length=\"4\" ReadOnly=\"Y\" "
                               "ID_PROFIBUS=\"9\" Position=\"0\" StartBit=\"\" Conversion=\"None\" "
                               "MultiplicationFactor=\"0,5\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"boiler\"/>"),
                 file.constData());

        // Reopened: the slave's variables are back; Cancel keeps them.
        TFPROFI_Network again(fx.state());
        again.setPrompter(&fx.prompter);
        QVERIFY(again.load());
        selectSlave(again, 1);
        QStringList names;
        again.runSlaveTableDialog = [&names](SlaveTableDialog& d) {
            for (int r = 1; r <= 3; ++r)
                names << cell(d.model(0), r, iec::Name);
            type(d.model(0), 1, {{iec::Name, "changed"}});
            return false;
        };
        again.editSlaveTable();
        QCOMPARE(names, (QStringList{"temp", "cmd", ""}));
        QCOMPARE(again.editor().devices()[1].IEC61850_Server_List.first().Name, QString("temp"));

        // The overview: the stored file with the slave column, read only.
        Iec61850VariablesDialog overview(fx.state());
        QVERIFY(overview.openOverview(fx.prompter));
        QCOMPARE(cell(overview.model(0), 1, iec::Slave), QString("9"));
        QCOMPARE(cell(overview.model(0), 2, iec::Name), QString("cmd"));
        QVERIFY(!overview.view(0)->isColumnHidden(iec::Slave + 1));
        QVERIFY(overview.cancelButton()->isHidden());
        QVERIFY(overview.deleteButton()->isHidden());
        QVERIFY(!(overview.model(0)->flags(overview.model(0)->index(0, iec::Name + 1)) & Qt::ItemIsEditable));
        QVERIFY(overview.confirm());
        QCOMPARE(readAll(fx.state().files().iec61850Variables), file);
    }

    void mqttTopicsOfOneSlave()
    {
        DialogFixture fx = twoSlaves(15);
        QVERIFY(!QTest::currentTestFailed());  // the network was saved
        {
            TFPROFI_Network dlg(fx.state());
            dlg.setPrompter(&fx.prompter);
            QVERIFY(dlg.load());
            selectSlave(dlg, 0);
            QString refused;
            dlg.runSlaveTableDialog = [&](SlaveTableDialog& d) {
                // The slave column is only in the overview, the carried
                // columns never show.
                if (!d.view(0)->isColumnHidden(pub::Slave + 1) || !d.view(0)->isColumnHidden(pub::IPAddress + 1) ||
                    !d.view(1)->isColumnHidden(sub::Retained + 1) || d.view(0)->isColumnHidden(pub::Retained + 1))
                    return false;
                type(d.model(0), 1, {{pub::Topic, "plant/temp"}, {pub::QoS, "1"}, {pub::DataType, "Float"},
                                     {pub::Dimension, "4"}, {pub::Position, "0"}, {pub::Template, "$VALUE$"},
                                     {pub::OnTimer, "Y"}, {pub::Time, "500"}});
                type(d.model(1), 1, {{sub::Topic, "plant/cmd"}, {sub::QoS, "0"}, {sub::DataType, "Int"},
                                     {sub::Dimension, "2"}, {sub::Position, "2"}, {sub::Template, "$VALUE$"}});
                // Slave 5 has 2 output bytes.
                if (d.confirm())
                    return false;
                refused = fx.prompter.lastText();
                if (d.currentGroup() != 1)
                    return false;
                type(d.model(1), 1, {{sub::Position, "0"}});
                return d.confirm();
            };
            dlg.editSlaveTable();
            QCOMPARE(refused, LT(2151) + "1" + LT(2161) + "1");
            const Device& d = dlg.editor().devices()[0];
            QCOMPARE(d.MQTT_Publish_List.size(), 1);
            QCOMPARE(d.MQTT_Subscribe_List.size(), 1);
            QCOMPARE(d.MQTT_Publish_List[0].OnTimer, QString("Y"));
            QCOMPARE(d.MQTT_Publish_List[0].OnChange, QString("N"));
            dlg.confirm();
            QCOMPARE(dlg.QDialog::result(), int(QDialog::Accepted));
        }
        const QByteArray file = readAll(fx.state().files().mqttSetTopic);
        QVERIFY2(file.startsWith("<MQTT_Set_Topic>\n  <MQTT_Publish>\n    <row Topic=\"plant/temp\" Retained=\"N\" "
                                 "QoS=\"1\" DataType=\"Float\" Dimension=\"4\" ID_PROFIBUS=\"5\" Position=\"0\" "
                                 "IPAddress=\"\" InputTemplate=\"\" Template=\"$VALUE$\" OnChange=\"N\" "
                                 "OnCMD=\"N\" OnTimer=\"Y\" Time=\"500\" Mnemonic=\"\"/>"),
                 file.constData());
        QVERIFY(file.contains("<MQTT_Subscribe>\n    <row Topic=\"plant/cmd\" Retained=\"\" QoS=\"0\""));

        // Reopened: both pages hold the slave's entries.
        TFPROFI_Network again(fx.state());
        again.setPrompter(&fx.prompter);
        QVERIFY(again.load());
        selectSlave(again, 0);
        QStringList topics;
        again.runSlaveTableDialog = [&topics](SlaveTableDialog& d) {
            topics << cell(d.model(0), 1, pub::Topic) << cell(d.model(1), 1, sub::Topic)
                   << cell(d.model(0), 2, pub::Topic);
            return false;
        };
        again.editSlaveTable();
        QCOMPARE(topics, (QStringList{"plant/temp", "plant/cmd", ""}));

        MqttTopicsDialog overview(fx.state());
        QVERIFY(overview.openOverview(fx.prompter));
        QCOMPARE(cell(overview.model(1), 1, sub::Slave), QString("5"));
        QVERIFY(!overview.view(1)->isColumnHidden(sub::Slave + 1));
        QVERIFY(overview.view(1)->isColumnHidden(sub::Port + 1));
    }

    // Copy on the publish page, paste on the subscribe page: refused.
    void pasteAcrossPages()
    {
        DialogFixture fx = twoSlaves(15);
        QVERIFY(!QTest::currentTestFailed());  // the network was saved
        MqttTopicsDialog d(fx.state());
        ProfibusNetwork net(15);
        QVERIFY(net.Carica_XML(fx.configuration()));
        d.openSlave(net.Devices, 0, fx.prompter);
        type(d.model(0), 1, {{pub::Topic, "a"}});
        d.copyCurrentRow();
        d.setCurrentGroup(1);
        d.pasteCurrentRow();
        QCOMPARE(fx.prompter.lastText(), LT(1013));
        QCOMPARE(cell(d.model(1), 1, sub::Topic), QString());
    }

    void overviewWithoutFile()
    {
        DialogFixture fx = twoSlaves(14);
        QVERIFY(!QTest::currentTestFailed());  // the network was saved
        Iec61850VariablesDialog d(fx.state());
        QVERIFY(d.openOverview(fx.prompter));
        QCOMPARE(cell(d.model(0), 1, iec::Name), QString());
        QVERIFY(fx.prompter.shown.isEmpty());
    }

    // A list longer than the grid is reported when the editor opens.
    void listLongerThanTheGrid()
    {
        DialogFixture fx = twoSlaves(14);
        QVERIFY(!QTest::currentTestFailed());  // the network was saved
        ProfibusNetwork net(14);
        QVERIFY(net.Carica_XML(fx.configuration()));
        TIEC61850_Server v;
        v.Name = "v";
        net.Devices[0].IEC61850_Server_List.fill(v, 513);
        Iec61850VariablesDialog d(fx.state());
        d.openSlave(net.Devices, 0, fx.prompter);
        QCOMPARE(fx.prompter.lastKind(), QString("warning"));
        QCOMPARE(fx.prompter.lastText(), LT(1837).arg(513).arg(512));
    }

    // The MQTT topics (both pages) and the IEC 61850 variables of a slave,
    // and the variables' overview, each shown whole on a 1366×768 screen
    // with no caption cut off (pictures with PRAGMOR_SCREENSHOT_DIR).
    void tablesShownWhole()
    {
        DialogFixture fx = twoSlaves(15);
        QVERIFY(!QTest::currentTestFailed());  // the network was saved
        MqttTopicsDialog d(fx.state());
        ProfibusNetwork net(15);
        QVERIFY(net.Carica_XML(fx.configuration()));
        d.openSlave(net.Devices, 0, fx.prompter);
        type(d.model(0), 1, {{pub::Topic, "plant/boiler/temperature"}, {pub::QoS, "1"}, {pub::DataType, "Float"},
                             {pub::Dimension, "4"}, {pub::Position, "0"}, {pub::Template, "$VALUE$"},
                             {pub::OnChange, "Y"}, {pub::Mnemonic, "Boiler"}});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        {
            QVERIFY_SHOWN_WHOLE(d);
            screenshot::save(d, "mqtt_edit.png");
            d.setCurrentGroup(1);
            QVERIFY_SHOWN_WHOLE(d);
            screenshot::save(d, "mqtt_edit_subscribe.png");
            Iec61850VariablesDialog iec(fx.state());
            iec.openSlave(net.Devices, 1, fx.prompter);
            type(iec.model(0), 1, {{iec::Name, "temp"}, {iec::Type, "Float"}, {iec::Length, "4"},
                                   {iec::ReadOnly, "Y"}, {iec::Position, "0"}, {iec::Conversion, "None"},
                                   {iec::MultiplicationFactor, "None"}});
            iec.show();
            QVERIFY(QTest::qWaitForWindowExposed(&iec));
            QCOMPARE(iec.model(0)->index(0, iec::Name + 1).data(Qt::EditRole).toString(), QString("temp"));
            QVERIFY_SHOWN_WHOLE(iec);
            screenshot::save(iec, "iec_edit.png");
            iec.openOverview(fx.prompter);
            QVERIFY_SHOWN_WHOLE(iec);
            screenshot::save(iec, "iec_view.png");
        }
    }
};

// The dialogs are widgets and need the QApplication that this macro creates.
QTEST_MAIN(TestSlaveTableDialogs)
#include "tst_slavetabledialogs.moc"
