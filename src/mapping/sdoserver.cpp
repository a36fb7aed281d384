// SDO_Server_Access.xml: entries 0x2000-0x5FFF of the converter's own object
// dictionary (types 8 and 13) that other nodes read ("SDO in Read", from a
// slave's input bytes) or write ("SDO in Write", into its output bytes). The
// EDS file describes them, so an Index/SubIndex pair is used once over both
// pages and SubIndex 0 and 255 (reserved in a record) are refused.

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
    return [page](const RowView& row, const CheckContext&) -> std::optional<RowFailure> {
        const qint64 sub = row.integer(sdoserver::SubIndex);
        if (sub != 0 && sub != 255)
            return std::nullopt;
        return RowFailure{kSubIndexReserved[page], sdoserver::SubIndex, QString(), QString()};
    };
}

// The row's Index/SubIndex pair must not be used by an earlier row of its page
// or, on the write page, by a row of the read page.
RowRule pairUsedOnce(int page)
{
    return [page](const RowView& row, const CheckContext& ctx) -> std::optional<RowFailure> {
        if (!ctx.table)
            return std::nullopt;
        const qint64 index = row.integer(sdoserver::Index);
        const qint64 sub = row.integer(sdoserver::SubIndex);
        const TableSpec& spec = sdoServerSpec();
        for (int p = 0; p <= page && p < ctx.table->groups.size(); ++p) {
            const Rows& rows = ctx.table->groups[p];
            const int before = p == page ? row.number() - 1 : usedRows(spec.groups[p], rows);
            for (int r = 0; r < before && r < rows.size(); ++r) {
                const RowView other(spec.groups[p], rows[r], r + 1);
                if (other.integer(sdoserver::Index) == index && other.integer(sdoserver::SubIndex) == sub)
                    return RowFailure{kAlreadyUsed[page], sdoserver::SubIndex,
                                      LT(spec.groups[p].caption) + LT(kRowWord) + QString::number(r + 1), QString()};
            }
        }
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
        s.types = {8, 13};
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
