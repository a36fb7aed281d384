// pragmor-cli check: the communication settings checks on a stored
// configuration folder, with the editor's message and the exit codes.

#include <QTemporaryDir>
#include <QtTest>

#include "clirun.h"
#include "app/langtext.h"
#include "params/pargen.h"
#include "xml/xmldoc.h"

namespace {

}  // namespace

// Each test prepares a temporary folder, starts the tool through runPragmorCli and looks at its
// exit code and output. Code 0 comes with OK, code 1 with the message of a failed check on
// standard output, and code 2 stands for a file or an argument the tool cannot work with.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LangText::fillDefaults(); }
    void check_data();
    void check();
    void fileProblems();
    void badArguments();
};

void TestCli::check_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("message");  // -1: OK
    // Each row changes at most one field of the type's defaults, so a message can only come from
    // that field. An empty field name leaves the defaults as they are.
    QTest::newRow("type 0 defaults") << 0 << QString() << QString() << -1;
    QTest::newRow("type 0 id") << 0 << "Profi_ID" << "0" << 68;
    // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold.
    QTest::newRow("type 0 delay") << 0 << "Modbus_Answer_Delay" << "4294967296" << 69;
    QTest::newRow("type 1 port") << 1 << "Eth_PORT" << "10000" << 83;
    // The row leaves BACnet_Type at its default, so the MAC address is checked although the editor
    // would not show it.
    QTest::newRow("type 7 hidden MAC") << 7 << "BACnet_Ser_ID" << "200" << 1098;
    // Text that is not a number counts as a failed check with exit code 1, not as an unreadable
    // file.
    QTest::newRow("type 14 poll") << 14 << "NTP_Poll_Time" << "x" << 2392;
    QTest::newRow("type 15 defaults") << 15 << QString() << QString() << -1;
    QTest::newRow("type 15 id") << 15 << "Profi_ID" << "200" << 1785;
}

void TestCli::check()
{
    QFETCH(int, type);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, message);
    QTemporaryDir dir;
    pargen::Values v = pargen::defaults(type, true);
    if (!field.isEmpty())
        v.set(field, value);
    QVERIFY(pargen::write(config::Configuration(dir.path(), type), v));
    const CliRun r = runPragmorCli({"check", dir.path(), "--type", QString::number(type)});
    if (message < 0) {
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("OK\n"));
    } else {
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, LangText::defaultText(message) + "\n");
    }
}

void TestCli::fileProblems()
{
    QTemporaryDir dir;
    CliRun r = runPragmorCli({"check", dir.path(), "--type", "0"});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains("pargen.xml"));
    // A single line break: the problem is reported in one line.
    QCOMPARE(r.err.count('\n'), 1);

    // Both elements are left open, so the file exists but is not well-formed.
    QVERIFY(xmlio::writeFileAtomically(dir.filePath("pargen.xml"), "<Par_Gen><Profi_ID>"));
    r = runPragmorCli({"check", dir.path(), "--type", "0"});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains("pargen.xml"));

    r = runPragmorCli({"check", dir.filePath("nowhere"), "--type", "0"});
    QCOMPARE(r.code, 2);

    // 70,000 nested elements once crashed check and compile: both refuse the
    // file naming it and the limit.
    const QByteArray deep = QByteArray("<Par_Gen>") + QByteArray("<E>").repeated(70000) + "<P> </P>" +
                            QByteArray("</E>").repeated(70000) + "</Par_Gen>";
    // Every element is closed, so the depth is the only reason to refuse the file.
    QVERIFY(xmlio::writeFileAtomically(dir.filePath("pargen.xml"), deep));
    for (const char* command : {"check", "compile"}) {
        r = runPragmorCli({command, dir.path(), "--type", "0"});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("pargen.xml") && r.err.contains("more than 64 levels"), qPrintable(r.err));
    }
}

void TestCli::badArguments()
{
    QTemporaryDir dir;
    // In turn: no type, a type one above 15, and no folder. Wrong arguments share exit code 2 with
    // file problems.
    QCOMPARE(runPragmorCli({"check", dir.path()}).code, 2);
    QCOMPARE(runPragmorCli({"check", dir.path(), "--type", "16"}).code, 2);
    QCOMPARE(runPragmorCli({"check", "--type", "3"}).code, 2);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
