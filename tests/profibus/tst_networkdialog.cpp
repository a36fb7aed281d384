#include <QtTest>

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "app/appstate.h"
#include "app/prompter.h"
#include "ui/tfprofi_device.h"
#include "ui/tfprofi_masteroptions.h"
#include "ui/tfprofi_network.h"
#include "ui/tfprofi_smalldialogs.h"

namespace {

const QString kGsdDir = QStringLiteral(PRAGMOR_SHARED_DIR "/gsd");

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Fixture {
    QTemporaryDir dir;
    AppState app;
    ScriptedPrompter prompter;
    explicit Fixture(int type) : app(type, QString())
    {
        app.setConfigDir(dir.path() + "/cfg");
        QDir().mkpath(app.configDir());
        app.set_files();
    }
    void wire(TFPROFI_Network& dlg)
    {
        dlg.setPrompter(&prompter);
        dlg.slaveDialog()->setPrompter(&prompter);
    }
};

// Chooses the available modules named by their rows, sets the station address
// and confirms the slave editor.
std::function<bool(TFPROFI_Device&)> pickModules(QList<int> rows, QString station, QString modbus = {})
{
    return [rows, station, modbus](TFPROFI_Device& d) {
        if (!modbus.isEmpty())
            d.modbusEdit()->setText(modbus);
        for (int r : rows) {
            d.availableModules()->setCurrentCell(r, 0);
            d.insertModule();
        }
        d.stationEdit()->setText(station);
        d.confirm();
        return d.QDialog::result() == QDialog::Accepted;
    };
}

QStringList childTexts(QTreeWidgetItem* item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

}  // namespace

class TestNetworkDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void addSlavesSaveAndReopen()
    {
        Fixture fx(0);
        {
            TFPROFI_Network dlg(fx.app);
            fx.wire(dlg);
            QVERIFY(dlg.load());
            dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
            // Two modules and one user parameter value changed.
            dlg.runSlaveDialog = [](TFPROFI_Device& d) {
                d.availableModules()->setCurrentCell(1, 0);
                d.insertModule();
                d.availableModules()->setCurrentCell(2, 0);
                d.insertModule();
                d.modbusEdit()->setText("17");
                d.stationEdit()->setText("5");
                if (!d.editor().applyUserValue(0, "1"))
                    return false;
                d.confirm();
                return d.QDialog::result() == QDialog::Accepted;
            };
            dlg.addSlave();
            QCOMPARE(dlg.editor().devices().size(), 1);

            dlg.chooseGsdFile = [] { return kGsdDir + "/SIEM8070.GSD"; };
            dlg.runSlaveDialog = pickModules({0}, "9", "18");
            dlg.addSlave();
            QCOMPARE(dlg.editor().devices().size(), 2);
            QVERIFY2(fx.prompter.shown.isEmpty(), qPrintable(fx.prompter.lastText()));

            QTreeWidgetItem* root = dlg.tree()->topLevelItem(0);
            QCOMPARE(root->text(0), QString("GW31100 PROFIBUS MASTER"));
            QCOMPARE(root->childCount(), 2);
            QCOMPARE(root->child(0)->text(0), QString("\"PYPROFIBUS DUMMY\" - ID : 5 - ID Modbus : 17"));
            QCOMPARE(root->child(0)->childCount(), 9);
            dlg.confirm();
            QCOMPARE(dlg.QDialog::result(), int(QDialog::Accepted));
        }
        QVERIFY(QFile::exists(fx.app.files().gsdDir + "/dummy_modular.gsd"));
        QVERIFY(QFile::exists(fx.app.files().gsdDir + "/SIEM8070.GSD"));
        const QByteArray net = readFile(fx.app.files().netProfi);
        QVERIFY(net.startsWith("<NETWORK_PROFIBUS>"));
        QCOMPARE(net.count("<Device>"), 2);
        QVERIFY(net.contains("<Name_GSD>dummy_modular.gsd</Name_GSD>"));
        QVERIFY(net.contains("<ID_Modbus>17</ID_Modbus>"));
        QVERIFY(net.contains("<Refer>2</Refer>"));
        QVERIFY(net.contains("<Refer>3</Refer>"));
        // Byte 3 of the user parameters: 0x42 with "dummy feature 1" (bit 2) set.
        QVERIFY(net.contains("<Prm_Data_Modify>\n      <Prm>0</Prm>\n      <Prm>0</Prm>\n      <Prm>0</Prm>\n"
                             "      <Prm>70</Prm>"));
        QVERIFY(QFile::exists(fx.app.files().profiOpt));

        // Reopen: everything as left, and a modify keeps the modules.
        TFPROFI_Network again(fx.app);
        fx.wire(again);
        QVERIFY(again.load());
        QCOMPARE(again.tree()->topLevelItem(0)->childCount(), 2);
        again.tree()->setCurrentItem(again.tree()->topLevelItem(0)->child(0));
        int shownModules = -1;
        QString shownModbus;
        again.runSlaveDialog = [&](TFPROFI_Device& d) {
            shownModules = d.selectedModules()->rowCount();
            shownModbus = d.modbusEdit()->text();
            d.confirm();
            return d.QDialog::result() == QDialog::Accepted;
        };
        again.modifySlave();
        QCOMPARE(shownModules, 2);
        QCOMPARE(shownModbus, QString("17"));
        again.confirm();
        QCOMPARE(readFile(fx.app.files().netProfi), net);
    }

    void cancelLeavesFilesUntouched()
    {
        Fixture fx(0);
        {
            TFPROFI_Network dlg(fx.app);
            fx.wire(dlg);
            QVERIFY(dlg.load());
            dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
            dlg.runSlaveDialog = pickModules({1}, "3");
            dlg.addSlave();
            dlg.confirm();
        }
        const QByteArray before = readFile(fx.app.files().netProfi);
        const QByteArray optBefore = readFile(fx.app.files().profiOpt);
        TFPROFI_Network dlg(fx.app);
        fx.wire(dlg);
        QVERIFY(dlg.load());
        dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        dlg.runSlaveDialog = pickModules({2}, "4");
        fx.prompter.answers = {Answer::Yes};  // same GSD file name
        dlg.addSlave();
        QCOMPARE(dlg.editor().devices().size(), 2);
        dlg.tree()->setCurrentItem(dlg.tree()->topLevelItem(0)->child(0));
        dlg.removeSlave();
        dlg.runOptionsDialog = [](TFPROFI_Master_Options& o) {
            o.fact1Edit()->setText("5");
            o.confirm();
            return o.QDialog::result() == QDialog::Accepted;
        };
        dlg.masterOptions();
        QCOMPARE(dlg.editor().network().WD_Fact1, QString("5"));
        dlg.reject();
        QCOMPARE(readFile(fx.app.files().netProfi), before);
        QCOMPARE(readFile(fx.app.files().profiOpt), optBefore);
    }

    void duplicateAddressKeepsEditorOpen()
    {
        Fixture fx(0);
        TFPROFI_Network dlg(fx.app);
        fx.wire(dlg);
        QVERIFY(dlg.load());
        dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        dlg.runSlaveDialog = pickModules({1}, "8");
        dlg.addSlave();
        fx.prompter.answers = {Answer::Yes};
        dlg.addSlave();
        dlg.confirm();
        QCOMPARE(dlg.QDialog::result(), int(QDialog::Rejected));
        QCOMPARE(fx.prompter.lastKind(), QString("error"));
        QVERIFY(fx.prompter.lastText().startsWith(LT(188)));
        QVERIFY(!QFile::exists(fx.app.files().netProfi));
    }

    void masterOptionsResultLine()
    {
        TFPROFI_Master_Options o;
        o.setFactors("0x1E", "0x0A");
        QCOMPARE(o.resultText(), QString("3000 msec"));
        o.fact2Edit()->setText("256");
        QCOMPARE(o.resultText(), LT(202));
        o.confirm();
        QCOMPARE(o.result(), int(QDialog::Rejected));
        QVERIFY(!o.isVisible());
    }

    void unreadableNetworkDoesNotOpen()
    {
        Fixture fx(0);
        QFile f(fx.app.files().netProfi);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<NETWORK_PROFIBUS><Device><ID>x</ID></Device></NETWORK_PROFIBUS>");
        f.close();
        TFPROFI_Network dlg(fx.app);
        fx.wire(dlg);
        QCOMPARE(dlg.execute(), int(QDialog::Rejected));
        QVERIFY(fx.prompter.lastText().contains("Net_Profi.xml"));
    }

    void manualDialogs()
    {
        Fixture fx(0);
        TFPROFI_Network dlg(fx.app);
        fx.wire(dlg);
        QVERIFY(dlg.load());
        TFPROFI_Device& d = *dlg.slaveDialog();
        QVERIFY(d.openNew(kGsdDir + "/dummy_modular.gsd"));
        // A bad byte keeps the manual module dialog open with #365.
        d.runDialog = [&](QDialog& q) {
            auto* m = qobject_cast<TFAdd_Module*>(&q);
            m->grid()->item(0, 0)->setText("41");
            m->grid()->item(0, 1)->setText("07");
            m->grid()->item(0, 2)->setText("zz");
            m->confirm();
            if (m->result() == QDialog::Accepted)
                return true;
            m->grid()->item(0, 2)->setText("AA");
            m->descriptionEdit()->setText("Vendor block");
            m->confirm();
            return m->result() == QDialog::Accepted;
        };
        d.manualModule();
        QCOMPARE(fx.prompter.lastText(), LT(365));
        QCOMPARE(d.selectedModules()->rowCount(), 1);
        QCOMPARE(d.selectedModules()->item(0, 1)->text(), QString("Vendor block"));
        // Hand-typed user parameter bytes.
        d.runDialog = [&](QDialog& q) {
            auto* m = qobject_cast<TFAdd_User_Prm*>(&q);
            m->countEdit()->setText("2");
            m->grid()->item(0, 0)->setText("12");
            m->grid()->item(0, 1)->setText("ab");
            m->confirm();
            return m->result() == QDialog::Accepted;
        };
        d.modifyManualPrm();
        QCOMPARE(d.editor().manualUserPrm(), QByteArray("\x12\xAB", 2));
    }

    // Pictures of the windows for a look by eye (PRAGMOR_SCREENSHOTS=folder).
    void screenshots()
    {
        const QString out = qEnvironmentVariable("PRAGMOR_SCREENSHOTS");
        if (out.isEmpty())
            QSKIP("PRAGMOR_SCREENSHOTS not set");
        QDir().mkpath(out);
        Fixture fx(0);
        TFPROFI_Network dlg(fx.app);
        fx.wire(dlg);
        QVERIFY(dlg.load());
        dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        dlg.runSlaveDialog = pickModules({1, 2}, "5");
        dlg.addSlave();
        dlg.chooseGsdFile = [] { return kGsdDir + "/SIEM8118.GSF"; };
        dlg.runSlaveDialog = [](TFPROFI_Device& d) {
            for (int row : {0, 1, 2, 5}) {
                d.availableModules()->setCurrentCell(row, 0);
                d.insertModule();
            }
            d.stationEdit()->setText("6");
            d.confirm();
            return true;
        };
        dlg.addSlave();
        dlg.show();
        QTest::qWait(50);
        dlg.grab().save(out + "/network.png");
        TFPROFI_Device& d = *dlg.slaveDialog();
        d.show();
        for (int i = 0; i < d.tabs()->count(); ++i) {
            d.tabs()->setCurrentIndex(i);
            QTest::qWait(50);
            d.grab().save(out + QStringLiteral("/device_page%1.png").arg(i + 1));
        }
        d.hide();
        dlg.optionsDialog()->setFactors("0x1E", "0x0A");
        dlg.optionsDialog()->show();
        QTest::qWait(50);
        dlg.optionsDialog()->grab().save(out + "/master_options.png");
        dlg.optionsDialog()->hide();
        for (QDialog* q : std::initializer_list<QDialog*>{d.manualModuleDialog(), d.manualPrmDialog(), d.moveDialog()}) {
            if (auto* m = qobject_cast<TFAdd_Module*>(q))
                m->prepare(true, "Module", QByteArray("\x41\x07\xAA", 3));
            if (auto* m = qobject_cast<TFAdd_User_Prm*>(q))
                m->prepare(QByteArray(20, '\x01'));
            if (auto* m = qobject_cast<TFMove_Module*>(q))
                m->prepare(4, 1);
            q->show();
            QTest::qWait(50);
            q->grab().save(out + "/" + q->metaObject()->className() + ".png");
            q->hide();
        }
    }
};

QTEST_MAIN(TestNetworkDialog)
#include "tst_networkdialog.moc"
