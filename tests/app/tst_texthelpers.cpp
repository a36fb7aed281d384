#include <QtTest>

#include "app/texthelpers.h"

class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void dotted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("check");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("plain") << "192.168.2.205" << true << true << "192.168.2.205";
        QTest::newRow("trimmed") << " 10.0.0.1 " << true << true << "10.0.0.1";
        QTest::newRow("256") << "192.168.0.256" << false << false << "192.168.0.0";
        QTest::newRow("three parts") << "192.168.0" << false << false << "192.168.0.0";
        QTest::newRow("five parts") << "1.2.3.4.5" << false << false << "1.2.3.4";
        QTest::newRow("empty") << "" << false << false << "0.0.0.0";
        QTest::newRow("letters") << "10.a.0.1" << false << false << "10.0.0.1";
        QTest::newRow("empty part") << "10..0.1" << false << false << "10.0.0.1";
        QTest::newRow("sign") << "+1.2.3.4" << false << false << "0.2.3.4";
        QTest::newRow("leading zeros") << "010.001.0.0" << true << true << "10.1.0.0";
        QTest::newRow("inner blank") << "10. 0.0.1" << false << true << "10.0.0.1";
    }
    void dotted()
    {
        QFETCH(QString, text);
        QFETCH(QString, bytes);
        QTEST(isDottedAddress(text), "check");
        std::array<quint8, 4> b{9, 9, 9, 9};
        QTEST(parseDottedAddress(text, b), "parsed");
        QCOMPARE(QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]), bytes);
    }

    void decimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("point, comma system") << "1.5" << "," << true << 1.5;
        QTest::newRow("comma, comma system") << "1,5" << "," << true << 1.5;
        QTest::newRow("comma, point system") << "2,25" << "." << true << 2.25;
        QTest::newRow("negative") << "-0.5" << "." << true << -0.5;
        QTest::newRow("blanks") << " 3 " << "." << true << 3.0;
        QTest::newRow("abc") << "abc" << "," << false << 1.0;
        QTest::newRow("empty") << "" << "," << false << 1.0;
        QTest::newRow("two separators") << "1,000.5" << "." << false << 1.0;
        QTest::newRow("infinity") << "inf" << "." << false << 1.0;
    }
    void decimal()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        double v = 42;
        QTEST(parseDecimal(text, separator.at(0), v), "ok");
        QTEST(v, "value");
    }

    void separatorIsCommaOrPoint()
    {
        const QChar s = decimalSeparator();
        QVERIFY(s == QLatin1Char(',') || s == QLatin1Char('.'));
    }

    void portNumbers()
    {
        QCOMPARE(serialPortNumbers({"COM3", "ttyUSB0", "COM10", "COM1", "COM257", "COMx"}), (QList<int>{1, 3, 10}));
        const QStringList names = serialPortNames();  // whatever this machine has
        for (const QString& n : names)
            QVERIFY(!n.isEmpty());
    }
};

QTEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
