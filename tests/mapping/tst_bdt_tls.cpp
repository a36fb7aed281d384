// The broadcast distribution table (type 7) and the known TLS certificates
// (type 14): their checks, what OK writes, the question before rows below an
// empty row are dropped, what the compiler takes, and `pragmor-cli check`.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "configfolder.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "clirun.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "ui/mapping/tabledialog.h"
#include "ui/mapping/tablemodel.h"
#include "xml/xmldoc.h"
#include "xml/xmltree.h"

using namespace mapping;

namespace {

// Cells come in the column order of the BDT spec, the mnemonic last. A row has five cells even
// without a mnemonic, so it compares equal to a row read back from the file, where a missing text
// is an empty cell.
QStringList bdtRow(const QString& enable, const QString& ip, const QString& mask, const QString& port,
                   const QString& mnemonic = {})
{
    return {enable, ip, mask, port, mnemonic};
}

// A self-signed certificate made for these tests: CN=pragmor-test-client,
// valid from 2026-12-14 18:18:30 to 2027-12-14 18:18:30 UTC.
const char* kPem =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkTCCATegAwIBAgIUPNqA6502o9LmtsQxv867glCtsoowCgYIKoZIzj0EAwIw\n"
    "HjEcMBoGA1UEAwwTcHJhZ21vci10ZXN0LWNsaWVudDAeFw0yNjEyMTQxODE4MzBa\n"
    "Fw0yNzEyMTQxODE4MzBaMB4xHDAaBgNVBAMME3ByYWdtb3ItdGVzdC1jbGllbnQw\n"
    "WTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAARSlqIfnauDlpQXuv3MQLe8jv3nD4N7\n"
    "C++CRTz4Oy6s1P48QHMN0MGgK0cajYC9Ub7OGaYCmMk7EvkMCQmsVVNbo1MwUTAd\n"
    "BgNVHQ4EFgQU9+pD62u1BV8tUmd/oy5AQaK/PXQwHwYDVR0jBBgwFoAU9+pD62u1\n"
    "BV8tUmd/oy5AQaK/PXQwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBF\n"
    "AiBU8gRPPGfOLPMtWUo5E/+e3gZh/XkpMEBzCOZyHqc1ZgIhAJGyCYRtP4K14TRo\n"
    "2rlYolL3MMvbAhnpP8orsbxNBimS\n"
    "-----END CERTIFICATE-----\n";

}  // namespace

class TestBdtTls : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before the _data functions. They call LT() while building the expected
    // messages, so the texts must already be loaded by then.
    void initTestCase() { LangText::fillDefaults(); }

    // An expected message is LT(1325), the row number counted from 1, and a text for the failing
    // cell: 1326 for the address, 1327 for the mask, 1328 for the port.
    void bdtCheck_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("message");  // empty: the check passes
        const QString err = LT(1325);
        QTest::newRow("good row") << QList<QStringList>{bdtRow("Y", "192.168.1.10", "255.255.255.0", "47808")}
                                  << QString();
        // Enable "N" takes the row out of the check, so the byte 999 goes unreported.
        QTest::newRow("disabled row with a bad address")
            << QList<QStringList>{bdtRow("N", "999.168.1.10", "255.255.255.0", "47808")} << QString();
        QTest::newRow("lower-case y is enabled")
            << QList<QStringList>{bdtRow("y", "999.168.1.10", "255.255.255.0", "47808")} << err + "1" + LT(1326);
        QTest::newRow("any mask of four bytes")
            << QList<QStringList>{bdtRow("Y", "10.0.0.1", "255.0.255.0", "0")} << QString();
        QTest::newRow("bad address") << QList<QStringList>{bdtRow("Y", "192.168.0", "255.255.255.0", "1")}
                                     << err + "1" + LT(1326);
        QTest::newRow("bad mask") << QList<QStringList>{bdtRow("Y", "10.0.0.1", "255.255.255.256", "1")}
                                  << err + "1" + LT(1327);
        QTest::newRow("port 65535") << QList<QStringList>{bdtRow("Y", "10.0.0.1", "255.255.255.0", "65535")}
                                    << QString();
        QTest::newRow("port 65536") << QList<QStringList>{bdtRow("Y", "10.0.0.1", "255.255.255.0", "65536")}
                                    << err + "1" + LT(1328);
        QTest::newRow("port -1") << QList<QStringList>{bdtRow("Y", "10.0.0.1", "255.255.255.0", "-1")}
                                 << err + "1" + LT(1328);
        // An empty port must not be read as 0, since 0 is a valid port and the row would pass.
        QTest::newRow("empty port") << QList<QStringList>{bdtRow("Y", "10.0.0.1", "255.255.255.0", "")}
                                    << err + "1" + LT(1328);
        // Rows 2 and 3 are both wrong, but the check stops at the first bad row and names its
        // port, not the address of row 3.
        QTest::newRow("second row fails first")
            << QList<QStringList>{bdtRow("Y", "10.0.0.1", "255.255.255.0", "1"),
                                  bdtRow("Y", "10.0.0.2", "255.255.255.0", "70000"),
                                  bdtRow("Y", "10.0.0.300", "255.255.255.0", "1")}
            << err + "2" + LT(1328);
        // Row 2 has Enable set and nothing else. It counts as empty, so its missing address is no
        // error, and it does not end the check either: port 99999 is reported with its real row
        // number, 3.
        QTest::newRow("a row below an empty row is checked too")
            << QList<QStringList>{bdtRow("Y", "10.0.0.1", "255.255.255.0", "1"), bdtRow("Y", "", "", ""),
                                  bdtRow("Y", "10.0.0.3", "255.255.255.0", "99999")}
            << err + "3" + LT(1328);
    }
    void bdtCheck()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        // No error becomes an empty string, so passing and failing rows share one comparison. The
        // BDT has a single group, hence the rows are wrapped once as group 0.
        const auto e = checkTable(bdtSpec(), TableData{{rows}}, CheckContext{});
        QCOMPARE(e ? e->message() : QString(), message);
    }

    // OK in the dialog: check, gap question, file.
    void bdtDialogWrites_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("written");  // rows in the file, -1: no file
        const QStringList a = bdtRow("Y", "10.0.0.1", "255.255.255.0", "47808", "a");
        const QStringList off = bdtRow("N", "999.0.0.1", "255.0.255.0", "47808", "off");
        const QStringList empty = bdtRow("Y", "", "", "");
        QTest::newRow("two rows") << QList<QStringList>{a, off} << QList<Answer>{} << true << 2;
        QTest::newRow("gap, Yes") << QList<QStringList>{a, empty, off} << QList<Answer>{Answer::Yes} << true << 1;
        QTest::newRow("gap, No") << QList<QStringList>{a, empty, off} << QList<Answer>{Answer::No} << false << -1;
        QTest::newRow("failed check") << QList<QStringList>{bdtRow("Y", "1.2.3.4", "255.255.255.0", "65536")}
                                      << QList<Answer>{} << false << -1;
    }
    void bdtDialogWrites()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, closed);
        QFETCH(int, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("BACnet_BDT.xml");
        ScriptedPrompter prompter;
        prompter.answers = answers;
        TableDialog dialog(bdtSpec(), SetLangOrder::Other);
        dialog.setPrompter(&prompter);
        const config::Configuration configuration(dir.path(), 7);
        dialog.setStore(configuration);
        dialog.setData(TableData{{rows}});
        QCOMPARE(dialog.confirm(), closed);
        if (written < 0) {
            QVERIFY(!QFile::exists(path));
            return;
        }
        const ReadTable back = readTable(bdtSpec(), configuration);
        QVERIFY(back.ok());
        QCOMPARE(back.data.groups[0].size(), written);
        QCOMPARE(back.data.groups[0], rows.mid(0, written));
        QVERIFY(readAll(path).endsWith("<!--SW_VERSION = 1.201-->\n"));
    }

    // Rows 2 and 4 are empty. The question names the first of them and lists the filled rows below
    // it, 3 and 5; row 4 is left out because it holds nothing to lose.
    void gapQuestionNamesTheRows()
    {
        const QStringList a = bdtRow("Y", "10.0.0.1", "255.255.255.0", "1");
        const auto gap = findGap(bdtSpec(), TableData{{{a, bdtRow("Y", "", "", ""), a, bdtRow("Y", "", "", ""), a}}});
        QVERIFY(gap);
        QCOMPARE(gapQuestion(*gap), QString("Rows after the empty row 2 are not saved (rows 3, 5). Save anyway?"));
        // A row with only its check box set is no lost data.
        QVERIFY(!findGap(bdtSpec(), TableData{{{a, bdtRow("Y", "", "", ""), bdtRow("N", "", "", "")}}}));
    }

    // An empty table is padded to ten rows, shown with Enable checked. Model column 1 shows cell 0
    // of a row, so column numbers here are one higher than cell indexes.
    void bdtOpensWithEnabledRows()
    {
        TableModel model(bdtSpec(), 0);
        model.setRows({});
        QCOMPARE(model.rowCount(), 10);
        for (int r = 0; r < 10; ++r)
            QCOMPARE(model.index(r, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Insert Row leaves the new row's Enable empty.
        model.insertRow(1);
        // insertRow() counts rows from 1, so insertRow(1) puts the new row at model index 0.
        QCOMPARE(model.index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    // The check box and the compiler read Enable differently. Of these values just "N" shows
    // unchecked, while just "Y" is compiled, so "y", "n" and an empty cell show checked but are
    // not compiled.
    void tlsEnableReading_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shownChecked");
        QTest::addColumn<bool>("compiled");
        QTest::newRow("Y") << "Y" << true << true;
        QTest::newRow("y") << "y" << true << false;
        QTest::newRow("n") << "n" << true << false;
        QTest::newRow("N") << "N" << false << false;
        QTest::newRow("empty") << "" << true << false;
    }
    // The same value goes through the column's two readings and then through a model, so the box
    // on screen is held to the same answer as isYes(). A box shown checked comes back from rows()
    // as "Y", even where the stored cell was "n" or empty.
    void tlsEnableReading()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shownChecked);
        QFETCH(bool, compiled);
        const Column& enable = columnAt(tlsCertSpec(), 0, tlscert::Enable);
        QCOMPARE(enable.isYes(stored), shownChecked);
        QCOMPARE(enable.isCompiledYes(stored), compiled);
        TableModel model(tlsCertSpec(), 0);
        model.setRows({{stored, "x", ""}});
        QCOMPARE(model.index(0, 1).data(Qt::CheckStateRole).toInt(), int(shownChecked ? Qt::Checked : Qt::Unchecked));
        // What OK stores for the row is "Y" or "N".
        QCOMPARE(model.rows()[0][0], QString(shownChecked ? "Y" : (stored.isEmpty() ? "" : "N")));
    }

    // A missing Enable attribute reads as "Y", whereas the missing third attribute reads as an
    // empty cell. An Enable that is present but empty is another case, covered by the "empty" row
    // above.
    void tlsMissingEnableReadsChecked()
    {
        const xmlio::LoadedTree l = xmlio::parseTree("<TLS_Server_Known_Cert><row Certificate=\"c\"/></TLS_Server_Known_Cert>", "t");
        const TableData d = rowsFrom(tlsCertSpec(), l.root);
        QCOMPARE(d.groups[0][0], (QStringList{"Y", "c", ""}));
    }

    void tlsAnyTextAndWarnings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TLS_Known_Cert.xml");
        ScriptedPrompter prompter;
        TableDialog dialog(tlsCertSpec(), SetLangOrder::TlsKnownCertificates);
        dialog.setPrompter(&prompter);
        const config::Configuration configuration(dir.path(), 14);
        dialog.setStore(configuration);
        dialog.warnings = [](const TableData& d) {
            return certificateWarnings(d.groups.value(0), QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC));
        };
        dialog.setData(TableData{{{{"Y", "hello", "text"}, {"N", "off too", ""}}}});
        QVERIFY(dialog.confirm());
        // Any text is stored; the enabled non-certificate is named once.
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].kind, QString("warning"));
        QVERIFY(prompter.shown[0].text.startsWith("Row 1:"));
        const ReadTable back = readTable(tlsCertSpec(), configuration);
        QCOMPARE(back.data.groups[0], (Rows{{"Y", "hello", "text"}, {"N", "off too", ""}}));
    }

    void certificateSummaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("warned");  // when enabled
        // Both times are fixed in UTC, one inside the validity of kPem and one after its end, so
        // the expected summaries hold whatever the clock says.
        const QDateTime during(QDate(2027, 6, 1), QTime(0, 0), Qt::UTC);
        const QDateTime after(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC);
        const QString pem = QString::fromLatin1(kPem);
        QTest::newRow("empty") << QString() << during << QString() << false;
        QTest::newRow("not a certificate") << "garbage" << during << LT(2273) << true;
        QTest::newRow("current") << pem << during << "pragmor-test-client, valid until 2027-12-14" << false;
        // Blanks and line breaks around the PEM text must not turn a valid certificate into an
        // unreadable one.
        QTest::newRow("with blanks around") << "  \n" + pem + "\n " << during
                                            << "pragmor-test-client, valid until 2027-12-14" << false;
        // An expired certificate keeps its normal summary and gets LT(2275) appended, so the name
        // and the end date stay visible.
        QTest::newRow("expired") << pem << after << "pragmor-test-client, valid until 2027-12-14" + LT(2275) << true;
    }
    void certificateSummaries()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, now);
        QFETCH(QString, summary);
        QFETCH(bool, warned);
        QCOMPARE(certificateSummary(text, now), summary);
        if (text.trimmed().isEmpty())
            return;
        // The same text is tried enabled and disabled. A disabled row gives no warning, even for
        // garbage or an expired certificate.
        QCOMPARE(certificateWarnings({{"Y", text, ""}}, now).size(), warned ? 1 : 0);
        QCOMPARE(certificateWarnings({{"N", text, ""}}, now).size(), 0);
    }

    // A new TLS row starts with Enable "Y", unlike a BDT row, where Insert Row leaves it empty.
    // The insert pushes "a" down to row 2; the two deletes then remove the new row and "a", which
    // brings "b" to the top.
    void tlsRowOperationsKeepEnableChecked()
    {
        TableModel model(tlsCertSpec(), 0);
        model.setRows({{"N", "a", ""}, {"N", "b", ""}});
        model.insertRow(1);
        QCOMPARE(model.rows()[0][0], QString("Y"));
        QCOMPARE(model.rows()[1][1], QString("a"));
        model.deleteRow(1);
        model.deleteRow(1);
        QCOMPARE(model.rows()[0][1], QString("b"));
        QCOMPARE(model.rows()[9][0], QString("Y"));  // the freed last row is enabled
    }

    // A row can be pasted within the table opening it was copied in. Both refusals return
    // NotCopiedHere, but the text shown differs: LT(1602) in the TLS table and LT(1013) in the
    // BDT.
    void copyPasteStaysInOneTable()
    {
        TableModel bdt(bdtSpec(), 0);
        bdt.resetCopyState();
        bdt.setRows({bdtRow("Y", "10.0.0.1", "255.255.255.0", "1", "a")});
        bdt.copyRow(1);
        ScriptedPrompter prompter;
        QCOMPARE(bdt.pasteRow(2, prompter), RowTable::PasteResult::Pasted);
        QCOMPARE(bdt.rows()[1], bdt.rows()[0]);
        TableModel tls(tlsCertSpec(), 0);
        tls.resetCopyState();
        QCOMPARE(tls.pasteRow(1, prompter), RowTable::PasteResult::NotCopiedHere);
        QCOMPARE(prompter.lastText(), LT(1602));
        // A new opening of the same table starts without a copied row.
        bdt.resetCopyState();
        QCOMPARE(bdt.pasteRow(3, prompter), RowTable::PasteResult::NotCopiedHere);
        QCOMPARE(prompter.lastText(), LT(1013));
    }

    void cliCheckReportsTableFailures_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::newRow("bdt port") << 7 << "BACnet_BDT.xml"
                                  << QByteArray("<BACnet_BDT><row Enable=\"Y\" IP_Address=\"1.2.3.4\" "
                                                "SubNet_Mask=\"255.255.255.0\" Port=\"65536\"/></BACnet_BDT>")
                                  << 1 << LT(1325) + "1" + LT(1328) + "\n";
        QTest::newRow("bdt fine") << 7 << "BACnet_BDT.xml"
                                  << QByteArray("<BACnet_BDT><row Enable=\"N\" IP_Address=\"1.2.3.999\"/></BACnet_BDT>")
                                  << 0 << "OK\n";
        QTest::newRow("bdt malformed") << 7 << "BACnet_BDT.xml" << QByteArray("<BACnet_BDT><row") << 2 << "";
        QTest::newRow("tls anything") << 14 << "TLS_Known_Cert.xml"
                                      << QByteArray("<TLS_Server_Known_Cert><row Certificate=\"x\"/></TLS_Server_Known_Cert>")
                                      << 0 << "OK\n";
    }
    void cliCheckReportsTableFailures()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        QFETCH(QString, out);
        const ConfigFolder c(type);
        c.writeSettings();
        c.writeFile(file, content);
        if (QTest::currentTestFailed())
            return;
        const CliRun r = runPragmorCli({"check", c.dir(), "--type", QString::number(type)});
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, out);
        if (code == 2)
            QVERIFY(r.err.contains(file));
    }
};

QTEST_MAIN(TestBdtTls)
#include "tst_bdt_tls.moc"
