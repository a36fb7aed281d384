#include "mapping/slaverules.h"

#include "mapping/tableengine.h"

namespace mapping {

RowRule slaveExists(int column, int text)
{
    return [column, text](const RowView& row, const CheckContext& ctx) -> std::optional<Error> {
        if (ctx.findSlave(row.integer(column)))
            return std::nullopt;
        return row.failure(text, column);
    };
}

RowRule addressesInSlave(int slaveColumn, int firstColumn, std::function<int(const RowView&)> usedAddresses,
                         int firstText, SlaveData data)
{
    return [=](const RowView& row, const CheckContext& ctx) -> std::optional<Error> {
        const SlaveBytes* slave = ctx.findSlave(row.integer(slaveColumn));
        if (!slave)
            return std::nullopt;
        const qint64 highest = qint64(data == SlaveData::Input ? slave->numInp : slave->numOut) - 1;
        const int used = usedAddresses(row);
        for (int k = 0; k < used; ++k) {
            const qint64 v = row.integer(firstColumn + k);
            if (v < 0 || v > highest)
                return row.failure(firstText + k, firstColumn + k, QString::number(highest));
        }
        return std::nullopt;
    };
}

std::function<QList<ByteUse>(const RowView&, const CheckContext&)> addressUses(
    int slaveColumn, int firstColumn, std::function<int(const RowView&)> usedAddresses, SlaveData data)
{
    return [=](const RowView& row, const CheckContext&) {
        QList<ByteUse> uses;
        const qint64 slave = row.integer(slaveColumn);
        const int used = usedAddresses(row);
        for (int k = 0; k < used; ++k)
            uses += ByteUse::span(slave, data, parseConfigInteger(row.cell(firstColumn + k)), 1);
        return uses;
    };
}

}  // namespace mapping
