#pragma once
// The CanopenImage (bank2.bin of the CANopen converters): six
// tables of 32-byte records (SDO server read/write, SDO client read/write,
// receive/transmit PDO), every record written, loaded so that the tables lie
// at the fixed flash addresses the parameter block names. The number of used
// records of each table goes into the parameter block.

#include <QByteArray>
#include <QString>

#include <array>

class ConfigXml;
namespace config {
class Configuration;
}

namespace mapping {
struct TableSpec;
}

namespace bank {

constexpr int kCanopenRecordSize = 32;
constexpr int kCanopenImageSize = 57344;

struct CanopenTableInfo {
    const char* name;      // "receive PDO"
    const mapping::TableSpec& (*spec)();  // the table file
    int group;             // its group holding the rows
    int records;           // capacity
    quint32 flashAddress;
    bool pdo;
};
const std::array<CanopenTableInfo, 6>& canopenTables();

struct CanopenImage {
    QByteArray bytes;                 // 57344 bytes
    std::array<quint32, 6> counts{};  // used records, tables 1-6
};

// Reads the three access files of `configDir` and the slave list of
// `netProfi`; throws the Error on an attribute that is not a number or a
// table that overflows.
CanopenImage buildCanopenImage(const config::Configuration& configDir, const ConfigXml& netProfi);

// `counts` (from the parameter block) limits the records decoded; none: every
// record that is not in its unused pattern.
QString dumpCanopenImage(const QByteArray& bytes, int offset);

struct SectionEntry;
const SectionEntry& canopenImageSection();

}  // namespace bank
