// The 2048-byte communication block: whole blocks against expected bytes
// written out here by offset, the rate tables, the Modbus address map and the
// required elements.

#include <QTemporaryDir>
#include <QtTest>

#include "compiler/parameterblock.h"
#include "helper_config.h"

using namespace bank;

namespace {

// Six little-endian words that fill offsets 472 to 495. The expected blocks for types 0, 1 and 3
// and the type 8 test contain them; those for types 6, 11 and 12 do not.
const QByteArray kCanopenAddresses =
    le32(0x56000) + le32(0x5A000) + le32(0x5E000) + le32(0x60000) + le32(0x62000) + le32(0x63000);

// Builds the 256-byte map stored at offset 84. The index is the Modbus address and the byte is the
// slave ID, so {10, 6} puts 6 at block offset 94. Addresses without an entry keep 0xFF, and keys
// must stay within 0 to 255.
QByteArray mapWith(const QMap<int, int>& entries)
{
    QByteArray m(256, char(0xFF));
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        m[it.key()] = char(it.value());
    return m;
}

// Numbers the octets from 1 in list order, so {192, 168, 0, 5} becomes Eth_IP1 = "192" up to
// Eth_IP4 = "5". The counter must restart before the mask, or the mask elements would be named
// from Eth_SM5 on.
Keys ipKeys(std::initializer_list<int> ip, std::initializer_list<int> sm)
{
    Keys k;
    int i = 1;
    for (int v : ip)
        k << qMakePair(QStringLiteral("Eth_IP%1").arg(i++), QString::number(v));
    i = 1;
    for (int v : sm)
        k << qMakePair(QStringLiteral("Eth_SM%1").arg(i++), QString::number(v));
    return k;
}

// Takes the switch as text and always adds the octets too, so a test can show that a gateway
// address is present but not used when the switch is "0".
Keys gatKeys(const QString& enabled, std::initializer_list<int> gat)
{
    Keys k{{QStringLiteral("Eth_EN_GAT"), enabled}};
    int i = 1;
    for (int v : gat)
        k << qMakePair(QStringLiteral("Eth_GAT%1").arg(i++), QString::number(v));
    return k;
}

// The keys every type needs to compile, with ordinary values.
Keys minimalKeys(int type)
{
    // Profi_ID and Profi_Baud go in for every type. Rate code 7 gives 1500000, which is also the
    // fallback for unknown codes, so a test of the rate table has to replace this value.
    Keys k{{"Profi_ID", "2"}, {"Profi_Baud", "7"}};
    if (type == 0)
        k << qMakePair(QStringLiteral("Modbus_Slave_READ_INPUT_REG"), QStringLiteral("0"));
    if (type == 1)
        k << qMakePair(QStringLiteral("Modbus_TCP_Slave_READ_INPUT_REG"), QStringLiteral("0"));
    if (type == 11 || type == 12)
        k << qMakePair(QStringLiteral("CAN_Baud"), QStringLiteral("8"));
    if (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 11}.contains(type))
        k << ipKeys({192, 168, 0, 5}, {255, 255, 255, 0});
    // Type 4 is in this list but not in the port list below, because its port is fixed at 44818
    // whatever Eth_PORT says.
    if (QList<int>{1, 2, 3, 4, 6, 7}.contains(type))
        k << gatKeys("0", {192, 168, 0, 1});
    if (QList<int>{1, 2, 3, 6, 7}.contains(type))
        k << qMakePair(QStringLiteral("Eth_PORT"), QStringLiteral("502"));
    return k;
}

// Replaces the value in place when the key exists and appends the pair otherwise. The append
// matters for elements that minimalKeys leaves out, such as Modbus_Baud. The list is taken by
// value, so the caller's copy stays unchanged.
Keys with(Keys k, const QString& key, const QString& value)
{
    for (auto& p : k)
        if (p.first == key) {
            p.second = value;
            return k;
        }
    k << qMakePair(key, value);
    return k;
}

// Removing a key that is not in the list changes nothing, so the "missing" rows also work for
// optional elements that minimalKeys never adds.
Keys without(Keys k, const QString& key)
{
    k.removeIf([&](const auto& p) { return p.first == key; });
    return k;
}

}  // namespace

// Qt Test calls each private slot as a test and pairs it by name with the slot ending in _data,
// which supplies its rows; renaming one means renaming the other. Each test call writes its input
// files into its own temporary directory, so no state passes between rows.
class TestParameterBlock : public QObject {
    Q_OBJECT

private slots:
    void goldenBlock_data();
    void goldenBlock();
    void rateTables_data();
    void rateTables();
    void modbusMapLaterSlaveWinsAndHighIdsAreLeftOut();
    void modbusMapWithoutNetworkFileIsEmpty();
    void requiredElementStopsWithFileElementAndText_data();
    void requiredElementStopsWithFileElementAndText();
    void missingPargenIsAnError();
    void canopenFields();
    void canopenDelayBounds_data();
    void canopenDelayBounds();
    void deviceNetAndEthernetIpFields();
    void typeWithoutEthernetKeysUsesFactoryAddress();
    void dumpReadsBackEveryFieldAndChecksum();
};

// Each row gives a type, the pargen.xml keys, the text of the network file, a frame count and the
// whole block expected from them. An empty network text means that no network file is written at
// all.
void TestParameterBlock::goldenBlock_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Keys>("pargen");
    QTest::addColumn<QString>("network");
    QTest::addColumn<quint32>("frames");
    QTest::addColumn<QByteArray>("expected");

    // Device 3 names Modbus address 1, while device 4 has no ID_Modbus and is mapped under its own
    // ID, giving {1, 3} and {4, 4}. Parity code 2 is stored as 1, and type 0 has no gateway, so
    // offset 48 holds four 255 bytes.
    QTest::newRow("type 0 serial Modbus")
        << 0
        << Keys{{"Profi_ID", "2"},
                {"Profi_Baud", "7"},
                {"Modbus_Baud", "3"},
                {"Modbus_Parity", "2"},
                {"Modbus_Answer_Delay", "250"},
                {"Modbus_Slave_READ_INPUT_REG", "1"}} +
               ipKeys({192, 168, 0, 5}, {255, 255, 255, 0})
        << QStringLiteral("<NETWORK_PROFIBUS><Device><ID>3</ID><ID_Modbus>1</ID_Modbus></Device>"
                          "<Device><ID>4</ID></Device></NETWORK_PROFIBUS>")
        << 0u
        << expectedBlock({{8, le32(9600)},
                          {12, le32(1)},
                          {40, bytes({192, 168, 0, 5})},
                          {44, bytes({255, 255, 255, 0})},
                          {48, bytes({255, 255, 255, 255})},
                          {52, le16(10000)},
                          {58, bytes({2})},
                          {59, bytes({0x20})},
                          {60, le32(1500000)},
                          {64, le32(2)},
                          {80, le32(0x80)},
                          {84, mapWith({{1, 3}, {4, 4}})},
                          {340, le32(250)},
                          {472, kCanopenAddresses}});

    // Devices 5 and 6 both claim Modbus address 10 and the later one wins. Addresses 255 and 0
    // cover both ends of the map; slave 0 is stored as a real entry 0, distinct from the 0xFF of
    // an unused address. Rate code 10 means 115200 for this type.
    QTest::newRow("type 1 Modbus TCP with address map")
        << 1
        << Keys{{"Profi_ID", "126"}, {"Profi_Baud", "10"}} + ipKeys({10, 0, 0, 1}, {255, 0, 0, 0}) +
               gatKeys("1", {10, 0, 0, 254}) +
               Keys{{"Eth_PORT", "502"}, {"Modbus_TCP_Slave_READ_INPUT_REG", "0"}}
        << QStringLiteral("<NETWORK_PROFIBUS>"
                          "<Device><ID>5</ID><ID_Modbus>10</ID_Modbus></Device>"
                          "<Device><ID>6</ID><ID_Modbus>10</ID_Modbus></Device>"
                          "<Device><ID>7</ID><ID_Modbus>255</ID_Modbus></Device>"
                          "<Device><ID>0</ID><ID_Modbus>0</ID_Modbus></Device>"
                          "</NETWORK_PROFIBUS>")
        << 0u
        << expectedBlock({{8, le32(1200)},
                          {40, bytes({10, 0, 0, 1})},
                          {44, bytes({255, 0, 0, 0})},
                          {48, bytes({10, 0, 0, 254})},
                          {52, le16(10000)},
                          {54, le16(502)},
                          {56, le16(502)},
                          {58, bytes({126})},
                          {59, bytes({0x40})},
                          {60, le32(115200)},
                          {64, le32(2)},
                          {84, mapWith({{10, 6}, {255, 7}, {0, 0}})},
                          {472, kCanopenAddresses}});

    // The gateway octets are present but switched off, so offset 48 holds 255 bytes. The
    // destination address, its port and the mode byte 1 follow from offset 72. Without a network
    // file the map is still written, all 0xFF.
    QTest::newRow("type 3 companion board")
        << 3
        << Keys{{"Profi_ID", "20"}, {"Profi_Baud", "5"}} + ipKeys({192, 168, 0, 5}, {255, 255, 255, 0}) +
               gatKeys("0", {192, 168, 0, 1}) +
               Keys{{"Eth_PORT", "503"},
                    {"Eth_IP1_Dest", "192"},
                    {"Eth_IP2_Dest", "168"},
                    {"Eth_IP3_Dest", "0"},
                    {"Eth_IP4_Dest", "6"},
                    {"Eth_PORT_Dest", "10001"}}
        << QString() << 0u
        << expectedBlock({{8, le32(1200)},
                          {40, bytes({192, 168, 0, 5})},
                          {44, bytes({255, 255, 255, 0})},
                          {48, bytes({255, 255, 255, 255})},
                          {52, le16(10000)},
                          {54, le16(503)},
                          {56, le16(503)},
                          {58, bytes({20})},
                          {59, bytes({0x04})},
                          {60, le32(187500)},
                          {64, le32(2)},
                          {72, bytes({192, 168, 0, 6})},
                          {76, le16(10001)},
                          {78, bytes({1})},
                          {84, QByteArray(256, char(0xFF))},
                          {472, kCanopenAddresses}});

    // The name is cut to its first 16 characters, so it ends at offset 359, just before the size
    // fields at 360. The configured port 34964 is not stored: both port fields hold 10001. With
    // only the extended diagnostic on, the word at 376 is 2.
    QTest::newRow("type 6 PROFINET, 20-character station name")
        << 6
        << Keys{{"Profi_ID", "20"}, {"Profi_Baud", "9"}} + ipKeys({192, 168, 0, 5}, {255, 255, 255, 0}) +
               gatKeys("1", {192, 168, 0, 1}) +
               Keys{{"Eth_PORT", "34964"},
                    {"Profinet_Name_Of_Station", "abcdefghijklmnopqrst"},
                    {"PROFINET_ENABLE_DIAGNOSTIC", "0"},
                    {"PROFINET_ENABLE_EXTENDED_DIAGNOSTIC", "1"}}
        << QString() << 0u
        << expectedBlock({{8, le32(1200)},
                          {40, bytes({192, 168, 0, 5})},
                          {44, bytes({255, 255, 255, 0})},
                          {48, bytes({192, 168, 0, 1})},
                          {52, le16(10000)},
                          {54, le16(10001)},
                          {56, le16(10001)},
                          {58, bytes({20})},
                          {59, bytes({0xC0})},
                          {60, le32(6000000)},
                          {64, le32(2)},
                          {84, QByteArray(256, char(0xFF))},
                          {344, QByteArray("abcdefghijklmnop")},
                          {376, le32(2)}});

    // The CAN rate is stored twice, at 0 and 4, and the frame count 5 goes to offset 36. Rate code
    // 10 means 12000000 here, not 115200. Port 2007 is expected although the keys hold no
    // Eth_PORT.
    QTest::newRow("type 11 CAN layout")
        << 11 << Keys{{"Profi_ID", "2"}, {"Profi_Baud", "10"}, {"CAN_Baud", "0"}} + ipKeys({192, 168, 0, 7}, {255, 255, 0, 0})
        << QString() << 5u
        << expectedBlock({{0, le32(20000)},
                          {4, le32(20000)},
                          {36, le32(5)},
                          {40, bytes({192, 168, 0, 7})},
                          {44, bytes({255, 255, 0, 0})},
                          {48, bytes({255, 255, 255, 255})},
                          {52, le16(10000)},
                          {54, le16(2007)},
                          {56, le16(2007)},
                          {58, bytes({2})},
                          {59, bytes({0x08})},
                          {60, le32(12000000)},
                          {64, le32(2)}});

    // No Ethernet keys are given, so the address and mask are the built-in ones. Otherwise the row
    // follows the type 11 layout, with a frame count of 0.
    QTest::newRow("type 12 CAN layout, fixed address")
        << 12 << Keys{{"Profi_ID", "3"}, {"Profi_Baud", "2"}, {"CAN_Baud", "2"}} << QString() << 0u
        << expectedBlock({{0, le32(62500)},
                          {4, le32(62500)},
                          {40, bytes({192, 168, 2, 205})},
                          {44, bytes({255, 255, 255, 0})},
                          {48, bytes({255, 255, 255, 255})},
                          {52, le16(10000)},
                          {54, le16(2007)},
                          {56, le16(2007)},
                          {58, bytes({3})},
                          {59, bytes({0x08})},
                          {60, le32(31250)},
                          {64, le32(2)}});
}

void TestParameterBlock::goldenBlock()
{
    QFETCH(int, type);
    QFETCH(Keys, pargen);
    QFETCH(QString, network);
    QFETCH(quint32, frames);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    writePargen(dir.path(), pargen);
    if (!network.isEmpty())
        writeText(dir.filePath("Net_Profi.xml"), network);
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), type, {}, frames);
    QVERIFY_OK(r);
    QVERIFY2(r->block == expected, qPrintable(firstDifference(r->block, expected)));
    QCOMPARE(int(r->masterAddress), int(quint8(expected.at(58))));
}

// Each row changes or removes one key of minimalKeys(type) and checks one field of the block. A
// key the type does not use is simply added, which shows that it has no effect.
void TestParameterBlock::rateTables_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");  // "<missing>": element left out
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("expected");

    const QString missing = QStringLiteral("<missing>");
    QTest::newRow("Profi_Baud 0") << 0 << "Profi_Baud" << "0" << 60 << 9600u;
    QTest::newRow("Profi_Baud 3") << 0 << "Profi_Baud" << "3" << 60 << 45450u;
    QTest::newRow("Profi_Baud 8") << 0 << "Profi_Baud" << "8" << 60 << 3000000u;
    // Code 10 is the one code here whose meaning depends on the layout: 115200 for the general
    // types and 12000000 for the CAN types 11 and 12.
    QTest::newRow("Profi_Baud 10 general") << 2 << "Profi_Baud" << "10" << 60 << 115200u;
    QTest::newRow("Profi_Baud 10 CAN") << 12 << "Profi_Baud" << "10" << 60 << 12000000u;
    QTest::newRow("Profi_Baud other") << 0 << "Profi_Baud" << "11" << 60 << 1500000u;
    QTest::newRow("Profi_Baud other CAN") << 11 << "Profi_Baud" << "42" << 60 << 1500000u;
    // Only the low 8 bits count: 257 becomes code 1, which is 19200. A plain unknown code such as
    // 11 gives the fallback 1500000 instead.
    QTest::newRow("Profi_Baud modulo 256") << 0 << "Profi_Baud" << "257" << 60 << 19200u;
    QTest::newRow("Modbus_Baud 0") << 0 << "Modbus_Baud" << "0" << 8 << 1200u;
    QTest::newRow("Modbus_Baud 3") << 0 << "Modbus_Baud" << "3" << 8 << 9600u;
    QTest::newRow("Modbus_Baud 7") << 0 << "Modbus_Baud" << "7" << 8 << 115200u;
    // There are two different fallbacks: an unknown number gives 9600, while a missing element or
    // text that is no number gives 115200.
    QTest::newRow("Modbus_Baud other") << 0 << "Modbus_Baud" << "8" << 8 << 9600u;
    QTest::newRow("Modbus_Baud missing") << 0 << "Modbus_Baud" << missing << 8 << 115200u;
    QTest::newRow("Modbus_Baud not a number") << 0 << "Modbus_Baud" << "fast" << 8 << 115200u;
    QTest::newRow("Modbus_Baud type 9") << 9 << "Modbus_Baud" << "1" << 8 << 2400u;
    // Type 1 ignores Modbus_Baud. Code 1 would be 2400, as in the type 9 row, but the field stays
    // at 1200.
    QTest::newRow("serial rate of type 1") << 1 << "Modbus_Baud" << "1" << 8 << 1200u;
    // Codes 1 and 2 change places on the way into the block: even is 1 in the file and 2 in the
    // block, odd the reverse.
    QTest::newRow("Modbus_Parity even") << 0 << "Modbus_Parity" << "1" << 12 << 2u;
    QTest::newRow("Modbus_Parity odd") << 0 << "Modbus_Parity" << "2" << 12 << 1u;
    QTest::newRow("Modbus_Parity other") << 0 << "Modbus_Parity" << "3" << 12 << 0u;
    QTest::newRow("Modbus_Parity missing") << 0 << "Modbus_Parity" << missing << 12 << 0u;
    QTest::newRow("DN_Baud 0") << 5 << "DN_Baud" << "0" << 0 << 125000u;
    QTest::newRow("DN_Baud 1") << 10 << "DN_Baud" << "1" << 0 << 250000u;
    QTest::newRow("DN_Baud other") << 5 << "DN_Baud" << "3" << 0 << 500000u;
    QTest::newRow("DN_Baud missing") << 5 << "DN_Baud" << missing << 0 << 500000u;
    QTest::newRow("CANopen_Baud 0") << 8 << "CANopen_Baud" << "0" << 0 << 10000u;
    QTest::newRow("CANopen_Baud 7") << 13 << "CANopen_Baud" << "7" << 0 << 800000u;
    QTest::newRow("CANopen_Baud other") << 8 << "CANopen_Baud" << "9" << 0 << 250000u;
    QTest::newRow("CANopen_Baud missing") << 8 << "CANopen_Baud" << missing << 0 << 250000u;
    QTest::newRow("CAN_Baud 1") << 11 << "CAN_Baud" << "1" << 0 << 50000u;
    // Reads offset 4 rather than 0, so the second copy of the CAN rate is covered as well.
    QTest::newRow("CAN_Baud 8") << 11 << "CAN_Baud" << "8" << 4 << 1000000u;
    QTest::newRow("CAN_Baud other") << 12 << "CAN_Baud" << "9" << 0 << 250000u;
    QTest::newRow("type 4 port fixed") << 4 << "Eth_PORT" << "502" << 54 << 44818u;
    QTest::newRow("type 4 port copy") << 4 << "Eth_PORT" << "502" << 56 << 44818u;
    QTest::newRow("type 2 destination mode") << 2 << "Eth_PORT" << "502" << 78 << 0u;
    QTest::newRow("type 3 destination mode") << 3 << "Eth_PORT" << "502" << 78 << 1u;
    // 300 & 0xFF is 44, so the address becomes 44.168.0.5. The test reads the four octets as a
    // little-endian word, with the first octet lowest; the third octet is 0 and has no term.
    QTest::newRow("octet low 8 bits") << 1 << "Eth_IP1" << "300" << 40 << (44u | (168u << 8) | (5u << 24));
    QTest::newRow("gateway used") << 2 << "Eth_EN_GAT" << "1" << 48 << (192u | (168u << 8) | (1u << 24));
    QTest::newRow("gateway not used") << 4 << "Eth_EN_GAT" << "0" << 48 << 0xFFFFFFFFu;
    QTest::newRow("no gateway for type 0") << 0 << "Eth_EN_GAT" << "1" << 48 << 0xFFFFFFFFu;
    // The largest unsigned 32-bit value, which a conversion through a signed 32-bit integer could
    // not hold.
    QTest::newRow("answer delay u32") << 0 << "Modbus_Answer_Delay" << "4294967295" << 340 << 0xFFFFFFFFu;
    QTest::newRow("input registers type 0") << 0 << "Modbus_Slave_READ_INPUT_REG" << "1" << 80 << 0x80u;
    QTest::newRow("input registers only for exactly 1") << 0 << "Modbus_Slave_READ_INPUT_REG" << "2" << 80 << 0u;
    QTest::newRow("input registers type 1") << 1 << "Modbus_TCP_Slave_READ_INPUT_REG" << "1" << 80 << 0x80u;
    // Profi_ID already is "2" in minimalKeys, so this row and the next change nothing in the file;
    // the byte at 59 follows from the type alone.
    QTest::newRow("mode code type 13") << 13 << "Profi_ID" << "2" << 59 << 0x10u;
    QTest::newRow("mode code type 5") << 5 << "Profi_ID" << "2" << 59 << 0x18u;
    QTest::newRow("master address low 8 bits") << 0 << "Profi_ID" << "258" << 58 << 2u;
}

void TestParameterBlock::rateTables()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, offset);
    QFETCH(quint32, expected);
    QTemporaryDir dir;
    Keys keys = value == QLatin1String("<missing>") ? without(minimalKeys(type), key) : with(minimalKeys(type), key, value);
    writePargen(dir.path(), keys);
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), type);
    QVERIFY_OK(r);
    const int width = (offset == 58 || offset == 59 || offset == 78) ? 1 : (offset >= 52 && offset <= 56) ? 2 : 4;
    quint32 v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | quint8(r->block.at(offset + i));
    QCOMPARE(v, expected);
}

void TestParameterBlock::modbusMapLaterSlaveWinsAndHighIdsAreLeftOut()
{
    QTemporaryDir dir;
    writePargen(dir.path(), minimalKeys(0));
    writeText(dir.filePath("Net_Profi.xml"),
              "<NETWORK_PROFIBUS>"
              "<Device><ID>8</ID><ID_Modbus>1</ID_Modbus></Device>"
              "<Device><ID>9</ID><ID_Modbus>1</ID_Modbus></Device>"      // later wins
              "<Device><ID>127</ID><ID_Modbus>2</ID_Modbus></Device>"    // not a slave address
              "<Device><ID>200</ID></Device>"                             // not mapped
              "<Device><ID>x</ID><ID_Modbus>3</ID_Modbus></Device>"      // ID not a number
              "<Device><ID>266</ID><ID_Modbus>4</ID_Modbus></Device>"    // 266 & 0xFF = 10
              "<Device><ID>11</ID><ID_Modbus>261</ID_Modbus></Device>"   // address 5
              "<Device><ID>12</ID><ID_Modbus>?</ID_Modbus></Device>"     // address = ID
              "</NETWORK_PROFIBUS>");
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), 0);
    QVERIFY_OK(r);
    const QByteArray expected = mapWith({{1, 9}, {4, 10}, {5, 11}, {12, 12}});
    QCOMPARE(r->block.mid(84, 256), expected);
}

void TestParameterBlock::modbusMapWithoutNetworkFileIsEmpty()
{
    QTemporaryDir dir;
    writePargen(dir.path(), minimalKeys(1));
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), 1);
    QVERIFY_OK(r);
    QCOMPARE(r->block.mid(84, 256), QByteArray(256, char(0xFF)));
}

// Each row pairs a key with a type that requires it, then removes it or gives it text that is not
// a whole number. The same key may be optional for another type, so type and key have to be
// changed together.
void TestParameterBlock::requiredElementStopsWithFileElementAndText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");  // "<missing>" or the bad text
    const QString missing = QStringLiteral("<missing>");
    QTest::newRow("Profi_ID missing") << 0 << "Profi_ID" << missing;
    QTest::newRow("Profi_ID text") << 0 << "Profi_ID" << "twenty";
    QTest::newRow("Profi_Baud missing") << 3 << "Profi_Baud" << missing;
    QTest::newRow("Profi_Baud not a number") << 11 << "Profi_Baud" << "1.5M";
    QTest::newRow("CAN_Baud missing") << 12 << "CAN_Baud" << missing;
    QTest::newRow("Eth_IP3 text") << 0 << "Eth_IP3" << "a";
    QTest::newRow("Eth_SM4 missing") << 8 << "Eth_SM4" << missing;
    QTest::newRow("Eth_IP1 missing type 11") << 11 << "Eth_IP1" << missing;
    // minimalKeys sets Eth_EN_GAT to "0" here, so this row also shows that the gateway octets are
    // required while the gateway is switched off.
    QTest::newRow("Eth_GAT2 missing") << 6 << "Eth_GAT2" << missing;
    QTest::newRow("Eth_EN_GAT text") << 4 << "Eth_EN_GAT" << "yes";
    QTest::newRow("Eth_PORT missing") << 1 << "Eth_PORT" << missing;
    QTest::newRow("input register flag type 0") << 0 << "Modbus_Slave_READ_INPUT_REG" << missing;
    QTest::newRow("input register flag type 1") << 1 << "Modbus_TCP_Slave_READ_INPUT_REG" << "true";
}

void TestParameterBlock::requiredElementStopsWithFileElementAndText()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const bool isMissing = value == QLatin1String("<missing>");
    writePargen(dir.path(), isMissing ? without(minimalKeys(type), key) : with(minimalKeys(type), key, value));
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), type);
    QVERIFY(!r.ok());
    QVERIFY2(errorText(r).contains(QLatin1String("pargen.xml")), qPrintable(errorText(r)));
    QVERIFY2(errorText(r).contains(QLatin1Char('"') + key + QLatin1Char('"')), qPrintable(errorText(r)));
    if (isMissing)
        QVERIFY2(errorText(r).contains(QLatin1String("missing")), qPrintable(errorText(r)));
    else
        QVERIFY2(errorText(r).contains(QLatin1Char('"') + value + QLatin1Char('"')), qPrintable(errorText(r)));
}

void TestParameterBlock::missingPargenIsAnError()
{
    QTemporaryDir dir;
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), 0);
    QVERIFY(!r.ok());
    QVERIFY(errorText(r).contains(QLatin1String("pargen.xml")));
}

void TestParameterBlock::canopenFields()
{
    QTemporaryDir dir;
    writePargen(dir.path(), minimalKeys(8) + Keys{{"CANopen_ID", "7"},
                                                  {"CANopen_Baud", "4"},
                                                  {"CANopen_Set_Operational", "1"},
                                                  {"CANopen_Net_Operational", "1"},
                                                  {"CANopen_Delay", "10"},
                                                  {"CANopen_SDO_Timeout", "500"}});
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), 8, {1, 2, 3, 4, 5, 6});
    QVERIFY_OK(r);
    QCOMPARE(r->block.mid(0, 4), le32(125000));
    QCOMPARE(r->block.mid(404, 16), le32(7) + le32(3) + le32(10000) + le32(500));
    QCOMPARE(r->block.mid(420, 24), le32(1) + le32(2) + le32(3) + le32(4) + le32(5) + le32(6));
    QCOMPARE(r->block.mid(472, 24), kCanopenAddresses);

    // Defaults of a file without the CANopen keys; descriptors only for 8, 13.
    writePargen(dir.path(), minimalKeys(13));
    const Result<ParameterBlock> d = buildParameterBlock(dir.path(), 13);
    QVERIFY_OK(d);
    QCOMPARE(d->block.mid(404, 16), le32(5) + le32(0) + le32(0) + le32(10000));
    const Result<ParameterBlock> other = buildParameterBlock(dir.path(), 0, {1, 2, 3, 4, 5, 6});
    QVERIFY(!other.ok());  // type 0 needs its input-register flag
    writePargen(dir.path(), minimalKeys(2));
    const Result<ParameterBlock> t2 = buildParameterBlock(dir.path(), 2, {1, 2, 3, 4, 5, 6});
    QCOMPARE(t2->block.mid(420, 24), QByteArray(24, '\0'));
}

// The limit of 0 to 255 applies only when the network start is "1", so the same delay appears with
// the switch on and off. The expected column is 64-bit so that it can hold every stored 32-bit
// value as well as -1.
void TestParameterBlock::canopenDelayBounds_data()
{
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("networkStart");
    QTest::addColumn<qint64>("stored");  // -1: the compile stops
    QTest::newRow("255") << "255" << "1" << qint64(255000);
    QTest::newRow("256 with network start") << "256" << "1" << qint64(-1);
    QTest::newRow("negative with network start") << "-1" << "1" << qint64(-1);
    QTest::newRow("largest 64-bit with network start") << "9223372036854775807" << "1" << qint64(-1);
    // Unchecked by the settings editor without the network start: the low 32
    // bits of delay x 1000, never an overflow.
    QTest::newRow("256 without network start") << "256" << "0" << qint64(256000);
    // The product is formed in unsigned arithmetic, which wraps instead of overflowing: (2^63 - 1)
    // x 1000 leaves -1000 modulo 2^64, and its low 32 bits are 4294966296.
    QTest::newRow("largest 64-bit without network start")
        << "9223372036854775807" << "0" << qint64(quint32(quint64(9223372036854775807LL) * 1000u));
}

void TestParameterBlock::canopenDelayBounds()
{
    QFETCH(QString, delay);
    QFETCH(QString, networkStart);
    QFETCH(qint64, stored);
    QTemporaryDir dir;
    writePargen(dir.path(), minimalKeys(8) + Keys{{"CANopen_Net_Operational", networkStart}, {"CANopen_Delay", delay}});
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), 8);
    if (stored < 0) {
        QVERIFY(!r.ok());
        QVERIFY2(errorText(r).contains("CANopen_Delay " + delay + " is outside 0-255"), qPrintable(errorText(r)));
        return;
    }
    QVERIFY_OK(r);
    QCOMPARE(r->block.mid(412, 4), le32(quint32(stored)));
}

void TestParameterBlock::deviceNetAndEthernetIpFields()
{
    QTemporaryDir dir;
    writePargen(dir.path(), minimalKeys(5) + Keys{{"DN_ID_Device", "63"},
                                                  {"DN_Baud", "1"},
                                                  {"DN_Num_Byte_IN", "30"},
                                                  {"DN_Num_Byte_OUT", "25"}});
    Result<ParameterBlock> r = buildParameterBlock(dir.path(), 5);
    QVERIFY_OK(r);
    QCOMPARE(r->block.mid(0, 4), le32(250000));
    QCOMPARE(r->block.mid(24, 4), le32(63));
    QCOMPARE(r->block.mid(360, 8), le32(25) + le32(30));  // input size = DeviceNet output array
    QCOMPARE(r->block.mid(48, 4), bytes({255, 255, 255, 255}));

    writePargen(dir.path(), minimalKeys(10));  // DeviceNet defaults, fixed Ethernet address
    r = buildParameterBlock(dir.path(), 10);
    QVERIFY_OK(r);
    QCOMPARE(r->block.mid(24, 4), le32(3));
    QCOMPARE(r->block.mid(40, 12), bytes({192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}));

    writePargen(dir.path(), minimalKeys(4) + Keys{{"Num_Byte_IN", "500"}, {"Num_Byte_OUT", "65537"}});
    r = buildParameterBlock(dir.path(), 4);
    QVERIFY_OK(r);
    QCOMPARE(r->block.mid(360, 8), le32(500) + le32(1));
    QCOMPARE(quint8(r->block.at(59)), quint8(0x80));
}

void TestParameterBlock::typeWithoutEthernetKeysUsesFactoryAddress()
{
    // Type 9 stores only Profi_ID and Profi_Baud.
    QTemporaryDir dir;
    writePargen(dir.path(), minimalKeys(9));
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), 9);
    QVERIFY_OK(r);
    QCOMPARE(r->block.mid(40, 12), bytes({192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}));
    QCOMPARE(r->block.mid(8, 4), le32(115200));
}

void TestParameterBlock::dumpReadsBackEveryFieldAndChecksum()
{
    QTemporaryDir dir;
    writePargen(dir.path(), with(with(minimalKeys(6), "Profinet_Name_Of_Station", "plc-gw"), "Profi_Baud", "6"));
    const Result<ParameterBlock> r = buildParameterBlock(dir.path(), 6);
    QVERIFY_OK(r);
    QString text = dumpParameterBlock(r->block, 0, BlockLayout::General);
    QVERIFY2(text.contains(QLatin1String("\"plc-gw\"")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("500000")));
    QVERIFY(text.contains(QLatin1String("192.168.0.5")));
    QVERIFY(text.contains(QLatin1String(": OK")));
    QVERIFY(text.contains(QLatin1String("reserved bytes: all 0")));

    QByteArray broken = r->block;
    broken[100] = char(broken[100] ^ 1);
    text = dumpParameterBlock(broken, 0, BlockLayout::General);
    QVERIFY(text.contains(QLatin1String("WRONG")));
    broken = r->block;
    broken[500] = 7;
    text = dumpParameterBlock(broken, 0, BlockLayout::General);
    QVERIFY2(text.contains(QLatin1String("500=0x07")), qPrintable(text));
}

// Supplies a main function that runs the test class without a GUI, so no display is needed. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestParameterBlock)
#include "tst_parameterblock.moc"
