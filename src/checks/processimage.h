#pragma once
// The process image map: for every slave of the network, which of its input
// and output bytes each mapping row reads or writes. Rows come from the
// tables of the converter type that place slave data (their groups declare
// `uses`) and from the CAN frames kept with the slaves. An output byte written
// by two rows (two whole bytes, or a byte and one of its bits, or the same
// bit) is an overlap: the converter would write it from two sources.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

#include "app/appstate.h"
#include "mapping/tablespec.h"
#include "profibus/network.h"

namespace mapping {

// One table row that uses slave bytes.
struct ImageRow {
    QString table;        // declaration id
    QString file;         // table file
    QString group;        // element of the row group (empty: the root)
    int groupCaption = -1;  // LangText of the group's page caption
    int row = 0;          // 1-based, in its group (per-slave lists: in the slave's list)
    std::optional<int> owner;  // per-slave lists and frames: the slave whose list it is
    int ownerIndex = -1;       // and its place in the network (addresses may repeat)
    QString label;        // the row's own name: mnemonic, topic or variable name
    QList<ByteUse> uses;

    // "PDO_Access.xml PDO_Receive row 3 "Valve"" (the label when there is one).
    QString title() const;
};

struct SlaveImageMap {
    int id = 0;
    QString model;
    int numInp = 0;
    int numOut = 0;
    // For each byte, the rows (indexes into ProcessImageMap::rows) using it.
    QList<QList<int>> input;
    QList<QList<int>> output;
    // Output bytes written by rows that collide there.
    QList<int> overlaps;

    bool used() const;
};

struct ProcessImageMap {
    ConverterType type = 0;
    // False where the converter exchanges every slave byte without a table
    // (or places it in a data area of its own): the map then shows no rows.
    bool tablesPlaceBytes = false;
    QList<ImageRow> rows;
    QList<SlaveImageMap> slaves;
    QString error;  // an unreadable file; the map is then empty
    // Rows that name bytes outside their slave or a slave the network lacks
    // (the check reports them; the map leaves them out).
    QList<int> outside;
};

// Whether the tables of `type` place slave bytes.
bool tablesPlaceSlaveBytes(ConverterType type);
ProcessImageMap processImageMap(const AppState& state);
// The map of `devices` (the network as its editor holds it, lists included)
// with the stored whole-network tables of the configuration.
ProcessImageMap processImageMap(const AppState& state, const QList<Device>& devices);

// The map as plain text lines (for `pragmor-cli map`).
QString mapText(const ProcessImageMap& map);
// The same text handed to `write` piece by piece (the map of a large
// configuration is written out without the whole text in memory).
void writeMapText(const ProcessImageMap& map, const std::function<void(const QString&)>& write);
// The JSON of `pragmor-cli map --json` handed to `write` piece by piece.
void writeMapJson(const ProcessImageMap& map, const std::function<void(const QByteArray&)>& write);

}  // namespace mapping
