// The launcher `pragmor`: its --type values, the remembered choice, starting
// a configurator found beside it, and its window.

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "screenshot.h"
#include "app/langtext.h"
#include "app/launcher.h"
#include "app/prompter.h"
#include "ui/app/launcherwindow.h"

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void parseType_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");  // -1: refused
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("15") << "15" << 15;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("leading zero") << "07" << 7;
        QTest::newRow("16") << "16" << -1;
        QTest::newRow("negative") << "-1" << -1;
        // A sign is refused even where the number would be in range, although QString::toInt takes
        // "+3".
        QTest::newRow("plus") << "+3" << -1;
        QTest::newRow("hexadecimal") << "0x3" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("word") << "seven" << -1;
        // The value is 7, as with "07" above, but the text is refused for its length of 25
        // characters.
        QTest::newRow("long") << "0000000000000000000000007" << -1;
    }
    void parseType()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        // A refusal is an empty optional and becomes -1 here, which can't be mixed up with an
        // accepted type since those start at 0.
        QCOMPARE(launcher::parseType(text).value_or(-1), type);
    }

    void rememberedChoice()
    {
        QTemporaryDir dir;
        // The folders config/sub don't exist yet, so the first rememberType has to create them.
        const QString file = dir.filePath("config/sub/launcher-type");
        QCOMPARE(launcher::lastType(file), 0);  // nothing remembered yet
        QString error;
        QVERIFY2(launcher::rememberType(file, 13, &error), qPrintable(error));
        QCOMPARE(launcher::lastType(file), 13);
        QVERIFY(launcher::rememberType(file, 2));
        QCOMPARE(launcher::lastType(file), 2);
        // A number out of range, a word and a run of 1000 digits must each read as type 0, the
        // same answer as for a missing file, so a damaged file can't keep the launcher from
        // offering a choice.
        for (const QByteArray& junk : {QByteArray("99\n"), QByteArray("abc"), QByteArray(1000, '1')}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(junk);
            f.close();
            QCOMPARE(launcher::lastType(file), 0);
        }
    }

    void entriesNameTheCatalogue()
    {
        QCOMPARE(launcher::entryText(0), QString("CF31100  PROFIBUS Master / Modbus Slave - Converter"));
        QCOMPARE(launcher::entryText(15), QString("CF32600  PROFIBUS Master /  MQTT - Converter"));
    }

    void missingConfiguratorIsNamed()
    {
        QTemporaryDir dir;
        // The folder is empty, so the start must fail. The returned text is the error message; an
        // empty text would mean success.
        const QString message = launcher::startType(dir.path(), 4);
        QVERIFY2(message.contains(QDir::toNativeSeparators(dir.filePath(launcher::typeExecutableName(4)))),
                 qPrintable(message));
    }

#ifdef Q_OS_UNIX
    // The configurator beside the launcher is started as a program of its own,
    // with no arguments, even from a folder whose name a shell would split.
    void startsTheConfiguratorBesideIt()
    {
        QTemporaryDir root;
        const QString dir = root.filePath("my bin; $(x)");
        QVERIFY(QDir().mkpath(dir));
        const QString marker = root.filePath("started");
        const QString program = QDir(dir).filePath(launcher::typeExecutableName(9));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script stands in for the configurator and writes the number of its arguments to the
        // marker file, so the "0" read below shows that it was started without any.
        script.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(marker).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        QCOMPARE(launcher::startType(dir, 9), QString());
        // The program runs on its own after startType has returned, so the test has to wait for
        // it. It waits for content, not just for the file, because the shell creates the file
        // before echo writes to it.
        QTRY_VERIFY(QFileInfo(marker).size() > 0);
        QFile m(marker);
        QVERIFY(m.open(QIODevice::ReadOnly));
        QCOMPARE(m.readAll().trimmed(), QByteArray("0"));
    }
#endif

    void windowListsTheTypesAndStartsTheChoice()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("launcher-type");
        QVERIFY(launcher::rememberType(file, 11));
        QList<ConverterType> started;
        QString failure;
        LauncherWindow w(file, [&](ConverterType t) {
            started << t;
            return failure;
        });
        ScriptedPrompter prompter;
        w.setPrompter(&prompter);
        QCOMPARE(w.list()->count(), kConverterTypeCount);
        for (int t = 0; t < kConverterTypeCount; ++t)
            QCOMPARE(w.list()->item(t)->text(), launcher::entryText(t));
        QCOMPARE(w.selectedType(), 11);  // the last choice
        QCOMPARE(w.windowTitle(), LT(1894));

        // A start that fails: the message, the window stays, the choice is kept.
        w.list()->setCurrentRow(6);
        failure = "cannot";
        w.show();
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(started, QList<ConverterType>{6});
        QCOMPARE(prompter.lastKind(), QString("error"));
        QCOMPARE(prompter.lastText(), QString("cannot"));
        QVERIFY(w.isVisible());
        QCOMPARE(launcher::lastType(file), 6);

        // Return on an entry starts it (once) and closes the launcher.
        failure.clear();
        w.list()->setCurrentRow(14);
        w.list()->setFocus();
        QTest::keyClick(w.list(), Qt::Key_Return);
        QTRY_COMPARE(started, (QList<ConverterType>{6, 14}));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QCOMPARE(launcher::lastType(file), 14);

        if (screenshot::wanted()) {
            w.show();
            screenshot::save(w, "launcher.png");
        }
    }
};

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
