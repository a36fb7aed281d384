/*
 * Checks how lines of the form "STR10 = Hello" become the texts that LT(10) returns. The parser is
 * tried alone on a table of lines, then whole files are written to a temporary folder and loaded
 * by folder and language name. The loaded texts are shared by the whole program, so what one test
 * loads would still be there in the next. Tests that replace texts therefore end with
 * fillDefaults(), which brings the built-in texts back.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "app/langtext.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed, and so flushed, when f goes out of scope, which lets the caller load it
    // straight afterwards. A failed QVERIFY here returns from this helper only: the test is marked
    // as failed, but its slot runs on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Writes the low byte of each UTF-16 unit first, by hand, so the result does not depend on the
// byte order of the machine. The euro sign U+20AC becomes AC 20.
QByteArray utf16le(const QString& s, bool bom)
{
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// The mirror of utf16le: high byte first, so U+20AC becomes 20 AC. The mark FE FF is always
// written.
QByteArray utf16be(const QString& s)
{
    QByteArray out("\xFE\xFF", 2);
    for (QChar c : s) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

}  // namespace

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
        // The text ends at /#/, and the blank before the marker is trimmed too.
        QTest::newRow("comment") << "STR5 = Next /#/ button caption" << 5 << "Next";
        QTest::newRow("comment only") << "STR5 = /#/ note" << -1 << "";
        // A pilcrow at the start protects leading blanks and the next one ends the text, so the
        // blanks on both sides of PROFIBUS survive the trimming.
        QTest::newRow("pilcrow keeps blanks") << QString::fromUtf8("STR37 = \u00B6 PROFIBUS \u00B6") << 37
                                              << " PROFIBUS ";
        QTest::newRow("lower case str") << "str5 = x" << -1 << "";
        QTest::newRow("not a number") << "STRx = x" << -1 << "";
        QTest::newRow("empty text") << "STR5 = " << -1 << "";
        QTest::newRow("leading blanks") << "   STR7 = Seven  " << 7 << "Seven";
        QTest::newRow("blanks around index") << "STR 12  = Twelve" << 12 << "Twelve";
        // 2299 is the highest index a line may replace; the next row shows that 2300 is already
        // refused.
        QTest::newRow("last replaceable") << "STR2299 = x" << 2299 << "x";
        QTest::newRow("bound") << "STR2300 = x" << -1 << "";
        QTest::newRow("negative") << "STR-1 = x" << -1 << "";
        QTest::newRow("no equals") << "STR5 Hello" << -1 << "";
        QTest::newRow("comment line") << "; STR5 = x" << -1 << "";
        QTest::newRow("text keeps later =") << "STR5 = a = b" << 5 << "a = b";
        // A pilcrow behind the text ends it: " World" is dropped, while the blank before the
        // pilcrow stays.
        QTest::newRow("pilcrow cuts") << QString::fromUtf8("STR5 = Hello \u00B6 World") << 5 << "Hello ";
        QTest::newRow("pilcrow, comment after") << QString::fromUtf8("STR5 = \u00B6 A \u00B6 /#/ c") << 5 << " A ";
        // Once the pilcrow is taken away nothing is left, so the line counts as empty and is
        // ignored.
        QTest::newRow("lone pilcrow") << QString::fromUtf8("STR5 = \u00B6") << -1 << "";
        QTest::newRow("control chars trimmed") << "\tSTR8 = Eight\r" << 8 << "Eight";
    }
    void parseLine()
    {
        QFETCH(QString, line);
        QFETCH(int, index);
        QFETCH(QString, text);
        int i = -1;
        QString t;
        const bool ok = LangText::parseLine(line, i, t);
        // The index column also gives the expected return value: -1 means the line must be
        // refused. In that case i and t are not compared.
        QCOMPARE(ok, index >= 0);
        if (ok) {
            QCOMPARE(i, index);
            QCOMPARE(t, text);
        }
    }

    // The same content in each encoding a language file may have.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The umlauts and the euro sign are stored differently in each encoding, so a wrongly
        // detected encoding shows up in the compared texts.
        const QString text = QStringLiteral("STR11 = Neue Konfiguration \u00C4\u00D6\u00DC\u20AC\r\nSTR12 = \u00D6ffnen\r\n");
        QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("utf-16 LE with BOM") << utf16le(text, true);
        QTest::newRow("utf-16 BE with BOM") << utf16be(text);
        // Here the euro sign is the single byte 80, which Latin-1 would read as a control
        // character. The literal is split after \xD6 because the "ff" of "ffnen" would otherwise
        // be read as further hex digits.
        QTest::newRow("windows-1252") << QByteArray("STR11 = Neue Konfiguration \xC4\xD6\xDC\x80\r\nSTR12 = \xD6" "ffnen\r\n");
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Deutsch.lng")), bytes);
        QString name = QStringLiteral("Deutsch");
        LangText::loadLanguage(dir.path(), name);
        // An unchanged name shows that the file was found and no fallback to English took place.
        QCOMPARE(name, QStringLiteral("Deutsch"));
        QCOMPARE(LT(11), QStringLiteral("Neue Konfiguration \u00C4\u00D6\u00DC\u20AC"));
        QCOMPARE(LT(12), QStringLiteral("\u00D6ffnen"));
        LangText::fillDefaults();
    }

    void fileRules()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Test.lng")),
                  "Comment line\n"
                  "STR11 = First\n"
                  "STR11 = Second\n"     // later line wins
                  "STR12 = \n"            // empty: unchanged
                  "STR13 = /#/ note\n"    // empty after the comment: unchanged
                  "STR2350 = Beyond\n"    // beyond the bound: ignored
                  "garbage = 1\n"
                  "STR14 = Ping it\n");
        QString name = QStringLiteral("Test");
        LangText::loadLanguage(dir.path(), name);
        QCOMPARE(LT(11), QStringLiteral("Second"));
        QCOMPARE(LT(12), LangText::defaultText(12));
        QCOMPARE(LT(13), LangText::defaultText(13));
        QCOMPARE(LT(2350), LangText::defaultText(2350));
        QCOMPARE(LT(14), QStringLiteral("Ping it"));
        LangText::fillDefaults();
    }

    // Switching languages starts again from English; a missing file falls
    // back to English.lng, then to the built-in texts.
    void switchingLanguages()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Full.lng")), "STR11 = Nuova\nSTR12 = Apri\nSTR17 = Aggiorna\n");
        writeFile(dir.filePath(QStringLiteral("One.lng")), "STR12 = Ouvrir\n");
        QString name = QStringLiteral("Full");
        LangText::loadLanguage(dir.path(), name);
        QCOMPARE(LT(11), QStringLiteral("Nuova"));
        name = QStringLiteral("One");
        LangText::loadLanguage(dir.path(), name);
        // One.lng has no line for 11 or 17, so the Italian texts loaded before must have given way
        // to the defaults.
        QCOMPARE(LT(11), LangText::defaultText(11));
        QCOMPARE(LT(12), QStringLiteral("Ouvrir"));
        QCOMPARE(LT(17), LangText::defaultText(17));

        name = QStringLiteral("Missing");
        LangText::loadLanguage(dir.path(), name);
        // loadLanguage takes the name by reference and sets it to the language really used, here
        // even though no English.lng exists yet.
        QCOMPARE(name, QStringLiteral("English"));
        QCOMPARE(LT(12), LangText::defaultText(12));

        writeFile(dir.filePath(QStringLiteral("English.lng")), "STR12 = Open it\n");
        name = QStringLiteral("Missing");
        LangText::loadLanguage(dir.path(), name);
        QCOMPARE(name, QStringLiteral("English"));
        QCOMPARE(LT(12), QStringLiteral("Open it"));
        LangText::fillDefaults();
    }

    void boundsAndReserved()
    {
        LangText::fillDefaults();
        // Indexes outside the table give an empty string, both below zero and at 2400.
        QCOMPARE(LT(-1), QString());
        QCOMPARE(LT(2400), QString());
        // 2300 to 2399 can be read but not replaced. Both ends of that range are tried, and since
        // nothing changes, no reset is needed afterwards.
        LangText::applyLines(QStringLiteral("STR2300 = x\nSTR2399 = y"));
        QCOMPARE(LT(2300), LangText::defaultText(2300));
        QCOMPARE(LT(2399), LangText::defaultText(2399));
    }
};

QTEST_MAIN(TestLangText)
#include "tst_langtext.moc"
