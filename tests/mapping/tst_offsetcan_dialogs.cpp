// The offsets dialog and the CAN frame dialogs as a user meets them: values
// set for two slaves, OK, and the same values when opened again; frames typed
// for one slave through the network editor, its OK, and the frames back.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "screenshot.h"
#include "dialogfixture.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "mapping/canframes.h"
#include "mapping/defoffset.h"
#include "profibus/network.h"
#include "ui/mapping/canframedialogs.h"
#include "ui/mapping/defineoffsetdialog.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tableview.h"
#include "ui/profibus/tfprofi_network.h"
#include "xml/xmldoc.h"

namespace {

// Only the fields the tests depend on are set, so the CAN frame counts and frames keep the
// defaults of Device. The model name follows from the ID, so slave 5 becomes "Model 5".
Device slave(int id, int in, int out)
{
    Device d;
    d.ID = id;
    d.Num_Inp = in;
    d.Num_Out = out;
    d.Model_N = QStringLiteral("Model %1").arg(id);
    d.Nome_GDS = QStringLiteral("s.gsd");
    return d;
}

DialogFixture withSlaves(int type, const QList<Device>& devices)
{
    DialogFixture c(type);
    c.saveNetwork(devices);
    return c;
}

// Writes through the edit role, the way a cell editor does. A failing QVERIFY leaves this helper
// but not the calling test, which goes on with the old cell value and is reported as failed.
void setCell(TableModel* m, int row, int column, const QString& text)
{
    QVERIFY(m->setData(m->index(row, column), text, Qt::EditRole));
}

// Searches nested children too and returns the first match, or null if no button has the text, so
// the caller has to check before clicking.
QPushButton* buttonWithText(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

}  // namespace

class TestOffsetCanDialogs : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, because the expected messages are put together from LT numbers.
    void initTestCase() { LangText::fillDefaults(); }

    void offsetsForTwoSlaves()
    {
        DialogFixture c = withSlaves(5, {slave(5, 2, 1), slave(7, 1, 2)});
        QVERIFY(xmlio::writeFileAtomically(QDir(c.state().configDir()).filePath("pargen.xml"),
                                           "<Par_Gen><DN_Num_Byte_IN>20</DN_Num_Byte_IN><DN_Num_Byte_OUT>20</DN_Num_Byte_OUT></Par_Gen>"));
        {
            DefineOffsetDialog d(c.state());
            QVERIFY(d.load(c.prompter));
            QCOMPARE(d.slaveList()->rowCount(), 2);
            QCOMPARE(d.byteModel(0)->rowCount(), 2);
            QCOMPARE(d.byteModel(0)->choicesOf(1).size(), 21);
            setCell(d.byteModel(0), 0, 1, "0");
            setCell(d.byteModel(0), 1, 1, "1");
            setCell(d.byteModel(0), 1, 2, "level");
            setCell(d.byteModel(1), 0, 1, "4");
            d.selectSlave(1);
            QCOMPARE(d.byteModel(1)->rowCount(), 2);
            setCell(d.byteModel(0), 0, 1, "1");  // the position of slave 5's byte 1
            d.show();
            screenshot::save(d, "define-offset.png");
            QVERIFY(!d.confirm());
            QCOMPARE(c.prompter.lastText(),
                     LT(139) + "\n\r(" + LT(143) + "5" + LT(144) + "1" + LT(145) + "7" + LT(146) + "0)");
            QVERIFY(!QFile::exists(QDir(c.state().configDir()).filePath("DefOffset.xml")));
            setCell(d.byteModel(0), 0, 1, "2");
            setCell(d.byteModel(1), 1, 1, "None");
            QVERIFY(d.confirm());
        }
        DefineOffsetDialog again(c.state());
        c.prompter.shown.clear();
        QVERIFY(again.load(c.prompter));
        QVERIFY(c.prompter.shown.isEmpty());  // the file matches the network
        QCOMPARE(again.data().slaves[0].SL_ByteIN, (QStringList{"0", "1"}));
        QCOMPARE(again.data().slaves[0].SL_ByteIN_M, (QStringList{"", "level"}));
        QCOMPARE(again.data().slaves[0].SL_ByteOUT, QStringList{"4"});
        QCOMPARE(again.data().slaves[1].SL_ByteIN, QStringList{"2"});
        QCOMPARE(again.data().slaves[1].SL_ByteOUT, (QStringList{"None", "None"}));
        QCOMPARE(again.byteModel(0)->index(1, 1).data().toString(), QString("1"));
    }

    // Fill: the selected bytes get consecutive positions from the first
    // free run, or from the position the first of them has; a position taken
    // or past the array refuses the fill and changes nothing.
    void fillGivesConsecutivePositions_data()
    {
        QTest::addColumn<QString>("firstPosition");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<bool>("refused");
        QTest::newRow("first free run") << "None" << QStringList{"2", "3", "4", "None"} << false;
        QTest::newRow("from the chosen one") << "5" << QStringList{"5", "6", "7", "None"} << false;
        QTest::newRow("taken") << "0" << QStringList{"0", "None", "None", "None"} << true;
        QTest::newRow("past the array") << "8" << QStringList{"8", "None", "None", "None"} << true;
    }
    void fillGivesConsecutivePositions()
    {
        QFETCH(QString, firstPosition);
        QFETCH(QStringList, positions);
        QFETCH(bool, refused);
        DialogFixture c = withSlaves(5, {slave(5, 2, 0), slave(7, 4, 0)});
        QVERIFY(xmlio::writeFileAtomically(QDir(c.state().configDir()).filePath("pargen.xml"),
                                           "<Par_Gen><DN_Num_Byte_IN>10</DN_Num_Byte_IN><DN_Num_Byte_OUT>10</DN_Num_Byte_OUT></Par_Gen>"));
        DefineOffsetDialog d(c.state());
        QVERIFY(d.load(c.prompter));
        setCell(d.byteModel(0), 0, 1, "0");  // slave 5 holds positions 0 and 1
        setCell(d.byteModel(0), 1, 1, "1");
        d.selectSlave(1);
        setCell(d.byteModel(0), 0, 1, firstPosition);
        TableView* view = d.byteView(0);
        view->selectionModel()->select(QItemSelection(d.byteModel(0)->index(0, 1), d.byteModel(0)->index(2, 1)),
                                       QItemSelectionModel::ClearAndSelect);
        c.prompter.shown.clear();
        QCOMPARE(d.fillSelected(), !refused);
        QCOMPARE(c.prompter.lastKind(), refused ? QString("error") : QString());
        QStringList shown;
        for (int r = 0; r < 4; ++r)
            shown << d.byteModel(0)->index(r, 1).data(Qt::EditRole).toString();
        QCOMPARE(shown, positions);
    }

    // Export writes the offsets of every slave as the grid holds them (typed
    // values included); Import puts a CSV in place after the check of OK (a
    // refusal names line and column and changes nothing); OK saves.
    void offsetsThroughCsv()
    {
        DialogFixture c = withSlaves(5, {slave(5, 2, 1), slave(7, 1, 2)});
        QTemporaryDir tmp;
        const QString csv = tmp.filePath("offsets.csv");
        DefineOffsetDialog d(c.state());
        QVERIFY(d.load(c.prompter));
        d.show();
        setCell(d.byteModel(0), 1, 1, "3");
        setCell(d.byteModel(0), 1, 2, "level, tank 1");
        d.chooseExportFile = [&] { return csv; };
        d.exportButton()->click();
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QString("Page,ID,Byte,Offset,Mnemonic\r\n"
                         "ByteIN,5,0,None,\r\nByteIN,5,1,3,\"level, tank 1\"\r\nByteIN,7,0,None,\r\n"
                         "ByteOUT,5,0,None,\r\nByteOUT,7,0,None,\r\nByteOUT,7,1,None,\r\n"));
        f.close();
        const QString shots = screenshot::folder();
        if (!shots.isEmpty()) {
            QFile::remove(shots + "/defoffset-export.csv");
            QFile::copy(csv, shots + "/defoffset-export.csv");
            screenshot::save(d, "defoffset-csv-buttons.png");
            // The file as a text editor shows it.
            QPlainTextEdit text;
            QFile written(csv);
            QVERIFY(written.open(QIODevice::ReadOnly));
            text.setPlainText(QString::fromUtf8(written.readAll()));
            text.resize(420, 200);
            text.show();
            screenshot::save(text, "defoffset-export-csv.png");
        }

        // A position two bytes share: refused on its line, the grid unchanged.
        QVERIFY(xmlio::writeFileAtomically(csv, "Page;ID;Byte;Offset;Mnemonic\r\nByteIN;5;0;4;a\r\n"
                                                "ByteIN;7;0;4;b\r\n"));
        d.chooseImportFile = [&] { return csv; };
        d.importButton()->click();
        QCOMPARE(c.prompter.lastKind(), QString("error"));
        QVERIFY2(c.prompter.lastText().contains(LT(1961).arg(3).arg(4).arg(LT(128))), qPrintable(c.prompter.lastText()));
        QCOMPARE(d.byteModel(0)->index(1, 1).data().toString(), QString("3"));

        // One page without a page column: the page shown; the other keeps its values.
        d.pages()->setCurrentIndex(1);
        QVERIFY(xmlio::writeFileAtomically(csv, "Mnemonic,Offset,Byte,ID\r\nvalve,0x10,1,7\r\n"));
        QVERIFY(d.importFrom(csv));
        QVERIFY2(c.prompter.lastText().contains(LT(1982).arg(1)), qPrintable(c.prompter.lastText()));
        QCOMPARE(d.data().slaves[1].SL_ByteOUT, (QStringList{"None", "16"}));
        QCOMPARE(d.data().slaves[0].SL_ByteIN, (QStringList{"None", "3"}));
        QVERIFY(d.confirm());
        DefineOffsetDialog again(c.state());
        QVERIFY(again.load(c.prompter));
        QCOMPARE(again.data().slaves[1].SL_ByteOUT_M, (QStringList{"", "valve"}));
        QCOMPARE(again.data().slaves[0].SL_ByteIN_M, (QStringList{"", "level, tank 1"}));
    }

    // Cancel asks before changed offsets are dropped; unchanged ones close at once.
    void offsetsCancelAsks()
    {
        DialogFixture c = withSlaves(5, {slave(5, 2, 1)});
        DefineOffsetDialog d(c.state());
        QVERIFY(d.load(c.prompter));
        d.show();
        d.cancelButton()->click();
        QVERIFY(c.prompter.shown.isEmpty());
        QVERIFY(!d.isVisible());
        d.show();
        setCell(d.byteModel(0), 0, 1, "3");
        c.prompter.answers = {Answer::No};
        d.cancelButton()->click();
        QCOMPARE(c.prompter.lastText(), LT(971));
        QVERIFY(d.isVisible());
    }

    // The byte assignment asks 971 on Cancel, Escape and the close box when an
    // assignment differs from what was opened; "No" keeps it open, "Yes" drops
    // the change, and one set back to its old value asks nothing.
    void canInfoCloseAsks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("choice");   // set for byte 2 of frame 1; -1: nothing touched
        QTest::addColumn<bool>("asks");
        for (const char* how : {"cancel", "escape", "close"}) {
            QTest::addRow("%s, unchanged", how) << how << -1 << false;
            QTest::addRow("%s, changed", how) << how << 3 << true;
            QTest::addRow("%s, set back", how) << how << 1 << false;
        }
    }
    void canInfoCloseAsks()
    {
        QFETCH(QString, how);
        QFETCH(int, choice);
        QFETCH(bool, asks);
        for (bool send : {false, true}) {
            Device s = slave(3, 4, 4);
            auto setFrame = [](auto& frame) {
                frame.Cob_ID = "0x123";
                frame.Dimension = "2";
                frame.Def_Byte[1] = "1";
            };
            if (send)
                setFrame(s.Def_Send_Frame_CAN[0]);
            else
                setFrame(s.Def_Rec_Frame_CAN[0]);
            (send ? s.Num_Send_Frames_CAN : s.Num_Rec_Frames_CAN) = 1;
            ScriptedPrompter prompter;
            CanByteAssignmentDialog info(send);
            info.setPrompter(&prompter);
            info.fill(s);
            info.show();
            QApplication::setActiveWindow(&info);
            if (choice >= 0) {
                info.selector(1)->setCurrentIndex(choice);
                emit info.selector(1)->activated(choice);
            }
            auto close = [&] {
                if (how == "cancel")
                    info.cancelButton()->click();
                else if (how == "escape")
                    QTest::keyClick(&info, Qt::Key_Escape);
                else
                    info.close();
            };
            prompter.answers = {Answer::No};
            close();
            QCOMPARE(prompter.shown.size(), asks ? 1 : 0);
            QCOMPARE(info.isVisible(), asks);
            if (!asks)
                continue;
            QCOMPARE(prompter.lastText(), LT(971));
            QCOMPARE(info.selector(1)->currentIndex(), choice);
            prompter.answers = {Answer::Yes};
            close();
            QVERIFY(!info.isVisible());
            // Opened again: the slave's own assignment, nothing to ask.
            info.fill(s);
            QVERIFY(!info.isModified());
        }
    }

    void framesThroughTheNetworkEditor()
    {
        DialogFixture c = withSlaves(11, {slave(3, 4, 4)});
        {
            TFPROFI_Network dlg(c.state());
            dlg.setPrompter(&c.prompter);
            QVERIFY(dlg.load());
            dlg.tree()->setCurrentItem(dlg.tree()->topLevelItem(0)->child(0));
            dlg.runCanFrames = [](CanFrameTableDialog& f, Device& s) {
                f.fill(s);
                TableModel* m = f.model(0);
                m->setData(m->index(0, 1), "0x123", Qt::EditRole);
                m->setData(m->index(0, 2), mapping::canType11(), Qt::EditRole);
                m->setData(m->index(0, 3), "2", Qt::EditRole);
                m->setData(m->index(0, 4), "500", Qt::EditRole);
                m->setData(m->index(1, 1), "2048", Qt::EditRole);
                m->setData(m->index(1, 2), mapping::canType29(), Qt::EditRole);
                m->setData(m->index(1, 3), "8", Qt::EditRole);
                m->setData(m->index(1, 4), "0", Qt::EditRole);
                f.show();
                screenshot::save(f, "can-frames.png");
                if (!f.confirm())
                    return false;
                f.takeBack(s);
                return true;
            };
            dlg.runCanInfo = [](CanByteAssignmentDialog& info, Device& s) {
                info.fill(s);
                info.selectFrame(0);
                // Dimension 2: bytes 1-2 in use, the others shown as not in use.
                if (!info.selector(0)->isEnabled() || info.selector(2)->isEnabled())
                    return false;
                info.selector(1)->setCurrentIndex(4);
                emit info.selector(1)->activated(4);
                info.show();
                screenshot::save(info, "can-info.png");
                info.takeBack(s);
                return true;
            };
            QPushButton* frames = buttonWithText(&dlg, LT(986));
            QPushButton* infoButton = buttonWithText(&dlg, LT(987));
            QVERIFY(frames && infoButton);
            frames->click();
            QCOMPARE(dlg.editor().devices()[0].Num_Rec_Frames_CAN, 2);
            infoButton->click();
            QCOMPARE(dlg.editor().devices()[0].Def_Rec_Frame_CAN[0].Def_Byte[1], QString("4"));
            dlg.confirm();
            QVERIFY2(c.prompter.shown.isEmpty(), qPrintable(c.prompter.lastText()));
        }
        ProfibusNetwork net(11);
        QVERIFY(net.Carica_XML(c.configuration()).ok);
        const Device& d = net.Devices[0];
        QCOMPARE(d.Num_Rec_Frames_CAN, 2);
        QCOMPARE(d.Def_Rec_Frame_CAN[0].Cob_ID, QString("0x123"));
        QCOMPARE(d.Def_Rec_Frame_CAN[0].TimeOut, QString("500"));
        QCOMPARE(d.Def_Rec_Frame_CAN[1].Type_Cob, mapping::canType29());
        QCOMPARE(d.Def_Rec_Frame_CAN[0].Def_Byte[1], QString("4"));
        QCOMPARE(d.Def_Rec_Frame_CAN[0].Def_Byte[0], QString("0"));
    }

    void frameTableRefusesBadRows()
    {
        ScriptedPrompter prompter;
        CanFrameTableDialog f(true);
        f.setPrompter(&prompter);
        Device s = slave(3, 2, 2);
        f.fill(s);
        QCOMPARE(f.windowTitle(), LT(1038) + "3");
        TableModel* m = f.model(0);
        m->setData(m->index(0, 1), "100", Qt::EditRole);
        m->setData(m->index(0, 2), mapping::canType11(), Qt::EditRole);
        m->setData(m->index(0, 3), "9", Qt::EditRole);
        QVERIFY(!f.confirm());
        QCOMPARE(prompter.lastText(), LT(1052) + "1" + LT(1056));
    }
};

// Creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestOffsetCanDialogs)
#include "tst_offsetcan_dialogs.moc"
