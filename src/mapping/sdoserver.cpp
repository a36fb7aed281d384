// SDO_Server_Access.xml: entries 0x2000-0x5FFF of the converter's own object
// dictionary (types 8 and 13) that other nodes read ("SDO in Read", from a
// slave's input bytes) or write ("SDO in Write", into its output bytes). The
// EDS file describes them, so an Index/SubIndex pair is used once over both
// pages and SubIndex 0 and 255 (reserved in a record) are refused.

#include <QHash>
#include <QPair>

#include <array>

#include "app/langtext.h"
#include "mapping/canopenrules.h"
#include "mapping/slaverules.h"
#include "mapping/tables.h"

namespace mapping {

namespace {

// Texts of the rules of this table alone (read page, write page).
constexpr int kSubIndexReserved[2] = {1816, 1817};
constexpr int kAlreadyUsed[2] = {1818, 1819};
constexpr int kRowWord = 1820;  // " row "

RowRule subIndexNotReserved(int page)
{
    return [page](const RowView& row, const CheckContext&) -> std::optional<Error> {
        const qint64 sub = row.integer(sdoserver::SubIndex);
        if (sub != 0 && sub != 255)
            return std::nullopt;
        return row.failure(kSubIndexReserved[page], sdoserver::SubIndex);
    };
}

using Pair = QPair<qint64, qint64>;

// The first row (0-based) of each Index/SubIndex pair on each page of a
// table, and the read page's rows in use. The check asks for every row; the
// index is built once per table (the table's rows are shared, so comparing
// them with the ones it was built from is immediate while they are unchanged).
struct PairIndex {
    QList<Rows> groups;
    std::array<QHash<Pair, int>, 2> first;
    int readUsed = 0;
};

const PairIndex& pairIndexOf(const TableData& table)
{
    thread_local PairIndex cache;
    thread_local bool built = false;
    if (built && cache.groups == table.groups)
        return cache;
    const TableSpec& spec = sdoServerSpec();
    cache = PairIndex{};
    cache.groups = table.groups;
    for (int p = 0; p < 2 && p < table.groups.size(); ++p) {
        const Rows& rows = table.groups[p];
        // Last row first: insert() keeps the value inserted last.
        for (int r = int(rows.size()) - 1; r >= 0; --r) {
            const RowView view(spec.groups[p], rows[r], r + 1);
            cache.first[p].insert(Pair{view.integer(sdoserver::Index), view.integer(sdoserver::SubIndex)}, r);
        }
    }
    if (!table.groups.isEmpty())
        cache.readUsed = usedRows(spec.groups[sdoserver::Read], table.groups[sdoserver::Read]);
    built = true;
    return cache;
}

// The row's Index/SubIndex pair must not be used by an earlier row of its page
// or, on the write page, by a row of the read page in use.
RowRule pairUsedOnce(int page)
{
    return [page](const RowView& row, const CheckContext& ctx) -> std::optional<Error> {
        if (!ctx.table)
            return std::nullopt;
        const Pair pair{row.integer(sdoserver::Index), row.integer(sdoserver::SubIndex)};
        const TableSpec& spec = sdoServerSpec();
        const PairIndex& index = pairIndexOf(*ctx.table);
        const auto failure = [&](int p, int r) {
            return row.failure(kAlreadyUsed[page], sdoserver::SubIndex, LT(spec.groups[p].caption) + LT(kRowWord) + QString::number(r + 1));
        };
        if (page == sdoserver::Write) {
            const int r = index.first[sdoserver::Read].value(pair, -1);
            if (r >= 0 && r < index.readUsed)
                return failure(sdoserver::Read, r);
        }
        const int r = index.first[page].value(pair, -1);
        if (r >= 0 && r < row.number() - 1)
            return failure(page, r);
        return std::nullopt;
    };
}

Group serverGroup(int page)
{
    // Captions: read page 834-842, write page 844-852. Messages: read
    // 858-865, write 866-873.
    const bool write = page == sdoserver::Write;
    const int caption = write ? 844 : 834;
    const int text = write ? 866 : 858;
    Group g;
    g.element = write ? QStringLiteral("SDO_Write") : QStringLiteral("SDO_Read");
    g.caption = write ? 832 : 831;
    g.numberCaption = write ? 843 : 833;
    g.rowCount = 500;
    g.key = sdoserver::Index;
    g.errorRow = 857;
    g.deleteQuestion = 856;
    g.columns = {
        integerColumn("Index", caption, 0x2000, 0x5FFF, text, 65),
        integerColumn("SubIndex", caption + 1, 0, 255, text + 1, 70),
        nbyteColumn(caption + 2),
        integerColumn("PROFIBUS_ID", caption + 3, 0, 0, -1, 85),
    };
    // Their messages give hexadecimal ranges.
    g.columns[sdoserver::Index].hexInput = true;
    g.columns[sdoserver::SubIndex].hexInput = true;
    for (int k = 1; k <= 4; ++k)
        g.columns.append(integerColumn(qPrintable(QStringLiteral("Address_B%1").arg(k)), caption + 3 + k, 0, 0, -1, 70));
    Column mnemonic{QStringLiteral("Mnemonic"), ColumnKind::Text, {}, caption + 8};
    mnemonic.width = 200;
    g.columns.append(mnemonic);

    g.checks = {
        CheckStep::of(sdoserver::Index),
        CheckStep::of(sdoserver::SubIndex),
        CheckStep::custom(subIndexNotReserved(page)),
        CheckStep::custom(pairUsedOnce(page)),
        CheckStep::custom(nbyteRule(sdoserver::NByte, text + 2)),
        CheckStep::custom(slaveExists(sdoserver::PROFIBUS_ID, text + 3)),
        CheckStep::custom(addressesInSlave(sdoserver::PROFIBUS_ID, sdoserver::Address_B1,
                                           usedSdoAddresses(sdoserver::NByte), text + 4,
                                           write ? SlaveData::Output : SlaveData::Input)),
    };
    g.uses = addressUses(sdoserver::PROFIBUS_ID, sdoserver::Address_B1, usedSdoAddresses(sdoserver::NByte),
                         write ? SlaveData::Output : SlaveData::Input);
    return g;
}

}  // namespace

const TableSpec& sdoServerSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("sdo-server");
        s.fileName = QStringLiteral("SDO_Server_Access.xml");
        s.root = QStringLiteral("PROFIBUS_Master_to_SDO_Server_CANopen");
        s.table = TableId::SdoServer;
        s.mapping = true;
        s.windowTitle = 829;
        s.title = 830;
        s.buttons = {853, 854, 855};
        s.groups = {serverGroup(sdoserver::Read), serverGroup(sdoserver::Write)};
        return s;
    }();
    return spec;
}

}  // namespace mapping
