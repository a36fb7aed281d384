/*
 * Checks a table with a fixed number of rows, and the copying of rows between tables. Deleting and
 * inserting shift the rows inside that fixed size, so a row can fall out at the end but the table
 * never grows. copyRow() puts a row with its owner name into one clipboard shared by all tables,
 * and pasteRow() compares owner and cell count with the target before it writes. Questions and
 * errors go through a scripted prompter, which supplies the answers and records what was shown.
 */
#include <QtTest>

#include "app/langtext.h"
#include "app/rowtable.h"

namespace {

using K = ColumnKind;

// Four rows: check box, text key, choice, hidden text.
RowTable sample()
{
    // Rows and the listed columns count from 1; column 0 holds the row number. Rows 1 and 3 are
    // checked, and each text carries its row number, so a moved row can be recognised.
    RowTable t(4, {K::CheckBox, K::Text, K::Choice, K::Text});
    for (int r = 1; r <= 4; ++r) {
        t.setChecked(r, 1, r % 2 == 1);
        t.setCell(r, 2, QStringLiteral("key%1").arg(r));
        t.setCell(r, 3, QString::number(r));
        t.setCell(r, 4, QStringLiteral("h%1").arg(r));
    }
    return t;
}

// Puts the key column into one string, with "-" for an empty cell, so a single comparison shows
// the order of all rows. The untouched sample gives "key1,key2,key3,key4".
QString keys(const RowTable& t)
{
    QStringList out;
    for (int r = 1; r <= t.rowCount(); ++r)
        out.append(t.cell(r, 2).isEmpty() ? QStringLiteral("-") : t.cell(r, 2));
    return out.join(QLatin1Char(','));
}

}  // namespace

class TestRowTable : public QObject {
    Q_OBJECT
private slots:
    // Distinct message texts, so a message tells which index was shown.
    void initTestCase()
    {
        LangText::fillDefaults();
        for (int i : {1011, 1012, 1013, 1600, 1601, 1602})
            LangText::set(i, QStringLiteral("text %1").arg(i));
    }
    // The clipboard is a single instance, so a row copied in one test would still be there in the
    // next and spoil the "no copy" cases.
    void init() { RowClipboard::instance().clear(); }

    void deleteAndInsert_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("keys");
        // The rows below move up and an empty one fills the end. Inserting works the other way: at
        // row 1 everything moves down and key4 is lost.
        QTest::newRow("delete first") << "delete" << 1 << "key2,key3,key4,-";
        QTest::newRow("delete last") << "delete" << 4 << "key1,key2,key3,-";
        QTest::newRow("delete out of range") << "delete" << 5 << "key1,key2,key3,key4";
        QTest::newRow("insert first loses last") << "insert" << 1 << "-,key1,key2,key3";
        QTest::newRow("insert last clears it") << "insert" << 4 << "key1,key2,key3,-";
        QTest::newRow("insert middle") << "insert" << 2 << "key1,-,key2,key3";
        QTest::newRow("insert row 0 ignored") << "insert" << 0 << "key1,key2,key3,key4";
    }
    void deleteAndInsert()
    {
        QFETCH(QString, op);
        QFETCH(int, row);
        RowTable t = sample();
        if (op == QLatin1String("delete"))
            t.deleteRow(row);
        else
            t.insertRow(row);
        // QTEST fetches the expected value from the "keys" column itself, so that column needs no
        // QFETCH.
        QTEST(keys(t), "keys");
        if (op == QLatin1String("delete") && row <= 4) {
            // The freed last row must be empty in all columns, the check box included.
            QCOMPARE(t.row(4), (QStringList{"", "", "", ""}));
            // The hidden column has to move with its row: deleting row 1 brings h2 into row 1,
            // while deleting row 4 leaves nothing there.
            QCOMPARE(t.cell(row, 4), row < 4 ? QStringLiteral("h%1").arg(row + 1) : QString());
        }
    }

    void insertWithCheck()
    {
        RowTable t = sample();
        // The second argument checks the box of the new row, which is stored as "Y".
        t.insertRow(2, true);
        QCOMPARE(t.row(2), (QStringList{"Y", "", "", ""}));
        QCOMPARE(t.cell(2, 0), QStringLiteral("2"));  // row number column untouched
    }

    void endRule()
    {
        RowTable t = sample();
        QCOMPARE(t.usedRows(2), 4);
        // A key of blanks counts as empty. It ends the table at row 3, so the count is 2 although
        // row 4 still holds key4.
        t.setCell(3, 2, QStringLiteral("   "));
        QCOMPARE(t.usedRows(2), 2);  // later rows are not part of the table
        t.clear();
        QCOMPARE(t.usedRows(2), 0);
    }

    void copyStoresCheckBoxesAsYN()
    {
        RowTable t = sample();
        t.setCell(2, 1, QString());  // never set: copied as "N"
        t.copyRow(2, QStringLiteral("A"));
        const RowClipboard& c = RowClipboard::instance();
        QCOMPARE(c.cells, (QStringList{"N", "key2", "2", "h2"}));
        // The clipboard also notes which columns are check boxes, here only the first.
        QCOMPARE(c.checkBox, (QList<bool>{true, false, false, false}));
        QCOMPARE(c.owner, QStringLiteral("A"));
    }

    void paste_data()
    {
        QTest::addColumn<QString>("copyOwner");     // "" for no copy
        QTest::addColumn<int>("copyColumns");        // column count of the copied table
        QTest::addColumn<bool>("targetUsed");        // target row has text
        QTest::addColumn<bool>("checkBoxVariant");
        QTest::addColumn<QList<int>>("answers");     // Answer values
        QTest::addColumn<int>("result");             // PasteResult
        QTest::addColumn<QString>("shown");          // "kind:index" of messages
        using P = RowTable::PasteResult;
        const QList<int> none;
        // Each error has two wordings: the check-box variant uses 1600 to 1602 where the others
        // use 1011 to 1013. The result does not depend on the variant.
        QTest::newRow("no copy") << "" << 4 << false << false << none << int(P::NotCopiedHere) << "error:1013";
        QTest::newRow("no copy, check-box texts") << "" << 4 << false << true << none << int(P::NotCopiedHere)
                                                  << "error:1602";
        QTest::newRow("copied in another table") << "B" << 4 << false << false << none << int(P::NotCopiedHere)
                                                 << "error:1013";
        QTest::newRow("cell count differs") << "A" << 3 << false << false << none << int(P::WrongCellCount)
                                            << "error:1012";
        QTest::newRow("cell count differs, check-box texts")
            << "A" << 3 << false << true << none << int(P::WrongCellCount) << "error:1601";
        QTest::newRow("empty target") << "A" << 4 << false << false << none << int(P::Pasted) << "";
        QTest::newRow("used, yes") << "A" << 4 << true << false << QList<int>{int(Answer::Yes)} << int(P::Pasted)
                                   << "yesNo:1011";
        QTest::newRow("used, no") << "A" << 4 << true << false << QList<int>{int(Answer::No)} << int(P::Declined)
                                  << "yesNo:1011";
        QTest::newRow("used, check-box texts") << "A" << 4 << true << true << QList<int>{int(Answer::Yes)}
                                               << int(P::Pasted) << "yesNo:1600";
    }
    void paste()
    {
        QFETCH(QString, copyOwner);
        QFETCH(int, copyColumns);
        QFETCH(bool, targetUsed);
        QFETCH(bool, checkBoxVariant);
        QFETCH(QList<int>, answers);
        QFETCH(int, result);
        QFETCH(QString, shown);

        if (!copyOwner.isEmpty()) {
            QList<K> kinds = {K::CheckBox, K::Text, K::Choice, K::Text};
            // Cutting the list of kinds to 3 gives a source row with fewer cells than the 4-column
            // target, which is the "cell count differs" case.
            kinds.resize(copyColumns);
            RowTable source(2, kinds);
            source.setChecked(1, 1, true);
            source.setCell(1, 2, QStringLiteral("copied"));
            source.copyRow(1, copyOwner);
        }
        RowTable t(3, {K::CheckBox, K::Text, K::Choice, K::Text});
        // The text goes into column 4, so the question must come up even if the key column of the
        // target is empty.
        if (targetUsed)
            t.setCell(2, 4, QStringLiteral("x"));
        ScriptedPrompter prompter;
        for (int a : answers)
            prompter.answers.append(Answer(a));
        QCOMPARE(int(t.pasteRow(2, QStringLiteral("A"), prompter, checkBoxVariant)), result);
        QStringList got;
        for (const auto& s : prompter.shown) {
            // Turns a shown text back into its index, which works because initTestCase made the
            // texts distinct. A text outside the list gives -1 and fails the comparison.
            int index = -1;
            for (int i : {1011, 1012, 1013, 1600, 1601, 1602})
                if (s.text == LT(i))
                    index = i;
            got.append(s.kind + QLatin1Char(':') + QString::number(index));
        }
        QCOMPARE(got.join(QLatin1Char(' ')), shown);
        if (result == int(RowTable::PasteResult::Pasted)) {
            QVERIFY(t.isChecked(2, 1));
            QCOMPARE(t.cell(2, 2), QStringLiteral("copied"));
            // The source never set column 4, so a paste must also clear the "x" there: the whole
            // row is replaced, not just its filled cells.
            QCOMPARE(t.cell(2, 4), QString());
        } else if (targetUsed) {
            // A refused or declined paste leaves the target row as it was.
            QCOMPARE(t.cell(2, 4), QStringLiteral("x"));
        }
    }

    // Only a checked box in the target row: no question.
    void pasteOverCheckBoxOnly()
    {
        RowTable t(3, {K::CheckBox, K::Text});
        t.setCell(1, 2, QStringLiteral("a"));
        t.copyRow(1, QStringLiteral("T"));
        // The copied row has an unchecked box. A checked box alone does not make row 3 count as
        // used, so it is overwritten without a question.
        t.setChecked(3, 1, true);
        ScriptedPrompter prompter;
        QCOMPARE(t.pasteRow(3, QStringLiteral("T"), prompter), RowTable::PasteResult::Pasted);
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(!t.isChecked(3, 1));  // the box takes the copied state
        QCOMPARE(t.cell(3, 2), QStringLiteral("a"));
    }
};

QTEST_MAIN(TestRowTable)
#include "tst_rowtable.moc"
