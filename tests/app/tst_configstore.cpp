#include <QtTest>

#include <QTemporaryDir>

#include "verifyok.h"
#include "app/configstore.h"
#include "app/settingsfile.h"

class TestConfigStore : public QObject {
    Q_OBJECT
private slots:
    void createRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("message");  // -1: created
        QTest::newRow("plain") << "Plant" << -1;
        QTest::newRow("blanks kept") << " Plant 2 " << -1;
        QTest::newRow("dots inside") << "v1.2" << -1;
        QTest::newRow("empty") << "" << 28;
        QTest::newRow("only blanks") << "   " << 28;
        QTest::newRow("exists") << "Existing" << 29;
        QTest::newRow("exists other case") << "existing" << 29;
        QTest::newRow("existing file") << "notes.txt" << 29;
        QTest::newRow("dot") << "." << 28;
        QTest::newRow("dot dot") << ".." << 28;
        QTest::newRow("slash") << "a/b" << 28;
        QTest::newRow("up and out") << "../evil" << 28;
        QTest::newRow("backslash") << "\\Plant" << 28;
        QTest::newRow("colon") << "C:x" << 28;
        QTest::newRow("star") << "a*" << 28;
        QTest::newRow("question") << "a?" << 28;
        QTest::newRow("quote") << "a\"b" << 28;
        QTest::newRow("less") << "a<b" << 28;
        QTest::newRow("greater") << "a>b" << 28;
        QTest::newRow("pipe") << "a|b" << 28;
        QTest::newRow("control") << "a\tb" << 28;
    }
    void createRefusals()
    {
        QFETCH(QString, name);
        QFETCH(int, message);
        QTemporaryDir dir;
        AppState state(8, dir.path());
        state.createFixedFolders();
        QVERIFY(QDir(state.projectsDir()).mkdir(QStringLiteral("Existing")));
        QFile note(QDir(state.projectsDir()).filePath(QStringLiteral("notes.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.close();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList projectsBefore = listConfigurations(state);
        state.settings.projectName = QStringLiteral("\\Existing");

        const Result<void> r = createConfiguration(state, name);
        QCOMPARE(textNumberOf(r), message);
        if (message < 0) {
            const QString folder = QDir(state.projectsDir()).filePath(name);
            QVERIFY(QFileInfo(folder + QStringLiteral("/bin")).isDir());
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"bin"});
            QCOMPARE(state.settings.projectName, name);  // as typed, no backslash
            QCOMPARE(state.configDir(), folder);
            QCOMPARE(state.files().pdoAccess, QDir(folder).filePath(QStringLiteral("PDO_Access.xml")));
        } else {
            QCOMPARE(state.settings.projectName, QStringLiteral("\\Existing"));
            QCOMPARE(state.configDir(), state.projectsDir());
            QCOMPARE(listConfigurations(state), projectsBefore);
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        }
    }

    void openAndPreselect()
    {
        QTemporaryDir dir;
        AppState state(0, dir.path());
        state.createFixedFolders();
        QDir projects(state.projectsDir());
        for (const char* n : {"Beta", "Plant", "alpha"})
            QVERIFY(projects.mkdir(QLatin1String(n)));
        QFile file(projects.filePath(QStringLiteral("stray.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QStringList entries = listConfigurations(state);
        QCOMPARE(entries.size(), 3);  // folders only
        // Sorted because no order is assumed from the listing. The sort is case-sensitive, so
        // capitals come first: Beta is 0, Plant 1 and alpha 2.
        entries.sort();
        QCOMPARE(entries, (QStringList{"Beta", "Plant", "alpha"}));

        // Nothing open: first entry preselected.
        QCOMPARE(openConfigurationName(state), QString());
        QCOMPARE(preselectedIndex(entries, openConfigurationName(state)), 0);
        // An empty list has no entry to select, whatever name is open.
        QCOMPARE(preselectedIndex({}, QStringLiteral("x")), -1);

        // Only the remembered path is set; no folder is spelled this way. PLANT must still select
        // Plant at index 1.
        state.setConfigDir(projects.filePath(QStringLiteral("PLANT")));  // remembered in other case
        QCOMPARE(openConfigurationName(state), QStringLiteral("PLANT"));
        QCOMPARE(preselectedIndex(entries, openConfigurationName(state)), 1);

        ::openConfiguration(state, QStringLiteral("Plant"));
        // Opening stores the name with a leading backslash, but the backslash does not reach the
        // folder path.
        QCOMPARE(state.settings.projectName, QStringLiteral("\\Plant"));
        QCOMPARE(state.configDir(), projects.filePath(QStringLiteral("Plant")));
        QCOMPARE(state.files().netProfi, projects.filePath(QStringLiteral("Plant/Net_Profi.xml")));
        QVERIFY(state.files().pdoAccess.isEmpty());  // only types 8 and 13
    }

    // Open lists every folder, also those made outside the program; one whose
    // name New Configuration refuses is not opened (28) and nothing changes.
    void openRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("message");  // -1: opened
        QTest::newRow("plain") << "Plant" << -1;
        QTest::newRow("blanks kept") << " Plant 2 " << -1;
        QTest::newRow("quote") << "x\" --erase-all \"y" << 28;
        QTest::newRow("only blanks") << "  " << 28;
        QTest::newRow("colon") << "C:x" << 28;
        QTest::newRow("star") << "a*" << 28;
        QTest::newRow("backslash") << "a\\b" << 28;
        QTest::newRow("control") << "a\x01b" << 28;
        QTest::newRow("newline") << "a\nb" << 28;
    }
    void openRefusals()
    {
        QFETCH(QString, name);
        QFETCH(int, message);
        QTemporaryDir dir;
        AppState state(0, dir.path());
        state.createFixedFolders();
        QDir projects(state.projectsDir());
        QVERIFY(projects.mkdir(QStringLiteral("Before")));
        QVERIFY(projects.mkdir(name));
        QVERIFY(listConfigurations(state).contains(name));
        QVERIFY(createConfiguration(state, QStringLiteral("Current")).ok());
        const QString configBefore = state.configDir();

        const Result<void> r = ::openConfiguration(state, name);
        QCOMPARE(textNumberOf(r), message);
        if (message < 0) {
            QCOMPARE(state.settings.projectName, QStringLiteral("\\") + name);
            QCOMPARE(state.configDir(), projects.filePath(name));
        } else {
            QCOMPARE(state.settings.projectName, QStringLiteral("Current"));
            QCOMPARE(state.configDir(), configBefore);
            QCOMPARE(state.files().pargen, QDir(configBefore).filePath(QStringLiteral("pargen.xml")));
        }
    }

    // New stores Plant, Open stores \Plant; both reopen the same folder.
    void newAndOpenReopenSameFolder()
    {
        QTemporaryDir dir;
        AppState state(0, dir.path());
        state.createFixedFolders();
        QVERIFY(createConfiguration(state, QStringLiteral("Plant")).ok());
        QVERIFY(Save_Setting(state));
        // A fresh AppState over the same directory stands for a restart: it knows only what
        // Save_Setting() left on disk.
        AppState a(0, dir.path());
        readSettings(a);
        QCOMPARE(a.settings.projectName, QStringLiteral("Plant"));
        reopenRememberedConfiguration(a);

        ::openConfiguration(state, QStringLiteral("Plant"));
        // This replaces the settings saved above, so the first state has to be read before this
        // point.
        QVERIFY(Save_Setting(state));
        AppState b(0, dir.path());
        readSettings(b);
        QCOMPARE(b.settings.projectName, QStringLiteral("\\Plant"));
        reopenRememberedConfiguration(b);
        QCOMPARE(a.configDir(), b.configDir());
        QCOMPARE(a.configDir(), QDir(state.projectsDir()).filePath(QStringLiteral("Plant")));
    }
};

QTEST_MAIN(TestConfigStore)
#include "tst_configstore.moc"
