// One number, written in the forms a hand-edited file may hold, must mean the
// same to every command: the compile, the check, the process image map, the
// report and each generator that shows it. Each form is compared with the
// plain decimal text: where the compile takes 16, every other command shows
// exactly what it shows for "16"; where the compile refuses, the check and
// the generators refuse too.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "clirun.h"
#include "configxml.h"
#include "testslave.h"

#include "app/langtext.h"
#include "params/pargen.h"
#include "profibus/network.h"

namespace {

// How the compile takes the form.
enum class Reading {
    Sixteen,  // the number 16
    Refused,  // not a number: the compile stops
    NoneSet,  // not a number: "None", nothing mapped (Define Offset)
};

struct Value {
    int type;
    QString file;  // the file holding the value
    // Writes the configuration with `marker` in place of the value; the
    // marker is then replaced by the form.
    std::function<void(const QString& dir)> write;
    QString marker;
    QString table;  // table-export name; empty: no table
    enum { None, Gsdml, Eds } generator = None;
};

const QString kMarker = QStringLiteral("@@FORM@@");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void writeBase(const QString& dir, int type, const QList<Device>& devices,
               const pargen::Values& settings)
{
    QVERIFY(pargen::write(config::Configuration(dir, type), settings));
    ProfibusNetwork net(type);
    net.Devices = devices;
    QVERIFY(net.Salva_XML(config::Configuration(dir, type)));
    QVERIFY(writeStandInGsd(dir, "s.gsd"));
}

void writeBase(const QString& dir, int type, const QList<Device>& devices)
{
    writeBase(dir, type, devices, pargen::defaults(type, true));
}

// Replaces the only occurrence of `from` in a file of the folder.
void replaceOnce(const QString& path, const QString& from, const QString& to)
{
    QString text = QString::fromUtf8(readAll(path));
    QCOMPARE(text.count(from), 1);
    text.replace(from, to);
    writeFile(path, text.toUtf8());
}

Value numInp()
{
    Value v;
    v.type = 6;
    v.file = "Net_Profi.xml";
    v.marker = "<Num_Inp>16</Num_Inp>";
    v.generator = Value::Gsdml;
    v.write = [](const QString& dir) { writeBase(dir, 6, {testSlave(3, "A", 16, 2)}); };
    return v;
}

Value pdoCobId()
{
    Value v;
    v.type = 8;
    v.file = "PDO_Access.xml";
    v.marker = kMarker;
    v.table = "PDO_Access";
    v.generator = Value::Eds;
    v.write = [](const QString& dir) {
        writeBase(dir, 8, {testSlave(3, "A", 4, 4)});
        writeFile(dir + "/PDO_Access.xml",
                  "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO><row COB-ID=\"" + kMarker.toUtf8() +
                      "\" Dimension=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"0\" TimeOut=\"0\"/></Receive_PDO>"
                      "<Transmit_PDO><row COB-ID=\"385\" Dimension=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"0\" "
                      "Send_Time=\"0\" On_Change=\"Y\"/></Transmit_PDO></PROFIBUS_Master_to_PDO_CANopen>");
    };
    return v;
}

Value offsetPosition()
{
    Value v;
    v.type = 4;
    v.file = "DefOffset.xml";
    v.marker = kMarker;
    v.write = [](const QString& dir) {
        writeBase(dir, 4, {testSlave(3, "A", 2, 1)});
        writeFile(dir + "/DefOffset.xml",
                  "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"" + kMarker.toUtf8() +
                      "\" Mnemonic=\"first\"/><row Offset=\"3\" Mnemonic=\"second\"/></ByteIN>"
                      "<ByteOUT><row Offset=\"0\" Mnemonic=\"out\"/></ByteOUT></Nodo_DNET></Define_Offset>");
    };
    return v;
}

Value mqttPosition()
{
    Value v;
    v.type = 15;
    v.file = "MQTT_Set_Topic.xml";
    v.marker = "Position=\"16\"";
    v.table = "MQTT_Set_Topic";
    v.write = [](const QString& dir) {
        Device d = testSlave(3, "A", 32, 2);
        TMQTT_Publish p;
        p.Topic = "t";
        p.DataType = "Int";
        p.Dimension = "2";
        p.Position = "16";
        p.Template = "$VALUE$";
        p.OnChange = "Y";
        p.OnCMD = "N";
        p.OnTimer = "N";
        d.MQTT_Publish_List = {p};
        writeBase(dir, 15, {d});
    };
    return v;
}

Value valueNamed(const QString& name)
{
    if (name == "Num_Inp")
        return numInp();
    if (name == "PDO COB-ID")
        return pdoCobId();
    if (name == "Define Offset position")
        return offsetPosition();
    return mqttPosition();
}

// What one command made of the configuration.
struct Seen {
    int code = -1;
    QString text;  // its output or the file it wrote
};

// Every command's view of the configuration, by command name.
using Views = QMap<QString, Seen>;

// The file a command wrote, with what changes from run to run left out.
QString written(const QString& path)
{
    QString t = QString::fromUtf8(readAll(path));
    t.remove(QRegularExpression(QStringLiteral("\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(:\\d{2})?")));
    t.remove(QRegularExpression(QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})? ?(AM|PM)?")));
    return t;
}

// The bank files a compile wrote, name and bytes.
QString bankFiles(const QString& dir)
{
    QString t;
    QDirIterator it(dir, {"*.bin"}, QDir::Files);
    QStringList names;
    while (it.hasNext())
        names << it.next();
    names.sort();
    for (const QString& n : names)
        t += QFileInfo(n).fileName() + ":" + QString::fromLatin1(readAll(n).toHex()) + "\n";
    return t;
}

// The check and the compile of a configuration whose setting `key` of
// pargen.xml holds `form` (the rest the defaults, one slave): the file is
// written with `base` there, then `form` put in its place. With `report`,
// also the report and the value the settings editor loads ("editor").
Views settingViews(int type, const QString& key, const QString& form, const QString& base = QStringLiteral("16"),
                   bool report = false)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/config";
    QDir().mkpath(dir);
    pargen::Values settings = pargen::defaults(type, true);
    settings.set(key, base);
    writeBase(dir, type, {testSlave(3, "A", 2, 2)}, settings);
    const QString element = QStringLiteral("<%1>%2</%1>");
    replaceOnce(dir + "/pargen.xml", element.arg(key, base), element.arg(key, form.toHtmlEscaped()));
    Views views;
    const QString t = QString::number(type);
    const CliRun check = runPragmorCli({"check", dir, "--type", t, "--all"});
    views.insert("check", {check.code, QString(check.out + check.err).replace(tmp.path(), "TMP")});
    const CliRun compile = runPragmorCli({"compile", dir, "--type", t, "--out", tmp.path() + "/bin"});
    views.insert("compile", {compile.code, compile.code == 0 ? bankFiles(tmp.path() + "/bin") : compile.err});
    if (report) {
        const QString out = tmp.path() + "/r.html";
        const CliRun r = runPragmorCli({"report", dir, "--type", t, "--out", out});
        QString text = r.code == 0 ? written(out) : r.out + r.err;
        views.insert("report", {r.code, text.replace(tmp.path(), "TMP")});
        pargen::Session editor(config::Configuration(dir, type));
        editor.load();
        views.insert("editor", {0, editor.values.value(key)});
    }
    return views;
}

Views viewsOf(const Value& value, const QString& form)
{
    Views views;
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/config";
    QDir().mkpath(dir);
    value.write(dir);
    replaceOnce(dir + "/" + value.file, value.marker, QString(value.marker).replace(
                                                           value.marker == kMarker ? kMarker : QStringLiteral("16"),
                                                           form.toHtmlEscaped()));
    const QString type = QString::number(value.type);
    auto run = [&](const QString& name, const QStringList& args, const QString& out = {}) {
        const CliRun r = runPragmorCli(args);
        Seen s;
        s.code = r.code;
        s.text = out.isEmpty() ? r.out + r.err : (r.code == 0 ? written(out) : r.out + r.err);
        s.text.replace(tmp.path(), QStringLiteral("TMP"));
        views.insert(name, s);
    };
    {
        const CliRun r = runPragmorCli({"compile", dir, "--type", type, "--out", tmp.path() + "/bin"});
        views.insert("compile", {r.code, r.code == 0 ? bankFiles(tmp.path() + "/bin") : r.err});
    }
    run("check", {"check", dir, "--type", type, "--all"});
    run("map", {"map", dir, "--type", type});
    run("report", {"report", dir, "--type", type, "--out", tmp.path() + "/r.html"}, tmp.path() + "/r.html");
    if (!value.table.isEmpty())
        run("csv", {"table-export", dir, "--type", type, "--table", value.table, "--out", tmp.path() + "/t.csv"},
            tmp.path() + "/t.csv");
    if (value.generator == Value::Eds)
        run("eds", {"eds", dir, "--out", tmp.path() + "/e.eds", "--now", "2026-07-04T00:10"}, tmp.path() + "/e.eds");
    if (value.generator == Value::Gsdml) {
        const CliRun r = runPragmorCli({"gsdml", dir, "--out", tmp.path() + "/g", "--now", "2026-07-04"});
        QString text = r.out + r.err;
        const QStringList files = QDir(tmp.path() + "/g").entryList(QDir::Files);
        if (r.code == 0 && files.size() == 1)
            text = written(tmp.path() + "/g/" + files.first());
        views.insert("gsdml", {r.code, text});
    }
    return views;
}

// The first line where two outputs differ, for the failure message.
QString firstDifference(const QString& got, const QString& expected)
{
    const QStringList a = got.split('\n'), b = expected.split('\n');
    for (int i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1:\n  got:      %2\n  expected: %3").arg(i + 1).arg(a.value(i), b.value(i));
    return QStringLiteral("(same text)");
}

QString describe(const Views& views)
{
    QString t;
    for (auto it = views.begin(); it != views.end(); ++it)
        t += QStringLiteral("%1 (exit %2): %3\n").arg(it.key()).arg(it->code).arg(it->text.left(400));
    return t;
}

}  // namespace

Q_DECLARE_METATYPE(Reading)

class TestNumberForms : public QObject {
    Q_OBJECT

    QMap<QString, Views> references_;  // value name -> the views of "16" (or "None")
    QMap<QString, Views> settingReferences_;  // setting|type -> the check and compile of "16"

    const Views& reference(const QString& name, const QString& form)
    {
        const QString key = name + "|" + form;
        if (!references_.contains(key))
            references_.insert(key, viewsOf(valueNamed(name), form));
        return references_[key];
    }

private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // The plain forms first: what every command makes of them is the
    // reference the other forms are held to.
    void plainFormsWork_data()
    {
        QTest::addColumn<QString>("value");
        for (const char* v : {"Num_Inp", "PDO COB-ID", "Define Offset position", "MQTT position"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    void plainFormsWork()
    {
        QFETCH(QString, value);
        const Views& v = reference(value, "16");
        for (auto it = v.begin(); it != v.end(); ++it)
            QVERIFY2(it->code == 0, qPrintable(it.key() + ":\n" + describe(v)));
        // Byte 16 of the slave is what the plain form names.
        if (value == "Num_Inp") {
            QVERIFY2(v["map"].text.contains("16 input bytes"), qPrintable(v["map"].text));
            QVERIFY2(v["gsdml"].text.contains("16"), qPrintable(v["gsdml"].text));
        } else if (value == "MQTT position") {
            QVERIFY2(v["map"].text.contains("in  16-17: MQTT_Set_Topic.xml"), qPrintable(v["map"].text));
        } else if (value == "PDO COB-ID") {
            QVERIFY2(v["eds"].text.contains("=0x10\n") || v["eds"].text.contains("=0x00000010"),
                     qPrintable(v["eds"].text));
        }
    }

    // A number of the communication settings means the same to their check
    // as to the compile: what the compile takes as 16 the check takes as 16
    // (and the banks are those of "16"); what the compile refuses, the check
    // refuses.
    void settingCheckAgreesWithTheCompile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("sixteen");  // false: not a number
        const QList<QPair<int, const char*>> settings = {{0, "Profi_ID"}, {15, "Profi_ID"}, {1, "Eth_PORT"}};
        const QList<QPair<QString, bool>> forms = {{"16", true},   {"016", true}, {"+16", true}, {" 16 ", true},
                                                   {"0x10", true}, {"abc", false}, {"", false}};
        for (const auto& s : settings)
            for (const auto& f : forms)
                QTest::addRow("%s of type %d \"%s\"", s.second, s.first, qPrintable(f.first))
                    << s.first << QString::fromLatin1(s.second) << f.first << f.second;
    }
    void settingCheckAgreesWithTheCompile()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QString, form);
        QFETCH(bool, sixteen);
        const Views got = settingViews(type, key, form);
        if (!sixteen) {
            QVERIFY2(got["compile"].code != 0, qPrintable(describe(got)));
            QVERIFY2(got["check"].code != 0, qPrintable(describe(got)));
            return;
        }
        const QString name = key + "|" + QString::number(type);
        if (!settingReferences_.contains(name))
            settingReferences_.insert(name, settingViews(type, key, "16"));
        const Views& expected = settingReferences_[name];
        QVERIFY2(expected["check"].code == 0 && expected["compile"].code == 0, qPrintable(describe(expected)));
        for (const char* command : {"check", "compile"}) {
            const Seen& seen = got[command];
            QVERIFY2(seen.code == expected[command].code && seen.text == expected[command].text,
                     qPrintable(QStringLiteral("%1 differs for \"%2\": %3")
                                    .arg(command, form, firstDifference(seen.text, expected[command].text))));
        }
    }

    // A list index and a number flag of the settings are numbers as the
    // compile reads them: each form of 3 (of 1 for the flag) loads into the
    // editor as that number and gives the check, the report and the bank
    // files of the plain number. A text that is no number loads as the
    // setting's default; the list's compile (and with it the check) refuses
    // it, the flag's compile takes 0 as the editor does.
    void listAndFlagAgreeWithTheCompile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("base");   // written by the editor, then replaced
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("plain");  // what the editor loads
        QTest::addColumn<bool>("refused");   // the compile stops
        const QStringList forms = {"%1", "0%1", "+%1", " %1 ", "0x%1"};
        for (const QString& f : forms)
            QTest::addRow("Profi_Baud \"%s\"", qPrintable(f.arg(3)))
                << 0 << "Profi_Baud" << "3" << f.arg(3) << "3" << false;
        for (const char* f : {"abc", ""})
            QTest::addRow("Profi_Baud \"%s\"", f) << 0 << "Profi_Baud" << "3" << QString(f) << "10" << true;
        for (const QString& f : forms)
            QTest::addRow("TLS_Enable \"%s\"", qPrintable(f.arg(1)))
                << 15 << "TLS_Enable" << "1" << f.arg(1) << "1" << false;
        for (const char* f : {"abc", ""})
            QTest::addRow("TLS_Enable \"%s\"", f) << 15 << "TLS_Enable" << "1" << QString(f) << "0" << false;
    }
    void listAndFlagAgreeWithTheCompile()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QString, base);
        QFETCH(QString, form);
        QFETCH(QString, plain);
        QFETCH(bool, refused);
        const Views got = settingViews(type, key, form, base, true);
        QCOMPARE(got["editor"].text, plain);
        if (refused) {
            QVERIFY2(got["compile"].code != 0, qPrintable(describe(got)));
            QVERIFY2(got["check"].code != 0, qPrintable(describe(got)));
            return;
        }
        const QString name = key + "|" + plain;
        if (!settingReferences_.contains(name))
            settingReferences_.insert(name, settingViews(type, key, plain, base, true));
        const Views& expected = settingReferences_[name];
        QVERIFY2(expected["compile"].code == 0 && expected["report"].code == 0, qPrintable(describe(expected)));
        for (const char* command : {"check", "compile", "report"}) {
            const Seen& seen = got[command];
            QVERIFY2(seen.code == expected[command].code && seen.text == expected[command].text,
                     qPrintable(QStringLiteral("%1 differs for \"%2\": %3")
                                    .arg(command, form, firstDifference(seen.text, expected[command].text))));
        }
    }

    void sameValueEverywhere_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("form");
        QTest::addColumn<Reading>("reading");
        for (const char* v : {"Num_Inp", "PDO COB-ID", "Define Offset position", "MQTT position"}) {
            const QString name = QString::fromLatin1(v);
            const Reading notANumber = name == "Define Offset position" ? Reading::NoneSet : Reading::Refused;
            const QList<QPair<QString, Reading>> forms = {
                {"016", Reading::Sixteen}, {"+16", Reading::Sixteen},  {" 16 ", Reading::Sixteen},
                {"0x10", Reading::Sixteen}, {"abc", notANumber},        {"", notANumber}};
            for (const auto& f : forms)
                QTest::addRow("%s \"%s\"", v, qPrintable(f.first)) << name << f.first << f.second;
        }
    }
    void sameValueEverywhere()
    {
        QFETCH(QString, value);
        QFETCH(QString, form);
        QFETCH(Reading, reading);
        const Views got = viewsOf(valueNamed(value), form);
        if (reading == Reading::Refused) {
            // The compile stops; so do the check and each generator of the value.
            QVERIFY2(got["compile"].code != 0, qPrintable(describe(got)));
            QVERIFY2(got["check"].code != 0, qPrintable(describe(got)));
            for (const char* g : {"gsdml", "eds"})
                if (got.contains(g))
                    QVERIFY2(got[g].code != 0, qPrintable(describe(got)));
            return;
        }
        const Views& expected = reference(value, reading == Reading::Sixteen ? "16" : "None");
        QCOMPARE(got.keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const Seen& seen = got[it.key()];
            QVERIFY2(seen.code == it->code && seen.text == it->text,
                     qPrintable(QStringLiteral("%1 differs for \"%2\" (exit %3, expected %4), %5")
                                    .arg(it.key(), form)
                                    .arg(seen.code)
                                    .arg(it->code)
                                    .arg(firstDifference(seen.text, it->text))));
        }
    }
};

QTEST_GUILESS_MAIN(TestNumberForms)
#include "tst_numberforms.moc"
