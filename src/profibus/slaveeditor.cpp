#include "profibus/slaveeditor.h"

#include <QFileInfo>

#include <algorithm>

#include "app/langtext.h"
#include "app/prompter.h"
#include "profibus/gsdcopy.h"
#include "profibus/networkeditor.h"
#include "xml/xmldoc.h"

namespace {

// Takes the low 8 bits and pads to two upper-case digits, so 10 gives "0A".
QString hex2(unsigned v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

// A cell of the hexadecimal grids: 00–FF, surrounding blanks ignored.
bool hexByte(const QString& cell, quint8* value)
{
    const QString t = cell.trimmed();
    // The length is measured after trimming, so "7" is accepted as 7 while "007" is refused
    // although its value would fit. On a refusal *value stays untouched.
    if (t.isEmpty() || t.size() > 2)
        return false;
    bool ok = false;
    const uint v = t.toUInt(&ok, 16);
    if (!ok || v > 0xFF)
        return false;
    *value = quint8(v);
    return true;
}

}  // namespace

SlaveLayout slaveLayout(ConverterType type)
{
    const NetworkProfile& n = converterProfile(type).network;
    SlaveLayout l;
    l.modbusId = n.modbusIdField;
    l.timeoutText = n.timeoutText;
    l.timeoutBox = n.timeoutBox;
    l.profibusReset = n.profibusReset;
    l.sendBroadcast = n.sendBroadcast;
    l.modulesFromDevice = n.modulesFromDevice;
    return l;
}

bool SlaveEditor::loadGsd(const QString& gsdPath, const GsdCopy* copy)
{
    openError_ = gsdOpenError(gsdPath, copy);
    if (openError_.isEmpty()) {
        gsd_ = copy->gsd;
        return true;
    }
    if (copy && !copy->decoded)
        gsd_ = copy->gsd;  // what the reader left of it
    gsd_.NameFile_GSD = gsdPath;
    return false;
}

bool SlaveEditor::openNew(const QString& gsdPath)
{
    const std::optional<GsdCopy> copy = decodeIfFile(gsdPath);
    return openNew(gsdPath, copy ? &*copy : nullptr);
}

bool SlaveEditor::openNew(const config::Configuration& configuration, const QString& fileName)
{
    const std::shared_ptr<const GsdCopy> copy = readIfFile(configuration, fileName);
    return openNew(configuration.path(fileName), copy.get());
}

bool SlaveEditor::openExisting(const QString& gsdPath, const Device& stored)
{
    const std::optional<GsdCopy> copy = decodeIfFile(gsdPath);
    return openExisting(gsdPath, copy ? &*copy : nullptr, stored);
}

bool SlaveEditor::openExisting(const config::Configuration& configuration, const QString& fileName,
                               const Device& stored)
{
    const std::shared_ptr<const GsdCopy> copy = readIfFile(configuration, fileName);
    return openExisting(configuration.path(fileName), copy.get(), stored);
}

bool SlaveEditor::openNew(const QString& gsdPath, const GsdCopy* copy)
{
    gsd_ = TGSD_File();
    gsdPath_ = gsdPath;
    new_ = true;
    // The Modbus identifier and "modules from device" keep their last values.
    const QString modbusId = options.modbusId;
    const bool fromDevice = options.modulesFromDevice;
    options = SlaveOptions();
    options.modbusId = modbusId;
    options.modulesFromDevice = fromDevice;
    gsdLoaded_ = loadGsd(gsdPath, copy);
    if (!gsd_.Sync_Mode_supp) {
        options.sync = false;
        options.syncEnabled = false;
    }
    if (!gsd_.Freeze_Mode_supp) {
        options.freeze = false;
        options.freezeEnabled = false;
    }
    return gsdLoaded_;
}

bool SlaveEditor::openExisting(const QString& gsdPath, const GsdCopy* copy, const Device& d)
{
    gsd_ = TGSD_File();
    gsdPath_ = gsdPath;
    new_ = false;
    options = SlaveOptions();
    options.stationAddress = QString::number(d.ID);
    options.modbusId = QString::number(d.ID_Modbus);
    options.sync = d.Ena_Sync == 1;
    options.freeze = d.Ena_Freeze == 1;
    options.resetProfibus = d.Reset_Data_PROFI == 1 && converterProfile(type_).network.profibusReset;
    options.resetTimeout = d.Reset_Data_Modbus == 1;
    options.time = QString::number(d.TO_Modbus);
    options.modulesFromDevice = d.Mod_Conf_readed_from_Slave;
    options.sendBroadcast = d.Send_in_Broadcast;

    gsdLoaded_ = loadGsd(gsdPath, copy);
    if (!gsd_.Sync_Mode_supp) {
        options.sync = false;
        options.syncEnabled = false;
    }
    if (!gsd_.Freeze_Mode_supp) {
        options.freeze = false;
        options.freezeEnabled = false;
    }

    // Rebuild the selection from the stored modules.
    gsd_.Selected_Modules.clear();
    for (int i = 0; i < d.Mod_Sel.size(); ++i) {
        const TModulo& s = d.Mod_Sel[i];
        if (s.isManual()) {
            TModule m;
            m.Module_Reference = s.Riferimanto;
            m.Mod_Name = s.Desc_Mod;
            m.Len_Config = qBound(0, s.Len_Conf_Mod, kGsdConfigCapacity);
            std::copy(s.Data_Conf_Mod.begin(), s.Data_Conf_Mod.end(), m.Config.begin());
            gsd_.Selected_Modules.append(m);
            continue;
        }
        const std::optional<TModule> found = gsd_.Copy_Module(gsd_.Get_Index_from_RefNum(s.Riferimanto));
        if (!found)
            continue;  // the GSD file no longer has this module
        TModule m = *found;
        if (i < d.Prm_Data_Module.size() && d.Prm_Data_Module[i].Len_User_Prm_Data == m.Ext_Module_Prm_Data_Len)
            std::copy(d.Prm_Data_Module[i].User_Prm_Data.begin(), d.Prm_Data_Module[i].User_Prm_Data.end(),
                      m.Ext_User_Prm_Data_Modify.begin());
        gsd_.Selected_Modules.append(m);
    }
    for (int i = 0; i < d.Prm_Data_Modify.size() && i < kGsdPrmCapacity; ++i)
        gsd_.Arr_Ext_Prm_Data_Modify[i] = quint8(d.Prm_Data_Modify[i]);
    gsd_.Use_Usr_PRM_Manually = d.Use_Usr_PRM_Manually;
    gsd_.Len_Usr_PRM_Manually = d.Len_Usr_PRM_Manually;
    std::copy(d.Data_Usr_PRM_Manually.begin(), d.Data_Usr_PRM_Manually.end(), gsd_.Data_Usr_PRM_Manually.begin());
    return gsdLoaded_;
}

Result<void> SlaveEditor::limitFor(const TModule& m) const
{
    const int in = m.Byte_In();
    const int out = m.Byte_Out();
    const int inUsed = gsd_.Byte_In_Used();
    const int outUsed = gsd_.Byte_Out_Used();
    if (gsd_.Selected_Modules.size() >= gsd_.Max_Module)
        return Error::of(327);
    if (gsd_.Max_Input_Len >= 0 && in + inUsed > gsd_.Max_Input_Len)
        return Error::of(328);
    if (gsd_.Max_Output_Len >= 0 && out + outUsed > gsd_.Max_Output_Len)
        return Error::of(329);
    if (gsd_.Max_Data_Len >= 0 && in + out + inUsed + outUsed > gsd_.Max_Data_Len)
        return Error::of(330);
    return {};
}

Result<void> SlaveEditor::insertModule(int gsdIndex)
{
    const std::optional<TModule> m = gsd_.Copy_Module(gsdIndex);
    if (!m)
        return {};
    const Result<void> r = limitFor(*m);
    if (r.ok())
        gsd_.Selected_Modules.append(*m);
    return r;
}

void SlaveEditor::markUnchanged()
{
    // The record is kept next to the raw options because result() replaces unusable text by
    // fallback values. If the time changes from "1000" to "abc", both records hold 1000, and the
    // options alone show the edit.
    unchangedRecord_ = result();
    unchangedOptions_ = options;
}

bool SlaveEditor::isModified() const
{
    return !(options == unchangedOptions_) || !(result() == unchangedRecord_);
}

Result<void> SlaveEditor::insertAll()
{
    // Once the module count is reached no later module fits either, and a byte
    // limit ends the insertion: one message at most.
    gsd_.Selected_Modules.clear();
    for (int i = 0; i < gsd_.Modules_List.size(); ++i) {
        const Result<void> r = insertModule(i);
        if (!r.ok())
            return r;
    }
    return {};
}

void SlaveEditor::removeModule(int slot)
{
    if (slot >= 0 && slot < gsd_.Selected_Modules.size())
        gsd_.Selected_Modules.removeAt(slot);
}

void SlaveEditor::removeAll() { gsd_.Selected_Modules.clear(); }

// Appends a module that exists in no GSD file. Configuration bytes beyond kGsdConfigCapacity are
// cut off.
void SlaveEditor::addManualModule(const QString& name, const QByteArray& config)
{
    TModule m;
    // This reference number is the mark of a hand-entered module: modifyManualModule() and
    // result() recognise one by a reference at or above it.
    m.Module_Reference = kGsdManualModuleReference;
    m.Mod_Name = name;
    m.Len_Config = int(qMin<qsizetype>(config.size(), kGsdConfigCapacity));
    for (int i = 0; i < m.Len_Config; ++i)
        m.Config[i] = quint8(config[i]);
    gsd_.Selected_Modules.append(m);
}

bool SlaveEditor::modifyManualModule(int slot, const QString& name, const QByteArray& config)
{
    if (slot < 0 || slot >= gsd_.Selected_Modules.size())
        return false;
    TModule& m = gsd_.Selected_Modules[slot];
    // Modules from the GSD file have smaller reference numbers and must not be rewritten by hand.
    if (m.Module_Reference < kGsdManualModuleReference)
        return false;
    m.Mod_Name = name;
    // Clears the old bytes first, otherwise a shorter configuration would leave the end of the
    // previous one in the array.
    m.Config.fill(0);
    m.Len_Config = int(qMin<qsizetype>(config.size(), kGsdConfigCapacity));
    for (int i = 0; i < m.Len_Config; ++i)
        m.Config[i] = quint8(config[i]);
    // With no parameter references left, applyModuleValue() and defaultModuleValue() refuse every
    // index for this module.
    m.Ext_Module_Prm_Data_Len = 0;
    m.List_TExt_User_Prm_Data_Ref.clear();
    return true;
}

// Returns the slot where the module is afterwards, so the caller can keep it selected; an
// unchanged number means nothing moved. moveDown() and moveTo() follow the same rule.
int SlaveEditor::moveUp(int slot)
{
    if (slot <= 0 || slot >= gsd_.Selected_Modules.size())
        return slot;
    gsd_.Move_Module(slot, slot - 1);
    return slot - 1;
}

int SlaveEditor::moveDown(int slot)
{
    if (slot < 0 || slot >= gsd_.Selected_Modules.size() - 1)
        return slot;
    gsd_.Move_Module(slot, slot + 1);
    return slot + 1;
}

// An out-of-range source or target leaves the order alone; with an empty selection n is 0 and
// every slot is refused.
int SlaveEditor::moveTo(int slot, int newSlot)
{
    const int n = int(gsd_.Selected_Modules.size());
    if (slot < 0 || slot >= n || newSlot < 0 || newSlot >= n || slot == newSlot)
        return slot;
    gsd_.Move_Module(slot, newSlot);
    return newSlot;
}

// A list of allowed values takes precedence over the range: with 1 and 3 allowed and a range of 0
// to 5, the value 2 is refused. Without a list, both ends of the range are accepted.
bool prmValueAccepted(const TExtUserPrmData& def, qint64 value)
{
    if (def.Len_Allowed_Values > 0) {
        const int n = qMin<int>(def.Len_Allowed_Values, kGsdAllowedCapacity);
        return std::find(def.Allowed_Values.begin(), def.Allowed_Values.begin() + n, value) !=
               def.Allowed_Values.begin() + n;
    }
    return def.Min_Value <= value && value <= def.Max_Value;
}

// Explains why a typed value is refused; an empty text means it is accepted. It parses and judges
// exactly as applyModuleValue() and applyUserValue() do, so the three must change together or the
// message will contradict the result.
QString prmValueRefusal(const TExtUserPrmData& def, const QString& text)
{
    const QString name = def.Ext_User_Prm_Data_Name.isEmpty() ? QString()
                                                              : QStringLiteral("\"%1\": ").arg(def.Ext_User_Prm_Data_Name);
    int64_t v = 0;
    if (!gsdParseInt64(QStringView(text).trimmed(), v))
        return name + QStringLiteral("\"%1\" is not a number (decimal, or hexadecimal with the prefix 0x).")
                          .arg(text.trimmed());
    if (prmValueAccepted(def, v))
        return {};
    if (def.Len_Allowed_Values > 0) {
        QStringList allowed;
        const int n = qMin<int>(def.Len_Allowed_Values, kGsdAllowedCapacity);
        for (int i = 0; i < n; ++i)
            allowed << QString::number(def.Allowed_Values[i]);
        return name + QStringLiteral("%1 is not an allowed value. Allowed values: %2.").arg(v).arg(allowed.join(QStringLiteral(", ")));
    }
    return name + QStringLiteral("%1 is outside the range %2 to %3.").arg(v).arg(def.Min_Value).arg(def.Max_Value);
}

// An empty text also comes back for a bad slot, a bad index or a missing definition. It therefore
// means "nothing to report", while applyModuleValue() returns false in those cases.
QString SlaveEditor::moduleValueRefusal(int slot, int refIndex, const QString& text) const
{
    if (slot < 0 || slot >= gsd_.Selected_Modules.size())
        return {};
    const TModule& m = gsd_.Selected_Modules[slot];
    if (refIndex < 0 || refIndex >= m.List_TExt_User_Prm_Data_Ref.size())
        return {};
    const TExtUserPrmData* def = gsd_.Get_ExtUserPrmData(m.List_TExt_User_Prm_Data_Ref[refIndex].Ref_Prm_Data);
    return def ? prmValueRefusal(*def, text) : QString();
}

QString SlaveEditor::userValueRefusal(int refIndex, const QString& text) const
{
    if (refIndex < 0 || refIndex >= gsd_.List_TExt_User_Prm_Data_Ref.size())
        return {};
    const TExtUserPrmData* def = gsd_.Get_ExtUserPrmData(gsd_.List_TExt_User_Prm_Data_Ref[refIndex].Ref_Prm_Data);
    return def ? prmValueRefusal(*def, text) : QString();
}

// Every test runs before the write, so a false return leaves the module's bytes as they were.
bool SlaveEditor::applyModuleValue(int slot, int refIndex, const QString& text)
{
    int64_t v = 0;
    if (!gsdParseInt64(QStringView(text).trimmed(), v))
        return false;
    if (slot < 0 || slot >= gsd_.Selected_Modules.size())
        return false;
    // Must stay a reference: a copy would take the new value and leave the selected module
    // unchanged.
    TModule& m = gsd_.Selected_Modules[slot];
    if (refIndex < 0 || refIndex >= m.List_TExt_User_Prm_Data_Ref.size())
        return false;
    const TExt_User_Prm_Data_Ref ref = m.List_TExt_User_Prm_Data_Ref[refIndex];
    const TExtUserPrmData* def = gsd_.Get_ExtUserPrmData(ref.Ref_Prm_Data);
    if (!def || !prmValueAccepted(*def, v))
        return false;
    gsd_.Set_Value_Prm_Modify(v, m, ref, *def);
    return true;
}

// Sends the default through applyModuleValue() as text, so a default outside the allowed values or
// the range is refused like a typed one.
bool SlaveEditor::defaultModuleValue(int slot, int refIndex)
{
    if (slot < 0 || slot >= gsd_.Selected_Modules.size())
        return false;
    const TModule& m = gsd_.Selected_Modules[slot];
    if (refIndex < 0 || refIndex >= m.List_TExt_User_Prm_Data_Ref.size())
        return false;
    const TExtUserPrmData* def = gsd_.Get_ExtUserPrmData(m.List_TExt_User_Prm_Data_Ref[refIndex].Ref_Prm_Data);
    return def && applyModuleValue(slot, refIndex, QString::number(def->Default_Value));
}

// The counterpart of applyModuleValue() for the parameters of the slave as a whole, whose
// references are held by gsd_ itself instead of a selected module.
bool SlaveEditor::applyUserValue(int refIndex, const QString& text)
{
    int64_t v = 0;
    if (!gsdParseInt64(QStringView(text).trimmed(), v))
        return false;
    if (refIndex < 0 || refIndex >= gsd_.List_TExt_User_Prm_Data_Ref.size())
        return false;
    const TExt_User_Prm_Data_Ref ref = gsd_.List_TExt_User_Prm_Data_Ref[refIndex];
    const TExtUserPrmData* def = gsd_.Get_ExtUserPrmData(ref.Ref_Prm_Data);
    if (!def || !prmValueAccepted(*def, v))
        return false;
    gsd_.Set_Value_User_Prm_Modify(v, ref, *def);
    return true;
}

bool SlaveEditor::defaultUserValue(int refIndex)
{
    if (refIndex < 0 || refIndex >= gsd_.List_TExt_User_Prm_Data_Ref.size())
        return false;
    const TExtUserPrmData* def = gsd_.Get_ExtUserPrmData(gsd_.List_TExt_User_Prm_Data_Ref[refIndex].Ref_Prm_Data);
    return def && applyUserValue(refIndex, QString::number(def->Default_Value));
}

void SlaveEditor::setManualUserPrm(const QByteArray& bytes)
{
    // result() copies the entire array, so bytes left from a longer earlier entry would otherwise
    // end up in the record.
    gsd_.Data_Usr_PRM_Manually.fill(0);
    gsd_.Len_Usr_PRM_Manually = int(qMin<qsizetype>(bytes.size(), kMaxManualPrmBytes));
    for (int i = 0; i < gsd_.Len_Usr_PRM_Manually; ++i)
        gsd_.Data_Usr_PRM_Manually[i] = quint8(bytes[i]);
}

QByteArray SlaveEditor::manualUserPrm() const
{
    // openExisting() takes the length from the record as it stands, so it is bounded here before
    // it is used to read the array.
    const int n = qBound(0, gsd_.Len_Usr_PRM_Manually, kGsdPrmCapacity);
    return QByteArray(reinterpret_cast<const char*>(gsd_.Data_Usr_PRM_Manually.data()), n);
}

Result<void> SlaveEditor::check() const
{
    qint64 id = 0;
    if (!parseDecimal(options.stationAddress, &id) || id < 0 || id > kMaxSlaveAddress)
        return Error::of(333);
    // The Modbus map of the bank file holds the identifier in 8 bits.
    if (slaveLayout(type_).modbusId) {
        qint64 mb = 0;
        if (!parseDecimal(options.modbusId, &mb) || mb < 0 || mb > 255) {
            Error r = Error::of(205, QStringLiteral(": the value must be an integer between 0 and 255"),
                                              QStringLiteral("Error!! "));
            return r;
        }
    }
    if (options.resetTimeout) {
        qint64 t = 0;
        if (!parseDecimal(options.time, &t) || t < 100 || t > 8000000) {
            Error r = Error::of(332);
            r.severity = Severity::Warning;
            return r;
        }
    }
    // A hand-typed module name goes into Net_Profi.xml, which XML rules bind.
    for (int i = 0; i < gsd_.Selected_Modules.size(); ++i) {
        const QString problem = xmlio::forbiddenCharMessage(QStringLiteral("Name of module %1").arg(i + 1),
                                                            gsd_.Selected_Modules[i].Mod_Name);
        if (!problem.isEmpty())
            return Error::literalText(problem);
    }
    if (options.sendBroadcast && gsd_.Byte_In_Used() > 0) {
        Error r = Error::of(876);
        r.severity = Severity::Warning;
        return r;
    }
    return {};
}

bool SlaveEditor::accept(Prompter& prompter) const
{
    qint64 id = 0;
    if (!parseDecimal(options.stationAddress, &id) || id < 0 || id > kMaxSlaveAddress) {
        prompter.error(LT(333));
        return false;
    }
    if (gsd_.Selected_Modules.isEmpty())
        prompter.warning(LT(331));
    const Result<void> r = check();
    if (r.ok())
        return true;
    if (r.error().isWarning())
        prompter.warning(r.error().message());
    else
        prompter.error(r.error().message());
    return false;
}

Device SlaveEditor::result() const
{
    Device d;
    qint64 v = 0;
    d.ID = parseDecimal(options.stationAddress, &v) ? qint32(v) : 0;
    d.ID_Modbus = parseDecimal(options.modbusId, &v) && v >= INT_MIN && v <= INT_MAX ? qint32(v) : d.ID;
    d.Ena_Sync = options.sync ? 1 : 0;
    d.Ena_Freeze = options.freeze ? 1 : 0;
    const NetworkProfile& network = converterProfile(type_).network;
    d.Reset_Data_PROFI = options.resetProfibus && network.profibusReset ? 1 : 0;
    // A slave the converter simulates is new without the time-out reset.
    d.Reset_Data_Modbus = options.resetTimeout && !(new_ && network.simulatesSlaves) ? 1 : 0;
    d.TO_Modbus = parseDecimal(options.time, &v) && v >= INT_MIN && v <= INT_MAX ? qint32(v) : 1000;
    d.Nome_GDS = singleFileName(QFileInfo(gsdPath_).fileName());
    d.Model_N = gsd_.Model_Name;
    d.Vendor_N = gsd_.Vendor_Name;
    d.Index_N = gsd_.Ident_Number;
    d.Prm_Data_Len = gsd_.Max_User_Prm_Data_Len;
    d.Min_Slave_Intervall = gsd_.Min_Slave_Intervall;
    const int n = qBound(0, gsd_.Len_Ext_Prm_Data_Const, kGsdPrmCapacity);
    for (int i = 0; i < n; ++i) {
        d.Prm_Data.append(gsd_.Arr_Ext_Prm_Data_Const[i]);
        d.Prm_Data_Modify.append(gsd_.Arr_Ext_Prm_Data_Modify[i]);
    }
    d.Num_Inp = gsd_.Byte_In_Used();
    d.Num_Out = gsd_.Byte_Out_Used();
    for (const TModule& m : gsd_.Selected_Modules) {
        TModulo s;
        s.Riferimanto = m.Module_Reference;
        if (m.Module_Reference >= kGsdManualModuleReference) {
            s.Desc_Mod = m.Mod_Name;
            s.Len_Conf_Mod = m.Len_Config;
            for (int i = 0; i < qBound(0, m.Len_Config, kModuleConfigBytes); ++i)
                s.Data_Conf_Mod[i] = m.Config[i];
        }
        d.Mod_Sel.append(s);
        Modulo_Prm_Data p;
        p.Len_User_Prm_Data = m.Ext_Module_Prm_Data_Len;
        std::copy(m.Ext_User_Prm_Data_Modify.begin(), m.Ext_User_Prm_Data_Modify.end(), p.User_Prm_Data.begin());
        d.Prm_Data_Module.append(p);
    }
    d.Use_Usr_PRM_Manually = gsd_.Use_Usr_PRM_Manually;
    d.Len_Usr_PRM_Manually = gsd_.Len_Usr_PRM_Manually;
    std::copy(gsd_.Data_Usr_PRM_Manually.begin(), gsd_.Data_Usr_PRM_Manually.end(), d.Data_Usr_PRM_Manually.begin());
    d.Mod_Conf_readed_from_Slave = options.modulesFromDevice;
    d.Send_in_Broadcast = options.sendBroadcast;
    return d;
}

// Shows at most the first 16 configuration bytes, for example "0x0A 0xFF"; longer ones are cut
// without a mark.
QString SlaveEditor::moduleConfigPreview(int gsdIndex) const
{
    if (gsdIndex < 0 || gsdIndex >= gsd_.Modules_List.size())
        return {};
    const TModule& m = gsd_.Modules_List[gsdIndex];
    QStringList parts;
    for (int i = 0; i < qMin(16, m.Len_Config); ++i)
        parts << QStringLiteral("0x") + hex2(m.Config[i]);
    return parts.join(QStringLiteral(" "));
}

// Joins the parameter bytes of all selected modules in slot order, with nothing to show where one
// module ends.
QString SlaveEditor::selectedPrmBytes() const
{
    QStringList parts;
    for (const TModule& m : gsd_.Selected_Modules)
        for (int i = 0; i < qBound(0, m.Ext_Module_Prm_Data_Len, kGsdPrmCapacity); ++i)
            parts << QStringLiteral("0x") + hex2(m.Ext_User_Prm_Data_Modify[i]);
    return parts.join(QStringLiteral(", "));
}

QString SlaveEditor::manualLengthLabel() const { return LT(263) + QString::number(gsd_.Len_Usr_PRM_Manually); }

QString SlaveEditor::manualBytesLabel() const
{
    QStringList parts;
    for (char c : manualUserPrm())
        parts << hex2(quint8(c));
    return LT(264) + parts.join(QLatin1Char(' '));
}

QString modulePrmText(const TModule& m)
{
    if (m.Ext_Module_Prm_Data_Len != 0)
        return LT(335) + QStringLiteral(" (%1)").arg(m.Ext_Module_Prm_Data_Len);
    return LT(334);
}

// Bit types also show their position: a bit area from 2 to 4 adds "(2-4)". An unknown type gives
// an empty text.
QString prmTypeText(const TExtUserPrmData& def)
{
    switch (def.Data_Type_Value) {
    case GsdType_Bit: return LT(336) + QStringLiteral("(%1)").arg(def.StartBit);
    case GsdType_BitArea: return LT(337) + QStringLiteral("(%1-%2)").arg(def.StartBit).arg(def.StopBit);
    case GsdType_Signed8: return LT(338);
    case GsdType_Unsigned8: return LT(339);
    case GsdType_Signed16: return LT(340);
    case GsdType_Unsigned16: return LT(341);
    case GsdType_Signed32: return LT(342);
    case GsdType_Unsigned32: return LT(343);
    default: return {};
    }
}

// Lists the values to choose from, with their texts. An empty list means the definition has
// neither allowed values nor matching texts.
QList<ValueText> prmValueList(const TGSD_File& gsd, const TExtUserPrmData& def)
{
    QList<ValueText> out;
    auto textOf = [&](qint64 v) {
        return def.Prm_Text_Ref != 0 ? gsd.Get_PrmText(def.Prm_Text_Ref, int32_t(v)) : QString();
    };
    // Allowed values keep the order of the definition and are listed even without a text.
    if (def.Len_Allowed_Values > 0) {
        for (int i = 0; i < qMin<int>(def.Len_Allowed_Values, kGsdAllowedCapacity); ++i)
            out.append({def.Allowed_Values[i], textOf(def.Allowed_Values[i])});
        return out;
    }
    if (def.Prm_Text_Ref == 0)
        return out;
    // Every value of the range that has a text; walking the text list keeps
    // this fast for wide ranges.
    QList<qint64> values;
    // The search goes on after a match, since several lists may carry the same reference number;
    // the contains() test keeps a value found twice from being listed twice.
    for (const TPrmText& list : gsd.PrmList_List) {
        if (list.Reference_Number != def.Prm_Text_Ref)
            continue;
        for (const TPrmText_Value& tv : list.ListPrmTextValue)
            if (tv.Prm_Data_Value >= def.Min_Value && tv.Prm_Data_Value <= def.Max_Value &&
                !values.contains(tv.Prm_Data_Value))
                values.append(tv.Prm_Data_Value);
    }
    std::sort(values.begin(), values.end());
    for (qint64 v : values)
        out.append({v, textOf(v)});
    return out;
}

// Splits the bytes into rows of 16, each headed by its offset in hexadecimal. A count of 20 gives
// row "00" with 16 cells and row "10" with 4.
QList<QPair<QString, QStringList>> hexRows(const quint8* bytes, int count)
{
    QList<QPair<QString, QStringList>> rows;
    for (int i = 0; i < count; i += 16) {
        QStringList cells;
        for (int j = i; j < qMin(count, i + 16); ++j)
            cells << hex2(bytes[j]);
        rows.append({hex2(i), cells});
    }
    return rows;
}

Result<void> parseManualModule(const QStringList& cells, QByteArray* config)
{
    QByteArray bytes;
    int filled = 0;
    for (const QString& c : cells) {
        if (c.trimmed().isEmpty())
            break;
        quint8 b = 0;
        if (!hexByte(c, &b))
            return Error::of(365);
        bytes.append(char(b));
        ++filled;
    }
    if (bytes.isEmpty() || filled >= 32)
        return Error::of(365);
    const quint8 first = quint8(bytes[0]);
    if (first & 0x30) {
        if (bytes.size() != 1)
            return Error::of(366);
    } else {
        const int top = first >> 6;
        const int lengthBytes = top == 0 ? 0 : (top == 3 ? 2 : 1);
        if (bytes.size() != 1 + lengthBytes + (first & 0x0F))
            return Error::of(366);
    }
    if (config)
        *config = bytes;
    return {};
}

// Turns the typed count into a usable one: text that is no number and negative values give 0,
// larger values the maximum.
int manualCountOf(const QString& text, QString* shown)
{
    qint64 v = 0;
    int n = 0;
    if (parseDecimal(text, &v))
        n = v < 0 ? 0 : int(qMin<qint64>(v, kMaxManualPrmBytes));
    // The text is replaced when it exceeds the maximum and otherwise stays as typed, so "-3"
    // remains visible although the count is 0.
    if (shown)
        *shown = parseDecimal(text, &v) && v > kMaxManualPrmBytes ? QString::number(kMaxManualPrmBytes) : text;
    return n;
}

Result<void> parseManualUserPrm(const QStringList& cells, int count, QByteArray* bytes)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        quint8 b = 0;
        if (i >= cells.size() || !hexByte(cells[i], &b))
            return Error::of(358);
        out.append(char(b));
    }
    if (bytes)
        *bytes = out;
    return {};
}
