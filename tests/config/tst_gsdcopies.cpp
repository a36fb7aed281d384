// What a configuration keeps of a file that is not XML: a value made of a
// file once (Configuration::cached) is shared by every copy of the object
// and made again when the file changed. The GSD copies go through it: the
// compile, the checks, the problems list and the slave editor take the one
// decoding the configuration holds, and a GSD copy that cannot be used gives
// each of them the text it gives when it reads the file on its own.

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

#include "verifyok.h"
#include "configfolder.h"
#include "testslave.h"

#include "app/langtext.h"
#include "checks/configchecks.h"
#include "checks/problems.h"
#include "compiler/compiler.h"
#include "config/configuration.h"
#include "profibus/gsdcopy.h"
#include "profibus/slaveeditor.h"

namespace {

const QString kCopy = QStringLiteral("GSD_File/s.gsd");

// A file rewritten as the editors save: a new file renamed into place.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path + ".new");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    QFile::remove(path);
    QVERIFY(QFile::rename(path + ".new", path));
}

// What one reader of the configuration says of the GSD copy of slave 5:
// empty when it takes it.
QString gsdProblemOf(const QString& reader, const ConfigFolder& c)
{
    const config::Configuration& configuration = c.configuration();
    if (reader == "compile")
        return errorText(bank::compileBanks(configuration));
    if (reader == "check") {
        return errorText(runConfigChecks(c.state()));
    }
    if (reader == "problems") {
        QStringList lines;
        for (const Error& p : mapping::collectProblems(c.state()))
            if (p.isError())
                lines << p.oneLine();
        return lines.join('\n');
    }
    SlaveEditor editor(c.type());
    const Device d = c.loadNetwork().Devices.value(0);
    return editor.openExisting(configuration, kCopy, d) ? QString() : editor.openError();
}

}  // namespace

class TestGsdCopies : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // One value per file and type, made on first use and shared by the
    // object's copies; a file saved again, forgotten or written through the
    // object is made again; a missing file is made once, and again when it
    // appears; a value may be made of another one of the same file.
    void cachedValueMadeOncePerVersion()
    {
        ConfigFolder folder(0);
        const config::Configuration c(folder.dir(), 0);
        const QString path = c.path("GSD_File/a.gsd");
        folder.writeFile("GSD_File/a.gsd", "one");
        int made = 0;
        const auto bytesOf = [&made](const QString& p) {
            ++made;
            QFile f(p);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        };
        const auto first = c.cached<QByteArray>("GSD_File/a.gsd", bytesOf);
        QCOMPARE(*first, QByteArray("one"));
        const config::Configuration copy = c;
        QCOMPARE(copy.cached<QByteArray>("GSD_File/a.gsd", bytesOf).get(), first.get());
        QCOMPARE(made, 1);

        // Another type of the same file is its own value; it may ask for the first.
        const auto size = c.cached<qsizetype>("GSD_File/a.gsd", [&](const QString&) {
            return c.cached<QByteArray>("GSD_File/a.gsd", bytesOf)->size();
        });
        QCOMPARE(*size, qsizetype(3));
        QCOMPARE(made, 1);

        replaceFile(path, "two");
        QCOMPARE(*copy.cached<QByteArray>("GSD_File/a.gsd", bytesOf), QByteArray("two"));
        QCOMPARE(made, 2);
        QCOMPARE(*first, QByteArray("one"));  // a value taken before stays as it was

        c.forget("GSD_File/a.gsd");
        c.cached<QByteArray>("GSD_File/a.gsd", bytesOf);
        QCOMPARE(made, 3);
        QVERIFY(c.write("GSD_File/a.gsd", "three"));
        QCOMPARE(*c.cached<QByteArray>("GSD_File/a.gsd", bytesOf), QByteArray("three"));
        QCOMPARE(made, 4);

        QCOMPARE(*c.cached<QByteArray>("GSD_File/b.gsd", bytesOf), QByteArray("missing"));
        QCOMPARE(*c.cached<QByteArray>("GSD_File/b.gsd", bytesOf), QByteArray("missing"));
        QCOMPARE(made, 5);
        folder.writeFile("GSD_File/b.gsd", "here");
        QCOMPARE(*c.cached<QByteArray>("GSD_File/b.gsd", bytesOf), QByteArray("here"));
        QCOMPARE(made, 6);
    }

    // Each reader takes the decoding the configuration holds, not one of
    // its own: a decoding held for the copy that is no GSD file (the file
    // itself is one) is what each of them refuses. Once the copy is saved
    // again it is decoded again, and every reader takes it.
    void everyReaderTakesTheHeldDecoding_data()
    {
        QTest::addColumn<QString>("reader");
        for (const char* r : {"compile", "check", "problems", "slave editor"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void everyReaderTakesTheHeldDecoding()
    {
        QFETCH(QString, reader);
        const ConfigFolder c = storedConfiguration(0, {testSlave(5, "A", 4, 2)});
        QCOMPARE(gsdProblemOf(reader, c), QString());
        const QByteArray bytes = c.readFile(kCopy);

        c.configuration().forget();
        const auto held = c.configuration().cached<GsdCopy>(kCopy, [](const QString& path) {
            GsdCopy g;
            g.gsd.NameFile_GSD = path;
            g.decoded = true;  // and no Ident_Number line
            return g;
        });
        QVERIFY(!held->gsd.identNumberFound);
        const QString refusal = gsdProblemOf(reader, c);
        QVERIFY2(refusal.contains("s.gsd is not a GSD file (it has no Ident_Number line)"), qPrintable(refusal));
        QCOMPARE(readGsdCopy(c.configuration(), kCopy).get(), held.get());

        QVERIFY(c.configuration().write(kCopy, bytes));
        QCOMPARE(gsdProblemOf(reader, c), QString());
        QVERIFY(readGsdCopy(c.configuration(), kCopy)->gsd.identNumberFound);
    }

    // A GSD copy that cannot be used: the slave editor opened through the
    // configuration says what it says of the file read on its own, and the
    // compile names the reader's reason.
    void unusableCopySaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("editor");   // in the editor's text; empty: opens
        QTest::addColumn<QString>("compile");  // in the compile's error; empty: compiles
        QTest::newRow("GSD file") << "GSD file" << QString() << QString();
        QTest::newRow("missing") << "missing" << "cannot be read." << "is missing from the folder GSD_File";
        QTest::newRow("folder") << "folder" << "cannot be read." << "is missing from the folder GSD_File";
        QTest::newRow("pipe") << "pipe" << "cannot be read." << "is missing from the folder GSD_File";
        QTest::newRow("too large") << "too large" << "no GSD file is larger than 16777216 bytes"
                                   << "no GSD file is larger than 16777216 bytes";
        QTest::newRow("no GSD file") << "no GSD file" << "s.gsd is not a GSD file (it has no Ident_Number line)."
                                     << "the GSD file s.gsd cannot be used: s.gsd is not a GSD file";
    }
    void unusableCopySaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, editor);
        QFETCH(QString, compile);
        const ConfigFolder c = storedConfiguration(0, {testSlave(5, "A", 4, 2)});
        const QString path = c.path(kCopy);
        QFile::remove(path);
        if (kind == "GSD file")
            c.writeStandInGsd();
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "pipe")
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (kind == "too large") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(kMaxGsdFileSize + 1));  // sparse: nothing written
        } else if (kind == "no GSD file")
            c.writeFile(kCopy, "Module = \"m\" 0x10\nEndModule\n");

        const Device d = c.loadNetwork().Devices.value(0);
        SlaveEditor alone(0), through(0);
        const bool openedAlone = alone.openExisting(path, d);
        QCOMPARE(through.openExisting(c.configuration(), kCopy, d), openedAlone);
        QCOMPARE(through.openError(), alone.openError());
        QCOMPARE(through.gsdPath(), alone.gsdPath());
        QCOMPARE(through.gsd().NameFile_GSD, alone.gsd().NameFile_GSD);
        QCOMPARE(openedAlone, editor.isEmpty());
        QVERIFY2(alone.openError().contains(editor), qPrintable(alone.openError()));

        const QString error = errorText(bank::compileBanks(c.configuration()));
        QCOMPARE(error.isEmpty(), compile.isEmpty());
        QVERIFY2(error.contains(compile), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestGsdCopies)
#include "tst_gsdcopies.moc"
