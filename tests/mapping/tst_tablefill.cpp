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
        ctx.type = spec.types().first();
        ctx.slave = SlaveBytes{4, 20, 18};
        ctx.slaves = {{4, 20, 18}};
        // One row already there, which the fill must go around.
        TableData data;
        data.groups = QList<Rows>(spec.groups.size());
        const Filled first = fillFromSlave(spec, group, data, ctx, dataType, QStringLiteral("Pump"));
        if (first.added == 0)
            QSKIP("the converter has no place for this type on a slave of this size");
        data.groups[group] = {first.rows.first()};
        const Filled r = fillFromSlave(spec, group, data, ctx, dataType, QStringLiteral("Pump"));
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
        const Filled r = fillFromSlave(spec, 0, data, ctx, QStringLiteral("Analog Input"), QStringLiteral("Pump"));
        QCOMPARE(r.added, 2);
        QCOMPARE(r.rows[0][bacnetobjects::Mnemonic], QStringLiteral("Pump_IN_0"));
        QCOMPARE(r.rows[1][bacnetobjects::Mnemonic], QStringLiteral("Pump_IN_4"));
        QCOMPARE(r.rows[1][bacnetobjects::Position], QStringLiteral("4"));
    }

    // The PDOs: runs of the chosen number of bytes over the free bytes of the
    // chosen slave (output bytes for receive PDOs, input bytes for transmit
    // PDOs), bytes of other slaves not in the way, each row with the next
    // free COB-ID, up to the slave's end or the page's 30 rows.
    void pdoRunsFromSlave_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<int>("length");
        QTest::addColumn<Rows>("existing");
        QTest::addColumn<QStringList>("addresses");  // of each new row, blank-separated
        QTest::addColumn<QStringList>("cobs");       // of the first new rows
        QTest::addColumn<QString>("firstMnemonic");
        const QStringList none(8, QString());
        auto receive = [](const QString& cob, int slave, QStringList bytes) {
            QStringList row{cob, QString::number(bytes.size()), QString::number(slave)};
            while (bytes.size() < 8)
                bytes << QString();
            return row + bytes + QStringList{"0", "m"};
        };
        QTest::newRow("receive, 8 bytes, around a used pair")
            << 0 << 20 << 18 << 8
            << Rows{receive("513", 4, {"2", "3"}), receive("600", 6, {"0", "1", "2", "3", "4", "5", "6", "7"})}
            << QStringList{"0 1", "4 5 6 7 8 9 10 11", "12 13 14 15 16 17"} << QStringList{"601", "602", "603"}
            << "Pump_OUT_0";
        QTest::newRow("transmit, 4 bytes, empty page")
            << 1 << 10 << 0 << 4 << Rows{} << QStringList{"0 1 2 3", "4 5 6 7", "8 9"} << QStringList{"385", "386"}
            << "Pump_IN_0";
        QStringList single;
        for (int b = 0; b < kPdoRows; ++b)
            single << QString::number(b);
        QTest::newRow("one byte each, up to the page's rows")
            << 1 << 244 << 0 << 1 << Rows{} << single << QStringList{"385"} << "Pump_IN_0";
        QTest::newRow("no bytes of that kind") << 0 << 20 << 0 << 8 << Rows{} << QStringList{} << QStringList{}
                                               << QString();
    }
    void pdoRunsFromSlave()
    {
        QFETCH(int, group);
        QFETCH(int, inputs);
        QFETCH(int, outputs);
        QFETCH(int, length);
        QFETCH(Rows, existing);
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, cobs);
        QFETCH(QString, firstMnemonic);
        const TableSpec& spec = pdoAccessSpec();
        QVERIFY(canFillRuns(spec, group));
        CheckContext ctx;
        ctx.type = 8;
        ctx.slaves = {{4, inputs, outputs}, {6, 8, 8}};
        TableData data;
        data.groups = QList<Rows>(2);
        data.groups[group] = existing;
        const Filled r = fillRunsFromSlave(spec, group, data, ctx, 4, QStringLiteral("Pump"), length);
        QCOMPARE(r.added, addresses.size());
        QCOMPARE(r.rows.mid(0, existing.size()), existing);
        for (int i = 0; i < r.added; ++i) {
            const QStringList& row = r.rows[existing.size() + i];
            const QStringList bytes = addresses[i].split(QLatin1Char(' '));
            QCOMPARE(row[pdoreceive::Dimension], QString::number(bytes.size()));
            QCOMPARE(row[pdoreceive::PROFIBUS_ID], QStringLiteral("4"));
            QCOMPARE(row.mid(pdoreceive::Address_B1, bytes.size()), bytes);
            if (i < cobs.size())
                QCOMPARE(row[pdoreceive::COB_ID], cobs[i]);
        }
        if (r.added > 0)
            QCOMPARE(r.rows[existing.size()].last(), firstMnemonic);
        data.groups[group] = r.rows;
        const auto error = checkTable(spec, data, ctx);
        QVERIFY2(!error, qPrintable(error ? error->message() : QString()));
        // Filled: nothing more fits.
        QCOMPARE(fillRunsFromSlave(spec, group, data, ctx, 4, QStringLiteral("Pump"), length).added, 0);
        // Only pages of slave byte addresses are filled this way.
        QVERIFY(!canFillRuns(sdoServerSpec(), 0));
        QVERIFY(!canFillRuns(bacnetObjectsSpec(), 0));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestTableFill)
#include "tst_tablefill.moc"
