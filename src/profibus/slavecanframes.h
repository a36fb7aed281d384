#pragma once
// The CAN frames of the network's slaves (converter types 11 and 12) as the
// rows of the frame tables (mapping/canframes.h), and the checks of the
// frames of every slave.

#include <QList>
#include <QStringList>

#include "error/result.h"
#include "mapping/canframes.h"
#include "mapping/tableengine.h"
#include "profibus/network.h"

namespace mapping {

// The frame table of a slave: rows 1 … count.
Rows canFrameRows(const Device& slave, bool send);
// OK of the frame table: the rows back into the slave, from row 1 up to the
// first row whose CobID is empty or, as an integer, 0 or below; the count
// becomes the number of rows taken. The byte assignments stay with the
// position of each frame.
void applyCanFrameRows(Device& slave, bool send, const Rows& rows);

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
Result<void> checkCanFrames(const QList<Device>& devices);
// Only that: a send frame whose identifier a frame of an earlier slave
// sends; `slave` is set to the address of the later one.
Result<void> checkCanSenders(const QList<Device>& devices, int* slave = nullptr);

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
