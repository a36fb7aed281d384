#pragma once
// CSV map of the BACnet objects of a type 7 configuration: one line per row
// of BACnet_SetAccess.xml (read rows, then write rows, in file order) with the
// description, the instance number the device serves, the object type, the
// engineering unit's name and the direction. The model is the table's rows
// as read; render() makes each line from its row.

#include <QByteArray>
#include <QList>
#include <QString>

#include "config/configuration.h"
#include "mapping/tableengine.h"

namespace generated {
struct File;
}

namespace bacnetmap {

// One line of the map (`TBACnet_Obj_800`).
struct Line {
    QString Name_Var_BACnet;  // first 16 characters of the mnemonic
    QString Instance;         // empty for a type the device does not serve
    QString Type_Var;         // data type as stored
    QString Unit_Var;         // unit name, or "unknown (n)"
    QString Read_Write;       // "Read" / "Write"
};

// The lines of the map for the rows of the table (groups read, write). The
// instance numbers are the device's: read rows 1 … R, write rows R+1 … in row
// order, whatever their type; a row whose type is none of the compiled object
// types has no object and no instance.
QList<Line> lines(const mapping::TableData& rows);

// The file: header line, one line per object, CR LF line ends, Windows-1252.
// A field holding ";", a double quote or a line break is put in double quotes
// (inner quotes doubled) so that it cannot shift the columns; a description
// starting with "=", "+", "-", "@", a tab or a carriage return gets a leading
// apostrophe first, so that a spreadsheet never reads it as a formula. A
// character Windows-1252 cannot hold is written as "?".
QByteArray bytes(const QList<Line>& lines);
// The same bytes made line by line from the rows (no list of every line).
QByteArray render(const mapping::TableData& rows);

// The rows of the configuration's BACnet_SetAccess.xml (none without the
// file); an unreadable or malformed file gives an error naming it.
Result<mapping::TableData> load(const config::Configuration& configuration);

// The object map in the registry of generated files (command "bacnet-csv",
// the "BACnet Object Map" step).
const generated::File& generatedFile();

}  // namespace bacnetmap
