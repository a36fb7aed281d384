// The PROFIBUS slave table: entries, parameter telegrams, configuration bytes,
// record addresses and the elements that stop the compile. The GSD data comes
// from a stand-in loader so that every expected byte is known here.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "compiler/slavetable.h"
#include "helper_config.h"

using namespace bank;

namespace {

GsdLoader fakeGsd(const GsdSlaveData& data)
{
    return [data](const QString&) { return Result<GsdSlaveData>(data); };
}

// Three modules whose configuration lengths differ (2, 1 and 3 bytes) and whose parameter lengths
// differ (0, 3 and 1), so a mixed-up reference or a wrong offset shows in the compared bytes. The
// first number of each is the value that moduleRef() refers to.
GsdSlaveData plainGsd()
{
    GsdSlaveData g;
    g.modules << GsdModuleData{1, bytes({0x13, 0x23}), {}};
    g.modules << GsdModuleData{2, bytes({0x21}), bytes({0xAA, 0xBB, 0xCC})};
    g.modules << GsdModuleData{3, bytes({0xC0, 0x03, 0x43}), bytes({0x01})};
    return g;
}

// Builds one 20-byte table entry: kind, options, four bytes of time-out and zero, the minimum
// interval, then three 32-bit addresses, all little-endian. The addresses point to the parameter
// telegram, the configuration and the output data, in that order; a master entry leaves them 0.
QByteArray entry(int kind, int options, int timeout, int minInterval, quint32 a1 = 0, quint32 a2 = 0, quint32 a3 = 0)
{
    return bytes({kind, options}) + le16(timeout) + le16(0) + le16(minInterval) + le32(a1) + le32(a2) + le32(a3);
}

// Lays out the fixed front part of the table: 128 entries of 20 bytes, 2560 in all, indexed by
// PROFIBUS address. Addresses not in the map stay zero.
QByteArray head(const QMap<int, QByteArray>& entries)
{
    QByteArray h(2560, '\0');
    // Each value must be exactly 20 bytes long, as entry() makes it. A shorter or longer one would
    // shift all entries behind it, because replace() changes the array's size.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        h.replace(it.key() * 20, 20, it.value());
    return h;
}

// The reference comes with an empty configuration of its own, so any configuration bytes found in
// the result must have come from the GSD module with that number.
QString moduleRef(int ref) { return QStringLiteral("<Module><Refer>%1</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/></Module>").arg(ref); }

// A module typed in by hand: the reference 268435455 (0x0FFFFFFF) matches no module of plainGsd(),
// and the configuration bytes travel in the element itself, with their count in front.
QString handModule(const QList<int>& cfg)
{
    QString x = QStringLiteral("<Module><Refer>268435455</Refer><Desc_Mod>hand</Desc_Mod><Len_Conf_Mod>%1</Len_Conf_Mod><Data_Conf_Mod>").arg(cfg.size());
    for (int c : cfg)
        x += QStringLiteral("<Byte_Conf>%1</Byte_Conf>").arg(c);
    return x + QStringLiteral("</Data_Conf_Mod></Module>");
}

// The parameter telegram of slave `id` in a table built for bank.bin.
QByteArray telegramOf(const QByteArray& table, int id)
{
    // Reads the first of the entry's three addresses, bytes 8 to 11, low byte first. The quint8
    // casts matter: a plain char may be signed, and a byte such as 0x92 would then spread ones
    // over the higher bits.
    const quint32 addr = quint8(table[id * 20 + 8]) | (quint8(table[id * 20 + 9]) << 8) |
                         (quint8(table[id * 20 + 10]) << 16) | (quint32(quint8(table[id * 20 + 11])) << 24);
    // Turns a device address into an offset in the array. 0x68800 is where the table starts for
    // the types tested through this helper, so 0x69200 gives 2560, the first byte behind the
    // entries. It does not suit type 14, whose records start at 0x80A00. The byte found there is
    // the record's length, and the record follows it.
    const int at = int(addr - 0x68800);
    return table.mid(at + 1, quint8(table[at]));
}

QByteArray configOf(const QByteArray& table, int id)
{
    // The second address, bytes 12 to 14. The top byte is left out because the addresses in these
    // tests fit in 24 bits.
    const quint32 addr = quint8(table[id * 20 + 12]) | (quint8(table[id * 20 + 13]) << 8) |
                         (quint8(table[id * 20 + 14]) << 16);
    const int at = int(addr - 0x68800);
    return table.mid(at + 1, quint8(table[at]));
}

}  // namespace

// Each test writes a network of DeviceXml slaves into a fresh Folder, runs buildSlaveTable() on it
// and checks either the exact bytes or the text of the error. Slots ending in _data fill the rows
// for the test of the same name; Qt Test pairs them by that name, so both must be renamed
// together.
class TestSlaveTable : public QObject {
    Q_OBJECT

private slots:
    void withoutNetworkOnlyTheMasterEntry_data();
    void withoutNetworkOnlyTheMasterEntry();
    void oneSlaveRecordsAndAddresses();
    void addressesInBank1StartAt0x80A00();
    void optionsAndModbusTimeout_data();
    void optionsAndModbusTimeout();
    void stationStatus_data();
    void stationStatus();
    void watchdogFactors_data();
    void watchdogFactors();
    void modulesByReferenceHandTypedAndEditedParameters();
    void editedBytesOrGsdDefaults();
    void manualParameterBytes();
    void telegramLimits_data();
    void telegramLimits();
    void unknownModuleReferenceIsAnError();
    void requiredElements_data();
    void requiredElements();
    void modbusTimeoutOutsideItsBounds_data();
    void modbusTimeoutOutsideItsBounds();
    void valuesBeyond32Bits_data();
    void valuesBeyond32Bits();
    void missingGsdFileStopsTheCompile_data();
    void missingGsdFileStopsTheCompile();
    void gsdFileFoundInAnyLetterCase();
    void kindsAndAddressRange();
    void notAGsdFileIsAnError();
    void unreadableGsdIsAnError();
    void dumpShowsSlaveRecords();
};

void TestSlaveTable::withoutNetworkOnlyTheMasterEntry_data()
{
    QTest::addColumn<int>("master");
    QTest::newRow("master 2") << 2;
    QTest::newRow("master 0") << 0;
    QTest::newRow("master 127") << 127;
    QTest::newRow("no pargen master 255") << 255;
}

void TestSlaveTable::withoutNetworkOnlyTheMasterEntry()
{
    QFETCH(int, master);
    const ConfigFolder f = newConfiguration();
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, quint8(master), fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    QByteArray expected(2560, '\0');
    if (master < 128)
        expected[master * 20] = 1;
    QCOMPARE(r->bytes, expected);
}

void TestSlaveTable::oneSlaveRecordsAndAddresses()
{
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.id = 3;
    d.prmDataModify = {1, 2, 3, 4};
    d.prmData = {9, 9, 9, 9};
    d.numOut = "8";
    d.modSel = moduleRef(1);
    writeNetwork(f.dir(), {d});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 2, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    const QByteArray expected = head({{2, entry(1, 0, 0, 0)}, {3, entry(5, 0, 0, 6, 0x69200, 0x6920C, 0x6920F)}}) +
                                bytes({11, 0x88, 30, 10, 11, 0x12, 0x34, 0, 1, 2, 3, 4}) +
                                bytes({2, 0x13, 0x23}) + bytes({8, 0, 0, 0, 0, 0, 0, 0, 0});
    QVERIFY2(r->bytes == expected, qPrintable(firstDifference(r->bytes, expected)));
    QCOMPARE(r->slaves.size(), 1);
    QCOMPARE(r->slaves.first().id, 3);
    QCOMPARE(r->slaves.first().numOut, 8);
}

void TestSlaveTable::addressesInBank1StartAt0x80A00()
{
    const ConfigFolder f = newConfiguration();
    DeviceXml a, b;
    a.id = 10;
    a.modSel = moduleRef(1);
    a.numOut = "2";
    b.id = 5;
    b.modSel = moduleRef(2);
    writeNetwork(f.dir(), {a, b});  // document order differs from address order
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 14, 1, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    // Address 5 first: telegram 7 + 3 module bytes, configuration 1, data 0.
    const QByteArray expected =
        head({{1, entry(1, 0, 0, 0)},
              {5, entry(5, 0, 0, 6, 0x80A00, 0x80A0B, 0x80A0D)},
              {10, entry(5, 0, 0, 6, 0x80A0E, 0x80A16, 0x80A19)}}) +
        bytes({10, 0x88, 30, 10, 11, 0x12, 0x34, 0, 0xAA, 0xBB, 0xCC}) + bytes({1, 0x21}) + bytes({0}) +
        bytes({7, 0x88, 30, 10, 11, 0x12, 0x34, 0}) + bytes({2, 0x13, 0x23}) + bytes({2, 0, 0});
    QVERIFY2(r->bytes == expected, qPrintable(firstDifference(r->bytes, expected)));
}

// The time-out is stored in units of 128, rounded up: 1000 / 128 = 7.8 gives 8, 1024 gives exactly
// 8, 1025 gives 9 and 100 gives 1. In the options, bit 0 is the PROFIBUS data reset and bit 1 the
// broadcast.
void TestSlaveTable::optionsAndModbusTimeout_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("timeout");
    QTest::newRow("nothing") << 0 << "" << 0 << 0;
    QTest::newRow("TO 1000") << 0 << "<Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>1000</TO_Modbus>" << 0 << 8;
    QTest::newRow("TO 1024") << 1 << "<Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>1024</TO_Modbus>" << 0 << 8;
    QTest::newRow("TO 1025") << 0 << "<Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>1025</TO_Modbus>" << 0 << 9;
    // A missing TO_Modbus is no error; the compile falls back to a default that also ends up as 8.
    QTest::newRow("TO missing") << 0 << "<Reset_Data_Modbus>1</Reset_Data_Modbus>" << 0 << 8;
    QTest::newRow("TO 100") << 0 << "<Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>100</TO_Modbus>" << 0 << 1;
    // The largest accepted value: 8000000 / 128 = 62500, which still fits the unsigned 16-bit
    // field.
    QTest::newRow("TO 8000000") << 0 << "<Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>8000000</TO_Modbus>" << 0 << 62500;
    QTest::newRow("TO hexadecimal") << 0 << "<Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>0x400</TO_Modbus>" << 0 << 8;
    QTest::newRow("TO without reset") << 0 << "<Reset_Data_Modbus>0</Reset_Data_Modbus><TO_Modbus>5000</TO_Modbus>" << 0 << 0;
    // Types 8 and 13 get no Modbus time-out at all, even with the reset switched on.
    QTest::newRow("TO type 8") << 8 << "<Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>5000</TO_Modbus>" << 0 << 0;
    QTest::newRow("TO type 13") << 13 << "<Reset_Data_Modbus>1</Reset_Data_Modbus>" << 0 << 0;
    QTest::newRow("reset PROFIBUS data") << 0 << "<Reset_Data_PROFI>1</Reset_Data_PROFI>" << 1 << 0;
    QTest::newRow("broadcast") << 0 << "<Send_in_Broadcast>1</Send_in_Broadcast>" << 2 << 0;
    QTest::newRow("broadcast and reset") << 6 << "<Send_in_Broadcast>1</Send_in_Broadcast><Reset_Data_PROFI>1</Reset_Data_PROFI>" << 3 << 0;
    QTest::newRow("broadcast ignored by type 7") << 7 << "<Send_in_Broadcast>1</Send_in_Broadcast>" << 0 << 0;
    QTest::newRow("broadcast only for exactly 1") << 0 << "<Send_in_Broadcast>true</Send_in_Broadcast>" << 0 << 0;
}

void TestSlaveTable::optionsAndModbusTimeout()
{
    QFETCH(int, type);
    QFETCH(QString, extra);
    QFETCH(int, options);
    QFETCH(int, timeout);
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.id = 4;
    d.extra = extra;
    writeNetwork(f.dir(), {d});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), type, 1, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    QCOMPARE(int(quint8(r->bytes[4 * 20 + 1])), options);
    QCOMPARE(int(quint8(r->bytes[4 * 20 + 2]) | (quint8(r->bytes[4 * 20 + 3]) << 8)), timeout);
}

// The status starts from 0x88; sync adds 0x20 and freeze 0x10, so both together give 0xB8. Each
// bit needs two things at once: the GSD data says the slave supports the function, and the network
// file enables it with exactly 1.
void TestSlaveTable::stationStatus_data()
{
    QTest::addColumn<bool>("syncSupp");
    QTest::addColumn<bool>("freezeSupp");
    QTest::addColumn<QString>("enable");
    QTest::addColumn<int>("status");
    const QString both = QStringLiteral("<Enable_Sync>1</Enable_Sync><Enable_Freeze>1</Enable_Freeze>");
    QTest::newRow("sync supported, disabled") << true << true << "<Enable_Sync>0</Enable_Sync>" << 0x88;
    QTest::newRow("sync supported and enabled") << true << false << "<Enable_Sync>1</Enable_Sync>" << 0xA8;
    QTest::newRow("freeze supported and enabled") << false << true << "<Enable_Freeze>1</Enable_Freeze>" << 0x98;
    QTest::newRow("both") << true << true << both << 0xB8;
    QTest::newRow("enabled, not supported") << false << false << both << 0x88;
    QTest::newRow("enable 2 is not 1") << true << true << "<Enable_Sync>2</Enable_Sync>" << 0x88;
}

void TestSlaveTable::stationStatus()
{
    QFETCH(bool, syncSupp);
    QFETCH(bool, freezeSupp);
    QFETCH(QString, enable);
    QFETCH(int, status);
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.extra = enable;
    writeNetwork(f.dir(), {d});
    GsdSlaveData g = plainGsd();
    g.syncSupported = syncSupp;
    g.freezeSupported = freezeSupp;
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(g));
    QVERIFY_OK(r);
    QCOMPARE(int(quint8(telegramOf(r->bytes, 3).at(0))), status);
}

// The two factors come from the options file. Text that is not a number and a file that does not
// exist both lead to the defaults 30 and 10.
void TestSlaveTable::watchdogFactors_data()
{
    QTest::addColumn<QString>("wd1");
    QTest::addColumn<QString>("wd2");
    QTest::addColumn<int>("f1");
    QTest::addColumn<int>("f2");
    QTest::newRow("hexadecimal as typed") << "0x1E" << "0x0A" << 30 << 10;
    QTest::newRow("decimal") << "50" << "3" << 50 << 3;
    QTest::newRow("not numbers") << "many" << "" << 30 << 10;
    QTest::newRow("no file") << "<none>" << "" << 30 << 10;
}

void TestSlaveTable::watchdogFactors()
{
    QFETCH(QString, wd1);
    QFETCH(QString, wd2);
    QFETCH(int, f1);
    QFETCH(int, f2);
    const ConfigFolder f = newConfiguration();
    if (wd1 != QLatin1String("<none>"))
        writeProfiOpt(f.dir(), wd1, wd2);
    writeNetwork(f.dir(), {DeviceXml{}});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    const QByteArray t = telegramOf(r->bytes, 3);
    QCOMPARE(int(quint8(t[1])), f1);
    QCOMPARE(int(quint8(t[2])), f2);
}

void TestSlaveTable::modulesByReferenceHandTypedAndEditedParameters()
{
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.prmDataModify = {0x40};
    // Module 2 (3 parameter bytes, the first edited), a hand-typed one, and
    // module 3 in the older form whose <Module> holds the bare number.
    d.modSel = moduleRef(2) + handModule({0x51, 0x61}) + QStringLiteral("<Module>3</Module>");
    d.modSelPrm = QStringLiteral(
        "<Module><Len_Data_Prm>1</Len_Data_Prm><Data_Prm><Data>17</Data></Data_Prm></Module>"
        "<Module><Len_Data_Prm>2</Len_Data_Prm><Data_Prm><Data>5</Data><Data>6</Data></Data_Prm></Module>"
        "<Module><Len_Data_Prm>0</Len_Data_Prm><Data_Prm/></Module>");
    writeNetwork(f.dir(), {d});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    QCOMPARE(telegramOf(r->bytes, 3), bytes({0x88, 30, 10, 11, 0x12, 0x34, 0, 0x40, 17, 0xBB, 0xCC, 0x01}));
    QCOMPARE(configOf(r->bytes, 3), bytes({0x21, 0x51, 0x61, 0xC0, 0x03, 0x43}));
}

void TestSlaveTable::editedBytesOrGsdDefaults()
{
    const ConfigFolder f = newConfiguration();
    DeviceXml edited, defaults;
    edited.id = 3;
    edited.prmData = {1, 2};
    edited.prmDataModify = {7, 8};
    defaults.id = 4;
    defaults.prmData = {1, 258};  // low 8 bits
    writeNetwork(f.dir(), {edited, defaults});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    QCOMPARE(telegramOf(r->bytes, 3).mid(7), bytes({7, 8}));
    QCOMPARE(telegramOf(r->bytes, 4).mid(7), bytes({1, 2}));
}

void TestSlaveTable::manualParameterBytes()
{
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.prmDataModify = {1, 2, 3};
    d.modSel = moduleRef(2);  // its parameter bytes are not used with manual bytes
    QString manual = QStringLiteral("<Use_Usr_PRM_Manually>1</Use_Usr_PRM_Manually>"
                                    "<Len_Usr_PRM_Manually>237</Len_Usr_PRM_Manually><Data_Usr_PRM_Manually>");
    for (int i = 0; i < 300; ++i)
        manual += QStringLiteral("<Byte_PRM>%1</Byte_PRM>").arg(i < 237 ? i + 1 : 0xEE);
    d.extra = manual + QStringLiteral("</Data_Usr_PRM_Manually>");
    writeNetwork(f.dir(), {d});
    Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    QByteArray expected = bytes({0x88, 30, 10, 11, 0x12, 0x34, 0});
    for (int i = 0; i < 237; ++i)
        expected += char(i + 1);
    QCOMPARE(telegramOf(r->bytes, 3), expected);
    QCOMPARE(configOf(r->bytes, 3), bytes({0x21}));

    // Edited bytes too many for a telegram do not matter when the manual
    // bytes replace them.
    d.prmDataModify = QList<int>(240, 9);
    writeNetwork(f.dir(), {d});
    r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    QCOMPARE(telegramOf(r->bytes, 3), expected);
    d.prmDataModify = {1, 2, 3};

    // Asking for more than 237 bytes makes a telegram PROFIBUS cannot carry.
    d.extra.replace(QLatin1String(">237<"), QLatin1String(">300<"));
    writeNetwork(f.dir(), {d});
    r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains(QLatin1String("244")), qPrintable(errorText(r)));

    // Only "1" switches the manual bytes on.
    d.extra.replace(QLatin1String("<Use_Usr_PRM_Manually>1<"), QLatin1String("<Use_Usr_PRM_Manually>true<"));
    writeNetwork(f.dir(), {d});
    r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    QCOMPARE(telegramOf(r->bytes, 3).mid(7), bytes({1, 2, 3, 0xAA, 0xBB, 0xCC}));
}

// Telegram and configuration are limited to 244 bytes each, tested exactly at the limit and one
// above. The telegram loses 7 bytes to its fixed part, so 237 user bytes fit and 238 do not.
void TestSlaveTable::telegramLimits_data()
{
    QTest::addColumn<int>("userBytes");
    QTest::addColumn<int>("handConfigBytes");
    QTest::addColumn<bool>("fits");
    QTest::newRow("telegram of 244") << 237 << 0 << true;
    QTest::newRow("telegram of 245") << 238 << 0 << false;
    QTest::newRow("configuration of 244") << 0 << 244 << true;
    QTest::newRow("configuration of 245") << 0 << 245 << false;
}

void TestSlaveTable::telegramLimits()
{
    QFETCH(int, userBytes);
    QFETCH(int, handConfigBytes);
    QFETCH(bool, fits);
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    for (int i = 0; i < userBytes; ++i)
        d.prmDataModify << (i & 0xFF);
    // Hand-typed modules of 20 bytes plus a remainder.
    for (int left = handConfigBytes; left > 0; left -= 20)
        d.modSel += handModule(QList<int>(std::min(20, left), 0x11));
    writeNetwork(f.dir(), {d});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QCOMPARE(r.ok(), fits);
    if (fits) {
        QCOMPARE(telegramOf(r->bytes, 3).size(), 7 + userBytes);
        QCOMPARE(configOf(r->bytes, 3).size(), handConfigBytes);
    } else {
        QVERIFY2(errorText(r).contains(QLatin1String("Net_Profi.xml")) && errorText(r).contains(QLatin1String("ID 3")) &&
                     errorText(r).contains(QLatin1String("244")),
                 qPrintable(errorText(r)));
    }
}

void TestSlaveTable::unknownModuleReferenceIsAnError()
{
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.modSel = moduleRef(1) + moduleRef(9);
    writeNetwork(f.dir(), {d});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains(QLatin1String("module 2")) && errorText(r).contains(QLatin1String("9")) &&
                 errorText(r).contains(QLatin1String("TEST.GSD")),
             qPrintable(errorText(r)));
}

// First every required element left out in turn, then elements that are present but hold no whole
// number. An empty badText selects the first case, so an element with empty text cannot be
// expressed as a row here.
void TestSlaveTable::requiredElements_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("badText");  // empty: element left out
    for (const char* e : {"ID", "Mod_Conf_readed_from_Dev", "Index_N", "Prm_Data_Len", "Num_Out", "Name_GSD",
                          "Min_Slave_Intervall", "Prm_Data"})
        QTest::newRow(qPrintable(QStringLiteral("%1 missing").arg(e))) << e << QString();
    QTest::newRow("Index_N text") << "Index_N" << "0x12G4";
    QTest::newRow("Num_Out text") << "Num_Out" << "eight";
    QTest::newRow("Mod_Conf_readed_from_Dev text") << "Mod_Conf_readed_from_Dev" << "true";
    QTest::newRow("ID text") << "ID" << "three";
    QTest::newRow("Min_Slave_Intervall text") << "Min_Slave_Intervall" << "1.5";
}

void TestSlaveTable::requiredElements()
{
    QFETCH(QString, element);
    QFETCH(QString, badText);
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    if (badText.isEmpty())
        d.drop << element;
    else if (element == QLatin1String("ID"))
        d.idText = badText;
    else if (element == QLatin1String("Index_N"))
        d.indexN = badText;
    else if (element == QLatin1String("Num_Out"))
        d.numOut = badText;
    else if (element == QLatin1String("Mod_Conf_readed_from_Dev"))
        d.modConfFromDev = badText;
    else
        d.minSlaveInterval = badText;
    writeNetwork(f.dir(), {DeviceXml{}, d});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains(QLatin1String("Net_Profi.xml")), qPrintable(errorText(r)));
    QVERIFY2(errorText(r).contains(QLatin1String("slave element 2")), qPrintable(errorText(r)));
    QVERIFY2(errorText(r).contains(QLatin1Char('"') + element + QLatin1Char('"')), qPrintable(errorText(r)));
    if (!badText.isEmpty())
        QVERIFY2(errorText(r).contains(QLatin1Char('"') + badText + QLatin1Char('"')), qPrintable(errorText(r)));
}

// One below and one above the accepted range, a negative number, and the two ends of the 64-bit
// range, which an int could not hold.
void TestSlaveTable::modbusTimeoutOutsideItsBounds_data()
{
    QTest::addColumn<QString>("timeout");
    QTest::newRow("99") << "99";
    QTest::newRow("8000001") << "8000001";
    QTest::newRow("negative") << "-1";
    QTest::newRow("largest 64-bit") << "9223372036854775807";
    QTest::newRow("smallest 64-bit") << "-9223372036854775808";
}

// The slave editor keeps TO_Modbus in 100-8000000: the compiler refuses what
// it would refuse instead of wrapping it into the 16-bit field.
void TestSlaveTable::modbusTimeoutOutsideItsBounds()
{
    QFETCH(QString, timeout);
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.extra = "<Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>" + timeout + "</TO_Modbus>";
    writeNetwork(f.dir(), {d});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY(!r.ok());
    // Beyond 32 bits the network loader's bound comes first; either names the value.
    QVERIFY2(errorText(r).contains("slave element 1") && errorText(r).contains("TO_Modbus") && errorText(r).contains(timeout),
             qPrintable(errorText(r)));
    if (timeout.size() < 10)
        QVERIFY2(errorText(r).contains("TO_Modbus " + timeout + " is outside 100-8000000"), qPrintable(errorText(r)));
}

// A number the network loader cannot hold in 32 bits stops the compile too,
// even where the compile would not use it.
void TestSlaveTable::valuesBeyond32Bits_data()
{
    // The first two values lie one step outside the signed 32-bit range, and 0x100000000 is 2 to
    // the power of 32, which would turn into 0 if it were simply cut to 32 bits.
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("element");
    QTest::newRow("unused time-out") << "<TO_Modbus>2147483648</TO_Modbus>" << "TO_Modbus";
    QTest::newRow("Modbus identifier") << "<ID_Modbus>-2147483649</ID_Modbus>" << "ID_Modbus";
    QTest::newRow("hexadecimal") << "<Enable_Sync>0x100000000</Enable_Sync>" << "Enable_Sync";
}

void TestSlaveTable::valuesBeyond32Bits()
{
    QFETCH(QString, extra);
    QFETCH(QString, element);
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.extra = extra;
    writeNetwork(f.dir(), {d});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains("slave element 1: the element \"" + element + "\" holds"), qPrintable(errorText(r)));
}

void TestSlaveTable::missingGsdFileStopsTheCompile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("other file") << "OTHER.GSD";
    QTest::newRow("outside the folder") << "../pargen.xml";  // a file name alone: never outside GSD_File
    QTest::newRow("empty") << "";
}

// Without its GSD file a slave would reach the bank with ident 0x0000 and no
// configuration: the compile stops naming the slave and the file.
void TestSlaveTable::missingGsdFileStopsTheCompile()
{
    QFETCH(QString, name);
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.nameGsd = name;
    writeText(f.path("pargen.xml"), "<Par_Gen/>");
    writeNetwork(f.dir(), {d});
    int calls = 0;
    const GsdLoader counting = [&calls](const QString&) {
        ++calls;
        return Result<GsdSlaveData>(plainGsd());
    };
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, counting);
    QVERIFY(!r.ok());
    QCOMPARE(calls, 0);
    QVERIFY2(errorText(r).contains("slave element 1 (ID 3): the GSD file \"" + name + "\" of the slave \"Model\" is missing"),
             qPrintable(errorText(r)));
}

void TestSlaveTable::gsdFileFoundInAnyLetterCase()
{
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.modSel = moduleRef(1);
    int calls = 0;
    const GsdLoader counting = [&calls](const QString&) {
        ++calls;
        return Result<GsdSlaveData>(plainGsd());
    };

    // A name that differs only in letter case finds the copy.
    d.nameGsd = "test.gsd";
    writeNetwork(f.dir(), {d});
    const Result<SlaveTable> c = buildSlaveTable(f.dir(), 0, 1, counting);
    QVERIFY_OK(c);
    QCOMPARE(calls, 1);
    QCOMPARE(configOf(c->bytes, 3), bytes({0x13, 0x23}));
}

void TestSlaveTable::kindsAndAddressRange()
{
    const ConfigFolder f = newConfiguration();
    DeviceXml fromDevice, outside, negative, last, onMaster;
    fromDevice.id = 3;
    fromDevice.modConfFromDev = "1";
    outside.id = 128;
    outside.drop << "Index_N";  // skipped before anything else is read
    negative.id = -1;
    last.id = 127;
    writeNetwork(f.dir(), {fromDevice, outside, negative, last});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    QCOMPARE(int(r->bytes[3 * 20]), 4);
    QCOMPARE(int(r->bytes[127 * 20]), 5);
    QCOMPARE(int(r->bytes[1 * 20]), 1);
    QCOMPARE(r->slaves.size(), 2);

    // A slave on the master's address: the bus cannot work, the compile stops.
    onMaster.id = 1;
    writeNetwork(f.dir(), {fromDevice, onMaster});
    const Result<SlaveTable> m = buildSlaveTable(f.dir(), 0, 1, fakeGsd(plainGsd()));
    QVERIFY(!m.ok());
    // The model name of the GSD file carries its own quotes: named once.
    QVERIFY2(errorText(m).contains("slave element 2 (ID 1): the slave \"Model\" has the PROFIBUS address 1 of the master"),
             qPrintable(errorText(m)));
}

// The reader's own refusal of a file that is not a GSD file reaches the compile.
void TestSlaveTable::notAGsdFileIsAnError()
{
    const ConfigFolder f = newConfiguration();
    writeText(f.path("GSD_File/TEST.GSD"), "Vendor_Name=\"x\"\nModule=\"m\" 0x13\nEndModule\n");
    writeNetwork(f.dir(), {DeviceXml{}});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1);
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains("TEST.GSD is not a GSD file"), qPrintable(errorText(r)));
}

void TestSlaveTable::unreadableGsdIsAnError()
{
    const ConfigFolder f = newConfiguration();
    writeNetwork(f.dir(), {DeviceXml{}});
    const GsdLoader failing = [](const QString&) { return Result<GsdSlaveData>(Error::literalText("broken")); };
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 1, failing);
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains(QLatin1String("TEST.GSD")) && errorText(r).contains(QLatin1String("broken")),
             qPrintable(errorText(r)));
}

void TestSlaveTable::dumpShowsSlaveRecords()
{
    const ConfigFolder f = newConfiguration();
    DeviceXml d;
    d.prmDataModify = {1, 2, 3, 4};
    d.modSel = moduleRef(1);
    d.numOut = "8";
    d.extra = "<Reset_Data_PROFI>1</Reset_Data_PROFI>";
    writeNetwork(f.dir(), {d});
    const Result<SlaveTable> r = buildSlaveTable(f.dir(), 0, 2, fakeGsd(plainGsd()));
    QVERIFY_OK(r);
    const QString text = dumpSlaveTable(r->bytes, 0, 0x68800);
    for (const char* s : {"address   2: kind 1", "address   3: kind 5", "0x69200", "0x6920C", "0x6920F",
                          "ident number 0x1234", "01 02 03 04", "13 23", "[reset data]", "1 configured slave"})
        QVERIFY2(text.contains(QLatin1String(s)), qPrintable(QStringLiteral("%1 not in\n%2").arg(s, text)));
    QVERIFY(!text.contains(QLatin1String("warning")));
}

// Runs without a GUI application, since nothing here opens a window. The moc include below is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSlaveTable)
#include "tst_slavetable.moc"
