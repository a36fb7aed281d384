#pragma once
// The CanFrameImage (bank_can.bin of the CAN converters): 1024
// records of 32 bytes, the receive and send frames of every slave in
// Net_Profi.xml order, used records first, the rest 0.

#include <QByteArray>
#include <QString>

class ConfigXml;

namespace bank {

constexpr int kCanFrameRecords = 1024;
constexpr int kCanFrameRecordSize = 32;
constexpr int kCanFrameImageSize = kCanFrameRecords * kCanFrameRecordSize;  // 32768

// The number of frame definitions of Net_Profi.xml (for the parameter block):
// per slave, the children of each list among its count.
quint32 countCanFrames(const ConfigXml& netProfi);

// Throws the Error when the frames do not fit into the 1024 records.
QByteArray buildCanFrameImage(const ConfigXml& netProfi);

QString dumpCanFrameImage(const QByteArray& bytes, int offset);

struct SectionEntry;
const SectionEntry& canFrameImageSection();

}  // namespace bank
