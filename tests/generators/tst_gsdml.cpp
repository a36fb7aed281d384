// The PROFINET XML file of type 6: modules in address order with their ident
// numbers and data items, the diagnostic module, the file name and its
// refusals, the bytes on disk (BOM, CR LF) parsed back with Qt's XML reader,
// the slaves that stop the generation, the step's use of the chosen folder and
// `pragmor-cli gsdml`.

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "verifyok.h"
#include "clirun.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "config/configuration.h"
#include "generators/gsdml.h"
#include "xml/xmldoc.h"

namespace {

// The values stay text so that a test can hand the generator a missing or unreadable number. A
// null string leaves the element out, while an empty one would still write it.
struct Slave {
    QString id, inp, out;
};

// Net_Profi.xml with the elements the generator reads (and a model name).
QByteArray network(const QList<Slave>& slaves)
{
    QByteArray x = "<NETWORK_PROFIBUS>";
    for (const Slave& s : slaves) {
        x += "<Device>";
        // isNull() and not isEmpty() decides here: {"4", "1", QString()} yields a device without
        // Num_Out, which collectStops() needs for its "missing" rows.
        if (!s.id.isNull())
            x += "<ID>" + s.id.toUtf8() + "</ID>";
        // Written even when the ID is null; the model is then just "M". ID 4 gives "M4", the name
        // the refusal texts are searched for.
        x += "<Model_N>M" + s.id.toUtf8() + "</Model_N>";
        if (!s.inp.isNull())
            x += "<Num_Inp>" + s.inp.toUtf8() + "</Num_Inp>";
        if (!s.out.isNull())
            x += "<Num_Out>" + s.out.toUtf8() + "</Num_Out>";
        x += "</Device>";
    }
    return x + "</NETWORK_PROFIBUS>";
}

// Both elements are written in every case, so a switched-off flag is an explicit "0" and not a
// missing element.
QByteArray pargenFlags(bool diagnostic, bool extended)
{
    return "<Par_Gen><PROFINET_ENABLE_DIAGNOSTIC>" + QByteArray(diagnostic ? "1" : "0") +
           "</PROFINET_ENABLE_DIAGNOSTIC><PROFINET_ENABLE_EXTENDED_DIAGNOSTIC>" + QByteArray(extended ? "1" : "0") +
           "</PROFINET_ENABLE_EXTENDED_DIAGNOSTIC></Par_Gen>";
}

// Builds a model without any files from a flat list of address, input bytes, output bytes. {12, 1,
// 1, 3, 2, 2} becomes two slaves, which sortSlaves() then puts in the order 3, 12.
gsdml::Model model(const QList<int>& triples, bool diagnostic = false, bool extended = false)
{
    gsdml::Model m;
    m.diagnostic = diagnostic;
    m.extended = extended;
    // The bound i + 2 keeps the three reads inside the list; an empty list gives a model without
    // slaves.
    for (int i = 0; i + 2 < triples.size(); i += 3)
        m.slaves.append({triples[i], triples[i + 1], triples[i + 2]});
    gsdml::sortSlaves(m.slaves);
    return m;
}

// Returns a null document after logging the parser's message and position, so a caller can check
// isNull() and the reason is in the test output.
QDomDocument parsed(const QByteArray& bytes)
{
    QDomDocument doc;
    QString message;
    int line = 0, column = 0;
    // The second argument turns on namespace processing. Without it localName() and namespaceURI()
    // would be empty and the checks of the root in bytesOnDisk() would fail.
    if (!doc.setContent(bytes, true, &message, &line, &column)) {
        qWarning() << "parse error" << message << line << column;
        return {};
    }
    return doc;
}

// Elements come in document order at any depth, which the order checks on ModuleItemRef and Text
// rely on.
QList<QDomElement> all(const QDomDocument& doc, const QString& tag)
{
    QList<QDomElement> out;
    const QDomNodeList list = doc.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i)
        out.append(list.at(i).toElement());
    return out;
}

// Gives the first element with that ID, or a null element. Reading an attribute of a null element
// yields an empty string, so a missing module shows up as a failed comparison and not as a crash.
QDomElement byId(const QDomDocument& doc, const QString& tag, const QString& id)
{
    for (const QDomElement& e : all(doc, tag))
        if (e.attribute("ID") == id)
            return e;
    return {};
}

// The DataItem lengths below a module item: "Input" and "Output" (-1 when absent).
QPair<int, int> lengths(const QDomElement& module)
{
    // -1 means that the direction has no element at all. An element that lacks a readable Length
    // gives 0 instead, so the two cases stay apart.
    auto length = [&](const char* dir) {
        // elementsByTagName() looks through all levels below the module, so the submodule and
        // IOData elements in between need not be walked; only DataItem must be a direct child.
        const QDomElement e = module.elementsByTagName(dir).item(0).toElement();
        return e.isNull() ? -1 : e.firstChildElement("DataItem").attribute("Length").toInt();
    };
    return {length("Input"), length("Output")};
}

// kDay and kD must name the same day: the generator gets the first, the expected file names are
// built from the second. The one-digit month and day also show that both are padded to two digits.
const QDate kDay(2026, 3, 7);
const QString kD = "20260307";

}  // namespace

class TestGsdml : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before any data function, so the rows that call LT() while they are being
    // built already find the texts.
    void initTestCase() { LangText::fillDefaults(); }

    // The slaves are given as 12, 3, 7 to make the order visible; the expected sequence is 3, 7,
    // 12.
    void modulesInAddressOrder()
    {
        const QDomDocument doc = parsed(gsdml::render(model({12, 1, 1, 3, 2, 2, 7, 3, 3})));
        QVERIFY(!doc.isNull());
        const QList<QDomElement> refs = all(doc, "ModuleItemRef");
        QCOMPARE(refs.size(), 3);
        const QStringList ids = {"3", "7", "12"};
        // The slot is the PROFIBUS address, but the ident number is the position after sorting,
        // counted from 1: address 12 sits in slot 12 with ident 0x00000003. Adding a slave with a
        // lower address therefore shifts the idents of those behind it.
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(refs[k].attribute("ModuleItemTarget"), "IDM_" + ids[k]);
            QCOMPARE(refs[k].attribute("FixedInSlots"), ids[k]);
            const QDomElement module = byId(doc, "ModuleItem", "IDM_" + ids[k]);
            QCOMPARE(module.attribute("ModuleIdentNumber"), QString("0x0000000%1").arg(k + 1));
            // The submodule repeats the ident number of its module; only the diagnostic module
            // differs in this.
            QCOMPARE(module.elementsByTagName("VirtualSubmoduleItem").item(0).toElement().attribute("SubmoduleIdentNumber"),
                     QString("0x0000000%1").arg(k + 1));
        }
        // Address 3 had 2 input and 2 output bytes.
        QCOMPARE(lengths(byId(doc, "ModuleItem", "IDM_3")), qMakePair(2, 2));
        // Per slave four texts, in the order of the modules.
        QStringList textIds;
        for (const QDomElement& t : all(doc, "Text"))
            textIds << t.attribute("TextId");
        QVERIFY(textIds.indexOf("IDT_NAME_M3") < textIds.indexOf("IDT_NAME_M7"));
        QVERIFY(textIds.indexOf("IDT_NAME_M7") < textIds.indexOf("IDT_NAME_M12"));
        QVERIFY(textIds.contains("IDT_NAME_M12_Base_Parameters"));
        // The model has diagnostic off, so neither the text nor the slot reference of the
        // diagnostic module may appear.
        QVERIFY(!textIds.contains("IDT_NAME_MD"));
        QVERIFY(all(doc, "ModuleItemRef").last().attribute("ModuleItemTarget") != "IDM_D");
    }

    // The sort has to be stable. Of the two slaves at address 5, the one with 1 input byte was
    // given first and must stay ahead of the one with 9, while address 2 moves to the front.
    void equalAddressesKeepTheirOrder()
    {
        const gsdml::Model m = model({5, 1, 0, 2, 0, 0, 5, 9, 0});
        QCOMPARE(m.slaves[0].id, 2);
        QCOMPARE(m.slaves[1].numInp, 1);
        QCOMPARE(m.slaves[2].numInp, 9);
    }

    void dataItems_data()
    {
        QTest::addColumn<int>("inp");
        QTest::addColumn<int>("out");
        QTest::newRow("outputs only") << 0 << 6;
        QTest::newRow("inputs only") << 4 << 0;
        QTest::newRow("neither") << 0 << 0;
    }
    // A count of zero must leave out the whole Input or Output element, not write a length of 0: 0
    // and 6 are expected as (-1, 6), 0 and 0 as (-1, -1).
    void dataItems()
    {
        QFETCH(int, inp);
        QFETCH(int, out);
        const QDomDocument doc = parsed(gsdml::render(model({9, inp, out})));
        QCOMPARE(lengths(byId(doc, "ModuleItem", "IDM_9")), qMakePair(inp > 0 ? inp : -1, out > 0 ? out : -1));
    }

    // The ident number is the slave count plus one, so 10 slaves give 0x0000000B. The plain length
    // is one byte for every eight slaves begun: 8 need 1, 9 and 10 need 2. Extended takes one byte
    // per slave, so 10 need 10.
    void diagnosticModule_data()
    {
        QTest::addColumn<int>("slaves");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<QString>("ident");
        QTest::addColumn<int>("length");  // -1: no input item
        QTest::newRow("10 slaves") << 10 << false << "0x0000000B" << 2;
        QTest::newRow("10 slaves, extended") << 10 << true << "0x0000000B" << 10;
        QTest::newRow("8 slaves") << 8 << false << "0x00000009" << 1;
        QTest::newRow("9 slaves") << 9 << false << "0x0000000A" << 2;
        // Without slaves the module still exists, but there is nothing to report and the input
        // item is dropped, extended or not.
        QTest::newRow("no slaves") << 0 << false << "0x00000001" << -1;
        QTest::newRow("no slaves, extended") << 0 << true << "0x00000001" << -1;
    }
    void diagnosticModule()
    {
        QFETCH(int, slaves);
        QFETCH(bool, extended);
        QFETCH(QString, ident);
        QFETCH(int, length);
        QList<int> triples;
        // Addresses run from 1 because 0 is refused for a slave. Their own byte counts do not
        // affect the length of the diagnostic module.
        for (int i = 1; i <= slaves; ++i)
            triples << i << 1 << 1;
        const QDomDocument doc = parsed(gsdml::render(model(triples, true, extended)));
        const QDomElement d = byId(doc, "ModuleItem", "IDM_D");
        QVERIFY(!d.isNull());
        QCOMPARE(d.attribute("ModuleIdentNumber"), ident);
        // Unlike the module ident, this one stays the same for every slave count.
        QCOMPARE(d.elementsByTagName("VirtualSubmoduleItem").item(0).toElement().attribute("SubmoduleIdentNumber"),
                 QString("0x0000007F"));
        QCOMPARE(lengths(d), qMakePair(length, -1));
        // The IOData element is there even when it holds no Input, as in the rows without slaves.
        QCOMPARE(d.elementsByTagName("IOData").size(), 1);
        const QDomElement ref = all(doc, "ModuleItemRef").last();
        QCOMPARE(ref.attribute("ModuleItemTarget"), QString("IDM_D"));
        // 127 lies just above 126, the highest slave address collect() accepts, so the diagnostic
        // module cannot meet a slave in its slot.
        QCOMPARE(ref.attribute("FixedInSlots"), QString("127"));
    }

    // Checks the raw bytes first and the parsed document afterwards, since a parser hides line
    // ends and the order of attributes.
    void bytesOnDisk()
    {
        const QByteArray bytes = gsdml::render(model({3, 1, 1}, true));
        // No byte-order mark: the declaration names ISO-8859-1 and every byte is ASCII.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"));
        QVERIFY(bytes.endsWith("</ISO15745Profile>\r\n"));
        // Each CR LF contains one LF, so equal counts prove that no LF stands without its CR.
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        // The cast matters where char is signed: a byte such as 0xE4 would be negative there and
        // pass the comparison.
        for (char c : bytes)
            QVERIFY(uchar(c) < 0x80);
        // lines() gives the same document before it is joined to bytes. value(1) returns an empty
        // string for a list that is too short, where an index would stop the program.
        const QStringList lines = gsdml::lines(model({3, 1, 1}, true));
        QCOMPARE(lines.value(1).trimmed(), QString("<!-- A fieldbus integration example. -->"));
        // Qt reads it back; the root with its namespaces.
        const QDomDocument doc = parsed(bytes);
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.localName(), QString("ISO15745Profile"));
        QCOMPARE(root.namespaceURI(), QString("http://www.profibus.com/GSDML/2003/11/DeviceProfile"));
        // The attribute is looked up by its namespace, so the prefix chosen in the document does
        // not matter.
        QCOMPARE(root.attributeNS("http://www.w3.org/2001/XMLSchema-instance", "schemaLocation"),
                 QString("http://www.profibus.com/GSDML/2003/11/DeviceProfile ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd"));
        // Fixed values the device reports.
        const QDomElement dap = all(doc, "DeviceAccessPointItem").value(0);
        QCOMPARE(dap.attribute("ModuleIdentNumber"), QString("0x00000001"));
        QCOMPARE(dap.attribute("PhysicalSlots"), QString("0..127"));
        QCOMPARE(dap.attribute("FixedInSlots"), QString("0"));
        const QDomElement identity = all(doc, "DeviceIdentity").value(0);
        QCOMPARE(identity.attribute("VendorID"), QString("0x1111"));
        QCOMPARE(identity.attribute("DeviceID"), QString("0x0042"));
        QCOMPARE(all(doc, "IOConfigData").value(0).attribute("MaxInputLength"), QString("1440"));
        QCOMPARE(all(doc, "SubslotItem").size(), 4);
        QCOMPARE(all(doc, "PortSubmoduleItem").size(), 2);
        QCOMPARE(all(doc, "Assign").size(), 3);
        // Every TextId the document uses is in the text list.
        QSet<QString> texts;
        for (const QDomElement& t : all(doc, "Text"))
            texts.insert(t.attribute("TextId"));
        // Both elements refer to their text by TextId only; an ID missing from the list is printed
        // by the failing check.
        for (const char* tag : {"Name", "InfoText"})
            for (const QDomElement& e : all(doc, tag))
                QVERIFY2(texts.contains(e.attribute("TextId")), qPrintable(e.attribute("TextId")));
        // The last three texts: Value before TextId.
        QVERIFY(bytes.contains(R"(<Text Value="Continue operation" TextId="IDT_ASSIGN_do_continue_counting"/>)"));
        // Other texts have TextId first. The order is tested on the bytes because the parsed
        // document treats both forms as equal.
        QVERIFY(bytes.contains(R"(<Text TextId="IDT_INFO_MD" Value="Diagnostic"/>)"));
    }

    // An underscore is put between the fixed part and the user's part only when the latter does
    // not start with one: "plant_a" and "_a" both end up with a single underscore. An empty part
    // adds none.
    void fileNames_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::newRow("plant_a") << "plant_a" << "GSDML-V2.31-Velmora-GW31700_plant_a-" + kD + ".xml";
        QTest::newRow("_a") << "_a" << "GSDML-V2.31-Velmora-GW31700_a-" + kD + ".xml";
        QTest::newRow("empty") << "" << "GSDML-V2.31-Velmora-GW31700-" + kD + ".xml";
    }
    void fileNames()
    {
        QFETCH(QString, user);
        QFETCH(QString, name);
        // userPartError() returns no value for a part that is accepted, and the empty part is one
        // of these.
        QVERIFY(!gsdml::userPartError(user));
        QCOMPARE(gsdml::fileName(user, kDay), name);
        QCOMPARE(gsdml::fixedLastPart(QDate(2026, 11, 23)), QString("-20261123.xml"));
    }

    // Three texts tell the refusals apart: 116 for a blank, 117 for a minus and 1856 for
    // characters that cannot stand in a file name.
    void refusedUserParts_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("text");
        QTest::newRow("blank") << "plant a" << 116;
        QTest::newRow("blank only") << " " << 116;
        QTest::newRow("minus") << "plant-a" << 117;
        // Each character is placed between "a" and "b", so it is refused in the middle of a name
        // and not just at its ends.
        for (const char* c : {"/", "\\", ":", "*", "?", "\"", "<", ">", "|", "\t"})
            QTest::newRow(qPrintable(QString("character %1").arg(QString(c).toHtmlEscaped()))) << QString("a%1b").arg(c) << 1856;
        QTest::newRow("path") << "..\\..\\x" << 1856;
    }
    void refusedUserParts()
    {
        QFETCH(QString, user);
        QFETCH(int, text);
        // value_or() turns a part that was wrongly accepted into an empty string, so the row fails
        // with a readable difference.
        QCOMPARE(gsdml::userPartError(user).value_or(QString()), LT(text));
    }

    void collectStops_data()
    {
        QTest::addColumn<QList<Slave>>("slaves");
        QTest::addColumn<int>("text");  // -1: collected
        QTest::addColumn<QString>("named");
        QTest::newRow("fine") << QList<Slave>{{"4", "2", "0"}} << -1 << "";
        QTest::newRow("ID missing") << QList<Slave>{{"4", "2", "0"}, {QString(), "1", "1"}} << 1857 << "ID of the slave 2 ";
        QTest::newRow("Num_Inp not a number") << QList<Slave>{{"4", "x", "0"}} << 1857 << "Num_Inp of the slave 1 (ID 4, M4)";
        QTest::newRow("Num_Out missing") << QList<Slave>{{"4", "1", QString()}} << 1857 << "Num_Out of the slave 1 (ID 4";
        QTest::newRow("Num_Out 256") << QList<Slave>{{"4", "1", "256"}} << 1857 << "from 0 to 255";
        QTest::newRow("ID 127") << QList<Slave>{{"127", "1", "1"}} << 1857 << "from 0 to 126";
        QTest::newRow("address 0") << QList<Slave>{{"3", "1", "1"}, {"0", "1", "1"}} << 1858 << "slave 2 (ID 0, M0)";
        // As the network's check: two modules cannot share one slot.
        QTest::newRow("two slaves at one address")
            << QList<Slave>{{"5", "1", "1"}, {"3", "1", "1"}, {"5", "2", "2"}} << 1860
            << "Error!! Device \"M5\" has the same PROFIBUS ID of the device \"M5\"";
    }
    void collectStops()
    {
        QFETCH(QList<Slave>, slaves);
        QFETCH(int, text);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("Net_Profi.xml"), network(slaves)));
        const Result<gsdml::Model> c = gsdml::collect(config::Configuration(dir.path(), 6));
        if (text < 0) {
            QVERIFY_OK(c);
            QCOMPARE(c->slaves.size(), slaves.size());
            return;
        }
        QVERIFY(!c.ok());
        QVERIFY2(errorText(c).contains(named), qPrintable(errorText(c)));
        QVERIFY(errorText(c).startsWith(LT(text).left(20)));
    }

    void collectFlagsAndMissingFiles()
    {
        QTemporaryDir dir;
        Result<gsdml::Model> c = gsdml::collect(config::Configuration(dir.path(), 6));
        QVERIFY(c.ok());
        QVERIFY(!c->diagnostic && c->slaves.isEmpty());
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("pargen.xml"), pargenFlags(true, true)));
        c = gsdml::collect(config::Configuration(dir.path(), 6));
        QVERIFY(c->diagnostic && c->extended);
        // A flag counts only when it is exactly "1".
        QVERIFY(xmlio::writeFileAtomically(
            dir.filePath("pargen.xml"), "<Par_Gen><PROFINET_ENABLE_DIAGNOSTIC> 1</PROFINET_ENABLE_DIAGNOSTIC></Par_Gen>"));
        c = gsdml::collect(config::Configuration(dir.path(), 6));
        QVERIFY(!c->diagnostic);
        // A network that cannot be read is not taken for an empty one.
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("Net_Profi.xml"), "<NETWORK_PROFIBUS><Device>"));
        c = gsdml::collect(config::Configuration(dir.path(), 6));
        QVERIFY(!c.ok());
        QVERIFY(errorText(c).contains("Net_Profi.xml"));
    }

    void totalsAboveTheLimit()
    {
        // 6 slaves of 244 input bytes: 1464 > 1440; the diagnostic bytes count too.
        QList<int> t;
        for (int i = 1; i <= 5; ++i)
            t << i << 244 << 10;
        // Five slaves of 244 plus 219 make 1439 input bytes, one below the limit, so that the
        // diagnostic bytes decide the outcome.
        t << 6 << 219 << 0;
        gsdml::Totals totals = gsdml::totals(model(t));
        QCOMPARE(totals.input, 1439);
        QVERIFY(!totals.exceeded());
        // Plain diagnostic for 6 slaves adds 1 byte. The sum of 1440 equals the limit and is still
        // allowed.
        totals = gsdml::totals(model(t, true));
        QCOMPARE(totals.input, 1440);
        QVERIFY(!totals.exceeded());
        // Extended diagnostic adds 6 bytes, one per slave: 1439 + 6 = 1445 is above the limit.
        totals = gsdml::totals(model(t, true, true));
        QCOMPARE(totals.input, 1445);
        QVERIFY(totals.exceeded());
        const QString m = gsdml::createdMessage("n.xml", "/f", totals);
        QVERIFY(m.startsWith("The file \"n.xml\" is created in folder\n\r/f"));
        // The warning gives the input total, the output total of 5 x 10 = 50 and the limit. Within
        // the limit the message ends after the folder, as the next check shows.
        QVERIFY(m.contains("1445") && m.contains("50") && m.contains("1440"));
        QCOMPARE(gsdml::createdMessage("n.xml", "/f", gsdml::totals(model(t))),
                 QString("The file \"n.xml\" is created in folder\n\r/f"));
    }

    // The step writes the generated name into the folder of the chosen path.
    void stepUsesOnlyTheChosenFolder()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath("PROJECTS/p");
        QVERIFY(QDir().mkpath(config));
        QVERIFY(QDir().mkpath(dir.filePath("target")));
        // The order counts in every step test: setConfigDir(), then set_files(), and only then is
        // a path taken from files().
        AppState state(6, dir.path());
        state.setConfigDir(config);
        state.set_files();
        QVERIFY(xmlio::writeFileAtomically(state.files().netProfi, network({{"7", "2", "3"}})));
        QString startFolder, firstPart, lastPart;
        // The two callbacks stand in for the name dialog and the file chooser, so the step runs
        // without a window. They fill local variables by reference, which live until runStep() has
        // returned.
        gsdml::StepWindows w;
        w.askUserPart = [&](const QString& first, const QString& last) -> std::optional<QString> {
            firstPart = first;
            lastPart = last;
            return QString("plant_a");
        };
        w.chooseFile = [&](const QString&, const QString& start) -> std::optional<QString> {
            startFolder = start;
            // The chooser answers with a different file name on purpose; only its folder may be
            // used.
            return dir.filePath("target/other.xml");
        };
        ScriptedPrompter prompter;
        const QString path = gsdml::runStep(state, kDay, w, prompter);
        const QString name = "GSDML-V2.31-Velmora-GW31700_plant_a-" + kD + ".xml";
        QCOMPARE(firstPart, QString("GSDML-V2.31-Velmora-GW31700"));
        QCOMPARE(lastPart, "-" + kD + ".xml");
        QCOMPARE(startFolder, config);
        QCOMPARE(path, dir.filePath("target/" + name));
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(dir.filePath("target/other.xml")));
        QCOMPARE(prompter.lastKind(), QString("information"));
        QCOMPARE(prompter.lastText(),
                 "The file \"" + name + "\" is created in folder\n\r" + QDir::toNativeSeparators(dir.filePath("target")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must equal a direct rendering of the same slave. Diagnostic is off in both, as
        // no parameter file was written.
        QCOMPARE(f.readAll(), gsdml::render(model({7, 2, 3})));
    }

    // One flag is set per row, so each row stops the step at a different point: reading the
    // network, asking for the name, choosing the file.
    void stepStops_data()
    {
        QTest::addColumn<bool>("badNetwork");
        QTest::addColumn<bool>("cancelName");
        QTest::addColumn<bool>("cancelFile");
        QTest::newRow("slave at address 0") << true << false << false;
        QTest::newRow("name cancelled") << false << true << false;
        QTest::newRow("chooser cancelled") << false << false << true;
    }
    void stepStops()
    {
        QFETCH(bool, badNetwork);
        QFETCH(bool, cancelName);
        QFETCH(bool, cancelFile);
        QTemporaryDir dir;
        AppState state(6, dir.path());
        state.setConfigDir(dir.path());
        state.set_files();
        QVERIFY(xmlio::writeFileAtomically(state.files().netProfi, network({{badNetwork ? "0" : "7", "2", "3"}})));
        bool asked = false;
        gsdml::StepWindows w;
        w.askUserPart = [&](const QString&, const QString&) -> std::optional<QString> {
            asked = true;
            if (cancelName)
                return std::nullopt;
            // An empty name is a valid answer and lets the step go on to the chooser; only
            // std::nullopt means cancelled.
            return QString();
        };
        w.chooseFile = [&](const QString&, const QString&) -> std::optional<QString> {
            if (cancelFile)
                return std::nullopt;
            return dir.filePath("x.xml");
        };
        ScriptedPrompter prompter;
        QVERIFY(gsdml::runStep(state, kDay, w, prompter).isEmpty());
        // The network is checked before the first question, so nobody types a name for a file that
        // cannot be made.
        QCOMPARE(asked, !badNetwork);
        // A refusal shows one error. A cancel is the user's own decision and shows nothing.
        QCOMPARE(prompter.shown.size(), badNetwork ? 1 : 0);
        if (badNetwork)
            QCOMPARE(prompter.lastKind(), QString("error"));
        QCOMPARE(QDir(dir.path()).entryList({"GSDML*"}), QStringList());
    }

    // The exit code tells the failures apart: 1 when the name or the network is refused, 2 when an
    // option cannot be read, such as month 13.
    void cliCommand_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("net");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("written");  // file name, or a text in stderr
        QTest::newRow("named") << QStringList{"--name", "plant_a", "--now", "2026-03-07"} << network({{"5", "1", "1"}})
                               << 0 << "GSDML-V2.31-Velmora-GW31700_plant_a-20260307.xml";
        // Empty bytes mean that no network file is written; the command still succeeds and creates
        // a file without slaves.
        QTest::newRow("unnamed") << QStringList{"--now", "2026-03-07"} << QByteArray() << 0
                                 << "GSDML-V2.31-Velmora-GW31700-20260307.xml";
        QTest::newRow("blank") << QStringList{"--name", "a b"} << QByteArray() << 1 << LT(116);
        QTest::newRow("slash") << QStringList{"--name", "../x"} << QByteArray() << 1 << LT(1856);
        QTest::newRow("address 0") << QStringList{} << network({{"0", "1", "1"}}) << 1 << "slave 1 (ID 0";
        QTest::newRow("shared address") << QStringList{} << network({{"5", "1", "1"}, {"5", "1", "1"}}) << 1
                                        << "has the same PROFIBUS ID";
        QTest::newRow("bad date") << QStringList{"--now", "2026-13-01"} << QByteArray() << 2 << "not a date";
    }
    void cliCommand()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, net);
        QFETCH(int, code);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString config = dir.filePath("conf");
        QVERIFY(QDir().mkpath(config));
        if (!net.isEmpty())
            QVERIFY(xmlio::writeFileAtomically(config + "/Net_Profi.xml", net));
        // The folder is not created here, so in the successful rows the command has to make it.
        const QString out = dir.filePath("out");
        const CliRun r = ::runPragmorCli(QStringList{"gsdml", config, "--out", out} + options);
        QCOMPARE(r.code, code);
        if (code == 0) {
            const QString path = QDir(out).filePath(written);
            // Standard output holds nothing but the path and a line end, so a script can use it
            // directly.
            QCOMPARE(r.out, QDir::toNativeSeparators(path) + "\n");
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(!parsed(f.readAll()).isNull());
        } else {
            QVERIFY2(r.err.contains(written), qPrintable(r.err));
            // Holds for a folder that was never created as well, since its listing is empty.
            QCOMPARE(QDir(out).entryList(QDir::Files), QStringList());
        }
    }

    // Six slaves of 244 output bytes make 1464, above 1440. This is only a warning on standard
    // error: the exit code stays 0.
    void cliWarnsAboveTheLimit()
    {
        QTemporaryDir dir;
        QList<Slave> slaves;
        for (int i = 1; i <= 6; ++i)
            slaves.append({QString::number(i), "1", "244"});
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("Net_Profi.xml"), network(slaves)));
        const CliRun r = runPragmorCli({"gsdml", dir.path(), "--out", dir.filePath("out")});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains("1464"), qPrintable(r.err));
    }
};

// No display is needed, because the step's windows are replaced by callbacks and the command line
// is run through runPragmorCli().
QTEST_GUILESS_MAIN(TestGsdml)
#include "tst_gsdml.moc"
