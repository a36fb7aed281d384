#include <QtTest>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <optional>

#include "dialogfixture.h"
#include "screenshot.h"
#include "shownwindow.h"
#include "configxml.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "checks/processimage.h"
#include "ui/mapping/processimagedialog.h"
#include "ui/profibus/slaveeditordialog.h"
#include "ui/profibus/masteroptionsdialog.h"
#include "ui/profibus/tfprofi_network.h"
#include "ui/profibus/smalldialogs.h"

namespace {

// The directory macros have to expand to string literals, since QStringLiteral accepts nothing
// else and the two fixture paths rely on the compiler joining adjacent literals.
const QString kGsdDir = QStringLiteral(PRAGMOR_GSD_DIR);
const QString kLimits = QStringLiteral(PRAGMOR_FIXTURES_DIR "/limits.gsd");
const QString kManyModules = QStringLiteral(PRAGMOR_FIXTURES_DIR "/many_modules.gsd");

// Records what is shown like ScriptedPrompter, and how many modules the
// editor lists when the first error shows; with PRAGMOR_SCREENSHOT_DIR set it
// also saves a picture of the window with the message box over it.
class ScreenshotPrompter : public ScriptedPrompter {
public:
    ScreenshotPrompter(SlaveEditorDialog* window, QString fileName) : window_(window), fileName_(std::move(fileName)) {}
    void error(const QString& text) override
    {
        ScriptedPrompter::error(text);
        selectedRowsWhenShown = window_->selectedModules()->rowCount();
        if (fileName_.isEmpty() || !screenshot::wanted())
            return;
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                        window_);
        box.show();
        QTest::qWait(50);
        screenshot::saveWithMessage(*window_, box, fileName_);
        fileName_.clear();
    }
    int selectedRowsWhenShown = -1;

private:
    SlaveEditorDialog* window_;
    QString fileName_;
};

// A configuration folder of one type and the network editor on it, which
// answers through the fixture's prompter; not loaded yet.
struct Editor {
    DialogFixture fx;
    TFPROFI_Network dlg;
    explicit Editor(int type) : fx(type), dlg(fx.state()) { fx.wire(dlg); }
};

// Chooses the available modules named by their rows, sets the station address
// and confirms the slave editor.
std::function<bool(SlaveEditorDialog&)> pickModules(QList<int> rows, QString station, QString modbus = {})
{
    return [rows, station, modbus](SlaveEditorDialog& d) {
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

}  // namespace

class TestNetworkDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }
    // Every test starts with the editor of a new type 0 configuration.
    void init() { editor_.emplace(0); }
    void cleanup() { editor_.reset(); }

    void addSlavesSaveAndReopen()
    {
        auto& [fx, dlg] = *editor_;
        {
            QVERIFY(dlg.load());
            dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
            // Two modules and one user parameter value changed.
            dlg.runSlaveDialog = [](SlaveEditorDialog& d) {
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
        QVERIFY(QFile::exists(fx.files().gsdDir + "/dummy_modular.gsd"));
        QVERIFY(QFile::exists(fx.files().gsdDir + "/SIEM8070.GSD"));
        const QByteArray net = readAll(fx.files().netProfi);
        QVERIFY(net.startsWith("<NETWORK_PROFIBUS>"));
        QCOMPARE(net.count("<Device>"), 2);
        QVERIFY(net.contains("<Name_GSD>dummy_modular.gsd</Name_GSD>"));
        QVERIFY(net.contains("<ID_Modbus>17</ID_Modbus>"));
        QVERIFY(net.contains("<Refer>2</Refer>"));
        QVERIFY(net.contains("<Refer>3</Refer>"));
        // Byte 3 of the user parameters: 0x42 with "dummy feature 1" (bit 2) set.
        QVERIFY(net.contains("<Prm_Data_Modify>\n      <Prm>0</Prm>\n      <Prm>0</Prm>\n      <Prm>0</Prm>\n"
                             "      <Prm>70</Prm>"));
        QVERIFY(QFile::exists(fx.files().profiOpt));

        // Reopen: everything as left, and a modify keeps the modules.
        TFPROFI_Network again(fx.state());
        fx.wire(again);
        QVERIFY(again.load());
        QCOMPARE(again.tree()->topLevelItem(0)->childCount(), 2);
        again.tree()->setCurrentItem(again.tree()->topLevelItem(0)->child(0));
        int shownModules = -1;
        QString shownModbus;
        again.runSlaveDialog = [&](SlaveEditorDialog& d) {
            shownModules = d.selectedModules()->rowCount();
            shownModbus = d.modbusEdit()->text();
            d.confirm();
            return d.QDialog::result() == QDialog::Accepted;
        };
        again.modifySlave();
        QCOMPARE(shownModules, 2);
        QCOMPARE(shownModbus, QString("17"));
        again.confirm();
        QCOMPARE(readAll(fx.files().netProfi), net);
    }

    void cancelLeavesFilesUntouched()
    {
        auto& [fx, dlg] = *editor_;
        {
            QVERIFY(dlg.load());
            dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
            dlg.runSlaveDialog = pickModules({1}, "3");
            dlg.addSlave();
            dlg.confirm();
        }
        const QByteArray before = readAll(fx.files().netProfi);
        const QByteArray optBefore = readAll(fx.files().profiOpt);
        TFPROFI_Network again(fx.state());
        fx.wire(again);
        QVERIFY(again.load());
        again.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        again.runSlaveDialog = pickModules({2}, "4");
        fx.prompter.answers = {Answer::Yes};  // same GSD file name
        again.addSlave();
        QCOMPARE(again.editor().devices().size(), 2);
        again.tree()->setCurrentItem(again.tree()->topLevelItem(0)->child(0));
        fx.prompter.answers = {Answer::Yes};  // remove it
        again.removeSlave();
        again.runOptionsDialog = [](MasterOptionsDialog& o) {
            o.fact1Edit()->setText("5");
            o.confirm();
            return o.QDialog::result() == QDialog::Accepted;
        };
        again.masterOptions();
        QCOMPARE(again.editor().network().WD_Fact1, QString("5"));
        fx.prompter.answers = {Answer::Yes};  // leave without saving
        again.reject();
        QCOMPARE(fx.prompter.lastText(), LT(971));
        QCOMPARE(readAll(fx.files().netProfi), before);
        QCOMPARE(readAll(fx.files().profiOpt), optBefore);
    }

    void duplicateAddressKeepsEditorOpen()
    {
        auto& [fx, dlg] = *editor_;
        QVERIFY(dlg.load());
        dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        dlg.runSlaveDialog = pickModules({1}, "8");
        dlg.addSlave();
        fx.prompter.answers = {Answer::Yes};
        dlg.addSlave();
        dlg.confirm();
        QCOMPARE(dlg.QDialog::result(), int(QDialog::Rejected));
        QCOMPARE(fx.prompter.lastKind(), QString("error"));
        // The GSD name keeps its own quotes; the shared address is named.
        QCOMPARE(fx.prompter.lastText(),
                 LT(188) + "\"PYPROFIBUS DUMMY\"" + LT(189) + "\"PYPROFIBUS DUMMY\" (ID 8)");
        QVERIFY(!QFile::exists(fx.files().netProfi));
    }

    // Escape, Cancel and the close box ask #971 when something changed, in both
    // editors; nothing changed closes at once.
    void changesAreNotDroppedByOneKey()
    {
        auto& [fx, dlg] = *editor_;
        QVERIFY(dlg.load());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QVERIFY(fx.prompter.shown.isEmpty());

        QVERIFY(dlg.load());
        dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        dlg.runSlaveDialog = pickModules({1}, "3");
        dlg.addSlave();
        dlg.show();
        fx.prompter.answers = {Answer::No};
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(fx.prompter.lastKind(), QString("yesNo"));
        QCOMPARE(fx.prompter.lastText(), LT(971));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.editor().devices().size(), 1);
        fx.prompter.answers = {Answer::Yes};
        dlg.close();
        QVERIFY(!dlg.isVisible());
        QVERIFY(!QFile::exists(fx.files().netProfi));

        // The slave editor: an untouched new slave closes at once ...
        SlaveEditorDialog& d = *dlg.slaveDialog();
        QVERIFY(d.openNew(kGsdDir + "/dummy_modular.gsd"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const qsizetype asked = fx.prompter.shown.size();
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(fx.prompter.shown.size(), asked);
        // ... an inserted module, a typed address or a changed box asks first.
        const QList<std::function<void()>> edits = {
            [&] {
                d.availableModules()->setCurrentCell(1, 0);
                d.insertModule();
            },
            [&] { d.stationEdit()->setText("12"); },
            [&] {
                for (QCheckBox* box : d.findChildren<QCheckBox*>())
                    if (box->text() == LT(257))
                        box->click();
            },
        };
        for (const auto& edit : edits) {
            QVERIFY(d.openNew(kGsdDir + "/dummy_modular.gsd"));
            d.show();
            edit();
            fx.prompter.answers = {Answer::No};
            QTest::keyClick(&d, Qt::Key_Escape);
            QCOMPARE(fx.prompter.lastText(), LT(971));
            QVERIFY(d.isVisible());
            fx.prompter.answers = {Answer::Yes};
            d.reject();
            QVERIFY(!d.isVisible());
            QCOMPARE(d.QDialog::result(), int(QDialog::Rejected));
        }
    }

    void removeAsksNamingTheSlave()
    {
        auto& [fx, dlg] = *editor_;
        QVERIFY(dlg.load());
        dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        dlg.runSlaveDialog = pickModules({1}, "3");
        dlg.addSlave();
        dlg.tree()->setCurrentItem(dlg.tree()->topLevelItem(0)->child(0));
        fx.prompter.answers = {Answer::No};
        dlg.removeSlave();
        QCOMPARE(fx.prompter.lastKind(), QString("yesNo"));
        QVERIFY(fx.prompter.lastText().contains("\"PYPROFIBUS DUMMY\" - ID : 3"));
        QCOMPARE(dlg.editor().devices().size(), 1);
        fx.prompter.answers = {Answer::Yes};
        dlg.removeSlave();
        QCOMPARE(dlg.editor().devices().size(), 0);
    }

    // A new slave starts at the lowest free address and Modbus identifier.
    void newSlaveStartsAtFreeAddress()
    {
        auto& [fx, dlg] = *editor_;
        QVERIFY(dlg.load());
        dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        QStringList started;
        auto keep = [&](SlaveEditorDialog& d) {
            started << d.stationEdit()->text() + "/" + d.modbusEdit()->text();
            d.availableModules()->setCurrentCell(1, 0);
            d.insertModule();
            d.confirm();
            return d.QDialog::result() == QDialog::Accepted;
        };
        dlg.runSlaveDialog = keep;
        dlg.addSlave();
        fx.prompter.answers = {Answer::Yes, Answer::Yes};  // same GSD file name each time
        dlg.addSlave();
        dlg.runSlaveDialog = pickModules({1}, "4", "7");
        fx.prompter.answers = {Answer::Yes};
        dlg.addSlave();
        dlg.runSlaveDialog = keep;
        fx.prompter.answers = {Answer::Yes};
        dlg.addSlave();
        QCOMPARE(started, (QStringList{"1/1", "2/2", "3/3"}));
        dlg.confirm();
        QCOMPARE(dlg.QDialog::result(), int(QDialog::Accepted));
    }

    // "Insert All" over more modules than the slave takes: the modules up to
    // the limit and one message.
    void insertAllShowsOneMessage()
    {
        auto& [fx, dlg] = *editor_;
        SlaveEditorDialog& d = *dlg.slaveDialog();
        QVERIFY(d.openNew(kManyModules));
        d.resize(1060, 720);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        ScreenshotPrompter shooter(&d, "slave-insert-all.png");
        d.setPrompter(&shooter);
        d.insertAll();
        QCOMPARE(shooter.shown.size(), 1);
        QCOMPARE(shooter.shown[0].kind, QString("error"));
        QCOMPARE(shooter.shown[0].text, LT(327));
        QCOMPARE(d.selectedModules()->rowCount(), 24);
        // The modules that fitted are on screen while the message shows.
        QCOMPARE(shooter.selectedRowsWhenShown, 24);
    }

    // The lists and buttons keep their place while modules are inserted, so
    // a double click always inserts the module under the mouse.
    void listsKeepTheirPlace()
    {
        auto& [fx, dlg] = *editor_;
        SlaveEditorDialog& d = *dlg.slaveDialog();
        QVERIFY(d.openNew(kManyModules));
        d.resize(1060, 720);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTableWidget* available = d.availableModules();
        auto where = [&](QWidget* w) { return QRect(w->mapTo(&d, QPoint(0, 0)), w->size()); };
        const QRect availableAt = where(available);
        const QRect selectedAt = where(d.selectedModules());
        QList<QPushButton*> buttons = d.tabs()->widget(0)->findChildren<QPushButton*>();
        QList<QRect> buttonsAt;
        for (QPushButton* b : buttons)
            buttonsAt << where(b);
        for (int i = 0; i < 20; ++i) {
            const int row = (i * 7) % 12;
            const QRect cell = available->visualItemRect(available->item(row, 0));
            QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(available->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(d.selectedModules()->rowCount(), i + 1);
            QCOMPARE(d.selectedModules()->item(i, 1)->text(), QString("Channel %1").arg(row + 1));
            QCOMPARE(where(available), availableAt);
            QCOMPARE(where(d.selectedModules()), selectedAt);
            for (int b = 0; b < buttons.size(); ++b)
                QCOMPARE(where(buttons[b]), buttonsAt[b]);
        }
        QVERIFY(d.prmBytesField()->text().startsWith("0x01, 0x03, 0x00, 0x07, 0x08, 0x03"));
        QCOMPARE(d.prmBytesField()->text().count("0x"), 80);
    }

    // The module names of both lists are shown whole at the dialog's own size
    // (long GSD names like "16 Bytes Output consistent" or "Param + 2 PD
    // (4+2 words)"), and the dialog still fits a 1366x768 screen.
    void moduleNamesShownWhole_data()
    {
        QTest::addColumn<QString>("gsd");
        QTest::addColumn<QStringList>("names");  // modules inserted
        QTest::newRow("consistent modules") << kGsdDir + "/SIEM8070.GSD"
                                            << QStringList{"16 Bytes Output consistent", "16 Bytes Input consistent"};
        QTest::newRow("parameter channel") << kGsdDir + "/sew_movidrive_pb_slave.gsd"
                                           << QStringList{"Param + 2 PD   (4+2 words)"};
        QTest::newRow("32-character names") << kGsdDir + "/SIEM8118.GSF" << QStringList{};
    }
    void moduleNamesShownWhole()
    {
        QFETCH(QString, gsd);
        QFETCH(QStringList, names);
        auto& [fx, dlg] = *editor_;
        SlaveEditorDialog& d = *dlg.slaveDialog();
        QVERIFY(d.openNew(gsd));
        QTableWidget* available = d.availableModules();
        QTableWidget* selected = d.selectedModules();
        // Without names of its own: the three longest of the file.
        if (names.isEmpty()) {
            for (int r = 0; r < available->rowCount(); ++r)
                names << available->item(r, 0)->text();
            std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
            names = names.mid(0, 3);
        }
        for (const QString& name : names) {
            const QList<QTableWidgetItem*> found = available->findItems(name, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(name));
            available->setCurrentCell(found.first()->row(), 0);
            d.insertModule();
        }
        QCOMPARE(selected->rowCount(), names.size());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY2(d.width() <= 1366 - 16, qPrintable(QString::number(d.width())));
        // The text rectangle of a cell is the cell less the delegate's margins.
        const int margins = 2 * (d.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, selected) + 1);
        QStringList clipped;
        for (auto [table, column] : {std::pair{available, 0}, std::pair{selected, 1}})
            for (int r = 0; r < table->rowCount(); ++r) {
                const QString text = table->item(r, column)->text();
                if (table->columnWidth(column) - margins < table->fontMetrics().horizontalAdvance(text))
                    clipped << QStringLiteral("%1 (%2 of %3 px)")
                                   .arg(text)
                                   .arg(table->columnWidth(column) - margins)
                                   .arg(table->fontMetrics().horizontalAdvance(text));
            }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("\n")));
        if (QTest::currentDataTag() == QLatin1String("consistent modules"))
            screenshot::save(d, "slave-selected-modules.png");
    }

    // Apply refuses a value outside the range with a message naming it; Enter
    // in "New Value" and a double click on an allowed value apply.
    void applyValues()
    {
        auto& [fx, dlg] = *editor_;
        SlaveEditorDialog& d = *dlg.slaveDialog();
        QVERIFY(d.openNew(kLimits));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // User parameters: "Speed", Unsigned8 0-255 at byte 1.
        d.tabs()->setCurrentIndex(2);
        QWidget* page = d.tabs()->widget(2);
        auto* table = page->findChild<QTableWidget*>("prmTable");
        auto* value = page->findChild<QLineEdit*>("newValue");
        auto* apply = page->findChild<QPushButton*>("applyValue");
        QVERIFY(table && value && apply);
        table->setCurrentCell(1, 0);
        QCOMPARE(value->text(), QString("10"));
        value->setText("300");
        apply->click();
        QCOMPARE(fx.prompter.lastKind(), QString("error"));
        QCOMPARE(fx.prompter.lastText(), QString("\"Speed\": 300 is outside the range 0 to 255."));
        QCOMPARE(int(d.editor().gsd().Arr_Ext_Prm_Data_Modify[1]), 10);
        value->setFocus();
        value->selectAll();
        QTest::keyClicks(value, "0x20");
        QTest::keyClick(value, Qt::Key_Return);
        QCOMPARE(int(d.editor().gsd().Arr_Ext_Prm_Data_Modify[1]), 32);
        QVERIFY(d.isVisible());  // Enter applied; it did not close the editor
        QCOMPARE(table->item(1, 3)->text(), QString("32"));

        // Module parameters: "Mode" of "Out 2", allowed 1, 2, 4.
        d.tabs()->setCurrentIndex(0);
        d.availableModules()->setCurrentCell(1, 0);
        d.insertModule();
        d.tabs()->setCurrentIndex(1);
        page = d.tabs()->widget(1);
        table = page->findChild<QTableWidget*>("prmTable");
        auto* values = page->findChild<QListWidget*>("allowedValues");
        table->setCurrentCell(0, 0);
        QCOMPARE(values->count(), 3);
        const QRect fast = values->visualItemRect(values->item(2));
        QTest::mouseClick(values->viewport(), Qt::LeftButton, {}, fast.center());
        QTest::mouseDClick(values->viewport(), Qt::LeftButton, {}, fast.center());
        QCOMPARE(int(d.editor().gsd().Selected_Modules[0].Ext_User_Prm_Data_Modify[0]), 4);
        QCOMPARE(table->item(0, 3)->text(), QString("4"));
        // Every header stays readable after Apply.
        QVERIFY(table->columnWidth(4) >= table->horizontalHeader()->sectionSizeHint(4));
    }

    void masterOptionsResultLine()
    {
        MasterOptionsDialog o;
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
        auto& [fx, dlg] = *editor_;
        QFile f(fx.files().netProfi);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<NETWORK_PROFIBUS><Device><ID>x</ID></Device></NETWORK_PROFIBUS>");
        f.close();
        QCOMPARE(dlg.execute(), int(QDialog::Rejected));
        QVERIFY(fx.prompter.lastText().contains("Net_Profi.xml"));
    }

    void manualDialogs()
    {
        auto& [fx, dlg] = *editor_;
        QVERIFY(dlg.load());
        SlaveEditorDialog& d = *dlg.slaveDialog();
        QVERIFY(d.openNew(kGsdDir + "/dummy_modular.gsd"));
        // A bad byte keeps the manual module dialog open with #365.
        d.runDialog = [&](QDialog& q) {
            auto* m = qobject_cast<AddModuleDialog*>(&q);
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
            auto* m = qobject_cast<UserPrmBytesDialog*>(&q);
            m->countEdit()->setText("2");
            m->grid()->item(0, 0)->setText("12");
            m->grid()->item(0, 1)->setText("ab");
            m->confirm();
            return m->result() == QDialog::Accepted;
        };
        d.modifyManualPrm();
        QCOMPARE(d.editor().manualUserPrm(), QByteArray("\x12\xAB", 2));
    }

    // "Process Image Map" maps the network as edited, unsaved lists included,
    // on the selected slave; types whose converter passes every byte have no
    // such button.
    void processImageOfTheEditedNetwork()
    {
        {
            const TFPROFI_Network& dlg = editor_->dlg;
            const QStringList texts = [&] {
                QStringList t;
                for (QPushButton* b : dlg.findChildren<QPushButton*>())
                    t << b->text();
                return t;
            }();
            QVERIFY(!texts.contains(LT(1853)));
        }
        auto& [fx, dlg] = open(15);
        QVERIFY(dlg.load());
        dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        dlg.runSlaveDialog = pickModules({1, 2}, "5");
        dlg.addSlave();
        dlg.chooseGsdFile = [] { return kGsdDir + "/SIEM8070.GSD"; };
        dlg.runSlaveDialog = pickModules({0}, "9");
        dlg.addSlave();
        QVERIFY2(fx.prompter.shown.isEmpty(), qPrintable(fx.prompter.lastText()));
        QCOMPARE(dlg.editor().devices().size(), 2);
        Device& first = dlg.editor().network().Devices[0];
        QVERIFY(first.Num_Out > 0);
        TMQTT_Subscribe sub;
        sub.Topic = "valve";
        sub.DataType = "Int";
        sub.Dimension = "1";
        sub.Position = "0";
        sub.Mnemonic = "valve";
        first.MQTT_Subscribe_List = {sub, sub};
        dlg.tree()->setCurrentItem(dlg.tree()->topLevelItem(0)->child(1));

        QPushButton* button = nullptr;
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == LT(1853))
                button = b;
        QVERIFY(button);
        int shownSlave = -1;
        QString hint;
        dlg.runProcessImage = [&](ProcessImageDialog& map) {
            shownSlave = map.slaveList()->currentRow();
            map.selectSlave(0);
            hint = map.grid(mapping::SlaveData::Output)->item(0, 0)->toolTip();
            if (screenshot::wanted()) {
                map.show();
                QTest::qWait(50);
                screenshot::save(map, "processimage-network.png");
            }
        };
        button->click();
        QCOMPARE(shownSlave, 1);
        QVERIFY2(hint.contains(LT(1831)), qPrintable(hint));  // two rows write byte 0
        // The rows named as the editor names them.
        QVERIFY2(hint.contains("Set MQTT Topics, MQTT Subscribe, row 2 \"valve\""), qPrintable(hint));
        QVERIFY(!QFile::exists(fx.files().mqttSetTopic));  // nothing saved for the map
    }

    // The network editor with two slaves, each page of the slave editor, the
    // master options and the three small dialogs as the user sees them: each
    // shown whole on a 1366×768 screen, no caption cut off (and pictures of
    // them when PRAGMOR_SCREENSHOT_DIR is set).
    void windowsShownWhole()
    {
        auto& [fx, dlg] = *editor_;
        QVERIFY(dlg.load());
        dlg.chooseGsdFile = [] { return kGsdDir + "/dummy_modular.gsd"; };
        dlg.runSlaveDialog = pickModules({1, 2}, "5");
        dlg.addSlave();
        dlg.chooseGsdFile = [] { return kGsdDir + "/SIEM8118.GSF"; };
        dlg.runSlaveDialog = [](SlaveEditorDialog& d) {
            for (int row : {0, 1, 2, 5}) {
                d.availableModules()->setCurrentCell(row, 0);
                d.insertModule();
            }
            d.stationEdit()->setText("6");
            d.confirm();
            return d.QDialog::result() == QDialog::Accepted;
        };
        dlg.addSlave();
        QVERIFY2(fx.prompter.shown.isEmpty(), qPrintable(fx.prompter.lastText()));
        QCOMPARE(dlg.tree()->topLevelItem(0)->childCount(), 2);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY_SHOWN_WHOLE(dlg);
        screenshot::save(dlg, "network.png");

        SlaveEditorDialog& d = *dlg.slaveDialog();
        QCOMPARE(d.selectedModules()->rowCount(), 4);  // the last slave edited
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (int i = 0; i < d.tabs()->count(); ++i) {
            d.tabs()->setCurrentIndex(i);
            QVERIFY2(d.tabs()->currentWidget()->isVisible(), qPrintable(d.tabs()->tabText(i)));
            QVERIFY_SHOWN_WHOLE(d);
            screenshot::save(d, QStringLiteral("device_page%1.png").arg(i + 1));
        }
        d.hide();

        MasterOptionsDialog& options = *dlg.optionsDialog();
        options.setFactors("0x1E", "0x0A");
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        QCOMPARE(options.resultText(), QString("3000 msec"));
        QVERIFY_SHOWN_WHOLE(options);
        screenshot::save(options, "master_options.png");
        options.hide();

        for (QDialog* q : std::initializer_list<QDialog*>{d.manualModuleDialog(), d.manualPrmDialog(), d.moveDialog()}) {
            if (auto* m = qobject_cast<AddModuleDialog*>(q))
                m->prepare(true, "Module", QByteArray("\x41\x07\xAA", 3));
            if (auto* m = qobject_cast<UserPrmBytesDialog*>(q))
                m->prepare(QByteArray(20, '\x01'));
            if (auto* m = qobject_cast<MoveModuleDialog*>(q))
                m->prepare(4, 1);
            q->show();
            QVERIFY(QTest::qWaitForWindowExposed(q));
            QVERIFY_SHOWN_WHOLE(*q);
            screenshot::save(*q, QString::fromLatin1(q->metaObject()->className()) + ".png");
            q->hide();
        }
    }

private:
    // The editor of a new configuration of `type` instead.
    Editor& open(int type)
    {
        editor_.reset();
        return editor_.emplace(type);
    }
    std::optional<Editor> editor_;
};

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(TestNetworkDialog)
#include "tst_networkdialog.moc"
