// The BACnet object editor of one slave (from the network editor), the unit
// picker and the read-only overview of every slave's objects.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "screenshot.h"
#include "shownwindow.h"
#include "dialogfixture.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "mapping/tables.h"
#include "profibus/network.h"
#include "ui/mapping/bacnetaccessdialog.h"
#include "ui/mapping/engunitpicker.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tableview.h"
#include "ui/app/stepactions.h"
#include "ui/profibus/tfprofi_network.h"
#include "xml/xmldoc.h"

namespace {

namespace col = mapping::bacnetobjects;

// The byte counts steer the editor: numInp sets the positions offered in the read grid and numOut
// those in the write grid.
Device slave(int id, const QString& model, int numInp, int numOut)
{
    Device d;
    d.ID = id;
    d.Model_N = model;
    d.Vendor_N = QStringLiteral("Maker");
    d.Nome_GDS = QStringLiteral("SLAVE.GSD");
    d.Num_Inp = numInp;
    d.Num_Out = numOut;
    return d;
}

// Types a row into a grid as the user would (cell by cell).
void typeRow(TableModel* m, int row, const QStringList& cells)
{
    // A null QString() leaves its cell alone, whereas "" would be typed into it. Rows count from
    // one and the grid has a column in front of the data, so the fifth cell of row 2 goes to
    // index(1, 5).
    for (int c = 0; c < cells.size(); ++c)
        if (!cells[c].isNull())
            QVERIFY(m->setData(m->index(row - 1, c + 1), cells[c], Qt::EditRole));
}

// Uses the same shifts as typeRow, so tests can name rows from one and columns by the col
// constants.
QString cell(TableModel* m, int row, int column)
{
    return m->index(row - 1, column + 1).data(Qt::EditRole).toString();
}

// Has seven fields where a grid row has eight cells: the slave column, third in the grid, is
// absent because a rule belongs to the Device that holds it.
TBACnet_Rule bacnetRule(const QString& type, const QString& unit, const QString& position, const QString& bit,
                        const QString& length, const QString& swap, const QString& mnemonic)
{
    return {type, unit, position, bit, length, swap, mnemonic};
}

}  // namespace

class TestBacnetDialogs : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots, since several of them compare message and label texts.
    void initTestCase() { LangText::fillDefaults(); }

    void editThroughNetworkAndReopen();
    void checkKeepsEditorOpen();
    void deleteRow();
    void unitPicker_data();
    void unitPicker();
    void unitPickerChoosesAUnit();
    void overviewShowsEveryRow();
    void mainWindowStepOpensTheOverview();
    void editorsShownWhole();
};

void TestBacnetDialogs::editThroughNetworkAndReopen()
{
    DialogFixture fx(7);
    fx.saveNetwork({slave(3, "First", 8, 4), slave(9, "Second", 2, 2)});
    {
        TFPROFI_Network dlg(fx.state());
        dlg.setPrompter(&fx.prompter);
        QVERIFY(dlg.load());
        QTreeWidgetItem* root = dlg.tree()->topLevelItem(0);
        // Without a selected slave the button does nothing.
        dlg.tree()->setCurrentItem(root);
        bool opened = false;
        dlg.bacnetDialog()->runDialog = [&](BacnetAccessDialog&) {
            opened = true;
            return int(QDialog::Rejected);
        };
        dlg.setBacnetAccess();
        QVERIFY(!opened);

        dlg.tree()->setCurrentItem(root->child(0));
        QStringList readPositions, writePositions;
        bool swapShown = true, slaveShown = true;
        dlg.bacnetDialog()->runDialog = [&](BacnetAccessDialog& d) {
            TableModel* read = d.model(0);
            TableModel* write = d.model(1);
            readPositions = read->choicesOf(col::Position + 1);
            writePositions = write->choicesOf(col::Position + 1);
            slaveShown = !d.view(0)->isColumnHidden(col::Slave + 1);
            swapShown = !d.view(0)->isColumnHidden(col::Swap + 1);
            typeRow(read, 1, {"Analog Input", "62", QString(), "4", QString(), "4", QString(), "Boiler"});
            read->setData(read->index(0, col::Swap + 1), int(Qt::Checked), Qt::CheckStateRole);
            typeRow(read, 2, {"Binary Input", "95", QString(), "0", "5", QString(), QString(), "Pump on"});
            // Choosing a write type fills its Length.
            typeRow(write, 1, {"Binary Out"});
            if (cell(write, 1, col::Length) != "1")
                return int(QDialog::Rejected);
            typeRow(write, 1, {QString(), "95", QString(), "3", "7"});
            typeRow(write, 2, {"Multi State Output"});
            if (cell(write, 2, col::Length) != "4")
                return int(QDialog::Rejected);
            typeRow(write, 2, {QString(), "95", QString(), "0"});
            return d.confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        dlg.setBacnetAccess();
        QVERIFY2(fx.prompter.shown.isEmpty(), qPrintable(fx.prompter.lastText()));
        QCOMPARE(readPositions, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(writePositions, (QStringList{"0", "1", "2", "3"}));
        QVERIFY(!slaveShown);
        QVERIFY(swapShown);
        const Device& d = dlg.editor().devices().at(0);
        QCOMPARE(d.BACnet_Object_Read_List,
                 (QList<TBACnet_Rule>{bacnetRule("Analog Input", "62", "4", "", "4", "Y", "Boiler"),
                                      bacnetRule("Binary Input", "95", "0", "5", "", "N", "Pump on")}));
        QCOMPARE(d.BACnet_Object_Write_List,
                 (QList<TBACnet_Rule>{bacnetRule("Binary Out", "95", "3", "7", "1", "N", ""),
                                      bacnetRule("Multi State Output", "95", "0", "", "4", "N", "")}));
        QVERIFY(dlg.editor().devices().at(1).BACnet_Object_Read_List.isEmpty());
        dlg.confirm();
        QCOMPARE(dlg.QDialog::result(), int(QDialog::Accepted));
    }

    // Reopened: the rules as left, in the editor of the slave and in the overview.
    TFPROFI_Network again(fx.state());
    again.setPrompter(&fx.prompter);
    QVERIFY(again.load());
    again.tree()->setCurrentItem(again.tree()->topLevelItem(0)->child(0));
    QStringList shown;
    again.bacnetDialog()->runDialog = [&](BacnetAccessDialog& d) {
        shown << cell(d.model(0), 1, col::DataType) << cell(d.model(0), 2, col::Bit)
              << cell(d.model(1), 1, col::Position) << cell(d.model(1), 3, col::DataType);
        return int(QDialog::Rejected);
    };
    again.setBacnetAccess();
    QCOMPARE(shown, (QStringList{"Analog Input", "5", "3", ""}));
    QCOMPARE(again.editor().devices().at(0).BACnet_Object_Read_List.size(), 2);

    BacnetAccessDialog overview(fx.state());
    overview.setPrompter(&fx.prompter);
    QVERIFY(overview.startOverview());
    QVERIFY(overview.model(0)->isReadOnly());
    QVERIFY(!overview.view(0)->isColumnHidden(col::Slave + 1));
    QVERIFY(!overview.cancelButton()->isVisibleTo(&overview));
    QVERIFY(!overview.deleteButton()->isVisibleTo(&overview));
    QCOMPARE(overview.model(0)->rows().at(1),
             (QStringList{"Binary Input", "95", "3", "0", "5", "", "N", "Pump on"}));
    QCOMPARE(cell(overview.model(1), 2, col::DataType), QString("Multi State Output"));
    QVERIFY(!(overview.model(0)->flags(overview.model(0)->index(0, 1)) & Qt::ItemIsEditable));
}

void TestBacnetDialogs::checkKeepsEditorOpen()
{
    DialogFixture fx(7);
    Device d = slave(3, "First", 4, 0);
    d.BACnet_Object_Read_List = {bacnetRule("Analog Input", "62", "0", "", "2", "N", "")};
    BacnetAccessDialog dlg(fx.state());
    dlg.setPrompter(&fx.prompter);
    bool firstTry = true;
    dlg.runDialog = [&](BacnetAccessDialog& e) {
        typeRow(e.model(0), 2, {"Analog Input", "62", QString(), "2", QString(), "4"});
        firstTry = e.confirm();
        // The message names the row; the dialog stays open on the failing cell.
        return int(QDialog::Rejected);
    };
    QVERIFY(!dlg.editSlave(d));
    QVERIFY(!firstTry);
    QCOMPARE(fx.prompter.lastKind(), QString("error"));
    QCOMPARE(fx.prompter.lastText(), "Error row 2" + LangText::defaultText(436));
    QCOMPARE(dlg.view(0)->currentIndex().row(), 1);
    QCOMPARE(d.BACnet_Object_Read_List.size(), 1);

    // Rows typed below an empty row: the gap question; No keeps the editor open.
    fx.prompter.shown.clear();
    dlg.runDialog = [&](BacnetAccessDialog& e) {
        typeRow(e.model(0), 3, {"Analog Input", "62", QString(), "2", QString(), "2"});
        return e.confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    fx.prompter.answers = {Answer::No};
    QVERIFY(!dlg.editSlave(d));
    QCOMPARE(fx.prompter.lastKind(), QString("yesNo"));
    fx.prompter.answers = {Answer::Yes};
    QVERIFY(dlg.editSlave(d));
    QCOMPARE(d.BACnet_Object_Read_List.size(), 1);
}

void TestBacnetDialogs::deleteRow()
{
    DialogFixture fx(7);
    Device d = slave(3, "First", 8, 0);
    for (int i = 0; i < 5; ++i)
        d.BACnet_Object_Read_List.append(bacnetRule("Binary Input", "95", QString::number(i), "0", "", "N", ""));
    BacnetAccessDialog dlg(fx.state());
    dlg.setPrompter(&fx.prompter);
    dlg.runDialog = [&](BacnetAccessDialog& e) {
        e.view(0)->setCurrentIndex(e.model(0)->index(2, 1));
        e.deleteCurrentRow();
        return e.confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    fx.prompter.answers = {Answer::Yes};
    QVERIFY(dlg.editSlave(d));
    QCOMPARE(fx.prompter.shown.first().text, QString("Are you sure to delete the Row number 3"));
    QStringList positions;
    for (const TBACnet_Rule& r : d.BACnet_Object_Read_List)
        positions << r.Position;
    QCOMPARE(positions, (QStringList{"0", "1", "3", "4"}));
    QVERIFY(!dlg.insertButton()->isVisibleTo(&dlg));
    QVERIFY(dlg.deleteButton()->isVisibleTo(&dlg));
}

void TestBacnetDialogs::unitPicker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("category");
    QTest::newRow("62") << "62" << "-> degrees-Celsius" << "Temperature";
    // A number without a unit, a text and an empty cell all end at the unknown label with the same
    // category.
    QTest::newRow("999") << "999" << "-> unknown" << "Acceleration";
    QTest::newRow("text") << "abc" << "-> unknown" << "Acceleration";
    QTest::newRow("empty") << "" << "-> unknown" << "Acceleration";
    // Zero is a real unit. A failed text conversion also yields 0 in Qt, so the picker has to tell
    // the two apart.
    QTest::newRow("0") << "0" << "-> square-meters" << "Area";
}

void TestBacnetDialogs::unitPicker()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(QString, category);
    TFBACnet_Eng_Unit picker;
    QString shown, shownCategory;
    picker.runDialog = [&](TFBACnet_Eng_Unit& p) {
        shown = p.unitName()->text();
        shownCategory = p.categoryBox()->currentText();
        return int(QDialog::Rejected);
    };
    // A rejected picker makes pick return false; the label and category were read while it was
    // open.
    QVERIFY(!picker.pick(text));
    QCOMPARE(shown, label);
    QCOMPARE(shownCategory, category);
}

void TestBacnetDialogs::unitPickerChoosesAUnit()
{
    DialogFixture fx(7);
    Device d = slave(3, "First", 8, 0);
    d.BACnet_Object_Read_List = {bacnetRule("Analog Input", "62", "0", "", "2", "N", "")};
    BacnetAccessDialog dlg(fx.state());
    dlg.setPrompter(&fx.prompter);
    QStringList units;
    dlg.unitPicker()->runDialog = [&](TFBACnet_Eng_Unit& p) {
        p.categoryBox()->setCurrentIndex(14);  // Power
        for (int i = 0; i < p.unitList()->count(); ++i)
            units << p.unitList()->item(i)->text();
        p.unitList()->setCurrentRow(6);
        p.selectButton()->click();
        return p.unitName()->text() == "-> housepower" ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    dlg.runDialog = [&](BacnetAccessDialog& e) {
        // A double click on the unit cell opens the picker instead of the cell editor.
        const QModelIndex unit = e.model(0)->index(0, col::EngUnit + 1);
        e.view(0)->doubleClickAction(unit);
        return e.confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    QVERIFY(dlg.editSlave(d));
    QCOMPARE(units.size(), 8);
    QCOMPARE(units.first(), QString("milliwatts  (132)"));
    QCOMPARE(d.BACnet_Object_Read_List.first().EngUnit, QString("51"));

    // Cancel leaves the cell as it was; a typed number is returned as typed.
    dlg.unitPicker()->runDialog = [](TFBACnet_Eng_Unit&) { return int(QDialog::Rejected); };
    QVERIFY(!dlg.pickUnit(0, 1));
    dlg.unitPicker()->runDialog = [](TFBACnet_Eng_Unit& p) {
        p.unitField()->setText("4000");
        return int(QDialog::Accepted);
    };
    QVERIFY(dlg.pickUnit(0, 1));
    QCOMPARE(cell(dlg.model(0), 1, col::EngUnit), QString("4000"));
}

void TestBacnetDialogs::overviewShowsEveryRow()
{
    DialogFixture fx(7);
    // A missing file: empty grids.
    BacnetAccessDialog dlg(fx.state());
    dlg.setPrompter(&fx.prompter);
    QVERIFY(dlg.startOverview());
    QCOMPARE(dlg.model(0)->rowCount(), 2000);
    QVERIFY(cell(dlg.model(0), 1, col::DataType).isEmpty());

    QByteArray xml = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (int i = 0; i < 2005; ++i)
        xml += "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"3\" Position=\"" +
               QByteArray::number(i % 8) + "\" Bit=\"0\" Length=\"\" Mnemonic=\"r" + QByteArray::number(i + 1) + "\"/>";
    xml += "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
    QVERIFY(xmlio::writeFileAtomically(fx.state().configDir() + "/BACnet_SetAccess.xml", xml));
    QVERIFY(dlg.startOverview());
    QCOMPARE(dlg.model(0)->rowCount(), 2005);
    QCOMPARE(cell(dlg.model(0), 2005, col::Mnemonic), QString("r2005"));
    // A missing Swap reads as "N".
    QCOMPARE(cell(dlg.model(0), 1, col::Swap), QString("N"));

    QVERIFY(!dlg.slaveLabel()->isVisibleTo(&dlg));

    // Back in edit mode the grid has its 2000 rows again, and the dialog
    // names the slave it edits with its byte counts.
    dlg.startEdit(slave(3, "First", 8, 0));
    QCOMPARE(dlg.model(0)->rowCount(), 2000);
    QVERIFY(dlg.slaveLabel()->isVisibleTo(&dlg));
    QCOMPARE(dlg.slaveLabel()->text(), LT(1838).arg("First").arg(3).arg(8).arg(0));

    QVERIFY(xmlio::writeFileAtomically(fx.state().configDir() + "/BACnet_SetAccess.xml", "<BACnet_to_Modbus"));
    QVERIFY(!dlg.startOverview());
    QCOMPARE(fx.prompter.lastKind(), QString("error"));
}

void TestBacnetDialogs::mainWindowStepOpensTheOverview()
{
    DialogFixture fx(7);
    Device d = slave(3, "First", 8, 0);
    d.BACnet_Object_Read_List = {bacnetRule("Analog Input", "62", "0", "", "4", "N", "Boiler")};
    fx.saveNetwork({d});
    QWidget window;
    StepContext ctx{fx.state(), &window, fx.prompter, {}};
    QString shownType;
    bool readOnly = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<BacnetAccessDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        shownType = cell(dlg->model(0), 1, col::DataType);
        readOnly = dlg->model(0)->isReadOnly();
        dlg->okButton()->click();
    });
    runStep(Step::BacnetAccess, ctx);
    QCOMPARE(shownType, QString("Analog Input"));
    QVERIFY(readOnly);
    QVERIFY2(fx.prompter.shown.isEmpty(), qPrintable(fx.prompter.lastText()));
}

// The object editor (both pages), its overview and the unit picker, each
// shown whole on a 1366×768 screen with no caption cut off (pictures with
// PRAGMOR_SCREENSHOT_DIR).
void TestBacnetDialogs::editorsShownWhole()
{
    DialogFixture fx(7);
    Device d = slave(3, "First", 8, 4);
    d.BACnet_Object_Read_List = {bacnetRule("Analog Input", "62", "0", "", "4", "Y", "Boiler temperature"),
                                 bacnetRule("Binary Input", "95", "4", "2", "", "N", "Pump on")};
    d.BACnet_Object_Write_List = {bacnetRule("Analog Out", "98", "0", "", "4", "N", "Valve")};
    fx.saveNetwork({d, slave(9, "Second", 2, 2)});
    BacnetAccessDialog dlg(fx.state());
    dlg.setPrompter(&fx.prompter);
    dlg.startEdit(d);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.model(0)->rowCount() >= 2, true);
    QVERIFY_SHOWN_WHOLE(dlg);
    screenshot::save(dlg, "bacnet_edit.png");
    dlg.setCurrentGroup(1);
    QVERIFY_SHOWN_WHOLE(dlg);
    screenshot::save(dlg, "bacnet_edit_write.png");
    QVERIFY(dlg.startOverview());
    QTest::qWait(50);
    QVERIFY_SHOWN_WHOLE(dlg);
    screenshot::save(dlg, "bacnet_overview.png");
    dlg.hide();
    dlg.unitPicker()->start("62");
    dlg.unitPicker()->show();
    QTest::qWait(50);
    QVERIFY_SHOWN_WHOLE(*dlg.unitPicker());
    screenshot::save(*dlg.unitPicker(), "bacnet_unitpicker.png");
}

// Widgets need a QApplication, which this macro creates when they are linked in.
QTEST_MAIN(TestBacnetDialogs)
#include "tst_bacnetdialogs.moc"
