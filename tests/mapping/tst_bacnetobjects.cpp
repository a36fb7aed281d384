// BACnet server objects (converter type 7): the checks of the rule editor and
// of the network's OK, the Length the write grid fills in, the engineering
// units, the object map (CSV) and the two commands that use them.

#include <QSet>

#include <algorithm>
#include <QTemporaryDir>
#include <QtTest>

#include "verifyok.h"
#include "clirun.h"
#include "configxml.h"

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "generators/bacnetmap.h"
#include "generators/generatedfile.h"
#include "mapping/engunits.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "profibus/listfiles.h"
#include "profibus/network.h"
#include "profibus/networkeditor.h"
#include "xml/xmldoc.h"

using mapping::Rows;
using mapping::TableData;

namespace {

// A grid row: data type, unit, position, bit, length (slave 3, swap "N").
QStringList rule(const QString& type, const QString& unit, const QString& position, const QString& bit,
                 const QString& length, const QString& mnemonic = {})
{
    // The slave column is fixed at "3", which matches the ID that messageOf() and checks() pass to
    // checkBacnetRules(). All values stay text, so a test can put "x", "" or an extreme number in
    // a cell just as a grid would hold it.
    return {type, unit, QStringLiteral("3"), position, bit, length, QStringLiteral("N"), mnemonic};
}

// TableData holds the read grid as group 0 and the write grid as group 1. The unused direction is
// still present as an empty group, because the code under test expects both.
TableData readOnly(const QStringList& row) { return {{Rows{row}, Rows{}}}; }
TableData writeOnly(const QStringList& row) { return {{Rows{}, Rows{row}}}; }

// An empty string means that the rules were accepted, so one QCOMPARE can cover both acceptance
// and the exact error text.
QString messageOf(const TableData& rules, int numInp, int numOut)
{
    const auto e = mapping::checkBacnetRules(rules, {3, numInp, numOut});
    return e ? e->message() : QString();
}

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

// The stored form of a rule has no slave column, because the rule belongs to the Device whose list
// holds it. Otherwise the order of the fields is that of rule().
TBACnet_Rule bacnetRule(const QString& type, const QString& unit, const QString& position, const QString& bit,
                        const QString& length, const QString& mnemonic = {})
{
    return {type, unit, position, bit, length, QStringLiteral("N"), mnemonic};
}

}  // namespace

// Qt Test runs the private slots as tests. A slot with the suffix _data fills the table for the
// slot of the same name, which then runs once per table row, so the two must agree on column names
// and types.
class TestBacnetObjects : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. The texts have to be in place first, since several tests
    // compare complete messages with LangText::defaultText().
    void initTestCase() { LangText::fillDefaults(); }

    void checks_data();
    void checks();
    void checkOrderAndEnd();
    void writeLengthOnChoice_data();
    void writeLengthOnChoice();
    void units_data();
    void units();
    void unitTable();
    void rowsOfASlave();
    void mapLines();
    void mapBytes();
    void mapFromFile();
    void mapDescription_data();
    void mapDescription();
    void networkCheck();
    void cliCheck();
    void cliBacnetCsv();
};

// Each table row is one grid row for a slave with the given byte count, together with the number
// of the text expected to refuse it. Most cases break a single rule, so that the number shows
// which check fired.
void TestBacnetObjects::checks_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("bytes");  // Num_Inp of a read row, Num_Out of a write row
    QTest::addColumn<QStringList>("row");
    // Compared with the error's text number as well as with its message. The suffix column holds
    // what the message appends after that text, which is the highest valid position for position
    // errors.
    QTest::addColumn<int>("text");   // -1: accepted
    QTest::addColumn<QString>("suffix");

    // Lengths per type, at and past the slave's byte count.
    QTest::newRow("AI fits the last 4 bytes") << false << 10 << rule("Analog Input", "62", "6", "", "4") << -1 << "";
    // Five bytes from position 0 would fit into 10, so it is the type's own range of 1 to 4 that
    // refuses this row and not the end check.
    QTest::newRow("AI length 5") << false << 10 << rule("Analog Input", "62", "0", "", "5") << 937 << "";
    QTest::newRow("AI length 0") << false << 10 << rule("Analog Input", "62", "0", "", "0") << 937 << "";
    QTest::newRow("AI empty length") << false << 10 << rule("Analog Input", "62", "0", "", "") << 937 << "";
    QTest::newRow("AI one byte too far") << false << 10 << rule("Analog Input", "62", "7", "", "4") << 436 << "";
    // Type names are matched without regard to case; a type that went unrecognised here would skip
    // the range and pass, since 0 + 5 fits.
    QTest::newRow("AI lower case") << false << 10 << rule("analog input", "62", "0", "", "5") << 937 << "";
    QTest::newRow("AV 5") << false << 10 << rule("Analog Value", "0", "0", "", "5") << 2280 << "";
    QTest::newRow("PIV 5") << false << 10 << rule("Positive Integer Value", "0", "0", "", "5") << 938 << "";
    QTest::newRow("LAV 8") << false << 10 << rule("Large Analog Value", "0", "0", "", "8") << -1 << "";
    QTest::newRow("LAV 9") << false << 10 << rule("Large Analog Value", "0", "0", "", "9") << 939 << "";
    QTest::newRow("MSI 5") << false << 10 << rule("Multi State Input", "0", "0", "", "5") << 2281 << "";
    QTest::newRow("MSV 0") << false << 10 << rule("Multi State Value", "0", "0", "", "0") << 2282 << "";
    QTest::newRow("LSP 2") << false << 10 << rule("Life Safety Point", "0", "0", "", "2") << -1 << "";
    QTest::newRow("LSP 3") << false << 10 << rule("Life Safety Point", "0", "0", "", "3") << 2283 << "";
    QTest::newRow("LSZ 3") << false << 10 << rule("Life Safety Zone", "0", "0", "", "3") << 2284 << "";
    QTest::newRow("Access Door 2") << false << 10 << rule("Access Door", "0", "0", "", "2") << 2285 << "";
    QTest::newRow("Accumulator 5") << false << 10 << rule("Accumulator", "0", "0", "", "5") << 2286 << "";
    QTest::newRow("IV any length that fits") << false << 10 << rule("Integer Value", "0", "0", "", "10") << -1 << "";
    // The end check compares position plus length with the byte count: 1 + 10 = 11 is more than
    // 10, while the row before, 0 + 10, just fits.
    QTest::newRow("IV past the end") << false << 10 << rule("Integer Value", "0", "1", "", "10") << 436 << "";
    // Types without a length range still need a length of at least one byte.
    QTest::newRow("BV empty length") << false << 10 << rule("Binary Value", "0", "9", "", "") << 436 << "";
    QTest::newRow("BV length 0") << false << 10 << rule("Binary Value", "0", "0", "", "0") << 436 << "";
    QTest::newRow("IV length x") << false << 10 << rule("Integer Value", "0", "0", "", "x") << 436 << "";
    QTest::newRow("BV length 1 at the end") << false << 10 << rule("Binary Value", "0", "9", "", "1") << -1 << "";
    // A negative length has its own text. The sum 5 - 2 = 3 lies inside the 10 bytes, so the end
    // check by itself would let the row through.
    QTest::newRow("IV negative length") << false << 10 << rule("Integer Value", "0", "5", "", "-2") << 2287 << "";
    // Binary types and the start bit.
    QTest::newRow("BI without bit") << false << 10 << rule("Binary Input", "0", "0", "", "1") << 435 << "";
    // A binary input is addressed by byte and bit, here the last bit of the last byte. The length
    // of 99 must not reach the end check, or this valid row would be refused.
    QTest::newRow("BI bit 7, length ignored") << false << 10 << rule("Binary Input", "0", "9", "7", "99") << -1 << "";
    QTest::newRow("BI bit 8") << false << 10 << rule("Binary Input", "0", "0", "8", "") << 435 << "";
    QTest::newRow("BI bit x") << false << 10 << rule("Binary Input", "0", "0", "x", "") << 435 << "";
    // Units and positions.
    QTest::newRow("unit 65535") << false << 10 << rule("Analog Input", "65535", "0", "", "2") << -1 << "";
    QTest::newRow("unit 65536") << false << 10 << rule("Analog Input", "65536", "0", "", "2") << 433 << "";
    QTest::newRow("unit empty") << false << 10 << rule("Analog Input", "", "0", "", "2") << 433 << "";
    // Positions count from 0, so 10 bytes allow 0 to 9. The suffix "9" is the byte count less one.
    QTest::newRow("position at the count") << false << 10 << rule("Binary Input", "0", "10", "0", "") << 434 << "9";
    QTest::newRow("position negative") << false << 10 << rule("Binary Input", "0", "-1", "0", "") << 434 << "9";
    QTest::newRow("position empty") << false << 10 << rule("Binary Input", "0", "", "0", "") << 434 << "9";
    // With no input bytes the upper limit becomes 0 - 1 = -1, so even position 0 is refused.
    QTest::newRow("no input bytes") << false << 0 << rule("Binary Input", "0", "0", "0", "") << 434 << "-1";

    // Write grid: no length ranges, the same position, bit and end checks.
    QTest::newRow("AO last 4 bytes") << true << 8 << rule("Analog Out", "0", "4", "", "4") << -1 << "";
    QTest::newRow("AO one byte too far") << true << 8 << rule("Analog Out", "0", "5", "", "4") << 440 << "";
    // A length of 7 would break the 1 to 4 range of an analog type in the read grid. Here it
    // passes because 0 + 7 stays within 8.
    QTest::newRow("AO any length that fits") << true << 8 << rule("Analog Out", "0", "0", "", "7") << -1 << "";
    QTest::newRow("AO negative length") << true << 8 << rule("Analog Out", "0", "0", "", "-1") << 2288 << "";
    QTest::newRow("AO empty length") << true << 8 << rule("Analog Out", "0", "0", "", "") << 440 << "";
    QTest::newRow("BV length 0") << true << 8 << rule("Binary Value", "0", "0", "", "0") << 440 << "";
    QTest::newRow("MSO length x") << true << 8 << rule("Multi State Output", "0", "0", "", "x") << 440 << "";
    // As with binary inputs, a valid start bit makes the length irrelevant, so an empty one is
    // accepted.
    QTest::newRow("BO empty length, bit set") << true << 8 << rule("Binary Out", "0", "7", "3", "") << -1 << "";
    QTest::newRow("BO without bit") << true << 8 << rule("Binary Out", "0", "0", "", "1") << 439 << "";
    QTest::newRow("BO bit 0") << true << 8 << rule("Binary Out", "0", "7", "0", "1") << -1 << "";
    QTest::newRow("write unit") << true << 8 << rule("Analog Out", "-1", "0", "", "4") << 437 << "";
    QTest::newRow("write position") << true << 8 << rule("Analog Out", "0", "8", "", "1") << 438 << "7";

    // Extreme stored values: refused, without a sum that overflows (the
    // sanitizer build aborts on one).
    QTest::newRow("write length INT64_MAX")
        << true << 8 << rule("Integer Value", "0", "2", "", "9223372036854775807") << 440 << "";
    // The position is refused before the length is looked at, hence 438 and the limit 8 - 1 = 7,
    // and the two huge values are never added.
    QTest::newRow("write position INT64_MAX")
        << true << 8 << rule("Binary Value", "0", "9223372036854775807", "", "9223372036854775807") << 438 << "7";
    QTest::newRow("write length INT64_MIN")
        << true << 8 << rule("Integer Value", "0", "0", "", "-9223372036854775808") << 2288 << "";
    // The limit shown is the count less one, -2147483648 - 1 = -2147483649. That lies outside a
    // 32-bit int, so the subtraction has to be done in a wider type.
    QTest::newRow("read count INT_MIN")
        << false << int(INT_MIN) << rule("Analog Input", "0", "0", "", "2") << 434 << "-2147483649";
    QTest::newRow("write count INT_MIN")
        << true << int(INT_MIN) << rule("Analog Out", "0", "0", "", "4") << 438 << "-2147483649";
}

void TestBacnetObjects::checks()
{
    QFETCH(bool, write);
    QFETCH(int, bytes);
    QFETCH(QStringList, row);
    QFETCH(int, text);
    QFETCH(QString, suffix);
    // The other direction has no bytes: a row there would fail.
    const TableData rules = write ? writeOnly(row) : readOnly(row);
    const auto e = mapping::checkBacnetRules(rules, {3, write ? 0 : bytes, write ? bytes : 0});
    if (text < 0) {
        QVERIFY2(!e, e ? qPrintable(e->message()) : "");
        return;
    }
    QVERIFY(e);
    QCOMPARE(e->textNumber, text);
    QCOMPARE(e->where.row, 1);
    QCOMPARE(e->message(), "Error row 1" + LangText::defaultText(text) + suffix);
}

void TestBacnetObjects::checkOrderAndEnd()
{
    // The first failing row is reported with its number; rows after the first
    // empty data type are neither checked nor kept.
    TableData rules{{Rows{rule("Analog Input", "1", "0", "", "2"), rule("Analog Input", "1", "0", "", "9"),
                          rule("Analog Input", "x", "0", "", "9")},
                     Rows{}}};
    // Row 1 is fine with 0 + 2 bytes out of 4. Row 2 breaks both the length range and the end of
    // the data, and the range is reported. Row 3 has an unreadable unit, which must stay
    // unreported because row 2 comes first.
    QCOMPARE(messageOf(rules, 4, 0),
             QString("Error row 2!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and 4"));
    // A type made of spaces counts as empty. Row 2 now ends the list, so its length of 9 and the
    // bad unit in row 3 no longer matter.
    rules.groups[0][1][0] = " ";
    QCOMPARE(messageOf(rules, 4, 0), QString());
    // The read grid is checked before the write grid; inside a row the unit
    // comes before the position.
    rules.groups[0] = Rows{rule("Analog Input", "70000", "9", "", "2")};
    // This row is wrong twice, as the slave has no output bytes for position 0 either. It stays
    // hidden as long as the read grid has an error of its own.
    rules.groups[1] = Rows{rule("Analog Out", "x", "0", "", "4")};
    QCOMPARE(messageOf(rules, 4, 0), "Error row 1" + LangText::defaultText(433));
    // With the read grid empty the write row is reached. The unit text 437 appears rather than the
    // position text 438, so the order inside a row is the same in both grids.
    rules.groups[0].clear();
    QCOMPARE(messageOf(rules, 4, 0), "Error row 1" + LangText::defaultText(437));
}

void TestBacnetObjects::writeLengthOnChoice_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("length");  // -1: none
    // The argument true selects the types of the write grid. The lengths below are matched to them
    // by index, so a type added or moved in that list needs the same change here.
    const QStringList types = mapping::bacnetObjectTypeNames(true);
    const QList<int> lengths = {4, 4, 1, 1, 4, 8, 4, 4, 4, 1};
    // Must come before the loop: a failed comparison returns, so lengths[i] is not read past its
    // end when the two lists differ in size.
    QCOMPARE(types.size(), lengths.size());
    for (int i = 0; i < types.size(); ++i)
        QTest::newRow(qPrintable(types[i])) << types[i] << lengths[i];
    QTest::newRow("upper case") << "BINARY VALUE" << 1;
    QTest::newRow("lower case") << "large analog value" << 8;
    // Being a valid type of the read grid is not enough; the lookup covers write types and gives
    // no length for this one.
    QTest::newRow("a read type") << "Analog Input" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestBacnetObjects::writeLengthOnChoice()
{
    QFETCH(QString, type);
    QFETCH(int, length);
    // The function returns no value when the grid has nothing to fill in. The -1 stands for that
    // in the table and is not a length it returns.
    QCOMPARE(mapping::bacnetWriteLength(type).value_or(-1), length);
}

void TestBacnetObjects::units_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("62") << qint64(62) << "degrees-Celsius";
    QTest::newRow("0") << qint64(0) << "square-meters";
    QTest::newRow("51") << qint64(51) << "housepower";
    QTest::newRow("77") << qint64(77) << "feet-per-meters";
    QTest::newRow("103") << qint64(103) << "radiants";
    QTest::newRow("166") << qint64(166) << "meters-per-second-per-second";
    QTest::newRow("236") << qint64(236) << "minutes-per-degree-kelvin";
    // The names end at 236. Numbers past that and negative ones give "unknown" rather than an
    // index outside the table.
    QTest::newRow("237") << qint64(237) << "unknown";
    QTest::newRow("999") << qint64(999) << "unknown";
    QTest::newRow("-1") << qint64(-1) << "unknown";
}

void TestBacnetObjects::units()
{
    QFETCH(qint64, number);
    QFETCH(QString, name);
    QCOMPARE(engunits::Desc_Unit(number), name);
}

void TestBacnetObjects::unitTable()
{
    // 23 categories over texts 473-709, each number 0-236 exactly once, and
    // the picker's round trip: every listed unit is named by its own text.
    const QList<engunits::Category>& cats = engunits::categories();
    QCOMPARE(cats.size(), 23);
    QSet<int> seen;
    int next = 473;
    for (int c = 0; c < cats.size(); ++c) {
        // The 23 captions take texts 450 to 472, directly before the unit names, which start at
        // 473.
        QCOMPARE(cats[c].caption, 450 + c);
        // Each category's names must start where the previous category's ended. A gap or overlap
        // would shift the names of all later categories.
        QCOMPARE(cats[c].firstName, next);
        for (int i = 0; i < cats[c].numbers.size(); ++i) {
            const int n = cats[c].numbers[i];
            QVERIFY(!seen.contains(n));
            seen.insert(n);
            // Text numbers follow the order of the listing, not the unit numbers. The unit at
            // index i of a category is named by its first text plus i, whatever its number is.
            QCOMPARE(engunits::nameText(n), next + i);
        }
        next += int(cats[c].numbers.size());
    }
    // 473 + 237 names = 710, the first text number after the table.
    QCOMPARE(next, 710);
    QCOMPARE(seen.size(), 237);
    QCOMPARE(*std::max_element(seen.begin(), seen.end()), 236);
    QCOMPARE(engunits::unitNumberOf(" 62 "), qint64(62));
    // Text with trailing characters is not read as 6. The -1 is a number that Desc_Unit() names
    // "unknown", so it can't be confused with a listed unit.
    QCOMPARE(engunits::unitNumberOf("6x"), qint64(-1));
}

void TestBacnetObjects::rowsOfASlave()
{
    Device d = slave(12, "M", 8, 8);
    d.BACnet_Object_Read_List = {bacnetRule("Analog Input", "62", "0", "", "2", "temp")};
    const TableData rows = listfiles::bacnetRows(d);
    QCOMPARE(rows.groups.size(), 2);
    // The device's own ID, 12, is put in as the third column, which the stored rule lacks.
    // value(0) yields an empty list if the row is missing, so the comparison fails instead of
    // asserting.
    QCOMPARE(rows.groups[0].value(0),
             (QStringList{"Analog Input", "62", "12", "0", "", "2", "N", "temp"}));
    QVERIFY(rows.groups[1].isEmpty());

    // Back from a grid: up to the first row without a data type.
    TableData grid{{Rows{rule("Binary Input", "1", "0", "3", ""), rule("", "", "", "", ""),
                         rule("Analog Input", "1", "0", "", "2")},
                    Rows{rule("Analog Out", "1", "0", "", "4", "out")}}};
    // Both lists are replaced, so the "temp" rule from above is gone. The grid rows name slave 3
    // while the device is 12; that column is dropped on the way back and does not affect which
    // rows are kept.
    listfiles::setBacnetRows(d, grid);
    QCOMPARE(d.BACnet_Object_Read_List, (QList<TBACnet_Rule>{bacnetRule("Binary Input", "1", "0", "3", "")}));
    QCOMPARE(d.BACnet_Object_Write_List, (QList<TBACnet_Rule>{bacnetRule("Analog Out", "1", "0", "", "4", "out")}));
}

void TestBacnetObjects::mapLines()
{
    // Instances as the device numbers its objects: read rows 1 … R, write rows
    // R+1 …, whatever their type; a type the device lacks has no instance.
    TableData rows{{Rows{rule("Binary Input", "95", "0", "0", ""), rule("Analog Input", "62", "1", "", "2"),
                         rule("Something", "62", "1", "", "2")},
                    Rows{rule("ANALOG OUT", "300", "0", "", "4"), rule("Binary Value", "x", "0", "", "1")}}};
    const QList<bacnetmap::Line> lines = bacnetmap::lines(rows);
    QCOMPARE(lines.size(), 5);
    QStringList instances, units, directions;
    for (const auto& l : lines) {
        instances << l.Instance;
        units << l.Unit_Var;
        directions << l.Read_Write;
    }
    QCOMPARE(instances, (QStringList{"1", "2", "", "4", "5"}));
    QCOMPARE(units, (QStringList{"no-units", "degrees-Celsius", "degrees-Celsius", "unknown (300)", "unknown (x)"}));
    QCOMPARE(directions, (QStringList{"Read", "Read", "Read", "Write", "Write"}));
    QCOMPARE(lines[3].Type_Var, QString("ANALOG OUT"));
    QVERIFY(bacnetmap::lines({{Rows{}, Rows{}}}).isEmpty());
}

void TestBacnetObjects::mapBytes()
{
    const QList<bacnetmap::Line> lines = {
        {"Room temperatur", "1", "Analog Input", "degrees-Celsius", "Read"},
        {"a;b \"c\"", "2", "Binary Value", "unknown (300)", "Write"},
        {"two\nlines", "", "Odd", "percent", "Read"},
        {"Caf\u00e9", "3", "Analog Out", "no-units", "Write"},
    };
    const QByteArray expected =
        "Var Description; Istance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n"
        "Room temperatur; 1; Analog Input; degrees-Celsius;Read;\r\n"
        "\"a;b \"\"c\"\"\"; 2; Binary Value; unknown (300);Write;\r\n"
        "\"two\nlines\"; ; Odd; percent;Read;\r\n"
        "Caf\xe9; 3; Analog Out; no-units;Write;\r\n";
    QCOMPARE(bacnetmap::bytes(lines), expected);
    QCOMPARE(bacnetmap::bytes({}),
             QByteArray("Var Description; Istance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n"));
}

// The description field as the CSV holds it: characters Windows-1252 cannot
// hold become one "?" each; a text a spreadsheet would take for a formula
// gets an apostrophe (after the 16-character cut, before quoting).
void TestBacnetObjects::mapDescription_data()
{
    QTest::addColumn<QString>("mnemonic");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("z with dot above") << QString::fromUtf8("Zawór ż") << QByteArray("Zaw\xf3r ?");
    QTest::newRow("outside the BMP, one ?") << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("euro sign kept") << QString::fromUtf8("5 €") << QByteArray("5 \x80");
    // Byte 0x80 is the euro sign in Windows-1252, so the control character U+0080 can't be passed
    // through as the same byte value.
    QTest::newRow("control without a code") << QString(QChar(0x0080)) + "x" << QByteArray("?x");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "x" << QByteArray("?x");
    QTest::newRow("formula") << "=1+2" << QByteArray("'=1+2");
    QTest::newRow("plus") << "+49 line" << QByteArray("'+49 line");
    QTest::newRow("minus") << "-5 degrees" << QByteArray("'-5 degrees");
    QTest::newRow("at") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
    QTest::newRow("tab") << "\tx" << QByteArray("'\tx");
    // The carriage return triggers both rules. The apostrophe is added first and so ends up inside
    // the quotes.
    QTest::newRow("carriage return, quoted") << "\rx" << QByteArray("\"'\rx\"");
    QTest::newRow("formula with semicolon, quoted") << "=A1;B1" << QByteArray("\"'=A1;B1\"");
    QTest::newRow("formula after the cut") << "0123456789abcdef=x" << QByteArray("0123456789abcdef");
    // The 18 characters are cut to 16 and then gain the apostrophe, so the field is 17 long.
    // Adding it before the cut would lose the final "f".
    QTest::newRow("apostrophe after the cut") << "=123456789abcdefgh" << QByteArray("'=123456789abcdef");
    QTest::newRow("minus inside") << "a-b" << QByteArray("a-b");
}

void TestBacnetObjects::mapDescription()
{
    QFETCH(QString, mnemonic);
    QFETCH(QByteArray, field);
    const TableData rows = readOnly(rule("Analog Input", "62", "0", "", "4", mnemonic));
    const QByteArray bytes = bacnetmap::bytes(bacnetmap::lines(rows));
    const QByteArray line = bytes.mid(bytes.indexOf("\r\n") + 2);
    QCOMPARE(line, field + "; 1; Analog Input; degrees-Celsius;Read;\r\n");
}

void TestBacnetObjects::mapFromFile()
{
    QTemporaryDir dir;
    // Without the file: the header line only.
    QCOMPARE(generated::make(bacnetmap::generatedFile(), config::Configuration(dir.path(), 7)).value(),
             QByteArray("Var Description; Istance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n"));

    // Every row of the file in file order, also rows naming no slave and rows
    // after one without a type; descriptions cut to 16 characters.
    QVERIFY(xmlio::writeFileAtomically(
        dir.filePath("BACnet_SetAccess.xml"),
        "<BACnet_to_Modbus><BACnet_in_Read>"
        "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"\" Length=\"2\" "
        "Swap=\"N\" Mnemonic=\"Boiler temperature 1\"/>"
        "<row Data_Type=\"\" Eng_Unit=\"98\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"\" Length=\"2\" Mnemonic=\"\"/>"
        "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"77\" Position=\"2\" Bit=\"1\" Length=\"\" "
        "Swap=\"N\" Mnemonic=\"Pump\"/>"
        "</BACnet_in_Read><BACnet_in_Write>"
        "<row Data_Type=\"Analog Out\" Eng_Unit=\"300\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"\" Length=\"4\" "
        "Swap=\"Y\" Mnemonic=\"Set;point\"/>"
        "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.201-->"));
    const Result<QByteArray> map = generated::make(bacnetmap::generatedFile(), config::Configuration(dir.path(), 7));
    QVERIFY(map.ok());
    QCOMPARE(*map, QByteArray("Var Description; Istance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n"
                                   "Boiler temperatu; 1; Analog Input; degrees-Celsius;Read;\r\n"
                                   "; ; ; percent;Read;\r\n"
                                   "Pump; 3; Binary Input; no-units;Read;\r\n"
                                   "\"Set;point\"; 4; Analog Out; unknown (300);Write;\r\n"));

    // The step writes the same bytes; a broken file is an error naming it.
    AppState state(7, QString());
    state.setConfigDir(dir.path());
    ScriptedPrompter prompter;
    QVERIFY(generated::save(bacnetmap::generatedFile(), state.configuration(), {}, dir.filePath("map.csv"), prompter));
    QCOMPARE(readAll(dir.filePath("map.csv")), *map);
    // The user is told which file was written.
    QCOMPARE(prompter.lastKind(), QString("information"));
    QVERIFY(prompter.lastText().contains(QDir::toNativeSeparators(dir.filePath("map.csv"))));
    QVERIFY(xmlio::writeFileAtomically(dir.filePath("BACnet_SetAccess.xml"), "<BACnet_to_Modbus><BACnet_in"));
    QVERIFY(!generated::make(bacnetmap::generatedFile(), config::Configuration(dir.path(), 7)).ok());
    QVERIFY(!generated::save(bacnetmap::generatedFile(), state.configuration(), {}, dir.filePath("map.csv"), prompter));
    QCOMPARE(prompter.lastKind(), QString("error"));
    QVERIFY(prompter.lastText().contains("BACnet_SetAccess.xml"));
    QCOMPARE(readAll(dir.filePath("map.csv")), *map);
}

void TestBacnetObjects::networkCheck()
{
    // The network's OK checks every slave's rules in network order, naming
    // the slave above the rule editor's message.
    QList<Device> devices = {slave(3, "First", 4, 4), slave(9, "Second", 2, 0)};
    devices[0].BACnet_Object_Read_List = {bacnetRule("Analog Input", "62", "0", "", "4")};
    devices[1].BACnet_Object_Write_List = {bacnetRule("Analog Out", "62", "0", "", "4")};
    devices[1].BACnet_Object_Read_List = {bacnetRule("Binary Input", "62", "1", "0", ""),
                                          bacnetRule("Analog Input", "62", "1", "", "2")};
    Result<void> r = checkNetwork(7, devices);
    QCOMPARE(errorText(r), QString("BACnet objects of the device \"Second\" (PROFIBUS ID 9):\n"
                                  "Error row 2!! [BACnet in Read] Too many bytes to save starting from the "
                                  "Position indicate"));
    devices[1].BACnet_Object_Read_List.removeLast();
    r = checkNetwork(7, devices);
    QCOMPARE(errorText(r), QString("BACnet objects of the device \"Second\" (PROFIBUS ID 9):\n"
                                  "Error row 1!! [BACnet in Write] Position must be between 0 and -1"));
    devices[1].BACnet_Object_Write_List.clear();
    QVERIFY(checkNetwork(7, devices).ok());
    // Other types carry no BACnet lists to check.
    devices[0].BACnet_Object_Read_List[0].Length = "9";
    QVERIFY(checkNetwork(2, devices).ok());
    QVERIFY(!checkNetwork(7, devices).ok());
}

void TestBacnetObjects::cliCheck()
{
    QTemporaryDir dir;
    QVERIFY(pargen::write(config::Configuration(dir.path(), 7), pargen::defaults(7, true)));
    AppState state(7, QString());
    state.setConfigDir(dir.path());
    state.set_files();
    ProfibusNetwork net(7);
    net.Devices = {slave(3, "First", 4, 4), slave(9, "Second", 2, 2)};
    net.Devices[1].BACnet_Object_Read_List = {bacnetRule("Analog Input", "62", "0", "", "2")};
    QVERIFY(net.Salva_XML(state.configuration()));
    QVERIFY(writeStandInGsd(dir.path(), net.Devices[0].Nome_GDS));
    CliRun r = runPragmorCli({"check", dir.path(), "--type", "7"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QString("OK\n"));

    net.Devices[1].BACnet_Object_Read_List[0].Position = "1";
    QVERIFY(net.Salva_XML(state.configuration()));
    r = runPragmorCli({"check", dir.path(), "--type", "7"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString("BACnet objects of the device \"Second\" (PROFIBUS ID 9):\nError row 1") +
                        LangText::defaultText(436) + "\n");
}

void TestBacnetObjects::cliBacnetCsv()
{
    QTemporaryDir dir;
    AppState state(7, QString());
    state.setConfigDir(dir.path());
    state.set_files();
    ProfibusNetwork net(7);
    net.Devices = {slave(3, "First", 8, 8), slave(9, "Second", 8, 8)};
    net.Devices[0].BACnet_Object_Read_List = {bacnetRule("Analog Input", "62", "0", "", "2", "T1")};
    net.Devices[1].BACnet_Object_Read_List = {bacnetRule("Binary Input", "95", "0", "1", "", "B1")};
    net.Devices[0].BACnet_Object_Write_List = {bacnetRule("Analog Out", "98", "0", "", "4", "O1")};
    QVERIFY(net.Salva_XML(state.configuration()));

    const QString out = dir.filePath("out.csv");
    CliRun r = runPragmorCli({"bacnet-csv", dir.path(), "--out", out});
    QCOMPARE(r.code, 0);
    QCOMPARE(readAll(out), QByteArray("Var Description; Istance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n"
                                       "T1; 1; Analog Input; degrees-Celsius;Read;\r\n"
                                       "B1; 2; Binary Input; no-units;Read;\r\n"
                                       "O1; 3; Analog Out; percent;Write;\r\n"));

    QCOMPARE(runPragmorCli({"bacnet-csv", dir.path()}).code, 2);
    QCOMPARE(runPragmorCli({"bacnet-csv", "--out", out}).code, 2);
    QCOMPARE(runPragmorCli({"bacnet-csv", dir.filePath("nowhere"), "--out", out}).code, 2);
    QCOMPARE(runPragmorCli({"bacnet-csv", dir.path(), "--out", dir.filePath("no/such/folder/x.csv")}).code, 2);
    QVERIFY(xmlio::writeFileAtomically(dir.filePath("BACnet_SetAccess.xml"), "<BACnet_to_Modbus"));
    r = runPragmorCli({"bacnet-csv", dir.path(), "--out", out});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains("BACnet_SetAccess.xml"));
}

// Starts the tests with a QCoreApplication, so no display is needed. The class is declared in this
// source file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TestBacnetObjects)
#include "tst_bacnetobjects.moc"
