#pragma once
// The SlaveTable: 128 entries of 20 bytes (one per PROFIBUS address) followed
// by the records of every configured slave: its DP parameter telegram
// (Set_Prm), its configuration bytes (Chk_Cfg) and an empty data area.
// Built from Profi_Opt.xml, Net_Profi.xml and the GSD copies in GSD_File.

#include <QByteArray>
#include <QList>
#include <QString>

#include "app/catalogue.h"
#include "compiler/gsdsource.h"

class ConfigXml;
namespace config {
class Configuration;
}

namespace bank {

constexpr int kSlaveEntries = 128;
constexpr int kSlaveEntrySize = 20;
constexpr int kSlaveTableHead = kSlaveEntries * kSlaveEntrySize;  // 2560
constexpr int kMaxTelegram = 244;  // PROFIBUS limit of Set_Prm and Chk_Cfg data
// Bounds of TO_Modbus (ms) while Reset_Data_Modbus is 1, as the slave editor checks them.
constexpr qint64 kMinModbusTimeout = 100;
constexpr qint64 kMaxModbusTimeout = 8000000;

enum SlaveKind : quint8 { NoStation = 0, MasterStation = 1, SlaveFromDevice = 4, SlaveConfigured = 5 };

// A configured slave in Net_Profi.xml order (for the offset map).
struct ConfiguredSlave {
    int id = 0;
    int numInp = 0;
    int numOut = 0;  // low 8 bits
};

struct SlaveTable {
    QByteArray bytes;
    QList<ConfiguredSlave> slaves;
};

// Flash address of the first record: the table's own address + 2560.
quint32 slaveRecordsBase(ConverterType type);
// Flash address of the table itself, from the type's plan (0x68800 in
// bank.bin after the 2048-byte block, 0x80000 in bank1.bin).
quint32 slaveTableAddress(ConverterType type);

Result<SlaveTable> buildSlaveTable(const QString& configDir, ConverterType type, quint8 masterAddress,
                                   const GsdLoader& gsd = {});
// The same with Net_Profi.xml already loaded (the driver reads it once).
Result<SlaveTable> buildSlaveTable(const config::Configuration& configuration, const ConfigXml& netProfi,
                                   quint8 masterAddress, const GsdLoader& gsd);

// Readable decoding of a table at `offset` of `bytes` whose first byte lies at
// flash address `flashAddress`.
QString dumpSlaveTable(const QByteArray& bytes, int offset, quint32 flashAddress);

struct SectionEntry;
const SectionEntry& slaveTableSection();

}  // namespace bank
