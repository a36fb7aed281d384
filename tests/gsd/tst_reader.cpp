// The GSD reader on small hand-written files: number forms, byte lists, the
// keyword order of the header, continuation and comments per pass, modules and
// their data byte counts, text lists, parameter definitions, defaults, value
// read/write, module moves and the fixed capacities.

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include "helper_gsd.h"

// Feeds short GSD texts to the decoder and compares the resulting TGSD_File with expected values.
// Most tests pass an in-memory byte string to decodeGsd and then read the public fields, the JSON
// form from gsdJson, or the byte arrays as integer lists through prmBytes. Table-driven tests keep
// their cases in a function with the _data suffix, whose rows QtTest hands one at a time to the
// test of the same name. The remaining tests build or change a TGSD_File directly to exercise
// lookups, value access and module order. No state is shared between tests apart from the constant
// block of parameter definitions.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Definitions used by the default and value tests.
const QByteArray kDefinitions = R"(
ExtUserPrmData = 1 "Bit two"
Bit(2) 1 0-1
EndExtUserPrmData
ExtUserPrmData = 2 "Area four to six"
BitArea(4-6) 5 0-7
EndExtUserPrmData
ExtUserPrmData = 3 "Word"
Unsigned16 0x1234 0-65535
EndExtUserPrmData
ExtUserPrmData = 4 "Double word"
Unsigned32 0x01020304 0-0x7FFFFFFF
EndExtUserPrmData
ExtUserPrmData = 5 "Signed byte"
Signed8 -1 -128-127
EndExtUserPrmData
ExtUserPrmData = 6 "Bit zero off"
Bit(0) 0 0-1
EndExtUserPrmData
ExtUserPrmData = 7 "Signed word"
Signed16 -2 -32768-32767
EndExtUserPrmData
ExtUserPrmData = 8 "No type line"
EndExtUserPrmData
)";

}  // namespace

// QtTest finds the tests through the meta-object, so each one must be a private slot, and a table
// must be named exactly like its test plus _data. Renaming only one of a pair leaves the test
// without rows, and its QFETCH calls then fail.
class TestGsdReader : public QObject {
    Q_OBJECT

private slots:
    void numberForms_data();
    void numberForms();
    void byteLists_data();
    void byteLists();
    void headerKeywords_data();
    void headerKeywords();
    void initialValues();
    void missingFile();
    void textEncodings_data();
    void textEncodings();
    void moduleDataBytes_data();
    void moduleDataBytes();
    void modulePass();
    void moduleKeywordIsWhole();
    void notAGsdFile_data();
    void notAGsdFile();
    void definitionIndex();
    void moduleParameters();
    void prmTexts();
    void definitionValueLines_data();
    void definitionValueLines();
    void definitionFlags();
    void slaveDefaults_data();
    void slaveDefaults();
    void maskedValues_data();
    void maskedValues();
    void valuesOutsideTheArray();
    void moveModule_data();
    void moveModule();
    void copyAndLookups();
    void capacities();
    void stringGsd();
};

// ------------------------------------------------------------------ numbers

void TestGsdReader::numberForms_data()
{
    // The column names and types here must match the QFETCH lines of the test, because the lookup
    // is by string at run time and the compiler cannot check it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value32");
    QTest::addColumn<qint64>("value64");

    QTest::newRow("decimal") << "12" << true << 12LL << 12LL;
    QTest::newRow("0x") << "0x1F" << true << 31LL << 31LL;
    QTest::newRow("0X mixed case") << "0X1f" << true << 31LL << 31LL;
    // A bare x, X or $ counts as a hex prefix just like 0x, so "x10" is 16 and not an error.
    QTest::newRow("x") << "x10" << true << 16LL << 16LL;
    QTest::newRow("X") << "X10" << true << 16LL << 16LL;
    QTest::newRow("dollar") << "$FF" << true << 255LL << 255LL;
    QTest::newRow("minus") << "-5" << true << -5LL << -5LL;
    QTest::newRow("plus") << "+7" << true << 7LL << 7LL;
    // The sign comes before the prefix and applies to the whole number: "-0x10" is minus 16.
    QTest::newRow("negative hex") << "-0x10" << true << -16LL << -16LL;
    QTest::newRow("surrounding blanks") << " \t42 " << true << 42LL << 42LL;
    QTest::newRow("int32 min") << "-2147483648" << true << -2147483648LL << -2147483648LL;
    // The two parsers differ here on purpose: 32 set bits are accepted as a bit pattern by the
    // 32-bit parser and give -1, while the 64-bit parser returns the plain value 4294967295.
    QTest::newRow("hex all bits") << "0xFFFFFFFF" << true << -1LL << 4294967295LL;
    QTest::newRow("empty") << "" << false << 0LL << 0LL;
    QTest::newRow("prefix only") << "0x" << false << 0LL << 0LL;
    QTest::newRow("trailing letter") << "12a" << false << 0LL << 0LL;
    QTest::newRow("double sign") << "--1" << false << 0LL << 0LL;
    QTest::newRow("decimal point") << "1.5" << false << 0LL << 0LL;
    QTest::newRow("inner blank") << "1 2" << false << 0LL << 0LL;
    // Without a prefix the digits are decimal, so the F makes the whole text invalid; the parser
    // neither guesses hex nor returns the leading 1.
    QTest::newRow("hex digit in decimal") << "1F" << false << 0LL << 0LL;
}

void TestGsdReader::numberForms()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value32);
    QFETCH(qint64, value64);

    int32_t v32 = 0;
    int64_t v64 = 0;
    // Both parsers return success separately from the value, so 0 as a result is not confused with
    // a failure. The values are compared only for accepted texts, which leaves the output after a
    // failure unspecified by this test.
    QCOMPARE(gsdParseInt32(text, v32), ok);
    QCOMPARE(gsdParseInt64(text, v64), ok);
    if (ok) {
        QCOMPARE(qint64(v32), value32);
        QCOMPARE(qint64(v64), value64);
    }

    // Limits that do not fit the table, since there both parsers share one "ok". Decimal
    // 2147483648 is one above the int32 maximum and is refused, although eight hex digits may set
    // the top bit; a ninth hex digit is refused too. The 64-bit parser takes that decimal and
    // stops at 2 to the power of 63.
    int32_t over = 0;
    QVERIFY(!gsdParseInt32(u"2147483648", over));
    QVERIFY(!gsdParseInt32(u"0x100000000", over));
    int64_t over64 = 0;
    QVERIFY(gsdParseInt64(u"2147483648", over64));
    QVERIFY(!gsdParseInt64(u"9223372036854775808", over64));
}

void TestGsdReader::byteLists_data()
{
    QTest::addColumn<QByteArray>("list");
    // A QList<int> can only travel through a table column and QFETCH as a registered metatype,
    // which the declaration at the top provides.
    QTest::addColumn<QList<int>>("bytes");

    QTest::newRow("plain") << QByteArray("1,2,3") << QList<int>{1, 2, 3};
    QTest::newRow("spaces and hex") << QByteArray(" 0x10 , $20,x30 ") << QList<int>{0x10, 0x20, 0x30};
    // Only 0 to 255 are bytes. The rejected 256 and -1 leave no gap: 255 moves up to the second
    // place instead of keeping its index 3.
    QTest::newRow("out of range dropped") << QByteArray("1,256,-1,255") << QList<int>{1, 255};
    // Empty entries and a lone "0x" are skipped in the same way as words, so the five entries
    // yield two bytes.
    QTest::newRow("not numbers dropped") << QByteArray("abc,7,,0x,8") << QList<int>{7, 8};
    QTest::newRow("trailing comma") << QByteArray("9,") << QList<int>{9};
    QTest::newRow("empty") << QByteArray("") << QList<int>{};
}

void TestGsdReader::byteLists()
{
    QFETCH(QByteArray, list);
    QFETCH(QList<int>, bytes);
    // The list is parsed through a real keyword line, so this also covers how the bytes land in
    // the slave's constant data from offset 0.
    const TGSD_File g = decodeGsd("User_Prm_Data = " + list + "\n");
    QCOMPARE(prmBytes(g.Arr_Ext_Prm_Data_Const, g.Len_Ext_Prm_Data_Const), bytes);
    // Entries that are not bytes vanish without a warning; warnings are for data that exceeds a
    // fixed capacity, as the capacities test shows.
    QVERIFY(g.warnings.isEmpty());
}

// ------------------------------------------------------------------ header

void TestGsdReader::headerKeywords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    // The expected value is a QJsonValue so that one table can hold texts, numbers and flags; a
    // number compared with a text would fail even if they print alike.
    QTest::addColumn<QJsonValue>("expected");

    // The quotes stay part of the stored text, while the comment and the blank before it are
    // removed.
    QTest::newRow("quoted text with comment")
        << QByteArray("Vendor_Name = \"ACME GmbH\" ; maker\n") << "Vendor_Name" << QJsonValue("\"ACME GmbH\"");
    QTest::newRow("keyword in lower case") << QByteArray("model_name=abc\n") << "Model_Name" << QJsonValue("abc");
    QTest::newRow("revision number is not revision")
        << QByteArray("Revision_Number = 3\n") << "Revision_Number" << QJsonValue(3);
    // Counterpart of the row above: a prefix match on "Revision" would also catch this line and
    // fill the wrong field.
    QTest::newRow("revision number leaves revision empty")
        << QByteArray("Revision_Number = 3\n") << "Revision" << QJsonValue("");
    QTest::newRow("revision text") << QByteArray("Revision = \"V1.2\"\n") << "Revision" << QJsonValue("\"V1.2\"");
    // Numbers too large for the field are cut, not rejected: 0x105 keeps its low 8 bits, 0x05. The
    // 16-bit row below works alike, 0x12345 becoming 0x2345.
    QTest::newRow("u8 keeps low bits") << QByteArray("GSD_Revision = 0x105\n") << "GSD_Revision" << QJsonValue(5);
    QTest::newRow("u16 keeps low bits")
        << QByteArray("Ident_Number = 0x12345\n") << "Ident_Number" << QJsonValue(0x2345);
    QTest::newRow("not a number gives 0") << QByteArray("Ident_Number = abc\n") << "Ident_Number" << QJsonValue(0);
    QTest::newRow("i32 negative") << QByteArray("Max_Input_Len = -5\n") << "Max_Input_Len" << QJsonValue(-5);
    QTest::newRow("max user prm len")
        << QByteArray("Max_User_Prm_Data_Len = 12\n") << "Max_User_Prm_Data_Len" << QJsonValue(12);
    QTest::newRow("max data len") << QByteArray("Max_Data_Len = 100\n") << "Max_Data_Len" << QJsonValue(100);
    // A supp flag is true only when the value is the number 1, in any notation. The rows below
    // show that 2 and a word both give false, so this is not a test for non-zero.
    QTest::newRow("baud flag 1") << QByteArray("12M_supp = 1\n") << "supp___12M" << QJsonValue(true);
    QTest::newRow("baud flag hex 1") << QByteArray("9.6_supp = 0x1\n") << "supp__9600" << QJsonValue(true);
    QTest::newRow("baud flag 0") << QByteArray("12M_supp = 0\n") << "supp___12M" << QJsonValue(false);
    QTest::newRow("baud flag 2") << QByteArray("1.5M_supp = 2\n") << "supp___1M5" << QJsonValue(false);
    QTest::newRow("baud flag not a number") << QByteArray("3M_supp = yes\n") << "supp____3M" << QJsonValue(false);
    QTest::newRow("station delay") << QByteArray("MaxTsdr_12M = 800\n") << "MaxTsdr___12M" << QJsonValue(800);
    // Each of these delay rows first stores a good value and then a bad one. A delay outside 16
    // bits, negative or not numeric must leave the earlier value alone, unlike Ident_Number, where
    // a text gives 0 and a large number is cut.
    QTest::newRow("station delay too large unchanged")
        << QByteArray("MaxTsdr_31.25 = 7\nMaxTsdr_31.25 = 70000\n") << "MaxTsdr_31K25" << QJsonValue(7);
    QTest::newRow("station delay negative unchanged")
        << QByteArray("MaxTsdr_500 = 9\nMaxTsdr_500 = -1\n") << "MaxTsdr__500K" << QJsonValue(9);
    QTest::newRow("station delay not a number unchanged")
        << QByteArray("MaxTsdr_45.45 = 9\nMaxTsdr_45.45 = fast\n") << "MaxTsdr_45K45" << QJsonValue(9);
    QTest::newRow("capability") << QByteArray("Sync_Mode_supp = 1\n") << "Sync_Mode_supp" << QJsonValue(true);
    QTest::newRow("fail safe") << QByteArray("Fail_Safe = 1\n") << "Fail_Safe" << QJsonValue(true);
    QTest::newRow("last line wins") << QByteArray("Station_Type = 1\nStation_Type = 2\n") << "Station_Type"
                                    << QJsonValue(2);
    // Continuation lines are joined before keywords are looked for, and the blanks that start the
    // next line do not count: "Vendor_\" and "  Name" make Vendor_Name. The second join, inside
    // the quotes, adds nothing between AC and ME.
    QTest::newRow("continuation joins before the keyword test")
        << QByteArray("Vendor_\\\n  Name = \"AC\\\nME\"\n") << "Vendor_Name" << QJsonValue("\"ACME\"");
    // The backslash belongs to the comment here. If it still joined the lines, Vendor_Name would
    // be swallowed by the comment and stay empty.
    QTest::newRow("backslash inside a comment does not continue")
        << QByteArray("Model_Name = X ; note \\\nVendor_Name = Y\n") << "Vendor_Name" << QJsonValue("Y");
    // Same rule one step later: the first backslash does join, but the comment on the joined part
    // ends the statement, so its own trailing backslash must not pull in Vendor_Name.
    QTest::newRow("comment cut on a continued line")
        << QByteArray("User_Prm_Data = 1,\\\n 2 ; three \\\nVendor_Name = V\n") << "Vendor_Name"
        << QJsonValue("V");
    // Once the comment is gone, the blanks in front of it are trailing blanks of the value and are
    // trimmed, which leaves just "A".
    QTest::newRow("blanks before a comment on a continued line")
        << QByteArray("Vendor_Name = A \\\n  ; note\nModel_Name = M\n") << "Vendor_Name" << QJsonValue("A");
    QTest::newRow("comment line after a continuation ends it")
        << QByteArray("Vendor_Name = A\\\n;\\\nModel_Name = M\n") << "Model_Name" << QJsonValue("M");
    // User_Prm_Data is the probe: its two bytes count only if the reader is still at the top
    // level. Had the first line opened a module, the length would stay 0, as in the row below.
    QTest::newRow("module reference does not enter a module")
        << QByteArray("Module_Reference = 0x002A\nUser_Prm_Data = 1,2\n") << "Len_Ext_Prm_Data_Const"
        << QJsonValue(2);
    QTest::newRow("module keyword in any case enters a module")
        << QByteArray("mOdUlE = \"m\" 0x10\nUser_Prm_Data = 1,2\nEndModule\n") << "Len_Ext_Prm_Data_Const"
        << QJsonValue(0);
    // The shorter keyword must not match the start of the longer one; otherwise the 5 would be
    // stored as a data byte and the length would be 1.
    QTest::newRow("user prm data len is not user prm data")
        << QByteArray("User_Prm_Data_Len = 5\n") << "Len_Ext_Prm_Data_Const" << QJsonValue(0);
    QTest::newRow("user prm data inside a module is ignored")
        << QByteArray("Module = \"m\" 0x10\nUser_Prm_Data = 1,2\nEndModule\n") << "Len_Ext_Prm_Data_Const"
        << QJsonValue(0);
    // The length reaches to the last byte written, not the number of bytes given: offset 3 plus
    // two bytes is 5.
    QTest::newRow("constant at an offset")
        << QByteArray("Ext_User_Prm_Data_Const(3) = 1,2\n") << "Len_Ext_Prm_Data_Const" << QJsonValue(5);
    // A later line at a lower reach overwrites its bytes but never shrinks the length, so the
    // bytes at 1 and 2 stay valid.
    QTest::newRow("shorter constant keeps the length")
        << QByteArray("Ext_User_Prm_Data_Const(0) = 1,2,3\nExt_User_Prm_Data_Const(0) = 9\n")
        << "Len_Ext_Prm_Data_Const" << QJsonValue(3);
    QTest::newRow("windows line ends") << QByteArray("Vendor_Name = a\r\nModel_Name = b\r\n") << "Model_Name"
                                       << QJsonValue("b");
    // A lone carriage return ends a line as well. If only line feeds counted, the whole text would
    // be one line and Model_Name would be lost.
    QTest::newRow("old mac line ends") << QByteArray("Vendor_Name = a\rModel_Name = b\r") << "Model_Name"
                                       << QJsonValue("b");
    QTest::newRow("no equals sign") << QByteArray("Vendor_Name\n") << "Vendor_Name" << QJsonValue("");
    // Control characters never reach a name (a network file could not hold them).
    QTest::newRow("control characters dropped")
        << QByteArray("Model_Name = \"Servo\x1A\"\x01\n") << "Model_Name" << QJsonValue("\"Servo\"");
    QTest::newRow("DEL dropped") << QByteArray("Vendor_Name = \"AC\x7F" "ME\"\n") << "Vendor_Name" << QJsonValue("\"ACME\"");
    // The trailing 0x1A forms a last line of its own, which must neither disturb the values before
    // it nor reach a name.
    QTest::newRow("end-of-file mark") << QByteArray("Model_Name = b\r\n\x1A") << "Model_Name" << QJsonValue("b");
    // Tab is the exception among control characters: it is trimmed around the keyword and the
    // value but kept inside the quotes.
    QTest::newRow("tab kept as blank") << QByteArray("Model_Name\t=\t\"a\tb\"\n") << "Model_Name" << QJsonValue("\"a\tb\"");
}

void TestGsdReader::headerKeywords()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);
    const QJsonObject o = gsdJson(decodeGsd(file));
    // Checked first so that a misspelt or missing key is reported by name instead of as an
    // undefined value.
    QVERIFY2(o.contains(key), qPrintable(key));
    QCOMPARE(o.value(key), expected);
}

void TestGsdReader::initialValues()
{
    const TGSD_File g;
    QCOMPARE(int(g.Max_Module), 1);
    // -1 marks a length the file did not give, which keeps it apart from a real 0.
    // Max_User_Prm_Data_Len starts at 0 instead.
    QCOMPARE(g.Max_Input_Len, -1);
    QCOMPARE(g.Max_Output_Len, -1);
    QCOMPARE(g.Max_Data_Len, -1);
    QCOMPARE(int(g.Max_User_Prm_Data_Len), 0);
    QCOMPARE(g.Len_Ext_Prm_Data_Const, 0);
    QCOMPARE(g.Use_Usr_PRM_Manually, false);
    QCOMPARE(g.Len_Usr_PRM_Manually, 0);
    QVERIFY(g.Modules_List.isEmpty() && g.Selected_Modules.isEmpty() && g.PrmList_List.isEmpty()
            && g.ExtUserPrmData_List.isEmpty() && g.List_TExt_User_Prm_Data_Ref.isEmpty());
    const TModule m;
    // Real references start at 1, as the module tests show, so -1 cannot be mistaken for a module
    // from the file.
    QCOMPARE(m.Module_Reference, -1);
    QCOMPARE(m.Len_Config, 0);

    // Values absent from a file keep these.
    const TGSD_File d = decodeGsd("Vendor_Name = x\n");
    QCOMPARE(int(d.Max_Module), 1);
    QCOMPARE(d.Max_Input_Len, -1);
}

void TestGsdReader::missingFile()
{
    QTemporaryDir dir;
    TGSD_File g;
    // Both fields are set beforehand to see what a failed read touches: the maximum parameter
    // length goes back to 0, while the vendor name stays. A caller must therefore go by the return
    // value and not expect an emptied or an unchanged object.
    g.Max_User_Prm_Data_Len = 9;
    g.Vendor_Name = QStringLiteral("kept");
    g.NameFile_GSD = dir.filePath(QStringLiteral("absent.gsd"));
    QVERIFY(!g.Decode_File());
    QCOMPARE(int(g.Max_User_Prm_Data_Len), 0);
    QCOMPARE(g.Vendor_Name, QStringLiteral("kept"));
    QVERIFY(g.File_GSD.isEmpty());

    // A folder is not a readable file either.
    g.NameFile_GSD = dir.path();
    QVERIFY(!g.Decode_File());
}

void TestGsdReader::textEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("vendor");

    // The euro sign is the telling character: byte 0x80 means it in windows-1252 but is a control
    // code in Latin-1, and in UTF-8 it takes three bytes.
    const QString name = QStringLiteral("M\u00fcller \u20ac");
    QTest::newRow("windows-1252") << QByteArray("Vendor_Name = M\xfcller \x80\n") << name;
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFVendor_Name = ") + name.toUtf8() + "\n" << name;
    // The byte order mark says little-endian, and utf16() delivers the host's byte order, so this
    // row relies on a little-endian host. Each code unit takes two bytes, hence the size times 2.
    QByteArray le("\xFF\xFE");
    const QString line = QStringLiteral("Vendor_Name = ") + name + u'\n';
    le.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    QTest::newRow("utf-16le bom") << le << name;
}

void TestGsdReader::textEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, vendor);
    QCOMPARE(decodeGsd(bytes).Vendor_Name, vendor);
}

// ------------------------------------------------------------------ modules

void TestGsdReader::moduleDataBytes_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");

    // In the short identifier format the low four bits hold the count minus one and bits 4 and 5
    // the direction: 0x17 is 7 + 1 = 8 bytes of input, 0x27 the same as output, and 0x31 sets both
    // directions with 1 + 1 = 2 bytes each.
    QTest::newRow("0x17 eight inputs") << QByteArray("0x17") << 8 << 0;
    QTest::newRow("0x27 eight outputs") << QByteArray("0x27") << 0 << 8;
    QTest::newRow("0x31 two in two out") << QByteArray("0x31") << 2 << 2;
    // Bit 6 switches the unit from bytes to words: 0x57 is 8 words, so 16 bytes.
    QTest::newRow("0x57 words") << QByteArray("0x57") << 16 << 0;
    QTest::newRow("0x00 nothing") << QByteArray("0x00") << 0 << 0;
    // With bits 4 and 5 clear it is the special format, and the top two bits tell which length
    // bytes follow. 0xC0 announces output and then input: 0x03 is 3 + 1 = 4 output bytes, 0x43 has
    // the word bit set and is 4 words, 8 input bytes.
    QTest::newRow("special out and in") << QByteArray("0xC0,0x03,0x43") << 8 << 4;
    // 0x40 announces an input length only. In 0x83 the top bit does not change the count, so 3 + 1
    // = 4 bytes remain.
    QTest::newRow("special inputs") << QByteArray("0x40,0x83") << 4 << 0;
    // 0x81 announces one output length and one maker byte. 0x41 is 2 words, 4 output bytes; 0x05
    // is skipped as the maker byte; 0x10 is then a new identifier with 1 input byte. Without the
    // skip, 0x05 would itself be read as an identifier.
    QTest::newRow("special outputs, words, maker byte")
        << QByteArray("0x81,0x41,0x05,0x10") << 1 << 4;
    QTest::newRow("maker bytes skipped") << QByteArray("0x04,1,2,3,4,0x20") << 0 << 1;
    QTest::newRow("several identifiers") << QByteArray("0x10,0x20,0x13") << 5 << 1;
    // The input length byte is absent, so the part already read counts and the rest is 0.
    QTest::newRow("special truncated") << QByteArray("0xC0,0x03") << 0 << 4;
    // Fifteen maker bytes are announced and only one is there. The skip must stop at the end of
    // the list, and 0x10 is consumed as a maker byte rather than counted as input.
    QTest::newRow("maker count past the end") << QByteArray("0x0F,0x10") << 0 << 0;
}

void TestGsdReader::moduleDataBytes()
{
    QFETCH(QByteArray, config);
    QFETCH(int, in);
    QFETCH(int, out);
    TGSD_File g = decodeGsd("Module = \"m\" " + config + "\nEndModule\n");
    QCOMPARE(g.Modules_List.size(), 1);
    QCOMPARE(g.Modules_List[0].Byte_In(), in);
    QCOMPARE(g.Modules_List[0].Byte_Out(), out);

    // The same module is plugged twice, so the totals must be twice its own bytes; they come from
    // the selected modules, not from the file's list.
    g.Selected_Modules = {g.Modules_List[0], g.Modules_List[0]};
    QCOMPARE(g.Byte_In_Used(), 2 * in);
    QCOMPARE(g.Byte_Out_Used(), 2 * out);
}

void TestGsdReader::modulePass()
{
    const TGSD_File g = decodeGsd(R"(
Module = "8 DI ; with comment" 0x17 ; comment
4711
EndModule
Module="Second"0x20,\
   0x10
Module = "nested start is ignored" 0x30
EndModule
Module = no quotes 0x11
EndModule
EndModule
Module "no equals sign" 0x10
EndModule
Module = "never ended" 0x10
)");
    // Three modules are stored. The start inside "Second" is ignored, the stray EndModule does
    // nothing, the line without an equals sign opens no module, and the last module is dropped
    // because its EndModule never comes.
    QCOMPARE(g.Modules_List.size(), 3);
    const TModule& a = g.Modules_List[0];
    QCOMPARE(a.Mod_Name, QStringLiteral("8 DI"));  // the comment cut takes the rest of the name
    // The cut at the semicolon also removes the closing quote and the 0x17 after it, so no
    // configuration is left.
    QCOMPARE(a.Len_Config, 0);

    const TGSD_File h = decodeGsd("Module = \"8 DI\" 0x17\n4711\nEndModule\n");
    QCOMPARE(h.Modules_List.size(), 1);
    QCOMPARE(h.Modules_List[0].Mod_Name, QStringLiteral("8 DI"));
    // The reference is the module's position in the file, counted from 1. The 4711 on the line
    // after the start is not used.
    QCOMPARE(h.Modules_List[0].Module_Reference, 1);
    QCOMPARE(h.Modules_List[0].Byte_In(), 8);
    QCOMPARE(h.Modules_List[0].Byte_Out(), 0);

    const TModule& b = g.Modules_List[1];
    QCOMPARE(b.Mod_Name, QStringLiteral("Second"));
    QCOMPARE(b.Module_Reference, 2);
    QCOMPARE(b.Len_Config, 2);
    // No blank is needed between the closing quote and the first byte, and the continued line adds
    // its byte to the same list.
    QCOMPARE(int(b.Config[0]), 0x20);
    QCOMPARE(int(b.Config[1]), 0x10);

    const TModule& c = g.Modules_List[2];
    QCOMPARE(c.Mod_Name, QString());
    QCOMPARE(c.Module_Reference, 3);
    QCOMPARE(c.Len_Config, 0);  // "no quotes 0x11" is not a byte list
}

// MODULE opens a module only as a whole keyword: the text before "=",
// trimmed. A Module_Reference line at the top level (a real file has one)
// must not swallow the module after it.
void TestGsdReader::moduleKeywordIsWhole()
{
    const TGSD_File g = decodeGsd(R"(
Ident_Number = 0x1234
Module_Reference=0x002A
Modul_Offset = 1
Modules = "not a module" 0x10
Module="Servo,A0,DO,DI1,DI2" 0x22,0x20,0x20,0x10,0x10
1
EndModule
MODULE   = "upper" 0x10
EndModule
)");
    // Four lines above begin with the letters of the keyword or come close to it, yet only the two
    // real starts count. The commas inside the quoted name must not be taken for the byte list
    // either.
    QCOMPARE(g.Modules_List.size(), 2);
    QCOMPARE(g.Modules_List[0].Mod_Name, QStringLiteral("Servo,A0,DO,DI1,DI2"));
    QCOMPARE(g.Modules_List[0].Byte_Out(), 5);
    QCOMPARE(g.Modules_List[0].Byte_In(), 2);
    QCOMPARE(g.Modules_List[1].Mod_Name, QStringLiteral("upper"));
}

void TestGsdReader::notAGsdFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("gsd");
    QTest::newRow("empty") << QByteArray() << false;
    // The explicit length 13 keeps the zero bytes, at which the constructor would otherwise stop.
    // The literal is split after \x7f because the E that follows is a hex digit and would be read
    // as part of the escape.
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\x00", 13) << false;
    QTest::newRow("text without ident number")
        << QByteArray("Vendor_Name = \"x\"\nModule = \"m\" 0x10\nEndModule\n") << false;
    QTest::newRow("ident number only in a comment") << QByteArray("; Ident_Number = 0x1234\n") << false;
    QTest::newRow("ident number") << QByteArray("#Profibus_DP\nIdent_Number = 0x1234\n") << true;
    QTest::newRow("ident number in lower case") << QByteArray("ident_number=1\n") << true;
    // Only the keyword decides. Its value may be unusable, in which case the number itself reads
    // as 0.
    QTest::newRow("ident number not a number") << QByteArray("Ident_Number = abc\n") << true;
    QTest::newRow("ident number continued") << QByteArray("Ident_\\\nNumber = 1\n") << true;
}

void TestGsdReader::notAGsdFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, gsd);
    QCOMPARE(decodeGsd(bytes).identNumberFound, gsd);
    // A second decode starts afresh.
    TGSD_File g = decodeGsd("Ident_Number = 1\n");
    // Decoding into an object that has already seen an Ident_Number must reset the flag, or the
    // rows expecting false would keep the earlier true.
    g.Decode_Bytes(bytes);
    QCOMPARE(g.identNumberFound, gsd);
}

// Definitions are looked up through an index that follows changes of the list.
void TestGsdReader::definitionIndex()
{
    TGSD_File g = decodeGsd(R"(
ExtUserPrmData = 9 "first"
Unsigned8 1 0-255
EndExtUserPrmData
ExtUserPrmData = 9 "second"
Unsigned8 2 0-255
EndExtUserPrmData
ExtUserPrmData = 4 "four"
Unsigned8 4 0-255
EndExtUserPrmData
)");
    // With two definitions of the same number the first in the list is used; parameter texts go
    // the other way and take the last match.
    QCOMPARE(g.Get_ExtUserPrmData(9)->Ext_User_Prm_Data_Name, QStringLiteral("first"));
    QCOMPARE(g.Get_ExtUserPrmData(4)->Ext_User_Prm_Data_Name, QStringLiteral("four"));
    QVERIFY(!g.Get_ExtUserPrmData(5));

    TExtUserPrmData d;
    d.Reference_Number = 9;
    d.Ext_User_Prm_Data_Name = QStringLiteral("new");
    g.ExtUserPrmData_List.prepend(d);
    // Prepending shifts every position by one. An index still holding old positions would now
    // point at the wrong definitions, so it has to notice the change.
    QCOMPARE(g.Get_ExtUserPrmData(9)->Ext_User_Prm_Data_Name, QStringLiteral("new"));
    // The list keeps its length here and only a number inside it changes, so an index that
    // compared nothing but the size would miss it. Number 9 must fall back to "first", which is
    // again the earliest match.
    g.ExtUserPrmData_List[0].Reference_Number = 10;  // changed in place
    QCOMPARE(g.Get_ExtUserPrmData(9)->Ext_User_Prm_Data_Name, QStringLiteral("first"));
    QCOMPARE(g.Get_ExtUserPrmData(10)->Ext_User_Prm_Data_Name, QStringLiteral("new"));
    g.ExtUserPrmData_List.removeFirst();
    QVERIFY(!g.Get_ExtUserPrmData(10));

    // A copy has its own list and finds its own definitions.
    const TGSD_File copy = g;
    g.ExtUserPrmData_List.clear();
    QVERIFY(!g.Get_ExtUserPrmData(4));
    QCOMPARE(copy.Get_ExtUserPrmData(4)->Ext_User_Prm_Data_Name, QStringLiteral("four"));
}

void TestGsdReader::moduleParameters()
{
    const TGSD_File g = decodeGsd(kDefinitions + R"(
Module = "with parameters" 0x10
Ext_Module_Prm_Data_Len = 6
Ext_User_Prm_Data_Const(0) = 0x01,0x02,0x03,0xFF
Ext_User_Prm_Data_Ref(1) = 3
Ext_User_Prm_Data_Ref(3) = 6
Ext_User_Prm_Data_Ref(5) = 99
Ext_User_Prm_Data_Const(5) = 0x55,0x66
EndModule
Module = "no parameters" 0x20
EndModule
)");
    QCOMPARE(g.Modules_List.size(), 2);
    const TModule& m = g.Modules_List[0];
    // The length 6 limits the working copy but not the constants: the second constant line puts
    // 0x66 at index 6, which stays in Const and reads 0 in Modify.
    QCOMPARE(m.Ext_Module_Prm_Data_Len, 6);
    // Word 0x1234 at 1, bit 0 of byte 3 cleared; the reference to an unknown
    // definition stays in the list and is not applied.
    QCOMPARE(prmBytes(m.Ext_User_Prm_Data_Const, 7), (QList<int>{0x01, 0x12, 0x34, 0xFE, 0, 0x55, 0x66}));
    QCOMPARE(prmBytes(m.Ext_User_Prm_Data_Modify, 7), (QList<int>{0x01, 0x12, 0x34, 0xFE, 0, 0x55, 0}));
    QCOMPARE(m.List_TExt_User_Prm_Data_Ref.size(), 3);
    // A module keeps a reference with no definition, whereas the slave's list drops it, as
    // slaveDefaults verifies. Code that walks a module's references must expect a null definition.
    QCOMPARE(m.List_TExt_User_Prm_Data_Ref[2].Ref_Prm_Data, 99);
    // Module references do not reach the slave.
    QCOMPARE(g.List_TExt_User_Prm_Data_Ref.size(), 0);
    QCOMPARE(g.Len_Ext_Prm_Data_Const, 0);
}

// ------------------------------------------------------------------ texts

void TestGsdReader::prmTexts()
{
    const TGSD_File g = decodeGsd(R"(
PrmText = 7 ; comment
Text(0) = "  off  "
Text(1) = "on" ; comment
Text(0x2) = "two ; with semicolon"
Text(1) = "on again"
Text(3)
EndPrmText
Text(9) = "outside a list"
PrmText = 8
Text(1) = "other list"
EndPrmText
PrmText = 7
Text(1) = "later list"
EndPrmText
PrmText = 9
Text(1) = "never ended"
)");
    QCOMPARE(g.PrmList_List.size(), 3);
    const TPrmText& t = g.PrmList_List[0];
    QCOMPARE(t.Reference_Number, 7);
    // Every Text line inside the list is stored, including both entries for value 1 and the one
    // without an equals sign, which gets an empty text.
    QCOMPARE(t.ListPrmTextValue.size(), 5);
    QCOMPARE(t.ListPrmTextValue[0].Prm_Data_Text, QStringLiteral("off"));
    QCOMPARE(t.ListPrmTextValue[2].Prm_Data_Value, 2);
    // Here a semicolon inside quotes belongs to the text, unlike on a Module line, where it starts
    // a comment.
    QCOMPARE(t.ListPrmTextValue[2].Prm_Data_Text, QStringLiteral("two ; with semicolon"));
    QCOMPARE(t.ListPrmTextValue[4].Prm_Data_Value, 3);
    QCOMPARE(t.ListPrmTextValue[4].Prm_Data_Text, QString());

    QCOMPARE(g.Get_PrmText(7, 0), QStringLiteral("off"));
    // Three entries match: "on" and "on again" in the first list numbered 7, and "later list" in
    // the second. The search therefore covers all lists with that number and does not stop at the
    // first.
    QCOMPARE(g.Get_PrmText(7, 1), QStringLiteral("later list"));  // the last match in file order
    QCOMPARE(g.Get_PrmText(8, 1), QStringLiteral("other list"));
    QCOMPARE(g.Get_PrmText(8, 0), QString());
    // List 9 has no end line and was never stored, so looking it up gives the same empty text as
    // an unknown value.
    QCOMPARE(g.Get_PrmText(9, 1), QString());
    QCOMPARE(g.Get_PrmText(7, 9), QString());
}

// ------------------------------------------------------------------ definitions

void TestGsdReader::definitionValueLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("def");
    QTest::addColumn<qint64>("min");
    QTest::addColumn<qint64>("max");
    QTest::addColumn<QList<int>>("allowed");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");

    // The type column holds the reader's own numbers: 1 for Bit, 2 for BitArea, then 3 to 8 for
    // Signed8, Unsigned8, Signed16, Unsigned16, Signed32 and Unsigned32. The signed type is the
    // odd one of each pair.
    QTest::newRow("unsigned8 range") << QByteArray("UNSIGNED8 0 0-255") << 4 << 0LL << 0LL << 255LL << QList<int>{}
                                     << 0 << 0;
    // A list of values leaves minimum and maximum at -1, and a range leaves the list empty. Since
    // -1 can also be a real limit, as in the "both negative" row, it does not by itself say that
    // there is no range.
    QTest::newRow("unsigned8 allowed")
        << QByteArray("UNSIGNED8 1 1,2,4") << 4 << 1LL << -1LL << -1LL << QList<int>{1, 2, 4} << 0 << 0;
    // A minus at the start of a number is its sign and the next one separates the limits: "-10-10"
    // is -10 to 10, and "-100--1" is -100 to -1.
    QTest::newRow("signed8 negative range")
        << QByteArray("SIGNED8 0 -10-10") << 3 << 0LL << -10LL << 10LL << QList<int>{} << 0 << 0;
    QTest::newRow("signed32 both negative")
        << QByteArray("Signed32 -1 -100--1") << 7 << -1LL << -100LL << -1LL << QList<int>{} << 0 << 0;
    QTest::newRow("single allowed value")
        << QByteArray("Unsigned8 3 3") << 4 << 3LL << -1LL << -1LL << QList<int>{3} << 0 << 0;
    QTest::newRow("no values") << QByteArray("Unsigned8 1") << 4 << 1LL << -1LL << -1LL << QList<int>{} << 0 << 0;
    // Allowed values are limited to a byte whatever the data type, so 256 disappears although it
    // would fit an Unsigned16.
    QTest::newRow("allowed values beyond a byte dropped")
        << QByteArray("Unsigned16 0 0,1,256,2") << 6 << 0LL << -1LL << -1LL << QList<int>{0, 1, 2} << 0 << 0;
    QTest::newRow("tab and comment after the range")
        << QByteArray("Unsigned8 1 1-254 \t ; Default = 1") << 4 << 1LL << 1LL << 254LL << QList<int>{} << 0 << 0;
    QTest::newRow("tab between default and range")
        << QByteArray("Unsigned8\t2\t0-9") << 4 << 2LL << 0LL << 9LL << QList<int>{} << 0 << 0;
    QTest::newRow("hex default and range")
        << QByteArray("Unsigned16 0x1234 0x0-0xFFFF") << 6 << 0x1234LL << 0LL << 0xFFFFLL << QList<int>{} << 0 << 0;
    QTest::newRow("32-bit range") << QByteArray("Unsigned32 5 0-4294967295") << 8 << 5LL << 0LL << 4294967295LL
                                  << QList<int>{} << 0 << 0;
    QTest::newRow("signed16") << QByteArray("Signed16 -2 -300-300") << 5 << -2LL << -300LL << 300LL << QList<int>{}
                              << 0 << 0;
    // A default that cannot be read becomes 0, and the range after it is still taken.
    QTest::newRow("default not a number")
        << QByteArray("Unsigned8 abc 0-3") << 4 << 0LL << 0LL << 3LL << QList<int>{} << 0 << 0;
    // A single bit has equal start and stop positions, so it can be handled like an area one bit
    // wide.
    QTest::newRow("bit") << QByteArray("Bit(3) 1 0-1") << 1 << 1LL << 0LL << 1LL << QList<int>{} << 3 << 3;
    QTest::newRow("bit area") << QByteArray("BitArea(4-6) 5 0-7") << 2 << 5LL << 0LL << 7LL << QList<int>{} << 4
                              << 6;
    // The blanks inside the brackets are accepted, and the allowed values apply to the area's own
    // value, not to the shifted byte.
    QTest::newRow("bit area allowed values")
        << QByteArray("BitArea( 0 - 2 ) 1 1,3,5") << 2 << 1LL << -1LL << -1LL << QList<int>{1, 3, 5} << 0 << 2;
}

void TestGsdReader::definitionValueLines()
{
    QFETCH(QByteArray, line);
    QFETCH(int, type);
    QFETCH(qint64, def);
    QFETCH(qint64, min);
    QFETCH(qint64, max);
    QFETCH(QList<int>, allowed);
    QFETCH(int, start);
    QFETCH(int, stop);

    // The start line is the same for every row and checks on the way that a hex reference number
    // works, the name is trimmed inside its quotes, and the comment is removed.
    const TGSD_File g = decodeGsd("ExtUserPrmData = 0x11 \" Name \" ; comment\n" + line + "\nEndExtUserPrmData\n");
    QCOMPARE(g.ExtUserPrmData_List.size(), 1);
    const TExtUserPrmData& d = g.ExtUserPrmData_List[0];
    QCOMPARE(d.Reference_Number, 0x11);
    QCOMPARE(d.Ext_User_Prm_Data_Name, QStringLiteral("Name"));
    QCOMPARE(d.Data_Type_Value, type);
    QCOMPARE(qint64(d.Default_Value), def);
    QCOMPARE(qint64(d.Min_Value), min);
    QCOMPARE(qint64(d.Max_Value), max);
    QCOMPARE(int(d.Len_Allowed_Values), allowed.size());
    for (int i = 0; i < allowed.size(); ++i)
        QCOMPARE(d.Allowed_Values[size_t(i)], allowed[i]);
    QCOMPARE(int(d.StartBit), start);
    QCOMPARE(int(d.StopBit), stop);
}

void TestGsdReader::definitionFlags()
{
    const TGSD_File g = decodeGsd(R"(
ExtUserPrmData = 1 "flags"
Unsigned8 0 0-1
Prm_Text_Ref = 3 ; texts
Changeable = 0 ; fixed
Visible = 1
EndExtUserPrmData
ExtUserPrmData = 2 "defaults"
Unsigned8 0 0-1
EndExtUserPrmData
ExtUserPrmData = 3 "anything but 0"
Unsigned8 0 0-1
Changeable = no
Visible = 00
EndExtUserPrmData
ExtUserPrmData = 4 "never ended"
Unsigned8 0 0-1
)");
    // Definition 4 lacks its end line and is not stored, which the null lookup below confirms.
    QCOMPARE(g.ExtUserPrmData_List.size(), 3);
    const TExtUserPrmData& a = g.ExtUserPrmData_List[0];
    QCOMPARE(a.Prm_Text_Ref, 3);
    QCOMPARE(a.Changeable, false);
    QCOMPARE(a.Visible, true);
    const TExtUserPrmData& b = g.ExtUserPrmData_List[1];
    // Flags that are not mentioned are false, so a definition without these lines is neither
    // changeable nor visible.
    QCOMPARE(b.Prm_Text_Ref, 0);
    QCOMPARE(b.Changeable, false);
    QCOMPARE(b.Visible, false);
    const TExtUserPrmData& c = g.ExtUserPrmData_List[2];
    // The test is on the text, not the number: only a plain "0" means false. "no" gives true, and
    // so does "00", although its value is zero.
    QCOMPARE(c.Changeable, true);
    QCOMPARE(c.Visible, true);
    QVERIFY(g.Get_ExtUserPrmData(4) == nullptr);
    // The lookup returns the address of the list's own element and not a copy, so changes of the
    // list can invalidate the pointer.
    QCOMPARE(g.Get_ExtUserPrmData(2), &g.ExtUserPrmData_List[1]);
}

// ------------------------------------------------------------------ defaults

void TestGsdReader::slaveDefaults_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QList<int>>("bytes");

    QTest::newRow("bit") << QByteArray("Ext_User_Prm_Data_Ref(0) = 1") << QList<int>{0x04};
    QTest::newRow("bit area") << QByteArray("Ext_User_Prm_Data_Ref(0) = 2") << QList<int>{0x50};
    // The default 1 at bit 2 gives 0x04 and 5 at bits 4 to 6 gives 0x50; both must survive in the
    // shared byte, so each write may only touch its own bits.
    QTest::newRow("bits share a byte")
        << QByteArray("Ext_User_Prm_Data_Ref(0) = 1\nExt_User_Prm_Data_Ref(0) = 2") << QList<int>{0x54};
    QTest::newRow("16-bit big-endian at 2")
        << QByteArray("Ext_User_Prm_Data_Ref(2) = 3") << QList<int>{0, 0, 0x12, 0x34};
    QTest::newRow("32-bit big-endian at 1")
        << QByteArray("Ext_User_Prm_Data_Ref(1) = 4") << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("signed8 -1") << QByteArray("Ext_User_Prm_Data_Ref(0) = 5") << QList<int>{0xFF};
    QTest::newRow("signed16 -2") << QByteArray("Ext_User_Prm_Data_Ref(0) = 7") << QList<int>{0xFF, 0xFE};
    QTest::newRow("default 0 clears a constant bit")
        << QByteArray("User_Prm_Data = 0xFF\nExt_User_Prm_Data_Ref(0) = 6") << QList<int>{0xFE};
    // The area is cleared before the default goes in: 0xFF without bits 4 to 6 is 0x8F, and 5
    // shifted by 4 adds 0x50, which makes 0xDF. Merely setting bits would leave 0xFF.
    QTest::newRow("bit area replaces constant bits")
        << QByteArray("User_Prm_Data = 0xFF\nExt_User_Prm_Data_Ref(0) = 2") << QList<int>{0xDF};
    QTest::newRow("constant at an offset") << QByteArray("Ext_User_Prm_Data_Const(3) = 1,2")
                                           << QList<int>{0, 0, 0, 1, 2};
    QTest::newRow("constant then word")
        << QByteArray("Ext_User_Prm_Data_Const(0) = 9,9,9,9\nExt_User_Prm_Data_Ref(1) = 3")
        << QList<int>{9, 0x12, 0x34, 9};
    // The unknown reference at offset 4 must not stretch the data to five bytes; only the bit at
    // offset 0 counts.
    QTest::newRow("reference without definition")
        << QByteArray("Ext_User_Prm_Data_Ref(4) = 99\nExt_User_Prm_Data_Ref(0) = 1") << QList<int>{0x04};
    // Definition 8 has no type and writes no value, yet the byte it refers to is counted: offset 2
    // gives a length of 3.
    QTest::newRow("definition without type extends by one")
        << QByteArray("Ext_User_Prm_Data_Ref(2) = 8") << QList<int>{0, 0, 0};
    // The word at 5 would need seven bytes. The stated maximum of 4 wins, and what remains in
    // front of the word is zeros.
    QTest::newRow("cut to the maximum length")
        << QByteArray("Max_User_Prm_Data_Len = 4\nExt_User_Prm_Data_Ref(5) = 3") << QList<int>{0, 0, 0, 0};
    // The maximum only shortens: a value of 10 does not pad the single byte that is needed.
    QTest::newRow("maximum length larger than needed")
        << QByteArray("Max_User_Prm_Data_Len = 10\nExt_User_Prm_Data_Ref(0) = 1") << QList<int>{4};
    QTest::newRow("references inside a module are not the slave's")
        << QByteArray("Module = \"m\" 0x10\nExt_User_Prm_Data_Ref(0) = 1\nEndModule") << QList<int>{};
}

void TestGsdReader::slaveDefaults()
{
    QFETCH(QByteArray, lines);
    QFETCH(QList<int>, bytes);
    // The definitions come after the lines that refer to them, so a reference cannot be resolved
    // at the moment it is read.
    const TGSD_File g = decodeGsd(lines + "\n" + kDefinitions);
    QCOMPARE(g.Len_Ext_Prm_Data_Const, bytes.size());
    QCOMPARE(prmBytes(g.Arr_Ext_Prm_Data_Const, g.Len_Ext_Prm_Data_Const), bytes);
    // The working copy starts as the constants up to the used length and zeros up to the capacity,
    // so no leftover bytes lie beyond the length.
    QCOMPARE(prmBytes(g.Arr_Ext_Prm_Data_Modify, kGsdPrmCapacity),
             prmBytes(g.Arr_Ext_Prm_Data_Const, g.Len_Ext_Prm_Data_Const)
                 + QList<int>(kGsdPrmCapacity - g.Len_Ext_Prm_Data_Const, 0));
    for (const TExt_User_Prm_Data_Ref& r : g.List_TExt_User_Prm_Data_Ref)
        QVERIFY(g.Get_ExtUserPrmData(r.Ref_Prm_Data) != nullptr);
    QVERIFY(g.warnings.isEmpty());
}

// ------------------------------------------------------------------ values

void TestGsdReader::maskedValues_data()
{
    QTest::addColumn<QByteArray>("valueLine");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("initial");  // byte at offset before the write (the rest is 0)
    QTest::addColumn<qint64>("write");
    QTest::addColumn<QList<int>>("bytes");  // bytes from offset after the write
    QTest::addColumn<qint64>("read");

    QTest::newRow("bit area set 3") << QByteArray("BitArea(4-6) 5 0-7") << 0 << 0x50 << 3LL << QList<int>{0x30}
                                    << 3LL;
    // The area has three bits, so 9 (binary 1001) is cut to 1. The other bits of 0x8F stay: 0x8F
    // plus 0x10 is 0x9F.
    QTest::newRow("bit area value wider than the mask")
        << QByteArray("BitArea(4-6) 0 0-7") << 0 << 0x8F << 9LL << QList<int>{0x9F} << 1LL;
    // When the stop lies below the start, just the start bit is used: 3 is cut to 1 and lands at
    // bit 6, giving 0x40.
    QTest::newRow("bit area reversed is one bit")
        << QByteArray("BitArea(6-4) 0 0-1") << 0 << 0 << 3LL << QList<int>{0x40} << 1LL;
    // The mask never exceeds one byte, so 0x1FF writes 0xFF and the neighbouring byte is not
    // touched.
    QTest::newRow("bit area wider than a byte is eight bits")
        << QByteArray("BitArea(0-15) 0 0-255") << 0 << 0 << 0x1FFLL << QList<int>{0xFF} << 255LL;
    QTest::newRow("bit set") << QByteArray("Bit(7) 0 0-1") << 1 << 0x01 << 1LL << QList<int>{0x81} << 1LL;
    // The 2 does not set the bit: its lowest bit is 0, so bit 0 is cleared and reads back as 0.
    QTest::newRow("bit clear") << QByteArray("Bit(0) 0 0-1") << 1 << 0xFF << 2LL << QList<int>{0xFE} << 0LL;
    QTest::newRow("bit beyond a byte writes nothing")
        << QByteArray("Bit(9) 0 0-1") << 0 << 0x5A << 1LL << QList<int>{0x5A} << 0LL;
    // Reading returns the raw bits: -1 is stored as 0xFF and comes back as 255. Callers that show
    // signed parameters have to extend the sign themselves, as with the 16-bit and 32-bit rows
    // below.
    QTest::newRow("signed8 reads without sign") << QByteArray("Signed8 0 -128-127") << 0 << 0 << -1LL
                                                << QList<int>{0xFF} << 255LL;
    QTest::newRow("unsigned16 low 16 bits")
        << QByteArray("Unsigned16 0 0-65535") << 2 << 0 << 0x12345LL << QList<int>{0x23, 0x45} << 0x2345LL;
    QTest::newRow("signed16 reads without sign")
        << QByteArray("Signed16 0 -5-5") << 0 << 0 << -2LL << QList<int>{0xFF, 0xFE} << 65534LL;
    QTest::newRow("unsigned32 low 32 bits")
        << QByteArray("Unsigned32 0 0-1") << 1 << 0 << 0x100000001LL << QList<int>{0, 0, 0, 1} << 1LL;
    QTest::newRow("signed32 reads without sign")
        << QByteArray("Signed32 0 -5-5") << 0 << 0 << -1LL << QList<int>{0xFF, 0xFF, 0xFF, 0xFF} << 4294967295LL;
    // Four bytes below the capacity is the last offset at which a 32-bit value still fits;
    // valuesOutsideTheArray covers the next one. The subtraction binds tighter than the stream
    // operators, so the offset needs no brackets.
    QTest::newRow("unsigned32 at the last offset")
        << QByteArray("Unsigned32 0 0-1") << kGsdPrmCapacity - 4 << 0 << 0x0A0B0C0DLL
        << QList<int>{0x0A, 0x0B, 0x0C, 0x0D} << 0x0A0B0C0DLL;
}

void TestGsdReader::maskedValues()
{
    QFETCH(QByteArray, valueLine);
    QFETCH(int, offset);
    QFETCH(int, initial);
    QFETCH(qint64, write);
    QFETCH(QList<int>, bytes);
    QFETCH(qint64, read);

    TGSD_File g = decodeGsd("ExtUserPrmData = 1 \"p\"\n" + valueLine + "\nEndExtUserPrmData\n"
                            "Module = \"m\" 0x10\nEndModule\n");
    QCOMPARE(g.ExtUserPrmData_List.size(), 1);
    const TExtUserPrmData d = g.ExtUserPrmData_List[0];
    const TExt_User_Prm_Data_Ref r{offset, 1};

    // Slave bytes.
    g.Arr_Ext_Prm_Data_Modify.fill(0);
    g.Arr_Ext_Prm_Data_Modify[size_t(offset)] = uint8_t(initial);
    g.Set_Value_User_Prm_Modify(write, r, d);
    // Only the bytes from the offset onwards are compared; the check two lines below makes sure
    // that the bytes in front of it are still zero.
    QCOMPARE(prmBytes(g.Arr_Ext_Prm_Data_Modify, offset + bytes.size()).mid(offset), bytes);
    QCOMPARE(qint64(g.Get_Value_User_Prm_Modify(r, d)), read);
    QCOMPARE(prmBytes(g.Arr_Ext_Prm_Data_Modify, offset), QList<int>(offset, 0));

    // Module bytes: the same rules on the module's working copy.
    TModule m = *g.Copy_Module(0);
    m.Ext_User_Prm_Data_Modify[size_t(offset)] = uint8_t(initial);
    g.Set_Value_Prm_Modify(write, m, r, d);
    QCOMPARE(prmBytes(m.Ext_User_Prm_Data_Modify, offset + bytes.size()).mid(offset), bytes);
    QCOMPARE(qint64(g.Get_Value_Prm_Modify(m, r, d)), read);
    // Writing a value must not alter the constants, which hold the state decoded from the file.
    QCOMPARE(prmBytes(m.Ext_User_Prm_Data_Const, kGsdPrmCapacity), QList<int>(kGsdPrmCapacity, 0));
}

void TestGsdReader::valuesOutsideTheArray()
{
    TGSD_File g = decodeGsd(kDefinitions);
    const TExtUserPrmData& word = *g.Get_ExtUserPrmData(4);  // 32-bit
    // One byte too far, just past the end, negative, and large enough that careless offset
    // arithmetic could overflow. At capacity minus 3 three of the four bytes would fit, yet
    // nothing may be written: a value goes in whole or not at all.
    for (int offset : {kGsdPrmCapacity - 3, kGsdPrmCapacity, -1, 1 << 30}) {
        // The fill pattern is not zero, so a stray zero byte would be noticed too, and the read
        // result 0 cannot stem from the array contents.
        g.Arr_Ext_Prm_Data_Modify.fill(0x77);
        const TExt_User_Prm_Data_Ref r{offset, 4};
        g.Set_Value_User_Prm_Modify(0x01020304, r, word);
        QCOMPARE(qint64(g.Get_Value_User_Prm_Modify(r, word)), 0LL);
        QCOMPARE(prmBytes(g.Arr_Ext_Prm_Data_Modify, kGsdPrmCapacity), QList<int>(kGsdPrmCapacity, 0x77));
    }
}

void TestGsdReader::moveModule_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");

    // The target is the module's final index after removal: A leaves position 0, the others move
    // up, and A is inserted at 3, giving BCDAE.
    QTest::newRow("forward") << 0 << 3 << "BCDAE";
    QTest::newRow("backward") << 3 << 0 << "DABCE";
    QTest::newRow("neighbours") << 1 << 2 << "ACBDE";
    QTest::newRow("to the end") << 1 << 4 << "ACDEB";
    QTest::newRow("same place") << 2 << 2 << "ABCDE";
    // Valid indices are 0 to 4 for five modules. If either index is outside, the call leaves the
    // order as it is and does not clamp to the nearest end.
    QTest::newRow("from outside") << 5 << 0 << "ABCDE";
    QTest::newRow("to outside") << 0 << 5 << "ABCDE";
    QTest::newRow("negative") << -1 << 0 << "ABCDE";
}

void TestGsdReader::moveModule()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    TGSD_File g;
    for (QChar c : QStringLiteral("ABCDE")) {
        TModule m;
        m.Mod_Name = c;
        g.Selected_Modules.append(m);
    }
    g.Move_Module(from, to);
    QString got;
    for (const TModule& m : g.Selected_Modules)
        got += m.Mod_Name;
    QCOMPARE(got, order);
}

void TestGsdReader::copyAndLookups()
{
    const TGSD_File g = decodeGsd(kDefinitions + R"(
Module = "A" 0x10
Ext_Module_Prm_Data_Len = 2
Ext_User_Prm_Data_Ref(0) = 3
EndModule
Module = "B" 0x20,0x21
EndModule
)");
    // References count from 1 and indices from 0, so the result is one lower than the argument; -1
    // means no such module.
    QCOMPARE(g.Get_Index_from_RefNum(1), 0);
    QCOMPARE(g.Get_Index_from_RefNum(2), 1);
    QCOMPARE(g.Get_Index_from_RefNum(3), -1);
    QCOMPARE(g.Get_Index_from_RefNum(-1), -1);

    QVERIFY(!g.Copy_Module(-1));
    QVERIFY(!g.Copy_Module(2));
    std::optional<TModule> c = g.Copy_Module(0);
    QVERIFY(c);
    QCOMPARE(c->Mod_Name, QStringLiteral("A"));
    QCOMPARE(c->Module_Reference, 1);
    QCOMPARE(c->List_TExt_User_Prm_Data_Ref.size(), 1);
    QCOMPARE(prmBytes(c->Ext_User_Prm_Data_Modify, 2), (QList<int>{0x12, 0x34}));
    // The copy is independent of the file's module.
    c->Ext_User_Prm_Data_Modify[0] = 0;
    c->List_TExt_User_Prm_Data_Ref.clear();
    QCOMPARE(int(g.Modules_List[0].Ext_User_Prm_Data_Modify[0]), 0x12);
    QCOMPARE(g.Modules_List[0].List_TExt_User_Prm_Data_Ref.size(), 1);
}

// ------------------------------------------------------------------ capacities

void TestGsdReader::capacities()
{
    // Index i holds i modulo 200, so every entry is a valid byte and the position can be told from
    // the value: index 199 holds 199, index 200 starts again at 0.
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += QByteArray::number(i % 200) + ",";
    QByteArray config;
    for (int i = 0; i < 25; ++i)
        config += "0x10,";
    QByteArray values;
    for (int i = 0; i < 20; ++i)
        values += QByteArray::number(i) + ",";

    // The numbers at the right are the line numbers expected in the warnings. Adding or removing a
    // line in this text means adapting the list at the end of the test.
    const QByteArray file = "Vendor_Name = v\n"                                  // 1
                            "Ext_User_Prm_Data_Const(240) = 1,2,3,4,5,6,7,8\n"   // 2
                            "Ext_User_Prm_Data_Ref(244) = 3\n"                   // 3
                            "Ext_User_Prm_Data_Const(-2) = 9,9,9\n"              // 4
                            "Module = \"big\" " + config + "\n"                  // 5
                            "Ext_Module_Prm_Data_Len = 300\n"                    // 6
                            "Ext_User_Prm_Data_Const(0) = " + many + "\n"        // 7
                            "Ext_User_Prm_Data_Ref(244) = 3\n"                   // 8
                            "EndModule\n"                                        // 9
                            "ExtUserPrmData = 3 \"word\"\n"                      // 10
                            "Unsigned16 0x1234 0-65535\n"                        // 11
                            "EndExtUserPrmData\n"                                // 12
                            "ExtUserPrmData = 4 \"many values\"\n"               // 13
                            "Unsigned8 0 " + values + "\n"                       // 14
                            "EndExtUserPrmData\n";                               // 15
    const TGSD_File g = decodeGsd(file, QStringLiteral("big.gsd"));

    QCOMPARE(g.Len_Ext_Prm_Data_Const, kGsdPrmCapacity);
    // Of the eight bytes from offset 240 only five fit, which puts the last valid index at 244.
    // The word reference at 244 would need 245 as well and is dropped whole, so the 5 there is not
    // replaced by 0x12.
    QCOMPARE(prmBytes(g.Arr_Ext_Prm_Data_Const, kGsdPrmCapacity).mid(240), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(int(g.Arr_Ext_Prm_Data_Const[0]), 9);  // of offsets -2 … 0 only 0 is kept
    QCOMPARE(g.Modules_List.size(), 1);
    const TModule& m = g.Modules_List[0];
    QCOMPARE(m.Len_Config, kGsdConfigCapacity);
    QCOMPARE(m.Byte_In(), kGsdConfigCapacity);
    QCOMPARE(m.Ext_Module_Prm_Data_Len, kGsdPrmCapacity);
    QCOMPARE(int(m.Ext_User_Prm_Data_Const[199]), 199);
    QCOMPARE(int(m.Ext_User_Prm_Data_Const[200]), 0);
    // 244 modulo 200 is 44, so the last slot still comes from the list, and the module's word
    // reference at that offset has not written half a value.
    QCOMPARE(int(m.Ext_User_Prm_Data_Const[244]), 44);
    const TExtUserPrmData& d = g.ExtUserPrmData_List[1];
    // The length is cut together with the values, so a loop over Len_Allowed_Values stays inside
    // the array.
    QCOMPARE(int(d.Len_Allowed_Values), kGsdAllowedCapacity);
    QCOMPARE(d.Allowed_Values[15], 15);

    // One warning per drop, each naming the file and the line.
    QList<int> lines;
    for (const GsdWarning& w : g.warnings) {
        QCOMPARE(w.file, QStringLiteral("big.gsd"));
        QVERIFY(!w.message.isEmpty());
        lines.append(w.line);
    }
    std::sort(lines.begin(), lines.end());
    QCOMPARE(lines, (QList<int>{2, 3, 4, 5, 6, 7, 7, 8, 14}));
}

void TestGsdReader::stringGsd()
{
    // The cut is at the first semicolon and takes everything after it, including the second one;
    // trimming comes afterwards, so the blank before the comment goes too.
    QCOMPARE(TGSD_File::Get_String_GSD(QStringLiteral("  Module = \"x\" 0x10 ; c ; d ")),
             QStringLiteral("Module = \"x\" 0x10"));
    // A line holding nothing but a comment becomes an empty text.
    QCOMPARE(TGSD_File::Get_String_GSD(QStringLiteral(" ; only a comment")), QString());
    QCOMPARE(TGSD_File::Get_String_GSD(QStringLiteral("\tEndModule\t")), QStringLiteral("EndModule"));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestGsdReader)
#include "tst_reader.moc"
