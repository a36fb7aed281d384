#pragma once
// The OffsetMap (bank2.bin of the EtherNet/IP and DeviceNet converters):
// 2048 bytes, every byte 0xFF unless set. Entry k of the input map
// (bytes 2k, 2k+1) names the slave address and the byte of its input data
// behind byte k of the converter's input image; the output map at 1024 does
// the same for output bytes.

#include <QByteArray>
#include <QList>
#include <QString>

#include "app/catalogue.h"
#include "compiler/slavetable.h"

class ConfigXml;

namespace bank {

constexpr int kOffsetMapSize = 2048;
constexpr int kOffsetOutputMap = 1024;

// Entries per map: the type's offsets (500 for EtherNet/IP, 455 for DeviceNet).
int offsetMapLimit(ConverterType type);

// `defOffset` may be absent (all 0xFF). `slaves` is the list of configured
// slaves the slave table produced in the same compile.
QByteArray buildOffsetMap(const ConfigXml& defOffset, ConverterType type, const QList<ConfiguredSlave>& slaves);

QString dumpOffsetMap(const QByteArray& bytes, int offset, ConverterType type);

struct SectionEntry;
const SectionEntry& offsetMapSection();

}  // namespace bank
