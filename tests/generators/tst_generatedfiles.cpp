// The registry of generated files: every entry has its command (usage line,
// summary, arguments refused as the entry says), makes from a Configuration
// the bytes the program has always written for these fixtures, and writes
// nothing when its model cannot be loaded; the steps' name rule and overwrite
// question are the same for every file.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "verifyok.h"
#include "clirun.h"
#include "configfolder.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "generators/generatedfile.h"
#include "xml/xmldoc.h"

namespace {

const QString kFixtures = QStringLiteral(PRAGMOR_FIXTURES_DIR "/generated");
const QDateTime kNow(QDate(2026, 7, 4), QTime(0, 10));

QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The fixture folder `name` as the open configuration "Plant" of `type`, with
// the GSD files its slaves name.
ConfigFolder fixtureFolder(const QString& name, ConverterType type)
{
    ConfigFolder c(type, {.folder = QStringLiteral("Plant")});
    const QDir from(kFixtures + QLatin1Char('/') + name);
    for (const QString& f : from.entryList(QDir::Files))
        c.writeFile(f, readAll(from.filePath(f)));
    c.copyGsd(QStringLiteral("lego0005.gsd"));
    c.copyGsd(QStringLiteral("SI028158.gsd"));
    return c;
}

const generated::File& entry(const QString& id)
{
    const generated::File* f = generated::find(id);
    if (!f)
        qFatal("no generated file %s", qPrintable(id));
    return *f;
}

// A report names its folder and the time it was made.
QByteArray expectedBytes(const QString& file, const QString& folder, const QString& generated)
{
    QByteArray bytes = readAll(kFixtures + QStringLiteral("/expected/") + file);
    bytes.replace("{folder}", QDir::toNativeSeparators(folder).toUtf8());
    bytes.replace("{generated}", generated.toUtf8());
    return bytes;
}

QByteArray withoutTime(QByteArray html)
{
    static const QRegularExpression generated(QStringLiteral("<p class=\"meta\">Generated [0-9: -]*</p>"));
    return QString::fromUtf8(html).replace(generated, QStringLiteral("<p class=\"meta\">Generated</p>")).toUtf8();
}

}  // namespace

class TestGeneratedFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // Each entry is complete and found by its id.
    void registry()
    {
        QStringList ids;
        for (const generated::File* f : generated::files()) {
            const QString id = QString::fromLatin1(f->id);
            QVERIFY2(!id.isEmpty() && !ids.contains(id), qPrintable(id));
            ids << id;
            QCOMPARE(generated::find(id), f);
            QVERIFY2(!f->types.isEmpty(), f->id);
            for (ConverterType t : f->types)
                QVERIFY2(isValidConverterType(t), f->id);
            QVERIFY2(f->load && f->render && f->filter && f->notWrittenMessage, f->id);
            QVERIFY2(f->target == generated::Target::File || f->fileName, f->id);
            QVERIFY2(f->target == generated::Target::Folder || !f->suffixes.isEmpty(), f->id);
            QVERIFY2(QString::fromLatin1(f->command.usage).startsWith(id + QLatin1Char(' ')), f->id);
            QVERIFY2(f->command.notWritten && f->command.written, f->id);
        }
        QVERIFY(!generated::find(u"no-such-file"));
    }

    // Every registered file is a command of pragmor-cli with its usage line.
    void commands_data()
    {
        QTest::addColumn<QString>("id");
        for (const generated::File* f : generated::files())
            QTest::newRow(f->id) << QString::fromLatin1(f->id);
    }
    void commands()
    {
        QFETCH(QString, id);
        const generated::File& f = entry(id);
        const QString usage = QString::fromLatin1(f.command.usage);
        const CliRun list = runPragmorCli({QStringLiteral("--command-list")});
        QCOMPARE(list.code, 0);
        QVERIFY2(list.out.split(QLatin1Char('\n')).contains(usage + QLatin1Char('\t') +
                                                            QString::fromLatin1(f.command.summary)),
                 qPrintable(list.out));
        const CliRun help = runPragmorCli({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QVERIFY2(help.out.contains(QStringLiteral("  ") + usage), qPrintable(help.out));
        // Without arguments: the usage line under the reason, exit 2.
        const CliRun bare = runPragmorCli({id});
        QCOMPARE(bare.code, 2);
        QCOMPARE(bare.out, QString());
        QCOMPARE(bare.err, QStringLiteral("pragmor-cli %1: no configuration folder given\nusage: pragmor-cli %2\n")
                               .arg(id, usage));
    }

    // From a Configuration of a small folder, and through its command, each
    // file has the bytes the program wrote for it before the registry.
    void todaysBytes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("eds") << "eds" << "canopen" << 8 << "canopen.eds" << QStringList{"--now", "2026-07-04T00:10"};
        QTest::newRow("gsdml") << "gsdml" << "profinet" << 6 << "profinet.xml"
                               << QStringList{"--name", "plant", "--now", "2026-07-04"};
        QTest::newRow("bacnet-csv") << "bacnet-csv" << "bacnet" << 7 << "bacnet.csv" << QStringList{};
        QTest::newRow("report 7") << "report" << "bacnet" << 7 << "bacnet_report.html" << QStringList{"--type", "7"};
        QTest::newRow("report 8") << "report" << "canopen" << 8 << "canopen_report.html" << QStringList{"--type", "8"};
    }
    void todaysBytes()
    {
        QFETCH(QString, id);
        QFETCH(QString, fixture);
        QFETCH(int, type);
        QFETCH(QString, expected);
        QFETCH(QStringList, options);
        const generated::File& f = entry(id);
        QVERIFY(f.describes(type));
        const ConfigFolder c = fixtureFolder(fixture, type);
        const QString dir = c.dir();
        const QStringList before = entriesOf(dir);

        generated::Inputs inputs;
        inputs.now = kNow;
        inputs.userPart = QStringLiteral("plant");
        const Result<QByteArray> made = generated::make(f, config::Configuration(dir, type), inputs);
        QVERIFY_OK(made);
        const QByteArray want = expectedBytes(expected, dir, kNow.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        QCOMPARE(*made, want);
        QCOMPARE(entriesOf(dir), before);  // making a file writes nothing

        const QString out = c.tempPath(QStringLiteral("out"));
        const CliRun r = runPragmorCli(QStringList{id, dir, QStringLiteral("--out"), out} + options);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QString written = out;
        if (f.target == generated::Target::Folder) {
            written = QDir(out).filePath(f.fileName(config::Configuration(dir, type), inputs));
            QCOMPARE(entriesOf(out), QStringList{QFileInfo(written).fileName()});
        }
        if (id == QLatin1String("report"))
            QCOMPARE(withoutTime(readAll(written)), withoutTime(want));
        else
            QCOMPARE(readAll(written), want);
        const QString line = f.command.written(written, want);
        QCOMPARE(r.out, line.isEmpty() ? QString() : line + QLatin1Char('\n'));
        QCOMPARE(entriesOf(dir), before);
    }

    // A configuration a file cannot describe: its command refuses with the
    // entry's exit code and writes nothing, the step shows the error and
    // writes nothing. (The report describes what it cannot read.)
    void neverWritesWhenTheLoadFails_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("broken");  // the file the load stops at
        const QMap<QString, QPair<QString, QString>> cases = {
            {QStringLiteral("eds"), {QStringLiteral("canopen"), QStringLiteral("SDO_Server_Access.xml")}},
            {QStringLiteral("gsdml"), {QStringLiteral("profinet"), QStringLiteral("Net_Profi.xml")}},
            {QStringLiteral("bacnet-csv"), {QStringLiteral("bacnet"), QStringLiteral("BACnet_SetAccess.xml")}},
            {QStringLiteral("report"), {QStringLiteral("bacnet"), QString()}},
        };
        for (const generated::File* f : generated::files()) {
            const QString id = QString::fromLatin1(f->id);
            QVERIFY2(cases.contains(id), qPrintable(QStringLiteral("no case of a failing load for ") + id));
            QTest::newRow(f->id) << id << cases[id].first << cases[id].second;
        }
    }
    void neverWritesWhenTheLoadFails()
    {
        QFETCH(QString, id);
        QFETCH(QString, fixture);
        QFETCH(QString, broken);
        const generated::File& f = entry(id);
        const ConfigFolder c = fixtureFolder(fixture, f.types.first());
        const QString dir = c.dir();
        if (broken.isEmpty()) {
            // Every table file unreadable: the report still describes the rest.
            for (const QString& name : QDir(dir).entryList({QStringLiteral("*.xml")}, QDir::Files))
                c.writeFile(name, "<unfinished");
            const Result<QByteArray> made = generated::make(f, config::Configuration(dir, f.types.first()));
            QVERIFY(made.ok());
            QVERIFY(made->contains("Net_Profi.xml"));
            return;
        }
        c.writeFile(broken, "<unfinished");
        const config::Configuration configuration(dir, f.types.first());
        const Result<std::any> loaded = f.load(configuration, {});
        QVERIFY(!loaded.ok());
        QVERIFY2(errorText(loaded).contains(broken), qPrintable(errorText(loaded)));

        const QString out = c.tempPath(QStringLiteral("out"));
        QStringList args{id, dir, QStringLiteral("--out"), out};
        if (f.command.type)
            args << QStringLiteral("--type") << QString::number(f.types.first());
        const CliRun r = runPragmorCli(args);
        QCOMPARE(r.code, f.command.refusedCode);
        QCOMPARE(f.command.refusalOnStdout ? r.out : r.err, errorText(loaded) + QLatin1Char('\n'));
        QVERIFY(!QFileInfo::exists(out));

        ScriptedPrompter prompter;
        const QString target = c.tempPath(QStringLiteral("chosen"));
        QVERIFY(!generated::save(f, configuration, {}, target, prompter));
        QCOMPARE(prompter.lastKind(), QStringLiteral("error"));
        QCOMPARE(prompter.lastText(), errorText(loaded));
        QVERIFY(!QFileInfo::exists(target));
    }

    // A name typed in a save dialog gets the file's first suffix unless it
    // ends in one of them (letter case ignored).
    void completedName_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("name");
        QTest::newRow("csv plain") << "bacnet-csv" << "/c/map" << "/c/map.csv";
        QTest::newRow("csv upper") << "bacnet-csv" << "/c/MAP.CSV" << "/c/MAP.CSV";
        QTest::newRow("csv mixed") << "bacnet-csv" << "/c/map.Csv" << "/c/map.Csv";
        QTest::newRow("csv other extension") << "bacnet-csv" << "/c/map.txt" << "/c/map.txt.csv";
        QTest::newRow("csv without dot") << "bacnet-csv" << "/c/mapcsv" << "/c/mapcsv.csv";
        QTest::newRow("eds plain") << "eds" << "/c/gateway" << "/c/gateway.eds";
        QTest::newRow("eds upper") << "eds" << "/c/GATEWAY.EDS" << "/c/GATEWAY.EDS";
        QTest::newRow("html plain") << "report" << "/c/r" << "/c/r.html";
        QTest::newRow("html kept") << "report" << "/c/r.HTML" << "/c/r.HTML";
        QTest::newRow("htm kept") << "report" << "/c/r.htm" << "/c/r.htm";
        QTest::newRow("html after pdf") << "report" << "/c/r.pdf" << "/c/r.pdf.html";
    }
    void completedName()
    {
        QFETCH(QString, id);
        QFETCH(QString, chosen);
        QTEST(generated::completedName(entry(id), chosen), "name");
    }

    // The overwrite question (940) for an existing file the save dialog has
    // not asked about; only Yes writes.
    void overwriteQuestion_data()
    {
        QTest::addColumn<QString>("chosen");      // in the folder
        QTest::addColumn<bool>("dialogAsked");    // the save dialog asked about the name as chosen
        QTest::addColumn<bool>("exists");         // map.csv exists
        QTest::addColumn<int>("answer");          // Answer
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("new file") << "map" << false << false << int(Answer::No) << false << true;
        QTest::newRow("exists, yes") << "map" << false << true << int(Answer::Yes) << true << true;
        QTest::newRow("exists, no") << "map" << false << true << int(Answer::No) << true << false;
        QTest::newRow("exists, cancel") << "map" << false << true << int(Answer::Cancel) << true << false;
        QTest::newRow("full name, not asked") << "map.csv" << false << true << int(Answer::No) << true << false;
        QTest::newRow("full name, dialog asked") << "map.csv" << true << true << int(Answer::No) << false << true;
        QTest::newRow("completed name, dialog asked") << "map" << true << true << int(Answer::No) << true << false;
        QTest::newRow("cancelled dialog") << "" << false << true << int(Answer::Yes) << false << false;
    }
    void overwriteQuestion()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, dialogAsked);
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QTemporaryDir dir;
        if (exists)
            QVERIFY(xmlio::writeFileAtomically(dir.filePath(QStringLiteral("map.csv")), "old"));
        ScriptedPrompter prompter;
        prompter.answers = {Answer(answer)};
        const QString target = generated::targetOf(entry(QStringLiteral("bacnet-csv")),
                                                   chosen.isEmpty() ? QString() : dir.filePath(chosen), dialogAsked,
                                                   prompter);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        QCOMPARE(!prompter.shown.isEmpty(), asked);
        if (asked) {
            QCOMPARE(prompter.shown.first().kind, QStringLiteral("yesNoCancel"));
            QCOMPARE(prompter.shown.first().text, LT(940));
        }
        QCOMPARE(target, written ? dir.filePath(QStringLiteral("map.csv")) : QString());
    }
};

QTEST_GUILESS_MAIN(TestGeneratedFiles)
#include "tst_generatedfiles.moc"
