#pragma once
// The 2048-byte ParameterBlock at the start of bank.bin: the communication
// settings of both sides of the converter (from pargen.xml), the Modbus
// address map (from Net_Profi.xml) and the CANopen section descriptors.
// Two layouts: the general one and the one of the CAN converters.
//
// Each layout is one table of fields {name, offset, width, kind, source}.
// One builder evaluates the sources and writes the fields; one dump decodes a
// block with the same table, so the files and the dump cannot disagree.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

#include "app/catalogue.h"
#include "error/result.h"

class ConfigXml;

namespace bank {

enum class FieldKind {
    U8,
    U16,
    U32,
    Octets,      // 4 bytes shown as a dotted address
    Text,        // zero-padded one-byte characters
    ModbusMap,   // 256 bytes: Modbus address -> PROFIBUS address, 0xFF none
    U32List,     // width / 4 little-endian numbers
};

// What the builder is given besides the files.
struct ParameterContext {
    ConverterType type = 0;
    const ConfigXml* pargen = nullptr;      // must exist
    const ConfigXml* netProfi = nullptr;    // may be absent (no Modbus map)
    std::array<quint32, 6> canopenDescriptors{};  // the CANopen image's counts, where planned
    quint32 canFrameCount = 0;                    // CAN layout

    const ConverterProfile& profile() const { return converterProfile(type); }
};

struct BlockField {
    const char* name;
    int offset;
    int width;
    FieldKind kind;
    const char* source;  // where the value comes from, shown by the dump
    // The field's `width` bytes for the context's type (little-endian).
    QByteArray (*value)(const ParameterContext&);
};

enum class BlockLayout { General, Can };

// The fields of a layout, in the order the builder reads them.
const QList<BlockField>& parameterBlockFields(BlockLayout layout);
// The layout of the block a type's plan holds (the CAN layout where the plan
// names it, the general one otherwise).
BlockLayout parameterBlockLayout(ConverterType type);

struct ParameterBlock {
    QByteArray block;              // 2048 bytes, checksum included
    quint8 masterAddress = 255;    // low 8 bits of Profi_ID
};

// Builds the block of `ctx.type` in its layout.
Result<ParameterBlock> buildParameterBlock(const ParameterContext& ctx);

// Reads ConfigDir/pargen.xml and Net_Profi.xml and builds the block.
Result<ParameterBlock> buildParameterBlock(const QString& configDir, ConverterType type,
                                           const std::array<quint32, 6>& canopenDescriptors = {},
                                           quint32 canFrameCount = 0);

// Readable decoding of a 2048-byte block at `offset` of `bytes`: every field
// with offset, width and value, bytes no field covers that are not 0, and the
// checksum (OK or wrong).
QString dumpParameterBlock(const QByteArray& bytes, int offset, BlockLayout layout);

// Index -> bit/s tables; `other` for an index outside the table.
struct RateTable {
    QList<quint32> rates;
    quint32 other;    // any other index
    quint32 missing;  // element missing or not a number (unused where required)
};
const RateTable& profibusRates(BlockLayout layout);
const RateTable& modbusRates();
const RateTable& deviceNetRates();
const RateTable& canopenRates();
const RateTable& canRates();
// The rate of an index (taken modulo 256); none: the table's missing value.
quint32 rateOf(const RateTable& table, std::optional<qint64> index);
// Modbus_Parity index -> parity code (0 none, 1 odd, 2 even).
quint32 parityCode(std::optional<qint64> index);
// Mode code of offset 59.
quint8 modeCode(ConverterType type);

// The sections of the two layouts (sections.h).
struct SectionEntry;
const SectionEntry& parameterBlockSection();
const SectionEntry& canParameterBlockSection();

}  // namespace bank
