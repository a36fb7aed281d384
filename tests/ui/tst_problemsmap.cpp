// The problems list and the process image map as the user sees them: what
// each row and byte cell shows, which editor a problem opens, and pictures
// of both when PRAGMOR_SCREENSHOT_DIR is set.

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "screenshot.h"
#include "app/langtext.h"
#include "checks/problems.h"
#include "checks/processimage.h"
#include "ui/mapping/processimagedialog.h"
#include "ui/app/problemsdialog.h"

namespace {

Error problem(Severity severity, const QString& file, const QString& table, int row, const QString& message)
{
    Error p = Error::literalText(message);
    p.severity = severity;
    p.where.file = file;
    p.where.table = table;
    p.where.row = row;
    return p;
}

// Slave 3: inputs 0-3 read by one publication; outputs 0-3 and 2-5 written by
// two subscriptions (bytes 2, 3 overlap), bit 1 of byte 6 by a third.
mapping::ProcessImageMap sampleMap()
{
    mapping::ProcessImageMap map;
    map.type = 15;
    map.tablesPlaceBytes = true;
    // All rows share table, file and owner 3, so a row is told apart by its group and number. A
    // bit of -1 claims whole bytes. For "pump" the use becomes {3, Output, 2, 4, -1}, that is,
    // output bytes 2 to 5 of slave 3.
    auto row = [](const QString& group, int n, const QString& label, mapping::SlaveData data, int first, int count,
                  int bit = -1) {
        mapping::ImageRow r;
        r.table = "mqtt";
        r.file = "MQTT_Set_Topic.xml";
        r.group = group;
        r.row = n;
        r.label = label;
        r.owner = 3;
        r.uses = {mapping::ByteUse{3, data, first, count, bit}};
        return r;
    };
    // The order matters: the byte lists below refer to these rows by index, 0 for "level", 1 for
    // "valve", 2 for "pump" and 3 for "lamp". Inserting a row in front means renumbering them.
    map.rows = {row("MQTT_Publish", 1, "level", mapping::SlaveData::Input, 0, 4),
                row("MQTT_Subscribe", 1, "valve", mapping::SlaveData::Output, 0, 4),
                row("MQTT_Subscribe", 2, "pump", mapping::SlaveData::Output, 2, 4),
                row("MQTT_Subscribe", 3, "lamp", mapping::SlaveData::Output, 6, 1, 1)};
    mapping::SlaveImageMap s;
    s.id = 3;
    s.model = "Remote I/O";
    s.numInp = 10;
    s.numOut = 8;
    // Input and output hold one list of row indices for each byte, so their sizes must match
    // numInp and numOut.
    s.input.resize(10);
    s.output.resize(8);
    for (int b = 0; b < 4; ++b)
        s.input[b] = {0};
    // Bytes 0 and 1 get {1}, bytes 2 and 3 get {1, 2}, bytes 4 and 5 get {2}. Byte 7 stays empty
    // so that the tests also have an unused output byte.
    for (int b = 0; b < 8; ++b) {
        if (b < 4)
            s.output[b].append(1);
        if (b >= 2 && b < 6)
            s.output[b].append(2);
    }
    s.output[6] = {3};
    // Written by hand, not worked out from the lists. It has to name the same bytes that hold two
    // rows above, or the fixture contradicts itself.
    s.overlaps = {2, 3};
    // A slave that no row uses. It has two input bytes with empty lists and no outputs, which
    // gives the map an output grid without rows.
    mapping::SlaveImageMap unused;
    unused.id = 9;
    unused.model = "Spare";
    unused.numInp = 2;
    unused.input.resize(2);
    map.slaves = {s, unused};
    return map;
}

void saveShot(QWidget& w, const QString& name)
{
    if (!screenshot::wanted())
        return;
    w.show();
    QTest::qWait(50);
    screenshot::save(w, name);
}

}  // namespace

class TestProblemsMap : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the texts are filled in before a dialog is built or LT()
    // is compared with a cell.
    void initTestCase() { LangText::fillDefaults(); }

    void problemsListShowsEveryProblemAndHandsBackTheChosenOne()
    {
        ProblemsDialog d;
        Error located = problem(Severity::Error, "BACnet_BDT.xml", "bdt", 4, "Error row 4 bad address");
        located.where.group = "";
        located.where.column = "IP_Address";
        d.setProblems({problem(Severity::Error, "pargen.xml", "pargen", -1, "Port\nout of range"), located,
                       problem(Severity::Warning, "Net_Profi.xml", "network", -1, "unused slave")});
        QTreeWidget* list = d.list();
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(0)->text(0), LT(1851));
        QCOMPARE(list->topLevelItem(0)->text(2), QString("Port out of range"));
        // Where: the editor, the row and the column as the grid names them.
        QCOMPARE(list->topLevelItem(1)->text(1), QString("Broadcast Distribution Table Access, row 4, IP Address"));
        QCOMPARE(list->topLevelItem(2)->text(0), LT(1852));
        saveShot(d, "problems.png");

        QVERIFY(!d.continueButton()->isVisibleTo(&d));  // errors: no way on

        emit list->itemDoubleClicked(list->topLevelItem(1), 0);
        QVERIFY(d.chosen());
        QCOMPARE(d.chosen()->where.row, 4);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // The "Where" column in the user's words: editor, page, row, column and
    // slave; a settings file never saved is named by its editor.
    void whereAndWhatInTheUsersWords_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("slave");
        QTest::addColumn<QString>("where");
        QTest::newRow("slave's BACnet objects")
            << "BACnet_SetAccess.xml" << "network" << "BACnet_in_Read" << 2 << "" << 1
            << QString("BACnet Set Access, BACnet in Read, row 2 \u2014 slave 1 \"UMG96S\"");
        QTest::newRow("MQTT page and column")
            << "MQTT_Set_Topic.xml" << "mqtt" << "MQTT_Subscribe" << 7 << "QoS" << 9
            << QString("Set MQTT Topics, MQTT Subscribe, row 7, QoS \u2014 slave 9");
        QTest::newRow("network, a slave") << "Net_Profi.xml" << "network" << "" << -1 << "" << 1
                                          << QString("PROFIBUS Network \u2014 slave 1 \"UMG96S\"");
        QTest::newRow("settings") << "pargen.xml" << "pargen" << "" << -1 << "" << -1 << QString("Set Communication");
        QTest::newRow("unknown file") << "Other.xml" << "other" << "Rows" << 3 << "" << -1
                                      << QString("Other.xml Rows, row 3");
    }
    void whereAndWhatInTheUsersWords()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, group);
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(int, slave);
        QFETCH(QString, where);
        Error p = problem(Severity::Error, file, table, row, "text");
        p.where.group = group;
        p.where.column = column;
        if (slave > 0)
            p.where.slave = slave;
        ProblemsDialog d;
        d.setSlaveNames({{1, "UMG96S"}});
        d.setProblems({p});
        QCOMPARE(d.list()->topLevelItem(0)->text(1), where);
    }

    void settingsNeverSavedAreNamedByTheirEditor()
    {
        Error p = problem(Severity::Error, "pargen.xml", "pargen", -1, "/x/pargen.xml: file not found");
        p.where.notSaved = true;
        ProblemsDialog d;
        d.setProblems({p});
        QCOMPARE(d.list()->topLevelItem(0)->text(2),
                 QString("The communication settings have not been saved yet (Set Communication)"));
        // The command line keeps its line.
        QCOMPARE(p.line(), QString("error: pargen.xml: /x/pargen.xml: file not found"));
    }

    // The counts agree with their nouns.
    void summaryCounts_data()
    {
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QString>("start");
        QTest::newRow("1 error, 1 warning") << 1 << 1 << "1 error, 1 warning. ";
        QTest::newRow("2 errors, no warning") << 2 << 0 << "2 errors, 0 warnings. ";
        QTest::newRow("1 warning") << 0 << 1 << "1 warning. ";
        QTest::newRow("3 warnings") << 0 << 3 << "3 warnings. ";
    }
    void summaryCounts()
    {
        QFETCH(int, errors);
        QFETCH(int, warnings);
        QFETCH(QString, start);
        QList<Error> list;
        for (int i = 0; i < errors; ++i)
            list << problem(Severity::Error, "pargen.xml", "pargen", -1, "e");
        for (int i = 0; i < warnings; ++i)
            list << problem(Severity::Warning, "Net_Profi.xml", "network", -1, "w");
        ProblemsDialog d;
        d.setProblems(list);
        auto* summary = d.findChildren<QLabel*>().value(0);
        QVERIFY(summary);
        QVERIFY2(summary->text().startsWith(start), qPrintable(summary->text()));
    }

    void warningsOnlyOfferContinue()
    {
        ProblemsDialog d;
        d.setProblems({problem(Severity::Warning, "Net_Profi.xml", "network", -1, "unused slave")});
        QVERIFY(d.continueButton()->isVisibleTo(&d));
        saveShot(d, "problems-warnings.png");
        d.continueButton()->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.chosen());
    }

    void problemOpensItsEditor_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("step");
        QTest::newRow("settings") << 7 << "pargen" << int(Step::SetCommunication);
        QTest::newRow("network") << 7 << "network" << int(Step::ProfibusNetwork);
        QTest::newRow("slave list") << 15 << "mqtt" << int(Step::ProfibusNetwork);
        QTest::newRow("pdo") << 8 << "pdo" << int(Step::ProfibusNetwork);
        QTest::newRow("offsets") << 5 << "defoffset" << int(Step::DefineOffset);
        QTest::newRow("bdt") << 7 << "bdt" << int(Step::SetBdtAccess);
        QTest::newRow("certificates") << 14 << "tls" << int(Step::TlsKnownCertificates);
        QTest::newRow("bacnet client") << 9 << "bacnet-client" << int(Step::SetBacnetAccess);
        QTest::newRow("nothing mapped, type 9") << 9 << "mapping" << int(Step::SetBacnetAccess);
        QTest::newRow("nothing mapped, type 7") << 7 << "mapping" << int(Step::ProfibusNetwork);
        QTest::newRow("nothing mapped, type 5") << 5 << "mapping" << int(Step::DefineOffset);
    }
    void problemOpensItsEditor()
    {
        QFETCH(int, type);
        QFETCH(QString, table);
        QFETCH(int, step);
        QCOMPARE(int(stepOfProblem(problem(Severity::Error, {}, table, -1, {}).where, type)), step);
    }

    void mapColoursBytesAndMarksOverlaps()
    {
        ProcessImageDialog d;
        d.setMap(sampleMap());
        QCOMPARE(d.slaveList()->count(), 2);
        QTableWidget* out = d.grid(mapping::SlaveData::Output);
        QTableWidget* in = d.grid(mapping::SlaveData::Input);
        QCOMPARE(in->rowCount(), 2);  // 10 bytes, eight a row
        QCOMPARE(out->rowCount(), 1);
        // With eight bytes a row, cell (0, 2) is byte 2. Bytes 2 and 3 have two writers and must
        // share the overlap colour, while bytes 1 and 4 have one writer each and must differ from
        // it.
        const QColor overlap = out->item(0, 2)->background().color();
        QCOMPARE(out->item(0, 3)->background().color(), overlap);
        QVERIFY(out->item(0, 1)->background().color() != overlap);
        QVERIFY(out->item(0, 4)->background().color() != overlap);
        QVERIFY(out->item(0, 2)->toolTip().contains("Set MQTT Topics, MQTT Subscribe, row 1 \"valve\""));
        QVERIFY(out->item(0, 2)->toolTip().contains("Set MQTT Topics, MQTT Subscribe, row 2 \"pump\""));
        // The legend names the editor and its page, not file and element.
        bool named = false;
        // Searches all labels, so the test does not depend on where the legend sits in the dialog.
        for (QLabel* l : d.findChildren<QLabel*>())
            named = named || l->text().contains("Set MQTT Topics, MQTT Publish");
        QVERIFY(named);
        QVERIFY(out->item(0, 6)->toolTip().contains("bit 1"));
        QCOMPARE(out->item(0, 7)->toolTip(), LT(1830));
        // The bytes past the last of a slave are not cells of it.
        QCOMPARE(in->item(1, 2)->flags(), Qt::NoItemFlags);
        saveShot(d, "processimage.png");

        // Index 1 is the spare slave, second in map.slaves. The grids are fetched again after the
        // change instead of using the earlier pointers.
        d.selectSlave(1);
        QCOMPARE(d.grid(mapping::SlaveData::Output)->rowCount(), 0);
        QCOMPARE(d.grid(mapping::SlaveData::Input)->item(0, 0)->toolTip(), LT(1830));
    }

    // A byte placed by a CAN frame: the map counts from 0, the CAN
    // assignment from 1; the hint gives both.
    void canByteHintGivesBothNumbers()
    {
        mapping::ProcessImageMap map;
        map.type = 11;
        map.tablesPlaceBytes = true;
        mapping::ImageRow r;
        r.table = "can-receive";
        r.file = "Net_Profi.xml";
        r.row = 1;
        r.owner = 4;
        r.uses = {mapping::ByteUse{4, mapping::SlaveData::Output, 0, 1, -1}};
        map.rows = {r};
        mapping::SlaveImageMap s;
        s.id = 4;
        s.numOut = 2;
        // Byte 0 belongs to rows[0] and byte 1 to nobody. The list has two entries to match
        // numOut.
        s.output = {{0}, {}};
        map.slaves = {s};
        ProcessImageDialog d;
        d.setMap(map);
        const QString hint = d.grid(mapping::SlaveData::Output)->item(0, 0)->toolTip();
        QVERIFY2(hint.contains("slave byte 0, chosen as 1 in the CAN assignment"), qPrintable(hint));
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its generated moc code included after the
// class, which the line below does.
QTEST_MAIN(TestProblemsMap)
#include "tst_problemsmap.moc"
