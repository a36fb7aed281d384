#include <QtTest>

#include <QTemporaryDir>

#include "configxml.h"
#include "app/settingsfile.h"
#include "app/startup.h"

namespace {

// QVERIFY returns from this helper only, so after a failed open the test is marked failed while
// the calling function runs on. The QFile destructor closes the file, so the bytes are on disk
// before the caller reads them.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The pieces join without any whitespace, and the rows of readXml_data cut parts out by exact
// text. Changing the spelling or order here means changing those cut strings too. The doubled
// backslash is a single one in the file.
const char kFull[] =
    "<Conf_Settings><lastproj><projectname>\\Plant</projectname></lastproj>"
    "<Settings><IP_ADDRESS>10.0.0.7</IP_ADDRESS><LANGUAGE>Italiano</LANGUAGE>"
    "<INTERNET><ENABLE_INTERNET>1</ENABLE_INTERNET><ENABLE_UPDATE>1</ENABLE_UPDATE></INTERNET>"
    "</Settings></Conf_Settings>";

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Each element removed in turn falls back to its own default only.
    void readXml_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("update");
        const QByteArray full(kFull);
        // Works on a copy, so each row starts from the complete document. A cut string that
        // matches nothing leaves the document whole, and the row then fails because it expects a
        // default.
        auto without = [&](const char* cut) { return QByteArray(full).replace(cut, ""); };
        QTest::newRow("full") << full << "\\Plant" << "10.0.0.7" << "Italiano" << true << true;
        // A declaration and a comment ahead of the root element must not change any value.
        QTest::newRow("with declaration") << QByteArray("<?xml version=\"1.0\"?>\n<!-- c -->\n") + full
                                          << "\\Plant" << "10.0.0.7" << "Italiano" << true << true;
        QTest::newRow("no lastproj") << without("<lastproj><projectname>\\Plant</projectname></lastproj>") << ""
                                     << "10.0.0.7" << "Italiano" << true << true;
        QTest::newRow("no projectname") << without("<projectname>\\Plant</projectname>") << "" << "10.0.0.7"
                                        << "Italiano" << true << true;
        QTest::newRow("no IP_ADDRESS") << without("<IP_ADDRESS>10.0.0.7</IP_ADDRESS>") << "\\Plant"
                                       << "192.168.2.205" << "Italiano" << true << true;
        QTest::newRow("no LANGUAGE") << without("<LANGUAGE>Italiano</LANGUAGE>") << "\\Plant" << "10.0.0.7"
                                     << "English" << true << true;
        // Removing the parent element turns both flags off, while the two rows after this one show
        // that removing one flag leaves its sibling at true.
        QTest::newRow("no INTERNET")
            << without("<INTERNET><ENABLE_INTERNET>1</ENABLE_INTERNET><ENABLE_UPDATE>1</ENABLE_UPDATE></INTERNET>")
            << "\\Plant" << "10.0.0.7" << "Italiano" << false << false;
        QTest::newRow("no ENABLE_INTERNET") << without("<ENABLE_INTERNET>1</ENABLE_INTERNET>") << "\\Plant"
                                            << "10.0.0.7" << "Italiano" << false << true;
        QTest::newRow("no ENABLE_UPDATE") << without("<ENABLE_UPDATE>1</ENABLE_UPDATE>") << "\\Plant" << "10.0.0.7"
                                          << "Italiano" << true << false;
        // The text becomes " 1" with a leading blank and must count as off: the value is neither
        // trimmed nor converted to a number. The pattern includes the opening tag, so
        // ENABLE_UPDATE keeps its plain 1.
        QTest::newRow("flag not exactly 1") << QByteArray(full).replace("<ENABLE_INTERNET>1<", "<ENABLE_INTERNET> 1<")
                                            << "\\Plant" << "10.0.0.7" << "Italiano" << false << true;
        // A bare root element is still a valid settings file: every value is a default, yet
        // readXml expects the source to be Xml and not Defaults.
        QTest::newRow("no Settings") << QByteArray("<Conf_Settings/>") << "" << "192.168.2.205" << "English"
                                     << false << false;
    }
    void readXml()
    {
        QFETCH(QByteArray, xml);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.xml"));
        write(path, xml);
        Settings s;
        // The INI path names a file that was not created, so the values can only come from the XML
        // or the defaults.
        QCOMPARE(readSettingsFrom(s, path, dir.filePath(QStringLiteral("s.ini"))), SettingsSource::Xml);
        QTEST(s.projectName, "project");
        QTEST(s.ipAddress, "ip");
        QTEST(s.language, "language");
        QTEST(s.internetEnabled, "internet");
        QTEST(s.updateCheckEnabled, "update");
    }

    // AppState number 5 selects the file name checked first. With only an INI file present,
    // readSettings has to fall back to it and report Ini.
    void iniFallback()
    {
        QTemporaryDir dir;
        AppState state(5, dir.path());
        QCOMPARE(iniPathFor(state.settingsFilePath()), dir.filePath(QStringLiteral("Pragmor_PROFIm2Eth.ini")));
        // Written with CRLF line ends and a single backslash in the value. The name must come back
        // with that backslash and without a stray carriage return.
        write(iniPathFor(state.settingsFilePath()),
              "[lastproj]\r\nprojectname=\\Old Plant\r\n[Settings]\r\nLANGUAGE=Italiano\r\n");
        QCOMPARE(readSettings(state), SettingsSource::Ini);
        QCOMPARE(state.settings.projectName, QStringLiteral("\\Old Plant"));
        QCOMPARE(state.settings.ipAddress, QString());  // missing key: empty
        QCOMPARE(state.settings.language, QStringLiteral("English"));
        QVERIFY(!state.settings.internetEnabled);
        // The XML file wins as soon as it exists; the INI file is never written.
        const QByteArray ini = readAll(iniPathFor(state.settingsFilePath()));
        // This save creates the XML file beside the INI, which is why the same readSettings call
        // reports Xml afterwards.
        QVERIFY(Save_Setting(state));
        QCOMPARE(readAll(iniPathFor(state.settingsFilePath())), ini);
        QCOMPARE(readSettings(state), SettingsSource::Xml);
    }

    // No file at all: defaults, and the first save writes them in table order.
    void defaultsAndWrittenOrder()
    {
        QTemporaryDir dir;
        AppState state(0, dir.path());
        QCOMPARE(readSettings(state), SettingsSource::Defaults);
        QVERIFY(Save_Setting(state));
        // Compares byte for byte: two blanks per level, plain line feeds, no XML declaration, an
        // empty name as a self-closing element and flags as 0 or 1. Any change to the writer's
        // layout shows up here.
        QCOMPARE(readAll(dir.filePath(QStringLiteral("Pragmor_PROFIm2Modbus-s.xml"))),
                 QByteArray("<Conf_Settings>\n"
                            "  <lastproj>\n"
                            "    <projectname/>\n"
                            "  </lastproj>\n"
                            "  <Settings>\n"
                            "    <IP_ADDRESS>192.168.2.205</IP_ADDRESS>\n"
                            "    <LANGUAGE>English</LANGUAGE>\n"
                            "    <INTERNET>\n"
                            "      <ENABLE_INTERNET>0</ENABLE_INTERNET>\n"
                            "      <ENABLE_UPDATE>0</ENABLE_UPDATE>\n"
                            "    </INTERNET>\n"
                            "  </Settings>\n"
                            "</Conf_Settings>\n"));
    }

    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.xml"));
        Settings s;
        // Angle brackets, ampersand, quotes and an umlaut need escaping or encoding on the way
        // out, and must be restored exactly on the way in.
        s.projectName = QStringLiteral("Anlage <Süd> & \"Nord\"");
        s.ipAddress = QStringLiteral("10.1.2.3");
        s.language = QStringLiteral("Deutsch");
        // Only one flag is set, so a reader or writer that swapped the two would fail the last two
        // comparisons.
        s.internetEnabled = true;
        QVERIFY(saveSettingsTo(s, path));
        Settings back;
        QCOMPARE(readSettingsFrom(back, path, QString()), SettingsSource::Xml);
        QCOMPARE(back.projectName, s.projectName);
        QCOMPARE(back.ipAddress, s.ipAddress);
        QCOMPARE(back.language, s.language);
        QCOMPARE(back.internetEnabled, true);
        QCOMPARE(back.updateCheckEnabled, false);
    }

    // A settings file that is not XML: defaults, and its content is kept
    // beside the new file before the first save replaces it.
    void malformedFileIsKept()
    {
        QTemporaryDir dir;
        AppState state(3, dir.path());
        // The project name is complete before the text breaks off, yet the test expects an empty
        // name: values met before the parse error must not be kept.
        const QByteArray broken("<Conf_Settings><lastproj><projectname>Plant</projectname>");
        write(state.settingsFilePath(), broken);
        QCOMPARE(readSettings(state), SettingsSource::Malformed);
        QCOMPARE(state.settings.projectName, QString());
        QCOMPARE(state.settings.ipAddress, QStringLiteral("192.168.2.205"));
        QVERIFY(Save_Setting(state));
        QCOMPARE(readAll(state.settingsFilePath() + QStringLiteral(".bak")), broken);
        QCOMPARE(readSettings(state), SettingsSource::Xml);
        // A good file is replaced without a copy.
        QFile::remove(state.settingsFilePath() + QStringLiteral(".bak"));
        // The earlier .bak was removed first, so one found after this save could only come from
        // the save itself.
        QVERIFY(Save_Setting(state));
        QVERIFY(!QFileInfo::exists(state.settingsFilePath() + QStringLiteral(".bak")));
    }

    // Start-up: the remembered name gets its backslash; ConfigDir is its folder
    // only when that exists.
    void startUpReopens_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("folder");  // created below PROJECTS, "" for none
        QTest::addColumn<QString>("name");     // remembered name after start-up
        QTest::addColumn<QString>("configDir");  // relative to PROJECTS, "" for PROJECTS
        QTest::newRow("after New") << "Plant" << "Plant" << "\\Plant" << "Plant";
        QTest::newRow("after Open") << "\\Plant" << "Plant" << "\\Plant" << "Plant";
        // The name is still given its backslash when the folder is gone; only the folder falls
        // back to PROJECTS.
        QTest::newRow("folder missing") << "Plant" << "" << "\\Plant" << "";
        // The folder is found regardless of case, and configDir takes the spelling on disk, Plant,
        // while the remembered name stays \plant.
        QTest::newRow("other letter case") << "\\plant" << "Plant" << "\\plant" << "Plant";
        QTest::newRow("none") << "" << "Plant" << "" << "";
        // SETTING is one of the fixed folders and does exist, so existence alone is not enough: a
        // name that leads out of PROJECTS has to be refused. The next row does the same with the
        // parent folder itself.
        QTest::newRow("path out of PROJECTS") << "\\..\\SETTING" << "" << "\\..\\SETTING" << "";
        QTest::newRow("dot dot") << "\\.." << "" << "\\.." << "";
    }
    void startUpReopens()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, folder);
        QFETCH(QString, configDir);
        QTemporaryDir dir;
        AppState state(0, dir.path());
        // PROJECTS must exist before mkdir can create the project folder inside it.
        state.createFixedFolders();
        if (!folder.isEmpty())
            QVERIFY(QDir(state.projectsDir()).mkdir(folder));
        state.settings.projectName = remembered;
        QVERIFY(Save_Setting(state));
        AppState started(0, dir.path());
        startUp(started);
        QTEST(started.settings.projectName, "name");
        // Without a usable project folder, configDir is PROJECTS itself and hasConfiguration is
        // false, but files() still builds its paths from that folder.
        const QString expected = configDir.isEmpty() ? state.projectsDir() : QDir(state.projectsDir()).filePath(configDir);
        QCOMPARE(started.configDir(), expected);
        QCOMPARE(started.hasConfiguration(), !configDir.isEmpty());
        QCOMPARE(started.files().pargen, QDir(expected).filePath(QStringLiteral("pargen.xml")));
    }

    void startUpCreatesFoldersAndFallsBackToEnglish()
    {
        QTemporaryDir dir;
        AppState state(0, dir.path());
        // The temporary folder holds no language file of this name, so start-up has to replace it.
        // createFixedFolders is deliberately not called here, which leaves creating the four
        // folders to startUp.
        state.settings.language = QStringLiteral("Klingon");
        QVERIFY(Save_Setting(state));
        AppState started(0, dir.path());
        startUp(started);
        for (const char* sub : {"MASTER", "PROJECTS", "SETTING", "LANGUAGE"})
            QVERIFY(QFileInfo(dir.filePath(QLatin1String(sub))).isDir());
        QCOMPARE(started.settings.language, QStringLiteral("English"));
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included
// below, after the class.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
