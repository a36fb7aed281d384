// The checked writes: a write that does not reach the disk is an error with
// the system's reason and keeps the old file; a set of files is replaced
// together or not at all; nothing is written through a link; no writer emits a
// character XML 1.0 forbids.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "configxml.h"
#include "writefaults.h"
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include "xml/filewrite.h"
#include "xml/rowfile.h"
#include "xml/xmldoc.h"

namespace {

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Three files of a set with old contents "old a", "old b", "old c".
QList<xmlio::FileContent> oldSet(const QString& dir)
{
    QList<xmlio::FileContent> set;
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(name));
        writeRaw(path, QByteArray("old ") + name);
        set.append({path, QByteArray("new ") + name});
    }
    return set;
}

void verifyOldSetKept(const QString& dir, const QStringList& before)
{
    QCOMPARE(entries(dir), before);  // no temporary left behind
    for (const char* name : {"a.xml", "b.xml", "c.xml"})
        QCOMPARE(readAll(QDir(dir).filePath(QString::fromLatin1(name))), QByteArray("old ") + name);
}

}  // namespace

class TestFileWrite : public QObject {
    Q_OBJECT

private slots:
    void setIsWrittenWhole()
    {
        QTemporaryDir dir;
        QList<xmlio::FileContent> set = oldSet(dir.path());
        set.append({dir.filePath("new.bin"), QByteArray(100000, 'x')});
        QString error;
        QVERIFY2(xmlio::writeFilesTogether(set, &error), qPrintable(error));
        for (const xmlio::FileContent& f : set)
            QCOMPARE(readAll(f.path), f.bytes);
        QCOMPARE(entries(dir.path()), (QStringList{"a.xml", "b.xml", "c.xml", "new.bin"}));
    }

    // A write cut short (here by the process's file size limit, which stops a
    // write exactly as a full disk does) is an error naming the file once with
    // the system's reason; no file of the set is replaced.
    void shortWriteKeepsEveryOldFile_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("single file") << -1;
        QTest::newRow("first of three") << 0;
        QTest::newRow("second of three") << 1;
        QTest::newRow("last of three") << 2;
    }
    void shortWriteKeepsEveryOldFile()
    {
        if (!FileSizeLimit::available())
            QSKIP("no file size limit on this system");
        QFETCH(int, failing);
        QTemporaryDir dir;
        QList<xmlio::FileContent> set = oldSet(dir.path());
        if (failing < 0)
            set = {set.at(1)};
        const int index = failing < 0 ? 0 : failing;
        set[index].bytes = QByteArray(20000, 'y');  // 8192 bytes fit
        const QStringList before = entries(dir.path());
        QString error;
        bool written = true;
        {
            FileSizeLimit limit(8192);
            QVERIFY(limit.ok());
            written = xmlio::writeFilesTogether(set, &error);
        }
        QVERIFY(!written);
        const QString path = QDir::toNativeSeparators(set.at(index).path);
        QCOMPARE(error.count(path), 1);
        QVERIFY2(error.contains(QLatin1String("File too large")), qPrintable(error));
        verifyOldSetKept(dir.path(), before);
        // The same set writes once there is room again.
        QVERIFY2(xmlio::writeFilesTogether(set, &error), qPrintable(error));
        QCOMPARE(readAll(set.at(index).path), set.at(index).bytes);
    }

    // A real full file system: "No space left on device", old files kept.
    void fullFileSystem_data()
    {
        QTest::addColumn<bool>("asSet");
        QTest::newRow("single file") << false;
        QTest::newRow("set") << true;
    }
    void fullFileSystem()
    {
        QFETCH(bool, asSet);
        TinyFileSystem fs(64);
        if (!fs.ok())
            QSKIP("a tiny file system needs root (mount tmpfs)");
        QList<xmlio::FileContent> set = oldSet(fs.path());
        set[2].bytes = QByteArray(200 * 1024, 'z');
        if (!asSet)
            set = {set.at(2)};
        const QStringList before = entries(fs.path());
        QString error;
        QVERIFY(!xmlio::writeFilesTogether(set, &error));
        QCOMPARE(error.count(QDir::toNativeSeparators(set.last().path)), 1);
        QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
        verifyOldSetKept(fs.path(), before);
    }

    // A folder where the third file should go: nothing of the set is replaced.
    void folderInTheWayKeepsEveryOldFile()
    {
        QTemporaryDir dir;
        QList<xmlio::FileContent> set = oldSet(dir.path());
        QFile::remove(set[2].path);
        QVERIFY(QDir(dir.path()).mkpath("c.xml/inside"));
        set.append({dir.filePath("d.xml"), "new d"});
        QString error;
        QVERIFY(!xmlio::writeFilesTogether(set, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(set[2].path)), qPrintable(error));
        QCOMPARE(readAll(set[0].path), QByteArray("old a.xml"));
        QCOMPARE(readAll(set[1].path), QByteArray("old b.xml"));
        QCOMPARE(entries(dir.path()), (QStringList{"a.xml", "b.xml", "c.xml"}));
    }

    // A pipe where a file of the set should go is not replaced by a file
    // (as root, "--out /dev/null" would otherwise replace the device), and
    // nothing of the set is written.
    void noWriteOntoAPipe()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        QList<xmlio::FileContent> set = oldSet(dir.path());
        QFile::remove(set[1].path);
        QCOMPARE(::mkfifo(QFile::encodeName(set[1].path).constData(), 0600), 0);
        QString error;
        QVERIFY(!xmlio::writeFilesTogether(set, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(set[1].path) + " is a pipe, not a regular file"),
                 qPrintable(error));
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(set[1].path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        QCOMPARE(readAll(set[0].path), QByteArray("old a.xml"));
        QCOMPARE(readAll(set[2].path), QByteArray("old c.xml"));
        QCOMPARE(entries(dir.path()), (QStringList{"a.xml", "b.xml", "c.xml"}));
        QVERIFY(!xmlio::writeFileAtomically(set[1].path, "x", &error));
        QCOMPARE(xmlio::notRegularKind(set[1].path), QStringLiteral("a pipe"));
        QCOMPARE(xmlio::notRegularKind(dir.path()), QStringLiteral("a folder"));
        QCOMPARE(xmlio::notRegularKind(set[0].path), QString());
        QCOMPARE(xmlio::notRegularKind(dir.filePath("new.xml")), QString());
#else
        QSKIP("no named pipes here");
#endif
    }

    void noWriteThroughALink_data()
    {
        QTest::addColumn<QString>("linkName");   // the link inside the folder
        QTest::addColumn<QString>("writePath");  // relative to the folder
        QTest::newRow("file") << "bank.bin" << "bank.bin";
        QTest::newRow("folder") << "bin" << "bin/bank.bin";
        QTest::newRow("dangling link") << "gone.bin" << "gone.bin";
    }
    void noWriteThroughALink()
    {
        QFETCH(QString, linkName);
        QFETCH(QString, writePath);
        QTemporaryDir outside, folder;
        const QString target = linkName == QLatin1String("bin") ? outside.path() : outside.filePath("victim");
        if (linkName == QLatin1String("bank.bin"))
            writeRaw(target, "victim");
        if (!QFile::link(target, folder.filePath(linkName)))
            QSKIP("cannot make a symbolic link here");
        const QStringList outsideBefore = entries(outside.path());
        QString error;
        QVERIFY(!xmlio::writeFilesTogether({{folder.filePath(writePath), "new"}}, &error, folder.path()));
        QVERIFY2(error.contains(QDir::toNativeSeparators(folder.filePath(linkName))), qPrintable(error));
        QVERIFY2(error.contains(QLatin1String("link")), qPrintable(error));
        QCOMPARE(entries(outside.path()), outsideBefore);
        if (linkName == QLatin1String("bank.bin"))
            QCOMPARE(readAll(target), QByteArray("victim"));
    }

    // The folder given is the limit: links above it (a configuration folder
    // reached through a link) are the user's own arrangement.
    void linkAboveTheFolderIsFollowed()
    {
        QTemporaryDir real, links;
        const QString linked = links.filePath("config");
        if (!QFile::link(real.path(), linked))
            QSKIP("cannot make a symbolic link here");
        QString error;
        QVERIFY2(xmlio::writeFilesTogether({{linked + "/pargen.xml", "x"}}, &error, linked), qPrintable(error));
        QCOMPARE(readAll(real.filePath("pargen.xml")), QByteArray("x"));
    }

    void forbiddenCharactersNeverWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("0x01") << QStringLiteral("a\x01" "b") << "ab";
        QTest::newRow("0x1A from a GSD name") << QStringLiteral("Model\x1A") << "Model";
        QTest::newRow("NUL and 0x1F") << QString(QChar(0)) + QStringLiteral("x\x1F") << "x";
        QTest::newRow("U+FFFF") << QStringLiteral("p") + QChar(0xFFFF) + QStringLiteral("q") << "pq";
        QTest::newRow("tab and line end stay") << QStringLiteral("a\tb\nc") << "a\tb\nc";
        QTest::newRow("non-Latin text stays") << QStringLiteral("Grüße €") << QStringLiteral("Grüße €");
        QTest::newRow("pair outside the BMP stays") << QString::fromUcs4(U"\U0001F600x") << QString::fromUcs4(U"\U0001F600x");
    }
    void forbiddenCharactersNeverWritten()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(xmlio::withoutForbiddenXmlChars(text), stored);

        QDomDocument doc = xmlio::create("R");
        xmlio::appendText(doc.documentElement(), "P", text);
        const xmlio::Loaded dom = xmlio::parse(xmlio::toBytes(doc), "dom.xml");
        QVERIFY2(dom.ok(), qPrintable(dom.error));
        QCOMPARE(xmlio::childText(dom.root, "P"), stored);

        xmlio::RowElement root{"R", {}, {{"row", {{"Name", text}}, {}}}};
        const xmlio::Loaded rows = xmlio::parse(xmlio::writeRowDocument(root, "1.0"), "rows.xml");
        QVERIFY2(rows.ok(), qPrintable(rows.error));
        QCOMPARE(xmlio::child(rows.root, "row").attribute("Name"), stored);
    }

    void forbiddenCharacterMessageNamesTheField()
    {
        QVERIFY(xmlio::forbiddenCharMessage("MQTT_Password", "secret").isEmpty());
        const QString m = xmlio::forbiddenCharMessage("MQTT_Password", QStringLiteral("se\x01t"));
        QVERIFY2(m.startsWith(QLatin1String("MQTT_Password")), qPrintable(m));
        QVERIFY2(m.contains(QLatin1String("0x01")), qPrintable(m));
    }
};

QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
