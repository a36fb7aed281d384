// The CANopen tables of the CANopen converters: PDO_Access.xml,
// SDO_Client_Access.xml and SDO_Server_Access.xml — their checks in order
// with the dialogs' messages, the file layout, and `pragmor-cli check`.

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "clirun.h"
#include "configxml.h"

#include "app/appstate.h"
#include "app/langtext.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "profibus/network.h"
#include "xml/xmldoc.h"

using namespace mapping;

namespace {

// Rows written as "G:cell|cell|…" (G = group index), one entry per row.
TableData tableOf(const TableSpec& spec, const QStringList& rows)
{
    TableData data;
    // Each group gets its list up front, even if no row names it. The appends below index into
    // these lists, and a page without rows must still be there for the check and the writer.
    for (int g = 0; g < spec.groups.size(); ++g)
        data.groups.append(Rows());
    for (const QString& r : rows) {
        // The group index ends at the first colon and is not range-checked, so a row must name a
        // group the spec has. "1:385|1|5" gives group 1 and the cells 385, 1 and 5.
        const int g = r.section(QLatin1Char(':'), 0, 0).toInt();
        QStringList cells = r.section(QLatin1Char(':'), 1).split(QLatin1Char('|'));
        // Short rows are filled up with empty cells to the column count of their group, so "0:"
        // stands for a whole empty row. Longer rows are not cut.
        while (cells.size() < spec.groups[g].columns.size())
            cells.append(QString());
        data.groups[g].append(cells);
    }
    return data;
}

// Slave 5: 2 input bytes, 4 output bytes; slave 9: 6 input bytes, none out;
// slave 11 with the lowest counts a stored int can hold.
CheckContext twoSlaves()
{
    CheckContext ctx;
    ctx.type = 8;
    // The order is ID, input bytes, output bytes. The highest address allowed is the byte count
    // minus one, so slave 5 allows 0 to 1 for inputs and 0 to 3 for outputs.
    ctx.slaves = {{5, 2, 4}, {9, 6, 0}, {11, INT_MIN, INT_MIN}};
    return ctx;
}

}  // namespace

// The data functions describe tables in the compact form that tableOf() expands, and name the spec
// by its key: "pdo", "sdo-client" or "sdo-server". check() and fileLayout() work in memory with
// those rows, while cliCheck() writes a whole configuration folder and runs the command on it.
class TestCanopenTables : public QObject {
    Q_OBJECT

private slots:
    // The expected messages are spelled out in the data functions, not looked up, so a change of
    // wording makes these tests fail.
    void initTestCase() { LangText::fillDefaults(); }
    void check_data();
    void check();
    void columnsMatchTheCompilersIndexes();
    void fileLayout_data();
    void fileLayout();
    void readBackKeepsCellsAsTyped();
    void cliCheck_data();
    void cliCheck();
};

// Limits are mostly tried on the last valid value and the first invalid one. A message holds the
// row number, the page in brackets and the failing column, and only the first error of a table is
// reported.
void TestCanopenTables::check_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("message");  // empty: passes

    // PDO rows: COB-ID|Dimension|PROFIBUS ID|Add B1..B8|TimeOut or Send Time|[On Change]|Mnemonic
    QTest::newRow("pdo: unused address holds text") << "pdo" << QStringList{"0:100|2|5|0|3|abc||||||0|"} << "";
    // Slave 5 has 4 output bytes, so address 3 is the last one that fits; the next case tries 4.
    QTest::newRow("pdo: address at the output limit") << "pdo" << QStringList{"0:100|1|5|3||||||||0|"} << "";
    QTest::newRow("pdo: address beyond the outputs")
        << "pdo" << QStringList{"0:100|1|5|4||||||||0|"}
        << "Error row 1!! [Receive PDO] Address Byte1 must be between 0 and 3";
    // Dimension 8 brings all eight addresses into the check, and the last one, "x", fails. The
    // repeated addresses 0, 1 and 2 before it raise no error.
    QTest::newRow("pdo: eighth address checked")
        << "pdo" << QStringList{"0:1|8|5|0|1|2|3|0|1|2|x|5|"}
        << "Error row 1!! [Receive PDO] Address Byte8 must be between 0 and 3";
    // The limit is the output count minus one, and for INT_MIN that lies below the range of int.
    // The expected -2147483649 shows that the subtraction must be done in a wider type; in int it
    // would overflow.
    QTest::newRow("pdo: slave with Num_Out INT_MIN")
        << "pdo" << QStringList{"0:100|1|11|0||||||||0|"}
        << "Error row 1!! [Receive PDO] Address Byte1 must be between 0 and -2147483649";
    QTest::newRow("pdo: COB-ID 0") << "pdo" << QStringList{"0:0|1|5|0||||||||0|"} << "";
    // 2048 is 0x800, one above the limit 0x7FF.
    QTest::newRow("pdo: COB-ID 2048")
        << "pdo" << QStringList{"0:2048|1|5|0||||||||0|"}
        << "Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF";
    QTest::newRow("pdo: COB-ID not a number")
        << "pdo" << QStringList{"0:1x0|1|5|0||||||||0|"}
        << "Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF";
    QTest::newRow("pdo: dimension 9")
        << "pdo" << QStringList{"0:1|9|5|0||||||||0|"} << "Error row 1!! [Receive PDO] Dimension must be between 1 and 8";
    QTest::newRow("pdo: unknown slave")
        << "pdo" << QStringList{"0:1|1|6|0||||||||0|"}
        << "Error row 1!! [Receive PDO] The PROFIBUS ID is not an available slave";
    // The slave and the address are both wrong. The slave has to be looked up first, because the
    // address limit comes from its byte counts.
    QTest::newRow("pdo: slave before addresses")
        << "pdo" << QStringList{"0:1|1|6|99||||||||0|"}
        << "Error row 1!! [Receive PDO] The PROFIBUS ID is not an available slave";
    // An empty TimeOut is an error although 0 is accepted, so the empty cell must not be converted
    // to 0.
    QTest::newRow("pdo: timeout empty")
        << "pdo" << QStringList{"0:1|1|5|0||||||||"}
        << "Error row 1!! [Receive PDO] TimeOut must be between 0 and 100000000";
    QTest::newRow("pdo: timeout too long")
        << "pdo" << QStringList{"0:1|1|5|0||||||||100000001|"}
        << "Error row 1!! [Receive PDO] TimeOut must be between 0 and 100000000";
    QTest::newRow("pdo: transmit send time 0") << "pdo" << QStringList{"1:1|1|5|1||||||||0|N|"} << "";
    // Transmit rows are held to the slave's input bytes, receive rows to its output bytes. Address
    // 2 would fit the 4 outputs of slave 5 but not its 2 inputs.
    QTest::newRow("pdo: transmit checks the inputs")
        << "pdo" << QStringList{"1:1|1|5|2||||||||0|N|"}
        << "Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and 1";
    QTest::newRow("pdo: transmit send time not a number")
        << "pdo" << QStringList{"1:1|1|5|1||||||||soon|N|"}
        << "Error row 1!! [Transmit PDO] Send Time must be between 1 and 100000000";
    // With no output bytes the upper limit becomes 0 - 1 = -1, so no address can pass and the
    // message shows that empty range.
    QTest::newRow("pdo: slave without outputs")
        << "pdo" << QStringList{"0:1|1|9|0||||||||0|"}
        << "Error row 1!! [Receive PDO] Address Byte1 must be between 0 and -1";
    QTest::newRow("pdo: second row numbered")
        << "pdo" << QStringList{"0:1|1|5|0||||||||0|", "0:2|0|5|0||||||||0|"}
        << "Error row 2!! [Receive PDO] Dimension must be between 1 and 8";
    // A blank COB-ID ends the page, so the bad COB-ID 5000 in row 3 is not seen. A cell holding
    // just a space counts as empty.
    QTest::newRow("pdo: rows after an empty COB-ID are not checked")
        << "pdo" << QStringList{"0:1|1|5|0||||||||0|", "0: |||||||||||", "0:5000|1|5|0||||||||0|"} << "";
    // tableOf() sorts the rows into groups, so listing the transmit row first changes nothing: the
    // receive page is checked first and its error hides COB-ID 5000. Row numbers start again at 1
    // on each page.
    QTest::newRow("pdo: receive page first")
        << "pdo" << QStringList{"1:5000|1|5|0||||||||0|N|", "0:1|1|5|0||||||||-1|"}
        << "Error row 1!! [Receive PDO] TimeOut must be between 0 and 100000000";
    // A COB-ID may repeat, unlike the Index and SubIndex pair of the server tables below.
    QTest::newRow("pdo: same COB-ID twice") << "pdo" << QStringList{"0:1|1|5|0||||||||0|", "0:1|1|5|0||||||||0|"} << "";

    // Client rows: ID Device|Index|SubIndex|N Byte|Poll Time|[On Change]|PROFIBUS ID|Add Byte1..4|Mnemonic
    QTest::newRow("client: unused address holds text")
        << "sdo-client" << QStringList{"0:1|4096|0|2|1|5|0|3|zz||"} << "";
    QTest::newRow("client: device 0")
        << "sdo-client" << QStringList{"0:0|4096|0|1|1|5|0||||"}
        << "Error row 1!! [SDO Read] Device ID must be between 1 and 127";
    // Write rows carry an extra On Change cell after Poll Time, so the PROFIBUS ID and the
    // addresses sit one cell further right than in read rows.
    QTest::newRow("client: device 128 on the write page")
        << "sdo-client" << QStringList{"1:128|4096|0|1|0|Y|5|0||||"}
        << "Error row 1!! [SDO Write] Device ID must be between 1 and 127";
    QTest::newRow("client: index 0x0FFF")
        << "sdo-client" << QStringList{"0:1|4095|0|1|1|5|0||||"}
        << "Error row 1!! [SDO Read] Index must be between 0x1000 and 0xFFFF";
    // Both cells stand at their upper limit: 65535 is 0xFFFF and 255 is 0xFF.
    QTest::newRow("client: index 0xFFFF") << "sdo-client" << QStringList{"0:1|65535|255|1|1|5|0||||"} << "";
    QTest::newRow("client: subindex 256")
        << "sdo-client" << QStringList{"0:1|4096|256|1|1|5|0||||"}
        << "Error row 1!! [SDO Read] SubIndex must be between 0x00 and 0xFF";
    // 3 lies between the allowed sizes, so a plain range check from 1 to 4 would let it through.
    QTest::newRow("client: N Byte 3 read")
        << "sdo-client" << QStringList{"0:1|4096|0|3|1|5|0||||"} << "Error row 1!! [SDO Read] N Byte must be 1 or 2 or 4";
    QTest::newRow("client: N Byte 3 write")
        << "sdo-client" << QStringList{"1:1|4096|0|3|1||5|0||||"}
        << "Error row 1!! [SDO Write] N Byte must be 1 or 2 or 4";
    QTest::newRow("client: read poll time 0")
        << "sdo-client" << QStringList{"0:1|4096|0|1|0|5|0||||"}
        << "Error row 1!! [SDO Read] Poll Time must be between 1 and 100000000";
    // Poll Time 0 is refused on the read page but accepted on the write page, so the two pages
    // need different lower limits.
    QTest::newRow("client: write poll time 0") << "sdo-client" << QStringList{"1:1|4096|0|1|0||5|0||||"} << "";
    QTest::newRow("client: unknown slave on the write page")
        << "sdo-client" << QStringList{"1:1|4096|0|1|0||7|0||||"}
        << "Error row 1!! [SDO Write] The PROFIBUS ID is not an available slave";
    // The client's read page uses the slave's outputs and its write page the inputs. Address 4 is
    // one past the 4 outputs of slave 5.
    QTest::newRow("client: read checks the outputs")
        << "sdo-client" << QStringList{"0:1|4096|0|1|1|5|4||||"}
        << "Error row 1!! [SDO Read] Address Byte1 must be between 0 and 3";
    QTest::newRow("client: write checks the inputs")
        << "sdo-client" << QStringList{"1:1|4096|0|2|1|N|5|1|2|||"}
        << "Error row 1!! [SDO Write] Address Byte2 must be between 0 and 1";
    // N Byte says how many address cells are used. With 4, the empty fourth cell is an error; with
    // 2 it would be ignored.
    QTest::newRow("client: N Byte 4 uses the fourth address")
        << "sdo-client" << QStringList{"0:1|4096|0|4|1|5|0|1|2|||"}
        << "Error row 1!! [SDO Read] Address Byte4 must be between 0 and 3";
    // The first ID Device is blank, so the page ends before any of its other cells, or the device
    // 0 in the next row, is looked at.
    QTest::newRow("client: rows end at an empty ID Device")
        << "sdo-client" << QStringList{"0:  |0|0|0|0|0|0||||", "0:0|||||||||"} << "";

    // Server rows: Index|SubIndex|N Byte|PROFIBUS ID|Add Byte1..4|Mnemonic
    QTest::newRow("server: index 0x1FFF")
        << "sdo-server" << QStringList{"0:8191|1|1|5|0||||"}
        << "Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x5FFF";
    // 8192 is 0x2000 and 24575 is 0x5FFF, the two ends of the allowed range, tried on one page
    // each.
    QTest::newRow("server: index 0x2000 and 0x5FFF")
        << "sdo-server" << QStringList{"0:8192|1|1|5|0||||", "1:24575|1|1|5|0||||"} << "";
    QTest::newRow("server: index 0x6000 on the write page")
        << "sdo-server" << QStringList{"1:24576|1|1|5|0||||"}
        << "Error row 1!! [SDO in Write] Index must be between 0x2000 and 0x5FFF";
    QTest::newRow("server: subindex 256")
        << "sdo-server" << QStringList{"0:8192|256|1|5|0||||"}
        << "Error row 1!! [SDO in Read] SubIndex must be between 0x00 and 0xFF";
    // 0 and 255 are inside the range 0x00 to 0xFF but reserved, so they get a message of their
    // own, while 256 gets the range message.
    QTest::newRow("server: subindex 0 reserved")
        << "sdo-server" << QStringList{"0:8192|0|1|5|0||||"}
        << "Error row 1!! [SDO in Read] SubIndex 0x00 and 0xFF are reserved";
    QTest::newRow("server: subindex 255 reserved")
        << "sdo-server" << QStringList{"1:8192|255|1|5|0||||"}
        << "Error row 1!! [SDO in Write] SubIndex 0x00 and 0xFF are reserved";
    QTest::newRow("server: N Byte 3")
        << "sdo-server" << QStringList{"1:8192|1|3|5|0||||"} << "Error row 1!! [SDO in Write] N Byte must be 1 or 2 or 4";
    // The server pages use the slave the other way round from the client pages: read is held to
    // the inputs, write to the outputs.
    QTest::newRow("server: read page checks the inputs")
        << "sdo-server" << QStringList{"0:8192|1|1|5|2||||"}
        << "Error row 1!! [SDO in Read] Address Byte1 must be between 0 and 1";
    QTest::newRow("server: write page checks the outputs")
        << "sdo-server" << QStringList{"1:8192|1|2|5|3|4|||"}
        << "Error row 1!! [SDO in Write] Address Byte2 must be between 0 and 3";
    // Row 2 shares the index but not the subindex, so it is no repeat. Row 3 repeats row 1 despite
    // the blanks around 8192, so cells must not be compared as raw text. The error stands on the
    // later row and points back to the earlier one.
    QTest::newRow("server: pair repeated on one page")
        << "sdo-server" << QStringList{"0:8192|1|1|5|0||||", "0:8192|2|1|5|0||||", "0: 8192 |1|1|5|1||||"}
        << "Error row 3!! [SDO in Read] Index and SubIndex are already used in SDO in Read row 1";
    // Both pages share one set of used pairs. The error names row 1 of the write page and row 2 of
    // the read page, each counted within its own page.
    QTest::newRow("server: pair repeated across the pages")
        << "sdo-server" << QStringList{"0:8192|1|1|5|0||||", "0:8193|1|1|5|0||||", "1:8193|1|1|5|0||||"}
        << "Error row 1!! [SDO in Write] Index and SubIndex are already used in SDO in Read row 2";
    QTest::newRow("server: same subindex of other indexes") << "sdo-server"
                                                           << QStringList{"0:8192|1|1|5|0||||", "1:8193|1|1|5|0||||"}
                                                           << "";
    // The empty Index in row 2 ends the read page, so the pair 8193/1 in row 3 is never recorded
    // and the write page may use it.
    QTest::newRow("server: rows after the end do not count as used")
        << "sdo-server" << QStringList{"0:8192|1|1|5|0||||", "0:|||||||", "0:8193|1|1|5|0||||", "1:8193|1|1|5|0||||"}
        << "";
}

void TestCanopenTables::check()
{
    QFETCH(QString, table);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    const TableSpec* spec = findTableSpec(table);
    QVERIFY(spec);
    const auto error = checkTable(*spec, tableOf(*spec, rows), twoSlaves());
    QCOMPARE(error ? error->message() : QString(), message);
    if (error)
        QCOMPARE(error->where.file, spec->fileName);
}

// The compiler and the EDS generator read cells by these indexes.
void TestCanopenTables::columnsMatchTheCompilersIndexes()
{
    // Looks up the XML attribute behind a group and column index, so each comparison ties an index
    // constant to the name stored in the file.
    auto attribute = [](const TableSpec& s, int g, int c) { return columnAt(s, g, c).attribute; };
    const TableSpec& pdo = pdoAccessSpec();
    // The columns picked lie near the end of a row or behind an optional one. A column added or
    // removed before them shifts the index and shows up here.
    QCOMPARE(attribute(pdo, pdoaccess::Receive, pdoreceive::Address_B8), QString("Address_B8"));
    QCOMPARE(attribute(pdo, pdoaccess::Receive, pdoreceive::TimeOut), QString("TimeOut"));
    QCOMPARE(attribute(pdo, pdoaccess::Transmit, pdotransmit::Send_Time), QString("Send_Time"));
    QCOMPARE(attribute(pdo, pdoaccess::Transmit, pdotransmit::On_Change), QString("On_Change"));
    // Mnemonic is the last column, so the column count must be its index plus one; a column
    // appended after it would break this.
    QCOMPARE(int(pdo.groups[pdoaccess::Transmit].columns.size()), pdotransmit::Mnemonic + 1);
    const TableSpec& client = sdoClientSpec();
    QCOMPARE(attribute(client, sdoclient::Read, sdoclientread::Address_B4), QString("Address_B4"));
    QCOMPARE(attribute(client, sdoclient::Write, sdoclientwrite::On_Change), QString("On_Change"));
    QCOMPARE(attribute(client, sdoclient::Write, sdoclientwrite::PROFIBUS_ID), QString("PROFIBUS_ID"));
    QCOMPARE(int(client.groups[sdoclient::Write].columns.size()), sdoclientwrite::Mnemonic + 1);
    const TableSpec& server = sdoServerSpec();
    // Both server pages have the same columns and share one set of index constants, unlike the PDO
    // and client pages.
    QCOMPARE(attribute(server, sdoserver::Write, sdoserver::Address_B1), QString("Address_B1"));
    QCOMPARE(int(server.groups[sdoserver::Read].columns.size()), sdoserver::Mnemonic + 1);
    // Types 8 and 13 must offer the same three tables in the same order. cliCheck() relies on this
    // when it runs its rows for both types.
    QCOMPARE(tableSpecsOf(8), tableSpecsOf(13));
    QCOMPARE(int(tableSpecsOf(8).size()), 3);
}

void TestCanopenTables::fileLayout_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");  // "element" or "row attr=value attr=value …"

    // The second row has an empty COB-ID, so writing stops there and the row with COB-ID 7 is
    // dropped too. The unused address "abc" is written as typed, and empty cells still get their
    // attribute.
    QTest::newRow("pdo, transmit empty")
        << "pdo" << QStringList{"0:100|2|5|0|1|abc||||||0|first", "0:|9|9", "0:7|1|5|0||||||||0|"}
        << QStringList{"PROFIBUS_Master_to_PDO_CANopen", "Receive_PDO",
                       "row COB-ID=100 Dimension=2 PROFIBUS_ID=5 Address_B1=0 Address_B2=1 Address_B3=abc Address_B4= "
                       "Address_B5= Address_B6= Address_B7= Address_B8= TimeOut=0 Mnemonic=first",
                       "Transmit_PDO"};
    QTest::newRow("pdo, transmit row")
        << "pdo" << QStringList{"1:385|1|5|1||||||||0|Y|t"}
        << QStringList{"PROFIBUS_Master_to_PDO_CANopen", "Receive_PDO", "Transmit_PDO",
                       "row COB-ID=385 Dimension=1 PROFIBUS_ID=5 Address_B1=1 Address_B2= Address_B3= Address_B4= "
                       "Address_B5= Address_B6= Address_B7= Address_B8= Send_Time=0 On_Change=Y Mnemonic=t"};
    // On_Change appears in the write row alone, between Poll_Time and PROFIBUS_ID, and is written
    // even when empty.
    QTest::newRow("sdo client")
        << "sdo-client" << QStringList{"0:1|4096|0|1|10|5|0|||x|m", "1:2|4097|1|2|0||5|0|1|||"}
        << QStringList{"PROFIBUS_Master_to_SDO_Client_CANopen", "SDO_Read",
                       "row Device_ID=1 Index=4096 SubIndex=0 NByte=1 Poll_Time=10 PROFIBUS_ID=5 Address_B1=0 "
                       "Address_B2= Address_B3= Address_B4=x Mnemonic=m",
                       "SDO_Write",
                       "row Device_ID=2 Index=4097 SubIndex=1 NByte=2 Poll_Time=0 On_Change= PROFIBUS_ID=5 "
                       "Address_B1=0 Address_B2=1 Address_B3= Address_B4= Mnemonic="};
    QTest::newRow("sdo server")
        << "sdo-server" << QStringList{"1:8192|1|1|5|0||||w"}
        << QStringList{"PROFIBUS_Master_to_SDO_Server_CANopen", "SDO_Read", "SDO_Write",
                       "row Index=8192 SubIndex=1 NByte=1 PROFIBUS_ID=5 Address_B1=0 Address_B2= Address_B3= "
                       "Address_B4= Mnemonic=w"};
}

// Root, both groups always, rows with every attribute in order, no comment.
void TestCanopenTables::fileLayout()
{
    QFETCH(QString, table);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    const TableSpec* spec = findTableSpec(table);
    QVERIFY(spec);
    const QByteArray bytes = writeTable(*spec, tableOf(*spec, rows));
    QStringList seen;
    // A stream reader reports nodes and attributes in document order, so a changed attribute order
    // fails the comparison.
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // An unexpected node adds a marker to the list, which then cannot equal the expected one.
        // These files carry no version comment, unlike the BDT file.
        if (xml.isComment() || xml.isProcessingInstruction() || xml.isDTD())
            seen << QStringLiteral("unexpected node");
        if (!xml.isStartElement())
            continue;
        if (xml.name() != QLatin1String("row")) {
            seen << xml.name().toString();
            continue;
        }
        QStringList parts{QStringLiteral("row")};
        for (const QXmlStreamAttribute& a : xml.attributes())
            parts << a.name().toString() + QLatin1Char('=') + a.value().toString();
        seen << parts.join(QLatin1Char(' '));
    }
    // Malformed output ends the loop early, so the parser error is checked first; otherwise it
    // would show up as a puzzling difference in the lists.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(seen, expected);
    // The file has to open directly with the root element. The loop above does not report an XML
    // declaration, so the raw bytes are checked for it.
    QVERIFY(bytes.startsWith('<' + spec->root.toUtf8()));
}

void TestCanopenTables::readBackKeepsCellsAsTyped()
{
    QTemporaryDir dir;
    const TableSpec& spec = pdoAccessSpec();
    const TableData data = tableOf(spec, {"0: 100 |2|5|0|1| abc ||||||0|é & <", "1:1|1|5|0||||||||5||"});
    const QString path = dir.filePath(spec.fileName);
    QVERIFY(xmlio::writeFileAtomically(path, writeTable(spec, data)));
    const config::Configuration configuration(dir.path(), 8);
    const Result<TableData> read = readTable(spec, configuration);
    QVERIFY(read.ok());
    QCOMPARE(read.value().groups, data.groups);

    const Result<TableData> missing = readTable(sdoServerSpec(), configuration);
    QVERIFY(missing.ok());
    QCOMPARE(missing.value().groups, (QList<Rows>{Rows(), Rows()}));
}

void TestCanopenTables::cliCheck_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");

    // The empty key makes cliCheck() write no table file, and a configuration without any must
    // pass.
    QTest::newRow("no table files") << QString() << QStringList() << 0 << "OK\n";
    QTest::newRow("pdo against the stored slave")
        << "pdo" << QStringList{"0:1|1|5|4||||||||0|"} << 1
        << "Error row 1!! [Receive PDO] Address Byte1 must be between 0 and 3\n";
    QTest::newRow("sdo client") << "sdo-client" << QStringList{"0:1|4096|0|1|0|5|0||||"} << 1
                                << "Error row 1!! [SDO Read] Poll Time must be between 1 and 100000000\n";
    QTest::newRow("sdo server") << "sdo-server" << QStringList{"0:8192|1|1|5|0||||", "1:8192|1|1|5|0||||"} << 1
                                << "Error row 1!! [SDO in Write] Index and SubIndex are already used in SDO in Read row 1\n";
    // N Byte 4 uses all four addresses. They stay within the 2 input bytes of slave 5, and using 0
    // and 1 twice is allowed.
    QTest::newRow("tables pass") << "sdo-server" << QStringList{"0:8192|1|4|5|0|1|0|1|"} << 0 << "OK\n";
}

void TestCanopenTables::cliCheck()
{
    QFETCH(QString, table);
    QFETCH(QStringList, rows);
    QFETCH(int, code);
    QFETCH(QString, out);
    for (ConverterType type : {8, 13}) {
        QTemporaryDir app;
        const QString configDir = app.filePath(QStringLiteral("PROJECTS/cfg"));
        QVERIFY(QDir().mkpath(configDir));
        AppState state(type, app.path());
        state.setConfigDir(configDir);
        state.set_files();
        QVERIFY(pargen::write(state.configuration(), pargen::defaults(type, true)));
        ProfibusNetwork net(type);
        Device d;
        d.ID = 5;
        d.Model_N = QStringLiteral("Test");
        d.Nome_GDS = QStringLiteral("TEST.GSD");
        d.Num_Inp = 2;
        d.Num_Out = 4;
        net.Devices = {d};
        QVERIFY(net.Salva_XML(state.configuration()));
        QVERIFY(writeStandInGsd(configDir, d.Nome_GDS));
        if (!table.isEmpty()) {
            const TableSpec* spec = findTableSpec(table);
            QVERIFY(xmlio::writeFileAtomically(QDir(configDir).filePath(spec->fileName),
                                               writeTable(*spec, tableOf(*spec, rows))));
        }
        const CliRun r = runPragmorCli({QStringLiteral("check"), configDir, QStringLiteral("--type"), QString::number(type)});
        QCOMPARE(r.out, out);
        QCOMPARE(r.code, code);
    }
}

QTEST_GUILESS_MAIN(TestCanopenTables)
#include "tst_canopen.moc"
