// The configuration report: a small MQTT configuration (settings with
// secrets, two slaves from real GSD files, published topics) rendered to
// HTML and read back with the XML reader: what was set is there, under the
// editor's captions, and no secret is; configurations that are missing or
// broken still give a well-formed report; `pragmor-cli report`.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "verifyok.h"
#include "app/langtext.h"
#include "clirun.h"
#include "reportfixture.h"
#include "compiler/compiler.h"
#include "generators/report.h"
#include "mapping/canframes.h"
#include "mapping/defoffset.h"
#include "checks/problems.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "params/pargenlayout.h"
#include "profibus/network.h"
#include "profibus/slaveeditor.h"

using namespace reportfixture;

namespace {

// What the reader finds in the document.
struct Parsed {
    // Stays false unless the reader reaches the end of the document without an error, so a default
    // Parsed never counts as a good one.
    bool wellFormed = false;
    QString error;
    QList<QStringList> rows;   // every table row, cell texts trimmed
    QStringList headings;      // h1 … h4
    QStringList errorItems;    // <li class="error">
    QStringList warningItems;  // <li class="warning">
    QStringList paragraphs;
    bool hasScript = false;
    // One flag covers the whole document. A link such as `#slave3` leaves it false, while a
    // relative file name sets it just as a full web address does.
    bool hasOutsideReference = false;  // src= or an href that leaves the document

    // Matches a whole row: same cells, same order, same number. An empty cell has to be given as
    // an empty string.
    bool hasRow(const QStringList& cells) const { return rows.contains(cells); }
    // A row that begins with `first` and holds every one of `cells`.
    bool hasRowWith(const QString& first, const QStringList& cells) const
    {
        // Order and further cells are ignored here, so a test can name just the cells that matter.
        // With an empty `cells` list all_of is true, and the question becomes whether a row begins
        // with `first` at all.
        for (const QStringList& r : rows)
            if (!r.isEmpty() && r.first() == first &&
                std::all_of(cells.begin(), cells.end(), [&r](const QString& c) { return r.contains(c); }))
                return true;
        return false;
    }
};

// Elements whose text the reader collects.
bool isTextual(const QString& name)
{
    // parse() counts how many of these are open, so the same list has to decide on both the start
    // and the end of an element; otherwise the count would drift and later text would be lost or
    // merged.
    static const QStringList names = {"td", "th", "h1", "h2", "h3", "h4", "li", "p"};
    return names.contains(name);
}

// Walks the document once, token by token, and files each text when its element closes. An XML
// error also ends the loop, since atEnd() then turns true; what was collected up to that point
// stays in the result, with wellFormed false. HTML that is not XML, such as an unclosed `<br>`,
// therefore fails here even though a browser would show it.
Parsed parse(const QString& html)
{
    Parsed p;
    QXmlStreamReader xml(html);
    QStringList row;
    QString text;
    QString liClass;
    // Number of textual elements now open. Text is collected while it is above zero, which skips
    // the white space between rows and the contents of elements such as a style sheet.
    int depthInCell = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString n = xml.name().toString();
            if (n == QLatin1String("script"))
                p.hasScript = true;
            if (xml.attributes().hasAttribute(QLatin1String("src")))
                p.hasOutsideReference = true;
            // A missing href and an empty one both read as an empty string here, and neither
            // counts as a reference.
            const QString href = xml.attributes().value(QLatin1String("href")).toString();
            if (!href.isEmpty() && !href.startsWith(QLatin1Char('#')))
                p.hasOutsideReference = true;
            if (n == QLatin1String("tr"))
                row.clear();
            if (isTextual(n)) {
                // Just the outermost textual element starts a new text. For `<td><p>a</p>b</td>`
                // the count goes 1, 2, 1, 0, and the cell receives "ab" while no paragraph is
                // recorded.
                if (depthInCell++ == 0)
                    text.clear();
                // The class has to be kept now, because attributes are available at the start
                // element and no longer at the end element where the item is filed.
                if (n == QLatin1String("li"))
                    liClass = xml.attributes().value(QLatin1String("class")).toString();
            }
            // A line break has no characters of its own. Without this, `a<br/>b` would read as
            // "ab" instead of two lines.
            if (n == QLatin1String("br") && depthInCell > 0)
                text += QLatin1Char('\n');
        } else if (xml.isCharacters() && depthInCell > 0) {
            // Appended rather than assigned, as one element's text can arrive in several pieces.
            // The reader has already resolved entities, so `&lt;` arrives as `<` and the tests can
            // compare with the plain text that was set.
            text += xml.text();
        } else if (xml.isEndElement()) {
            const QString n = xml.name().toString();
            // The decrement sits behind isTextual(), so closing a `tr` or `b` leaves the count
            // alone. Text is filed when the count returns to zero, under the name of the element
            // that opened it.
            if (isTextual(n) && --depthInCell == 0) {
                const QString t = text.trimmed();
                if (n == QLatin1String("td") || n == QLatin1String("th"))
                    row << t;
                else if (n == QLatin1String("li"))
                    (liClass == QLatin1String("error") ? p.errorItems : p.warningItems) << t;
                else if (n == QLatin1String("p"))
                    p.paragraphs << t;
                else
                    p.headings << t;
            }
            // Header rows land here too, since `th` and `td` cells are collected alike; that is
            // how tests find column captions among the rows.
            if (n == QLatin1String("tr"))
                p.rows << row;
        }
    }
    // Elements still open at the end of the input are an error to the reader as well, so a
    // truncated report does not pass.
    p.wellFormed = !xml.hasError();
    p.error = xml.errorString() + QStringLiteral(" at line %1").arg(xml.lineNumber());
    return p;
}

// Gives an editor text in the form the report uses for captions. The second trim is for a space
// before the colon: "Port :" loses its colon, becomes "Port " and ends as "Port".
QString caption(int text)
{
    QString c = LT(text).trimmed();
    while (c.endsWith(QLatin1Char(':')))
        c.chop(1);
    return c.trimmed();
}

}  // namespace

class TestReport : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and their data slots. It has to come first because tables_data()
    // already calls LT() while building its rows.
    void initTestCase() { LangText::fillDefaults(); }

    void holdsTheConfiguration()
    {
        ConfigFolder c = plantFolder(15);
        writeMqttConfig(c);
        if (QTest::currentTestFailed())
            return;
        const QDateTime at(QDate(2026, 12, 14), QTime(10, 30));
        const report::Model model = report::build(c.state(), at);
        const QString html = report::toHtml(model);
        const Parsed p = parse(html);
        QVERIFY2(p.wellFormed, qPrintable(p.error));
        QVERIFY(!p.hasScript);
        QVERIFY(!p.hasOutsideReference);
        QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\"/>")));


        // The converter.
        const ConverterInfo& info = converterInfo(15);
        QVERIFY(p.hasRow({QStringLiteral("Converter type"), QStringLiteral("15")}));
        QVERIFY(p.hasRow({QStringLiteral("Software code"), QString::fromLatin1(info.softwareCode)}));
        QVERIFY(p.hasRow({QStringLiteral("Configuration"), QStringLiteral("Plant <A&B>")}));

        // Settings under the editor's captions; outside text escaped, not interpreted.
        QVERIFY(p.hasRow({caption(1712), QStringLiteral("broker.plant.local")}));
        QVERIFY(p.hasRow({caption(1714), QStringLiteral("1883")}));
        QVERIFY(p.hasRow({caption(1716), QStringLiteral("line<1>&\"2\"")}));
        QVERIFY(p.hasRow({caption(1707), QStringLiteral("2")}));
        QVERIFY(p.hasRow({caption(1734), QStringLiteral("********")}));
        QVERIFY(p.hasRow({caption(1776), QStringLiteral("********")}));
        QVERIFY(p.hasRow({caption(1778), QStringLiteral("********")}));
        QVERIFY(p.headings.contains(QStringLiteral("2. ") + caption(1711)));
        // Will rows are hidden while the will flag is off, as in the editor.
        QVERIFY(!p.hasRowWith(caption(1724), {}));

        // The slaves: identity, modules, a parameter by its text, byte counts.
        QVERIFY(p.hasRowWith(QStringLiteral("3"), {QStringLiteral("LEGO Mindstorms NXT"), QStringLiteral("KU Leuven"),
                                                    QStringLiteral("0x0005"), kLego, QStringLiteral("1")}));
        QVERIFY(p.hasRowWith(QStringLiteral("7"), {kSiemens}));
        QVERIFY(p.hasRowWith(QStringLiteral("2"), {QStringLiteral("8 bit Output Module")}));
        QVERIFY(p.hasRowWith(QStringLiteral("1"), {QStringLiteral("8 bit Input Module")}));
        QVERIFY(p.hasRow({QStringLiteral("Substitute value CH1"), QStringLiteral("1 - Active (High) (2)")}));
        QVERIFY(p.hasRow({QStringLiteral("Substitute value CH0"), QStringLiteral("0 - Shutdown (Low) (0)")}));
        QCOMPARE(model.slaves.size(), 2);
        const int in = model.slaves[0].in + model.slaves[1].in;
        const int out = model.slaves[0].out + model.slaves[1].out;
        QCOMPARE(model.slaves[0].in, 1);
        QCOMPARE(model.slaves[0].out, 1);
        QVERIFY(p.hasRow({QStringLiteral("Total"), QStringLiteral("2 slaves"), QString(), QString(), QString(),
                          QString::number(in), QString::number(out)}));

        // The topic table with its column captions and the row.
        QVERIFY(p.headings.contains(QStringLiteral("Slave 3 (LEGO Mindstorms NXT): ") + model.tables.first().part));
        QVERIFY(p.hasRowWith(QStringLiteral("1"), {QStringLiteral("plant/line1/temperature"),
                                                   QStringLiteral("Temp <tank> & co")}));
        QVERIFY(std::any_of(p.rows.begin(), p.rows.end(), [](const QStringList& r) {
            return r.contains(QStringLiteral("Topic")) && r.contains(QStringLiteral("Mnemonic"));
        }));

        // Problems: the lines of the problems pass, each under its severity.
        for (const Error& problem : mapping::collectProblems(c.state()))
            QVERIFY((problem.isError() ? p.errorItems : p.warningItems).contains(problem.line()));

        // Bank files: names, sizes and checksums of what the compiler builds.
        const Result<QList<bank::BankFile>> banks = bank::compileBanks(c.dir(), 15);
        QVERIFY_OK(banks);
        QVERIFY(!banks->isEmpty());
        for (const bank::BankFile& f : *banks)
            QVERIFY2(p.hasRow({f.fileName, QString::number(f.bytes.size()),
                               QString::fromLatin1(QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex())}),
                     qPrintable(f.fileName));

        // No secret anywhere in the document, not even escaped.
        for (const QString& secret : {kMqttPassword, kKeyPassword, kKeySecret})
            QVERIFY2(!html.contains(secret) && !html.contains(secret.toHtmlEscaped()), qPrintable(secret));
    }

    // Every secret field of every editor reads as the mask, whatever it holds.
    void secretsMasked_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::newRow("MQTT password") << 15 << "MQTT_Password";
        QTest::newRow("client key") << 15 << "TLS_Client_Auth_Key";
        QTest::newRow("client key password") << 15 << "TLS_Client_Auth_Key_Password";
        QTest::newRow("IEC 61850 password") << 14 << "IEC61850_Server_Password";
        QTest::newRow("server key") << 14 << "TLS_Server_Key";
        QTest::newRow("server key password") << 14 << "TLS_Server_Key_Password";
    }
    void secretsMasked()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        ConfigFolder c = plantFolder(type);
        pargen::Values v = pargen::defaults(type, true);
        for (const char* flag : {"TLS_Enable", "TLS_En_Client_Auth", "TLS_Server_Enable"})
            v.setFlag(QString::fromLatin1(flag), true);
        v.set(field, kIecPassword);
        QVERIFY(pargen::write(c.configuration(), v));
        const QString html = report::toHtml(report::build(c.state()));
        QVERIFY(parse(html).wellFormed);
        QVERIFY(!html.contains(kIecPassword));
        QVERIFY(html.contains(QLatin1String("********")));
    }

    // Missing and broken files still give a whole, well-formed report that says what is wrong.
    void brokenConfigurations_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");  // a paragraph starting so
        QTest::newRow("empty folder") << 0 << QString() << QByteArray() << "pargen.xml does not exist";
        QTest::newRow("malformed settings") << 7 << "pargen.xml" << QByteArray("<Par_Gen><Profi_ID>") << "";
        QTest::newRow("malformed network") << 15 << "Net_Profi.xml" << QByteArray("<Net_Profi><Device>") << "";
        QTest::newRow("malformed table") << 7 << "BACnet_BDT.xml" << QByteArray("<BDT_Access><row") << "";
        QTest::newRow("control characters") << 15 << "MQTT_Set_Topic.xml"
                                            << QByteArray("<MQTT_Set_Topic><row Topic=\"a&#1;b\"/></MQTT_Set_Topic>")
                                            << "";
    }
    void brokenConfigurations()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        ConfigFolder c = plantFolder(type);
        if (!file.isEmpty()) {
            QFile f(QDir(c.dir()).filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const report::Model model = report::build(c.state());
        const Parsed p = parse(report::toHtml(model));
        QVERIFY2(p.wellFormed, qPrintable(p.error));
        if (!expected.isEmpty())
            QVERIFY(std::any_of(p.paragraphs.begin(), p.paragraphs.end(),
                                [&](const QString& t) { return t.startsWith(expected); }));
        if (file == QLatin1String("Net_Profi.xml"))
            QVERIFY(!model.networkError.isEmpty());
        if (file == QLatin1String("BACnet_BDT.xml"))
            QVERIFY(!model.tableErrors.isEmpty());
        // A configuration that does not compile shows why in place of the bank files.
        if (!model.compileError.isEmpty())
            QVERIFY(p.paragraphs.contains(model.compileError.simplified()) ||
                    std::any_of(p.paragraphs.begin(), p.paragraphs.end(),
                                [&](const QString& t) { return t.contains(model.compileError.section('\n', 0, 0)); }));
        QVERIFY(p.headings.contains(QStringLiteral("Bank files")));
    }

    // Byte counts a stored int can hold, summed without overflow (the
    // sanitizer build aborts on one).
    void totalsOfHugeSlaves()
    {
        ConfigFolder c = plantFolder(0);
        ProfibusNetwork net(0);
        for (int id : {3, 4}) {
            Device d;
            d.ID = id;
            d.Model_N = QStringLiteral("M%1").arg(id);
            d.Num_Inp = d.Num_Out = INT_MAX;
            net.Devices << d;
        }
        QVERIFY(net.Salva_XML(c.configuration()));
        const report::Model model = report::build(c.state());
        QVERIFY2(model.networkError.isEmpty(), qPrintable(model.networkError));
        QCOMPARE(model.totalIn, 2 * qint64(INT_MAX));
        QCOMPARE(model.totalOut, 2 * qint64(INT_MAX));
        QVERIFY(report::toHtml(model).contains(QStringLiteral("4294967294")));
    }

    // Each kind of table shows its used rows under the column captions: a
    // network-wide table, certificates by subject (not their text), the
    // offsets of a slave's bytes, the CAN frames of a slave with their bytes.
    void tables_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("row");      // cells the row holds (the row number first)
        QTest::addColumn<QStringList>("columns");  // captions the header holds
        QTest::newRow("BDT") << 7 << "bdt" << QStringList{"1", "10.1.2.3", "255.255.0.0", "47808", "hall <2>"}
                             << QStringList{"N"};
        QTest::newRow("certificates") << 14 << "tls" << QStringList{"1", LT(2273), "ca & co"}
                                      << QStringList{};
        QTest::newRow("offsets") << 5 << "defoffset" << QStringList{"2", "17", "valve"} << QStringList{"Byte"};
        QTest::newRow("CAN frames") << 11 << "can" << QStringList{"1", "291", "B1: 1, B2: 2", "pump"}
                                    << QStringList{"Data bytes (slave byte)"};
    }
    void tables()
    {
        QFETCH(int, type);
        QFETCH(QString, kind);
        QFETCH(QStringList, row);
        QFETCH(QStringList, columns);
        ConfigFolder c = plantFolder(type);
        QVERIFY(pargen::write(c.configuration(), pargen::defaults(type, true)));
        QVERIFY(copyGsd(c.dir(), kSiemens));
        ProfibusNetwork net(type);
        net.Devices << slaveFrom(type, c.dir(), kSiemens, 7, {0});
        if (kind == QLatin1String("can")) {
            Device& d = net.Devices[0];
            d.Num_Rec_Frames_CAN = 1;
            d.Def_Rec_Frame_CAN[0].Cob_ID = QStringLiteral("291");
            d.Def_Rec_Frame_CAN[0].Type_Cob = mapping::canType11();
            d.Def_Rec_Frame_CAN[0].Dimension = QStringLiteral("2");
            d.Def_Rec_Frame_CAN[0].TimeOut = QStringLiteral("100");
            d.Def_Rec_Frame_CAN[0].Menmonic = QStringLiteral("pump");
            d.Def_Rec_Frame_CAN[0].Def_Byte[0] = QStringLiteral("1");
            d.Def_Rec_Frame_CAN[0].Def_Byte[1] = QStringLiteral("2");
        }
        QVERIFY_OK(net.Salva_XML(c.configuration()));
        if (kind == QLatin1String("bdt") || kind == QLatin1String("tls")) {
            const mapping::TableSpec& spec = *mapping::findTableSpec(kind);
            mapping::TableData data;
            data.groups = {{kind == QLatin1String("bdt")
                                ? QStringList{"Y", "10.1.2.3", "255.255.0.0", "47808", "hall <2>"}
                                : QStringList{"Y", "-----BEGIN CERTIFICATE-----\nMIIBsecret\n-----END CERTIFICATE-----",
                                              "ca & co"}}};
            QFile f(QDir(c.dir()).filePath(spec.fileName));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mapping::writeTable(spec, data));
        } else if (kind == QLatin1String("defoffset")) {
            mapping::DefOffsetData offsets = mapping::openDefOffset(c.configuration()).value();
            QCOMPARE(offsets.slaves.size(), 1);
            offsets.slaves[0].SL_ByteIN[1] = QStringLiteral("17");
            offsets.slaves[0].SL_ByteIN_M[1] = QStringLiteral("valve");
            QFile f(QDir(c.dir()).filePath(QStringLiteral("DefOffset.xml")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mapping::defOffsetBytes(offsets));
        }
        const QString html = report::toHtml(report::build(c.state()));
        const Parsed p = parse(html);
        QVERIFY2(p.wellFormed, qPrintable(p.error));
        QVERIFY2(std::any_of(p.rows.begin(), p.rows.end(),
                             [&](const QStringList& r) {
                                 return r.first() == row.first() &&
                                        std::all_of(row.begin(), row.end(), [&](const QString& c) {
                                            return r.contains(c) ||
                                                   std::any_of(r.begin(), r.end(), [&](const QString& x) { return x.startsWith(c); });
                                        });
                             }),
                 qPrintable(row.join('|')));
        for (const QString& caption : columns)
            QVERIFY2(std::any_of(p.rows.begin(), p.rows.end(), [&](const QStringList& r) { return r.contains(caption); }),
                     qPrintable(caption));
        QVERIFY(!html.contains(QLatin1String("MIIBsecret")));
        // Only used rows: the offsets of bytes that go nowhere are left out.
        if (kind == QLatin1String("defoffset"))
            QVERIFY(!std::any_of(p.rows.begin(), p.rows.end(),
                                 [](const QStringList& r) { return r.contains(QStringLiteral("None")); }));
    }

    // A settings error appears in the problems list.
    void problemsListed()
    {
        ConfigFolder c = plantFolder(15);
        writeMqttConfig(c, QStringLiteral("70000"));
        if (QTest::currentTestFailed())
            return;
        const Parsed p = parse(report::toHtml(report::build(c.state())));
        QVERIFY(std::any_of(p.errorItems.begin(), p.errorItems.end(),
                            [](const QString& t) { return t.contains(LT(82).simplified()); }));
        QVERIFY(p.hasRow({caption(1714), QStringLiteral("70000")}));
    }

    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        // The ampersand of the input becomes one `&amp;`, and the ampersands of the new entities
        // are not escaped again: `<b>` gives `&lt;b&gt;`, not `&amp;lt;b&amp;gt;`.
        QTest::newRow("markup") << "<b>&\"x\"" << "&lt;b&gt;&amp;&quot;x&quot;";
        // "\r\n" counts as one break, while "\r" and "\n" alone are one each, so the four letters
        // are joined by three breaks.
        QTest::newRow("line breaks") << "a\r\nb\rc\nd" << "a<br/>b<br/>c<br/>d";
        // The literal is split after `\x01` because a hex escape takes all hex digits that follow,
        // and "b" is one: unsplit, it would be the single character 0x1B.
        QTest::newRow("control characters") << QStringLiteral("a\x01" "b\x1f") << QStringLiteral("a\uFFFDb\uFFFD");
        QTest::newRow("tab kept") << "a\tb" << "a\tb";
        // 0xD800 is the first half of a surrogate pair and no character by itself, so it is
        // replaced. The next row holds a complete pair, two UTF-16 units, which must pass through
        // unchanged.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QStringLiteral("\uFFFD");
        QTest::newRow("pair kept") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600");
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(report::escapeText(text), html);
    }

    void cli_data()
    {
        QTest::addColumn<QStringList>("args");  // CONFIG and OUT stand for the folders
        QTest::addColumn<int>("code");
        QTest::newRow("written") << QStringList{"CONFIG", "--type", "15", "--out", "OUT"} << 0;
        QTest::newRow("no folder") << QStringList{"--type", "15", "--out", "OUT"} << 2;
        QTest::newRow("missing folder") << QStringList{"CONFIG/none", "--type", "15", "--out", "OUT"} << 2;
        QTest::newRow("no type") << QStringList{"CONFIG", "--out", "OUT"} << 2;
        QTest::newRow("bad type") << QStringList{"CONFIG", "--type", "16", "--out", "OUT"} << 2;
        QTest::newRow("no out") << QStringList{"CONFIG", "--type", "15"} << 2;
        QTest::newRow("out without name") << QStringList{"CONFIG", "--type", "15", "--out"} << 2;
        QTest::newRow("unknown option") << QStringList{"CONFIG", "--type", "15", "--out", "OUT", "--pdf"} << 2;
        QTest::newRow("unwritable") << QStringList{"CONFIG", "--type", "15", "--out", "OUT/none/r.html"} << 2;
    }
    void cli()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        ConfigFolder c = plantFolder(15);
        writeMqttConfig(c);
        if (QTest::currentTestFailed())
            return;
        const QString out = c.tempPath(QStringLiteral("report.html"));
        for (QString& a : args)
            a.replace(QStringLiteral("CONFIG"), c.dir()).replace(QStringLiteral("OUT"), out);
        const CliRun r = runPragmorCli(QStringList{QStringLiteral("report")} + args);
        QCOMPARE(r.code, code);
        QCOMPARE(QFile::exists(out), code == 0);
        if (code != 0) {
            QVERIFY(!r.err.isEmpty());
            return;
        }
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        const Parsed p = parse(html);
        QVERIFY2(p.wellFormed, qPrintable(p.error));
        QVERIFY(p.hasRow({caption(1712), QStringLiteral("broker.plant.local")}));
        QVERIFY(!html.contains(kMqttPassword));
    }
};

// Supplies a main() based on QCoreApplication, so the tests run without a display. The class is
// declared in a .cpp file, which is why the moc output is included after it.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
