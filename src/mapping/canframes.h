#pragma once
// The CAN frames of a slave (converter types 11 and 12): receive frames whose
// data bytes go to output bytes of the slave, send frames whose data bytes
// come from its input bytes. The frames live in the slave's element of
// Net_Profi.xml; these declarations drive the frame tables and their checks.

#include <QStringList>

#include "app/checkresult.h"
#include "mapping/tablespec.h"
#include "mapping/tableengine.h"
#include "profibus/network.h"

namespace mapping {

const TableSpec& canReceiveFramesSpec();
const TableSpec& canSendFramesSpec();
namespace canrec { enum { CobID, Type, Dimension, TimeOut, Mnemonic }; }
namespace cansend { enum { CobID, Type, Dimension, SendType, TimerSend, Mnemonic }; }

// The identifier formats and send modes as the lists show them.
QString canType11();  // "2.0A (11 bits)"
QString canType29();  // "2.0B (29 bits)"

// The frame table of a slave: rows 1 … count.
Rows canFrameRows(const Device& slave, bool send);
// OK of the frame table: the rows back into the slave, from row 1 up to the
// first row whose CobID is empty or, as an integer, 0 or below; the count
// becomes the number of rows taken. The byte assignments stay with the
// position of each frame.
void applyCanFrameRows(Device& slave, bool send, const Rows& rows);

// The assignment of one CAN data byte (DefByte1 … DefByte8) as the converter
// reads it, the one reading of the check, the map and the compile: 0 names no
// slave byte, k the slave's byte k (from 1). None when the text is empty or
// not a number: the compile leaves the whole frame out then.
std::optional<qint64> canFrameByte(const QString& text);

// The slave bytes a CAN data byte can name: 244 when the slave's modules are
// read from the device, else its output (receive) or input (send) bytes.
int canByteLimit(const Device& slave, bool send);
// "None", then 1 … limit.
QStringList canByteChoices(const Device& slave, bool send);

// The checks of the stored frames of every slave, in network order: each
// frame table as its OK checks it, then every used data byte naming a slave
// byte that exists. The first failure (the slave's address is put first).
// Send frames are one sender each: two send frames with one identifier (the
// same format and number), in one slave or in two, fail too.
CheckResult checkCanFrames(const QList<Device>& devices);
// Only that: a send frame whose identifier a frame of an earlier slave
// sends; `slave` is set to the address of the later one.
CheckResult checkCanSenders(const QList<Device>& devices, int* slave = nullptr);

// Receive frames of the network with an identifier an earlier receive frame
// already has (legal, as two receivers of one frame, but rarely meant).
struct CanFrameTwin {
    int firstSlave = 0;
    int firstFrame = 0;  // 1-based
    int slave = 0;
    int frame = 0;
    QString cobId;
};
QList<CanFrameTwin> receivedTwice(const QList<Device>& devices);

}  // namespace mapping
