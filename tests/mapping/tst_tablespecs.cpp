// What every table file shares, over every registered table declaration: a stored
// file reads and writes back to the same bytes, the first empty key ends a
// table, a missing attribute reads as its column says, and the check stops
// at the first failing row with its own message.

#include <QFile>
#include <QtTest>

#include "app/langtext.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"
#include "xml/xmldoc.h"
#include "xml/xmltree.h"

using namespace mapping;

namespace {

// Gives an empty array when the file cannot be opened, so a missing fixture looks the same as an
// empty one. PRAGMOR_FIXTURES_DIR has to be a string literal, because it is joined to the name
// pattern at compile time.
QByteArray fixture(const QString& id)
{
    QFile f(QStringLiteral(PRAGMOR_FIXTURES_DIR "/%1.xml").arg(id));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of a file; for a table with one element per slave, the rows of
// its first slave element.
TableData parseFixture(const TableSpec& spec, const QByteArray& bytes)
{
    const Result<xmlio::TreeDocument> l = xmlio::parseTree(bytes, spec.fileName);
    if (!l.ok())
        return TableData{};
    if (!spec.repeat.isEmpty())
        return nestedFrom(spec, l->root).value(0);
    return rowsFrom(spec, l->root);
}

// The way back from parseFixture: for a repeating spec the single TableData is wrapped in a list,
// so the document has exactly one slave to write.
QByteArray write(const TableSpec& spec, const TableData& data)
{
    return spec.repeat.isEmpty() ? writeTable(spec, data) : writeNested(spec, {data});
}

// A context in which every slave address exists with the largest data.
CheckContext roomyContext(const TableSpec& spec)
{
    CheckContext ctx;
    ctx.type = spec.types().value(0);
    for (int id = 0; id <= 126; ++id)
        ctx.slaves.append({id, 244, 244});
    ctx.slave = SlaveBytes{3, 244, 244};
    ctx.bacnetType = 0;
    return ctx;
}

}  // namespace

class TestTableSpecs : public QObject {
    Q_OBJECT
private slots:
    // The texts must be in place before any row runs, because checkStopsAtFirstFailure builds its
    // expected messages from them.
    void initTestCase() { LangText::fillDefaults(); }

    // Qt Test does not run a slot whose name ends in _data as a test of its own, so this can sit
    // among the slots and serve all of them.
    void specs_data()
    {
        QTest::addColumn<QString>("id");
        for (const TableSpec* s : allTableSpecs())
            QTest::newRow(qPrintable(s->id)) << s->id;
    }

    void declarationIsWhole_data() { specs_data(); }
    void declarationIsWhole()
    {
        QFETCH(QString, id);
        const TableSpec* spec = findTableSpec(id);
        QVERIFY(spec);
        QVERIFY(!spec->fileName.isEmpty() && !spec->root.isEmpty() && !spec->types().isEmpty());
        QVERIFY(!spec->groups.isEmpty());
        QSet<QString> ids;
        for (const TableSpec* s : allTableSpecs())
            QVERIFY2(!ids.contains(s->id), "two specs share an id");
        for (const Group& g : spec->groups) {
            QVERIFY(g.rowCount > 0);
            QVERIFY(g.key >= 0 && g.key < g.columns.size());
            QVERIFY2(!g.columns[g.key].attribute.isEmpty(), "the key column must be stored");
            if (spec->perSlave())
                QVERIFY2(g.columnOf(spec->slaveAttribute) >= 0, "a per-slave group names its slave");
            for (const Column& c : g.columns)
                QVERIFY2(c.kind != ColumnKind::Integer || c.rangeText < 0 || c.min <= c.max,
                         qPrintable(c.attribute + " has an empty range"));
        }
    }

    void fixtureRoundTrip_data() { specs_data(); }
    void fixtureRoundTrip()
    {
        QFETCH(QString, id);
        const TableSpec& spec = *findTableSpec(id);
        if (spec.embedded)
            QSKIP("stored inside Net_Profi.xml by the network model");
        const QByteArray bytes = fixture(id);
        QVERIFY2(!bytes.isEmpty(), qPrintable("tests/mapping/fixtures/" + id + ".xml is missing"));
        const TableData data = parseFixture(spec, bytes);
        int rows = 0;
        for (const Rows& g : data.groups)
            rows += g.size();
        QVERIFY2(rows > 0, "the fixture holds rows");
        if (spec.repeat.isEmpty()) {
            QCOMPARE(writeTable(spec, data), bytes);
        } else {
            const Result<xmlio::TreeDocument> l = xmlio::parseTree(bytes, spec.fileName);
            QCOMPARE(writeNested(spec, nestedFrom(spec, l->root)), bytes);
        }
    }

    void firstEmptyKeyEndsTable_data() { specs_data(); }
    void firstEmptyKeyEndsTable()
    {
        QFETCH(QString, id);
        const TableSpec& spec = *findTableSpec(id);
        if (spec.embedded)
            QSKIP("stored inside Net_Profi.xml by the network model");
        TableData data = parseFixture(spec, fixture(id));
        QCOMPARE(data.groups.size(), spec.groups.size());
        for (int g = 0; g < spec.groups.size(); ++g) {
            // A group without rows in the fixture offers no row to copy and stays empty, which the
            // last loop allows for.
            if (data.groups[g].isEmpty())
                continue;
            const QStringList first = data.groups[g].first();
            QStringList empty = first;
            // Two spaces instead of an empty text: a key of blanks has to end the table too.
            empty[spec.groups[g].key] = QStringLiteral("  ");
            // Used, blank, used: counting stops at the blank key, so usedRows is 1 although a
            // filled row follows it.
            data.groups[g] = {first, empty, first};
            QCOMPARE(usedRows(spec.groups[g], data.groups[g]), 1);
            // Only this one group is passed on, so it lines up with the spec's groups just when
            // the spec has a single one; the result is checked for that case alone. Rows count
            // from 1, so the blank row is 2 and the filled row lost behind it is 3.
            const auto gap = findGap(spec, TableData{{data.groups[g]}});
            if (spec.groups.size() == 1) {
                QVERIFY(gap.has_value());
                QCOMPARE(gap->emptyRow, 2);
                QCOMPARE(gap->lostRows, QList<int>{3});
            }
        }
        const TableData reread = parseFixture(spec, write(spec, data));
        // One row at most: the filled third row must not return from the written document. Groups
        // that were empty before come back with none.
        for (int g = 0; g < spec.groups.size(); ++g)
            QVERIFY(reread.groups[g].size() <= 1);
    }

    void missingAttributes_data() { specs_data(); }
    void missingAttributes()
    {
        QFETCH(QString, id);
        const TableSpec& spec = *findTableSpec(id);
        if (spec.embedded)
            QSKIP("stored inside Net_Profi.xml by the network model");
        // Builds the smallest document with one row per group: the root, the slave element if the
        // spec repeats, the group's element if it has one, and a row without attributes. A group
        // without an element puts its row straight into the enclosing one.
        QByteArray doc = "<" + spec.root.toUtf8() + ">";
        if (!spec.repeat.isEmpty())
            doc += "<" + spec.repeat.toUtf8() + ">";
        for (const Group& g : spec.groups) {
            if (!g.element.isEmpty())
                doc += "<" + g.element.toUtf8() + ">";
            doc += "<row/>";
            if (!g.element.isEmpty())
                doc += "</" + g.element.toUtf8() + ">";
        }
        if (!spec.repeat.isEmpty())
            doc += "</" + spec.repeat.toUtf8() + ">";
        doc += "</" + spec.root.toUtf8() + ">";
        const TableData data = parseFixture(spec, doc);
        for (int g = 0; g < spec.groups.size(); ++g) {
            // A row that names no attribute still counts as a row, with each cell filled from its
            // column's missing value.
            QCOMPARE(data.groups[g].size(), 1);
            for (int c = 0; c < spec.groups[g].columns.size(); ++c)
                QCOMPARE(data.groups[g][0][c], spec.groups[g].columns[c].missing);
        }
    }

    // A generic range check fails on the first row holding a bad value, with
    // the column's text after the group's "Error row " text.
    void checkStopsAtFirstFailure_data() { specs_data(); }
    void checkStopsAtFirstFailure()
    {
        QFETCH(QString, id);
        const TableSpec& spec = *findTableSpec(id);
        if (spec.embedded)
            QSKIP("stored inside Net_Profi.xml by the network model");
        const TableData data = parseFixture(spec, fixture(id));
        QCOMPARE(data.groups.size(), spec.groups.size());
        const CheckContext ctx = roomyContext(spec);
        int tried = 0;
        for (int g = 0; g < spec.groups.size(); ++g) {
            const Group& group = spec.groups[g];
            for (const QStringList& templ : data.groups[g]) {
                if (checkGroup(spec, g, {templ}, ctx))
                    continue;  // not a row the check accepts as it stands
                if (group.checked && !group.checked(RowView(group, templ, 1)))
                    continue;
                for (int c = 0; c < group.columns.size(); ++c) {
                    const Column& col = group.columns[c];
                    const bool generic = group.checks.isEmpty() ||
                                         std::any_of(group.checks.begin(), group.checks.end(),
                                                     [c](const CheckStep& s) { return !s.rule && s.column == c; });
                    if (col.kind != ColumnKind::Integer || col.rangeText < 0 || !generic)
                        continue;
                    QStringList bad = templ;
                    bad[c] = QString::number(col.max + 1);
                    if (c == group.key)
                        continue;
                    const auto e = checkGroup(spec, g, {templ, bad, bad}, ctx);
                    QVERIFY(e.has_value());
                    QCOMPARE(e->where.row, 2);
                    if (e->where.column == col.attribute) {
                        QCOMPARE(e->textNumber, col.rangeText);
                        const QString prefix = group.errorRow >= 0 ? LangText::text(group.errorRow) + "2" : QString();
                        QCOMPARE(e->message(), prefix + LangText::text(col.rangeText));
                    }
                    ++tried;
                }
                break;
            }
        }
        if (!tried)
            QSKIP("no generic range column with an accepted row in the fixture");
    }

    // Rows visited one at a time from a loaded file are the rows read into a
    // table, in order, with their group and row numbers; the visit stops
    // when asked to.
    void rowsVisitedAsRead_data() { specs_data(); }
    void rowsVisitedAsRead()
    {
        QFETCH(QString, id);
        const TableSpec& spec = *findTableSpec(id);
        if (spec.embedded || !spec.repeat.isEmpty())
            QSKIP("not a table file of rows below its root");
        const Result<xmlio::TreeDocument> l = xmlio::parseTree(fixture(id), spec.fileName);
        QVERIFY(l.ok());
        const TableData read = rowsFrom(spec, l->root);
        TableData visited;
        visited.groups.resize(spec.groups.size());
        visitRows(spec, l->root, [&](int g, int r, const QStringList& cells) {
            [&] { QCOMPARE(r, int(visited.groups[g].size())); }();
            visited.groups[g].append(cells);
            return true;
        });
        QCOMPARE(visited, read);
        int calls = 0;
        visitRows(spec, l->root, [&](int, int, const QStringList&) { return ++calls < 1; });
        QCOMPARE(calls, 1);
    }

    // A text that repeats down a column is kept once; an empty or missing
    // cell stays as it reads alone (null or not).
    void repeatedCellsShareText()
    {
        const TableSpec& spec = bacnetObjectsSpec();
        const QByteArray doc = "<BACnet_to_Modbus><BACnet_in_Read>"
                               "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"1\" Length=\"\" Mnemonic=\"a\"/>"
                               "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"2\" Mnemonic=\"b\"/>"
                               "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"2\" Length=\"\" Mnemonic=\"b\"/>"
                               "</BACnet_in_Read></BACnet_to_Modbus>";
        const Result<xmlio::TreeDocument> l = xmlio::parseTree(doc, spec.fileName);
        QVERIFY(l.ok());
        const Rows rows = rowsFrom(spec, l->root).groups.value(0);
        QCOMPARE(rows.size(), 3);
        namespace col = bacnetobjects;
        const Group& g = spec.groups[0];
        int r = 0;
        for (xmlio::Element e = xmlio::child(l->root, g.element).firstChildElement(u"row"); !e.isNull();
             e = e.nextSiblingElement(u"row"), ++r) {
            const QStringList alone = rowFrom(g, e);
            QCOMPARE(rows[r], alone);
            for (int c = 0; c < alone.size(); ++c)
                QCOMPARE(rows[r][c].isNull(), alone[c].isNull());
        }
        for (const int c : {int(col::DataType), int(col::EngUnit), int(col::Slave), int(col::Position)})
            QVERIFY(rows[1][c].constData() == rows[0][c].constData());
        QVERIFY(rows[2][col::Bit].constData() == rows[1][col::Bit].constData());
        QVERIFY(rows[1][col::Bit].constData() != rows[0][col::Bit].constData());
    }

    // A per-slave list is checked over rows made one at a time from its
    // records: every failing row is found as over the copied rows, with the
    // same place and message, whichever rows fail (each made row must not
    // keep a value of the row before).
    void madeRowsCheckedAsHeld_data() { specs_data(); }
    void madeRowsCheckedAsHeld()
    {
        QFETCH(QString, id);
        const TableSpec& spec = *findTableSpec(id);
        if (!spec.perSlave())
            QSKIP("rows are made one at a time for the slaves' lists only");
        const TableData fixtureRows = parseFixture(spec, fixture(id));
        TableData data;
        for (int g = 0; g < spec.groups.size(); ++g) {
            Rows rows;
            for (const QStringList& templ : fixtureRows.groups.value(g)) {
                rows.append(templ);
                QStringList bad = templ;
                for (int c = 0; c < bad.size(); ++c)
                    if (c != spec.groups[g].key && spec.groups[g].columns[c].kind == ColumnKind::Integer)
                        bad[c] = QStringLiteral("99999999");
                rows.append(bad);
                rows.append(templ);
            }
            data.groups.append(rows);
        }
        TableRows made;
        for (const Rows& rows : data.groups)
            made.append(GroupRows(int(rows.size()), [&rows](int r, QStringList& cells) {
                cells.resize(rows[r].size());
                for (int c = 0; c < cells.size(); ++c)
                    cells[c] = rows[r][c];
            }));
        const CheckContext ctx = roomyContext(spec);
        const QList<Error> held = checkTableAll(spec, data, ctx);
        const QList<Error> fromMade = checkTableAll(spec, made, ctx);
        QVERIFY2(!held.isEmpty(), "the bad rows fail");
        QCOMPARE(fromMade.size(), held.size());
        for (int i = 0; i < held.size(); ++i) {
            QCOMPARE(fromMade[i].where.group, held[i].where.group);
            QCOMPARE(fromMade[i].where.row, held[i].where.row);
            QCOMPARE(fromMade[i].where.column, held[i].where.column);
            QCOMPARE(fromMade[i].message(), held[i].message());
        }
        for (int g = 0; g < spec.groups.size(); ++g) {
            QCOMPARE(usedRows(spec.groups[g], made[g]), usedRows(spec.groups[g], data.groups[g]));
            QCOMPARE(made[g].toRows(), data.groups[g]);
        }
    }
};

QTEST_GUILESS_MAIN(TestTableSpecs)
#include "tst_tablespecs.moc"
