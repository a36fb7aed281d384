// The built-in English texts, the shipped language files and their flags.

#include <QtTest>

#include <QImage>
#include <QTemporaryDir>

#include "clirun.h"
#include "app/langtext.h"
#include "app/langtext_defaults.h"
#include "app/textcodec.h"

namespace {

// Blocks of indexes that hold no text of their own (a single blank).
constexpr std::pair<int, int> kReserved[] = {
    {1142, 1199}, {1239, 1299}, {1330, 1399}, {1452, 1499}, {1522, 1599},
    {1606, 1699}, {1806, 2099}, {2199, 2199}, {2272, 2299}, {2304, 2399},
};

// Parts of the reserved blocks where the program keeps texts of its own (the
// messages of checks and questions that have no text of the original table).
constexpr std::pair<int, int> kOwnTexts[] = {{1806, 2099}, {2272, 2299}};

bool isOwnText(int index)
{
    for (const auto& [first, last] : kOwnTexts)
        if (index >= first && index <= last)
            return true;
    return false;
}

// The NTP poll-time message lies inside the last reserved block but is shown by
// the communication settings editor.
constexpr int kNtpPollTimeMessage = 2392;

bool isReserved(int index)
{
    if (index == kNtpPollTimeMessage)
        return false;
    for (const auto& [first, last] : kReserved) {
        if (index >= first && index <= last)
            return true;
    }
    return false;
}

QString languageDir()
{
    return QStringLiteral(PRAGMOR_SOURCE_DIR "/resources/LANGUAGE");
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace

class TestTexts : public QObject {
    Q_OBJECT
private slots:
    void init() { LangText::fillDefaults(); }

    // The array is kept in index order with one row per index: a repeated or
    // out-of-order row would silently replace another text.
    void tableIsOrderedAndClean()
    {
        int previous = -1;
        for (const LangTextDefault& e : langTextDefaults()) {
            QVERIFY2(e.index > previous, qPrintable(QStringLiteral("index %1 after %2").arg(e.index).arg(previous)));
            QVERIFY(e.index < LangText::kSize);
            const QString t = QString::fromUtf8(e.text);
            QVERIFY2(!t.trimmed().isEmpty(), qPrintable(QStringLiteral("index %1 is blank").arg(e.index)));
            for (QChar c : t)
                QVERIFY2(c.isPrint(), qPrintable(QStringLiteral("index %1 holds a control character").arg(e.index)));
            previous = e.index;
        }
    }

    void reservedBlocksAreBlankAndEveryOtherIndexHasText()
    {
        int withText = 0;
        for (int i = 0; i < LangText::kSize; ++i) {
            const QString t = LangText::defaultText(i);
            if (isOwnText(i))
                continue;  // blank or one of the program's own texts
            if (isReserved(i)) {
                QVERIFY2(t == QLatin1String(" "), qPrintable(QStringLiteral("reserved %1: '%2'").arg(i).arg(t)));
            } else {
                QVERIFY2(!t.trimmed().isEmpty(), qPrintable(QStringLiteral("index %1 has no text").arg(i)));
                ++withText;
            }
        }
        // 1572 captions, hints and messages and the NTP poll-time message; the
        // program's own texts (kOwnTexts) are not counted.
        QCOMPARE(withText, 1573);
        QCOMPARE(LangText::defaultText(-1), QString());
        QCOMPARE(LangText::defaultText(LangText::kSize), QString());
    }

    void exactTexts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing blank") << 8 << "None Configuration Opened ";
        QTest::newRow("colon and blank") << 10 << "Opened Configuration of the Converter : ";
        QTest::newRow("two trailing blanks") << 40 << " Modbus  ";
        QTest::newRow("blanks both sides") << 385 << " to ";
        QTest::newRow("separator") << 373 << " / ";
        QTest::newRow("leading blank") << 201 << " msec";
        QTest::newRow("typo availabe") << 712 << "This Option is not yet availabe";
        QTest::newRow("typo Updatea") << 379 << "Check Updatea When Start the Program";
        QTest::newRow("typo IEC67850") << 1106 << " IEC67850 Server ";
        QTest::newRow("typo teh") << 1424 << "Select teh Type of IEC61850 Variable (Int or Float)";
        QTest::newRow("typo beetween") << 2161 << "!! [MQTT Subscribe] Position must be beetween 0 and ";
        QTest::newRow("655535") << 919 << "!! Instance must be between 0 and 655535";
        QTest::newRow("quotes inside") << 937
                                       << "!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and 4";
        QTest::newRow("trailing blank hint") << 1321 << "Insert the IP Address of BBMD ";
        QTest::newRow("message ends in blank") << 68 << "Error!! PROFIBUS Device ID must be between 1 and 125. ";
        QTest::newRow("companion port 10000") << 90 << "Error!! Ethernet Companion Port must be different from 10000. ";
        QTest::newRow("NTP poll time") << 2392 << "Error!! NTP Poll Time must be between 0 and 10000000 seconds";
        QTest::newRow("non-ASCII") << 717 << QString::fromUtf8("N\u00B0");
        QTest::newRow("same text at two places") << 30 << "Open Configuration";
        QTest::newRow("paste error, check-box tables") << 1602 << "Error!!! Copy a valid row before Paste it";
        QTest::newRow("first unit category") << 450 << "Acceleration";
        QTest::newRow("last unit category") << 472 << "Other";
        QTest::newRow("first unit") << 473 << "meters-per-second-per-second";
        QTest::newRow("unit 51") << 590 << "housepower";
        QTest::newRow("unit 62") << 604 << "degrees-Celsius";
        QTest::newRow("unit 77") << 630 << "feet-per-meters";
        QTest::newRow("unit 103") << 674 << "radiants";
        QTest::newRow("last unit") << 709 << "minutes-per-degree-kelvin";
        QTest::newRow("no unit name") << 710 << "unknown";
    }
    void exactTexts()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(LangText::defaultText(index), text);
        QCOMPARE(LT(index), text);
    }

    // The shipped template is exactly what the generator makes from the table.
    void englishFileMatchesTheGenerator()
    {
        const QByteArray shipped = readAll(languageDir() + QStringLiteral("/English.lng"));
        QVERIFY(!shipped.isEmpty());
        const CliRun r = runPragmorCli({QStringLiteral("lng-template")});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.outBytes == shipped,
                 "resources/LANGUAGE/English.lng is out of date: run pragmor-cli lng-template "
                 "resources/LANGUAGE/English.lng");
    }

    // Applied over a table holding other texts, English.lng restores every text a
    // language file can set, blanks at the edges included.
    void englishFileGivesTheDefaults()
    {
        for (int i = 0; i < LangText::kReplaceableBound; ++i)
            LangText::set(i, QStringLiteral("#"));
        QVERIFY(LangText::applyFile(languageDir() + QStringLiteral("/English.lng")));
        for (int i = 0; i < LangText::kReplaceableBound; ++i) {
            // A reserved entry without a text of its own is not in the file.
            const bool blank = isReserved(i) && LangText::defaultText(i) == QLatin1String(" ");
            const QString expected = blank ? QStringLiteral("#") : LangText::defaultText(i);
            QVERIFY2(LT(i) == expected, qPrintable(QStringLiteral("entry %1: '%2'").arg(i).arg(LT(i))));
        }
    }

    void italianFileLoads()
    {
        const QByteArray bytes = readAll(languageDir() + QStringLiteral("/Italiano.lng"));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));

        QString name = QStringLiteral("Italiano");
        LangText::loadLanguage(languageDir(), name);
        QCOMPARE(name, QStringLiteral("Italiano"));
        QCOMPARE(LT(11), QStringLiteral("Nuova configurazione"));
        QCOMPARE(LT(8), QStringLiteral("Nessuna configurazione aperta "));
        QCOMPARE(LT(385), QStringLiteral(" a "));
        QCOMPARE(LT(712), QString::fromUtf8("Questa opzione non \u00E8 ancora disponibile"));
        // Entries the file leaves out stay English.
        QCOMPARE(LT(473), LangText::defaultText(473));
        QCOMPARE(LT(2392), LangText::defaultText(2392));

        // The translation keeps the blanks at the edges wherever the English text has them,
        // and only translates indexes that carry a text.
        for (int i = 0; i < LangText::kReplaceableBound; ++i) {
            const QString en = LangText::defaultText(i);
            const QString it = LT(i);
            if (it == en)
                continue;
            // The program's own texts lie in reserved blocks and are translated too.
            QVERIFY2(!isReserved(i) || isOwnText(i), qPrintable(QStringLiteral("entry %1 is reserved").arg(i)));
            QVERIFY2(en.startsWith(QLatin1Char(' ')) == it.startsWith(QLatin1Char(' '))
                         && en.endsWith(QLatin1Char(' ')) == it.endsWith(QLatin1Char(' ')),
                     qPrintable(QStringLiteral("entry %1: '%2' / '%3'").arg(i).arg(en, it)));
        }

        // Every line of the file is accepted by the loader.
        const CliRun r = runPragmorCli({QStringLiteral("lng-check"), languageDir() + QStringLiteral("/Italiano.lng")});
        QVERIFY2(r.code == 0, r.outBytes.constData());

        // Back to English: nothing of the Italian texts is kept.
        name = QStringLiteral("English");
        LangText::loadLanguage(languageDir(), name);
        QCOMPARE(LT(11), QStringLiteral("New Configuration"));
    }

    void flags_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << "English.bmp";
        QTest::newRow("Italiano") << "Italiano.bmp";
        QTest::newRow("DefaultFlag") << "DefaultFlag.bmp";
    }
    void flags()
    {
        QFETCH(QString, file);
        const QByteArray bytes = readAll(languageDir() + QLatin1Char('/') + file);
        QVERIFY(bytes.startsWith("BM"));
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24));  // bits per pixel
        const QImage image = QImage::fromData(bytes, "BMP");
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(32, 20));
    }

    void checkerReportsIgnoredLines()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Test.lng"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\n"
                "STR11 = Neu\r\n"
                "STR2350 = too far\r\n"
                "STRx = not a number\r\n"
                "STR12 = /#/ only a comment\r\n"
                "STR11 = Neu again\r\n");
        f.close();
        const CliRun r = runPragmorCli({QStringLiteral("lng-check"), path});
        QCOMPARE(r.code, 1);
        const QString out = QString::fromUtf8(r.outBytes);
        QVERIFY2(out.contains(QLatin1String("line 3: ignored")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("line 4: ignored")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("line 5: ignored")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("line 6: STR11 again")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("1 entry set by 2 lines, 4 problems")), qPrintable(out));
    }
};

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
