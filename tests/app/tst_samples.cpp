// The sample configurations of samples/, one per family of converters: each
// opens as a configuration, holds real slaves, and passes the checks (no
// error, no warning) and the compile, in the program and in pragmor-cli.

#include <QtTest>

#include <QTemporaryDir>

#include "verifyok.h"
#include "app/appstate.h"
#include "app/configstore.h"
#include "app/langtext.h"
#include "checks/problems.h"
#include "clirun.h"
#include "profibus/gsdfile.h"
#include "profibus/network.h"

namespace {

// An absolute path fixed at build time, so the test finds the samples from any working folder. The
// macro must be a string literal to join with "/samples".
const QString kSamples = QStringLiteral(PRAGMOR_SOURCE_DIR "/samples");

// Copies folders by calling itself and stops at the first failure. QFile::copy does not overwrite,
// so a file that already exists in the target makes the whole copy fail.
bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(f.fileName());
        if (f.isDir() ? !copyTree(f.filePath(), target) : !QFile::copy(f.filePath(), target))
            return false;
    }
    return true;
}

}  // namespace

class TestSamples : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void sample_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("banks");
        QTest::newRow("Modbus") << "Modbus" << 0 << QStringList{"bank.bin"};
        QTest::newRow("BACnet") << "BACnet" << 7 << QStringList{"bank.bin", "bank2.bin"};
        QTest::newRow("CANopen") << "CANopen" << 8 << QStringList{"bank.bin", "bank2.bin"};
        QTest::newRow("MQTT") << "MQTT" << 15 << QStringList{"bank.bin", "bank1.bin", "bank2.bin"};
        QTest::newRow("PROFINET") << "PROFINET" << 6 << QStringList{"bank.bin"};
    }
    void sample()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QStringList, banks);
        const QString source = kSamples + QLatin1Char('/') + name;
        QVERIFY2(QFileInfo(source).isDir(), qPrintable(source));

        // Opened in the program from its PROJECTS folder.
        QTemporaryDir appDir;
        AppState state(type, appDir.path());
        state.createFixedFolders();
        QVERIFY(copyTree(source, QDir(state.projectsDir()).filePath(name)));
        QVERIFY(openConfiguration(state, name).ok());
        QVERIFY(state.hasConfiguration());

        // Real slaves, each with its GSD file in the configuration.
        ProfibusNetwork net(type);
        QVERIFY_OK(net.Carica_XML(state.configuration()));
        QVERIFY(net.Devices.size() >= 2);
        for (const Device& d : net.Devices) {
            TGSD_File gsd;
            gsd.NameFile_GSD = QDir(state.files().gsdDir).filePath(d.Nome_GDS);
            QVERIFY2(gsd.Decode_File() && gsd.identNumberFound,
                     qPrintable(d.Nome_GDS));
            QVERIFY(d.Num_Inp + d.Num_Out > 0);
        }

        const QList<Error> problems = mapping::collectProblems(state);
        QVERIFY(!mapping::hasFileErrors(problems));
        QStringList lines;
        for (const Error& p : problems)
            lines << p.line();
        QVERIFY2(problems.isEmpty(), qPrintable(lines.join('\n')));

        const CliRun check = runPragmorCli({"check", source, "--type", QString::number(type), "--all"});
        QCOMPARE(check.err, QString());
        QCOMPARE(check.out, QString());
        QCOMPARE(check.code, 0);

        QTemporaryDir out;
        const CliRun compile = runPragmorCli({"compile", source, "--type", QString::number(type), "--out", out.path()});
        QVERIFY2(compile.code == 0, qPrintable(compile.err));
        for (const QString& bank : banks)
            QVERIFY2(QFileInfo(out.filePath(bank)).size() > 0, qPrintable(bank));
        // The compile wrote nothing into the sample itself.
        QVERIFY(!QFileInfo::exists(source + "/bin/bank.bin"));
    }
};

// Runs without a GUI application object, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
