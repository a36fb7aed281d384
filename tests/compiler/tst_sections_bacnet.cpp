// The BACnet converter: device block (BACnet/IP and MS/TP), object table,
// descriptions and broadcast distribution table of the image at 0x4F700.
// Expected bytes are put together here from the layouts.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "compiler/bacnet.h"
#include "compiler/bankdump.h"
#include "compiler/compiler.h"
#include "helper_config.h"
#include "generators/bacnetmap.h"
#include "generators/generatedfile.h"

using namespace bank;

namespace {

// Keys that each compiling test starts from. The test adds its own pairs with +, so only the
// BACnet settings under test show up in its body. The loop fills the four bytes of address, mask
// and gateway; bacnetIp() expects them at offset 40 as 10 four times, 255 four times and 1 four
// times.
Keys ethernetKeys()
{
    Keys k{{"Profi_ID", "2"}, {"Profi_Baud", "7"}, {"Eth_EN_GAT", "1"}};
    for (int i = 1; i <= 4; ++i)
        k << qMakePair(QStringLiteral("Eth_IP%1").arg(i), QStringLiteral("10"))
          << qMakePair(QStringLiteral("Eth_SM%1").arg(i), QStringLiteral("255"))
          << qMakePair(QStringLiteral("Eth_GAT%1").arg(i), QStringLiteral("1"));
    return k;
}

// Values are strings so that a test can pass empty or malformed text, such as "four" for a
// position. All eight go through one arg() call, so a percent sign in a value is not expanded
// again. Nothing is XML-escaped: keep quotes, & and < out of the arguments.
QString objectRow(const QString& type, const QString& unit, const QString& id, const QString& pos, const QString& bit,
                  const QString& len, const QString& swap, const QString& mnemonic)
{
    return QStringLiteral("<row Data_Type=\"%1\" Eng_Unit=\"%2\" ID_PROFIBUS=\"%3\" Position=\"%4\" Bit=\"%5\" "
                          "Length=\"%6\" Swap=\"%7\" Mnemonic=\"%8\"/>")
        .arg(type, unit, id, pos, bit, len, swap, mnemonic);
}

void writeObjects(const ConfigFolder& c, const QString& read, const QString& write)
{
    writeText(c.path("BACnet_SetAccess.xml"), "<BACnet_to_Modbus><BACnet_in_Read>" + read +
                                                  "</BACnet_in_Read><BACnet_in_Write>" + write +
                                                  "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.201-->");
}

void writeBdt(const ConfigFolder& c, const QString& rows)
{
    writeText(c.path("BACnet_BDT.xml"), "<BACnet_BDT>" + rows + "</BACnet_BDT><!--SW_VERSION = 1.201-->");
}

QString bdtRow(const QString& enable, const QString& ip, const QString& mask, const QString& port)
{
    return QStringLiteral("<row Enable=\"%1\" IP_Address=\"%2\" SubNet_Mask=\"%3\" Port=\"%4\" Mnemonic=\"\"/>")
        .arg(enable, ip, mask, port);
}

// Builds one 16-byte object record: position in bytes 0-3, unit 4-5, length 6, flags 7,
// description address 8-11, instance 12-13, bit 14, slave 15. In flags, bit 0 marks a write object
// and bit 1 a swapped one, so 2 is a swapped read and 1 a plain write.
QByteArray object(quint32 position, int unit, int length, int flags, quint32 desc, int instance, int bit, int id)
{
    return le32(position) + le16(unit) + bytes({length, flags}) + le32(desc) + le16(instance) + bytes({bit, id});
}

// Pads a short list with zeros to nine 32-bit counts, 36 bytes in all. At offset 132 they
// therefore end at 168, where the IP device instance begins. Entries after the ninth are ignored.
QByteArray counts(const QList<int>& n)  // 9 counts
{
    QByteArray b;
    for (int i = 0; i < 9; ++i)
        b += le32(i < n.size() ? n.at(i) : 0);
    return b;
}

}  // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name. The class has no fields, so the tests do not depend on their
// order.
class TestSectionsBacnet : public QObject {
    Q_OBJECT
private slots:
    void bacnetIp();
    void bacnetMstp();
    void distributionTableOnlyWithBbmd();
    void overflowWritesNothing_data();
    void overflowWritesNothing();
    void notANumberStops();
    void dumpOfACraftedImage_data();
    void dumpOfACraftedImage();
    void objectMapShowsTheDeviceInstances();
};

void TestSectionsBacnet::bacnetIp()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), ethernetKeys() + Keys{{"BACnet_Type", "0"},
                                                {"Eth_PORT", "47809"},
                                                {"BACnet_Device_Identifier", "1234"},
                                                {"BACnet_Device_Name", "A very long device name!"},
                                                {"BACnet_EN_BBMD", "1"},
                                                {"BACnet_EN_FDR", "1"}});
    writeObjects(c,
                 objectRow("Binary Input", "95", "3", "0", "5", "", "N", "Alarm") +
                     objectRow("Analog Input", "62", "3", "2", "", "2", "Y", "Temperature sensor 1") +
                     objectRow("ANALOG INPUT", "62", "3", "4", "", "2", "N", "") +
                     objectRow("Unknown type", "0", "3", "6", "", "1", "N", "x"),
                 objectRow("Analog Out", "98", "4", "0", "", "4", "N", "Set") +
                     objectRow("analog out", "98", "4", "4", "", "4", "N", ""));
    writeBdt(c, bdtRow("y", "192.168.1.10", "255.255.255.0", "47808") + bdtRow("N", "10.0.0.300", "abc", "x"));
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 7);
    QVERIFY_OK(r);

    const QByteArray block = expectedBlock({{0, le32(125000)},
                                            {12, le32(9600)},
                                            {40, bytes({10, 10, 10, 10, 255, 255, 255, 255, 1, 1, 1, 1})},
                                            {52, le16(10000) + le16(10001) + le16(10001) + le16(0xC0)},
                                            {60, le32(9600)},
                                            {104, le16(47809)},
                                            {132, counts({2, 2, 1})},
                                            {168, le32(1234)},
                                            {288, counts({})},
                                            {588, QByteArray("A very long devi")},
                                            {604, le32(3)},
                                            {608, le32(0x4F700)},
                                            {620, bytes({2})},
                                            {624, le32(1500000)}});
    const QByteArray bank = c.bin("bank.bin");
    QVERIFY2(bank.left(2048) == block, qPrintable(firstDifference(bank.left(2048), block)));
    QCOMPARE(bank.size(), 2048 + 2560);

    const quint32 base = 0x577F0;
    QByteArray image(67840, '\0');
    image.replace(0, 12, bytes({1, 0}) + le16(47808) + le32(0xC0A8010A) + le32(0xFFFFFF00));
    // Analog inputs (instances 2, 3), analog outputs (5, 6 after the four
    // read rows), the binary input (1); the unknown type is not compiled.
    const QByteArray records = object(2, 62, 2, 2, base + 1, 2, 0, 3) + object(4, 62, 2, 0, base, 3, 0, 3) +
                               object(0, 98, 4, 1, base + 18, 5, 0, 4) + object(4, 98, 4, 1, base, 6, 0, 4) +
                               object(0, 95, 0, 0, base + 22, 1, 5, 3);
    image.replace(256, records.size(), records);
    const QByteArray desc = QByteArray(1, '\0') + QByteArray("Temperature sens") + '\0' + "Set" + '\0' + "Alarm" + '\0';
    image.replace(256 + 16 * 2047, desc.size(), desc);
    const QByteArray actual = c.bin("bank2.bin");
    QVERIFY2(actual == image, qPrintable(firstDifference(actual, image)));
    const std::initializer_list<const char*> imageParts{
        "entry 1 (offset 0): enabled, 192.168.1.10 mask 255.255.255.0 port 47808",
        "instance 2, read, slave 3, position 2, bit 0, length 2, unit 62, swap yes, description 0x577f1 \"Temperature sens\"",
        "instance 5, write, slave 4", "5 object(s)"};
    VERIFY_DUMP(actual, 7, "bank2.bin", imageParts);
    const std::initializer_list<const char*> blockParts{"ANALOG INPUT: 2, ANALOG OUT: 2, BINARY INPUT: 1",
                                                        "\"A very long devi\"", "device instance (IP)      = 1234",
                                                        ": OK"};
    VERIFY_DUMP(bank, 7, "bank.bin", blockParts);
}

void TestSectionsBacnet::bacnetMstp()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), ethernetKeys() + Keys{{"BACnet_Type", "1"},
                                                {"BACnet_Ser_Baudrate", "4"},
                                                {"BACnet_Ser_Parity", "2"},
                                                {"BACnet_Ser_DEV_IDE", "77"},
                                                {"BACnet_Ser_ID", "300"},
                                                {"BACnet_Ser_Max_Info_Frames", "3"},
                                                {"BACnet_Ser_NAME_STA", "mstp"},
                                                {"BACnet_Device_Identifier", "1234"},
                                                {"BACnet_EN_BBMD", "1"},
                                                {"BACnet_Desc_Chars_Limit", "1"}});
    writeObjects(c, objectRow("Analog Value", "1", "3", "8", "", "4", "N", "Twenty characters!!!"), "");
    writeBdt(c, bdtRow("Y", "192.168.1.10", "255.255.255.0", "47808"));
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 7);
    QVERIFY_OK(r);

    const QByteArray block = expectedBlock({{0, le32(125000)},
                                            {12, le32(19200)},
                                            {16, le16(8) + le16(2) + le32(1)},
                                            {40, bytes({10, 10, 10, 10, 255, 255, 255, 255, 1, 1, 1, 1})},
                                            {52, le16(10000) + le16(10001) + le16(10001) + le16(0xC0)},
                                            {60, le32(9600)},
                                            {104, le16(47808)},
                                            {132, counts({})},
                                            {288, counts({0, 0, 0, 1})},  // analog value is type 12
                                            {328, le32(77)},
                                            {332, bytes({44, 1, 3, 0}) + le16(1)},
                                            {588, QByteArray("mstp")},
                                            {608, le32(0x4F700)},
                                            {620, bytes({2})},
                                            {624, le32(1500000)}});
    const QByteArray bank = c.bin("bank.bin");
    QVERIFY2(bank.left(2048) == block, qPrintable(firstDifference(bank.left(2048), block)));

    // No distribution table without BBMD (MS/TP never sets it); 1023 records
    // and descriptions of up to 32 characters.
    QByteArray image(67840, '\0');
    image.replace(256, 16, object(8, 1, 4, 0, 0x537F0 + 1, 1, 0, 3));
    image.replace(256 + 16 * 1023 + 1, 21, QByteArray("Twenty characters!!!") + '\0');
    const QByteArray actual = c.bin("bank2.bin");
    QVERIFY2(actual == image, qPrintable(firstDifference(actual, image)));
}

void TestSectionsBacnet::distributionTableOnlyWithBbmd()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), ethernetKeys() + Keys{{"BACnet_EN_BBMD", "0"}, {"BACnet_EN_FDR", "1"}});
    writeBdt(c, bdtRow("Y", "192.168.1.10", "255.255.255.0", "47808"));
    QVERIFY(CompileConfiguration(c.dir(), 7).ok());
    QCOMPARE(c.bin("bank.bin").mid(604, 4), le32(2));
    QCOMPARE(c.bin("bank2.bin"), QByteArray(67840, '\0'));
}

// Each row goes exactly one past a limit. The error has to name the first row that does not fit,
// counted from 1, together with the limit itself.
void TestSectionsBacnet::overflowWritesNothing_data()
{
    QTest::addColumn<QString>("limitKey");
    QTest::addColumn<int>("objects");
    QTest::addColumn<int>("bdtRows");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("limit");
    QTest::newRow("2048 objects, 16 characters") << "0" << 2048 << 0 << "BACnet_in_Read row 2048" << "2047";
    QTest::newRow("1024 objects, 32 characters") << "1" << 1024 << 0 << "BACnet_in_Read row 1024" << "1023";
    QTest::newRow("11 distribution entries") << "0" << 1 << 11 << "BACnet_BDT.xml, row 11" << "10";
}

void TestSectionsBacnet::overflowWritesNothing()
{
    QFETCH(QString, limitKey);
    QFETCH(int, objects);
    QFETCH(int, bdtRows);
    QFETCH(QString, where);
    QFETCH(QString, limit);
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), ethernetKeys() + Keys{{"BACnet_Desc_Chars_Limit", limitKey}, {"BACnet_EN_BBMD", "1"}});
    QString read;
    for (int i = 0; i < objects; ++i)
        read += objectRow("Analog Input", "0", "3", QString::number(i), "", "2", "N", "");
    writeObjects(c, read, "");
    QString bdt;
    for (int i = 0; i < bdtRows; ++i)
        bdt += bdtRow("Y", "10.0.0.1", "255.255.255.255", "47808");
    writeBdt(c, bdt);
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 7);
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains(where) && errorText(r).contains(limit), qPrintable(errorText(r)));
    QVERIFY(c.binFiles().isEmpty());
}

void TestSectionsBacnet::notANumberStops()
{
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), ethernetKeys());
    writeObjects(c, "", objectRow("Analog Out", "98", "4", "four", "", "4", "N", ""));
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 7);
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains("BACnet_in_Write row 1") && errorText(r).contains("Position"), qPrintable(errorText(r)));
    QVERIFY(c.binFiles().isEmpty());
}

// Every address read from a bank file is checked against the file: a crafted
// bank2.bin once sent the dump before its buffer.
void TestSectionsBacnet::dumpOfACraftedImage_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<int>("size");
    // Taken as a signed 32-bit number this address is -16, so subtracting the image address gives
    // an offset before the buffer.
    QTest::newRow("wraps below the image") << quint32(0xFFFFFFF0) << int(kBacnetImageSize);
    // Less the image address 0x4F700 this leaves 0x80000000, which turns into the lowest negative
    // value if it is put in a signed 32-bit offset.
    QTest::newRow("just below 4 GiB") << quint32(0x8004F700) << int(kBacnetImageSize);
    QTest::newRow("past the end") << quint32(kBacnetImageAddress + kBacnetImageSize + 10) << int(kBacnetImageSize);
    // The 300 bytes still hold the first record, which ends at 272, but the address points to
    // offset 300, the first byte after the data. The check must use the real file size, not the
    // nominal image size.
    QTest::newRow("short file") << quint32(kBacnetImageAddress + 300) << 300;
}

void TestSectionsBacnet::dumpOfACraftedImage()
{
    QFETCH(quint32, address);
    QFETCH(int, size);
    QByteArray image(size, '\0');
    QByteArray record = le32(1) + QByteArray(4, '\1') + le32(address) + QByteArray(4, '\2');
    if (image.size() >= 256 + 16)
        image.replace(256, 16, record);
    const Result<QString> dumped = bank::dumpBankFile(image, 7, QStringLiteral("bank2.bin"));
    QVERIFY_OK(dumped);
    const QString& text = *dumped;
    QVERIFY(text.contains(QLatin1String("BACnet image")));
    if (image.size() >= 256 + 16)
        QVERIFY2(text.contains(QStringLiteral("description 0x%1 \"\"").arg(address, 0, 16)), qPrintable(text.left(2000)));
}

void TestSectionsBacnet::objectMapShowsTheDeviceInstances()
{
    // The CSV map numbers the objects exactly as the compiled image does: the
    // same instances, each on the row of its direction; rows of a type the
    // device does not serve have neither.
    ConfigFolder c = newConfiguration();
    writePargen(c.dir(), ethernetKeys() + Keys{{"BACnet_Type", "0"}});
    writeObjects(c,
                 objectRow("Binary Input", "95", "3", "0", "5", "", "N", "a") +
                     objectRow("Analog Input", "62", "3", "2", "", "2", "N", "b") +
                     objectRow("Odd type", "0", "3", "6", "", "1", "N", "c") +
                     objectRow("accumulator", "0", "3", "6", "", "1", "N", "d"),
                 objectRow("Analog Out", "98", "4", "0", "", "4", "N", "e") +
                     objectRow("Binary Out", "95", "4", "4", "1", "1", "N", "f") +
                     objectRow("Multi State Value", "95", "4", "5", "", "1", "N", "g"));
    const Result<QList<WrittenFile>> r = CompileConfiguration(c.dir(), 7);
    QVERIFY_OK(r);
    const QByteArray image = c.bin("bank2.bin");
    QMap<int, QString> compiled;  // instance -> direction
    for (int i = 0; i < 2047; ++i) {
        const QByteArray rec = image.mid(256 + 16 * i, 16);
        if (rec == QByteArray(16, '\0'))
            break;
        const int instance = quint8(rec[12]) | quint8(rec[13]) << 8;
        compiled.insert(instance, (rec[7] & 1) ? QStringLiteral("Write") : QStringLiteral("Read"));
    }
    QCOMPARE(compiled.size(), 6);

    const Result<QByteArray> map = generated::make(bacnetmap::generatedFile(), config::Configuration(c.dir(), 7));
    QVERIFY(map.ok());
    const QList<QByteArray> lines = map->split('\n');
    QMap<int, QString> listed;
    for (int l = 1; l < lines.size(); ++l) {
        const QList<QByteArray> fields = lines[l].trimmed().split(';');
        if (fields.size() < 5 || fields[1].trimmed().isEmpty())
            continue;
        listed.insert(fields[1].trimmed().toInt(), QString::fromLatin1(fields[4]));
    }
    QCOMPARE(listed, compiled);
    QVERIFY(map->contains("c; ; Odd type;"));
}

// Runs the tests without a GUI application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSectionsBacnet)
#include "tst_sections_bacnet.moc"
