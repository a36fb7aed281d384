#include <QtTest>

#include "app/textcodec.h"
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
        // The check and the parser are separate functions with their own expected results. After a
        // failure the bytes are still defined: a part that is missing or unreadable becomes 0, and
        // parts beyond the fourth are dropped.
        QTest::newRow("plain") << "192.168.2.205" << true << true << "192.168.2.205";
        QTest::newRow("trimmed") << " 10.0.0.1 " << true << true << "10.0.0.1";
        QTest::newRow("256") << "192.168.0.256" << false << false << "192.168.0.0";
        QTest::newRow("three parts") << "192.168.0" << false << false << "192.168.0.0";
        QTest::newRow("five parts") << "1.2.3.4.5" << false << false << "1.2.3.4";
        QTest::newRow("empty") << "" << false << false << "0.0.0.0";
        QTest::newRow("letters") << "10.a.0.1" << false << false << "10.0.0.1";
        QTest::newRow("empty part") << "10..0.1" << false << false << "10.0.0.1";
        QTest::newRow("sign") << "+1.2.3.4" << false << false << "0.2.3.4";
        // Leading zeros do not mean octal: 010 is read as 10, not 8.
        QTest::newRow("leading zeros") << "010.001.0.0" << true << true << "10.1.0.0";
        // The one row where the two functions disagree: the check refuses a blank inside the
        // address, while the parser accepts it and reads 0.
        QTest::newRow("inner blank") << "10. 0.0.1" << false << true << "10.0.0.1";
    }
    void dotted()
    {
        QFETCH(QString, text);
        QFETCH(QString, bytes);
        QTEST(isDottedAddress(text), "check");
        // Starts from 9s, a value no row expects, so a byte the parser leaves unwritten shows up
        // in the comparison.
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
        // Point and comma are both accepted whichever one the system uses, so "1.5" is 1.5 on a
        // comma system too.
        QTest::newRow("point, comma system") << "1.5" << "," << true << 1.5;
        QTest::newRow("comma, comma system") << "1,5" << "," << true << 1.5;
        QTest::newRow("comma, point system") << "2,25" << "." << true << 2.25;
        QTest::newRow("negative") << "-0.5" << "." << true << -0.5;
        QTest::newRow("blanks") << " 3 " << "." << true << 3.0;
        QTest::newRow("abc") << "abc" << "," << false << 1.0;
        QTest::newRow("empty") << "" << "," << false << 1.0;
        // There is no thousands grouping: a text with both separators is refused instead of being
        // read as 1000.5.
        QTest::newRow("two separators") << "1,000.5" << "." << false << 1.0;
        QTest::newRow("infinity") << "inf" << "." << false << 1.0;
    }
    void decimal()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        // 42 is in no row. Refused input must come back as 1.0, so a parser that left the variable
        // alone would fail here.
        double v = 42;
        QTEST(parseDecimal(text, separator.at(0), v), "ok");
        QTEST(v, "value");
    }

    void separatorIsCommaOrPoint()
    {
        // The answer depends on the machine, so either character passes.
        const QChar s = decimalSeparator();
        QVERIFY(s == QLatin1Char(',') || s == QLatin1Char('.'));
    }

    // The 8-bit files: one byte per character the code page holds, one "?"
    // for every other character (a surrogate pair is one character).
    void eightBit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("windows1252");
        QTest::addColumn<QByteArray>("latin1");
        QTest::newRow("ASCII") << "Valve 1;x" << QByteArray("Valve 1;x") << QByteArray("Valve 1;x");
        QTest::newRow("Latin-1 letters") << QString::fromUtf8("Caf\u00e9 \u00fc") << QByteArray("Caf\xe9 \xfc")
                                         << QByteArray("Caf\xe9 \xfc");
        QTest::newRow("z with dot above") << QString::fromUtf8("\u017c") << QByteArray("?") << QByteArray("?");
        // Windows-1252 holds these two at 0x80 and 0x8A, inside the range Latin-1 keeps for
        // control characters, hence two question marks there.
        QTest::newRow("euro and S caron") << QString::fromUtf8("\u20ac\u0160") << QByteArray("\x80\x8a")
                                          << QByteArray("??");
        // Byte 0x8A means S caron in Windows-1252, so writing U+008A as that byte would read back
        // as another character. Latin-1 keeps it as it is.
        QTest::newRow("C1 control the page gives a letter") << QString(QChar(0x8A)) << QByteArray("?")
                                                            << QByteArray("\x8a");
        QTest::newRow("C1 control the page leaves undefined") << QString(QChar(0x81)) << QByteArray("\x81")
                                                              << QByteArray("\x81");
        QTest::newRow("outside the BMP") << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b") << QByteArray("a?b");
        // The low surrogate comes first, so the two do not form a pair and each gets its own
        // question mark.
        QTest::newRow("lone surrogates") << QString(QChar(0xDC00)) + QChar(0xD800) << QByteArray("??")
                                         << QByteArray("??");
        QTest::newRow("CJK") << QString::fromUtf8("\u4e2d\u6587") << QByteArray("??") << QByteArray("??");
    }
    // The way back is tested only for rows without "?" in the expected bytes, because a replaced
    // character cannot be recovered.
    void eightBit()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, windows1252);
        QFETCH(QByteArray, latin1);
        QCOMPARE(encodeWindows1252(text), windows1252);
        QCOMPARE(encodeLatin1(text), latin1);
        // What the page holds reads back unchanged.
        if (!windows1252.contains('?'))
            QCOMPARE(decodeWindows1252(windows1252), text);
    }

    // A slave named in a message: one pair of quotes, whatever the GSD gave.
    void quotedNames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("GSD quotes") << "\"DP/DP Coupler\"" << "\"DP/DP Coupler\"";
        QTest::newRow("plain") << "Plain" << "\"Plain\"";
        // A single quote is no surrounding pair, so it counts as part of the name and is wrapped
        // like other text, giving three quotes.
        QTest::newRow("one quote") << "\"" << "\"\"\"";
        QTest::newRow("empty") << "" << "\"\"";
    }
    void quotedNames()
    {
        QFETCH(QString, model);
        QFETCH(QString, quoted);
        QCOMPARE(quotedName(model), quoted);
    }

    // The one reading of every integer of a configuration: decimal with an
    // optional sign, or 0x hexadecimal, blanks around; 64 bits at most.
    void configIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("plain") << "16" << true << qint64(16);
        QTest::newRow("leading zero") << "016" << true << qint64(16);
        QTest::newRow("plus") << "+16" << true << qint64(16);
        QTest::newRow("minus") << "-16" << true << qint64(-16);
        QTest::newRow("minus zero") << "-0" << true << qint64(0);
        QTest::newRow("blanks") << " 16 " << true << qint64(16);
        QTest::newRow("hex") << "0x10" << true << qint64(16);
        QTest::newRow("hex upper") << "0X1f" << true << qint64(31);
        QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
        QTest::newRow("past largest") << "9223372036854775808" << false << qint64(0);
        QTest::newRow("past smallest") << "-9223372036854775809" << false << qint64(0);
        QTest::newRow("far past") << "99999999999999999999999" << false << qint64(0);
        QTest::newRow("sign alone") << "+" << false << qint64(0);
        QTest::newRow("minus alone") << "-" << false << qint64(0);
        QTest::newRow("two signs") << "+-1" << false << qint64(0);
        QTest::newRow("sign inside") << "1-2" << false << qint64(0);
        QTest::newRow("blank inside") << "1 2" << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("decimal point") << "1.5" << false << qint64(0);
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0661\u0662") << false << qint64(0);
        QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF11") << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("blanks only") << "   " << false << qint64(0);
        QTest::newRow("hex signed") << "0x-1" << false << qint64(0);
        QTest::newRow("hex empty") << "0x" << false << qint64(0);
    }
    void configIntegers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        const std::optional<qint64> v = parseConfigInteger(text);
        QCOMPARE(v.has_value(), valid);
        if (valid)
            QCOMPARE(*v, value);
    }

    // Past the first `shown` items the rest are counted, and only the items
    // shown are made.
    void shortenedLists()
    {
        QCOMPARE(shortenedList({"a", "b"}, 2), QStringLiteral("a, b"));
        int made = 0;
        const QString three = shortenedList(3, [&made](qsizetype i) { ++made; return QString::number(i); }, 2);
        QCOMPARE(made, 2);
        QCOMPARE(three, shortenedList({"0", "1", "2"}, 2));
        QVERIFY(three.startsWith(QStringLiteral("0, 1")));
        QVERIFY(three.size() > 4);
    }

    void portNumbers()
    {
        // The result is sorted by number, so 10 comes after 3. Names without a COM number are
        // skipped, and COM257 is past the accepted range. The list is in parentheses because the
        // macro would otherwise split it at its commas.
        QCOMPARE(serialPortNumbers({"COM3", "ttyUSB0", "COM10", "COM1", "COM257", "COMx"}), (QList<int>{1, 3, 10}));
        const QStringList names = serialPortNames();  // whatever this machine has
        for (const QString& n : names)
            QVERIFY(!n.isEmpty());
    }
};

QTEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
