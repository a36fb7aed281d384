// The IEC 61850 variable table: the rules of OK in their order with their
// messages, the texts the check and the compiler read alike, and the
// per-slave rows of a device.

#include <QtTest>

#include "app/langtext.h"
#include "mapping/tables.h"
#include "profibus/listfiles.h"

using namespace mapping;
namespace col = mapping::iec61850;

namespace {

// One variable: Enable, Name, Type, Length, ReadOnly, Position, StartBit,
// Conversion, Molt. Factor (the other columns stay empty).
QStringList variable(const QString& enable, const QString& name, const QString& type, const QString& length,
                     const QString& readOnly, const QString& position, const QString& startBit = QString(),
                     const QString& conversion = QStringLiteral("None"),
                     const QString& factor = QStringLiteral("None"))
{
    // All 13 cells must exist before the assignments, because indexing a QStringList does not make
    // it grow.
    QStringList cells(13);
    cells[col::Enable] = enable;
    cells[col::Name] = name;
    cells[col::Type] = type;
    cells[col::Length] = length;
    cells[col::ReadOnly] = readOnly;
    // The same ID as the slave in slaveContext(); positionFromTheRowsSlave() replaces this cell to
    // reach other slaves.
    cells[col::Slave] = QStringLiteral("5");
    cells[col::Position] = position;
    cells[col::StartBit] = startBit;
    cells[col::Conversion] = conversion;
    cells[col::MultiplicationFactor] = factor;
    return cells;
}

// The slave being edited: 10 input bytes, 4 output bytes.
CheckContext slaveContext()
{
    CheckContext ctx;
    ctx.type = 14;
    // ID, input bytes, output bytes. Read-only variables are measured against the 10 input bytes,
    // positions 0 to 9, and writable ones against the 4 output bytes, positions 0 to 3.
    ctx.slave = SlaveBytes{5, 10, 4};
    ctx.slaves = {*ctx.slave};
    return ctx;
}

// checkTable gives at most one error, the first it meets. Turning no error into "OK" lets one
// string comparison cover both outcomes.
QString messageOf(const Rows& rows, const CheckContext& ctx)
{
    TableData data;
    data.groups = {rows};
    const auto e = checkTable(iec61850VariablesSpec(), data, ctx);
    return e ? e->message() : QStringLiteral("OK");
}

// Builds the expected message from its parts, with rows counted from 1. For text 1430 the suffix
// is the highest position allowed, so error(1, 1430, "9") belongs to a slave with 10 input bytes.
QString error(int row, int text, const QString& suffix = QString())
{
    return LT(1429) + QString::number(row) + LT(text) + suffix;
}

}  // namespace

// check() runs the OK rules over the rows of check_data(); the other tests cover the text-to-code
// functions and the conversion between a device's list and table rows. No widget is involved, so
// the program runs without a GUI.
class TestIec61850Variables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // Each row breaks one rule, or two where the order of the rules is the point, and keeps the
    // other cells valid so that the message can have one cause only.
    void check_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("expected");
        const QString Y = QStringLiteral("Y"), N = QStringLiteral("N");
        const auto ok = QStringLiteral("OK");
        // Nothing in a disabled row is checked: the position 9999, the empty type and the factor
        // "abc" all pass.
        QTest::newRow("disabled row kept as typed")
            << Rows{variable(N, "v", "", "", N, "9999", "", "", "abc")} << ok;
        QTest::newRow("empty enable is disabled") << Rows{variable("", "v", "", "", N, "9999")} << ok;
        // Two bytes from position 8 take bytes 8 and 9, the last of the ten.
        QTest::newRow("read-only int ending at the last input byte") << Rows{variable(Y, "v", "Int", "2", Y, "8")} << ok;
        // Its second byte would lie past the slave's ten input bytes.
        QTest::newRow("read-only int at the last input byte")
            << Rows{variable(Y, "v", "Int", "2", Y, "9")}
            << LT(1429) + "1!! 2 bytes from Position 9 do not fit in the 10 input bytes of slave 5";
        // Here the start itself lies outside, which gives the message with the highest position,
        // 9. A start inside the range whose length runs over gives the other message, about bytes
        // that do not fit.
        QTest::newRow("read-only beyond the input bytes")
            << Rows{variable(Y, "v", "Int", "2", Y, "10")} << error(1, 1430, "9");
        // Position 8 passes only because "y" selects the 10 input bytes; as a writable variable it
        // would be refused beyond 3.
        QTest::newRow("read-only in any letter case") << Rows{variable(Y, "v", "Int", "2", "y", "8")} << ok;
        QTest::newRow("writable beyond the output bytes")
            << Rows{variable(Y, "v", "Int", "2", N, "4")} << error(1, 1430, "3");
        QTest::newRow("writable ending at the last output byte") << Rows{variable(Y, "v", "Int", "2", N, "2")} << ok;
        QTest::newRow("writable int at the last output byte")
            << Rows{variable(Y, "v", "Int", "2", N, "3")}
            << LT(1429) + "1!! 2 bytes from Position 3 do not fit in the 4 output bytes of slave 5";
        // A bit takes one byte, so the last output byte is still a valid place for it.
        QTest::newRow("writable bit of the last output byte")
            << Rows{variable(Y, "v", "Digital (Bit)", "1", N, "3", "7")} << ok;
        // An empty, a negative and a non-numeric position all give the same message as one that is
        // too high.
        QTest::newRow("empty position") << Rows{variable(Y, "v", "Int", "2", N, "")} << error(1, 1430, "3");
        QTest::newRow("negative position") << Rows{variable(Y, "v", "Int", "2", N, "-1")} << error(1, 1430, "3");
        QTest::newRow("position not a number") << Rows{variable(Y, "v", "Int", "2", N, "1a")} << error(1, 1430, "3");
        // Position and type are both wrong; the position is reported, so it is checked first.
        QTest::newRow("position before type") << Rows{variable(Y, "v", "", "", N, "99")} << error(1, 1430, "3");
        QTest::newRow("empty type") << Rows{variable(Y, "v", "", "2", N, "0")} << error(1, 1448);
        QTest::newRow("blank type") << Rows{variable(Y, "v", "  ", "2", N, "0")} << error(1, 1448);
        QTest::newRow("float of 2 bytes") << Rows{variable(Y, "v", "Float", "2", N, "0")} << error(1, 1450);
        QTest::newRow("float of 4 bytes") << Rows{variable(Y, "v", "Float", "4", N, "0")} << ok;
        QTest::newRow("int of 3 bytes") << Rows{variable(Y, "v", "Int", "3", N, "0")} << error(1, 1451);
        QTest::newRow("int without length") << Rows{variable(Y, "v", "Int", "", N, "0")} << error(1, 1451);
        QTest::newRow("int of 4 bytes") << Rows{variable(Y, "v", "Int", "4", N, "0")} << ok;
        // The start bit is filled in so that only the length of 2 can be at fault.
        QTest::newRow("bit of 2 bytes") << Rows{variable(Y, "v", "Digital (Bit)", "2", N, "0", "3")}
                                       << error(1, 1449);
        QTest::newRow("bit without start bit") << Rows{variable(Y, "v", "Digital (Bit)", "1", N, "0")}
                                              << error(1, 1438);
        QTest::newRow("bit with start bit") << Rows{variable(Y, "v", "Digital (Bit)", "1", N, "0", "7")} << ok;
        QTest::newRow("int needs no start bit") << Rows{variable(Y, "v", "Int", "1", N, "0")} << ok;
        // An empty conversion is refused: the cell must say "None" when no conversion is wanted.
        QTest::newRow("no conversion") << Rows{variable(Y, "v", "Int", "1", N, "0", "", "")} << error(1, 1439);
        // The check does not compare the conversion with the type, so "Int to Float" is accepted
        // on a variable that is a Float already.
        QTest::newRow("int to float on a float") << Rows{variable(Y, "v", "Float", "4", N, "0", "", "Int to Float")}
                                                << ok;
        QTest::newRow("factor with a comma") << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", "0,5")} << ok;
        QTest::newRow("factor with a point") << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", "0.5")} << ok;
        QTest::newRow("negative factor") << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", "-12.25")} << ok;
        // "None" is recognised in any letter case and with blanks around it.
        QTest::newRow("factor NONE") << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", " NONE ")} << ok;
        QTest::newRow("factor none") << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", "none")} << ok;
        QTest::newRow("factor not a number")
            << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", "half")} << error(1, 1440);
        QTest::newRow("factor empty") << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", "")} << error(1, 1440);
        // Only plain decimal notation is accepted, although 1e3 is a number to most parsers.
        QTest::newRow("factor with exponent")
            << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", "1e3")} << error(1, 1440);
        QTest::newRow("factor with two separators")
            << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", "1,000.5")} << error(1, 1440);
        // A 1 followed by 40 zeros is well formed, but a float ends at about 3.4e38.
        QTest::newRow("factor beyond a float")
            << Rows{variable(Y, "v", "Int", "1", N, "0", "", "None", "1" + QString(40, '0'))} << error(1, 1440);
        QTest::newRow("second row reported")
            << Rows{variable(Y, "a", "Int", "1", N, "0"), variable(Y, "b", "Float", "1", N, "0")}
            << error(2, 1450);
        // Rows are checked one after the other, each through all its rules. Were each rule run
        // over all rows instead, the missing type in row 2 could be reported first.
        QTest::newRow("first failing row wins")
            << Rows{variable(Y, "a", "Int", "3", N, "0"), variable(Y, "b", "", "1", N, "0")} << error(1, 1451);
        // The blank name in row 2 ends the list, so the several errors of row 3 are never reached.
        QTest::newRow("rows after an empty name are not checked")
            << Rows{variable(Y, "a", "Int", "1", N, "0"), variable(Y, " ", "Int", "1", N, "0"),
                    variable(Y, "c", "", "", N, "99")}
            << ok;
    }
    void check()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, expected);
        QCOMPARE(messageOf(rows, slaveContext()), expected);
    }

    // Without a selected slave (a stored file), the row's own slave gives the
    // byte counts.
    void positionFromTheRowsSlave()
    {
        // ctx.slave stays unset, which makes the check look up the row's Slave cell in ctx.slaves.
        CheckContext ctx;
        ctx.type = 14;
        ctx.slaves = {{5, 10, 4}, {6, 2, 20}};
        QStringList row = variable("Y", "v", "Int", "1", "N", "10");
        // Position 10 would fit the 10 input bytes no better, but a writable variable is measured
        // against the 4 output bytes, hence the limit 3. Slave 6 below has 20 output bytes and
        // takes the same position.
        QCOMPARE(messageOf({row}, ctx), error(1, 1430, "3"));
        row[col::Slave] = "6";
        QCOMPARE(messageOf({row}, ctx), QStringLiteral("OK"));
        row[col::Slave] = "7";
        // Slave 7 is not in the list and counts as having no bytes, so the highest position
        // becomes 0 - 1 = -1 and no position can pass.
        QCOMPARE(messageOf({row}, ctx), error(1, 1430, "-1"));
    }

    // Letter case does not matter, and whatever is neither Float nor Digital (Bit), the empty text
    // included, gets the integer code.
    void codes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<quint32>("code");
        QTest::newRow("Float") << "Float" << col::kFloat;
        QTest::newRow("FLOAT") << "FLOAT" << col::kFloat;
        QTest::newRow("digital") << "digital (bit)" << col::kDigital;
        QTest::newRow("Int") << "Int" << col::kInteger;
        QTest::newRow("empty") << "" << col::kInteger;
        QTest::newRow("other") << "Double" << col::kInteger;
    }
    void codes()
    {
        QFETCH(QString, type);
        QFETCH(quint32, code);
        QCOMPARE(col::typeCode(type), code);
    }

    // The expected factors are exact in binary, so comparing floats for equality is sound here.
    void factors()
    {
        QCOMPARE(col::moltFactor("0,5"), std::optional<float>(0.5f));
        QCOMPARE(col::moltFactor(" 2.25 "), std::optional<float>(2.25f));
        QCOMPARE(col::moltFactor("None"), std::optional<float>(1.0f));
        // An empty factor reads as 1 here, whereas check() refuses it with text 1440; the
        // conversion is more lenient than the dialog.
        QCOMPARE(col::moltFactor(""), std::optional<float>(1.0f));
        // An exponent and "inf" give no value at all, in line with the check, which refuses the
        // exponent too.
        QCOMPARE(col::moltFactor("1E2"), std::nullopt);
        QCOMPARE(col::moltFactor("inf"), std::nullopt);
        QCOMPARE(col::conversionCode("int to float"), quint16(1));
        QCOMPARE(col::conversionCode("Float to Int"), quint16(2));
        QCOMPARE(col::conversionCode("None"), quint16(0));
    }

    // The device's list as rows and back: what the editor hands back replaces
    // the list up to the first row without a name.
    void slaveRowsRoundTrip()
    {
        Device d;
        d.ID = 9;
        TIEC61850_Server a;
        a.Enable = "Y";
        a.Name = "temp";
        a.DataType = "Float";
        a.Length = "4";
        // The comma must survive as typed: the rows carry the factor as text and do not normalise
        // it.
        a.MoltFactor = "0,1";
        a.Mnemonic = "boiler";
        TIEC61850_Server b = a;
        b.Name = "level";
        d.IEC61850_Server_List = {a, b};
        const TableSpec& spec = iec61850VariablesSpec();
        TableData data = listfiles::slaveRows(spec, d);
        QCOMPARE(data.groups.size(), 1);
        QCOMPARE(data.groups[0].size(), 2);
        // The list entries were given no slave; the cell is filled from the device's ID.
        QCOMPARE(data.groups[0][0][col::Slave], QStringLiteral("9"));
        QCOMPARE(data.groups[0][0][col::MultiplicationFactor], QStringLiteral("0,1"));

        Device back = d;
        // Emptied first, so that whatever the list holds afterwards came from the rows.
        back.IEC61850_Server_List.clear();
        listfiles::setSlaveRows(spec, back, data);
        QCOMPARE(back.IEC61850_Server_List, d.IEC61850_Server_List);

        // A grid: the rows, an empty name, a row below it.
        data.groups[0].insert(1, QStringList(13));
        // The rows are now "temp", an empty one and "level". Reading stops at the empty name, so
        // "level" is dropped although it has a name, and the longer list from before is replaced,
        // not merged.
        listfiles::setSlaveRows(spec, back, data);
        QCOMPARE(back.IEC61850_Server_List, QList<TIEC61850_Server>{a});
    }
};

QTEST_GUILESS_MAIN(TestIec61850Variables)
#include "tst_iec61850variables.moc"
