#pragma once
// The CAN frames of a slave (converter types 11 and 12): receive frames whose
// data bytes go to output bytes of the slave, send frames whose data bytes
// come from its input bytes. The frames live in the slave's element of
// Net_Profi.xml; these declarations drive the frame tables and their checks.
// The frames of the network's slaves as rows: profibus/slavecanframes.h.

#include <QPair>
#include <QStringList>

#include <optional>

#include "mapping/tablespec.h"

constexpr int kMaxCanFrames = 50;  // receive and send frames per slave

namespace mapping {

const TableSpec& canReceiveFramesSpec();
const TableSpec& canSendFramesSpec();
namespace canrec { enum { CobID, Type, Dimension, TimeOut, Mnemonic }; }
namespace cansend { enum { CobID, Type, Dimension, SendType, TimerSend, Mnemonic }; }

// The identifier formats and send modes as the lists show them.
QString canType11();  // "2.0A (11 bits)"
QString canType29();  // "2.0B (29 bits)"

// The assignment of one CAN data byte (DefByte1 … DefByte8) as the converter
// reads it, the one reading of the check, the map and the compile: 0 names no
// slave byte, k the slave's byte k (from 1). None when the text is empty or
// not a number: the compile leaves the whole frame out then.
std::optional<qint64> canFrameByte(const QString& text);

// The identifier a frame row puts on the bus: its format (29 bits or not)
// and its number; none when the CobID is not a number.
std::optional<QPair<bool, qint64>> canFrameIdentifier(const QStringList& frame);

}  // namespace mapping
