#include "compiler/gsdsource.h"

#include <QFileInfo>

#include "profibus/gsdcopy.h"

namespace {

// What the slave table takes of one GSD copy, or why it cannot.
struct GsdSource {
    std::optional<GsdSlaveData> data;
    QString error;
};

GsdSource sourceOf(const GsdCopy& copy, const QString& fileName)
{
    GsdSource out;
    const TGSD_File& file = copy.gsd;
    if (!copy.decoded) {
        out.error = file.readError.isEmpty() ? QStringLiteral("%1 cannot be read").arg(QFileInfo(fileName).fileName())
                                             : file.readError;
        return out;
    }
    if (!file.identNumberFound) {
        out.error = QStringLiteral("%1 is not a GSD file (it has no Ident_Number line)").arg(QFileInfo(fileName).fileName());
        return out;
    }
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
    out.data = std::move(data);
    return out;
}

}  // namespace

GsdLoader gsdLoader(const config::Configuration& configuration)
{
    return [configuration](const QString& fileName, QString* error) -> std::optional<GsdSlaveData> {
        const std::shared_ptr<const GsdSource> source = configuration.cached<GsdSource>(
            fileName, [&](const QString&) { return sourceOf(*readGsdCopy(configuration, fileName), fileName); });
        if (!source->data && error)
            *error = source->error;
        return source->data;
    };
}
