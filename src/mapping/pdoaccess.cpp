// PDO_Access.xml: the receive and transmit PDOs of the CANopen converters
// (types 8 and 13), each row naming a slave and the bytes of its output
// (receive) or input (transmit) data that the PDO's data bytes 1-8 carry.

#include "mapping/canopenrules.h"
#include "mapping/slaverules.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"

#include <algorithm>

namespace mapping {

namespace {

// "!! [Transmit PDO] COB-ID %1 is already sent by Transmit PDO row %2"
constexpr int kCobIdSentTwice = 1902;

// Two transmit PDOs with one COB-ID would be two senders of one identifier
// on the bus: the row's COB-ID must differ from those of the rows above it.
std::optional<Error> cobIdSentOnce(const RowView& row, const CheckContext& ctx)
{
    if (!ctx.table || ctx.table->groups.size() <= 1)
        return std::nullopt;
    const qint64 cob = row.integer(pdotransmit::COB_ID);
    const Rows& rows = ctx.table->groups[1];
    for (int r = 0; r < row.number() - 1 && r < rows.size(); ++r)
        if (parseConfigInteger(rows[r].value(pdotransmit::COB_ID)) == cob)
            return row.failure(kCobIdSentTwice, pdotransmit::COB_ID, {}, {QString::number(cob), QString::number(r + 1)});
    return std::nullopt;
}

// Captions: receive 718-730, transmit 732-745; messages: receive 751-762,
// transmit 763-774.
Group pdoGroup(bool transmit)
{
    const int caption = transmit ? 732 : 718;
    const int text = transmit ? 763 : 751;
    Group g;
    g.element = transmit ? QStringLiteral("Transmit_PDO") : QStringLiteral("Receive_PDO");
    g.caption = transmit ? 716 : 715;
    g.numberCaption = transmit ? 731 : 717;
    g.rowCount = kPdoRows;
    g.key = pdoreceive::COB_ID;
    g.errorRow = 750;
    g.deleteQuestion = 749;
    g.columns = {
        integerColumn("COB-ID", caption, 0, 2047, text, 70),
        integerColumn("Dimension", caption + 1, 1, 8, text + 1, 75),
        integerColumn("PROFIBUS_ID", caption + 2, 0, 0, -1, 85),
    };
    g.columns[pdoreceive::COB_ID].hexInput = true;  // "between 0x000 and 0x7FF"
    for (int k = 1; k <= 8; ++k)
        g.columns.append(integerColumn(qPrintable(QStringLiteral("Address_B%1").arg(k)), caption + 2 + k, 0, 0, -1, 55));
    if (transmit) {
        g.columns.append(integerColumn("Send_Time", 743, 0, 100000000, 774, 85));
        Column onChange{QStringLiteral("On_Change"), ColumnKind::YesNo, {}, 744};
        onChange.width = 75;
        g.columns.append(onChange);
        g.columns.append(Column{QStringLiteral("Mnemonic"), ColumnKind::Text, {}, 745});
    } else {
        g.columns.append(integerColumn("TimeOut", 729, 0, 100000000, 762, 85));
        g.columns.append(Column{QStringLiteral("Mnemonic"), ColumnKind::Text, {}, 730});
    }
    g.columns.last().width = 200;

    // Only the first "Dimension" addresses are used; the others are kept as typed.
    auto dimension = [](const RowView& row) { return int(std::clamp<qint64>(row.integer(pdoreceive::Dimension), 0, 8)); };
    g.checks = {
        CheckStep::of(pdoreceive::COB_ID),
        CheckStep::of(pdoreceive::Dimension),
        CheckStep::custom(slaveExists(pdoreceive::PROFIBUS_ID, text + 2)),
        CheckStep::custom(addressesInSlave(pdoreceive::PROFIBUS_ID, pdoreceive::Address_B1, dimension, text + 3,
                                           transmit ? SlaveData::Input : SlaveData::Output)),
        CheckStep::of(transmit ? int(pdotransmit::Send_Time) : int(pdoreceive::TimeOut)),
    };
    if (transmit)
        g.checks.insert(1, CheckStep::custom(cobIdSentOnce));
    g.uses = addressUses(pdoreceive::PROFIBUS_ID, pdoreceive::Address_B1, dimension,
                         transmit ? SlaveData::Input : SlaveData::Output);
    return g;
}

}  // namespace

const TableSpec& pdoAccessSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("pdo");
        s.fileName = QStringLiteral("PDO_Access.xml");
        s.root = QStringLiteral("PROFIBUS_Master_to_PDO_CANopen");
        s.table = TableId::Pdo;
        s.mapping = true;
        s.windowTitle = 713;
        s.title = 714;
        s.buttons = {746, 747, 748};
        s.groups = {pdoGroup(false), pdoGroup(true)};
        return s;
    }();
    return spec;
}

}  // namespace mapping
