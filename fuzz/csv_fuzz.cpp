// libFuzzer target: the CSV reader of the mapping tables. The first byte picks
// the table (all tables of every type in turn) and whether one page or every
// page is read; the rest is the CSV as a spreadsheet program might have saved
// it. Whatever it holds, reading never crashes; rows it accepts have a cell per
// column and their lines in order, the check runs on them, and writing them
// as CSV and reading that again gives the same rows. The offsets and the CAN
// frames are then put into a small network as their imports do.
//
//   ./csv_fuzz -max_total_time=600 corpus/

#include <QByteArray>

#include <cstdlib>

#include "app/langtext.h"
#include "csv/networkcsv.h"
#include "csv/tablecsv.h"
#include "mapping/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool texts = [] {
        LangText::fillDefaults();
        return true;
    }();
    (void)texts;
    if (size < 1)
        return 0;
    QList<tablecsv::Target> all;
    for (ConverterType t = 0; t < 16; ++t)
        all += tablecsv::targets(t);
    if (all.isEmpty())
        return 0;
    const tablecsv::Target& target = all[data[0] % all.size()];
    const mapping::TableSpec& spec = *target.spec;
    const QByteArray csv(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    tablecsv::Imported imported = tablecsv::fromCsv(spec, target.groups(), csv, (data[0] & 0x80) != 0);
    if (!imported.ok())
        return 0;
    for (int g = 0; g < spec.groups.size(); ++g) {
        const mapping::Rows& rows = imported.data.groups[g];
        if (rows.size() != imported.lines[g].size())
            std::abort();
        for (int r = 0; r < rows.size(); ++r) {
            if (rows[r].size() != spec.groups[g].columns.size())
                std::abort();
            if (r > 0 && imported.lines[g][r] <= imported.lines[g][r - 1])
                std::abort();
        }
    }
    const QByteArray again = tablecsv::toCsv(spec, imported.groups, imported.data);
    const tablecsv::Imported reread = tablecsv::fromCsv(spec, imported.groups, again);
    if (!reread.ok())
        std::abort();
    for (int g : imported.groups)
        if (reread.data.groups[g] != imported.data.groups[g])
            std::abort();
    mapping::CheckContext ctx;
    ctx.type = spec.types().value(0);
    ctx.slave = mapping::SlaveBytes{3, 16, 16};
    ctx.slaves = {{3, 16, 16}};
    (void)tablecsv::checkImported(spec, imported, {}, ctx);
    if (target.spec == &networkcsv::offsetsSpec()) {
        mapping::DefOffsetData offsets;
        offsets.maxIn = offsets.maxOut = 20;
        mapping::TSlave_DN s;
        s.ID = 3;
        s.ByteIN = s.ByteOUT = 4;
        s.SL_ByteIN = s.SL_ByteOUT = QStringList(4, QStringLiteral("None"));
        s.SL_ByteIN_M = s.SL_ByteOUT_M = QStringList(4);
        offsets.slaves = {s};
        const networkcsv::OffsetsImported r =
            networkcsv::offsetsFromCsv(5, offsets, target.groups(), csv, (data[0] & 0x80) != 0);
        if (r.data.slaves.size() != 1 || r.data.slaves[0].SL_ByteIN.size() != 4 ||
            r.data.slaves[0].SL_ByteOUT_M.size() != 4)
            std::abort();
    } else if (target.spec == &networkcsv::canFramesSpec()) {
        Device d;
        d.ID = 3;
        d.Num_Inp = d.Num_Out = 8;
        const networkcsv::FramesImported r =
            networkcsv::canFramesFromCsv({d}, target.groups(), csv, (data[0] & 0x80) != 0);
        if (r.devices.size() != 1 || r.devices[0].Num_Rec_Frames_CAN > kMaxCanFrames ||
            r.devices[0].Num_Send_Frames_CAN > kMaxCanFrames)
            std::abort();
    }
    return 0;
}
