// "Fill from slave": for every data type of every page that offers it, the
// rows created lie one after another on the slave's bytes, never on bytes a
// row already uses nor past the slave's end, carry the generated mnemonic, and
// pass the table's own check.

#include <QtTest>

#include "app/langtext.h"
#include "mapping/tablefill.h"
#include "mapping/tables.h"

using namespace mapping;

class TestTableFill : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void filledRowsPassTheCheck_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("dataType");
        for (const TableSpec* spec : allTableSpecs())
            for (int g = 0; g < spec->groups.size(); ++g)
                for (const QString& type : fillDataTypes(*spec, g))
                    QTest::newRow(qPrintable(QStringLiteral("%1/%2 %3").arg(spec->id).arg(g).arg(type)))
                        << spec->id << g << type;
    }
    void filledRowsPassTheCheck()
    {
        QFETCH(QString, id);
        QFETCH(int, group);
        QFETCH(QString, dataType);
        const TableSpec& spec = *findTableSpec(id);
        CheckContext ctx;
        ctx.type = spec.types.first();
        ctx.slave = SlaveBytes{4, 20, 18};
        ctx.slaves = {{4, 20, 18}};
        // One row already there, which the fill must go around.
        TableData data;
        data.groups = QList<Rows>(spec.groups.size());
        const FillResult first = fillFromSlave(spec, group, data, ctx, dataType, QStringLiteral("Pump"));
        if (first.added == 0)
            QSKIP("the converter has no place for this type on a slave of this size");
        data.groups[group] = {first.rows.first()};
        const FillResult r = fillFromSlave(spec, group, data, ctx, dataType, QStringLiteral("Pump"));
        QVERIFY(r.added > 0);
        QCOMPARE(r.rows.first(), first.rows.first());
        data.groups[group] = r.rows;
        const auto error = checkTable(spec, data, ctx);
        QVERIFY2(!error, qPrintable(error ? error->message() : QString()));

        const Group& g = spec.groups[group];
        QSet<QString> spots;
        for (int i = 0; i < r.rows.size(); ++i) {
            const RowView view(g, r.rows[i], i + 1);
            if (i > 0)
                QVERIFY2(view.cell(QStringLiteral("Mnemonic")).startsWith(QStringLiteral("Pump_")),
                         qPrintable(view.cell(QStringLiteral("Mnemonic"))));
            for (const ByteUse& u : g.uses(view, ctx)) {
                QVERIFY(u.first + std::max(1, u.count) <= (u.data == SlaveData::Input ? 20 : 18));
                for (int b = u.first; b < u.first + std::max(1, u.count); ++b) {
                    const QString spot = QStringLiteral("%1:%2:%3").arg(int(u.data)).arg(b).arg(u.bit);
                    const QString whole = QStringLiteral("%1:%2:-1").arg(int(u.data)).arg(b);
                    QVERIFY2(!spots.contains(spot) && !spots.contains(whole), qPrintable(spot));
                    spots.insert(spot);
                }
            }
        }
        // The bytes are filled: nothing more fits.
        data.groups[group] = r.rows;
        QCOMPARE(fillFromSlave(spec, group, data, ctx, dataType, QStringLiteral("Pump")).added, 0);
    }

    void mnemonicNamesSlaveDirectionAndByte()
    {
        const TableSpec& spec = bacnetObjectsSpec();
        CheckContext ctx;
        ctx.type = 7;
        ctx.slave = SlaveBytes{4, 8, 0};
        TableData data;
        data.groups = QList<Rows>(2);
        const FillResult r = fillFromSlave(spec, 0, data, ctx, QStringLiteral("Analog Input"), QStringLiteral("Pump"));
        QCOMPARE(r.added, 2);
        QCOMPARE(r.rows[0][bacnetobjects::Mnemonic], QStringLiteral("Pump_IN_0"));
        QCOMPARE(r.rows[1][bacnetobjects::Mnemonic], QStringLiteral("Pump_IN_4"));
        QCOMPARE(r.rows[1][bacnetobjects::Position], QStringLiteral("4"));
    }
};

QTEST_MAIN(TestTableFill)
#include "tst_tablefill.moc"
