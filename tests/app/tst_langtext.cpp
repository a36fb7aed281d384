#include <QtTest>

#include "app/langtext.h"

class TestLangText : public QObject {
    Q_OBJECT
private slots:
    void parseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("index");  // -1: ignored
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "STR10 = Hello" << 10 << "Hello";
        QTest::newRow("no blank before =") << "STR10= Hello" << 10 << "Hello";
        QTest::newRow("beyond bound") << "STR2350 = Hello" << -1 << "";
        QTest::newRow("comment") << "STR5 = Next /#/ button caption" << 5 << "Next";
        QTest::newRow("comment only") << "STR5 = /#/ note" << -1 << "";
        QTest::newRow("pilcrow keeps blanks") << QString::fromUtf8("STR37 = \u00B6 PROFIBUS \u00B6") << 37
                                              << " PROFIBUS ";
        QTest::newRow("lower case str") << "str5 = x" << -1 << "";
        QTest::newRow("not a number") << "STRx = x" << -1 << "";
        QTest::newRow("empty text") << "STR5 = " << -1 << "";
        QTest::newRow("leading blanks") << "   STR7 = Seven  " << 7 << "Seven";
    }
    void parseLine()
    {
        QFETCH(QString, line);
        QFETCH(int, index);
        QFETCH(QString, text);
        int i = -1;
        QString t;
        const bool ok = LangText::parseLine(line, i, t);
        QCOMPARE(ok, index >= 0);
        if (ok) {
            QCOMPARE(i, index);
            QCOMPARE(t, text);
        }
    }
};

QTEST_MAIN(TestLangText)
#include "tst_langtext.moc"
