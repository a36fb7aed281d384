/*
 * Adapts the application's GSD reader to the loader signature: one call decodes the file, rejects
 * input without an identification number and copies out the sync, freeze and module data.
 */
#include "compiler/gsdsource.h"

#include <QFileInfo>

#include "profibus/gsdfile.h"

GsdLoader defaultGsdLoader()
{
    return [](const QString& path, QString* error) -> std::optional<GsdSlaveData> {
        TGSD_File file;
        file.NameFile_GSD = path;
        if (!file.Decode_File()) {
            if (error)
                *error = file.readError.isEmpty() ? QStringLiteral("%1 cannot be read").arg(QFileInfo(path).fileName())
                                                  : file.readError;
            return std::nullopt;
        }
        if (!file.identNumberFound) {
            if (error)
                *error = QStringLiteral("%1 is not a GSD file (it has no Ident_Number line)")
                             .arg(QFileInfo(path).fileName());
            return std::nullopt;
        }
        GsdSlaveData out;
        out.syncSupported = file.Sync_Mode_supp;
        out.freezeSupported = file.Freeze_Mode_supp;
        for (const TModule& m : file.Modules_List) {
            GsdModuleData d;
            d.reference = m.Module_Reference;
            // The lower bound matters as much as the upper one: QByteArray takes a negative length
            // to mean zero-terminated text and would measure the data itself.
            const int cfg = std::clamp<int>(m.Len_Config, 0, kGsdConfigCapacity);
            // This constructor copies the bytes, so the result stays valid after `file` is gone.
            d.config = QByteArray(reinterpret_cast<const char*>(m.Config.data()), cfg);
            const int prm = std::clamp<int>(m.Ext_Module_Prm_Data_Len, 0, kGsdPrmCapacity);
            d.prm = QByteArray(reinterpret_cast<const char*>(m.Ext_User_Prm_Data_Modify.data()), prm);
            out.modules << d;
        }
        return out;
    };
}
