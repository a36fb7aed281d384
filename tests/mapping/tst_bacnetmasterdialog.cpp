// "Set BACnet Access" as the user meets it: the address column follows the
// BACnet type of the settings, text 935 when there is none, OK refuses a bad
// row and keeps the dialog open, writes the file, and the next opening shows it.

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "screenshot.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "mapping/bacnetmaster.h"
#include "mapping/tables.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tablesteps.h"
#include "ui/mapping/tableview.h"
#include "ui/mapping/bacnetmasteraccessstep.h"
#include "ui/app/stepactions.h"
#include "xml/xmldoc.h"

namespace {

// Must be called before the step runs, because the step blocks while its dialog is open. `fn` then
// runs inside that wait and has to close the dialog, or the step would not return.
void whenShown(std::function<void(TableFileDialog*)> fn)
{
    // The timer fires once the dialog's event loop is turning. `fn` is copied into the lambda,
    // since this function has returned by then.
    QTimer::singleShot(0, [fn] {
        TableFileDialog* d = nullptr;
        // Tried again until a table dialog is the active modal window, with a time limit.
        QTRY_VERIFY((d = qobject_cast<TableFileDialog*>(QApplication::activeModalWidget())) != nullptr);
        fn(d);
    });
}

void writePargen(const QString& path, const QString& bacnetType)
{
    QByteArray x = "<Par_Gen>";
    // A null type leaves the element out, while an empty string would still write an empty
    // element.
    if (!bacnetType.isNull())
        x += "<BACnet_Master_Type>" + bacnetType.toUtf8() + "</BACnet_Master_Type>";
    QVERIFY(xmlio::writeFileAtomically(path, x + "</Par_Gen>"));
}

// `row` counts from 1 as in the messages. Model column 0 is not a table cell, so cell 0, the
// address, lands in column 1.
void setRow(TableModel* m, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        m->setData(m->index(row - 1, c + 1), cells[c], Qt::EditRole);
}

}  // namespace

class TestBacnetMasterDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void addressColumn_data()
    {
        QTest::addColumn<QString>("bacnetType");  // null: no element
        QTest::addColumn<QString>("readCaption");  // empty: hidden
        QTest::addColumn<QString>("writeCaption");
        QTest::addColumn<bool>("message935");
        QTest::newRow("no type") << QString() << "IP Address" << "IP Address" << true;
        QTest::newRow("not a number") << QString("x") << "IP Address" << "IP Address" << true;
        QTest::newRow("IP") << QString("0") << "IP Address" << "IP Address" << false;
        QTest::newRow("MS/TP") << QString("1") << "Slave ID" << "Slave ID" << false;
        QTest::newRow("other") << QString("2") << "" << "" << false;
    }
    void addressColumn()
    {
        QFETCH(QString, bacnetType);
        QFETCH(QString, readCaption);
        QFETCH(QString, writeCaption);
        QFETCH(bool, message935);
        QTemporaryDir dir;
        AppState state(9, dir.path());
        state.setConfigDir(dir.path());
        state.set_files();
        writePargen(state.files().pargen, bacnetType);
        QWidget window;
        BacnetMasterAccessStep step(state, &window);
        ScriptedPrompter prompter;
        bool checked = false;
        whenShown([&](TableFileDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Set BACnet Access"));
            QCOMPARE(d->currentGroup(), 0);
            const QStringList captions = {readCaption, writeCaption};
            for (int g = 0; g < 2; ++g) {
                QCOMPARE(d->view(g)->isColumnHidden(1), captions[g].isEmpty());
                if (!captions[g].isEmpty())
                    QCOMPARE(d->model(g)->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), captions[g]);
                QCOMPARE(d->model(g)->rowCount(), 512);
            }
            const auto* tabs = d->findChild<QTabWidget*>();
            QVERIFY(tabs);
            QCOMPARE(tabs->tabText(0), QString("BACnet Read"));
            QCOMPARE(tabs->tabText(1), QString("BACnet Write"));
            QVERIFY(d->deleteButton()->isVisibleTo(d) && d->insertButton()->isVisibleTo(d));
            QVERIFY(!d->copyButton()->isVisibleTo(d) && !d->pasteButton()->isVisibleTo(d));
            checked = true;
            d->reject();
        });
        QVERIFY(!step.run(prompter));
        QVERIFY(checked);
        QCOMPARE(prompter.shown.size(), message935 ? 1 : 0);
        if (message935)
            QCOMPARE(prompter.lastText(), LT(935));
        QVERIFY(!QFile::exists(state.files().bacnetMasterAccess));
    }

    // The main window's "Set BACnet Access" step opens the table.
    void stepOpensTheTable()
    {
        QTemporaryDir dir;
        AppState state(9, dir.path());
        QVERIFY(QDir().mkpath(dir.filePath("PROJECTS/p")));
        state.setConfigDir(dir.filePath("PROJECTS/p"));
        state.set_files();
        writePargen(state.files().pargen, "0");
        QWidget window;
        ScriptedPrompter prompter;
        StepContext ctx{state, &window, prompter, {}};
        QString opened;
        whenShown([&](TableFileDialog* d) {
            opened = d->windowTitle();
            if (screenshot::wanted()) {
                d->setCurrentGroup(1);
                screenshot::save(*d, "bacnet_client_write.png");
            }
            d->reject();
        });
        runStep(Step::SetBacnetAccess, ctx);
        QCOMPARE(opened, QString("Set BACnet Access"));
        QCOMPARE(prompter.shown.size(), 0);
    }

    void okChecksWritesAndReloads()
    {
        QTemporaryDir dir;
        AppState state(9, dir.path());
        state.setConfigDir(dir.path());
        state.set_files();
        writePargen(state.files().pargen, "1");
        QWidget window;
        BacnetMasterAccessStep step(state, &window);
        ScriptedPrompter prompter;
        whenShown([&](TableFileDialog* d) {
            setRow(d->model(0), 1, {"255", "Analog Input", "1", "Present Value (85)", "4", "1000", "0", "0", "0", "t"});
            setRow(d->model(1), 1,
                   {"3", "Binary Output", "Enumerated", "7", "Present Value (85)", "1", "1", "N", "N", "", "0", "2",
                    "0", "w"});
            // The read page's "NByte" hint follows the object type and property.
            QCOMPARE(d->model(0)->index(0, 1 + mapping::bacnetread::NByte).data(Qt::ToolTipRole).toString(),
                     QString("4"));
            QVERIFY(!d->confirm());  // station 255
            QCOMPARE(prompter.lastText(), QString("Error in Read, row 1!! Slave ID must be between 0 and 254"));
            QCOMPARE(d->view(0)->currentIndex().column(), 1);
            QVERIFY(d->isVisible());
            d->model(0)->setData(d->model(0)->index(0, 1), "254", Qt::EditRole);
            screenshot::save(*d, "bacnet_client_access.png");
            QVERIFY(d->confirm());
        });
        QVERIFY(step.run(prompter));
        const mapping::ReadTable back = mapping::readTable(mapping::bacnetMasterAccessSpec(), state.configuration());
        QVERIFY(back.ok());
        QCOMPARE(back.data.groups[0].size(), 1);
        QCOMPARE(back.data.groups[0][0][0], QString("254"));
        QCOMPARE(back.data.groups[1].size(), 1);
        QCOMPARE(back.data.groups[1][0][mapping::bacnetwrite::Position], QString("2"));

        // The next opening shows the stored rows; Cancel writes nothing.
        const QByteArray before = [&] {
            QFile f(state.files().bacnetMasterAccess);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        whenShown([&](TableFileDialog* d) {
            QCOMPARE(d->model(1)->index(0, 1 + mapping::bacnetwrite::ObjectType).data().toString(),
                     QString("Binary Output"));
            d->model(1)->setData(d->model(1)->index(0, 1), "9", Qt::EditRole);
            // A changed row: Cancel asks before dropping it.
            prompter.answers = {Answer::Yes};
            d->reject();
            QCOMPARE(prompter.lastText(), LT(971));
        });
        QVERIFY(!step.run(prompter));
        QFile f(state.files().bacnetMasterAccess);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestBacnetMasterDialog)
#include "tst_bacnetmasterdialog.moc"
