// The CANopen buttons of the PROFIBUS network editor: "Set SDO Server",
// "Set SDO Client", "Set PDO Access" (checked against the editor's unsaved
// slave list, written at once on OK) and "EDS File".

#include <QtTest>

#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "screenshot.h"
#include "shownwindow.h"
#include "dialogfixture.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "generators/eds.h"
#include "mapping/tables.h"
#include "ui/mapping/networktabledialog.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tableview.h"
#include "ui/profibus/tfprofi_network.h"
#include "ui/mapping/tablecsvbuttons.h"
#include "xml/xmldoc.h"

namespace {

// A slave as the slave editor returns it (the network is not saved).
Device slave(int id, int numInp, int numOut)
{
    // The two byte counts are what the table checks measure against: slave(5, 2, 4) has input
    // bytes 0 to 1 and output bytes 0 to 3.
    Device d;
    d.ID = id;
    d.Model_N = QStringLiteral("Test slave");
    d.Nome_GDS = QStringLiteral("TEST.GSD");
    d.Num_Inp = numInp;
    d.Num_Out = numOut;
    return d;
}

// Searches all descendants for the exact caption, case included. When two buttons share a caption
// the first one found wins; when none has it the result is nullptr.
QPushButton* button(QWidget& w, const QString& text)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Types a row into group `group` of a table dialog cell by cell.
void typeRow(TableDialog& d, int group, int row, const QStringList& cells)
{
    TableModel* m = d.model(group);
    // Model columns are one ahead of the table's own columns, so cells[0] goes to model column 1.
    // Cells beyond the end of the list keep their value, while an empty string in the list
    // overwrites one.
    for (int c = 0; c < cells.size(); ++c)
        m->setData(m->index(row, c + 1), cells[c], Qt::EditRole);
}

}  // namespace

class TestCanopenDialogs : public QObject {
    Q_OBJECT
private slots:
    // Buttons are found and messages compared through LT numbers, so the texts must be filled in
    // before the first test runs.
    void initTestCase() { LangText::fillDefaults(); }

    void emptyNetworkRefuses_data()
    {
        QTest::addColumn<int>("text");
        QTest::newRow("Set SDO Server") << 982;
        QTest::newRow("Set SDO Client") << 983;
        QTest::newRow("Set PDO Access") << 984;
    }
    void emptyNetworkRefuses()
    {
        QFETCH(int, text);
        DialogFixture fx(8);
        TFPROFI_Network net(fx.state());
        net.setPrompter(&fx.prompter);
        QVERIFY(net.load());
        bool opened = false;
        net.runTableDialog = [&](TableDialog&) { return opened = true; };
        QPushButton* b = button(net, LT(text));
        QVERIFY(b);
        b->click();
        QVERIFY(!opened);
        QCOMPARE(fx.prompter.lastKind(), QString("error"));
        QCOMPARE(fx.prompter.lastText(), LT(396));
    }

    // OK checks against the slave just added and writes the file at once.
    void pdoAccessUsesTheUnsavedSlaves()
    {
        DialogFixture fx(13);
        TFPROFI_Network net(fx.state());
        net.setPrompter(&fx.prompter);
        QVERIFY(net.load());
        net.editor().appendSlave(slave(5, 2, 4));
        QString shownTitle;
        net.runTableDialog = [&](TableDialog& d) {
            shownTitle = d.windowTitle();
            typeRow(d, mapping::pdoaccess::Receive, 0, {"100", "2", "5", "3", "4"});
            d.confirm();  // Add B2 4 lies beyond the 4 output bytes
            if (d.result() == QDialog::Accepted)
                return false;
            typeRow(d, mapping::pdoaccess::Receive, 0, {"100", "2", "5", "3", "0", "abc", "", "", "", "", "", "0"});
            typeRow(d, mapping::pdoaccess::Transmit, 0, {"385", "1", "5", "1", "", "", "", "", "", "", "", "0"});
            d.model(mapping::pdoaccess::Transmit)
                ->setData(d.model(mapping::pdoaccess::Transmit)->index(0, mapping::pdotransmit::On_Change + 1),
                          Qt::Checked, Qt::CheckStateRole);
            return d.confirm();
        };
        button(net, LT(984))->click();
        QCOMPARE(shownTitle, LT(713));
        QCOMPARE(fx.prompter.shown.size(), 1);
        QCOMPARE(fx.prompter.shown[0].text, LT(750) + "1" + LT(755) + "3");
        const QByteArray written = readAll(fx.path("PDO_Access.xml"));
        QVERIFY2(written.contains("<row COB-ID=\"100\" Dimension=\"2\" PROFIBUS_ID=\"5\" Address_B1=\"3\" "
                                  "Address_B2=\"0\" Address_B3=\"abc\""),
                 written.constData());
        QVERIFY2(written.contains("Send_Time=\"0\" On_Change=\"Y\""), written.constData());
        // The network itself is still unsaved.
        QVERIFY(!QFile::exists(fx.state().files().netProfi));
    }

    // "Fill from slave" in the PDO editor: offered with the slaves of the
    // (unsaved) network, the chosen slave's free output bytes become receive
    // PDOs that OK accepts and writes.
    void pdoFillFromSlave()
    {
        DialogFixture fx(8);
        TFPROFI_Network net(fx.state());
        net.setPrompter(&fx.prompter);
        QVERIFY(net.load());
        net.editor().appendSlave(slave(5, 2, 4));
        net.editor().appendSlave(slave(7, 16, 10));
        bool shown = false;
        net.runTableDialog = [&](TableDialog& d) {
            auto* buttons = d.findChild<TableCsvButtons*>();
            d.show();
            shown = buttons && buttons->fillButton()->isVisible();
            if (!shown)
                return false;
            QStringList offered;
            buttons->chooseSlave = [&](const QStringList& slaves) {
                offered = slaves;
                return -1;  // cancelled: nothing happens
            };
            buttons->fillButton()->click();
            if (offered != QStringList{"5 - Test slave", "7 - Test slave"} || d.isModified())
                return false;
            d.setCurrentGroup(mapping::pdoaccess::Receive);
            if (buttons->fillRuns(1, 8) != 2)
                return false;
            return d.confirm();
        };
        button(net, LT(984))->click();
        QVERIFY(shown);
        QCOMPARE(fx.prompter.lastText(), LT(1993).arg(2));
        const QByteArray written = readAll(fx.path("PDO_Access.xml"));
        QVERIFY2(written.contains("<row COB-ID=\"513\" Dimension=\"8\" PROFIBUS_ID=\"7\" Address_B1=\"0\""),
                 written.constData());
        QVERIFY2(written.contains("COB-ID=\"514\" Dimension=\"2\" PROFIBUS_ID=\"7\" Address_B1=\"8\" "
                                  "Address_B2=\"9\""),
                 written.constData());
        QVERIFY2(written.contains("Mnemonic=\"Test slave_OUT_8\""), written.constData());
    }

    void cancelWritesNothing()
    {
        DialogFixture fx(8);
        const mapping::TableSpec& spec = mapping::sdoClientSpec();
        const QByteArray stored = mapping::writeTable(spec, {{{{"1", "4096", "0", "1", "10", "5", "0", "", "", "", "m"}},
                                                              {}}});
        QVERIFY(xmlio::writeFileAtomically(fx.path(spec.fileName), stored));
        TFPROFI_Network net(fx.state());
        net.setPrompter(&fx.prompter);
        QVERIFY(net.load());
        net.editor().appendSlave(slave(5, 2, 4));
        QString firstCell;
        net.runTableDialog = [&](TableDialog& d) {
            firstCell = d.model(0)->data(d.model(0)->index(0, 1), Qt::DisplayRole).toString();
            typeRow(d, 0, 0, {"2"});
            // The typed row is dropped only when the user says so.
            fx.prompter.answers = {Answer::Yes};
            d.reject();
            return false;
        };
        button(net, LT(983))->click();
        QCOMPARE(fx.prompter.lastText(), LT(971));
        QCOMPARE(firstCell, QString("1"));
        QCOMPARE(readAll(fx.path(spec.fileName)), stored);
    }

    void unreadableFileIsNotOpened()
    {
        DialogFixture fx(8);
        QVERIFY(xmlio::writeFileAtomically(fx.path("SDO_Server_Access.xml"), "<broken"));
        TFPROFI_Network net(fx.state());
        net.setPrompter(&fx.prompter);
        QVERIFY(net.load());
        net.editor().appendSlave(slave(5, 2, 4));
        bool opened = false;
        net.runTableDialog = [&](TableDialog&) { return opened = true; };
        button(net, LT(982))->click();
        QVERIFY(!opened);
        QCOMPARE(fx.prompter.lastKind(), QString("error"));
        QCOMPARE(readAll(fx.path("SDO_Server_Access.xml")), QByteArray("<broken"));
    }

    void serverRefusesARepeatedObject()
    {
        DialogFixture fx(8);
        TFPROFI_Network net(fx.state());
        net.setPrompter(&fx.prompter);
        QVERIFY(net.load());
        net.editor().appendSlave(slave(5, 2, 4));
        net.runTableDialog = [&](TableDialog& d) {
            typeRow(d, mapping::sdoserver::Read, 0, {"8192", "1", "1", "5", "0"});
            typeRow(d, mapping::sdoserver::Write, 0, {"8192", "1", "1", "5", "0"});
            return d.confirm();
        };
        button(net, LT(982))->click();
        QCOMPARE(fx.prompter.lastText(), LT(857) + "1" + LT(1819) + LT(831) + LT(1820) + "1");
        QVERIFY(!QFile::exists(fx.path("SDO_Server_Access.xml")));
        QCOMPARE(net.networkTable(mapping::sdoServerSpec())->currentGroup(), int(mapping::sdoserver::Write));
    }

    void edsFile()
    {
        DialogFixture fx(8);
        const mapping::TableSpec& server = mapping::sdoServerSpec();
        QVERIFY(xmlio::writeFileAtomically(
            fx.path(server.fileName), mapping::writeTable(server, {{{{"8192", "1", "2", "5", "0", "1", "", "", ""}}, {}}})));
        TFPROFI_Network net(fx.state());
        net.setPrompter(&fx.prompter);
        QVERIFY(net.load());
        const QString target = fx.tempPath("device.eds");

        net.chooseEdsFile = [] { return QString(); };  // the save dialog cancelled
        button(net, "EDS File")->click();
        QVERIFY(!QFile::exists(target));
        QVERIFY(fx.prompter.shown.isEmpty());

        net.chooseEdsFile = [&] { return target; };
        button(net, "EDS File")->click();
        const QByteArray bytes = readAll(target);
        QVERIFY(bytes.startsWith("[FileInfo]\r\nFileName=CANopen_PROFIBUS_Master.eds\r\n"));
        QVERIFY(bytes.contains("[ManufacturerObjects]\r\nSupportedObjects=1\r\n1=0x2000\r\n"));
        QCOMPARE(fx.prompter.lastKind(), QString("information"));

        // A name typed without its extension gets ".eds"; an existing file of
        // that name is asked about, and kept on No.
        net.chooseEdsFile = [&] { return fx.tempPath("gateway"); };
        button(net, "EDS File")->click();
        QVERIFY(readAll(fx.tempPath("gateway.eds")).startsWith("[FileInfo]\r\n"));
        QVERIFY(!QFile::exists(fx.tempPath("gateway")));
        QVERIFY(fx.prompter.lastText().contains("gateway.eds"));
        QVERIFY(xmlio::writeFileAtomically(fx.tempPath("gateway.eds"), "old"));
        fx.prompter.answers = {Answer::No};
        button(net, "EDS File")->click();
        QCOMPARE(fx.prompter.shown.at(fx.prompter.shown.size() - 1).text, LT(940));
        QCOMPARE(readAll(fx.tempPath("gateway.eds")), QByteArray("old"));
        net.chooseEdsFile = [&] { return target; };

        // A stored file the EDS cannot describe: an error, the old file stays.
        QVERIFY(xmlio::writeFileAtomically(
            fx.path(server.fileName), mapping::writeTable(server, {{{{"8192", "0", "2", "5", "0", "", "", "", ""}}, {}}})));
        button(net, "EDS File")->click();
        QCOMPARE(fx.prompter.lastKind(), QString("error"));
        QCOMPARE(readAll(target), bytes);
    }

    // Every button of the CANopen group does its work.
    void noButtonIsUnavailable_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("type 8") << 8;
        QTest::newRow("type 13") << 13;
    }
    void noButtonIsUnavailable()
    {
        QFETCH(int, type);
        DialogFixture fx(type);
        TFPROFI_Network net(fx.state());
        net.setPrompter(&fx.prompter);
        QVERIFY(net.load());
        net.editor().appendSlave(slave(5, 2, 4));
        QStringList opened;
        net.runTableDialog = [&](TableDialog& d) {
            opened << d.windowTitle();
            return false;
        };
        net.chooseEdsFile = [&] { return fx.tempPath("x.eds"); };
        for (const QString& text : {LT(982), LT(983), LT(984), QStringLiteral("EDS File")}) {
            QPushButton* b = button(net, text);
            QVERIFY2(b, qPrintable(text));
            b->click();
        }
        QCOMPARE(opened, (QStringList{LT(829), LT(775), LT(713)}));
        QVERIFY(QFile::exists(fx.tempPath("x.eds")));
        for (const auto& s : fx.prompter.shown)
            QVERIFY2(s.kind == QLatin1String("information") && s.text.startsWith(LT(1829)), qPrintable(s.text));
    }

    // Caption numbers rise with the column: on the second PDO page column 0 is 731, so column 12
    // is 743 and column 14 is 745. A column added or moved without its text shows up as a
    // mismatch.
    void captions()
    {
        NetworkTableDialog pdo(mapping::pdoAccessSpec());
        QCOMPARE(pdo.model(1)->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), LT(731));
        QCOMPARE(pdo.model(1)->headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), LT(743));
        QCOMPARE(pdo.model(1)->headerData(14, Qt::Horizontal, Qt::DisplayRole).toString(), LT(745));
        QCOMPARE(pdo.okButton()->text(), LT(746));
        QCOMPARE(pdo.deleteButton()->text(), LT(748));
        // isHidden() asks whether a button was hidden explicitly. isVisible() would not do, being
        // false for every button of a dialog that was never shown.
        QVERIFY(pdo.insertButton()->isHidden() && pdo.copyButton()->isHidden() && pdo.pasteButton()->isHidden());
        NetworkTableDialog client(mapping::sdoClientSpec());
        QCOMPARE(client.model(1)->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), LT(797));
        QCOMPARE(client.model(1)->headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), LT(803));
        QCOMPARE(client.model(0)->headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(), LT(790));
        NetworkTableDialog server(mapping::sdoServerSpec());
        QCOMPARE(server.model(1)->headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), LT(852));
        // The grids have a fixed number of rows, present even though nothing was loaded.
        QCOMPARE(server.model(0)->rowCount(), 500);
        QCOMPARE(client.model(0)->rowCount(), 256);
        QCOMPARE(pdo.model(0)->rowCount(), 30);
    }

    // The type 8 network editor and every page of its three CANopen tables,
    // each shown whole on a 1366×768 screen with no caption cut off
    // (pictures with PRAGMOR_SCREENSHOT_DIR).
    void tablesShownWhole()
    {
        DialogFixture fx(8);
        TFPROFI_Network net(fx.state());
        net.setPrompter(&fx.prompter);
        QVERIFY(net.load());
        net.editor().appendSlave(slave(5, 2, 4));
        net.show();
        QVERIFY(QTest::qWaitForWindowExposed(&net));
        QVERIFY_SHOWN_WHOLE(net);
        screenshot::save(net, "network_type8.png");
        QStringList shown;
        QStringList faults;
        net.runTableDialog = [&](TableDialog& d) {
            typeRow(d, 0, 0, {"1", "1", "1", "5", "0", "1", "0", "1"});
            d.show();
            for (int g = 0; g < d.spec().groups.size(); ++g) {
                d.setCurrentGroup(g);
                faults << shownWindowFaults(d);
                screenshot::save(d, QStringLiteral("%1_page%2.png").arg(d.spec().id).arg(g + 1));
            }
            shown << d.spec().id;
            d.hide();
            return false;
        };
        for (int text : {982, 983, 984})
            button(net, LT(text))->click();
        shown.sort();
        QCOMPARE(shown, (QStringList{mapping::pdoAccessSpec().id, mapping::sdoClientSpec().id, mapping::sdoServerSpec().id}));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }
};

QTEST_MAIN(TestCanopenDialogs)
#include "tst_canopendialogs.moc"
