// One configuration, read once and written through one way: what an editor
// or an import saves through the open configuration is what the next reader
// of the same program state sees (no reader keeps the file it read before),
// a save that fails leaves the files and what is read of them as they were,
// and a file that is a pipe, a folder or missing gives each moved reader the
// loader's own text.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>
#include <sys/stat.h>

#include "verifyok.h"
#include "configxml.h"
#include "testslave.h"

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "checks/configchecks.h"
#include "checks/problems.h"
#include "checks/processimage.h"
#include "config/configuration.h"
#include "csv/tablecsv.h"
#include "mapping/bacnetmaster.h"
#include "mapping/defoffset.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "profibus/network.h"
#include "ui/mapping/tabledialog.h"
#include "update/updatetools.h"

namespace {

// A configuration folder below an application folder, opened in a state.
struct Open {
    QTemporaryDir tmp;
    std::unique_ptr<AppState> state;
    QString dir;

    explicit Open(int type)
    {
        dir = tmp.filePath("PROJECTS/Plant");
        QDir().mkpath(dir);
        state = fresh(type);
        QVERIFY(pargen::write(state->configuration(), pargen::defaults(type, true)));
        ProfibusNetwork net(type);
        net.Devices = {testSlave(5, "A", 4, 2)};
        QVERIFY(net.Salva_XML(state->configuration()));
        QVERIFY(writeStandInGsd(dir, "s.gsd"));
    }
    // Another program state on the same folder: it has read nothing yet.
    std::unique_ptr<AppState> fresh(int type) const
    {
        auto s = std::make_unique<AppState>(type, tmp.path());
        s->setConfigDir(dir);
        s->set_files();
        return s;
    }
};

// What the consumers of a configuration make of it.
QString checkOf(const AppState& s)
{
    const Result<void> o = runConfigChecks(s);
    return o ? QStringLiteral("OK") : QStringLiteral("%1 %2").arg(int(o.error().kind)).arg(o.error().message());
}

QString problemsOf(const AppState& s)
{
    QStringList lines;
    for (const Error& p : mapping::collectProblems(s))
        lines << p.oneLine();
    return lines.join('\n');
}

QString mapOf(const AppState& s) { return mapping::mapText(mapping::processImageMap(s)); }

QString bdtCsvOf(const AppState& s)
{
    const Result<tablecsv::Exported> e = tablecsv::exportTable(s, *tablecsv::findTarget(s.type(), "BACnet_BDT"));
    return e ? QString::fromUtf8(e->csv) : e.error().message();
}

struct Case {
    int type;
    std::function<void(AppState&)> save;  // through the state's configuration
    std::function<QString(const AppState&)> read;
};

Case caseNamed(const QString& name)
{
    if (name == "settings editor, check")
        // The master moves onto the slave's address.
        return {0,
                [](AppState& s) {
                    pargen::Session session(s.configuration());
                    session.load();
                    session.values.set("Profi_ID", "5");
                    QVERIFY_OK(session.confirm());
                },
                checkOf};
    if (name == "network editor, problems")
        // A second slave whose GSD copy is missing.
        return {4,
                [](AppState& s) {
                    ProfibusNetwork net(s.type());
                    QVERIFY(net.Carica_XML(s.configuration()));
                    Device d = testSlave(6, "B", 1, 1);
                    d.Nome_GDS = "gone.gsd";
                    net.Devices.append(d);
                    QVERIFY_OK(net.Salva_XML(s.configuration()));
                },
                problemsOf};
    if (name == "Define Offset, map")
        return {4,
                [](AppState& s) {
                    Result<mapping::DefOffsetData> opened = mapping::openDefOffset(s.configuration());
                    QVERIFY_OK(opened);
                    mapping::DefOffsetData& d = *opened;
                    d.slaves[0].SL_ByteIN[1] = "7";
                    QVERIFY(mapping::Check_Data(s.type(), d).ok());
                    QVERIFY(mapping::writeDefOffset(s.configuration(), d));
                },
                mapOf};
    if (name == "table editor, export")
        return {7,
                [](AppState& s) {
                    ScriptedPrompter prompter;
                    TableDialog dialog(mapping::bdtSpec(), SetLangOrder::Other);
                    dialog.setPrompter(&prompter);
                    QVERIFY(dialog.load(s.configuration()));
                    dialog.setStore(s.configuration());
                    dialog.setData(mapping::TableData{{{{"Y", "10.0.0.1", "255.255.255.0", "47808", "a"}}}});
                    QVERIFY2(dialog.confirm(), qPrintable(prompter.lastText()));
                },
                bdtCsvOf};
    if (name == "CSV import, export")
        return {7,
                [](AppState& s) {
                    const tablecsv::Import r = tablecsv::importTable(
                        s, *tablecsv::findTarget(7, "BACnet_BDT"),
                        "Enable,IP_Address,SubNet_Mask,Port,Mnemonic\r\nY,10.0.0.2,255.0.0.0,47809,b\r\n");
                    QVERIFY_OK(r.rows);
                },
                bdtCsvOf};
    return {};
}

// Turns `path` into a pipe or a folder, or removes it.
bool replaceWith(const QString& path, const QString& kind)
{
    QFile::remove(path);
    if (kind == "pipe")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == "folder")
        return QDir().mkdir(path);
    return true;
}

// The error text a reader gives for the configuration (empty: none).
QString errorOf(const QString& reader, const config::Configuration& c)
{
    if (reader == "settings") {
        const Result<pargen::Values> r = pargen::read(c);
        // A missing file reads as the defaults: no error for this reader.
        return !r && r.error().kind == ErrorKind::Missing ? QString() : errorText(r);
    }
    if (reader == "BACnet type")
        return errorText(readBacnetType(c));
    if (reader == "network") {
        ProfibusNetwork net(c.type());
        return errorText(net.Carica_XML(c));
    }
    if (reader == "Define Offset")
        return errorText(mapping::openDefOffset(c));
    if (reader == "table")
        return errorText(mapping::readTable(mapping::bdtSpec(), c));
    return {};
}

}  // namespace

class TestConfiguration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // Each consumer reads first (so the state holds the old file), the save
    // goes through the state's configuration, and the same state then sees
    // what a state that never read the folder sees.
    void savedValueSeenByTheNextReader_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* n : {"settings editor, check", "network editor, problems", "Define Offset, map",
                              "table editor, export", "CSV import, export"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void savedValueSeenByTheNextReader()
    {
        QFETCH(QString, name);
        const Case c = caseNamed(name);
        Open open(c.type);
        const QString before = c.read(*open.state);
        c.save(*open.state);
        if (QTest::currentTestFailed())
            return;
        const QString after = c.read(*open.state);
        QCOMPARE(after, c.read(*open.fresh(c.type)));
        QVERIFY2(after != before, qPrintable(after));
    }

    // A set that cannot be written replaces nothing; the next reader reads
    // the old files (and the error names the file that failed).
    void failedSaveKeepsTheOldFiles()
    {
        Open open(7);
        const config::Configuration& c = open.state->configuration();
        const auto factor = [&c] {
            return xmlio::childText(xmlio::child(c.file("Profi_Opt.xml")->root, u"WD_Time"), u"WD_Fact1");
        };
        QCOMPARE(factor(), QString("0x1E"));
        QVERIFY(replaceWith(c.path("BACnet_SetAccess.xml"), "folder"));
        ProfibusNetwork net(7);
        net.WD_Fact1 = "0x40";
        const Result<void> saved = net.Salva_XML(c);
        QVERIFY(!saved);
        const QString error = saved.error().message();
        QVERIFY2(error.contains(QDir::toNativeSeparators(c.path("BACnet_SetAccess.xml"))), qPrintable(error));
        QCOMPARE(factor(), QString("0x1E"));
        // The set is written once the list file can be.
        QVERIFY(QDir().rmdir(c.path("BACnet_SetAccess.xml")));
        QVERIFY_OK(net.Salva_XML(c));
        QCOMPARE(factor(), QString("0x40"));
    }

    // A pipe or a folder in place of a file is refused with the loader's
    // text naming it (a pipe is never opened); a missing file is no error.
    void notARegularFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("kind");
        const QList<std::tuple<int, const char*, const char*>> readers = {
            {7, "pargen.xml", "settings"},       {7, "pargen.xml", "BACnet type"},
            {7, "Net_Profi.xml", "network"},     {7, "BACnet_SetAccess.xml", "network"},
            {4, "Net_Profi.xml", "Define Offset"}, {4, "DefOffset.xml", "Define Offset"},
            {7, "BACnet_BDT.xml", "table"},
        };
        for (const auto& [type, file, reader] : readers)
            for (const char* kind : {"pipe", "folder", "missing"})
                QTest::addRow("%s, %s, %s", file, reader, kind) << type << file << reader << kind;
    }
    void notARegularFile()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        Open open(type);
        const config::Configuration& c = open.state->configuration();
        QVERIFY(errorOf(reader, c).isEmpty());
        if (!replaceWith(c.path(file), kind))
            QSKIP("cannot make it here");
        const QString error = errorOf(reader, c);
        if (kind == "missing") {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            return;
        }
        QVERIFY2(error.contains(c.path(file) + ": not a regular file (a " + kind + ")"), qPrintable(error));
    }
};

QTEST_MAIN(TestConfiguration)
#include "tst_configuration.moc"
