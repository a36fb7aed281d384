// The table editors as a commissioning engineer drives them: Cancel, Escape
// and the close box ask before typed rows are lost, the question about rows
// below an empty row names the page and the rows as ranges, values land in
// the cell the user is on, and the keys Ctrl+C, Ctrl+V, Delete and Ctrl+Z.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "screenshot.h"
#include "shownwindow.h"
#include "app/langtext.h"
#include "mapping/tables.h"
#include "ui/mapping/tabledialog.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tableview.h"

using mapping::Rows;
using mapping::TableData;

namespace {

namespace bdt = mapping::bdt;

QStringList bdtRow(const QString& ip, const QString& mnemonic = {})
{
    return {QStringLiteral("Y"), ip, QStringLiteral("255.255.255.0"), QStringLiteral("47808"), mnemonic};
}

QString cell(TableDialog& d, int group, int row, int specColumn)
{
    return d.model(group)->index(row - 1, specColumn + 1).data(Qt::EditRole).toString();
}

// Shows the dialog and gives its grid the keyboard.
void showAndFocus(TableDialog& d, int group = 0)
{
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    d.view(group)->setFocus();
}

// The cell editor open on the current cell, else the grid: where a key goes.
QWidget* keyTarget(TableView* view)
{
    QWidget* editor = view->indexWidget(view->currentIndex());
    return editor ? editor : view;
}

// Key presses as the user types them.
void typeKeys(TableView* view, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(keyTarget(view), c.toLatin1());
}

// A publication the check accepts.
QStringList publication(const QString& topic)
{
    namespace pub = mapping::mqttpublish;
    QStringList cells(mapping::mqttTopicsSpec().groups[0].columns.size());
    cells[pub::Topic] = topic;
    cells[pub::DataType] = QStringLiteral("Int");
    cells[pub::Dimension] = QStringLiteral("1");
    cells[pub::Position] = QStringLiteral("0");
    cells[pub::Template] = QStringLiteral("$VALUE$");
    cells[pub::OnChange] = cells[pub::OnCMD] = cells[pub::OnTimer] = QStringLiteral("N");
    return cells;
}

void clickCell(TableView* view, int row, int modelColumn)
{
    const QModelIndex index = view->model()->index(row - 1, modelColumn);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

}  // namespace

class TestTableKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init() { LangText::fillDefaults(); }

    // Cancel, Escape and the close box: asked only when the rows differ from
    // those opened; "No" keeps the dialog and the rows.
    void leavingAsksWhenRowsChanged_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        for (const char* how : {"cancel", "escape", "close box"}) {
            QTest::addRow("%s, unchanged", how) << how << false << false << false << true;
            QTest::addRow("%s, changed, No", how) << how << true << false << true << false;
            QTest::addRow("%s, changed, Yes", how) << how << true << true << true << true;
        }
    }
    void leavingAsksWhenRowsChanged()
    {
        QFETCH(QString, how);
        QFETCH(bool, change);
        QFETCH(bool, answerYes);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        TableDialog d(mapping::bdtSpec(), SetLangOrder::Other);
        ScriptedPrompter prompter;
        prompter.answers = {answerYes ? Answer::Yes : Answer::No};
        d.setPrompter(&prompter);
        d.setData(TableData{{Rows{bdtRow("10.0.0.1")}}});
        showAndFocus(d);
        if (change)
            d.model(0)->setData(d.model(0)->index(1, bdt::IP_Address + 1), QStringLiteral("10.0.0.2"), Qt::EditRole);
        if (how == "cancel")
            d.cancelButton()->click();
        else if (how == "escape")
            QTest::keyClick(d.view(0), Qt::Key_Escape);
        else
            d.close();
        QCOMPARE(!prompter.shown.isEmpty(), asked);
        if (asked)
            QCOMPARE(prompter.lastText(), LangText::text(971));
        QCOMPARE(d.isVisible(), !closed);
        QCOMPARE(cell(d, 0, 2, bdt::IP_Address), change ? QString("10.0.0.2") : QString());
    }

    // A text still in an open cell editor counts as typed.
    void cancelSeesTheOpenCellEditor()
    {
        TableDialog d(mapping::bdtSpec(), SetLangOrder::Other);
        ScriptedPrompter prompter;
        d.setPrompter(&prompter);
        d.setData({});
        showAndFocus(d);
        const QModelIndex ip = d.model(0)->index(0, bdt::Mnemonic + 1);
        d.view(0)->setCurrentIndex(ip);
        d.view(0)->edit(ip);
        auto* edit = qobject_cast<QLineEdit*>(d.view(0)->indexWidget(ip));
        QVERIFY(edit);
        edit->setText(QStringLiteral("Boiler"));
        d.close();
        QCOMPARE(prompter.lastKind(), QString("yesNo"));
        QVERIFY(d.isVisible());
    }

    void rowRanges_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QList<int>{7} << "7";
        QTest::newRow("run") << QList<int>{3, 4, 5} << QString("3\u20135");
        QTest::newRow("mixed") << QList<int>{2, 4, 5, 9, 10, 12} << QString("2, 4\u20135, 9\u201310, 12");
        QTest::newRow("none") << QList<int>{} << "";
    }
    void rowRanges()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, text);
        QCOMPARE(mapping::rowRanges(rows), text);
    }

    // A blank row inserted at row 2 of a long MQTT table: one short question
    // naming the page and the rows; "No" leaves the user on the empty row.
    void gapQuestionOnALongTable()
    {
        const mapping::TableSpec& spec = mapping::mqttTopicsSpec();
        TableDialog d(spec, SetLangOrder::Other);
        ScriptedPrompter prompter;
        prompter.answers = {Answer::No};
        d.setPrompter(&prompter);
        Rows publish;
        for (int r = 0; r < 503; ++r)
            publish.append(publication(QStringLiteral("plant/%1").arg(r)));
        d.setData(TableData{{publish, Rows{}}});
        d.view(0)->setCurrentIndex(d.model(0)->index(1, 1));
        d.insertCurrentRow();
        d.setCurrentGroup(1);
        QVERIFY(!d.confirm());
        QCOMPARE(prompter.lastText(),
                 QString("MQTT Publish: rows 3\u2013504 are not saved (row 2 is empty). Save anyway?"));
        QCOMPARE(d.currentGroup(), 0);
        QCOMPARE(d.view(0)->currentRow(), 2);
    }

    // A choice made in a combo box goes into its cell at once; the next
    // click starts the cell clicked and a blank typed there is text, not a
    // click on the neighbouring check box.
    void choiceIsCommittedAndTheNextCellGetsTheKeys()
    {
        namespace col = mapping::bacnetobjects;
        TableDialog d(mapping::bacnetObjectsSpec(), SetLangOrder::Other);
        ScriptedPrompter prompter;
        d.setPrompter(&prompter);
        d.setData({});
        showAndFocus(d);
        TableView* view = d.view(0);
        const QModelIndex type = d.model(0)->index(0, col::DataType + 1);
        view->setCurrentIndex(type);
        view->edit(type);
        auto* box = qobject_cast<QComboBox*>(view->indexWidget(type));
        QVERIFY(box);
        box->setCurrentIndex(2);
        emit box->activated(2);
        QCOMPARE(cell(d, 0, 1, col::DataType), box->itemText(2));
        QTRY_VERIFY(!view->indexWidget(type));

        const QString swap = cell(d, 0, 1, col::Swap);
        clickCell(view, 1, col::Mnemonic + 1);
        QCOMPARE(view->currentIndex().column(), col::Mnemonic + 1);
        typeKeys(view, " Flow");
        QTest::keyClick(keyTarget(view), Qt::Key_Return);
        QTRY_COMPARE(cell(d, 0, 1, col::Mnemonic), QString(" Flow"));  // committed after the key
        QCOMPARE(cell(d, 0, 1, col::Swap), swap);
    }

    // Typing into a certificate cell opens its window with what was typed.
    void typingIntoACertificateCellOpensItsWindow()
    {
        TableDialog d(mapping::tlsCertSpec(), SetLangOrder::Other);
        ScriptedPrompter prompter;
        d.setPrompter(&prompter);
        d.setData({});
        showAndFocus(d);
        TableView* view = d.view(0);
        QString started;
        view->longTextEditor = [&](QWidget*, const QString&, QString& text) {
            started = text;
            text += QStringLiteral("BEGIN");
            return true;
        };
        view->setCurrentIndex(d.model(0)->index(0, mapping::tlscert::Certificate + 1));
        QTest::keyClick(view, '-');
        QCOMPARE(started, QString("-"));
        QCOMPARE(cell(d, 0, 1, mapping::tlscert::Certificate), QString("-BEGIN"));
    }

    // Ctrl+C / Ctrl+V copy and paste the current row; where the editor has
    // no Paste Row button the key does nothing.
    void copyAndPasteRowsByKeyboard()
    {
        TableDialog d(mapping::bdtSpec(), SetLangOrder::Other);
        ScriptedPrompter prompter;
        d.setPrompter(&prompter);
        d.setData(TableData{{Rows{bdtRow("10.0.0.1", "North")}}});
        showAndFocus(d);
        TableView* view = d.view(0);
        view->setCurrentIndex(d.model(0)->index(0, 2));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        view->setCurrentIndex(d.model(0)->index(2, 2));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.model(0)->rows().at(2), bdtRow("10.0.0.1", "North"));

        d.pasteButton()->hide();
        view->setCurrentIndex(d.model(0)->index(4, 2));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(d, 0, 5, bdt::IP_Address), QString());
    }

    // Delete empties the selected cells and leaves the check boxes alone.
    void deleteClearsSelectedCells()
    {
        TableDialog d(mapping::bdtSpec(), SetLangOrder::Other);
        ScriptedPrompter prompter;
        d.setPrompter(&prompter);
        d.setData(TableData{{Rows{bdtRow("10.0.0.1", "North"), bdtRow("10.0.0.2", "South")}}});
        showAndFocus(d);
        TableView* view = d.view(0);
        QItemSelection cells(d.model(0)->index(0, bdt::Enable + 1), d.model(0)->index(0, bdt::Port + 1));
        view->selectionModel()->select(cells, QItemSelectionModel::ClearAndSelect);
        view->selectionModel()->setCurrentIndex(d.model(0)->index(0, 2), QItemSelectionModel::NoUpdate);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(d.model(0)->rows().at(0), (QStringList{"Y", "", "", "", "North"}));
        QCOMPARE(d.model(0)->rows().at(1), bdtRow("10.0.0.2", "South"));
        QVERIFY(prompter.shown.isEmpty());
    }

    // Ctrl+Z takes back the last change, one step at a time.
    void undoTakesBackTheLastChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("cell edit") << "edit";
        QTest::newRow("insert row") << "insert";
        QTest::newRow("delete row") << "delete";
        QTest::newRow("paste row") << "paste";
        QTest::newRow("clear cells") << "clear";
    }
    void undoTakesBackTheLastChange()
    {
        QFETCH(QString, change);
        TableDialog d(mapping::bdtSpec(), SetLangOrder::Other);
        ScriptedPrompter prompter;
        prompter.answers = {Answer::Yes};
        d.setPrompter(&prompter);
        const TableData opened{{Rows{bdtRow("10.0.0.1", "North"), bdtRow("10.0.0.2", "South")}}};
        d.setData(opened);
        showAndFocus(d);
        const TableData before = d.data();
        TableView* view = d.view(0);
        view->setCurrentIndex(d.model(0)->index(0, bdt::Mnemonic + 1));
        d.copyCurrentRow();
        view->setCurrentIndex(d.model(0)->index(1, bdt::Mnemonic + 1));
        if (change == "edit")
            d.model(0)->setData(view->currentIndex(), QStringLiteral("East"), Qt::EditRole);
        else if (change == "insert")
            d.insertCurrentRow();
        else if (change == "delete")
            d.deleteCurrentRow();
        else if (change == "paste")
            d.pasteCurrentRow();
        else
            QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(d.data() != before);
        QVERIFY(d.isModified());
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(d.data(), before);
        QVERIFY(!d.isModified());
        QVERIFY(!d.canUndo());
    }

    // Two changes are taken back in turn; opening other rows starts afresh.
    void undoStepsBackAndStartsAfreshOnOpening()
    {
        TableDialog d(mapping::bdtSpec(), SetLangOrder::Other);
        ScriptedPrompter prompter;
        d.setPrompter(&prompter);
        d.setData({});
        const QModelIndex ip = d.model(0)->index(0, bdt::IP_Address + 1);
        d.model(0)->setData(ip, QStringLiteral("10.0.0.1"), Qt::EditRole);
        d.model(0)->setData(ip, QStringLiteral("10.0.0.9"), Qt::EditRole);
        QVERIFY(d.undo());
        QCOMPARE(cell(d, 0, 1, bdt::IP_Address), QString("10.0.0.1"));
        QVERIFY(d.undo());
        QCOMPARE(cell(d, 0, 1, bdt::IP_Address), QString());
        QVERIFY(!d.undo());
        d.model(0)->setData(ip, QStringLiteral("10.0.0.1"), Qt::EditRole);
        d.setData({});
        QVERIFY(!d.canUndo());
    }

    // The gap question on a long table and the question on Cancel in the
    // program's own message boxes over the editor: their texts, "No" keeps
    // the editor open, each box shown whole (pictures of both over the
    // editor with PRAGMOR_SCREENSHOT_DIR).
    void questionsInMessageBoxes()
    {
        const mapping::TableSpec& spec = mapping::mqttTopicsSpec();
        TableDialog d(spec, SetLangOrder::Other);
        Rows publish;
        for (int r = 0; r < 503; ++r)
            publish.append(publication(QStringLiteral("plant/meter%1/energy").arg(r)));
        d.setData(TableData{{publish, Rows{}}});
        d.resize(1200, 600);
        showAndFocus(d);
        QStringList texts;
        QStringList faults;
        auto answerNo = [&](const QString& name) {
            QTimer::singleShot(200, [&d, &texts, &faults, name] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                texts << box->text();
                faults << shownWindowFaults(*box);
                screenshot::saveWithMessage(d, *box, name);
                box->button(QMessageBox::No)->click();
            });
        };
        d.view(0)->setCurrentIndex(d.model(0)->index(1, 1));
        d.insertCurrentRow();
        answerNo("table-gap-question.png");
        QVERIFY(!d.confirm());
        answerNo("table-cancel-question.png");
        d.cancelButton()->click();
        QVERIFY(d.isVisible());
        QCOMPARE(texts, (QStringList{"MQTT Publish: rows 3\u2013504 are not saved (row 2 is empty). Save anyway?",
                                     LangText::text(971)}));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }
};

QTEST_MAIN(TestTableKeyboard)
#include "tst_tablekeyboard.moc"
