// pragmor-cli gsd FILE: the JSON dump other tools parse, its exit codes and
// where warnings go.

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "clirun.h"

namespace {

// QJsonObject::keys() returns its keys in sorted order, so the expected names are sorted before
// comparing. The list is taken by value, and the caller's copy keeps its order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

}  // namespace

// These tests see the program as another tool would: arguments go in, and an exit code, standard
// output and standard error come out. The input files are real GSD files, small ones written to a
// temporary folder, or paths that must be refused.
class TestGsdCli : public QObject {
    Q_OBJECT

private slots:
    void dumpOfARealFile();
    void exactFieldValues();
    void unreadableFile_data();
    void unreadableFile();
    void notAGsdFile_data();
    void notAGsdFile();
    void warningsOnStandardError();
};

void TestGsdCli::dumpOfARealFile()
{
    const CliRun r = runPragmorCli({QStringLiteral("gsd"), QStringLiteral(PRAGMOR_GSD_DIR "/IPDS0B0D.gsd")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.errBytes.isEmpty());
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.outBytes, &pe);
    QCOMPARE(pe.error, QJsonParseError::NoError);
    const QJsonObject o = doc.object();

    const QStringList top{
        QStringLiteral("Arr_Ext_Prm_Data_Const"), QStringLiteral("Auto_Baud_supp"),
        QStringLiteral("ExtUserPrmData_List"), QStringLiteral("FMS_supp"), QStringLiteral("Fail_Safe"),
        QStringLiteral("Freeze_Mode_supp"), QStringLiteral("GSD_Revision"), QStringLiteral("Hardware_Release"),
        QStringLiteral("Ident_Number"), QStringLiteral("Len_Ext_Prm_Data_Const"),
        QStringLiteral("List_TExt_User_Prm_Data_Ref"), QStringLiteral("MaxTsdr_187K5"),
        QStringLiteral("MaxTsdr_19200"), QStringLiteral("MaxTsdr_31K25"), QStringLiteral("MaxTsdr_45K45"),
        QStringLiteral("MaxTsdr_93K75"), QStringLiteral("MaxTsdr__500K"), QStringLiteral("MaxTsdr__9600"),
        QStringLiteral("MaxTsdr___12M"), QStringLiteral("MaxTsdr___1M5"), QStringLiteral("MaxTsdr____3M"),
        QStringLiteral("MaxTsdr____6M"), QStringLiteral("Max_Data_Len"), QStringLiteral("Max_Input_Len"),
        QStringLiteral("Max_Module"), QStringLiteral("Max_Output_Len"), QStringLiteral("Max_User_Prm_Data_Len"),
        QStringLiteral("Min_Slave_Intervall"), QStringLiteral("Model_Name"), QStringLiteral("Modules_List"),
        QStringLiteral("PrmList_List"), QStringLiteral("Protocol_Ident"), QStringLiteral("Revision"),
        QStringLiteral("Revision_Number"), QStringLiteral("Set_Slave_Add_supp"),
        QStringLiteral("Software_Release"), QStringLiteral("Station_Type"), QStringLiteral("Sync_Mode_supp"),
        QStringLiteral("Vendor_Name"), QStringLiteral("supp_187K5"), QStringLiteral("supp_19200"),
        QStringLiteral("supp_31K25"), QStringLiteral("supp_45K45"), QStringLiteral("supp_93K75"),
        QStringLiteral("supp__500K"), QStringLiteral("supp__9600"), QStringLiteral("supp___12M"),
        QStringLiteral("supp___1M5"), QStringLiteral("supp____3M"), QStringLiteral("supp____6M")};
    QCOMPARE(o.keys(), sorted(top));

    const QJsonArray modules = o.value(u"Modules_List").toArray();
    QVERIFY(!modules.isEmpty());
    QCOMPARE(modules[0].toObject().keys(),
             sorted({QStringLiteral("Mod_Name"), QStringLiteral("Module_Reference"), QStringLiteral("Config"),
                     QStringLiteral("Byte_In"), QStringLiteral("Byte_Out"),
                     QStringLiteral("Ext_Module_Prm_Data_Len"), QStringLiteral("Ext_User_Prm_Data_Const"),
                     QStringLiteral("List_TExt_User_Prm_Data_Ref")}));
    const QJsonArray defs = o.value(u"ExtUserPrmData_List").toArray();
    QVERIFY(!defs.isEmpty());
    QCOMPARE(defs[0].toObject().keys(),
             sorted({QStringLiteral("Reference_Number"), QStringLiteral("Ext_User_Prm_Data_Name"),
                     QStringLiteral("Data_Type_Value"), QStringLiteral("Default_Value"), QStringLiteral("Min_Value"),
                     QStringLiteral("Max_Value"), QStringLiteral("Len_Allowed_Values"),
                     QStringLiteral("Allowed_Values"), QStringLiteral("Prm_Text_Ref"), QStringLiteral("Changeable"),
                     QStringLiteral("Visible"), QStringLiteral("StartBit"), QStringLiteral("StopBit")}));
    const QJsonArray texts = o.value(u"PrmList_List").toArray();
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts[0].toObject().keys(), sorted({QStringLiteral("Reference_Number"), QStringLiteral("ListPrmTextValue")}));
    QCOMPARE(texts[0].toObject().value(u"ListPrmTextValue").toArray()[0].toObject().keys(),
             sorted({QStringLiteral("Prm_Data_Value"), QStringLiteral("Prm_Data_Text")}));

    // Keys are written sorted in the text itself, not only parseable as such.
    QStringList written;
    static const QRegularExpression topKey(QStringLiteral("^  \"([^\"]+)\": "), QRegularExpression::MultilineOption);
    for (auto it = topKey.globalMatch(QString::fromUtf8(r.outBytes)); it.hasNext();)
        written.append(it.next().captured(1));
    QCOMPARE(written, sorted(top));
}

void TestGsdCli::exactFieldValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.gsd"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Vendor_Name = \"Caf\xe9\\\\ \"\"\n"
            "Ident_Number = 0xBEEF\n"
            "Max_User_Prm_Data_Len = 3\n"
            "Ext_User_Prm_Data_Const(0) = 1,2,3,4,5\n"
            "Ext_User_Prm_Data_Ref(0) = 7\n"
            "Module = \"M1\" 0xC0,0x03,0x43\n"
            "Ext_Module_Prm_Data_Len = 2\n"
            "Ext_User_Prm_Data_Const(0) = 0xAA,0xBB,0xCC\n"
            "EndModule\n"
            "ExtUserPrmData = 7 \"Big\"\n"
            "Unsigned32 0x7FFFFFFFFFFFFFFF 1,2\n"
            "EndExtUserPrmData\n");
    f.close();
    const CliRun r = runPragmorCli({QStringLiteral("gsd"), path});
    QCOMPARE(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.outBytes).object();
    QCOMPARE(o.value(u"Vendor_Name").toString(), QStringLiteral("\"Caf\u00e9\\\\ \"\""));
    QCOMPARE(o.value(u"Ident_Number").toInt(), 0xBEEF);
    QCOMPARE(o.value(u"Len_Ext_Prm_Data_Const").toInt(), 3);
    QCOMPARE(o.value(u"Arr_Ext_Prm_Data_Const").toArray(), (QJsonArray{0xFF, 0xFF, 0xFF}));
    const QJsonObject m = o.value(u"Modules_List").toArray()[0].toObject();
    QCOMPARE(m.value(u"Config").toArray(), (QJsonArray{0xC0, 0x03, 0x43}));
    QCOMPARE(m.value(u"Byte_In").toInt(), 8);
    QCOMPARE(m.value(u"Byte_Out").toInt(), 4);
    QCOMPARE(m.value(u"Ext_User_Prm_Data_Const").toArray(), (QJsonArray{0xAA, 0xBB}));
    const QJsonObject d = o.value(u"ExtUserPrmData_List").toArray()[0].toObject();
    QCOMPARE(d.value(u"Allowed_Values").toArray(), (QJsonArray{1, 2}));
    QCOMPARE(d.value(u"Min_Value").toInt(), -1);
    // A 64-bit default is written as its exact integer, not rounded.
    QVERIFY(r.outBytes.contains("\"Default_Value\": 9223372036854775807,"));
}

void TestGsdCli::unreadableFile_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("missing file") << QStringList{QStringLiteral("gsd"), QStringLiteral("/nonexistent/x.gsd")};
    // A folder exists but cannot be read as a file, so it has to end like a missing one. The last
    // row gives no path at all.
    QTest::newRow("a folder") << QStringList{QStringLiteral("gsd"), QStringLiteral(PRAGMOR_GSD_DIR)};
    QTest::newRow("no file named") << QStringList{QStringLiteral("gsd")};
}

// Bytes without an Ident_Number line are not a GSD file: exit 2, one line
// naming the file, nothing on standard output.
void TestGsdCli::notAGsdFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content");  // written to a temporary file when path is empty
    QTest::newRow("empty file") << QString() << QByteArray();
    // A valid GSD line is not enough: the text has a vendor name but no Ident_Number.
    QTest::newRow("text") << QString() << QByteArray("Vendor_Name = \"x\"\n");
    QTest::newRow("binary") << QStringLiteral(PRAGMOR_GSD_DIR "/not-a-gsd-Project.gss") << QByteArray();
    QTest::newRow("a program") << QStringLiteral("/bin/ls") << QByteArray();
}

void TestGsdCli::notAGsdFile()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("x.gsd"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const CliRun r = runPragmorCli({QStringLiteral("gsd"), path});
    QCOMPARE(r.code, 2);
    QVERIFY(r.outBytes.isEmpty());
    QCOMPARE(r.errBytes.count('\n'), 1);
    QVERIFY2(r.errBytes.contains(path.toUtf8() + " is not a GSD file"), r.errBytes.constData());
}

void TestGsdCli::unreadableFile()
{
    QFETCH(QStringList, args);
    const CliRun r = runPragmorCli(args);
    QCOMPARE(r.code, 2);
    QVERIFY(r.outBytes.isEmpty());
    QCOMPARE(r.errBytes.count('\n'), 1);
}

void TestGsdCli::warningsOnStandardError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.gsd"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Ident_Number = 1\nVendor_Name = v\nModule = \"wide\" "
            "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23\nEndModule\n");
    f.close();
    const CliRun r = runPragmorCli({QStringLiteral("gsd"), path});
    QCOMPARE(r.code, 0);
    QVERIFY(QJsonDocument::fromJson(r.outBytes).isObject());
    QCOMPARE(r.errBytes.count('\n'), 1);
    QVERIFY(r.errBytes.contains(path.toUtf8() + ":3:"));
    QCOMPARE(QJsonDocument::fromJson(r.outBytes)
                 .object()
                 .value(u"Modules_List")
                 .toArray()[0]
                 .toObject()
                 .value(u"Config")
                 .toArray()
                 .size(),
             21);
}

// Needs no display, as the main() it supplies uses QCoreApplication; QProcess works with that too.
QTEST_GUILESS_MAIN(TestGsdCli)
#include "tst_cli.moc"
