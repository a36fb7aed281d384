// The data buttons of the table dialogs: "Export..." writes the rows shown,
// "Import..." replaces the grid only after the table's check passed (a refusal
// names line and column and changes nothing), "Fill from slave" adds rows over
// a slave's free bytes in its own list only.

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "screenshot.h"
#include "configxml.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "csv/tablecsv.h"
#include "mapping/tables.h"
#include "testslave.h"
#include "ui/mapping/slavetabledialogs.h"
#include "ui/mapping/tablecsvbuttons.h"
#include "ui/mapping/tabledialog.h"

using namespace mapping;

namespace {

// A short write counts as failure. The file is closed when f goes out of scope at the return,
// before an import opens it.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The first mnemonic holds quotes and a comma, so the CSV has to escape it; the second row is
// disabled and ends in an empty cell. Each call builds the rows afresh, so a test can compare the
// grid with an untouched copy.
TableData bdtRows()
{
    TableData d;
    d.groups = {{{"Y", "10.0.0.1", "255.0.0.0", "47808", "peer \"A\", north"}, {"N", "10.0.0.2", "255.0.0.0", "47809", ""}}};
    return d;
}

}  // namespace

class TestTableCsvDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void exportAndImport()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        TableDialog d(bdtSpec(), SetLangOrder::Other);
        d.setPrompter(&prompter);
        d.setData(bdtRows());
        auto* buttons = d.findChild<TableCsvButtons*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->exportButton()->text(), LT(1976));
        QCOMPARE(buttons->importButton()->text(), LT(1977));

        const QString csv = dir.filePath(QStringLiteral("bdt.csv"));
        QVERIFY(buttons->exportTo(csv));
        QCOMPARE(readAll(csv), tablecsv::toCsv(bdtSpec(), {0}, bdtRows()));

        // A bad port on the first (enabled) row: refused, the grid as it was.
        QVERIFY(writeAll(csv, readAll(csv).replace("47808", "70000")));
        QVERIFY(!buttons->importFrom(csv));
        QCOMPARE(prompter.lastKind(), QStringLiteral("error"));
        const QString place = LT(1961).arg(2).arg(4).arg(tablecsv::layoutOf(bdtSpec(), {0}).header[bdt::Port]);
        QVERIFY2(prompter.lastText().contains(place), qPrintable(prompter.lastText()));
        QCOMPARE(d.usedData().groups[0], bdtRows().groups[0]);
        if (screenshot::wanted()) {
            d.show();
            QMessageBox box(QMessageBox::Critical, d.windowTitle(), prompter.lastText(), QMessageBox::Ok, &d);
            box.show();
            QTest::qWait(50);
            screenshot::save(d, "table-dialog-csv.png");
            screenshot::save(box, "import-error.png");
        }

        // Corrected, with ";" as a spreadsheet program of a comma country writes it.
        QVERIFY(writeAll(csv, "IP_Address;Enable;SubNet_Mask;Port;Mnemonic\r\n10.0.0.9;Y;255.255.0.0;47810;K\xFChler\r\n"));
        QVERIFY(buttons->importFrom(csv));
        QCOMPARE(prompter.lastKind(), QStringLiteral("information"));
        QVERIFY(prompter.lastText().contains(tablecsv::readNote(true, false, QLatin1Char(';'))));
        QCOMPARE(d.usedData().groups[0],
                 (Rows{{"Y", "10.0.0.9", "255.255.0.0", "47810", QStringLiteral("K\u00fchler")}}));
    }

    void fillFromSlaveInItsOwnList()
    {
        QTemporaryDir dir;
        AppState state(15, dir.path());
        ScriptedPrompter prompter;
        SlaveTableDialog d(mqttTopicsSpec(), SetLangOrder::Other, state, nullptr);
        const QList<Device> devices{testSlave(3, QStringLiteral("\"Drive\""), 8, 4)};
        d.openSlave(devices, 0, prompter);
        d.show();
        auto* buttons = d.findChild<TableCsvButtons*>();
        QVERIFY(buttons);
        QVERIFY(buttons->fillButton()->isVisible());
        // Stands in for the question about the data type and must be set before the click.
        // value(0) gives an empty string if no type is offered.
        buttons->chooseDataType = [](const QStringList& types) { return types.value(0); };
        buttons->fillButton()->click();
        const Rows rows = d.usedData().groups[0];
        QVERIFY(!rows.isEmpty());
        // The quotes around the slave's name do not reach the mnemonic.
        QCOMPARE(rows.first()[mqttpublish::Mnemonic], QStringLiteral("Drive_IN_0"));
        QVERIFY(!checkTable(mqttTopicsSpec(), d.usedData(), d.context()));
        QVERIFY(d.confirm());

        // The overview edits nothing: neither import nor fill.
        d.hide();
        d.openOverview(prompter);
        // A child of a hidden dialog is never visible, so the dialog must be shown again before
        // the buttons are checked.
        d.show();
        QVERIFY(!buttons->importButton()->isVisible());
        QVERIFY(!buttons->fillButton()->isVisible());
        QVERIFY(buttons->exportButton()->isVisible());
    }
};

QTEST_MAIN(TestTableCsvDialog)
#include "tst_tablecsvdialog.moc"
