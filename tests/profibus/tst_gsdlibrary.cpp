// The GSD device library: indexing with the GSD reader, the cache that keeps
// unchanged files from being read again, searching, the import of files,
// folders and zip archives, the library folders of the settings file and
// pragmor-cli gsd-library on the real GSD files.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include "configxml.h"
#include "clirun.h"
#include "app/appstate.h"
#include "profibus/gsdfile.h"
#include "profibus/gsdlibrary.h"

namespace {

// PRAGMOR_GSD_DIR comes from the build and must be a string literal, since QStringLiteral takes
// nothing else.
const QString kGsdDir = QStringLiteral(PRAGMOR_GSD_DIR);

// Makes the parent folders first, so tests can name deep paths at once. True only if all bytes
// were taken; the destructor closes the file, so its content can be read when the caller goes on.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool copyFixture(const QString& name, const QString& target)
{
    return writeFile(target, readAll(QDir(kGsdDir).filePath(name)));
}

// A small device description; `extra` makes the bytes differ without changing
// ident number and revision.
QByteArray device(int ident, const QByteArray& revision, const QByteArray& extra = {})
{
    // The number is written in decimal and also goes into the model name: device(10, "V1") gives
    // the model "Valve 10" and the ident number 10, which readerIdent() would print as 0x000A.
    // Tests rely on the vendor Acme and on this model pattern for searching and sorting.
    return "#Profibus_DP\nGSD_Revision = 3\nVendor_Name = \"Acme\"\nModel_Name = \"Valve " + QByteArray::number(ident) +
           "\"\nRevision = \"" + revision + "\"\nIdent_Number = " + QByteArray::number(ident) +
           "\nStation_Type = 0\nModule = \"In 1\" 0x10\nEndModule\n" + extra;
}

// A zip archive written with libarchive: entry names and their bytes.
QByteArray zipOf(const QList<QPair<QByteArray, QByteArray>>& members)
{
    // libarchive writes into this buffer directly and cannot enlarge it, so an archive must fit
    // into 1 MiB. The count in used is final only after archive_write_close(), which adds the
    // zip's directory at the end, hence the truncate comes last.
    QByteArray out(1 << 20, '\0');
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    for (const auto& [name, bytes] : members) {
        archive_entry* e = archive_entry_new();
        // The name goes in as given, with folders or leading .. parts, which importZip() needs.
        archive_entry_set_pathname(e, name.constData());
        archive_entry_set_size(e, bytes.size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_write_data(a, bytes.constData(), size_t(bytes.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    out.truncate(qsizetype(used));
    return out;
}

// The ident number the reader gives for a file, as the library prints it.
QString readerIdent(const QString& path)
{
    TGSD_File gsd;
    gsd.NameFile_GSD = path;
    gsd.Decode_File();
    // toUpper() raises the x as well, so it is put back: 0x80de becomes 0X80DE and then 0x80DE.
    // Short numbers are padded to four digits, so 10 gives 0x000A.
    return QStringLiteral("0x%1").arg(gsd.Ident_Number, 4, 16, QLatin1Char('0')).toUpper().replace("0X", "0x");
}

}  // namespace

class TestGsdLibrary : public QObject {
    Q_OBJECT
private slots:
    void languageVariants_data()
    {
        // An empty language means that the name is no GSD file name. By these rows a suffix must
        // be gs and one more letter, after a non-empty base name; the language comes back in lower
        // case, so SIEM8070.GSD gives gsd.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::newRow("gsd") << "SIEM8070.GSD" << "gsd";
        QTest::newRow("gse") << "Siem80de.gse" << "gse";
        QTest::newRow("gsg") << "si04801e.gsg" << "gsg";
        QTest::newRow("gsf") << "DR0200A7.gsf" << "gsf";
        QTest::newRow("zip") << "vendor.zip" << "";
        QTest::newRow("gsdml") << "GSDML-V2.3-x.xml" << "";
        QTest::newRow("four letters") << "a.gsdx" << "";
        QTest::newRow("no name") << ".gsd" << "";
        QTest::newRow("digit") << "a.gs1" << "";
    }
    void languageVariants()
    {
        QFETCH(QString, name);
        QFETCH(QString, language);
        QCOMPARE(gsdLanguageOf(name), language);
        QCOMPARE(isGsdFileName(name), !language.isEmpty());
    }

    // Every real GSD file is indexed with the reader's values; the one that is
    // no GSD file is refused with the reader's reason.
    void indexesTheRealFiles()
    {
        QTemporaryDir tmp;
        const QStringList names = QDir(kGsdDir).entryList(QDir::Files);
        for (const QString& n : names)
            if (isGsdFileName(n))
                QVERIFY(copyFixture(n, tmp.filePath("lib/" + n)));
        GsdLibrary lib;
        const GsdLibraryRefresh r = lib.refresh({tmp.filePath("lib")});
        // Guards against a fixture folder that is missing or nearly empty. Refused files count as
        // read and stay in the index, so the two numbers in the next check agree.
        QVERIFY(r.reread > 20);
        QCOMPARE(lib.entries().size(), r.reread);
        int refused = 0;
        for (const GsdLibraryEntry& e : lib.entries()) {
            TGSD_File gsd;
            gsd.NameFile_GSD = e.path;
            // The reader must return true for the refused file too: the refusal is told by the
            // entry's accepted and refusal, not by this result.
            QVERIFY(gsd.Decode_File());
            if (!e.accepted) {
                ++refused;
                QCOMPARE(e.fileName, QString("not-a-gsd-Project.gss"));
                QCOMPARE(e.refusal, gsdNotAGsdFileMessage(e.path));
                continue;
            }
            QCOMPARE(e.ident, gsd.Ident_Number);
            QCOMPARE(e.vendor, gsd.Vendor_Name);
            QCOMPARE(e.model, gsd.Model_Name);
            QCOMPARE(e.modules, int(gsd.Modules_List.size()));
            QCOMPARE(e.gsdRevision, int(gsd.GSD_Revision));
            QCOMPARE(e.stationType, int(gsd.Station_Type));
            QCOMPARE(e.warnings.size(), gsd.warnings.size());
        }
        QCOMPARE(refused, 1);
    }

    // Only new and changed files are read again; a removed file leaves the
    // index; the cache is rewritten only when something changed.
    void cacheRereadsOnlyChangedFiles()
    {
        QTemporaryDir tmp;
        const QString lib = tmp.filePath("lib"), user = tmp.filePath("user"), cache = tmp.filePath("SETTING/idx.json");
        QVERIFY(copyFixture("SIEM8070.GSD", lib + "/SIEM8070.GSD"));
        QVERIFY(copyFixture("Siem80de.gse", lib + "/sub/Siem80de.gse"));
        QVERIFY(copyFixture("kfc750.gsd", user + "/kfc750.gsd"));
        QVERIFY(writeFile(user + "/readme.txt", "not indexed"));

        GsdLibrary a;
        GsdLibraryRefresh r = a.refresh({lib, user, tmp.filePath("missing")}, cache);
        QCOMPARE(r.reread, 3);
        QCOMPARE(r.reused, 0);
        QVERIFY(r.cacheWritten);
        const QByteArray written = readAll(cache);

        GsdLibrary b;
        r = b.refresh({lib, user}, cache);
        QCOMPARE(r.reread, 0);
        QCOMPARE(r.reused, 3);
        QVERIFY(!r.cacheWritten);
        QCOMPARE(b.entries(), a.entries());

        // A changed file (other size) is read again, the others are not.
        QVERIFY(writeFile(user + "/kfc750.gsd", device(0x4711, "V2")));
        r = b.refresh({lib, user}, cache);
        QCOMPARE(r.reread, 1);
        QCOMPARE(r.reused, 2);
        QVERIFY(r.cacheWritten);
        QVERIFY(readAll(cache) != written);
        QCOMPARE(b.entries().last().ident, quint16(0x4711));

        // Same size, other modification time: read again.
        QFile touched(lib + "/SIEM8070.GSD");
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        touched.close();
        r = b.refresh({lib, user}, cache);
        QCOMPARE(r.reread, 1);

        // A removed file leaves the index and the cache.
        QVERIFY(QFile::remove(lib + "/sub/Siem80de.gse"));
        r = b.refresh({lib, user}, cache);
        QCOMPARE(r.reread, 0);
        QCOMPARE(b.entries().size(), 2);
        QVERIFY(r.cacheWritten);
        QCOMPARE(parseGsdLibraryCache(readAll(cache))->size(), 2);
    }

    void cacheRoundTrip()
    {
        GsdLibraryEntry ok;
        ok.path = "/x/lib/A.GSE";
        ok.fileName = "A.GSE";
        ok.language = "gse";
        ok.size = 1234;
        ok.modified = 1700000000123;
        ok.accepted = true;
        // Quotes and backslashes inside the value, and the character outside ASCII in the model,
        // must survive the JSON text.
        ok.vendor = "\"Acme \\\"Q\\\"\"";
        ok.model = "Valve ✓";
        ok.revision = "\"V1.0\"";
        ok.revisionNumber = 3;
        ok.ident = 0xFFFF;
        ok.gsdRevision = 5;
        ok.stationType = 1;
        ok.modules = 12;
        ok.warnings = {"line 3: dropped"};
        // A refused entry sets just its path, name, language and refusal; the fields left alone
        // must come back with their default values.
        GsdLibraryEntry refused;
        refused.path = "/x/lib/b.gss";
        refused.fileName = "b.gss";
        refused.language = "gss";
        refused.refusal = "not a GSD file";
        const auto parsed = parseGsdLibraryCache(gsdLibraryCacheBytes({ok, refused}));
        QVERIFY(parsed);
        QCOMPARE(*parsed, (QList<GsdLibraryEntry>{ok, refused}));
    }

    // A cache that cannot be used is ignored as a whole: the folders are read anew.
    void damagedCache_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray entry = R"({"path":"/a.gsd","size":1,"modified":2,"vendor":"","model":"","revision":"",)"
                                 R"("revisionNumber":0,"gsdRevision":0,"stationType":0,"modules":0,"ident":)";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x00\xff{[", 4);
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("other version") << QByteArray(R"({"version":2,"files":[]})");
        QTest::newRow("files not a list") << QByteArray(R"({"version":1,"files":{}})");
        QTest::newRow("entry not an object") << QByteArray(R"({"version":1,"files":[1]})");
        QTest::newRow("no path") << QByteArray(R"({"version":1,"files":[{"size":1,"modified":2,"refusal":""}]})");
        QTest::newRow("size text") << QByteArray(R"({"version":1,"files":[{"path":"/a","size":"1","modified":2,"refusal":""}]})");
        QTest::newRow("negative size") << QByteArray(R"({"version":1,"files":[{"path":"/a","size":-1,"modified":2,"refusal":""}]})");
        QTest::newRow("ident too large") << QByteArray(R"({"version":1,"files":[)" + entry + "65536}]}");
        QTest::newRow("ident fraction") << QByteArray(R"({"version":1,"files":[)" + entry + "1.5}]}");
        QTest::newRow("ident missing") << QByteArray(R"({"version":1,"files":[)" + entry.chopped(8) + "}]}");
    }
    void damagedCache()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!parseGsdLibraryCache(bytes));

        QTemporaryDir tmp;
        QVERIFY(copyFixture("kfc750.gsd", tmp.filePath("lib/kfc750.gsd")));
        QVERIFY(writeFile(tmp.filePath("idx.json"), bytes));
        GsdLibrary lib;
        const GsdLibraryRefresh r = lib.refresh({tmp.filePath("lib")}, tmp.filePath("idx.json"));
        QCOMPARE(r.reread, 1);
        QVERIFY(r.cacheWritten);
        QVERIFY(parseGsdLibraryCache(readAll(tmp.filePath("idx.json"))));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("vendor any case") << "aCmE" << true;
        QTest::newRow("model") << "valve" << true;
        // With the prefix, only the ident number can match: the file name holds 80DE without 0x.
        QTest::newRow("ident with 0x") << "0x80de" << true;
        QTest::newRow("ident hex") << "80DE" << true;
        QTest::newRow("ident decimal") << "32990" << true;
        QTest::newRow("revision") << "V1.2" << true;
        QTest::newRow("file name") << "acme80de" << true;
        QTest::newRow("language") << "gse" << true;
        // The words may match in different fields, but each must match somewhere; the double space
        // adds no word.
        QTest::newRow("every word somewhere") << "acme  80de valve" << true;
        QTest::newRow("one word nowhere") << "acme pump" << false;
        QTest::newRow("other ident") << "0x80DF" << false;
        // Searching goes by the vendor without its quotes, as vendorText() gives it, so a word
        // with a quote finds nothing.
        QTest::newRow("quote of the file not searched") << "\"Acme" << false;
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(bool, match);
        // Works on bytes with no file behind them. The entry gets the vendor Acme, the model
        // "Valve 32990" (0x80DE in decimal), the revision V1.2 and, from its name, the language
        // gse.
        const GsdLibraryEntry e = indexGsdBytes("ACME80DE.GSE", device(0x80DE, "V1.2"));
        QVERIFY(e.accepted);
        QCOMPARE(e.vendorText(), QString("Acme"));
        QCOMPARE(gsdEntryMatches(e, text), match);
    }

    // Sorted by vendor and model, refused files never offered, the slave's
    // ident number first when asked.
    void findOrder()
    {
        QTemporaryDir tmp;
        // The vendors sort as Acme, beta, Zeta only when case is ignored; by character code Zeta
        // would come before beta. The ident numbers run the other way (3, 2, 1), so an order by
        // number would show.
        QVERIFY(writeFile(tmp.filePath("b.gsd"), device(2, "V1").replace("Acme", "beta")));
        QVERIFY(writeFile(tmp.filePath("a.gsd"), device(3, "V1")));
        QVERIFY(writeFile(tmp.filePath("c.gsd"), device(1, "V1").replace("Acme", "Zeta")));
        QVERIFY(writeFile(tmp.filePath("x.gss"), "no ident here"));
        GsdLibrary lib;
        lib.refresh({tmp.path()});
        // find() returns positions in entries(), not the entries themselves; this turns them into
        // file names in the order found.
        const auto files = [&](const QList<int>& hits) {
            QStringList names;
            for (int i : hits)
                names << lib.entries()[i].fileName;
            return names.join(',');
        };
        QCOMPARE(files(lib.find("")), QString("a.gsd,b.gsd,c.gsd"));
        // Ident number 1 belongs to c.gsd, which moves to the front; the others keep their vendor
        // order.
        QCOMPARE(files(lib.find("", quint16(1))), QString("c.gsd,a.gsd,b.gsd"));
        QCOMPARE(files(lib.find("valve 2")), QString("b.gsd"));
    }

    void import()
    {
        QTemporaryDir tmp;
        const QString lib = tmp.filePath("GSD_Library");
        const QString in = tmp.filePath("in");
        QVERIFY(writeFile(in + "/new.gsd", device(10, "V1")));
        QVERIFY(writeFile(in + "/same.gsd", device(11, "V1")));
        QVERIFY(writeFile(in + "/changed.gsd", device(12, "V1", "; edited\n")));
        QVERIFY(writeFile(in + "/nogsd.gsd", "Vendor_Name = \"Acme\"\n"));
        QVERIFY(writeFile(lib + "/same.gsd", device(11, "V1")));
        QVERIFY(writeFile(lib + "/changed.gsd", device(12, "V1")));
        QVERIFY(writeFile(in + "/sub/deep.gse", device(10, "V1")));  // other language: its own file
        QVERIFY(writeFile(in + "/sub/notes.txt", "ignored"));

        GsdLibrary known;
        known.refresh({lib});
        const QList<GsdImportItem> items = importIntoLibrary({in, tmp.filePath("gone.gsd")}, lib, known.entries());
        QMap<QString, GsdImportItem> by;
        for (const GsdImportItem& i : items)
            by.insert(QFileInfo(i.source.section(": ", -1)).fileName(), i);
        QCOMPARE(items.size(), 6);
        QCOMPARE(by["new.gsd"].outcome, GsdImportItem::Outcome::Added);
        QCOMPARE(readAll(lib + "/new.gsd"), device(10, "V1"));
        QCOMPARE(by["deep.gse"].outcome, GsdImportItem::Outcome::Added);
        QVERIFY(QFileInfo::exists(lib + "/deep.gse"));
        QCOMPARE(by["same.gsd"].outcome, GsdImportItem::Outcome::Identical);
        QCOMPARE(QFileInfo(by["same.gsd"].target).fileName(), QString("same.gsd"));
        QCOMPARE(by["changed.gsd"].outcome, GsdImportItem::Outcome::KeptBeside);
        QCOMPARE(QFileInfo(by["changed.gsd"].target).fileName(), QString("changed_2.gsd"));
        QCOMPARE(QFileInfo(by["changed.gsd"].note).fileName(), QString("changed.gsd"));
        QCOMPARE(readAll(lib + "/changed.gsd"), device(12, "V1"));  // the old one stays
        QCOMPARE(readAll(lib + "/changed_2.gsd"), device(12, "V1", "; edited\n"));
        QCOMPARE(by["nogsd.gsd"].outcome, GsdImportItem::Outcome::Refused);
        QVERIFY(by["nogsd.gsd"].note.contains("nogsd.gsd"));
        QVERIFY(!QFileInfo::exists(lib + "/nogsd.gsd"));
        QCOMPARE(by["gone.gsd"].outcome, GsdImportItem::Outcome::Refused);

        // The second import of the same folder adds nothing.
        known.refresh({lib});
        for (const GsdImportItem& i : importIntoLibrary({in}, lib, known.entries()))
            QVERIFY2(i.outcome == GsdImportItem::Outcome::Identical || i.outcome == GsdImportItem::Outcome::Refused,
                     qPrintable(i.source));
    }

    // Zip archives as vendors ship them: GSD entries in folders, other files
    // beside them; entry names never lead outside the library folder.
    void importZip()
    {
        QTemporaryDir tmp;
        const QString lib = tmp.filePath("lib");
        const QByteArray zip = zipOf({{"Acme/GSD/ACME000A.GSD", device(10, "V1")},
                                      {"Acme/GSD/ACME000A.GSE", device(10, "V1")},
                                      {"Acme/readme.pdf", "%PDF"},
                                      {"../../evil.gsd", device(13, "V1")},
                                      {"Acme/broken.gsg", "no ident"}});
        QVERIFY(writeFile(tmp.filePath("acme.zip"), zip));
        QVERIFY(writeFile(tmp.filePath("damaged.zip"), zip.left(zip.size() / 2)));
        QVERIFY(writeFile(tmp.filePath("text.zip"), "not a zip"));

        const QList<GsdImportItem> items =
            importIntoLibrary({tmp.filePath("acme.zip"), tmp.filePath("damaged.zip"), tmp.filePath("text.zip")}, lib, {});
        QStringList added, refused;
        for (const GsdImportItem& i : items) {
            if (i.outcome == GsdImportItem::Outcome::Added)
                added << QDir(lib).relativeFilePath(i.target);
            if (i.outcome == GsdImportItem::Outcome::Refused) {
                QVERIFY(!i.note.isEmpty());
                refused << i.source.section(QDir::separator(), -1);
            }
        }
        QCOMPARE(added, (QStringList{"ACME000A.GSD", "ACME000A.GSE", "evil.gsd"}));
        QVERIFY(!QFileInfo::exists(tmp.filePath("evil.gsd")));
        QVERIFY(refused.contains("acme.zip: broken.gsg"));
        QVERIFY(refused.contains("text.zip"));
        QVERIFY(std::any_of(refused.begin(), refused.end(), [](const QString& s) { return s.startsWith("damaged.zip"); }));
        QCOMPARE(readAll(lib + "/ACME000A.GSD"), device(10, "V1"));
    }

    void userFoldersAreKept()
    {
        QTemporaryDir tmp;
        AppState app(0, tmp.path());
        // Nothing is saved yet: GSD_Library in the settings folder is listed without the user
        // having added it.
        QCOMPARE(gsdLibraryFolders(app), QStringList{QDir(tmp.path()).filePath("GSD_Library")});
        // The third folder is the first with a trailing slash and must be dropped as a duplicate;
        // the Windows path has to come back as written. None of the folders needs to exist.
        QVERIFY(saveGsdLibraryUserFolders(app, {"/data/gsd", "C:\\Vendor GSD", "/data/gsd/"}));
        QCOMPARE(readGsdLibraryUserFolders(app), (QStringList{"/data/gsd", "C:\\Vendor GSD"}));
        QCOMPARE(gsdLibraryFolders(app),
                 (QStringList{QDir(tmp.path()).filePath("GSD_Library"), "/data/gsd", "C:\\Vendor GSD"}));
        // A damaged file gives no folders (the library folder stays).
        QVERIFY(writeFile(gsdLibraryFoldersPath(app), "<GSD_LIBRARY><FOLDER>"));
        QCOMPARE(gsdLibraryFolders(app), QStringList{QDir(tmp.path()).filePath("GSD_Library")});
    }

    // The command on the real files: every device with the reader's ident
    // number, the refused file with its reason on standard error.
    void cliListsTheRealFiles()
    {
        QTemporaryDir tmp;
        QStringList names;
        for (const QString& n : QDir(kGsdDir).entryList(QDir::Files))
            if (isGsdFileName(n)) {
                QVERIFY(copyFixture(n, tmp.filePath(n)));
                names << n;
            }
        const CliRun run = runPragmorCli({"gsd-library", tmp.path()});
        QCOMPARE(run.code, 0);
        QMap<QString, QStringList> lines;
        for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            // Five fields separated by tabs; the test uses the first, the ident number, and the
            // last, the file name, as the key.
            QCOMPARE(f.size(), 5);
            lines.insert(f[4], f);
        }
        // One less than the files given: not-a-gsd-Project.gss goes to standard error, and the
        // exit code is still 0.
        QCOMPARE(lines.size(), names.size() - 1);
        for (const QString& n : names) {
            if (n == "not-a-gsd-Project.gss") {
                QVERIFY(!lines.contains(n));
                QVERIFY(run.err.contains(n + ": "));
                continue;
            }
            QVERIFY2(lines.contains(n), qPrintable(n));
            QCOMPARE(lines[n][0], readerIdent(tmp.filePath(n)));
        }

        const CliRun found = runPragmorCli({"gsd-library", tmp.path(), "--find", "0x80DE", "--json"});
        QCOMPARE(found.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(found.out.toUtf8()).object();
        const QJsonArray devices = o["devices"].toArray();
        // Without this an empty result would pass the loop below.
        QVERIFY(!devices.isEmpty());
        for (const QJsonValue& d : devices)
            QCOMPARE(d.toObject()["ident"].toString(), QString("0x80DE"));
        // The refused file is reported here too, although the search asks for one ident number.
        QCOMPARE(o["refused"].toArray().size(), 1);
    }

    void cliUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no folder") << QStringList{"gsd-library"};
        QTest::newRow("find without text") << QStringList{"gsd-library", ".", "--find"};
        QTest::newRow("unknown option") << QStringList{"gsd-library", ".", "--all"};
        QTest::newRow("two folders") << QStringList{"gsd-library", ".", "."};
        QTest::newRow("not a folder") << QStringList{"gsd-library", "/nonexistent/folder"};
    }
    void cliUsage()
    {
        QFETCH(QStringList, args);
        const CliRun run = runPragmorCli(args);
        // Usage errors share one pattern: code 2, the message on standard error and nothing on
        // standard output.
        QCOMPARE(run.code, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGsdLibrary)
#include "tst_gsdlibrary.moc"
