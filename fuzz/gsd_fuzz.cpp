// libFuzzer target: decodes arbitrary bytes as a GSD file, then drives the
// value routines over everything the file defined.
//
// Seed with the real files:  ./gsd_fuzz -max_total_time=600 corpus/ <shared>/gsd/

#include <QByteArray>

#include "profibus/gsdfile.h"
#include "profibus/gsdjson.h"

// Each input gets its own decoder object, so no state passes from one input to the next. The
// object is exported to JSON first, then its modules and parameters are read and overwritten, and
// the edited modules are gathered in the selection that the later moves and byte totals work on.
// Results are discarded: a failure shows as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TGSD_File gsd;
    gsd.NameFile_GSD = QStringLiteral("fuzz.gsd");
    gsd.Decode_Bytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    (void)gsdToJson(gsd);

    // Runs one step past both ends: with three modules i goes from -1 to 3, and an index that
    // yields no module is skipped.
    for (int i = -1; i <= gsd.Modules_List.size(); ++i) {
        std::optional<TModule> m = gsd.Copy_Module(i);
        if (!m)
            continue;
        (void)m->Byte_In();
        (void)m->Byte_Out();
        (void)gsd.Get_Index_from_RefNum(m->Module_Reference);
        for (const TExt_User_Prm_Data_Ref& r : m->List_TExt_User_Prm_Data_Ref) {
            // A reference may name a definition the file never gave; the null result skips it.
            if (const TExtUserPrmData* d = gsd.Get_ExtUserPrmData(r.Ref_Prm_Data)) {
                const int64_t v = gsd.Get_Value_Prm_Modify(*m, r, *d);
                gsd.Set_Value_Prm_Modify(v + 1, *m, r, *d);
                gsd.Set_Value_Prm_Modify(d->Default_Value, *m, r, *d);
                (void)gsd.Get_PrmText(d->Prm_Text_Ref, int32_t(v));
            }
        }
        // Added after the writes above, so the selection holds the modified parameter bytes.
        gsd.Selected_Modules.append(*m);
    }
    for (const TExt_User_Prm_Data_Ref& r : gsd.List_TExt_User_Prm_Data_Ref) {
        if (const TExtUserPrmData* d = gsd.Get_ExtUserPrmData(r.Ref_Prm_Data)) {
            const int64_t v = gsd.Get_Value_User_Prm_Modify(r, *d);
            gsd.Set_Value_User_Prm_Modify(-v, r, *d);
            gsd.Set_Value_User_Prm_Modify(d->Max_Value, r, *d);
        }
    }
    // Every definition at the far end of the parameter bytes, and past it.
    for (const TExtUserPrmData& d : gsd.ExtUserPrmData_List) {
        // A four-byte value at capacity - 4 just fits; at capacity - 1 only one byte does.
        for (int32_t start : {0, kGsdPrmCapacity - 4, kGsdPrmCapacity - 1, kGsdPrmCapacity, -1}) {
            TExt_User_Prm_Data_Ref r{start, d.Reference_Number};
            gsd.Set_Value_User_Prm_Modify(d.Default_Value, r, d);
            (void)gsd.Get_Value_User_Prm_Modify(r, d);
        }
    }
    const int n = gsd.Selected_Modules.size();
    // With an empty selection n is 0, so these calls receive -1 as an index; the third starts one
    // past the end.
    gsd.Move_Module(0, n - 1);
    gsd.Move_Module(n - 1, 0);
    gsd.Move_Module(n, 0);
    (void)gsd.Byte_In_Used();
    (void)gsd.Byte_Out_Used();
    gsd.Get_Default_User_Prm_From_ExtUserPrmData();
    return 0;
}
