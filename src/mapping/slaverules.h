#pragma once
// Row rules shared by the whole-network tables whose rows name a PROFIBUS
// slave and byte offsets in its data (the CANopen PDO and SDO tables): the
// slave must be one of the network, and each used address must lie inside the
// slave's input or output bytes.

#include <functional>

#include "mapping/tablespec.h"

namespace mapping {

// The cell of `column` must be the ID of a slave of the context; else `text`.
RowRule slaveExists(int column, int text);

// Address columns `firstColumn` … `firstColumn` + n − 1, where n is what
// `usedAddresses` returns for the row, must each lie in 0 … size − 1 of the
// slave named in `slaveColumn`; the first one outside gives text `firstText`
// + its place (0-based) followed by the highest allowed offset. Runs after
// slaveExists (a row without its slave passes here).
RowRule addressesInSlave(int slaveColumn, int firstColumn, std::function<int(const RowView&)> usedAddresses,
                         int firstText, SlaveData data);

// The bytes those address columns name (one byte each), in the slave of
// `slaveColumn`.
std::function<QList<ByteUse>(const RowView&, const CheckContext&)> addressUses(
    int slaveColumn, int firstColumn, std::function<int(const RowView&)> usedAddresses, SlaveData data);

}  // namespace mapping
