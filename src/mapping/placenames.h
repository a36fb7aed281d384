#pragma once
// Where a problem or a mapped byte lies, in the words of the dialogs: the
// editor's title, its page, the row and the slave ("BACnet Set Access, BACnet
// in Read, row 2 — slave 1 "UMG96S"") instead of file and element names.

#include <QHash>
#include <QString>

#include <optional>

#include "mapping/tablespec.h"

namespace mapping {

// The table declaration a place belongs to: by its id, else by its file.
const TableSpec* specOfPlace(const QString& table, const QString& file);
// "<editor>, <page>" of a table's row group (the page only where the
// editor has several); the file and element where no declaration knows them.
QString tablePlace(const QString& table, const QString& file, const QString& group);
// The column's caption as the grid shows it (its attribute where unknown).
QString columnCaption(const QString& table, const QString& file, const QString& group, const QString& column);
// "slave 1 "UMG96S"" (the name where it is known).
QString slavePlace(int id, const QHash<int, QString>& names);

}  // namespace mapping
