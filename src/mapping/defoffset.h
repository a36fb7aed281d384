#pragma once
// DefOffset.xml: for every input and output byte of every PROFIBUS slave, the
// position of that byte in the flat DeviceNet (types 5, 10) or EtherNet/IP
// (type 4) data array, or "None". The file keeps one `Nodo_DNET` per slave in
// network order; the slave is known by its position only.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "app/catalogue.h"
#include "error/result.h"
#include "config/configuration.h"
#include "mapping/tablespec.h"

namespace mapping {

const TableSpec& defOffsetSpec();
namespace defoffset { enum { Offset, Mnemonic }; }
namespace defoffsetgroup { enum { ByteIN, ByteOUT }; }

// A stored position as the converter reads it, the one reading of the
// dialog, the check, the map and the compile: an integer, decimal or 0x
// hexadecimal ("0x10" is 16). None for "None" and anything else that is not
// a number; a negative value maps nothing either.
std::optional<qint64> offsetPosition(const QString& text);

// The offsets of one slave.
struct TSlave_DN {
    int ID = 0;
    int ByteIN = 0;   // input bytes of the slave (Num_Inp)
    int ByteOUT = 0;  // output bytes (Num_Out)
    QString model;    // Model_N, shown as the slave's mnemonic
    QStringList SL_ByteIN, SL_ByteIN_M, SL_ByteOUT, SL_ByteOUT_M;
};

struct DefOffsetData {
    int maxIn = 455;   // MAX_BYTE_IN: array size of the input array
    int maxOut = 455;  // MAX_BYTE_OUT
    QList<TSlave_DN> slaves;
    // What opening changed against the stored file (slaves or bytes dropped
    // or added); empty when the file matches the network.
    QStringList changes;
};

// The array sizes of the configuration's type from its pargen.xml (defaults
// when missing).
void readArraySizes(const config::Configuration& configuration, int& maxIn, int& maxOut);
// Opens the offsets: array sizes, the slaves of Net_Profi.xml, DefOffset.xml
// applied by position. The error names an unreadable file.
Result<DefOffsetData> openDefOffset(const config::Configuration& configuration);
// Writes DefOffset.xml through the configuration.
Result<void> writeDefOffset(const config::Configuration& configuration, const DefOffsetData& data);
// The choices of a position cell: "None", 0 … size−1.
QStringList positionChoices(int size);
// The check of OK: positions inside the arrays, no array position used by
// two input (or two output) bytes. The first failure.
Result<void> Check_Data(ConverterType type, const DefOffsetData& data);
// Every failure of that check with the station address of its slave; the
// sink returns false to stop.
void visitOffsetFailures(ConverterType type, const DefOffsetData& data,
                         const std::function<bool(Error, int slave)>& sink);
// The same with the byte each failure is about.
struct OffsetAt {
    int id = 0;          // station address of the slave
    int slave = 0;       // its index in `data.slaves`
    bool output = false;
    int byte = 0;        // 0-based
};
void visitOffsetFailuresAt(ConverterType type, const DefOffsetData& data,
                           const std::function<bool(Error, const OffsetAt&)>& sink);
// The file content.
QByteArray defOffsetBytes(const DefOffsetData& data);

// Gives bytes `first` … `last` (0-based) of slave `slave`'s input (or
// output) consecutive array positions: from the position of byte `first`
// when it has one, else from the first position where the whole run is
// free. Refused, with `data` unchanged, when a position is used by another
// byte or lies past the array; the failure says which.
Result<void> fillPositions(DefOffsetData& data, int slave, bool output, int first, int last);

}  // namespace mapping
