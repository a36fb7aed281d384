#pragma once
// The BACnet converter: the 2048-byte BacnetDeviceBlock that opens
// bank.bin (device settings of BACnet/IP or MS/TP and the object counts) and
// the BacnetImage of bank2.bin at flash 0x4F700 (broadcast distribution
// table, object table, descriptions), always 67840 bytes.

#include <QByteArray>
#include <QString>

class ConfigXml;
namespace config {
class Configuration;
}

namespace bank {

constexpr quint32 kBacnetImageAddress = 0x4F700;
constexpr int kBacnetImageSize = 67840;
constexpr int kBacnetObjectTable = 256;
constexpr int kBacnetDescriptionArea = 34816;
constexpr int kBacnetBdtEntries = 10;

// The object type names in type-number order (18 of them).
const QStringList& bacnetObjectTypes();

struct BacnetSections {
    QByteArray block;  // 2048 bytes, checksum included
    QByteArray image;  // 67840 bytes
};

// `parameterBlock` is the general-layout block built from the same pargen.xml
// for type 7 (it supplies the IP settings, the master address and the
// PROFIBUS baud rate). Throws the Error.
BacnetSections buildBacnetSections(const config::Configuration& configDir, const ConfigXml& pargen, const QByteArray& parameterBlock);

QString dumpBacnetDeviceBlock(const QByteArray& bytes, int offset);
QString dumpBacnetImage(const QByteArray& bytes, int offset);

struct SectionEntry;
const SectionEntry& bacnetDeviceBlockSection();
const SectionEntry& bacnetImageSection();

}  // namespace bank
