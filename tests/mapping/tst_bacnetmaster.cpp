// The BACnet client access table of type 9: the row checks of both pages under
// both BACnet types, the key column that follows the settings, the file layout,
// and `pragmor-cli check` on a stored configuration.

#include <QTemporaryDir>
#include <QtTest>

#include "clirun.h"
#include "app/langtext.h"
#include "mapping/bacnetmaster.h"
#include "checks/configchecks.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "xml/xmldoc.h"
#include "xml/xmltree.h"

using namespace mapping;
namespace bm = mapping::bacnetmaster;

namespace {

using Cells = QMap<int, QString>;

// A read row that passes every check; `changes` replaces cells by column.
QStringList readRow(const Cells& changes = {}, const QString& address = "192.168.1.10")
{
    // The cells follow the column order of the read page, so a key in `changes` is a position from
    // 0 to 9. NByte is 4 here because Present Value of an Analog Input takes 4 bytes.
    QStringList row = {address, "Analog Input", "1", "Present Value (85)", "4", "1000", "3", "0", "0", "m"};
    // Applied after the row is built, so a changed address cell wins over the `address` argument.
    // A key must name an existing cell, because indexing does not grow the list.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row[it.key()] = it.value();
    return row;
}

// The write counterpart of readRow(): 14 cells instead of 10, with Data Type, Priority and the two
// check boxes added. Positions therefore differ between the pages, and `changes` must be keyed
// with bacnetwrite columns, not bacnetread ones.
QStringList writeRow(const Cells& changes = {}, const QString& address = "192.168.1.10")
{
    // The defaults depend on each other: Analog Output with Present Value demands Real, and Real
    // limits NByte to 4. "Y" is the On Timer cell, which makes the poll time 1000 subject to
    // checking.
    QStringList row = {address, "Analog Output", "Real", "1", "Present Value (85)", "0", "4", "N", "Y",
                       "1000", "3", "0", "0", "m"};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row[it.key()] = it.value();
    return row;
}

std::optional<Error> check(int bacnetType, const Rows& read, const Rows& write)
{
    CheckContext ctx;
    ctx.type = 9;
    ctx.bacnetType = bacnetType;
    TableData data;
    data.groups = {read, write};
    return checkTable(bacnetMasterAccessSpec().shaped(ctx), data, ctx);
}

}  // namespace

class TestBacnetMaster : public QObject {
    Q_OBJECT
private slots:
    // Loads the texts before the first test, since messages() and cliCheck() compare whole English
    // sentences and not just text numbers.
    void initTestCase() { LangText::fillDefaults(); }

    // One row on one page: the first failing check's text and suffix (-1: passes).
    void rowCheck_data()
    {
        QTest::addColumn<bool>("writePage");
        QTest::addColumn<int>("bacnetType");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("suffix");
        namespace r = bacnetread;
        namespace w = bacnetwrite;
        const int ip = bm::kBacnetIp, mstp = bm::kBacnetMstp;

        QTest::newRow("read: fine") << false << ip << readRow() << -1 << "";
        QTest::newRow("write: fine") << true << ip << writeRow() << -1 << "";
        // Addresses under BACnet/IP.
        QTest::newRow("read: three numbers") << false << ip << readRow({{r::Address, "10.0.0"}}) << 916 << "";
        QTest::newRow("read: five numbers") << false << ip << readRow({{r::Address, "10.0.0.1.2"}}) << 916 << "";
        QTest::newRow("read: 0.255.0.255") << false << ip << readRow({{r::Address, "0.255.0.255"}}) << -1 << "";
        QTest::newRow("read: 255.255.255.255") << false << ip << readRow({{r::Address, "255.255.255.255"}}) << -1 << "";
        QTest::newRow("read: 256 last") << false << ip << readRow({{r::Address, "10.0.0.256"}}) << 916 << "";
        QTest::newRow("read: 256 first") << false << ip << readRow({{r::Address, "256.0.0.1"}}) << 916 << "";
        QTest::newRow("write: bad address") << true << ip << writeRow({{w::Address, "10.0.0"}}) << 925 << "";
        QTest::newRow("read: station under IP") << false << ip << readRow({{r::Address, "5"}}) << 916 << "";
        // MS/TP stations.
        QTest::newRow("read: station 0") << false << mstp << readRow({}, "0") << -1 << "";
        QTest::newRow("read: station 254") << false << mstp << readRow({}, "254") << -1 << "";
        QTest::newRow("read: station 255") << false << mstp << readRow({}, "255") << 917 << "";
        QTest::newRow("read: station -1") << false << mstp << readRow({}, "-1") << 917 << "";
        QTest::newRow("read: IP under MS/TP") << false << mstp << readRow() << 917 << "";
        QTest::newRow("write: station 254") << true << mstp << writeRow({}, "254") << -1 << "";
        QTest::newRow("write: station 255") << true << mstp << writeRow({}, "255") << 926 << "";
        // Hidden address column: the address is not checked.
        QTest::newRow("hidden: any address") << false << 2 << readRow({}, "nonsense") << -1 << "";
        // Object types: names in any case, proprietary 128-1023.
        QTest::newRow("read: lower case, blanks") << false << ip << readRow({{r::ObjectType, "  analog input "}}) << -1 << "";
        QTest::newRow("read: accumulator") << false << ip << readRow({{r::ObjectType, "Accumulator"}}) << -1 << "";
        QTest::newRow("read: unknown name") << false << ip << readRow({{r::ObjectType, "Analog Value"}}) << 918 << "";
        QTest::newRow("read: type 200") << false << ip << readRow({{r::ObjectType, "200"}}) << -1 << "";
        QTest::newRow("read: type 128") << false << ip << readRow({{r::ObjectType, "128"}}) << -1 << "";
        QTest::newRow("read: type 1023") << false << ip << readRow({{r::ObjectType, "1023"}}) << -1 << "";
        QTest::newRow("read: type 127") << false << ip << readRow({{r::ObjectType, "127"}}) << 918 << "";
        QTest::newRow("read: type 1024") << false << ip << readRow({{r::ObjectType, "1024"}}) << 918 << "";
        QTest::newRow("write: type 200") << true << ip << writeRow({{w::ObjectType, "200"}, {w::DataType, "Boolean"}, {w::NByte, "1"}}) << -1 << "";
        QTest::newRow("write: type 127") << true << ip << writeRow({{w::ObjectType, "127"}}) << 927 << "";
        QTest::newRow("write: type 1024") << true << ip << writeRow({{w::ObjectType, "1024"}}) << 927 << "";
        QTest::newRow("write: input type refused") << true << ip << writeRow({{w::ObjectType, "Analog Input"}}) << 927 << "";
        QTest::newRow("write: accumulator refused") << true << ip << writeRow({{w::ObjectType, "Accumulator"}}) << 927 << "";
        // Instance.
        QTest::newRow("read: instance 65535") << false << ip << readRow({{r::Instance, "65535"}}) << -1 << "";
        QTest::newRow("read: instance 65536") << false << ip << readRow({{r::Instance, "65536"}}) << 919 << "";
        QTest::newRow("read: instance empty") << false << ip << readRow({{r::Instance, ""}}) << 919 << "";
        QTest::newRow("write: instance 65536") << true << ip << writeRow({{w::Instance, "65536"}}) << 928 << "";
        // Properties by object type.
        QTest::newRow("read: scale, accumulator")
            << false << ip << readRow({{r::ObjectType, "Accumulator"}, {r::Property, "Scale (187)"}}) << -1 << "";
        QTest::newRow("read: scale, analog input") << false << ip << readRow({{r::Property, "Scale (187)"}}) << 920 << "";
        QTest::newRow("read: units, binary output")
            << false << ip << readRow({{r::ObjectType, "Binary Output"}, {r::Property, "Units (117)"}}) << 920 << "";
        QTest::newRow("read: units, analog input") << false << ip << readRow({{r::Property, "units (117) "}}) << -1 << "";
        QTest::newRow("read: units, multi-state")
            << false << ip << readRow({{r::ObjectType, "Multi-State Input"}, {r::Property, "Units (117)"}}) << 920 << "";
        QTest::newRow("read: polarity, binary input")
            << false << ip << readRow({{r::ObjectType, "Binary Input"}, {r::Property, "Polarity (84)"}}) << -1 << "";
        QTest::newRow("read: states, multi-state output")
            << false << ip << readRow({{r::ObjectType, "Multi-State Output"}, {r::Property, "Number of States (74)"}})
            << -1 << "";
        QTest::newRow("read: states, analog input")
            << false << ip << readRow({{r::Property, "Number of States (74)"}}) << 920 << "";
        QTest::newRow("read: units, proprietary type")
            << false << ip << readRow({{r::ObjectType, "300"}, {r::Property, "Units (117)"}}) << -1 << "";
        QTest::newRow("read: scale, proprietary type")
            << false << ip << readRow({{r::ObjectType, "300"}, {r::Property, "Scale (187)"}}) << 920 << "";
        QTest::newRow("read: property 512") << false << ip << readRow({{r::Property, "512"}}) << -1 << "";
        QTest::newRow("read: property 4184303") << false << ip << readRow({{r::Property, "4184303"}}) << -1 << "";
        QTest::newRow("read: property 511") << false << ip << readRow({{r::Property, "511"}}) << 920 << "";
        QTest::newRow("read: property 4184304") << false << ip << readRow({{r::Property, "4184304"}}) << 920 << "";
        QTest::newRow("read: property 85 as number") << false << ip << readRow({{r::Property, "85"}}) << 920 << "";
        QTest::newRow("write: property 512, any data type")
            << true << ip << writeRow({{w::Property, "512"}, {w::DataType, "Double"}, {w::NByte, "8"}}) << -1 << "";
        QTest::newRow("write: units refused") << true << ip << writeRow({{w::Property, "Units (117)"}}) << 929 << "";
        // Data type of Present Value.
        QTest::newRow("write: double for analog output")
            << true << ip << writeRow({{w::DataType, "Double"}}) << 936 << "Real";
        QTest::newRow("write: real, any case") << true << ip << writeRow({{w::DataType, " real"}}) << -1 << "";
        QTest::newRow("write: binary wants enumerated")
            << true << ip << writeRow({{w::ObjectType, "Binary Output"}, {w::DataType, "Boolean"}}) << 936 << "Enumerated";
        QTest::newRow("write: multi-state wants unsigned")
            << true << ip << writeRow({{w::ObjectType, "Multi-State Output"}}) << 936 << "Unsigned Int";
        QTest::newRow("write: positive integer wants unsigned")
            << true << ip << writeRow({{w::ObjectType, "Positive Integer Value"}}) << 936 << "Unsigned Int";
        QTest::newRow("write: integer wants signed")
            << true << ip << writeRow({{w::ObjectType, "Integer Value"}}) << 936 << "Signed Int";
        QTest::newRow("write: large analog wants double")
            << true << ip << writeRow({{w::ObjectType, "Large Analog Value"}}) << 936 << "Double";
        // Priority.
        QTest::newRow("write: priority 3") << true << ip << writeRow({{w::Priority, "3"}}) << -1 << "";
        QTest::newRow("write: priority 4") << true << ip << writeRow({{w::Priority, "4"}}) << 931 << "";
        // NByte: read 0-255; write up to the data type's maximum.
        QTest::newRow("read: nbyte 255") << false << ip << readRow({{r::NByte, "255"}}) << -1 << "";
        QTest::newRow("read: nbyte 256") << false << ip << readRow({{r::NByte, "256"}}) << 921 << "";
        QTest::newRow("write: real, nbyte 5") << true << ip << writeRow({{w::NByte, "5"}}) << 932 << "4";
        QTest::newRow("write: real, nbyte empty") << true << ip << writeRow({{w::NByte, ""}}) << 932 << "4";
        QTest::newRow("write: null, nbyte 1")
            << true << ip << writeRow({{w::ObjectType, "300"}, {w::DataType, "Null"}, {w::NByte, "1"}}) << 932 << "0";
        QTest::newRow("write: octet string, 255")
            << true << ip << writeRow({{w::ObjectType, "300"}, {w::DataType, "Octet String"}, {w::NByte, "255"}}) << -1 << "";
        QTest::newRow("write: unknown data type, 256")
            << true << ip << writeRow({{w::ObjectType, "300"}, {w::DataType, "Whatever"}, {w::NByte, "256"}}) << 932 << "255";
        // Poll time: read always; write only with "Timer".
        QTest::newRow("read: poll time 100000000") << false << ip << readRow({{r::PollTime, "100000000"}}) << -1 << "";
        QTest::newRow("read: poll time 100000001") << false << ip << readRow({{r::PollTime, "100000001"}}) << 922 << "";
        QTest::newRow("write: timer off, poll -5") << true << ip << writeRow({{w::OnTimer, "N"}, {w::PollTime, "-5"}}) << -1 << "";
        QTest::newRow("write: timer on, poll -5") << true << ip << writeRow({{w::PollTime, "-5"}}) << 933 << "";
        QTest::newRow("write: timer y, poll x") << true << ip << writeRow({{w::OnTimer, "y"}, {w::PollTime, "x"}}) << 933 << "";
        // Max Err.
        QTest::newRow("read: max err 65536") << false << ip << readRow({{r::MaxError, "65536"}}) << 923 << "";
        QTest::newRow("write: max err 65536") << true << ip << writeRow({{w::MaxError, "65536"}}) << 934 << "";
        // Unchecked cells.
        QTest::newRow("read: position and bit unchecked")
            << false << ip << readRow({{r::Position, "x"}, {r::StartBit, "9"}, {r::Mnemonic, ""}}) << -1 << "";
        // A negative Position or Start Bit places the value nowhere: the
        // page's length message, after the length itself is checked.
        QTest::newRow("read: position -1") << false << ip << readRow({{r::Position, "-1"}}) << 921 << "";
        QTest::newRow("read: start bit -3") << false << ip << readRow({{r::StartBit, "-3"}}) << 921 << "";
        QTest::newRow("read: empty position and bit") << false << ip << readRow({{r::Position, ""}, {r::StartBit, ""}}) << -1 << "";
        QTest::newRow("read: nbyte first") << false << ip << readRow({{r::NByte, "256"}, {r::Position, "-1"}}) << 921 << "";
        QTest::newRow("read: poll time after") << false << ip << readRow({{r::PollTime, "-1"}, {r::Position, "-1"}}) << 921 << "";
        QTest::newRow("write: position -1") << true << ip << writeRow({{w::Position, "-1"}}) << 932 << "4";
        QTest::newRow("write: start bit -1") << true << ip << writeRow({{w::StartBit, "-1"}}) << 932 << "4";
        QTest::newRow("write: max err checked after") << true << ip << writeRow({{w::MaxError, "x"}, {w::Position, "-2"}}) << 932 << "4";
    }
    void rowCheck()
    {
        QFETCH(bool, writePage);
        QFETCH(int, bacnetType);
        QFETCH(QStringList, row);
        QFETCH(int, text);
        QFETCH(QString, suffix);
        const auto e = writePage ? check(bacnetType, {}, {row}) : check(bacnetType, {row}, {});
        if (text < 0) {
            QVERIFY2(!e, e ? qPrintable(e->message()) : "");
            return;
        }
        QVERIFY(e);
        QCOMPARE(e->textNumber, text);
        QCOMPARE(e->suffix, suffix);
        QCOMPARE(e->where.group, writePage ? QString("BACnet_Write") : QString("BACnet_Read"));
    }

    void messages()
    {
        // The read page first; the row number after the page's prefix.
        auto e = check(bm::kBacnetIp, {readRow(), readRow({{bacnetread::Instance, "-1"}})},
                       {writeRow({{bacnetwrite::Priority, "9"}})});
        // Both pages hold a bad row here: instance -1 in the second read row and priority 9 in the
        // first write row. Only the read error is reported, and rows count from 1.
        QVERIFY(e);
        QCOMPARE(e->message(), QString("Error in Read, row 2!! Instance must be between 0 and 655535"));
        // The read page passes, so the check moves on to the write page. The suffix "4" is
        // appended to the text, which ends the sentence.
        e = check(bm::kBacnetIp, {readRow()}, {writeRow(), writeRow({{bacnetwrite::NByte, "5"}})});
        QVERIFY(e);
        QCOMPARE(e->message(), QString("Error in Write, row 2!! NByte must be between 0 and 4"));
        e = check(bm::kBacnetIp, {}, {writeRow({{bacnetwrite::DataType, "Double"}})});
        QVERIFY(e);
        QCOMPARE(e->message(), QString("Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Real"));
    }

    // The rows end at the first empty key: the address, or the object type
    // when the address column is hidden.
    void keyColumn_data()
    {
        QTest::addColumn<int>("bacnetType");
        QTest::addColumn<bool>("reached");  // the bad third row is checked
        QTest::newRow("IP: empty address ends") << bm::kBacnetIp << false;
        QTest::newRow("MS/TP: empty address ends") << bm::kBacnetMstp << false;
        QTest::newRow("hidden: object type is the key") << 2 << true;
    }
    void keyColumn()
    {
        QFETCH(int, bacnetType);
        QFETCH(bool, reached);
        const QString address = bacnetType == bm::kBacnetMstp ? "3" : "10.0.0.1";
        const Rows rows = {readRow({}, address), readRow({}, " "), readRow({{bacnetread::Instance, "x"}}, address)};
        const auto e = check(bacnetType, rows, {});
        QCOMPARE(bool(e), reached);
        if (e)
            QCOMPARE(e->where.row, 3);
        // Without an object type the hidden table ends there.
        const Rows noType = {readRow({{bacnetread::ObjectType, ""}}, address), readRow({{bacnetread::Instance, "x"}})};
        QCOMPARE(bool(check(2, noType, {})), false);
    }

    void shapes()
    {
        // Kept as references because the last lines compare addresses: the registered table must
        // be this very object, not an equal copy.
        const TableSpec& ip = bm::specFor(bm::kBacnetIp);
        const TableSpec& mstp = bm::specFor(bm::kBacnetMstp);
        // 7 stands for a type outside the two known ones; like 2 in the other tests, it gives the
        // hidden shape.
        const TableSpec& hidden = bm::specFor(7);
        QCOMPARE(ip.groups[0].columns[0].caption, 887);
        QCOMPARE(ip.groups[1].columns[0].caption, 899);
        QCOMPARE(mstp.groups[0].columns[0].caption, 888);
        QCOMPARE(mstp.groups[1].columns[0].caption, 900);
        QVERIFY(!ip.groups[0].columns[0].hidden);
        QVERIFY(hidden.groups[0].columns[0].hidden);
        // Hiding the address column alone is not enough. The key must move to the object type, or
        // the rows would end at a cell the user cannot see.
        QCOMPARE(hidden.groups[1].key, int(bacnetwrite::ObjectType));
        QCOMPARE(ip.groups[0].rowCount, 512);
        QCOMPARE(ip.groups[1].rowCount, 512);
        // The table registered under this name is the BACnet/IP shape, so code that looks it up
        // must still shape it for the type in the settings.
        QVERIFY(findTableSpec("bacnet-client") == &ip);
        QCOMPARE(tableSpecsOf(9).size(), 1);
        QVERIFY(tableSpecsOf(9).first() == &ip);
    }

    void byteHints_data()
    {
        QTest::addColumn<QString>("objectType");
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("hint");  // -1: none
        QTest::newRow("analog present value") << "Analog Input" << "Present Value (85)" << 4;
        QTest::newRow("binary present value") << "binary output" << "Present Value (85)" << 1;
        QTest::newRow("large analog present value") << "Large Analog Value" << "Present Value (85)" << 8;
        // Present Value has no fixed length for a proprietary type, but Object Identifier, in the
        // next case, has 4 bytes even there.
        QTest::newRow("proprietary present value") << "300" << "Present Value (85)" << -1;
        QTest::newRow("proprietary object id") << "300" << "Object Identifier (75)" << 4;
        QTest::newRow("prescale") << "Accumulator" << "PreScale (185)" << 5;
        QTest::newRow("object type") << "Analog Input" << "Object Type (79)" << 2;
        QTest::newRow("proprietary property") << "Analog Input" << "600" << -1;
        // A property that the object type does not accept gets no hint, although Scale is a known
        // property for an Accumulator.
        QTest::newRow("property not for the type") << "Analog Input" << "Scale (187)" << -1;
    }
    void byteHints()
    {
        QFETCH(QString, objectType);
        QFETCH(QString, property);
        QFETCH(int, hint);
        // value_or turns a missing hint into -1, a value no byte length can have, so "none" fits
        // the same int column.
        QCOMPARE(bm::readByteHint(objectType, property).value_or(-1), hint);
    }

    void storedType_data()
    {
        QTest::addColumn<QByteArray>("pargen");  // empty: no file
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("known");
        QTest::newRow("no file") << QByteArray() << bm::kBacnetIp << false;
        QTest::newRow("no element") << QByteArray("<Par_Gen><X>1</X></Par_Gen>") << bm::kBacnetIp << false;
        QTest::newRow("not a number") << QByteArray("<Par_Gen><BACnet_Master_Type>a</BACnet_Master_Type></Par_Gen>")
                                      << bm::kBacnetIp << false;
        QTest::newRow("MS/TP") << QByteArray("<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type></Par_Gen>")
                               << bm::kBacnetMstp << true;
        QTest::newRow("other") << QByteArray("<Par_Gen><BACnet_Master_Type>2</BACnet_Master_Type></Par_Gen>") << 2
                               << true;
        QTest::newRow("malformed") << QByteArray("<Par_Gen><BACnet_Master_Type>1</Par_Gen>") << bm::kBacnetIp << false;
    }
    void storedType()
    {
        QFETCH(QByteArray, pargen);
        QFETCH(int, value);
        QFETCH(bool, known);
        QTemporaryDir dir;
        const QString path = dir.filePath("pargen.xml");
        if (!pargen.isEmpty())
            QVERIFY(xmlio::writeFileAtomically(path, pargen));
        const bm::StoredType t = bm::readBacnetMasterType(config::Configuration(dir.path(), 9));
        QCOMPARE(t.value, value);
        QCOMPARE(t.known, known);
    }

    void fileLayout()
    {
        const TableSpec& spec = bacnetMasterAccessSpec();
        TableData data;
        data.groups = {{readRow(), readRow({}, "")}, {writeRow()}};
        const QByteArray bytes = writeTable(spec, data);
        const Result<xmlio::Document> l = xmlio::parse(bytes, "BACnet_Master_Access.xml");
        QVERIFY(l.ok());
        QCOMPARE(l->root.tagName(), QString("BACnet_Master_Access"));
        QCOMPARE(l->doc.lastChild().toComment().data().trimmed(), QString("SW_VERSION = 1.000"));
        const QDomElement read = l->root.firstChildElement();
        QCOMPARE(read.tagName(), QString("BACnet_Read"));
        QCOMPARE(read.nextSiblingElement().tagName(), QString("BACnet_Write"));
        QCOMPARE(xmlio::children(read, "row").size(), 1);  // ends at the empty address
        // Attribute order as the file lays it down.
        QVERIFY(bytes.contains(R"x(<row IP_Address_Slave_ID="192.168.1.10" Object_Type="Analog Input" Instance="1" )x"
                               R"x(Property="Present Value (85)" NumByte="4" PollTime="1000" MaxError="3" Position="0" )x"
                               R"x(StartBit="0" Mnemonic="m"/>)x"));
        QVERIFY(bytes.contains(R"x(<row IP_Address_Slave_ID="192.168.1.10" Object_Type="Analog Output" Data_Type="Real" )x"
                               R"x(Instance="1" Property="Present Value (85)" Priority="0" NumByte="4" OnChange="N" )x"
                               R"x(OnTimer="Y" PollTime="1000" MaxError="3" Position="0" StartBit="0" Mnemonic="m"/>)x"));
        // Both groups are written even when empty.
        TableData empty;
        const Result<xmlio::Document> e = xmlio::parse(writeTable(spec, empty), "x");
        QVERIFY(!xmlio::child(e->root, "BACnet_Read").isNull());
        QVERIFY(!xmlio::child(e->root, "BACnet_Write").isNull());
        // Missing check boxes read as "N", other missing attributes as empty.
        const Result<xmlio::TreeDocument> m = xmlio::parseTree(
            "<BACnet_Master_Access><BACnet_Read/><BACnet_Write><row IP_Address_Slave_ID=\"1.2.3.4\"/></BACnet_Write>"
            "</BACnet_Master_Access>",
            "x");
        const TableData back = rowsFrom(spec, m->root);
        QCOMPARE(back.groups[1][0][bacnetwrite::OnChange], QString("N"));
        QCOMPARE(back.groups[1][0][bacnetwrite::OnTimer], QString("N"));
        QCOMPARE(back.groups[1][0][bacnetwrite::Priority], QString());
    }

    // pragmor-cli check reads the BACnet type from pargen.xml and checks the
    // stored table with it.
    void cliCheck_data()
    {
        QTest::addColumn<int>("bacnetType");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::newRow("IP fine") << 0 << "10.0.0.1" << 0 << "OK\n";
        QTest::newRow("IP, station given") << 0 << "12" << 1 << "Error in Read, row 1!! IP Address is not correct\n";
        QTest::newRow("MS/TP fine") << 1 << "12" << 0 << "OK\n";
        QTest::newRow("MS/TP, 255") << 1 << "255" << 1 << "Error in Read, row 1!! Slave ID must be between 0 and 254\n";
    }
    void cliCheck()
    {
        QFETCH(int, bacnetType);
        QFETCH(QString, address);
        QFETCH(int, code);
        QFETCH(QString, out);
        QTemporaryDir dir;
        pargen::Values v = pargen::defaults(9, true);
        v.set("BACnet_Master_Type", QString::number(bacnetType));
        QVERIFY(pargen::write(config::Configuration(dir.path(), 9), v));
        TableData data;
        data.groups = {{readRow({}, address)}, {}};
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("BACnet_Master_Access.xml"),
                                           writeTable(bacnetMasterAccessSpec(), data)));
        const CliRun r = runPragmorCli({"check", dir.path(), "--type", "9"});
        QCOMPARE(r.out, out);
        QCOMPARE(r.code, code);
    }

    void cliCheckMalformedFile()
    {
        QTemporaryDir dir;
        QVERIFY(pargen::write(config::Configuration(dir.path(), 9), pargen::defaults(9, true)));
        QVERIFY(xmlio::writeFileAtomically(dir.filePath("BACnet_Master_Access.xml"), "<BACnet_Master_Access><row"));
        const CliRun r = runPragmorCli({"check", dir.path(), "--type", "9"});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("BACnet_Master_Access.xml"), qPrintable(r.err));
    }
};

// Runs without a GUI application, as nothing here opens a window. The moc file is included after
// it because the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestBacnetMaster)
#include "tst_bacnetmaster.moc"
