// The EDS file of the CANopen converters: the model gathered from the PDO and
// SDO server tables, the rendered text, the errors that stop it, the INI
// structure a CANopen tool relies on, and `pragmor-cli eds`.

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include "verifyok.h"
#include "clirun.h"
#include "app/langtext.h"
#include "config/configuration.h"
#include "generators/eds.h"
#include "mapping/tables.h"
#include "xml/xmldoc.h"

using namespace mapping;

namespace {

// Rows written as "G:cell|cell|…" (G = group index).
TableData tableOf(const TableSpec& spec, const QStringList& rows)
{
    // Each group of the spec gets its list even without rows, so the index taken from a row's
    // prefix is valid as long as it lies within the spec's groups.
    TableData data;
    for (int g = 0; g < spec.groups.size(); ++g)
        data.groups.append(Rows());
    for (const QString& r : rows) {
        // "0:8192|3|1|5|0||||" gives group 0 and the cells 8192, 3, 1, 5, 0 and four empty ones.
        // Only the first colon separates; any later one stays in its cell.
        const int g = r.section(QLatin1Char(':'), 0, 0).toInt();
        QStringList cells = r.section(QLatin1Char(':'), 1).split(QLatin1Char('|'));
        // A row may leave out its last cells; they are filled with empty text up to the group's
        // column count. A row with too many cells is not shortened.
        while (cells.size() < spec.groups[g].columns.size())
            cells.append(QString());
        data.groups[g].append(cells);
    }
    return data;
}

Result<eds::Model> modelOf(const QStringList& pdoRows, const QStringList& serverRows)
{
    return eds::modelFrom(tableOf(pdoAccessSpec(), pdoRows), tableOf(sdoServerSpec(), serverRows));
}

// The fixed default time keeps the text the same from run to run. Latin-1 maps each byte to one
// character, so a stray byte in the output would still be visible.
QString rendered(const eds::Model& m, const QDateTime& at = QDateTime(QDate(2026, 3, 7), QTime(14, 9)))
{
    return QString::fromLatin1(eds::render(m, at));
}

// The lines of one section, without its header ("" when absent).
QStringList section(const QString& text, const QString& name)
{
    // The empty line before the next header belongs to the result, which is why the expected lists
    // below end in "". The match is exact, including case: "2000sub0" is found, "2000SUB0" is not.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const int at = lines.indexOf(QLatin1Char('[') + name + QLatin1Char(']'));
    if (at < 0)
        return {};
    QStringList out;
    for (int i = at + 1; i < lines.size() && !lines[i].startsWith(QLatin1Char('[')); ++i)
        out << lines[i];
    return out;
}

// COB-IDs count up from 0x200, so no two rows of a group share one; a repeated COB-ID among
// transmit PDOs would stop the model. The first row for group 0 and dimension 8 is
// "0:512|8|5|0||||||||0|".
QStringList manyPdos(int group, int count, int dimension)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("%1:%2|%3|5|0||||||||0|").arg(group).arg(0x200 + i).arg(dimension);
    return rows;
}

// What a CANopen tool reads from the INI structure: every problem as a line.
QStringList structureProblems(const QByteArray& bytes)
{
    // Problems are collected rather than stopping at the first, so one failing run shows them all.
    // An empty list means the structure holds.
    QStringList problems;
    // Printable ASCII plus CR and LF is all that may appear; a tab is reported too. The cast keeps
    // bytes from 0x80 up positive where char is signed, so the message shows the right number.
    for (char c : bytes)
        if (uchar(c) > 0x7E || (uchar(c) < 0x20 && c != '\r' && c != '\n'))
            problems << QStringLiteral("byte 0x%1 in the text").arg(uchar(c), 2, 16, QLatin1Char('0'));
    // Every CR LF contains one LF, so equal counts mean that no LF stands alone.
    if (bytes.contains('\n') && bytes.count('\n') != bytes.count("\r\n"))
        problems << QStringLiteral("a line does not end with CR LF");

    // Section names are folded to upper case, so "2000sub1" and "2000SUB1" count as the same
    // section and would be reported as a duplicate. Keys keep their case.
    QMap<QString, QMap<QString, QString>> sections;  // upper-case name -> key -> value
    QString current;
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    static const QRegularExpression header(QStringLiteral("^\\[([^\\]]+)\\]$"));
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const auto m = header.match(line);
        if (m.hasMatch()) {
            current = m.captured(1).toUpper();
            if (sections.contains(current))
                problems << QStringLiteral("section [%1] twice").arg(current);
            // The bare operator[] inserts an empty entry. Without it, a section that has a header
            // but no keys would count as absent, and its repetition would go unnoticed.
            sections[current];
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Catches a line ahead of the first section, a line without "=" and a line whose key is
        // empty (eq is 0).
        if (current.isEmpty() || eq <= 0) {
            problems << QStringLiteral("stray line '%1'").arg(line);
            continue;
        }
        if (sections[current].contains(line.left(eq)))
            problems << QStringLiteral("[%1] key %2 twice").arg(current, line.left(eq));
        sections[current][line.left(eq)] = line.mid(eq + 1);
    }

    // Every object of the three lists is present once; every object present is listed.
    static const QRegularExpression objectName(QStringLiteral("^[0-9A-F]{4}$"));
    // "SUB" is in capitals because the names were folded above. The digits after it are
    // hexadecimal: 2000SUBFE is sub-index 254.
    static const QRegularExpression subName(QStringLiteral("^([0-9A-F]{4})SUB([0-9A-F]{1,2})$"));
    QSet<QString> listed;
    for (const char* list : {"MANDATORYOBJECTS", "OPTIONALOBJECTS", "MANUFACTUREROBJECTS"}) {
        const QMap<QString, QString> entries = sections.value(QLatin1String(list));
        const int n = entries.value(QStringLiteral("SupportedObjects"), QStringLiteral("-1")).toInt();
        // The section holds one key per object plus SupportedObjects itself, so eight objects make
        // nine keys.
        if (entries.size() != n + 1)
            problems << QStringLiteral("[%1] SupportedObjects=%2 with %3 entries").arg(list).arg(n).arg(entries.size() - 1);
        for (int i = 1; i <= n; ++i) {
            const QString v = entries.value(QString::number(i));
            bool ok = false;
            const int index = v.mid(2).toInt(&ok, 16);
            if (!v.startsWith(QLatin1String("0x")) || !ok) {
                problems << QStringLiteral("[%1] entry %2 is '%3'").arg(list).arg(i).arg(v);
                continue;
            }
            // The number is written back as four upper-case digits to match the section names: an
            // entry "0x1a00" looks up [1A00].
            const QString name = QStringLiteral("%1").arg(index, 4, 16, QLatin1Char('0')).toUpper();
            if (!sections.contains(name))
                problems << QStringLiteral("[%1] lists %2 without a section").arg(list, name);
            if (listed.contains(name))
                problems << QStringLiteral("%1 listed twice").arg(name);
            listed.insert(name);
        }
    }
    // Object name to the sub-indexes found for it. An object appears here only once a sub-section
    // names it, so its list is never empty.
    QMap<QString, QList<int>> subs;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        // The reverse of the check above: there a listed object needed a section, here a
        // four-digit section needs a place in a list.
        if (objectName.match(it.key()).hasMatch() && !listed.contains(it.key()))
            problems << QStringLiteral("[%1] is not listed").arg(it.key());
        const auto m = subName.match(it.key());
        if (m.hasMatch())
            subs[m.captured(1)] << m.captured(2).toInt(nullptr, 16);
    }
    // SubNumber counts the sub-entries with sub0 included, while sub0's value is the highest
    // sub-index. With sub0 to sub8 these are 9 and 8; with a gap, as in sub0, sub1 and sub3, both
    // are 3.
    for (auto it = subs.cbegin(); it != subs.cend(); ++it) {
        const QMap<QString, QString> object = sections.value(it.key());
        if (!sections.contains(it.key()))
            problems << QStringLiteral("sub-entries of a missing [%1]").arg(it.key());
        else if (object.value(QStringLiteral("SubNumber")).toInt() != it.value().size())
            problems << QStringLiteral("[%1] SubNumber=%2 with %3 sub-entries")
                            .arg(it.key(), object.value(QStringLiteral("SubNumber")))
                            .arg(it.value().size());
        if (!it.value().contains(0))
            problems << QStringLiteral("[%1] has no sub0").arg(it.key());
        // sub0 of a record or array holds the highest sub-index.
        const QString sub0 = sections.value(it.key() + QStringLiteral("SUB0")).value(QStringLiteral("DefaultValue"));
        // The list has at least one element, so the iterator can be dereferenced.
        const int highest = *std::max_element(it.value().cbegin(), it.value().cend());
        // Base 0 lets toInt follow the prefix, so "0x03" and "3" both read as 3.
        if (sub0.toInt(nullptr, 0) != highest)
            problems << QStringLiteral("[%1sub0] says %2, highest sub-index %3").arg(it.key(), sub0).arg(highest);
    }
    // An object that announces sub-entries but has none is not in `subs`, so the loop above never
    // meets it.
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        if (objectName.match(it.key()).hasMatch() && it.value().contains(QStringLiteral("SubNumber")) &&
            !subs.contains(it.key()))
            problems << QStringLiteral("[%1] has SubNumber but no sub-entries").arg(it.key());
    return problems;
}

}  // namespace

// The model is mostly built from rows in memory and the rendered text examined; the last three
// tests write the tables to a temporary folder and go through loadModel or the command. The order
// of the slots is free, since each builds its own data.
class TestEds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LangText::fillDefaults(); }
    void clockTime_data();
    void clockTime();
    void emptyConfiguration();
    void subEntriesSortedWithSub0();
    void mappingEntryDefaults();
    void wholeFile();
    void structure_data();
    void structure();
    void stops_data();
    void stops();
    void readsTheStoredFiles();
    void cliWritesTheSameBytes();
    void cliWritesNothingOnError();
};

void TestEds::clockTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("13:05") << QTime(13, 5) << "01:05PM";
    QTest::newRow("09:30") << QTime(9, 30) << "09:30AM";
    // The two hours where a 12-hour clock needs care: 12:30 stays 12 but is PM, and 00:10 turns
    // into 12:10AM, not 00:10AM.
    QTest::newRow("12:30") << QTime(12, 30) << "12:30PM";
    QTest::newRow("00:10") << QTime(0, 10) << "12:10AM";
    QTest::newRow("23:59") << QTime(23, 59) << "11:59PM";
}

void TestEds::clockTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(eds::clockTime(time), text);
    // An empty model is enough, as the header carries the times. Dates are written month first: 1
    // December 2026 is 12-01-2026.
    const QString file = rendered({}, QDateTime(QDate(2026, 12, 1), time));
    QVERIFY(file.contains(QStringLiteral("CreationTime=") + text + QStringLiteral("\r\n")));
    QVERIFY(file.contains(QStringLiteral("ModificationTime=") + text + QStringLiteral("\r\n")));
    QVERIFY(file.contains(QStringLiteral("CreationDate=12-01-2026\r\n")));
}

void TestEds::emptyConfiguration()
{
    const Result<eds::Model> l = modelOf({}, {});
    QVERIFY(l.ok());
    const QString file = rendered(*l);
    QVERIFY(file.contains(QStringLiteral("NrOfRXPDO=0\r\nNrOfTXPDO=0\r\n")));
    QCOMPARE(section(file, QStringLiteral("OptionalObjects")).first(), QStringLiteral("SupportedObjects=8"));
    QCOMPARE(section(file, QStringLiteral("OptionalObjects")).size(), 1 + 8 + 1);
    QCOMPARE(section(file, QStringLiteral("ManufacturerObjects")), (QStringList{"SupportedObjects=0", ""}));
    // The last communication entry is followed by the final empty line only.
    QVERIFY(file.endsWith(QStringLiteral("ParameterName=Node ID of the SDO Server\r\nObjectType=0x07\r\n"
                                         "DataType=0x0005\r\nAccessType=rw\r\nPDOMapping=0\r\n\r\n")));
    QVERIFY2(structureProblems(eds::render(*l, QDateTime::currentDateTime())).isEmpty(),
             qPrintable(structureProblems(eds::render(*l, QDateTime::currentDateTime())).join('\n')));
}

void TestEds::subEntriesSortedWithSub0()
{
    const Result<eds::Model> l = modelOf({}, {"0:8192|3|1|5|0||||", "0:0x2000|1|2|5|0||||"});
    QVERIFY_OK(l);
    QCOMPARE(int(l->objects.size()), 1);
    const QString file = rendered(*l);
    QCOMPARE(section(file, QStringLiteral("2000")),
             (QStringList{"SubNumber=3", "ParameterName=App Vars", "ObjectType=0x9", ""}));
    QVERIFY(section(file, QStringLiteral("2000sub0")).contains(QStringLiteral("DefaultValue=0x03")));
    const int sub1 = file.indexOf(QStringLiteral("[2000sub1]"));
    const int sub3 = file.indexOf(QStringLiteral("[2000sub3]"));
    QVERIFY(file.indexOf(QStringLiteral("[2000sub0]")) < sub1);
    QVERIFY(sub1 > 0 && sub1 < sub3);
    QVERIFY(section(file, QStringLiteral("2000sub1")).contains(QStringLiteral("DataType=0x0006")));
}

void TestEds::mappingEntryDefaults()
{
    const Result<eds::Model> l = modelOf({"0:384|2|5|0|1|||||||0|", "0:385|x|5|0|1||||||0|"}, {});
    QVERIFY(l.ok());
    const QString file = rendered(*l);
    QVERIFY(section(file, QStringLiteral("1600sub1")).contains(QStringLiteral("DefaultValue=0x60000108")));
    QVERIFY(section(file, QStringLiteral("1600sub2")).contains(QStringLiteral("DefaultValue=0x60000208")));
    QVERIFY(section(file, QStringLiteral("1600sub3")).isEmpty());
    QVERIFY(section(file, QStringLiteral("1400sub1")).contains(QStringLiteral("DefaultValue=0x00000180")));
    // A Dimension that is not a number maps all eight bytes.
    QVERIFY(section(file, QStringLiteral("1601")).contains(QStringLiteral("SubNumber=9")));
    QVERIFY(section(file, QStringLiteral("1601sub8")).contains(QStringLiteral("DefaultValue=0x60010808")));
    QVERIFY(section(file, QStringLiteral("6001sub8")).contains(QStringLiteral("ParameterName=c8")));
}

void TestEds::wholeFile()
{
    QFile f(QStringLiteral(PRAGMOR_FIXTURES_DIR "/small_eds.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray expected = f.readAll();
    expected.replace("\n", "\r\n");
    const Result<eds::Model> l = modelOf({"0:513|1|5|0||||||||", "1:385|2|5|0|1|||||||0|N|"},
                                  {"0:12288|11|4|5|0||||", "0:8192|2|2|5|0|1|||", "1:8192|1|1|5|0||||"});
    QVERIFY(l.ok());
    const QByteArray actual = eds::render(*l, QDateTime(QDate(2026, 3, 7), QTime(14, 9)));
    if (actual != expected) {
        const QStringList a = QString::fromLatin1(actual).split("\r\n");
        const QStringList e = QString::fromLatin1(expected).split("\r\n");
        for (int i = 0; i < qMin(a.size(), e.size()); ++i)
            QVERIFY2(a[i] == e[i], qPrintable(QStringLiteral("line %1: '%2', expected '%3'").arg(i + 1).arg(a[i], e[i])));
        QCOMPARE(a.size(), e.size());
    }
    QVERIFY(structureProblems(actual).isEmpty());
}

void TestEds::structure_data()
{
    QTest::addColumn<QStringList>("pdoRows");
    QTest::addColumn<QStringList>("serverRows");
    // Thirty of each kind is the largest number accepted; stops_data shows 31 being refused.
    QTest::newRow("thirty PDOs of each kind") << manyPdos(0, 30, 8) + manyPdos(1, 30, 3) << QStringList();
    // In hexadecimal the sub-indexes 10, 16, 171 and 254 are A, 10, AB and FE, so a name written
    // in decimal would not fit its object. 254 is the highest sub-index allowed, and 24575 is
    // 0x5FFF, the highest index.
    QTest::newRow("sub-indexes above 9")
        << manyPdos(0, 11, 1)
        << QStringList{"0:8192|10|1|5|0||||", "1:8192|16|2|5|0||||", "0:8192|254|4|5|0||||", "1:24575|1|4|5|0||||",
                       "0:16384|171|1|5|0||||"};
}

// The file keeps its INI structure for every table size the editors allow.
void TestEds::structure()
{
    QFETCH(QStringList, pdoRows);
    QFETCH(QStringList, serverRows);
    const Result<eds::Model> l = modelOf(pdoRows, serverRows);
    QVERIFY_OK(l);
    const QByteArray bytes = eds::render(*l, QDateTime::currentDateTime());
    const QStringList problems = structureProblems(bytes);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestEds::stops_data()
{
    QTest::addColumn<QStringList>("pdoRows");
    QTest::addColumn<QStringList>("serverRows");
    QTest::addColumn<QString>("message");
    const QString no = QStringLiteral("Error!! The EDS file is not written. ");
    // Rows are numbered from 1 within their own page: the bad row is the second one given but row
    // 1 of SDO_Write.
    QTest::newRow("Index not a number")
        << QStringList() << QStringList{"0:8192|1|1|5|0||||", "1:abc|1|1|5|0||||"}
        << no + "SDO_Server_Access.xml, SDO_Write row 1: Index \"abc\" is not a number";
    // An empty cell in this table is an error, unlike a Dimension that is not a number in the PDO
    // table, which stands for eight bytes.
    QTest::newRow("SubIndex empty") << QStringList() << QStringList{"0:8192||1|5|0||||"}
                                    << no + "SDO_Server_Access.xml, SDO_Read row 1: SubIndex \"\" is not a number";
    QTest::newRow("NByte not a number") << QStringList() << QStringList{"0:8192|1|two|5|0||||"}
                                        << no + "SDO_Server_Access.xml, SDO_Read row 1: NByte \"two\" is not a number";
    // The pair is compared by value, so 8192 and 0x2000 clash although the texts differ. The later
    // row is the one blamed, and the message points back to the earlier.
    QTest::newRow("pair twice across the pages")
        << QStringList() << QStringList{"0:8192|1|1|5|0||||", "1:0x2000|1|1|5|0||||"}
        << no + "SDO_Server_Access.xml, SDO_Write row 1: Index and SubIndex are already used in SDO_Read row 1";
    // Sub-index 0 is taken by the entry that holds the highest sub-index, so a row cannot claim
    // it.
    QTest::newRow("SubIndex 0") << QStringList() << QStringList{"0:8192|0|1|5|0||||"}
                                << no + "SDO_Server_Access.xml, SDO_Read row 1: SubIndex must be between 0x01 and 0xFE";
    QTest::newRow("SubIndex 255") << QStringList() << QStringList{"1:8192|255|1|5|0||||"}
                                  << no + "SDO_Server_Access.xml, SDO_Write row 1: SubIndex must be between 0x01 and 0xFE";
    // 24576 is 0x6000, one past the end of the range and the first object that holds PDO data.
    QTest::newRow("Index of a PDO object")
        << QStringList() << QStringList{"0:24576|1|1|5|0||||"}
        << no + "SDO_Server_Access.xml, SDO_Read row 1: Index must be between 0x2000 and 0x5FFF";
    QTest::newRow("31 receive PDOs") << manyPdos(0, 31, 1) << QStringList()
                                     << no + "PDO_Access.xml, Receive_PDO holds 31 PDOs, an EDS file can describe at most 30";
    QTest::newRow("31 transmit PDOs") << manyPdos(1, 31, 1) << QStringList()
                                      << no + "PDO_Access.xml, Transmit_PDO holds 31 PDOs, an EDS file can describe at most 30";
    // A Dimension that is a number but out of range stops the file; only text that is no number
    // falls back to eight.
    QTest::newRow("Dimension 9") << QStringList{"1:1|9|5|0||||||||0|N|"} << QStringList()
                                 << no + "PDO_Access.xml, Transmit_PDO row 1: Dimension must be between 1 and 8";
    // The receive row does not count in the numbering: the two transmit PDOs with COB-ID 385 are
    // rows 1 and 3 of their own page.
    QTest::newRow("two transmit PDOs, one COB-ID")
        << QStringList{"0:513|1|5|0||||||||0|", "1:385|1|5|0||||||||0|N|", "1:386|1|5|0||||||||0|N|",
                       "1:385|1|5|0||||||||0|N|"}
        << QStringList() << no + "PDO_Access.xml, Transmit_PDO row 3: COB-ID 385 is already sent by row 1";
}

void TestEds::stops()
{
    QFETCH(QStringList, pdoRows);
    QFETCH(QStringList, serverRows);
    QFETCH(QString, message);
    const Result<eds::Model> l = modelOf(pdoRows, serverRows);
    QVERIFY(!l.ok());
    QCOMPARE(l.error().message(), message);
}

void TestEds::readsTheStoredFiles()
{
    QTemporaryDir dir;
    // Both files missing: empty lists.
    Result<eds::Model> l = eds::loadModel(config::Configuration(dir.path(), 8));
    QVERIFY(l.ok());
    QVERIFY(l->receive.isEmpty() && l->transmit.isEmpty() && l->objects.isEmpty());

    const TableSpec& pdo = pdoAccessSpec();
    QVERIFY(xmlio::writeFileAtomically(dir.filePath(pdo.fileName),
                                       writeTable(pdo, tableOf(pdo, {"0:0x181|3|5|0|1|2||||||", "1:7|1|5|0||||||||0|Y|"}))));
    l = eds::loadModel(config::Configuration(dir.path(), 8));
    QVERIFY(l.ok());
    QCOMPARE(int(l->receive.size()), 1);
    QCOMPARE(l->receive[0].cobId, 0x181u);
    QCOMPARE(l->receive[0].dimension, 3);
    QCOMPARE(int(l->transmit.size()), 1);
    QCOMPARE(l->transmit[0].cobId, 7u);

    QVERIFY(xmlio::writeFileAtomically(dir.filePath(sdoServerSpec().fileName), "<PROFIBUS_Master_to_SDO_Server_CANopen>"));
    l = eds::loadModel(config::Configuration(dir.path(), 8));
    QVERIFY(!l.ok());
    QVERIFY(l.error().message().startsWith(QStringLiteral("Error!! The EDS file is not written. ")));
}

void TestEds::cliWritesTheSameBytes()
{
    QTemporaryDir dir;
    const TableSpec& server = sdoServerSpec();
    const QStringList rows = {"0:8192|1|1|5|0||||", "1:8193|12|4|5|0|1|2|3|"};
    QVERIFY(xmlio::writeFileAtomically(dir.filePath(server.fileName), writeTable(server, tableOf(server, rows))));
    const QString out = dir.filePath(QStringLiteral("out.eds"));
    QVERIFY(xmlio::writeFileAtomically(out, "old content"));
    const CliRun r = runPragmorCli({QStringLiteral("eds"), dir.path(), QStringLiteral("--out"), out, QStringLiteral("--now"),
                       QStringLiteral("2026-07-04T00:10")});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    QCOMPARE(written, eds::render(modelOf({}, rows).value(), QDateTime(QDate(2026, 7, 4), QTime(0, 10))));
    QVERIFY(written.contains("CreationTime=12:10AM\r\n"));
    QVERIFY(written.contains("CreationDate=07-04-2026\r\n"));

    QCOMPARE(runPragmorCli({QStringLiteral("eds"), dir.path(), QStringLiteral("--out"), out, QStringLiteral("--now"),
                  QStringLiteral("2026-07-04 00:10")})
                 .code,
             2);
    QCOMPARE(runPragmorCli({QStringLiteral("eds"), dir.path()}).code, 2);
    QCOMPARE(runPragmorCli({QStringLiteral("eds"), dir.filePath(QStringLiteral("none")), QStringLiteral("--out"), out}).code, 2);
}

void TestEds::cliWritesNothingOnError()
{
    QTemporaryDir dir;
    QVERIFY(xmlio::writeFileAtomically(dir.filePath(sdoServerSpec().fileName),
                                       writeTable(sdoServerSpec(), tableOf(sdoServerSpec(), {"0:8192|x|1|5|0||||"}))));
    const QString out = dir.filePath(QStringLiteral("out.eds"));
    const CliRun r = runPragmorCli({QStringLiteral("eds"), dir.path(), QStringLiteral("--out"), out});
    // An error in the tables is exit 1, distinct from the 2 of a bad call. The message goes to
    // standard output, with a line end added to the text the model reports.
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QStringLiteral("Error!! The EDS file is not written. SDO_Server_Access.xml, SDO_Read row 1: "
                                   "SubIndex \"x\" is not a number\n"));
    // The output path must not exist afterwards, not even as an empty file.
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestEds)
#include "tst_eds.moc"
