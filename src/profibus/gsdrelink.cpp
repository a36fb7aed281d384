#include "profibus/gsdrelink.h"

#include <QFileInfo>

#include "app/langtext.h"
#include "profibus/slaveeditor.h"

namespace {

// toUpper also raises the prefix, so the replace restores the small x: 10 gives 0x0a, then 0X0A,
// then 0x0A. A count of 0 gives an empty text.
QString hexBytes(const quint8* bytes, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("0x%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
    return parts.join(QLatin1String(", "));
}

QString identText(qint64 v)
{
    // The cast keeps the low 16 bits and only the digits are raised: 32990 gives 0x80DE.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(quint16(v), 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QList<StoredModuleRow> storedModuleRows(const Device& d)
{
    QList<StoredModuleRow> rows;
    for (int i = 0; i < d.Mod_Sel.size(); ++i) {
        const TModulo& m = d.Mod_Sel[i];
        StoredModuleRow r;
        r.slot = i + 1;
        if (m.isManual()) {
            r.name = m.Desc_Mod;
            r.reference = QString::number(m.Riferimanto);
            r.configBytes = hexBytes(m.Data_Conf_Mod.data(), qBound(0, m.Len_Conf_Mod, kModuleConfigBytes));
        } else {
            r.name = LT(2001).arg(m.Riferimanto);
            r.reference = QString::number(m.Riferimanto);
        }
        // The parameter list may be shorter than the module list; such a row keeps an empty
        // prmBytes.
        if (i < d.Prm_Data_Module.size())
            r.prmBytes = hexBytes(d.Prm_Data_Module[i].User_Prm_Data.data(),
                                  qBound(0, d.Prm_Data_Module[i].Len_User_Prm_Data, kPrmBytes));
        rows.append(r);
    }
    return rows;
}

QString storedUserPrmBytes(const Device& d)
{
    if (d.Use_Usr_PRM_Manually)
        return hexBytes(d.Data_Usr_PRM_Manually.data(), qBound(0, d.Len_Usr_PRM_Manually, kPrmBytes));
    QList<quint8> bytes;
    for (qint32 v : d.Prm_Data_Modify)
        bytes << quint8(v);
    return hexBytes(bytes.constData(), int(bytes.size()));
}

Result<Relinked> relinkSlave(ConverterType type, const Device& stored, const QString& gsdPath)
{
    SlaveEditor editor(type);
    if (!editor.openExisting(gsdPath, stored))
        return Error::fileError(ErrorKind::Unreadable, gsdPath, editor.openError());
    Relinked r;
    r.device = editor.result();
    const TGSD_File& gsd = editor.gsd();
    // Which stored modules found their reference in the new file.
    for (int i = 0; i < stored.Mod_Sel.size(); ++i) {
        const TModulo& m = stored.Mod_Sel[i];
        if (m.isManual())
            continue;
        const int index = gsd.Get_Index_from_RefNum(m.Riferimanto);
        if (index < 0) {
            r.notKept << LT(2002).arg(i + 1).arg(m.Riferimanto);
            continue;
        }
        const int storedLen = i < stored.Prm_Data_Module.size() ? stored.Prm_Data_Module[i].Len_User_Prm_Data : 0;
        const int fileLen = gsd.Modules_List[index].Ext_Module_Prm_Data_Len;
        if (storedLen != fileLen)
            r.notKept << LT(2003).arg(i + 1).arg(gsd.Modules_List[index].Mod_Name.trimmed()).arg(storedLen).arg(fileLen);
    }
    if (stored.Prm_Data_Modify.size() != r.device.Prm_Data_Modify.size())
        r.notKept << LT(2004).arg(stored.Prm_Data_Modify.size()).arg(r.device.Prm_Data_Modify.size());
    if (stored.Num_Inp != r.device.Num_Inp || stored.Num_Out != r.device.Num_Out)
        r.notKept << LT(2005).arg(stored.Num_Inp).arg(stored.Num_Out).arg(r.device.Num_Inp).arg(r.device.Num_Out);
    if (stored.Index_N != r.device.Index_N)
        r.notKept << LT(2006).arg(identText(r.device.Index_N), identText(stored.Index_N));
    if (stored.Ena_Sync == 1 && r.device.Ena_Sync != 1)
        r.notKept << LT(2007).arg(QStringLiteral("Sync"));
    if (stored.Ena_Freeze == 1 && r.device.Ena_Freeze != 1)
        r.notKept << LT(2007).arg(QStringLiteral("Freeze"));
    return r;
}
