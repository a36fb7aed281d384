#pragma once
// The Electronic Data Sheet (CiA 306 EDS 4.0) of the CANopen converters
// (types 8 and 13): the converter as a CANopen slave whose object dictionary
// follows its mapping, one receive PDO per row of Receive_PDO, one transmit
// PDO per row of Transmit_PDO (PDO_Access.xml) and one manufacturer object
// per index of SDO_Server_Access.xml.
//
// Loading gathers the model from the configuration; rendering turns a model
// into the file's bytes and never touches the disk (the caller writes them).
// generatedFile() is the file's entry of the generated files' registry.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "config/configuration.h"
#include "mapping/tableengine.h"

namespace generated {
struct File;
}

namespace eds {

// Receive PDOs are named b, c, … and transmit PDOs l, m, …: thirty names
// each, so an EDS describes at most thirty PDOs of a kind.
constexpr int kMaxPdos = 30;

struct Pdo {
    quint32 cobId = 0;
    int dimension = 8;  // mapped bytes, 1-8
};

struct SubEntry {
    int sub = 0;        // 1-254
    int quantity = 1;   // NByte: 1 byte, 2 bytes, anything else 4 bytes
    bool readOnly = true;  // an "SDO in Read" row (other nodes read it)
};

struct AppObject {
    int index = 0;          // 0x2000-0x5FFF
    QList<SubEntry> subs;   // sorted by sub-index
};

struct Model {
    QList<Pdo> receive;
    QList<Pdo> transmit;
    QList<AppObject> objects;  // in order of first appearance of the index
};

// The model from the rows of PDO_Access.xml and SDO_Server_Access.xml (groups
// as in their declarations; an empty TableData stands for a missing file). Stops at
// the first row that cannot be described: an Index, SubIndex or NByte that is
// not a number, an Index outside 0x2000-0x5FFF, a SubIndex 0, 255 or outside
// 0-255, an Index/SubIndex pair used twice, a Dimension outside 1-8, more than
// kMaxPdos PDOs of a kind, two transmit PDOs with one COB-ID.
Result<Model> modelFrom(const mapping::TableData& pdo, const mapping::TableData& sdoServer);
// Reads both files of the configuration (a missing file gives empty lists;
// an unreadable one is an error) and builds the model.
Result<Model> loadModel(const config::Configuration& configuration);

// The whole file: CR LF line ends, Latin-1 (a character it cannot hold is one
// "?"), created and modified at `now` (local time).
QByteArray render(const Model& model, const QDateTime& now);

// "hh:mmAM" / "hh:mmPM" on the 12-hour clock (00:10 -> 12:10AM).
QString clockTime(const QTime& time);

// The EDS file in the registry of generated files (command "eds", the
// network editor's "EDS File").
const generated::File& generatedFile();

}  // namespace eds
