#pragma once
// The tables kept per slave in shapes of their own, as CSV like the other
// mapping tables: the array positions of DefOffset.xml ("Define Offset", one
// line per byte of every slave: page, slave, byte, position, mnemonic) and
// the CAN frames of the slaves in Net_Profi.xml (one line per frame: page,
// slave, the frame table's columns and the eight byte assignments). The CSV
// holds the whole table: bytes it does not name have no position, frames it
// does not hold are gone. Reading and writing go through the same machinery
// as the other tables (captions, separators, encodings, CSV lines in every
// refusal); the files are written by their own writers only when everything
// passed the table's own check.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "app/appstate.h"
#include "csv/tablecsv.h"
#include "mapping/defoffset.h"
#include "profibus/network.h"

namespace networkcsv {

// The CSV shapes (one page per array, one per direction); the file names
// give the commands' table names ("DefOffset", "Net_Profi/Def_Rec_Frame_CAN").
const mapping::TableSpec& offsetsSpec();
const mapping::TableSpec& canFramesSpec();
// The CSV shape of a table kept per slave (`spec`: the offsets or a CAN
// frame table), or null.
const mapping::TableSpec* csvShapeOf(const mapping::TableSpec& spec);

// Define Offset.
QByteArray offsetsToCsv(const mapping::DefOffsetData& data, const QList<int>& groups);
struct OffsetsImported {
    mapping::DefOffsetData data;  // `current` with the imported pages in place
    QString note;                 // encoding and separator taken
    int rows = 0;
    std::optional<Error> error;
};
// The pages `groups` of the CSV in place of those of `current` (bytes the CSV
// does not name get no position), checked as OK checks the dialog. With
// `pagesFromHeader`, a CSV with a page column fills both pages.
OffsetsImported offsetsFromCsv(ConverterType type, const mapping::DefOffsetData& current,
                               const QList<int>& groups, const QByteArray& csv, bool pagesFromHeader = false);

// CAN frames.
QByteArray canFramesToCsv(const QList<Device>& devices, const QList<int>& groups);
struct FramesImported {
    QList<Device> devices;  // the slaves with the imported frames
    QString note;
    int rows = 0;
    std::optional<Error> error;
};
// The frames of the pages `groups` in place of the slaves' ones, checked as
// the frame tables and the network's OK check them.
FramesImported canFramesFromCsv(const QList<Device>& devices, const QList<int>& groups, const QByteArray& csv,
                                bool pagesFromHeader = false);

// The commands' side: the stored table of an open configuration, and the CSV
// written into it (DefOffset.xml, or Net_Profi.xml through the network's
// own writer, the rest of the network kept).
Result<tablecsv::Exported> exportTable(const AppState& state, const tablecsv::Target& target);
tablecsv::Import importTable(const AppState& state, const tablecsv::Target& target, const QByteArray& csv);

}  // namespace networkcsv
