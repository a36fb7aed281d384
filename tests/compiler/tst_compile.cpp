// The compile driver and the compile/dump commands: which files each type
// gets, that a failed compile writes nothing, that compiles repeat exactly,
// and a configuration built from real GSD files.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

#include "app/appstate.h"
#include "compiler/compiler.h"
#include "clirun.h"
#include "helper_config.h"
#include "profibus/gsdfile.h"
#include "writefaults.h"

using namespace bank;

namespace {

Keys type0Keys()
{
    return {{"Profi_ID", "20"},     {"Profi_Baud", "10"},    {"Modbus_Baud", "7"},    {"Modbus_Parity", "0"},
            {"Modbus_Answer_Delay", "0"}, {"Modbus_Slave_READ_INPUT_REG", "1"}, {"Eth_IP1", "192"}, {"Eth_IP2", "168"},
            {"Eth_IP3", "0"},       {"Eth_IP4", "5"},        {"Eth_SM1", "255"},      {"Eth_SM2", "255"},
            {"Eth_SM3", "255"},     {"Eth_SM4", "0"}};
}

Keys keysFor(int type)
{
    Keys k{{"Profi_ID", "2"}, {"Profi_Baud", "7"}};
    if (type == 0)
        return type0Keys();
    if (type == 1)
        k << qMakePair(QStringLiteral("Modbus_TCP_Slave_READ_INPUT_REG"), QStringLiteral("1"));
    if (type != 9)
        for (int i = 1; i <= 4; ++i)
            k << qMakePair(QStringLiteral("Eth_IP%1").arg(i), QStringLiteral("10"))
              << qMakePair(QStringLiteral("Eth_SM%1").arg(i), QStringLiteral("255"))
              << qMakePair(QStringLiteral("Eth_GAT%1").arg(i), QStringLiteral("1"));
    k << qMakePair(QStringLiteral("Eth_EN_GAT"), QStringLiteral("1")) << qMakePair(QStringLiteral("Eth_PORT"), QStringLiteral("502"))
      << qMakePair(QStringLiteral("CAN_Baud"), QStringLiteral("1"));
    return k;
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// A slave of `gsdFile` (copied into the configuration) with its first two
// modules, as the slave editor stores it.
DeviceXml slaveOf(const TGSD_File& g, int id, const QString& name)
{
    DeviceXml d;
    d.id = id;
    d.nameGsd = name;
    d.indexN = QString::number(g.Ident_Number);
    d.prmDataLen = QString::number(g.Max_User_Prm_Data_Len);
    for (int i = 0; i < g.Len_Ext_Prm_Data_Const; ++i)
        d.prmData << g.Arr_Ext_Prm_Data_Const[i];
    d.prmDataModify = d.prmData;
    d.numOut = "4";
    d.minSlaveInterval = QString::number(g.Min_Slave_Intervall);
    d.extra = "<Enable_Sync>1</Enable_Sync><Enable_Freeze>1</Enable_Freeze>";
    for (int m = 0; m < 2 && m < g.Modules_List.size(); ++m)
        d.modSel += QStringLiteral("<Module><Refer>%1</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/></Module>")
                        .arg(g.Modules_List[m].Module_Reference);
    return d;
}

// A type 7 configuration whose bank.bin and bank2.bin both differ from
// those of keysFor(7): a BBMD flag and its distribution table.
void writeVariantOf7(const QString& dir)
{
    Keys k = keysFor(7);
    k << qMakePair(QStringLiteral("BACnet_EN_BBMD"), QStringLiteral("1"));
    writePargen(dir, k);
    writeText(QDir(dir).filePath("BACnet_BDT.xml"),
              "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"10.0.0.9\" SubNet_Mask=\"255.0.0.0\" Port=\"47808\" "
              "Mnemonic=\"m\"/></BACnet_BDT>");
}

// The bank files of `dir` when they are exactly one of `sets`; otherwise a
// description of what was found (a mix of two compiles, a file missing).
QString oneOf(const QString& dir, const QList<QList<BankFile>>& sets)
{
    for (const QList<BankFile>& set : sets) {
        bool same = filesIn(dir).size() == set.size();
        for (const BankFile& f : set)
            same = same && readAll(QDir(dir).filePath(f.fileName)) == f.bytes;
        if (same)
            return {};
    }
    QStringList found;
    for (const QString& name : filesIn(dir)) {
        int from = -1;
        for (int s = 0; s < sets.size(); ++s)
            for (const BankFile& f : sets[s])
                if (f.fileName == name && f.bytes == readAll(QDir(dir).filePath(name)))
                    from = s;
        found << QStringLiteral("%1 of compile %2").arg(name).arg(from);
    }
    return QStringLiteral("not one compile's set: ") + found.join(QStringLiteral(", "));
}

QStringList allEntries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class TestCompile : public QObject {
    Q_OBJECT

private slots:
    void planOfEveryType_data();
    void planOfEveryType();
    void emptyType0Configuration();
    void supportedTypesCompile_data();
    void supportedTypesCompile();
    void withoutPargenNothingIsWritten();
    void failedCompileLeavesEarlierFilesUntouched_data();
    void failedCompileLeavesEarlierFilesUntouched();
    void compilesRepeatExactlyAndKeepNothing();
    void realGsdFiles_data();
    void realGsdFiles();
    void compileFromAppState();
    void cliCompileAndDump();
    void cliErrors();
    void failedWriteKeepsEveryBankFile_data();
    void failedWriteKeepsEveryBankFile();
    void noCompileThroughALink_data();
    void noCompileThroughALink();
    void concurrentCompilesLeaveOneSet();
    void killedCompilesLeaveOneSet();
    void otherFilesOfTheFolderStay();
};

void TestCompile::planOfEveryType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("files");
    const QStringList bank{"bank.bin"};
    for (int t : {0, 1, 2, 3, 6, 9})
        QTest::addRow("type %d", t) << t << bank;
    for (int t : {4, 5, 7, 8, 10, 13})
        QTest::addRow("type %d", t) << t << QStringList{"bank.bin", "bank2.bin"};
    for (int t : {11, 12})
        QTest::addRow("type %d", t) << t << QStringList{"bank.bin", "bank_can.bin"};
    for (int t : {14, 15})
        QTest::addRow("type %d", t) << t << QStringList{"bank.bin", "bank1.bin", "bank2.bin"};
}

void TestCompile::planOfEveryType()
{
    QFETCH(int, type);
    QFETCH(QStringList, files);
    QStringList names;
    for (const BankFilePlan& f : compilePlan(type))
        names << f.fileName;
    QCOMPARE(names, files);
    const QList<BankFilePlan> plan = compilePlan(type);
    QCOMPARE(plan.first().flashAddress, (type == 14 || type == 15) ? 0x07000u : 0x68000u);
}

void TestCompile::emptyType0Configuration()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), type0Keys());
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 0);
    QVERIFY_OK(r);
    QCOMPARE(filesIn(c.files().binDir), QStringList{"bank.bin"});
    QCOMPARE(r->size(), 1);
    QCOMPARE(r->first().size, 4608);
    const QByteArray b = readAll(QDir(c.files().binDir).filePath("bank.bin"));
    QCOMPARE(b.size(), 4608);
    quint32 sum = 0;
    for (int i = 0; i < 2044; ++i)
        sum += quint8(b[i]);
    QCOMPARE(b.mid(2044, 4), le32(sum));
    QByteArray table(2560, '\0');
    table[20 * 20] = 1;  // the master's own address
    QCOMPARE(b.mid(2048), table);
}

void TestCompile::supportedTypesCompile_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("sizes");  // "file=size", in write order
    for (int t : {0, 1, 2, 3, 6, 9})
        QTest::addRow("type %d", t) << t << QStringList{"bank.bin=4608"};
    for (int t : {4, 5, 10})
        QTest::addRow("type %d", t) << t << QStringList{"bank.bin=4608", "bank2.bin=2048"};
    QTest::addRow("type 7") << 7 << QStringList{"bank.bin=4608", "bank2.bin=67840"};
    for (int t : {8, 13})
        QTest::addRow("type %d", t) << t << QStringList{"bank.bin=4608", "bank2.bin=57344"};
    for (int t : {11, 12})
        QTest::addRow("type %d", t) << t << QStringList{"bank.bin=4608", "bank_can.bin=32768"};
    QTest::addRow("type 14") << 14 << QStringList{"bank.bin=2048", "bank1.bin=2560", "bank2.bin=1079"};
    QTest::addRow("type 15") << 15 << QStringList{"bank.bin=2048", "bank1.bin=2560", "bank2.bin=174"};
}

// Every type compiles with default settings and an empty network, repeats
// byte for byte, and every file it writes decodes with the dump.
void TestCompile::supportedTypesCompile()
{
    QFETCH(int, type);
    QFETCH(QStringList, sizes);
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), keysFor(type));
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), type);
    QVERIFY_OK(r);
    QStringList written;
    QList<QByteArray> first;
    for (const WrittenFile& w : *r) {
        written << QStringLiteral("%1=%2").arg(QFileInfo(w.path).fileName()).arg(w.size);
        first << readAll(w.path);
        QCOMPARE(first.last().size(), int(w.size));
    }
    QCOMPARE(written, sizes);
    QVERIFY(CompileConfiguration(c.dir(), type).ok());
    for (int i = 0; i < r->size(); ++i)
        QCOMPARE(readAll(r->at(i).path), first.at(i));

    for (const WrittenFile& w : *r) {
        const CliRun cli = runPragmorCli({"dump", w.path, "--type", QString::number(type)});
        QCOMPARE(cli.code, 0);
        QVERIFY2(!cli.out.contains(QLatin1String("WRONG")) && !cli.out.contains(QLatin1String("warning")), qPrintable(cli.out));
    }
}

void TestCompile::withoutPargenNothingIsWritten()
{
    ConfigFolder c = newConfiguration();
    writeNetwork(c.dir(), {DeviceXml{}});
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 0);
    QVERIFY(!r.ok());
    QCOMPARE(errorText(r), missingSettingsMessage());
    QVERIFY(filesIn(c.files().binDir).isEmpty());
}

void TestCompile::failedCompileLeavesEarlierFilesUntouched_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("required slave element") << "slave";
    QTest::newRow("required pargen element") << "pargen";
    QTest::newRow("malformed Net_Profi.xml") << "malformed";
    QTest::newRow("telegram too long") << "long";
}

void TestCompile::failedCompileLeavesEarlierFilesUntouched()
{
    QFETCH(QString, fault);
    ConfigFolder c = newConfiguration();
    writeText(QDir(c.files().binDir).filePath("bank.bin"), "earlier compile");
    Keys keys = type0Keys();
    DeviceXml d;
    if (fault == QLatin1String("slave"))
        d.drop << "Num_Out";
    if (fault == QLatin1String("pargen"))
        keys.removeFirst();
    if (fault == QLatin1String("long"))
        d.prmDataModify = QList<int>(240, 1);
    writePargen(c.dir(), keys);
    writeNetwork(c.dir(), {d});
    if (fault == QLatin1String("malformed"))
        writeText(c.path("Net_Profi.xml"), "<NETWORK_PROFIBUS><Device>");
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 0);
    QVERIFY(!r.ok());
    QVERIFY(!errorText(r).isEmpty());
    QCOMPARE(filesIn(c.files().binDir), QStringList{"bank.bin"});
    QCOMPARE(readAll(QDir(c.files().binDir).filePath("bank.bin")), QByteArray("earlier compile"));
}

void TestCompile::compilesRepeatExactlyAndKeepNothing()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), type0Keys());
    DeviceXml a, b;
    a.id = 3;
    a.prmDataModify = {1, 2, 3};
    a.numOut = "16";
    b.id = 7;
    b.numOut = "2";
    writeNetwork(c.dir(), {a, b});
    QVERIFY(CompileConfiguration(c.dir(), 0).ok());
    const QByteArray first = readAll(QDir(c.files().binDir).filePath("bank.bin"));
    QVERIFY(CompileConfiguration(c.dir(), 0).ok());
    QCOMPARE(readAll(QDir(c.files().binDir).filePath("bank.bin")), first);

    // Removing a slave gives the same file as a folder that never had it.
    writeNetwork(c.dir(), {b});
    QVERIFY(CompileConfiguration(c.dir(), 0).ok());
    ConfigFolder fresh = newConfiguration();
    writePargen(fresh.dir(), type0Keys());
    writeNetwork(fresh.dir(), {b});
    QVERIFY(CompileConfiguration(fresh.dir(), 0).ok());
    QCOMPARE(readAll(QDir(c.files().binDir).filePath("bank.bin")), readAll(QDir(fresh.files().binDir).filePath("bank.bin")));
    QVERIFY(readAll(QDir(c.files().binDir).filePath("bank.bin")).size() < first.size());
}

void TestCompile::realGsdFiles_data()
{
    QTest::addColumn<QString>("file");
    const QDir dir(QStringLiteral(PRAGMOR_GSD_DIR));
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(f)) << dir.filePath(f);
}

void TestCompile::realGsdFiles()
{
    QFETCH(QString, file);
    TGSD_File g;
    g.NameFile_GSD = file;
    if (!g.Decode_File())
        QSKIP("the GSD reader does not read this file");
    ConfigFolder c = newConfiguration();
    const QString name = QFileInfo(file).fileName();
    QFile::copy(file, QDir(c.path("GSD_File")).filePath(name));
    writePargen(c.dir(), type0Keys());
    const DeviceXml d = slaveOf(g, 3, name);
    writeNetwork(c.dir(), {d});

    QByteArray telegram = bytes({0x88 | (g.Sync_Mode_supp ? 0x20 : 0) | (g.Freeze_Mode_supp ? 0x10 : 0), 30, 10, 11,
                                 g.Ident_Number >> 8, g.Ident_Number & 0xFF, 0});
    for (int v : d.prmData)
        telegram += char(v);
    QByteArray config;
    for (int m = 0; m < 2 && m < g.Modules_List.size(); ++m) {
        const TModule& mod = g.Modules_List[m];
        config += QByteArray(reinterpret_cast<const char*>(mod.Config.data()), mod.Len_Config);
        telegram += QByteArray(reinterpret_cast<const char*>(mod.Ext_User_Prm_Data_Modify.data()),
                               mod.Ext_Module_Prm_Data_Len);
    }
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 0);
    if (!g.identNumberFound) {  // the folder's notes and its non-GSD file stop the compile
        QVERIFY(!r.ok());
        QVERIFY2(errorText(r).contains(name + " is not a GSD file"), qPrintable(errorText(r)));
        QVERIFY(filesIn(c.files().binDir).isEmpty());
        return;
    }
    if (telegram.size() > 244) {
        QVERIFY(!r.ok());
        return;
    }
    QVERIFY_OK(r);
    const QByteArray b = readAll(QDir(c.files().binDir).filePath("bank.bin"));
    const QByteArray expected = bytes({5, 0}) + le16(0) + le16(0) + le16(g.Min_Slave_Intervall) +
                                le32(0x69200) + le32(0x69200 + telegram.size() + 1) +
                                le32(0x69200 + telegram.size() + config.size() + 2);
    QCOMPARE(b.mid(2048 + 3 * 20, 20), expected);
    QCOMPARE(b.mid(2048 + 2560), char(telegram.size()) + telegram + char(config.size()) + config + bytes({4, 0, 0, 0, 0}));
}

void TestCompile::compileFromAppState()
{
    QTemporaryDir app;
    AppState state(0, app.path());
    state.createFixedFolders();
    QCOMPARE(CompileConfiguration(state).ok(), false);  // no configuration open
    const QString dir = QDir(state.projectsDir()).filePath("Plant");
    QDir().mkpath(QDir(dir).filePath("bin"));
    state.setConfigDir(dir);
    state.set_files();
    writePargen(dir, type0Keys());
    const Result<QList<WrittenFile>> r = CompileConfiguration(state);
    QVERIFY_OK(r);
    QCOMPARE(QFileInfo(r->first().path).absoluteFilePath(), QFileInfo(QDir(dir).filePath("bin/bank.bin")).absoluteFilePath());
}

void TestCompile::cliCompileAndDump()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), type0Keys());
    DeviceXml d;
    d.id = 3;
    d.idModbus = "9";
    d.prmDataModify = {0x5A};
    d.numOut = "2";
    writeNetwork(c.dir(), {d});

    CliRun cli;
    QCOMPARE((cli = runPragmorCli({"compile", c.dir(), "--type", "0"})).code, 0);
    const QString bank = QDir(c.files().binDir).filePath("bank.bin");
    const int size = readAll(bank).size();
    QCOMPARE(cli.out.trimmed(), QDir::toNativeSeparators(bank) + QStringLiteral("\t%1 bytes").arg(size));
    QVERIFY(cli.err.isEmpty());

    // --out writes elsewhere, the same bytes.
    QTemporaryDir other;
    const QString outDir = other.filePath("out");
    QCOMPARE((cli = runPragmorCli({"compile", c.dir(), "--type", "0", "--out", outDir})).code, 0);
    QCOMPARE(readAll(QDir(outDir).filePath("bank.bin")), readAll(bank));

    QCOMPARE((cli = runPragmorCli({"dump", bank, "--type", "0"})).code, 0);
    for (const char* s : {"PROFIBUS master address", "= 20 (0x14)", "115200", "9->3", "192.168.0.5", ": OK",
                          "address   3: kind 5", "user parameters (1): 5A", "address  20: kind 1"})
        QVERIFY2(cli.out.contains(QLatin1String(s)), qPrintable(QStringLiteral("%1 not in\n%2").arg(s, cli.out)));

    // A copy under another name is read with --as; a wrong checksum is reported.
    QByteArray copy = readAll(bank);
    copy[10] = char(copy[10] + 1);
    const QString renamed = other.filePath("customer.dat");
    writeText(renamed, QString());
    QFile f(renamed);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(copy);
    f.close();
    QCOMPARE((cli = runPragmorCli({"dump", renamed, "--type", "0"})).code, 2);
    QVERIFY(cli.err.contains(QLatin1String("--as")));
    QCOMPARE((cli = runPragmorCli({"dump", renamed, "--type", "0", "--as", "bank.bin"})).code, 0);
    QVERIFY(cli.out.contains(QLatin1String("WRONG")));
}

void TestCompile::cliErrors()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), type0Keys());
    DeviceXml d;
    d.indexN = "abc";
    writeNetwork(c.dir(), {d});
    CliRun cli;
    QCOMPARE((cli = runPragmorCli({"compile", c.dir(), "--type", "0"})).code, 2);
    QVERIFY(cli.out.isEmpty());
    QVERIFY2(cli.err.contains(QLatin1String("Index_N")) && cli.err.contains(QLatin1String("\"abc\"")), qPrintable(cli.err));
    QVERIFY(filesIn(c.files().binDir).isEmpty());

    QCOMPARE((cli = runPragmorCli({"compile", c.dir()})).code, 2);
    QCOMPARE((cli = runPragmorCli({"compile", c.dir(), "--type", "16"})).code, 2);
    QCOMPARE((cli = runPragmorCli({"dump", c.path("missing.bin"), "--type", "0"})).code, 2);
}

// Type 7 writes bank.bin (4608 bytes) and bank2.bin (67840 bytes), which
// describe each other. A disk that takes the first and not the second must
// fail the compile with the system's reason and keep both old files.
void TestCompile::failedWriteKeepsEveryBankFile_data()
{
    QTest::addColumn<bool>("fullFileSystem");
    QTest::newRow("write cut short") << false;
    QTest::newRow("full file system") << true;
}

void TestCompile::failedWriteKeepsEveryBankFile()
{
    QFETCH(bool, fullFileSystem);
    ConfigFolder c = newConfiguration();
    TinyFileSystem fs(40);
    if (fullFileSystem && !fs.ok())
        QSKIP("a tiny file system needs root (mount tmpfs)");
    if (!fullFileSystem && !FileSizeLimit::available())
        QSKIP("no file size limit on this system");
    const QString config = fullFileSystem ? fs.path() : c.dir();
    const QString bin = QDir(config).filePath("bin");
    QVERIFY(QDir(config).mkpath("bin"));
    writePargen(config, keysFor(7));
    writeText(QDir(bin).filePath("bank.bin"), "old bank");
    writeText(QDir(bin).filePath("bank2.bin"), "old bank2");

    CliRun cli;
    {
        // The limit holds for pragmor-cli too: it inherits it.
        std::optional<FileSizeLimit> limit;
        if (!fullFileSystem)
            limit.emplace(32768);
        cli = runPragmorCli({"compile", config, "--type", "7"});
    }
    QCOMPARE(cli.code, 2);
    QVERIFY2(cli.out.isEmpty(), qPrintable(cli.out));
    const QString bank2 = QDir::toNativeSeparators(QDir(bin).filePath("bank2.bin"));
    QCOMPARE(cli.err.count(bank2), 1);
    const char* reason = fullFileSystem ? "No space left on device" : "File too large";
    QVERIFY2(cli.err.contains(QLatin1String(reason)), qPrintable(cli.err));
    QCOMPARE(filesIn(bin), (QStringList{"bank.bin", "bank2.bin"}));
    QCOMPARE(readAll(QDir(bin).filePath("bank.bin")), QByteArray("old bank"));
    QCOMPARE(readAll(QDir(bin).filePath("bank2.bin")), QByteArray("old bank2"));
}

void TestCompile::noCompileThroughALink_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("bin folder") << "bin";
    QTest::newRow("bank file") << "bin/bank.bin";
}

// A bin folder or a bank file that is a link would make the compile
// overwrite whatever it points to.
void TestCompile::noCompileThroughALink()
{
    QFETCH(QString, link);
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), type0Keys());
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim");
    writeText(victim, "someone else's file");
    const QString linkPath = c.path(link);
    QDir(linkPath).removeRecursively();
    if (!QFile::link(link == QLatin1String("bin") ? outside.path() : victim, linkPath))
        QSKIP("cannot make a symbolic link here");
    // As the command line compiles (default folder) and as the window does (bin given).
    for (const QString& out : {QString(), c.files().binDir}) {
        const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 0, out);
        QVERIFY(!r.ok());
        QVERIFY2(errorText(r).contains(QDir::toNativeSeparators(linkPath)) && errorText(r).contains(QLatin1String("link")),
                 qPrintable(errorText(r)));
    }
    QCOMPARE(filesIn(outside.path()), QStringList{"victim"});
    QCOMPARE(readAll(victim), QByteArray("someone else's file"));
}

// Compiles of two configurations into one folder at the same time: they take
// turns, and the folder ends with one compile's complete set.
void TestCompile::concurrentCompilesLeaveOneSet()
{
    ConfigFolder a = newConfiguration(), b = newConfiguration();
    writePargen(a.dir(), keysFor(7));
    writeVariantOf7(b.dir());
    const QList<QList<BankFile>> sets{compileBanks(a.dir(), 7).value(), compileBanks(b.dir(), 7).value()};
    QCOMPARE(sets[0].size(), 2);
    QVERIFY(sets[0][0].bytes != sets[1][0].bytes && sets[0][1].bytes != sets[1][1].bytes);
    QTemporaryDir outRoot;
    const QString out = outRoot.filePath("bin");
    for (int round = 0; round < 8; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 4; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(pragmorCliPath(),
                               {"compile", (i + round) % 2 ? a.dir() : b.dir(), "--type", "7", "--out", out});
        }
        for (const auto& p : runs) {
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        const QString problem = oneOf(out, sets);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(problem)));
    }
    QCOMPARE(allEntries(outRoot.path()), QStringList{"bin"});  // no lock file, no folder left over
}

// A compile killed at any moment leaves the folder with one compile's
// complete set (or none, before the first one finished).
void TestCompile::killedCompilesLeaveOneSet()
{
    ConfigFolder a = newConfiguration(), b = newConfiguration();
    writePargen(a.dir(), keysFor(7));
    writeVariantOf7(b.dir());
    const QList<QList<BankFile>> sets{compileBanks(a.dir(), 7).value(), compileBanks(b.dir(), 7).value()};
    QTemporaryDir outRoot;
    const QString out = outRoot.filePath("bin");

    // How long one compile takes here; the kills fall around its end, where
    // the files are written.
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runPragmorCli({"compile", a.dir(), "--type", "7", "--out", outRoot.filePath("timing")}).code, 0);
    const qint64 full = std::max<qint64>(timer.elapsed(), 1);
    QDir(outRoot.filePath("timing")).removeRecursively();

    bool anyFinished = false;
    for (int i = 0; i < 40; ++i) {
        QProcess p;
        p.start(pragmorCliPath(), {"compile", i % 2 ? a.dir() : b.dir(), "--type", "7", "--out", out});
        QVERIFY(p.waitForStarted());
        const qint64 delay = full / 2 + qint64(QRandomGenerator::global()->bounded(double(full)) * 0.6);
        if (!p.waitForFinished(int(delay))) {
            p.kill();
            QVERIFY(p.waitForFinished(60000));
        }
        anyFinished = anyFinished || (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0);
        if (!QFileInfo::exists(out) || (filesIn(out).isEmpty() && !anyFinished))
            continue;
        const QString problem = oneOf(out, sets);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("run %1 killed after %2 ms: %3").arg(i).arg(delay).arg(problem)));
    }
    // The next compile clears what the killed ones left beside the folder.
    QCOMPARE(runPragmorCli({"compile", a.dir(), "--type", "7", "--out", out}).code, 0);
    QCOMPARE(oneOf(out, sets), QString());
    const QStringList left = allEntries(outRoot.path());
    QVERIFY2(left == QStringList{"bin"}, qPrintable(left.join(QLatin1String(", "))));
}

// Files in the folder that are not the type's bank files (an update tool's,
// a file of another type) stay as they were.
void TestCompile::otherFilesOfTheFolderStay()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), keysFor(7));
    writeText(QDir(c.files().binDir).filePath("bank_can.bin"), "another type's");
    writeText(QDir(c.files().binDir).filePath("readback.bin"), "from the device");
    writeText(QDir(c.files().binDir).filePath("bank.bin"), "old");
    CliRun cli;
    QCOMPARE((cli = runPragmorCli({"compile", c.dir(), "--type", "7"})).code, 0);
    QCOMPARE(filesIn(c.files().binDir), (QStringList{"bank.bin", "bank2.bin", "bank_can.bin", "readback.bin"}));
    QCOMPARE(readAll(QDir(c.files().binDir).filePath("bank_can.bin")), QByteArray("another type's"));
    QCOMPARE(readAll(QDir(c.files().binDir).filePath("readback.bin")), QByteArray("from the device"));
    QCOMPARE(readAll(QDir(c.files().binDir).filePath("bank.bin")), compileBanks(c.dir(), 7).value().at(0).bytes);
    QVERIFY(!allEntries(c.dir()).join(' ').contains(QLatin1String(".bin.")));
}

QTEST_GUILESS_MAIN(TestCompile)
#include "tst_compile.moc"
