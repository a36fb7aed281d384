// What pragmor-cli says about faulty configurations, byte for byte: the
// samples and small stored configurations, each with one fault (a file
// missing, malformed or replaced by a folder, a value out of range, a slave
// or a row the checks refuse, a limit of the bank files), run through every
// command that reads a configuration. The transcript of exit codes, standard
// output and error (temporary paths shown as "{tmp}") and of the bytes the
// commands wrote is compared with fixtures/faultmessages.txt: a change of any
// message, exit code or written file is a failure naming the first line that
// differs. PRAGMOR_RECORD_FAULT_MESSAGES=1 writes the fixture instead.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "clirun.h"
#include "configfolder.h"
#include "configxml.h"
#include "testslave.h"

#include "app/langtext.h"

namespace {

// One change of a configuration folder.
struct Edit {
    enum Kind { Replace, Write, Remove, Folder } kind;
    QString file;
    QByteArray from;  // Replace: the first occurrence of this …
    QByteArray to;    // … becomes this; Write: the file's bytes
};
Edit replace(const QString& file, const QByteArray& from, const QByteArray& to)
{
    return {Edit::Replace, file, from, to};
}
Edit write(const QString& file, const QByteArray& bytes) { return {Edit::Write, file, {}, bytes}; }
Edit removed(const QString& file) { return {Edit::Remove, file, {}, {}}; }
Edit folder(const QString& file) { return {Edit::Folder, file, {}, {}}; }

struct Case {
    QString name;
    QString base;  // a folder of samples/, or "type N": a small stored configuration
    QList<Edit> edits;
    // Commands of their own; empty: the commands of every configuration.
    // "{cfg}", "{base}" and "{out}" are the faulty folder, the clean one
    // and a folder for outputs.
    QList<QStringList> commands = {};
};

QString sourcePath(const QString& path) { return QDir(QStringLiteral(PRAGMOR_SOURCE_DIR)).filePath(path); }

int typeOfSample(const QString& sample)
{
    static const QHash<QString, int> types{{"Modbus", 0}, {"PROFINET", 6}, {"BACnet", 7}, {"CANopen", 8}, {"MQTT", 15}};
    return types.value(sample, -1);
}

int typeOf(const Case& c)
{
    return c.base.startsWith(QLatin1String("type ")) ? c.base.mid(5).toInt() : typeOfSample(c.base);
}

// The small stored configurations: settings with the type's defaults, a
// network written by the network's own writer, a stand-in GSD copy, and the
// table files the type needs.
void storeBase(int type, const QString& dir)
{
    QList<Device> devices{testSlave(3, "A", 4, 2)};
    if (type == 12) {
        Device& d = devices.first();
        d.Num_Send_Frames_CAN = 1;
        d.Def_Send_Frame_CAN[0] = {"100", "2.0A (11 bits)", "2", "On Data Change", "100", "f"};
        d.Def_Send_Frame_CAN[0].Def_Byte[0] = "0";
        d.Def_Send_Frame_CAN[0].Def_Byte[1] = "1";
    }
    if (type == 14)
        devices.first().IEC61850_Server_List = {testVariable()};
    const ConfigFolder c = storedConfiguration(type, devices);
    if (type == 4)
        c.writeFile("DefOffset.xml", "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"0\" Mnemonic=\"in\"/>"
                                     "</ByteIN><ByteOUT><row Offset=\"0\" Mnemonic=\"out\"/></ByteOUT>"
                                     "</Nodo_DNET></Define_Offset>");
    if (type == 9)
        c.writeFile("BACnet_Master_Access.xml", readAll(sourcePath("tests/mapping/fixtures/bacnet-client.xml")));
    if (type == 14)
        c.writeFile("TLS_Known_Cert.xml", "<TLS_Known_Cert><row Enable=\"N\" Certificate=\"\" Mnemonic=\"\"/>"
                                          "</TLS_Known_Cert>");
    QVERIFY(copyFolder(c.dir(), dir));
}

bool apply(const Edit& e, const QString& dir)
{
    const QString path = QDir(dir).filePath(e.file);
    switch (e.kind) {
    case Edit::Replace: {
        QByteArray bytes = readAll(path);
        const qsizetype at = bytes.indexOf(e.from);
        if (at < 0)
            return false;
        return writeBytes(path, bytes.replace(at, e.from.size(), e.to));
    }
    case Edit::Write:
        QDir().mkpath(QFileInfo(path).path());
        return writeBytes(path, e.to);
    case Edit::Remove:
        return QFile::remove(path);
    case Edit::Folder:
        return QFile::remove(path) && QDir().mkpath(path);
    }
    return false;
}

// The commands every configuration goes through.
QList<QStringList> standardCommands(int type)
{
    const QString t = QString::number(type);
    QList<QStringList> commands{
        {"check", "{cfg}", "--type", t},
        {"check", "{cfg}", "--type", t, "--all"},
        {"compile", "{cfg}", "--type", t, "--out", "{out}/bin"},
        {"map", "{cfg}", "--type", t},
        {"report", "{cfg}", "--type", t, "--out", "{out}/report.html"},
        {"diff", "{base}", "{cfg}", "--type", t},
    };
    if (type == 7)
        commands.append({"bacnet-csv", "{cfg}", "--out", "{out}/map.csv"});
    if (type == 8 || type == 13)
        commands.append({"eds", "{cfg}", "--out", "{out}/x.eds", "--now", "2024-05-06T07:08"});
    if (type == 6)
        commands.append({"gsdml", "{cfg}", "--out", "{out}/gsdml", "--now", "2024-05-06"});
    return commands;
}

QByteArray sha(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
}

// The files below `dir` (the report left out: it holds the time it was made).
QByteArray writtenFiles(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".html")))
            files << path;
    }
    files.sort();
    QByteArray out;
    for (const QString& f : files)
        out += QDir(dir).relativeFilePath(f).toUtf8() + " " + sha(readAll(f)) + "\n";
    return out;
}

QList<Case> cases()
{
    const QByteArray bigBacnet = [] {
        QByteArray x = "<BACnet_to_Modbus><BACnet_in_Read>";
        for (int k = 0; k < 2048; ++k)
            x += QStringLiteral("<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"%1\" Position=\"%2\" "
                                "Bit=\"%3\" Length=\"1\" Swap=\"N\" Mnemonic=\"\"/>")
                     .arg(k < 1024 ? 3 : 7)
                     .arg(0)
                     .arg(k % 8)
                     .toUtf8();
        return x + "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
    }();
    const QByteArray secondSlave = "<Device>\n    <ID>3</ID>\n    <ID_Modbus>9</ID_Modbus>";
    const QString importBacnet = "table-import {cfg} --type 7 --table BACnet_SetAccess --in {cfg}/in.csv";
    const QString csvHeader = "Page,Data Type,Eng. Unit,PROFIBUS Device,Position,Start Bit,Length,Swap,Mnemonic\n";
    auto cmd = [](const QString& line) { return line.split(QLatin1Char(' ')); };

    return {
        // The samples as they are.
        {"Modbus", "Modbus", {}},
        {"PROFINET", "PROFINET", {}},
        {"BACnet", "BACnet", {}},
        {"CANopen", "CANopen", {}},
        {"MQTT", "MQTT", {}},
        // Settings.
        {"pargen missing", "BACnet", {removed("pargen.xml")}},
        {"pargen malformed", "BACnet", {write("pargen.xml", "<Par_Gen><Profi_ID>20</Profi_ID>")}},
        {"pargen a folder", "BACnet", {folder("pargen.xml")}},
        {"pargen empty", "Modbus", {write("pargen.xml", "")}},
        {"pargen other root", "Modbus", {write("pargen.xml", "<Other/>")}},
        {"pargen master address", "BACnet", {replace("pargen.xml", "<Profi_ID>20<", "<Profi_ID>200<")}},
        {"pargen master address no number", "Modbus", {replace("pargen.xml", "<Profi_ID>20<", "<Profi_ID>x<")}},
        {"pargen IP address", "BACnet", {replace("pargen.xml", "<Eth_IP1>192<", "<Eth_IP1>300<")}},
        {"pargen baud rate list", "BACnet", {replace("pargen.xml", "<Profi_Baud>10<", "<Profi_Baud>99<")}},
        {"pargen without baud rate", "Modbus", {replace("pargen.xml", "<Profi_Baud>", "<Other>")}},
        {"pargen MQTT port", "MQTT", {replace("pargen.xml", "<MQTT_Server_Port>", "<MQTT_Server_Port>9")}},
        {"pargen station name", "PROFINET", {replace("pargen.xml", "<Profinet_Name_Of_Station>", "<Profinet_Name_Of_Station>-Bad_")}},
        {"pargen entity", "Modbus", {write("pargen.xml", "<!DOCTYPE a [<!ENTITY e \"x\">]><Par_Gen>&f;</Par_Gen>")}},
        // The network.
        {"network missing", "BACnet", {removed("Net_Profi.xml")}},
        {"network malformed", "BACnet", {replace("Net_Profi.xml", "</NETWORK_PROFIBUS>", "")}},
        {"network a folder", "Modbus", {folder("Net_Profi.xml")}},
        {"network address no number", "BACnet", {replace("Net_Profi.xml", "<ID>3<", "<ID>three<")}},
        {"network address too large", "BACnet", {replace("Net_Profi.xml", "<ID>3<", "<ID>99999999999<")}},
        {"network address outside 0-126", "Modbus", {replace("Net_Profi.xml", "<ID>3<", "<ID>130<")}},
        {"network address twice", "BACnet", {replace("Net_Profi.xml", "<ID>7<", "<ID>3<")}},
        {"network slave at the master", "Modbus", {replace("Net_Profi.xml", "<ID>3<", "<ID>20<")}},
        {"network Modbus id twice", "Modbus", {replace("Net_Profi.xml", "<ID_Modbus>7<", "<ID_Modbus>3<")}},
        {"network Modbus time-out", "Modbus", {replace("Net_Profi.xml", "<TO_Modbus>1000<", "<TO_Modbus>5<")}},
        {"network without Num_Inp", "BACnet", {replace("Net_Profi.xml", "<Num_Inp>1</Num_Inp>", "")}},
        {"network Num_Inp no number", "BACnet", {replace("Net_Profi.xml", "<Num_Inp>1<", "<Num_Inp>x<")}},
        {"network Num_Inp large", "BACnet", {replace("Net_Profi.xml", "<Num_Inp>1<", "<Num_Inp>300<")}},
        {"network second slave", "Modbus", {replace("Net_Profi.xml", "<Device>\n    <ID>3</ID>", secondSlave)}},
        {"options malformed", "BACnet", {write("Profi_Opt.xml", "<PROFIBUS_OPTIONS>")}},
        {"options missing", "Modbus", {removed("Profi_Opt.xml")}},
        {"options watchdog", "Modbus", {replace("Profi_Opt.xml", "<WD_Fact1>0x1E<", "<WD_Fact1>x<")}},
        // GSD copies.
        {"gsd copy missing", "BACnet", {removed("GSD_File/lego0005.gsd")}},
        {"gsd copy no gsd file", "BACnet", {write("GSD_File/lego0005.gsd", "just text\n")}},
        {"gsd copy a folder", "Modbus", {folder("GSD_File/SI028158.gsd")}},
        {"gsd copy empty", "PROFINET", {write("GSD_File/lego0005.gsd", "")}},
        {"gsd name other case", "Modbus", {replace("Net_Profi.xml", "lego0005.gsd", "LEGO0005.GSD")}},
        // Tables.
        {"bacnet table malformed", "BACnet", {write("BACnet_SetAccess.xml", "<BACnet_to_Modbus><BACnet_in_Read>")}},
        {"bacnet table a folder", "BACnet", {folder("BACnet_SetAccess.xml")}},
        {"bacnet table missing", "BACnet", {removed("BACnet_SetAccess.xml")}},
        {"bacnet position outside", "BACnet", {replace("BACnet_SetAccess.xml", "Position=\"3\"", "Position=\"40\"")}},
        {"bacnet position no number", "BACnet", {replace("BACnet_SetAccess.xml", "Position=\"3\"", "Position=\"x\"")}},
        {"bacnet row of no slave", "BACnet", {replace("BACnet_SetAccess.xml", "ID_PROFIBUS=\"7\"", "ID_PROFIBUS=\"9\"")}},
        {"bacnet data type", "BACnet", {replace("BACnet_SetAccess.xml", "\"Analog Input\"", "\"Analog Thing\"")}},
        {"bacnet unit", "BACnet", {replace("BACnet_SetAccess.xml", "Eng_Unit=\"62\"", "Eng_Unit=\"9999\"")}},
        {"bacnet two writers", "BACnet", {replace("BACnet_SetAccess.xml", "</BACnet_in_Write>",
                                                  "<row Data_Type=\"Analog Out\" Eng_Unit=\"62\" ID_PROFIBUS=\"7\" Position=\"1\" "
                                                  "Bit=\"\" Length=\"2\" Swap=\"N\" Mnemonic=\"over\"/></BACnet_in_Write>")}},
        {"bacnet too many objects", "BACnet", {write("BACnet_SetAccess.xml", bigBacnet)}},
        {"bdt malformed", "BACnet", {write("BACnet_BDT.xml", "<BDT")}},
        {"bdt address", "BACnet", {write("BACnet_BDT.xml", "<BACnet_BDT><row IP_Address=\"1.2.3\" Port=\"47808\" "
                                                            "Mask=\"255.255.255.0\"/></BACnet_BDT>")}},
        {"pdo malformed", "CANopen", {write("PDO_Access.xml", "<PROFIBUS_Master_to_PDO_CANopen>")}},
        {"pdo cob-id", "CANopen", {replace("PDO_Access.xml", "COB-ID=\"", "COB-ID=\"99999")}},
        {"pdo dimension", "CANopen", {replace("PDO_Access.xml", "Dimension=\"", "Dimension=\"9")}},
        {"pdo of no slave", "CANopen", {replace("PDO_Access.xml", "PROFIBUS_ID=\"3\"", "PROFIBUS_ID=\"9\"")}},
        {"sdo server subindex 0", "CANopen", {write("SDO_Server_Access.xml",
                                                    "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read><row Index=\"8192\" "
                                                    "SubIndex=\"0\" NByte=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"0\"/>"
                                                    "</SDO_Read><SDO_Write/></PROFIBUS_Master_to_SDO_Server_CANopen>")}},
        {"sdo server index twice", "CANopen", {write("SDO_Server_Access.xml",
                                                     "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read><row Index=\"8192\" "
                                                     "SubIndex=\"1\" NByte=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"0\"/>"
                                                     "</SDO_Read><SDO_Write><row Index=\"8192\" SubIndex=\"1\" NByte=\"1\" "
                                                     "PROFIBUS_ID=\"3\" Address_B1=\"0\"/></SDO_Write>"
                                                     "</PROFIBUS_Master_to_SDO_Server_CANopen>")}},
        {"sdo client malformed", "CANopen", {write("SDO_Client_Access.xml", "<x")}},
        {"mqtt table malformed", "MQTT", {write("MQTT_Set_Topic.xml", "<MQTT")}},
        {"mqtt position", "MQTT", {replace("MQTT_Set_Topic.xml", "Position=\"0\"", "Position=\"77\"")}},
        {"mqtt row of no slave", "MQTT", {replace("MQTT_Set_Topic.xml", "ID_PROFIBUS=\"7\"", "ID_PROFIBUS=\"8\"")}},
        {"mqtt topic empty", "MQTT", {replace("MQTT_Set_Topic.xml", "Topic=\"", "Topic=\" \" Old=\"")}},
        {"mqtt TLS key", "MQTT", {replace("pargen.xml", "<TLS_Enable>0<", "<TLS_Enable>1<")}},
        // The small stored configurations.
        {"type 1", "type 1", {}},
        {"type 1 settings malformed", "type 1", {write("pargen.xml", "<Par_Gen")}},
        {"type 4", "type 4", {}},
        {"offsets malformed", "type 4", {write("DefOffset.xml", "<Define_Offset>")}},
        {"offsets outside", "type 4", {replace("DefOffset.xml", "Offset=\"0\"", "Offset=\"9999\"")}},
        {"offsets no number", "type 4", {replace("DefOffset.xml", "Offset=\"0\"", "Offset=\"x\"")}},
        {"offsets twice", "type 4", {replace("DefOffset.xml", "<row Offset=\"0\" Mnemonic=\"in\"/>",
                                             "<row Offset=\"0\" Mnemonic=\"in\"/><row Offset=\"0\" Mnemonic=\"in2\"/>")}},
        {"type 9", "type 9", {}},
        {"bacnet client malformed", "type 9", {write("BACnet_Master_Access.xml", "<BACnet_Master_Access>")}},
        {"bacnet client object type", "type 9", {replace("BACnet_Master_Access.xml", "\"Accumulator\"", "\"Nothing\"")}},
        {"type 12", "type 12", {}},
        {"can frame byte", "type 12", {replace("Net_Profi.xml", "<DefByte1>0<", "<DefByte1>x<")}},
        {"can frame cob-id", "type 12", {replace("Net_Profi.xml", "<Cob_ID>100<", "<Cob_ID>99999<")}},
        {"type 14", "type 14", {}},
        {"iec variable", "type 14", {replace("IEC61850_Variables.xml", "Position=\"0\"", "Position=\"50\"")}},
        {"iec certificate", "type 14", {write("TLS_Known_Cert.xml", "<TLS_Known_Cert><row Enable=\"Y\" Certificate=\"x\" "
                                                                    "Mnemonic=\"\"/></TLS_Known_Cert>")}},
        {"iec list malformed", "type 14", {write("IEC61850_Variables.xml", "<IEC")}},
        // Commands on files.
        {"gsd files", "Modbus", {write("a.gsd", "garbage\x01\x02"), write("b.gsd", "GSD_Revision=1\n"), folder("GSD_File/lego0005.gsd")},
         {cmd("gsd {cfg}/a.gsd"), cmd("gsd {cfg}/b.gsd"), cmd("gsd {cfg}/none.gsd"), cmd("gsd {cfg}/GSD_File/lego0005.gsd"),
          cmd("gsd {cfg}/GSD_File/SI028158.gsd")}},
        {"bank files", "Modbus", {write("x.bin", QByteArray(100, '\x55')), write("empty.bin", "")},
         {cmd("dump {cfg}/x.bin --type 0"), cmd("dump {cfg}/x.bin --type 7 --as bank2.bin"), cmd("dump {cfg}/empty.bin --type 0"),
          cmd("dump {cfg}/none.bin --type 0"), cmd("dump {cfg}/x.bin --type 8 --as bank_can.bin"),
          cmd("dump {cfg}/x.bin --type 0 --as other.bin")}},
        {"table import", "BACnet",
         {write("in.csv", (csvHeader + "BACnet_in_Read,Binary Input,95,3,9,0,,N,x\n").toUtf8()),
          write("bad.csv", "Page,Nothing\nBACnet_in_Read,1\n"),
          write("value.csv", (csvHeader + "BACnet_in_Read,Binary Input,95,3,zero,0,,N,x\n").toUtf8()),
          write("slave.csv", (csvHeader + "BACnet_in_Read,Binary Input,95,44,0,0,,N,x\n").toUtf8())},
         {cmd(importBacnet), cmd("table-import {cfg} --type 7 --table BACnet_SetAccess --in {cfg}/bad.csv"),
          cmd("table-import {cfg} --type 7 --table BACnet_SetAccess --in {cfg}/value.csv"),
          cmd("table-import {cfg} --type 7 --table BACnet_SetAccess --in {cfg}/slave.csv"),
          cmd("table-import {cfg} --type 7 --table BACnet_SetAccess --in {cfg}/none.csv"),
          cmd("table-import {cfg} --type 7 --table Nothing --in {cfg}/in.csv"),
          cmd("table-export {cfg} --type 7 --table BACnet_BDT --out {out}/bdt.csv")}},
        {"table export of faulty files", "BACnet", {write("BACnet_SetAccess.xml", "<x"), folder("Net_Profi.xml")},
         {cmd("table-export {cfg} --type 7 --table BACnet_SetAccess --out {out}/t.csv"),
          cmd("table-export {cfg} --type 7 --table BACnet_SetAccess/BACnet_in_Read --out {out}/t.csv")}},
        {"offsets import", "type 4", {write("in.csv", "Page,ID,Byte,Offset,Mnemonic\nByteIN,3,0,x,a\n"),
                                      write("slave.csv", "Page,ID,Byte,Offset,Mnemonic\nByteIN,9,0,1,a\n")},
         {cmd("table-import {cfg} --type 4 --table DefOffset --in {cfg}/in.csv"),
          cmd("table-import {cfg} --type 4 --table DefOffset --in {cfg}/slave.csv"),
          cmd("table-export {cfg} --type 4 --table DefOffset --out {out}/o.csv")}},
        {"diff of unreadable", "BACnet", {removed("Net_Profi.xml"), write("pargen.xml", "<x")},
         {cmd("diff {base} {cfg} --type 7"), cmd("diff {cfg} {base} --type 7 --json"), cmd("diff {cfg} {out}/none --type 7")}},
        {"update plan", "BACnet", {write("pargen.xml", "<x")},
         {cmd("update-plan 7 {out} {cfg} 10.0.0.1"), cmd("update-plan 7 {out} {out}/none 10.0.0.1")}},
    };
}

QString normalised(QString text, const QString& tmp)
{
    text.replace(tmp, QStringLiteral("{tmp}"));
    return text;
}

}  // namespace

class TestFaultMessages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void transcript()
    {
        QByteArray transcript;
        for (const Case& c : cases()) {
            QTemporaryDir tmp;
            QVERIFY(tmp.isValid());
            const QString base = tmp.filePath("base"), cfg = tmp.filePath("cfg"), out = tmp.filePath("out");
            const int type = typeOf(c);
            QVERIFY2(type >= 0, qPrintable(c.name));
            if (c.base.startsWith(QLatin1String("type ")))
                storeBase(type, base);
            else
                QVERIFY(copyFolder(sourcePath("samples/" + c.base), base));
            QVERIFY(copyFolder(base, cfg));
            QVERIFY(QDir().mkpath(out));
            for (const Edit& e : c.edits)
                QVERIFY2(apply(e, cfg), qPrintable(c.name + ": " + e.file));
            const QList<QStringList> commands = c.commands.isEmpty() ? standardCommands(type) : c.commands;
            for (QStringList args : commands) {
                args.replaceInStrings("{cfg}", cfg).replaceInStrings("{base}", base).replaceInStrings("{out}", out);
                const QByteArray before = writtenFiles(out);
                const CliRun r = runPragmorCli(args);
                transcript += "=== " + c.name.toUtf8() + ": " + normalised(args.join(' '), tmp.path()).toUtf8() + "\n";
                transcript += "exit " + QByteArray::number(r.code) + "\n";
                transcript += "--- out\n" + normalised(r.out, tmp.path()).toUtf8();
                transcript += "--- err\n" + normalised(r.err, tmp.path()).toUtf8();
                const QByteArray after = writtenFiles(out);
                if (after != before)
                    transcript += "--- written\n" + after;
            }
        }
        const QString expectedPath = QStringLiteral(PRAGMOR_FIXTURES_DIR "/faultmessages.txt");
        if (qEnvironmentVariableIsSet("PRAGMOR_RECORD_FAULT_MESSAGES")) {
            QVERIFY(writeBytes(expectedPath, transcript));
            QSKIP("transcript recorded");
        }
        const QByteArray expected = readAll(expectedPath);
        if (transcript == expected)
            return;
        const QList<QByteArray> got = transcript.split('\n'), want = expected.split('\n');
        qsizetype i = 0;
        while (i < got.size() && i < want.size() && got[i] == want[i])
            ++i;
        QByteArray context;
        for (qsizetype k = i; k >= 0; --k)
            if (want.value(k).startsWith("=== ")) {
                context = want.value(k);
                break;
            }
        QFAIL(qPrintable(QStringLiteral("line %1 (%2):\n  expected: %3\n  actual:   %4")
                             .arg(i + 1)
                             .arg(QString::fromUtf8(context), QString::fromUtf8(want.value(i)),
                                  QString::fromUtf8(got.value(i)))));
    }
};

QTEST_MAIN(TestFaultMessages)
#include "tst_faultmessages.moc"
