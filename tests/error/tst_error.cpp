// The one error type: the message it renders from its parts (the text of a
// number or a literal, its arguments, the texts before and after it, the
// "Error row " text with the row of its place), the `check --all` line of its
// place, and the value-or-error of Result.

#include <QtTest>

#include "app/langtext.h"
#include "error/result.h"

class TestError : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void message_data()
    {
        QTest::addColumn<Error>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("number") << Error::of(333) << LT(333);
        QTest::newRow("number, suffix and prefix") << Error::of(188, "\"B\"", "x: ") << "x: " + LT(188) + "\"B\"";
        Error args = Error::of(1836);
        args.args = {"A", "3"};
        QTest::newRow("arguments") << args << "Device \"A\" (ID 3): ";
        // Each argument goes into the lowest marker left, one after the
        // other, as QString::arg() does: an argument holding "%1" takes the
        // next one.
        Error chained = Error::literalText("%1 and %2");
        chained.args = {"a%1", "b"};
        QTest::newRow("arguments one after the other") << chained << "ab and %2";
        QTest::newRow("literal") << Error::literalText("Net_Profi.xml: file not found") << "Net_Profi.xml: file not found";
        Error row = Error::of(333, " (limit 5)", "Device: ");
        row.rowText = 432;
        row.where.row = 7;
        QTest::newRow("row text after the prefix") << row << "Device: Error row 7" + LT(333) + " (limit 5)";
        Error file = Error::fileError(ErrorKind::Malformed, "pargen.xml", "pargen.xml: no root");
        QTest::newRow("file error") << file << "pargen.xml: no root";
        QTest::newRow("no text") << Error() << QString();
    }
    void message()
    {
        QFETCH(Error, error);
        QFETCH(QString, message);
        QCOMPARE(error.message(), message);
    }

    void line_data()
    {
        QTest::addColumn<Error>("error");
        QTest::addColumn<QString>("line");
        Error all = Error::literalText("bad\nvalue  here");
        all.where = {.file = "BACnet_SetAccess.xml", .slave = 5, .group = "BACnet_in_Read", .row = 3, .column = "Position"};
        QTest::newRow("every part") << all << "error: BACnet_SetAccess.xml, slave 5, BACnet_in_Read row 3, Position: bad value here";
        Error warning = Error::literalText("w");
        warning.severity = Severity::Warning;
        warning.where.row = 2;
        QTest::newRow("warning, row without group") << warning << "warning: row 2: w";
        QTest::newRow("no place") << Error::literalText("x") << "error: x";
        Error group = Error::literalText("x");
        group.where.group = "Def_Rec_Frames_CAN";
        group.where.slave = 0;
        QTest::newRow("slave 0, group without row") << group << "error: slave 0, Def_Rec_Frames_CAN: x";
    }
    void line()
    {
        QFETCH(Error, error);
        QFETCH(QString, line);
        QCOMPARE(error.line(), line);
    }

    void result()
    {
        const Result<QString> value = QStringLiteral("v");
        QVERIFY(value.ok());
        QCOMPARE(*value, QStringLiteral("v"));
        QCOMPARE(value->size(), 1);
        const Result<QString> failed = Error::of(333);
        QVERIFY(!failed);
        QCOMPARE(failed.error().message(), LT(333));
        const Result<void> done;
        QVERIFY(done.ok());
        const Result<void> refused = Error::fileError(ErrorKind::Missing, "a", "a: file not found");
        QVERIFY(!refused);
        QVERIFY(refused.error().isFileError());
        QCOMPARE(refused.error().where.file, QStringLiteral("a"));
    }
};

QTEST_MAIN(TestError)
#include "tst_error.moc"
