#pragma once
// Pieces shared by the CANopen table declarations (PDO_Access.xml,
// SDO_Client_Access.xml, SDO_Server_Access.xml).

#include "mapping/tablespec.h"

namespace mapping {

// An integer column with its header caption; a range check when rangeText >= 0.
Column integerColumn(const char* attribute, int caption, qint64 min, qint64 max, int rangeText, int width);
// "N Byte": 1, 2 or 4, offered as a list but kept as typed.
Column nbyteColumn(int caption);
// "N Byte" must be 1, 2 or 4; else `text`.
RowRule nbyteRule(int column, int text);
// The address columns an SDO value uses: one per byte of "N Byte".
std::function<int(const RowView&)> usedSdoAddresses(int nbyteColumn);

}  // namespace mapping
