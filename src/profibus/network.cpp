#include "profibus/network.h"

#include "app/texthelpers.h"
#include "config/configuration.h"
#include "profibus/listfiles.h"
#include "xml/xmldoc.h"
#include "xml/xmltree.h"

#include <functional>

// Base 10 is fixed: 010 gives 10 and 0x10 is refused. On failure *value stays untouched, and a
// null pointer may be passed just to test the text.
bool parseDecimal(const QString& text, qint64* value)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

bool parseProfibusInt(const QString& text, qint64* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    // The prefix is what selects base 16: 0x1E gives 30, while 1E alone is refused.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

namespace {

const QString kDevice = QStringLiteral("Device");

const QString kNetProfi = QStringLiteral("Net_Profi.xml");
const QString kProfiOpt = QStringLiteral("Profi_Opt.xml");

// A file that cannot be loaded: the element `element` is missing or holds no
// integer, or (`detail`) the whole message.
Error failure(const QString& file, const QString& element, const QString& detail = {})
{
    return Error::fileError(ErrorKind::Malformed, file,
                            detail.isEmpty() ? QStringLiteral("%1 cannot be loaded: the element %2 is missing or not an integer.")
                                                   .arg(file, element)
                                             : detail);
}

// An integer of the file, read as the compiler reads it (decimal or 0x
// hexadecimal, 64-bit). A number that does not fit the record's 32 bits is an
// error naming the element, never a silent default.
std::optional<qint32> fileInt(const xmlio::Element& e, const QString& name, const QString& where)
{
    const std::optional<qint64> v = parseConfigInteger(e.text());
    if (!v)
        return std::nullopt;
    if (*v < INT_MIN || *v > INT_MAX)
        throw failure(kNetProfi, QStringLiteral("%1 of %2").arg(name, where),
                      QStringLiteral("Net_Profi.xml cannot be loaded: the element %1 of %2 holds %3, "
                                     "which is outside %4 to %5.")
                          .arg(name, where)
                          .arg(*v)
                          .arg(INT_MIN)
                          .arg(INT_MAX));
    return qint32(*v);
}

// Reads a required integer child; throws the Error naming it when it is missing
// or not an integer.
qint32 requiredInt(const xmlio::Element& device, const QString& name, const QString& where)
{
    const xmlio::Element e = xmlio::child(device, name);
    const std::optional<qint32> v = e.isNull() ? std::nullopt : fileInt(e, name, where);
    if (!v)
        throw failure(kNetProfi, QStringLiteral("%1 of %2").arg(name, where));
    return *v;
}

QString requiredText(const xmlio::Element& device, const QString& name, const QString& where)
{
    const xmlio::Element e = xmlio::child(device, name);
    if (e.isNull())
        throw failure(kNetProfi, QStringLiteral("%1 of %2").arg(name, where));
    return e.text();
}

// The fallback covers a missing element and a text that is no integer. A number outside 32 bits
// still throws from fileInt, so an optional element can fail the load too.
qint32 optionalInt(const xmlio::Element& device, const QString& name, qint32 fallback, const QString& where)
{
    const xmlio::Element e = xmlio::child(device, name);
    if (e.isNull())
        return fallback;
    return fileInt(e, name, where).value_or(fallback);
}

// Only the text 1 sets the flag; another text, such as true, reads as false.
bool optionalFlag(const xmlio::Element& device, const QString& name)
{
    return xmlio::childText(device, name) == QLatin1String("1");
}

// A byte from a child element's text: not a number gives 0.
quint8 byteOf(const xmlio::Element& e)
{
    // Only the low 8 bits are kept: 300 gives 44 and -1 gives 255.
    return quint8(parseConfigInteger(e.text()).value_or(0) & 0xFF);
}

// The list of `Prm` children; empty when the element is missing or any child is
// not a number.
QList<qint32> prmList(const xmlio::Element& device, const QString& name)
{
    QList<qint32> out;
    const xmlio::Element list = xmlio::child(device, name);
    for (const xmlio::Element& p : xmlio::children(list, QStringLiteral("Prm"))) {
        const std::optional<qint64> v = parseConfigInteger(p.text());
        // One bad value discards the whole list, because the values are known by position and
        // skipping one would shift all that follow. Unlike fileInt, a value out of range does not
        // throw here.
        if (!v || *v < INT_MIN || *v > INT_MAX)
            return {};
        out.append(qint32(*v));
    }
    return out;
}

// Reads one selected module in either layout: the reference as the element's own text, or in a
// Refer child with the hand-typed data beside it. Cuts are reported through cuts and do not fail
// the load.
TModulo readModule(const xmlio::Element& m, const QString& where, QStringList& cuts)
{
    TModulo mod;
    // Older files hold the reference as the element's own text.
    qint64 ref = 0;
    // True when the reference was found as the element's own text, in which case Refer is not
    // looked up.
    bool bare = false;
    if (!m.firstChildElement().isNull()) {
        bare = false;
    } else {
        // A Module holding just the text 5 gives reference 5. If the text is no integer, the Refer
        // lookup below follows and ends at 0 when it finds no number.
        const std::optional<qint64> own = parseConfigInteger(m.text());
        bare = own.has_value();
        ref = own.value_or(0);
    }
    if (!bare)
        ref = parseConfigInteger(xmlio::childText(m, QStringLiteral("Refer"))).value_or(0);
    // A reference outside 32 bits is moved to the nearest limit, not refused as fileInt would do.
    mod.Riferimanto = qint32(qBound(qint64(INT_MIN), ref, qint64(INT_MAX)));
    // Must follow the assignment of the reference. Only a hand-typed module carries its own
    // description and configuration bytes; for the others the reference is all that is taken from
    // the file.
    if (!mod.isManual())
        return mod;
    mod.Desc_Mod = xmlio::childText(m, QStringLiteral("Desc_Mod"));
    mod.Len_Conf_Mod = optionalInt(m, QStringLiteral("Len_Conf_Mod"), 0, where);
    const QList<xmlio::Element> bytes = xmlio::children(xmlio::child(m, QStringLiteral("Data_Conf_Mod")));
    // Stops at the array's capacity, so surplus byte elements are never stored.
    for (int i = 0; i < bytes.size() && i < kModuleConfigBytes; ++i)
        mod.Data_Conf_Mod[i] = byteOf(bytes[i]);
    // Either the number of byte elements or the stated length may be too large. The message gives
    // the larger of the two, and the length becomes the full capacity in both cases.
    if (bytes.size() > kModuleConfigBytes || mod.Len_Conf_Mod > kModuleConfigBytes) {
        cuts << QStringLiteral("%1: module \"%2\" has %3 configuration bytes, kept %4")
                    .arg(where, mod.Desc_Mod)
                    .arg(qMax<qint64>(bytes.size(), mod.Len_Conf_Mod))
                    .arg(kModuleConfigBytes);
        mod.Len_Conf_Mod = kModuleConfigBytes;
    }
    if (mod.Len_Conf_Mod < 0)
        mod.Len_Conf_Mod = 0;
    return mod;
}

// Follows the same cutting rules as readModule, for the parameter bytes. The slot is 1-based and
// used only in the message.
Modulo_Prm_Data readModulePrm(const xmlio::Element& m, const QString& where, int slot, QStringList& cuts)
{
    Modulo_Prm_Data p;
    p.Len_User_Prm_Data = optionalInt(m, QStringLiteral("Len_Data_Prm"), 0, where);
    const QList<xmlio::Element> bytes = xmlio::children(xmlio::child(m, QStringLiteral("Data_Prm")));
    for (int i = 0; i < bytes.size() && i < kPrmBytes; ++i)
        p.User_Prm_Data[i] = byteOf(bytes[i]);
    if (bytes.size() > kPrmBytes || p.Len_User_Prm_Data > kPrmBytes) {
        cuts << QStringLiteral("%1: module in slot %2 has %3 parameter bytes, kept %4")
                    .arg(where)
                    .arg(slot)
                    .arg(qMax<qint64>(bytes.size(), p.Len_User_Prm_Data))
                    .arg(kPrmBytes);
        p.Len_User_Prm_Data = kPrmBytes;
    }
    // A negative length becomes 0 without a message, since no bytes are lost by it.
    if (p.Len_User_Prm_Data < 0)
        p.Len_User_Prm_Data = 0;
    return p;
}

// The frame count of a CAN list; counts above the capacity are cut.
int frameCount(const xmlio::Element& device, const QString& name, const QString& where, const char* what,
               QStringList& cuts)
{
    const qint32 n = optionalInt(device, name, 0, where);
    if (n > kMaxCanFrames) {
        cuts << QStringLiteral("%1: %2 %3, kept %4").arg(where).arg(n).arg(QLatin1String(what)).arg(kMaxCanFrames);
        return kMaxCanFrames;
    }
    // A negative count becomes 0 and, unlike a count that is too high, leaves no message.
    return qMax(0, n);
}

void readCanFrames(const xmlio::Element& e, Device& d, const QString& where, QStringList& cuts)
{
    d.Num_Rec_Frames_CAN = frameCount(e, QStringLiteral("Num_Rec_Frames_CAN"), where, "CAN receive frames", cuts);
    const QList<xmlio::Element> rec = xmlio::children(xmlio::child(e, QStringLiteral("Def_Rec_Frames_CAN")));
    // Stops at the shorter of count and elements. Frames that are counted but have no element keep
    // what a new Device holds, and the count is not lowered.
    for (int i = 0; i < d.Num_Rec_Frames_CAN && i < rec.size(); ++i) {
        TCAN_Rec_Frame& f = d.Def_Rec_Frame_CAN[i];
        const xmlio::Element& x = rec[i];
        f.Cob_ID = xmlio::childText(x, QStringLiteral("Cob_ID"));
        f.Type_Cob = xmlio::childText(x, QStringLiteral("Type_Cob"));
        f.Dimension = xmlio::childText(x, QStringLiteral("Dimension"));
        f.TimeOut = xmlio::childText(x, QStringLiteral("TimeOut"));
        f.Menmonic = xmlio::childText(x, QStringLiteral("Menmonic"));
        // The elements are numbered from 1 and the array from 0: DefByte1 goes to index 0,
        // DefByte8 to index 7. A missing one gets kNoCanByte, which keeps it apart from a byte
        // that was given.
        for (int b = 0; b < 8; ++b)
            f.Def_Byte[b] = xmlio::childText(x, QStringLiteral("DefByte%1").arg(b + 1), kNoCanByte);
    }
    d.Num_Send_Frames_CAN = frameCount(e, QStringLiteral("Num_Send_Frames_CAN"), where, "CAN send frames", cuts);
    const QList<xmlio::Element> snd = xmlio::children(xmlio::child(e, QStringLiteral("Def_Send_Frames_CAN")));
    for (int i = 0; i < d.Num_Send_Frames_CAN; ++i) {
        TCAN_Send_Frame& f = d.Def_Send_Frame_CAN[i];
        // Unlike the receive loop, this one runs to the full count. A frame without an element is
        // read from a null element, so it gets the fallbacks below, such as On Data Change for the
        // send type.
        const xmlio::Element x = i < snd.size() ? snd[i] : xmlio::Element();
        f.Cob_ID = xmlio::childText(x, QStringLiteral("Cob_ID"));
        f.Type_Cob = xmlio::childText(x, QStringLiteral("Type_Cob"));
        f.Dimension = xmlio::childText(x, QStringLiteral("Dimension"));
        f.TypeSend = xmlio::childText(x, QStringLiteral("SendType"), QStringLiteral("On Data Change"));
        f.SendFrame = xmlio::childText(x, QStringLiteral("SendFrame"));
        f.Menmonic = xmlio::childText(x, QStringLiteral("Menmonic"));
        for (int b = 0; b < 8; ++b)
            f.Def_Byte[b] = xmlio::childText(x, QStringLiteral("DefByte%1").arg(b + 1), kNoCanByte);
    }
}

Device readDevice(const xmlio::Element& e, int number, ConverterType type, QStringList& cuts)
{
    const QString where = QStringLiteral("Device %1").arg(number);
    Device d;
    d.ID = requiredInt(e, QStringLiteral("ID"), where);
    const QString named = QStringLiteral("%1 (ID %2)").arg(where).arg(d.ID);
    d.ID_Modbus = optionalInt(e, QStringLiteral("ID_Modbus"), d.ID, named);
    d.Ena_Sync = optionalInt(e, QStringLiteral("Enable_Sync"), 0, named);
    d.Ena_Freeze = optionalInt(e, QStringLiteral("Enable_Freeze"), 0, named);
    d.Reset_Data_PROFI = quint8(optionalInt(e, QStringLiteral("Reset_Data_PROFI"), 0, named));
    d.Reset_Data_Modbus = quint8(optionalInt(e, QStringLiteral("Reset_Data_Modbus"), 0, named));
    d.TO_Modbus = optionalInt(e, QStringLiteral("TO_Modbus"), 1000, named);
    d.Use_Usr_PRM_Manually = optionalFlag(e, QStringLiteral("Use_Usr_PRM_Manually"));
    d.Len_Usr_PRM_Manually = optionalInt(e, QStringLiteral("Len_Usr_PRM_Manually"), 0, named);
    const QList<xmlio::Element> manual = xmlio::children(xmlio::child(e, QStringLiteral("Data_Usr_PRM_Manually")));
    for (int i = 0; i < manual.size() && i < kMaxManualPrmBytes; ++i)
        d.Data_Usr_PRM_Manually[i] = byteOf(manual[i]);
    d.Nome_GDS = requiredText(e, QStringLiteral("Name_GSD"), where);
    d.Model_N = requiredText(e, QStringLiteral("Model_N"), where);
    d.Vendor_N = requiredText(e, QStringLiteral("Vendor_N"), where);
    d.Index_N = requiredInt(e, QStringLiteral("Index_N"), where);
    d.Prm_Data_Len = optionalInt(e, QStringLiteral("Prm_Data_Len"), 0, named);
    d.Prm_Data = prmList(e, QStringLiteral("Prm_Data"));
    d.Prm_Data_Modify = prmList(e, QStringLiteral("Prm_Data_Modify"));
    d.Num_Inp = requiredInt(e, QStringLiteral("Num_Inp"), where);
    d.Num_Out = requiredInt(e, QStringLiteral("Num_Out"), where);
    const xmlio::Element modSel = xmlio::child(e, QStringLiteral("Mod_Sel"));
    if (modSel.isNull())
        throw failure(kNetProfi, QStringLiteral("Mod_Sel of %1").arg(where));
    for (const xmlio::Element& m : xmlio::children(modSel, QStringLiteral("Module")))
        d.Mod_Sel.append(readModule(m, named, cuts));
    const QList<xmlio::Element> prms = xmlio::children(xmlio::child(e, QStringLiteral("Mod_Sel_Prm")), QStringLiteral("Module"));
    for (int i = 0; i < d.Mod_Sel.size(); ++i)
        d.Prm_Data_Module.append(i < prms.size() ? readModulePrm(prms[i], named, i + 1, cuts) : Modulo_Prm_Data{});
    d.Min_Slave_Intervall = optionalInt(e, QStringLiteral("Min_Slave_Intervall"), 0, named);
    d.Mod_Conf_readed_from_Slave = optionalFlag(e, QStringLiteral("Mod_Conf_readed_from_Dev"));
    d.Send_in_Broadcast = optionalFlag(e, QStringLiteral("Send_in_Broadcast"));
    if (converterProfile(type).lists.canFrames)
        readCanFrames(e, d, named, cuts);
    return d;
}

// The counterpart of optionalFlag, which accepts only 1 as true.
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

void writeDevice(QDomElement root, const Device& d, ConverterType type)
{
    QDomElement e = xmlio::appendElement(root, kDevice);
    auto num = [&](const char* name, qint64 v) { xmlio::appendText(e, QLatin1String(name), QString::number(v)); };
    num("ID", d.ID);
    num("ID_Modbus", d.ID_Modbus);
    num("Enable_Sync", d.Ena_Sync);
    num("Enable_Freeze", d.Ena_Freeze);
    num("Reset_Data_PROFI", d.Reset_Data_PROFI);
    num("Reset_Data_Modbus", d.Reset_Data_Modbus);
    num("TO_Modbus", d.TO_Modbus);
    xmlio::appendText(e, QStringLiteral("Use_Usr_PRM_Manually"), flag(d.Use_Usr_PRM_Manually));
    num("Len_Usr_PRM_Manually", d.Len_Usr_PRM_Manually);
    QDomElement manual = xmlio::appendElement(e, QStringLiteral("Data_Usr_PRM_Manually"));
    const int manualCount = qBound(0, d.Len_Usr_PRM_Manually, kPrmBytes);
    for (int i = 0; i < manualCount; ++i)
        xmlio::appendText(manual, QStringLiteral("Byte_PRM"), QString::number(d.Data_Usr_PRM_Manually[i]));
    xmlio::appendText(e, QStringLiteral("Name_GSD"), d.Nome_GDS);
    xmlio::appendText(e, QStringLiteral("Model_N"), d.Model_N);
    xmlio::appendText(e, QStringLiteral("Vendor_N"), d.Vendor_N);
    num("Index_N", d.Index_N);
    num("Prm_Data_Len", d.Prm_Data_Len);
    QDomElement prm = xmlio::appendElement(e, QStringLiteral("Prm_Data"));
    for (qint32 v : d.Prm_Data)
        xmlio::appendText(prm, QStringLiteral("Prm"), QString::number(v));
    QDomElement prmMod = xmlio::appendElement(e, QStringLiteral("Prm_Data_Modify"));
    for (qint32 v : d.Prm_Data_Modify)
        xmlio::appendText(prmMod, QStringLiteral("Prm"), QString::number(v));
    num("Num_Inp", d.Num_Inp);
    num("Num_Out", d.Num_Out);
    QDomElement modSel = xmlio::appendElement(e, QStringLiteral("Mod_Sel"));
    for (const TModulo& m : d.Mod_Sel) {
        QDomElement me = xmlio::appendElement(modSel, QStringLiteral("Module"));
        xmlio::appendText(me, QStringLiteral("Refer"), QString::number(m.Riferimanto));
        if (m.isManual()) {
            xmlio::appendText(me, QStringLiteral("Desc_Mod"), m.Desc_Mod);
            xmlio::appendText(me, QStringLiteral("Len_Conf_Mod"), QString::number(m.Len_Conf_Mod));
            QDomElement bytes = xmlio::appendElement(me, QStringLiteral("Data_Conf_Mod"));
            for (int i = 0; i < qBound(0, m.Len_Conf_Mod, kModuleConfigBytes); ++i)
                xmlio::appendText(bytes, QStringLiteral("Byte_Conf"), QString::number(m.Data_Conf_Mod[i]));
        } else {
            xmlio::appendText(me, QStringLiteral("Desc_Mod"), QString());
            xmlio::appendText(me, QStringLiteral("Len_Conf_Mod"), QStringLiteral("0"));
            xmlio::appendElement(me, QStringLiteral("Data_Conf_Mod"));
        }
    }
    QDomElement modPrm = xmlio::appendElement(e, QStringLiteral("Mod_Sel_Prm"));
    for (const Modulo_Prm_Data& p : d.Prm_Data_Module) {
        QDomElement me = xmlio::appendElement(modPrm, QStringLiteral("Module"));
        xmlio::appendText(me, QStringLiteral("Len_Data_Prm"), QString::number(p.Len_User_Prm_Data));
        QDomElement bytes = xmlio::appendElement(me, QStringLiteral("Data_Prm"));
        for (int i = 0; i < qBound(0, p.Len_User_Prm_Data, kPrmBytes); ++i)
            xmlio::appendText(bytes, QStringLiteral("Data"), QString::number(p.User_Prm_Data[i]));
    }
    num("Min_Slave_Intervall", d.Min_Slave_Intervall);
    xmlio::appendText(e, QStringLiteral("Mod_Conf_readed_from_Dev"), flag(d.Mod_Conf_readed_from_Slave));
    xmlio::appendText(e, QStringLiteral("Send_in_Broadcast"), flag(d.Send_in_Broadcast));
    if (!converterProfile(type).lists.canFrames)
        return;
    const int nRec = qBound(0, d.Num_Rec_Frames_CAN, kMaxCanFrames);
    num("Num_Rec_Frames_CAN", nRec);
    QDomElement rec = xmlio::appendElement(e, QStringLiteral("Def_Rec_Frames_CAN"));
    for (int i = 0; i < nRec; ++i) {
        const TCAN_Rec_Frame& f = d.Def_Rec_Frame_CAN[i];
        QDomElement fe = xmlio::appendElement(rec, QStringLiteral("Def_Rec_Frame_CAN"));
        xmlio::appendText(fe, QStringLiteral("Cob_ID"), f.Cob_ID);
        xmlio::appendText(fe, QStringLiteral("Type_Cob"), f.Type_Cob);
        xmlio::appendText(fe, QStringLiteral("Dimension"), f.Dimension);
        xmlio::appendText(fe, QStringLiteral("TimeOut"), f.TimeOut);
        xmlio::appendText(fe, QStringLiteral("Menmonic"), f.Menmonic);
        for (int b = 0; b < 8; ++b)
            xmlio::appendText(fe, QStringLiteral("DefByte%1").arg(b + 1), f.Def_Byte[b]);
    }
    const int nSend = qBound(0, d.Num_Send_Frames_CAN, kMaxCanFrames);
    num("Num_Send_Frames_CAN", nSend);
    QDomElement snd = xmlio::appendElement(e, QStringLiteral("Def_Send_Frames_CAN"));
    for (int i = 0; i < nSend; ++i) {
        const TCAN_Send_Frame& f = d.Def_Send_Frame_CAN[i];
        QDomElement fe = xmlio::appendElement(snd, QStringLiteral("Def_Send_Frame_CAN"));
        xmlio::appendText(fe, QStringLiteral("Cob_ID"), f.Cob_ID);
        xmlio::appendText(fe, QStringLiteral("Type_Cob"), f.Type_Cob);
        xmlio::appendText(fe, QStringLiteral("Dimension"), f.Dimension);
        xmlio::appendText(fe, QStringLiteral("SendType"), f.TypeSend);
        xmlio::appendText(fe, QStringLiteral("SendFrame"), f.SendFrame);
        xmlio::appendText(fe, QStringLiteral("Menmonic"), f.Menmonic);
        for (int b = 0; b < 8; ++b)
            xmlio::appendText(fe, QStringLiteral("DefByte%1").arg(b + 1), f.Def_Byte[b]);
    }
}

// The loader's error of `file`, named as the configuration's file.
Error unreadable(const QString& file, Error e)
{
    e.where.file = file;
    return e;
}

const QString kBacnetSetAccess = QStringLiteral("BACnet_SetAccess.xml");
const QString kIec61850Variables = QStringLiteral("IEC61850_Variables.xml");
const QString kMqttSetTopic = QStringLiteral("MQTT_Set_Topic.xml");

}  // namespace

Result<QStringList> ProfibusNetwork::Carica_XML(const config::Configuration& configuration)
{
    Devices.clear();
    WD_Fact1 = QStringLiteral("0x1E");
    WD_Fact2 = QStringLiteral("0x0A");
    QStringList truncations;

    // Each tree is kept while its elements are read (a later file() may drop
    // what the configuration holds).
    const Result<xmlio::TreeDocument> net = configuration.file(kNetProfi);
    if (net || net.error().kind != ErrorKind::Missing) {
        if (!net)
            return unreadable(kNetProfi, net.error());
        int number = 0;
        try {
            for (xmlio::Element e = net->root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                ++number;
                Devices.append(readDevice(e, number, type_, truncations));
            }
        } catch (const Error& err) {
            Devices.clear();
            return err;
        }
    }

    const Result<xmlio::TreeDocument> opt = configuration.file(kProfiOpt);
    if (opt || opt.error().kind != ErrorKind::Missing) {
        if (!opt) {
            Devices.clear();
            return unreadable(kProfiOpt, opt.error());
        }
        const xmlio::Element wd = xmlio::child(opt->root, QStringLiteral("WD_Time"));
        for (const char* name : {"WD_Time", "WD_Fact1", "WD_Fact2"}) {
            const bool missing = QLatin1String(name) == QLatin1String("WD_Time")
                                     ? wd.isNull()
                                     : !xmlio::hasChild(wd, QString::fromLatin1(name));
            if (missing) {
                Devices.clear();
                return failure(kProfiOpt, QLatin1String(name),
                               QStringLiteral("%1 cannot be loaded: the element %2 is missing.")
                                   .arg(kProfiOpt, QLatin1String(name)));
            }
        }
        WD_Fact1 = xmlio::childText(wd, QStringLiteral("WD_Fact1"));
        WD_Fact2 = xmlio::childText(wd, QStringLiteral("WD_Fact2"));
    }

    // A list file that exists but cannot be read fails the load: saving the
    // network afterwards would otherwise replace every rule in it with nothing.
    struct ListFile {
        bool used;
        const QString& name;
        void (*read)(const xmlio::Element&, QList<Device>&);
    };
    const SlaveLists& slaveLists = converterProfile(type_).lists;
    const ListFile lists[] = {
        {slaveLists.bacnetObjects, kBacnetSetAccess, &listfiles::readBacnet},
        {slaveLists.iec61850Variables, kIec61850Variables, &listfiles::readIec61850},
        {slaveLists.mqttTopics, kMqttSetTopic, &listfiles::readMqtt},
    };
    for (const ListFile& l : lists) {
        if (!l.used)
            continue;
        const Result<xmlio::TreeDocument> doc = configuration.file(l.name);
        if (!doc && doc.error().kind == ErrorKind::Missing)
            continue;
        if (!doc) {
            Devices.clear();
            return unreadable(l.name, doc.error());
        }
        l.read(doc->root, Devices);
    }
    return truncations;
}

QByteArray ProfibusNetwork::netProfiBytes() const
{
    QDomDocument doc = xmlio::create(QStringLiteral("NETWORK_PROFIBUS"));
    QDomElement root = doc.documentElement();
    // The slaves are written in list order, which is also their order after the next load.
    for (const Device& d : Devices)
        writeDevice(root, d, type_);
    return xmlio::toBytes(doc);
}

QByteArray ProfibusNetwork::profiOptBytes() const
{
    QDomDocument doc = xmlio::create(QStringLiteral("PROFIBUS_OPTIONS"));
    // load refuses an options file without this group or one of its factors, so all three are
    // written whatever the values.
    QDomElement wd = xmlio::appendElement(doc.documentElement(), QStringLiteral("WD_Time"));
    xmlio::appendText(wd, QStringLiteral("WD_Fact1"), WD_Fact1);
    xmlio::appendText(wd, QStringLiteral("WD_Fact2"), WD_Fact2);
    return xmlio::toBytes(doc);
}

Result<void> ProfibusNetwork::Salva_XML(const config::Configuration& configuration) const
{
    // The files describe one network: they replace the old ones together or not at all.
    QList<config::FileBytes> set{{kNetProfi, netProfiBytes()}, {kProfiOpt, profiOptBytes()}};
    const SlaveLists& slaveLists = converterProfile(type_).lists;
    if (slaveLists.bacnetObjects)
        set.append({kBacnetSetAccess, listfiles::bacnetBytes(Devices)});
    else if (slaveLists.iec61850Variables)
        set.append({kIec61850Variables, listfiles::iec61850Bytes(Devices)});
    else if (slaveLists.mqttTopics)
        set.append({kMqttSetTopic, listfiles::mqttBytes(Devices)});
    return configuration.write(set);
}

// Gives the index in Devices, not the ID, or -1 when no slave has it. The first match wins, and
// the index holds only until the list changes.
int ProfibusNetwork::Find_PROFIBUS_Slave(int id) const
{
    for (int i = 0; i < Devices.size(); ++i)
        if (Devices[i].ID == id)
            return i;
    return -1;
}
