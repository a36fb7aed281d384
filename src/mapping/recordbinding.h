#pragma once
// The typed records of the per-slave lists (TBACnet_Rule, TIEC61850_Server,
// TMQTT_Publish, TMQTT_Subscribe) and the rows of their table declaration: one field
// per declaration column, in column order, null for the slave column.

#include <QList>
#include <QString>
#include <QStringList>

#include "mapping/tableengine.h"
#include "mapping/tablespec.h"

namespace mapping {

template <typename Rec>
using FieldList = QList<QString Rec::*>;

// The row of `rec` (the slave column holds `slaveId`).
template <typename Rec>
QStringList cellsOf(const FieldList<Rec>& fields, const Rec& rec, int slaveId)
{
    QStringList cells;
    cells.reserve(fields.size());
    for (QString Rec::*f : fields)
        cells.append(f ? rec.*f : QString::number(slaveId));
    return cells;
}

// The rows of `list`, made one at a time (the slave column holds `slaveId`);
// `fields` and `list` must outlive the rows.
template <typename Rec>
GroupRows recordRows(const FieldList<Rec>& fields, const QList<Rec>& list, int slaveId)
{
    return GroupRows(int(list.size()), [&fields, &list, slave = QString::number(slaveId)](int r, QStringList& cells) {
        cells.resize(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            cells[i] = fields[i] ? list[r].*(fields[i]) : slave;
    });
}

// The record of a row (the slave column is not part of the record).
template <typename Rec>
Rec recordOf(const FieldList<Rec>& fields, const QStringList& cells)
{
    Rec rec;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i])
            rec.*(fields[i]) = cells.value(i);
    return rec;
}

}  // namespace mapping
