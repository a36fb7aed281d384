#include <QtTest>

#include <QTemporaryDir>

#include "configxml.h"
#include "app/appdir.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/softwareoptions.h"
#include "update/updatetools.h"

namespace {

// Does not make the parent folder, so callers create it first. A failed open marks the test as
// failed but returns only from this helper, not from the test that called it.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

}  // namespace

class TestAppDir : public QObject {
    Q_OBJECT
private slots:
    void choose_data()
    {
        // The first four columns are inputs; the last three are the expected results, which QTEST
        // looks up by column name.
        QTest::addColumn<QString>("env");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("dataExists");
        QTest::addColumn<QString>("userData");
        QTest::addColumn<QString>("appDir");
        QTest::addColumn<QString>("seedFrom");
        QTest::addColumn<bool>("installed");
        // exeDir /opt/b/bin, installed data /opt/b/share/pragmor, user data /home/u/.local/share/P
        const QString exe = "/opt/b/bin", data = "/opt/b/share/pragmor", user = "/home/u/.local/share/P";
        QTest::newRow("build folder") << "" << true << false << user << exe << "" << false;
        QTest::newRow("installed under /usr") << "" << false << true << user << user << data << true;
        // A writable executable folder alone does not make a build folder: the first row differs
        // only in having no installed data, and there the executables' folder is chosen.
        QTest::newRow("installed, run as root (folder writable)") << "" << true << true << user << user << data << true;
        QTest::newRow("read-only folder without installed data") << "" << false << false << user << user << "" << true;
        // The trailing slash is part of the case: "/tmp/a/" has to come out as "/tmp/a".
        QTest::newRow("PRAGMOR_APPDIR wins over a build folder") << "/tmp/a/" << true << false << user << "/tmp/a" << ""
                                                                 << false;
        QTest::newRow("PRAGMOR_APPDIR wins over an installation") << "/tmp/a" << false << true << user << "/tmp/a"
                                                                  << "" << false;
        // With no user folder to fall back on, the executables' folder is taken although it is not
        // writable, and nothing is seeded.
        QTest::newRow("no user data folder: the executables' folder") << "" << false << true << "" << exe << ""
                                                                      << false;
    }
    void choose()
    {
        QFETCH(QString, env);
        QFETCH(bool, writable);
        QFETCH(bool, dataExists);
        QFETCH(QString, userData);
        AppDirInputs in;
        in.envAppDir = env;
        in.exeDir = "/opt/b/bin";
        in.exeDirWritable = writable;
        // Given with its ".." on purpose: the rows expect /opt/b/share/pragmor in seedFrom, so the
        // path must be cleaned on the way.
        in.installedDataDir = "/opt/b/bin/../share/pragmor";
        in.installedDataExists = dataExists;
        in.userDataDir = userData;
        const AppDirChoice c = chooseAppDir(in);
        QTEST(c.appDir, "appDir");
        QTEST(c.seedFrom, "seedFrom");
        QTEST(c.installed, "installed");
    }

    void installedDataBesideTheExecutables()
    {
        QCOMPARE(installedDataDirFor("/usr/bin"), QString("/usr/share/pragmor"));
        // A trailing slash makes no difference, and a prefix such as /tmp/root is kept because the
        // data folder is found relative to the executables.
        QCOMPARE(installedDataDirFor("/tmp/root/usr/bin/"), QString("/tmp/root/usr/share/pragmor"));
    }

    // The first start of an installed program: the language files arrive
    // writable (the language page hides read-only files), MASTER is there and
    // empty, and a file the user already has is never replaced.
    void seedCopiesWhatIsMissing()
    {
        QTemporaryDir root;
        const QString data = root.filePath("share/pragmor");
        QVERIFY(QDir().mkpath(data + "/LANGUAGE"));
        QVERIFY(QDir().mkpath(data + "/MASTER"));
        // This note must stay behind: the MASTER folder made for the user is checked to be empty
        // below.
        write(data + "/MASTER/README.txt", "firmware images go here\n");
        write(data + "/LANGUAGE/English.lng", "STR11 = New Configuration\r\n");
        write(data + "/LANGUAGE/Italiano.lng", "STR11 = Nuova Configurazione\r\n");
        write(data + "/LANGUAGE/Italiano.bmp", "BM");
        // Read-only sources matter here, since QFile::copy() carries permissions over and the
        // copies would then be read-only too.
        for (const char* f : {"English.lng", "Italiano.lng", "Italiano.bmp"})
            QVERIFY(QFile::setPermissions(data + "/LANGUAGE/" + f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        const QString appDir = root.filePath("user/Firmware Pragmor");
        // The user's own English.lng is in place before the seeding, with a text unlike the
        // installed one, so a replacement would show.
        QVERIFY(QDir().mkpath(appDir + "/LANGUAGE"));
        write(appDir + "/LANGUAGE/English.lng", "STR11 = My own caption\r\n");

        QString error;
        QVERIFY2(seedAppDir(appDir, data, &error), qPrintable(error));
        QCOMPARE(readAll(appDir + "/LANGUAGE/English.lng"), QByteArray("STR11 = My own caption\r\n"));
        QCOMPARE(readAll(appDir + "/LANGUAGE/Italiano.lng"), QByteArray("STR11 = Nuova Configurazione\r\n"));
        QVERIFY(QFile::permissions(appDir + "/LANGUAGE/Italiano.lng") & QFileDevice::WriteOwner);
        QVERIFY(QFileInfo(appDir + "/LANGUAGE/Italiano.bmp").isFile());
        QVERIFY(QFileInfo(appDir + "/MASTER").isDir());
        QCOMPARE(QDir(appDir + "/MASTER").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // The language page offers both languages.
        QCOMPARE(listLanguages(appDir + "/LANGUAGE").size(), 2);

        // A later start changes nothing the user did.
        write(appDir + "/LANGUAGE/Italiano.lng", "STR11 = Cambiato\r\n");
        QVERIFY(seedAppDir(appDir, data, &error));
        QCOMPARE(readAll(appDir + "/LANGUAGE/Italiano.lng"), QByteArray("STR11 = Cambiato\r\n"));
    }

    // The seeded folder works as AppDir: the start-up loads the installed
    // language named in the settings.
    void seededAppDirLoadsTheLanguage()
    {
        QTemporaryDir root;
        const QString data = root.filePath("share/pragmor");
        QVERIFY(QDir().mkpath(data + "/LANGUAGE"));
        write(data + "/LANGUAGE/Italiano.lng", "STR11 = Nuova Configurazione\r\n");
        // This folder does not exist yet; seedAppDir() has to make it.
        const QString appDir = root.filePath("appdata");
        QVERIFY(seedAppDir(appDir, data));
        QString language = "Italiano";
        LangText::loadLanguage(AppState(0, appDir).languageDir(), language);
        QCOMPARE(language, QString("Italiano"));
        QCOMPARE(LT(11), QString("Nuova Configurazione"));
        // LT() takes no object, so the loaded texts outlive this test; the defaults go back in for
        // whatever runs next.
        LangText::fillDefaults();
    }

    // The installed firmware folder's note names, for every type, the update
    // program and the firmware image the update dialogs look for.
    void firmwareFolderNoteNamesWhatTheUpdateNeeds()
    {
        const QString note = QStringLiteral(PRAGMOR_SOURCE_DIR "/resources/MASTER/README.txt");
        QMap<int, QStringList> rows;
        // The note must keep its CRLF line ends: the text is cut only there, and with bare LF no
        // line would be taken as a row.
        for (const QString& line : QString::fromUtf8(readAll(note)).split(QStringLiteral("\r\n"))) {
            const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool isType = false;
            // value(0) gives an empty string for a blank line, which toInt() rejects, so blank
            // lines and prose drop out.
            const int type = f.value(0).toInt(&isType);
            // A row is a type number and three words; the number becomes the key and mid(1) keeps
            // the other three.
            if (isType && f.size() == 4)
                rows.insert(type, f.mid(1));
        }
        // A type listed twice fills one key only, so the count also falls short then. It must be
        // checked before the loop, which indexes into each type's list.
        QCOMPARE(rows.size(), int(kConverterTypeCount));
        for (int t = 0; t < kConverterTypeCount; ++t) {
            QCOMPARE(rows[t][0], QString::fromLatin1(converterInfo(t).softwareCode));
            QCOMPARE(rows[t][1], updateToolName(t));
            QCOMPARE(rows[t][2], firmwareImageName(t));
        }
    }

    void seedWithoutInstalledDataMakesTheFolders()
    {
        QTemporaryDir root;
        const QString appDir = root.filePath("a/b");
        // An empty data folder means there is nothing to copy; the missing parent "a" has to be
        // made along with the rest.
        QVERIFY(seedAppDir(appDir, QString()));
        QVERIFY(QFileInfo(appDir + "/LANGUAGE").isDir());
        QVERIFY(QFileInfo(appDir + "/MASTER").isDir());
    }

    void seedFailureNamesThePath()
    {
        QTemporaryDir root;
        // A plain file stands where the folder should be, so no folder can be made below it.
        write(root.filePath("file"), "x");
        QString error;
        QVERIFY(!seedAppDir(root.filePath("file"), QString(), &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(root.filePath("file/MASTER"))), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestAppDir)
#include "tst_appdir.moc"
