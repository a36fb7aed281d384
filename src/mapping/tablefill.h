#pragma once
// "Fill from slave": rows created one after another over the selected slave's
// input and output bytes for one data type, each on bytes no row of the list
// uses yet, until the slave's bytes or the page's rows run out. Each new row
// passes the table's own check; its mnemonic is "<slave>_IN_<byte>" (or
// "_OUT_", with ".<bit>" for a bit).

#include <QString>
#include <QStringList>

#include "mapping/tableengine.h"

namespace mapping {

// Whether page `group` of `spec` can be filled, and the data types offered
// (the entries of the page's data type column).
bool canFill(const TableSpec& spec, int group);
QStringList fillDataTypes(const TableSpec& spec, int group);

struct Filled {
    Rows rows;      // the page's used rows followed by the new ones
    int added = 0;
};
// `rows`: the page's rows (up to its first empty key); `context.slave` is the
// slave; `data` the rows of the other pages (rules across pages see them).
Filled fillFromSlave(const TableSpec& spec, int group, const TableData& data, const CheckContext& context,
                         const QString& dataType, const QString& slaveName);

// Pages whose rows name a slave of the network and up to eight of its bytes
// one by one (the PDOs): for a slave chosen from the network, a row per run
// of `length` free bytes (shorter where a used byte or the slave's end cuts
// the run), each with the next free COB-ID, until the slave's bytes or the
// page's rows run out; every new row passes the table's own check.
bool canFillRuns(const TableSpec& spec, int group);
QStringList fillRunLengths();  // "8", "4", "2", "1"
Filled fillRunsFromSlave(const TableSpec& spec, int group, const TableData& data, const CheckContext& context,
                             int slaveId, const QString& slaveName, int length);

}  // namespace mapping
