#include "compiler/gsdsource.h"

#include <QFileInfo>

#include "profibus/gsdcopy.h"

namespace {

// What the slave table takes of one GSD copy, or why it cannot.
Result<GsdSlaveData> sourceOf(const GsdCopy& copy, const QString& fileName)
{
    const TGSD_File& file = copy.gsd;
    if (!copy.decoded)
        return Error::fileError(ErrorKind::Unreadable, fileName,
                                file.readError.isEmpty() ? QStringLiteral("%1 cannot be read").arg(QFileInfo(fileName).fileName())
                                                         : file.readError);
    if (!file.identNumberFound)
        return Error::fileError(
            ErrorKind::Malformed, fileName,
            QStringLiteral("%1 is not a GSD file (it has no Ident_Number line)").arg(QFileInfo(fileName).fileName()));
    GsdSlaveData data;
    data.syncSupported = file.Sync_Mode_supp;
    data.freezeSupported = file.Freeze_Mode_supp;
    for (const TModule& m : file.Modules_List) {
        GsdModuleData d;
        d.reference = m.Module_Reference;
        const int cfg = std::clamp<int>(m.Len_Config, 0, kGsdConfigCapacity);
        d.config = QByteArray(reinterpret_cast<const char*>(m.Config.data()), cfg);
        const int prm = std::clamp<int>(m.Ext_Module_Prm_Data_Len, 0, kGsdPrmCapacity);
        d.prm = QByteArray(reinterpret_cast<const char*>(m.Ext_User_Prm_Data_Modify.data()), prm);
        data.modules << d;
    }
    return data;
}

}  // namespace

GsdLoader gsdLoader(const config::Configuration& configuration)
{
    return [configuration](const QString& fileName) -> Result<GsdSlaveData> {
        return *configuration.cached<Result<GsdSlaveData>>(
            fileName, [&](const QString&) { return sourceOf(*readGsdCopy(configuration, fileName), fileName); });
    };
}
