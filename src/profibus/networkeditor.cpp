#include "profibus/networkeditor.h"

#include "profibus/slavecanframes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <functional>

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "app/texthelpers.h"
#include "params/pargen.h"
#include "profibus/gsdcopy.h"
#include "profibus/gsdfile.h"
#include "profibus/gsdrelink.h"
#include "mapping/tables.h"
#include "profibus/listfiles.h"
#include "xml/xmldoc.h"

namespace {

// The cast keeps the low 16 bits, so a negative or wider value still gives exactly four digits:
// 0x1ABCD becomes "ABCD", −1 becomes "FFFF".
QString hex4(qint64 v) { return QStringLiteral("%1").arg(quint16(v), 4, 16, QLatin1Char('0')).toUpper(); }
// Same with the low 8 bits: 10 becomes "0A".
QString hex2(qint64 v) { return QStringLiteral("%1").arg(quint8(v), 2, 16, QLatin1Char('0')).toUpper(); }

QString quoted(const QString& s) { return quotedName(s); }

// The root of the network: the hardware code and "PROFIBUS MASTER", or
// "PROFIBUS SLAVES SIMULATED" where the converter simulates its slaves.
QString networkRootText(ConverterType type)
{
    return QString::fromLatin1(converterInfo(type).hardwareCode) + QLatin1Char(' ') +
           LT(converterProfile(type).network.simulatesSlaves ? 187 : 186);
}

}  // namespace

// Cuts at the last separator of either kind, because a stored name may hold backslashes even where
// the platform does not treat them as separators. "..\gsd\A.gsd" gives "A.gsd"; a name ending in a
// separator gives an empty string, which callers must test for.
QString singleFileName(const QString& name)
{
    QString n = name;
    const int cut = qMax(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        n = n.mid(cut + 1);
    // Joined to the GSD folder, these two would name the folder itself or its parent instead of a
    // file in it.
    if (n == QLatin1String(".") || n == QLatin1String(".."))
        return {};
    return n;
}

// The network receives the converter type once, here, and has no setter for it.
NetworkEditor::NetworkEditor(AppState& app) : app_(app), net_(app.type()) {}

bool NetworkEditor::open(Prompter& prompter)
{
    const Result<QStringList> r = net_.Carica_XML(app_.configuration());
    loaded_ = r.ok();
    loadedDevices_ = net_.Devices;
    loadedFact1_ = net_.WD_Fact1;
    loadedFact2_ = net_.WD_Fact2;
    if (!r) {
        prompter.error(r.error().message());
        return false;
    }
    if (!r->isEmpty())
        prompter.warning(QStringLiteral("Some values of the stored network exceed what a slave can hold; "
                                        "only the first ones were kept:\n") +
                         r->join(QLatin1Char('\n')));
    return true;
}

QString NetworkEditor::rootText() const
{
    return networkRootText(type());
}

QString NetworkEditor::slaveText(int index) const
{
    const Device& d = net_.Devices.at(index);
    QString s = d.Model_N + LT(174) + QString::number(d.ID);
    if (converterProfile(type()).network.modbusIds)
        s += LT(175) + QString::number(d.ID_Modbus);
    return s;
}

QStringList NetworkEditor::slaveLines(int index) const
{
    const Device& d = net_.Devices.at(index);
    // Builds one comma-separated text: the bytes 1 and 16 become "0x01,0x10", and no bytes give an
    // empty text.
    QString prm;
    for (int i = 0; i < d.Prm_Data.size(); ++i)
        prm += (i == 0 ? QStringLiteral("0x") : QStringLiteral(",0x")) + hex2(d.Prm_Data[i]);
    // The parameter length comes from the list itself rather than from Prm_Data_Len, so it always
    // agrees with the bytes on the following line.
    return {
        LT(176) + d.Model_N,
        LT(177) + d.Vendor_N,
        LT(178) + hex4(d.Index_N),
        LT(179) + QString::number(d.Prm_Data.size()),
        LT(180) + prm,
        LT(181) + QString::number(d.Num_Inp),
        LT(182) + QString::number(d.Num_Out),
        LT(d.Mod_Conf_readed_from_Slave ? 183 : 184),
        LT(977) + d.Nome_GDS,
    };
}

// Creates the folder when needed, for copying only; gsdPathOf() takes the path directly, so merely
// looking for a file never creates anything. A failed mkpath is not reported here and shows up as
// the error of the write that follows.
QString NetworkEditor::gsdFolder() const
{
    const QString dir = app_.files().gsdDir;
    QDir().mkpath(dir);
    return dir;
}

QString NetworkEditor::copyGsdFile(const QString& chosenPath, Prompter& prompter) const
{
    const QString name = singleFileName(QFileInfo(chosenPath).fileName());
    if (name.isEmpty())
        return {};
    // A file that is not a GSD file never reaches the folder (nor replaces
    // the file of another slave there).
    const std::optional<GsdCopy> probe = decodeIfFile(chosenPath);
    if (const QString refused = gsdOpenError(chosenPath, probe ? &*probe : nullptr); !refused.isEmpty()) {
        prompter.error(refused);
        return {};
    }
    const QString folder = gsdFolder();
    const QString target = QDir(folder).filePath(name);
    const QString source = QFileInfo(chosenPath).absoluteFilePath();
    if (QString::compare(QDir::cleanPath(source), QDir::cleanPath(QFileInfo(target).absoluteFilePath()),
                         Qt::CaseInsensitive) == 0)
        return target;
    if (QFileInfo::exists(target) && !prompter.yesNo(LT(185)))
        return {};
    // Written through the checked write: a failed copy leaves the old file.
    QFile in(source);
    QString error;
    if (!in.open(QIODevice::ReadOnly))
        error = QStringLiteral("%1: cannot be read (%2)").arg(QDir::toNativeSeparators(source), in.errorString());
    else if (const QByteArray bytes = in.readAll(); in.error() != QFileDevice::NoError)
        error = QStringLiteral("%1: cannot be read (%2)").arg(QDir::toNativeSeparators(source), in.errorString());
    else if (const Result<void> written = app_.configuration().write(QDir(QStringLiteral("GSD_File")).filePath(name), bytes);
             !written)
        error = written.error().message();
    if (!error.isEmpty()) {
        prompter.error(QStringLiteral("%1 cannot be copied to %2.\n%3").arg(source, folder, error));
        return {};
    }
    return target;
}

// Takes the record as it is, without looking for duplicate addresses; those are found later by
// check().
void NetworkEditor::appendSlave(const Device& result)
{
    Device d = result;
    // A new slave starts with the empty lists of the converter type.
    d.BACnet_Object_Read_List.clear();
    d.BACnet_Object_Write_List.clear();
    d.IEC61850_Server_List.clear();
    d.MQTT_Publish_List.clear();
    d.MQTT_Subscribe_List.clear();
    d.Num_Rec_Frames_CAN = 0;
    d.Num_Send_Frames_CAN = 0;
    // Resets all the frames, not just the counts, because the comparison in isModified() covers
    // the whole arrays. Each frame's data bytes return to kNoCanByte.
    d.Def_Rec_Frame_CAN = {};
    d.Def_Send_Frame_CAN = {};
    net_.Devices.append(d);
}

// The stored name is reduced to its last part, so a path in Nome_GDS cannot lead out of the
// folder. With an empty name no file is named, which is why canModify() and gsdMissing() test the
// name as well.
QString NetworkEditor::gsdPathOf(int index) const
{
    return QDir(app_.files().gsdDir).filePath(singleFileName(net_.Devices.at(index).Nome_GDS));
}

// Applies the same test as gsdMissing(), but tells the user which file is missing and where it was
// looked for.
bool NetworkEditor::canModify(int index, Prompter& prompter) const
{
    const Device& d = net_.Devices.at(index);
    const QString name = singleFileName(d.Nome_GDS);
    if (!name.isEmpty() && QFileInfo(gsdPathOf(index)).isFile())
        return true;
    prompter.error(QStringLiteral("The GSD file \"%1\" of the device %2 (ID %3) is missing from the folder %4.")
                       .arg(d.Nome_GDS, quotedName(d.Model_N))
                       .arg(d.ID)
                       .arg(QDir::toNativeSeparators(app_.files().gsdDir)));
    return false;
}

// Replaces a slave by an edited record but keeps its object lists and CAN frames, whatever
// `result` holds in those fields. A new per-slave list in Device has to be added here and in
// appendSlave(), or an edit would overwrite it.
void NetworkEditor::applySlave(int index, const Device& result)
{
    Device& d = net_.Devices[index];
    Device merged = result;
    merged.BACnet_Object_Read_List = d.BACnet_Object_Read_List;
    merged.BACnet_Object_Write_List = d.BACnet_Object_Write_List;
    merged.IEC61850_Server_List = d.IEC61850_Server_List;
    merged.MQTT_Publish_List = d.MQTT_Publish_List;
    merged.MQTT_Subscribe_List = d.MQTT_Subscribe_List;
    merged.Num_Rec_Frames_CAN = d.Num_Rec_Frames_CAN;
    merged.Def_Rec_Frame_CAN = d.Def_Rec_Frame_CAN;
    merged.Num_Send_Frames_CAN = d.Num_Send_Frames_CAN;
    merged.Def_Send_Frame_CAN = d.Def_Send_Frame_CAN;
    d = merged;
}

bool NetworkEditor::gsdMissing(int index) const
{
    const QString name = singleFileName(net_.Devices.at(index).Nome_GDS);
    return name.isEmpty() || !QFileInfo(gsdPathOf(index)).isFile();
}

QString NetworkEditor::missingMarker(int index) const
{
    return gsdMissing(index) ? LT(2000).arg(net_.Devices.at(index).Nome_GDS) : QString();
}

Result<QStringList> NetworkEditor::relink(int index, const QString& gsdPath)
{
    const Result<Relinked> r = relinkSlave(type(), net_.Devices.at(index), gsdPath);
    if (!r)
        return r.error();
    applySlave(index, r->device);
    return r->notKept;
}

// An index out of range is ignored here, unlike in the methods that use at(). The slaves behind
// the removed one move down by one, so indexes held elsewhere become stale.
void NetworkEditor::removeSlave(int index)
{
    if (index >= 0 && index < net_.Devices.size())
        net_.Devices.removeAt(index);
}

QString NetworkEditor::removeQuestion(int index) const
{
    return LT(171) + QStringLiteral(":\n") + slaveText(index) + QStringLiteral(" ?");
}

// Compares by value, so an edit that is undone by hand no longer counts. The watchdog factors are
// compared as text: "30" in place of "0x1E" is a modification although the number is the same.
bool NetworkEditor::isModified() const
{
    return loaded_ && (net_.Devices != loadedDevices_ || net_.WD_Fact1 != loadedFact1_ ||
                       net_.WD_Fact2 != loadedFact2_);
}

// With 1, 2 and 4 taken the result is 3. Address 0 is never proposed, although the check accepts
// it; `fallback` is returned once 1 to 126 are all in use.
int NetworkEditor::lowestFreeAddress(int fallback) const
{
    for (int id = 1; id <= kMaxSlaveAddress; ++id)
        if (net_.Find_PROFIBUS_Slave(id) < 0)
            return id;
    return fallback;
}

// Same search over the Modbus identifiers 1 to 255.
int NetworkEditor::lowestFreeModbusId(int fallback) const
{
    for (int id = 1; id <= 255; ++id) {
        const bool used = std::any_of(net_.Devices.begin(), net_.Devices.end(),
                                      [id](const Device& d) { return d.ID_Modbus == id; });
        if (!used)
            return id;
    }
    return fallback;
}

Result<void> NetworkEditor::check() const
{
    // The editor's message also names the shared address or identifier.
    int clash = -1;  // set by the two pair checks only
    Result<void> r = checkNetwork(type(), net_.Devices, profibusMasterAddress(app_.configuration()), &clash);
    if (r.ok() || clash < 0)
        return r;
    if (r.error().textNumber == 188)
        r.error().suffix += QStringLiteral(" (ID %1)").arg(clash);
    else if (r.error().textNumber == 190)
        r.error().suffix += QStringLiteral(" (ID Modbus %1)").arg(clash);
    return r;
}

namespace {

// The first text of a slave that a network file could not hold (a control
// character), named by slave and field.
Result<void> checkStorableTexts(const QList<Device>& ds)
{
    QString problem;
    // The field's label (with the slave's name, which may be long) is built
    // only for the message of a text that fails: each text is scanned once.
    const auto labelled = [&problem](const Device& d, const std::function<QString()>& name, const QString& text) {
        if (problem.isEmpty() && xmlio::firstForbiddenXmlChar(text) >= 0)
            problem = xmlio::forbiddenCharMessage(
                QStringLiteral("Slave %1 (%2), %3").arg(d.ID).arg(quotedName(xmlio::withoutForbiddenXmlChars(d.Model_N)), name()),
                text);
        return problem.isEmpty();
    };
    const auto field = [&labelled](const Device& d, const QString& name, const QString& text) {
        return labelled(d, [&name] { return name; }, text);
    };
    const auto rows = [&labelled](const Device& d, const QString& list, int row, std::initializer_list<const QString*> texts) {
        for (const QString* t : texts)
            if (!labelled(d, [&] { return QStringLiteral("%1 row %2").arg(list).arg(row + 1); }, *t))
                return false;
        return true;
    };
    for (const Device& d : ds) {
        if (!field(d, QStringLiteral("Model_N"), d.Model_N) || !field(d, QStringLiteral("Vendor_N"), d.Vendor_N) ||
            !field(d, QStringLiteral("Nome_GDS"), d.Nome_GDS))
            break;
        for (int m = 0; m < d.Mod_Sel.size() && problem.isEmpty(); ++m)
            labelled(d, [m] { return QStringLiteral("name of module %1").arg(m + 1); }, d.Mod_Sel[m].Desc_Mod);
        for (int i = 0; i < kMaxCanFrames && problem.isEmpty(); ++i) {
            const TCAN_Rec_Frame& r = d.Def_Rec_Frame_CAN[size_t(i)];
            const TCAN_Send_Frame& s = d.Def_Send_Frame_CAN[size_t(i)];
            rows(d, QStringLiteral("CAN receive frame"), i, {&r.Cob_ID, &r.Type_Cob, &r.Dimension, &r.TimeOut, &r.Menmonic}) &&
                rows(d, QStringLiteral("CAN send frame"), i,
                     {&s.Cob_ID, &s.Type_Cob, &s.Dimension, &s.TypeSend, &s.SendFrame, &s.Menmonic});
            for (int b = 0; b < 8 && problem.isEmpty(); ++b)
                rows(d, QStringLiteral("CAN receive frame"), i, {&r.Def_Byte[size_t(b)]}) &&
                    rows(d, QStringLiteral("CAN send frame"), i, {&s.Def_Byte[size_t(b)]});
        }
        const auto bacnet = [&](const QList<TBACnet_Rule>& list, const QString& name) {
            for (int i = 0; i < list.size() && problem.isEmpty(); ++i) {
                const TBACnet_Rule& r = list[i];
                rows(d, name, i, {&r.DataType, &r.EngUnit, &r.Position, &r.StartBit, &r.Length, &r.Swap, &r.Mnemonic});
            }
        };
        bacnet(d.BACnet_Object_Read_List, QStringLiteral("BACnet read object"));
        bacnet(d.BACnet_Object_Write_List, QStringLiteral("BACnet write object"));
        for (int i = 0; i < d.IEC61850_Server_List.size() && problem.isEmpty(); ++i) {
            const TIEC61850_Server& r = d.IEC61850_Server_List[i];
            rows(d, QStringLiteral("IEC 61850 variable"), i,
                 {&r.Enable, &r.Name, &r.DataType, &r.Length, &r.ReadOnly, &r.Position, &r.StartBit, &r.Conversion,
                  &r.MoltFactor, &r.Swap, &r.SwapWord, &r.Mnemonic});
        }
        for (int i = 0; i < d.MQTT_Publish_List.size() && problem.isEmpty(); ++i) {
            const TMQTT_Publish& r = d.MQTT_Publish_List[i];
            rows(d, QStringLiteral("MQTT publication"), i,
                 {&r.Topic, &r.Retained, &r.QoS, &r.DataType, &r.Dimension, &r.Position, &r.IP_Address,
                  &r.Input_Template, &r.Template, &r.OnChange, &r.OnCMD, &r.OnTimer, &r.Time, &r.Mnemonic});
        }
        for (int i = 0; i < d.MQTT_Subscribe_List.size() && problem.isEmpty(); ++i) {
            const TMQTT_Subscribe& r = d.MQTT_Subscribe_List[i];
            rows(d, QStringLiteral("MQTT subscription"), i,
                 {&r.Topic, &r.Retained, &r.QoS, &r.DataType, &r.Dimension, &r.Position, &r.IP_Address, &r.Port,
                  &r.Type_, &r.Input_Template, &r.Template, &r.Mnemonic});
        }
        if (!problem.isEmpty())
            break;
    }
    return problem.isEmpty() ? Result<void>() : Error::literalText(problem);
}

}  // namespace

std::optional<int> profibusMasterAddress(const config::Configuration& configuration)
{
    const Result<pargen::Values> r = pargen::read(configuration);
    if (!r)
        return std::nullopt;
    const std::optional<qint64> v = parseConfigInteger(r->value(QStringLiteral("Profi_ID")));
    if (!v)
        return std::nullopt;
    return int(quint64(*v) & 0xFF);
}

void visitNetworkFailures(ConverterType type, const QList<Device>& ds, std::optional<int> masterAddress,
                          const NetworkFailureSink& sink)
{
    // Each check reports every failure it finds; `sink` returning false stops.
    // Station addresses the slave editor accepts: the compile would drop or
    // misplace a slave at any other.
    for (const Device& d : ds)
        if ((d.ID < 0 || d.ID > kMaxSlaveAddress) &&
            !sink(Error::of(333, {}, QStringLiteral("Device %1 (ID %2): ").arg(quoted(d.Model_N)).arg(d.ID)),
                  d.ID, -1, false))
            return;
    // Slaves sharing a value: one failure per value, naming every slave once
    // (two slaves in the editor's words).
    auto shared = [&](int first, int second, int many, const std::function<int(const Device&)>& valueOf) {
        QHash<int, QList<int>> at;
        QList<int> values;  // in the order of their first slave
        for (int i = 0; i < ds.size(); ++i) {
            const int v = valueOf(ds[i]);
            QList<int>& list = at[v];
            if (list.isEmpty())
                values.append(v);
            list.append(i);
        }
        for (int v : values) {
            const QList<int>& list = at.value(v);
            if (list.size() < 2)
                continue;
            const Device& a = ds[list[0]];
            const Device& b = ds[list[1]];
            Error r = Error::of(first, quoted(a.Model_N) + LT(second) + quoted(b.Model_N));
            if (list.size() > 2) {
                QStringList names;
                for (int i : list)
                    names << quoted(ds[i].Model_N);
                r = Error::literalText(LT(many).arg(shortenedList(names)).arg(v));
            }
            if (!sink(r, b.ID, v, false))
                return false;
        }
        return true;
    };
    if (!shared(188, 189, 1936, [](const Device& d) { return d.ID; }))
        return;
    // The master's own address: the bus cannot work with a slave on it.
    if (masterAddress)
        for (const Device& d : ds)
            if (d.ID == *masterAddress &&
                !sink(Error::of(188, quoted(d.Model_N) + LT(189) +
                                                 quoted(networkRootText(type)) +
                                                 QStringLiteral(" (Profi_ID %1 in the communication settings)")
                                                     .arg(*masterAddress)),
                      d.ID, -1, false))
                return;
    const ConverterProfile& profile = converterProfile(type);
    if (profile.network.modbusIds && !shared(190, 191, 1937, [](const Device& d) { return d.ID_Modbus; }))
        return;
    // The time-out the compiler puts into the slave table (where the type's
    // table carries one), within the bounds the slave editor keeps it in.
    if (profile.network.timeoutInTable)
        for (const Device& d : ds)
            if (d.Reset_Data_Modbus == 1 && (d.TO_Modbus < 100 || d.TO_Modbus > 8000000) &&
                !sink(Error::of(332, {}, QStringLiteral("Device %1 (ID %2): ").arg(quoted(d.Model_N)).arg(d.ID)),
                      d.ID, -1, false))
                return;
    int broadcast = 0;
    for (const Device& d : ds)
        broadcast += d.Send_in_Broadcast ? 1 : 0;
    if (broadcast > 1 && !sink(Error::of(877), std::nullopt, -1, false))
        return;
    if (profile.lists.iec61850Variables) {
        qsizetype rows = 0;
        for (const Device& d : ds)
            rows += d.IEC61850_Server_List.size();
        if (rows > 1024 && !sink(Error::of(1132), std::nullopt, -1, false))
            return;
    }
    if (profile.lists.canFrames) {
        for (const Device& d : ds)
            if (const Result<void> r = mapping::checkCanFrames({d}); !r.ok() && !sink(r.error(), d.ID, -1, false))
                return;
        // The slaves share one bus: one sender per identifier over all of them.
        int slave = 0;
        if (const Result<void> r = mapping::checkCanSenders(ds, &slave); !r.ok() && !sink(r.error(), slave, -1, false))
            return;
    }
    if (profile.lists.bacnetObjects)
        for (const Device& d : ds) {
            mapping::CheckContext ctx;
            ctx.type = type;
            ctx.slave = mapping::SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out);
            bool more = true;
            mapping::visitTableFailures(mapping::bacnetObjectsSpec(),
                                        listfiles::slaveGroupRows(mapping::bacnetObjectsSpec(), d), ctx,
                                        [&](Error e) {
                                            // The rule editor's message, under a line naming the slave (text 2289).
                                            e.prefix = LT(2289).arg(unquotedName(d.Model_N), QString::number(d.ID)) +
                                                       QLatin1Char('\n') + e.prefix;
                                            return more = sink(e, d.ID, -1, true);
                                        });
            if (!more)
                return;
        }
    for (const Device& d : ds)
        if (const Result<void> r = checkStorableTexts({d}); !r.ok() && !sink(r.error(), d.ID, -1, false))
            return;
}

Result<void> checkNetwork(ConverterType type, const QList<Device>& ds, std::optional<int> masterAddress, int* clash)
{
    Result<void> first;
    visitNetworkFailures(type, ds, masterAddress, [&](Error r, std::optional<int>, int value, bool) {
        first = std::move(r);
        if (clash && value >= 0)
            *clash = value;
        return false;
    });
    return first;
}

bool NetworkEditor::accept(Prompter& prompter)
{
    if (!loaded_)
        return false;
    if (const Result<void> r = check(); !r.ok()) {
        prompter.error(r.error().message());
        return false;
    }
    if (const Result<void> saved = net_.Salva_XML(app_.configuration()); !saved) {
        prompter.error(saved.error().message());
        return false;
    }
    loadedDevices_ = net_.Devices;
    loadedFact1_ = net_.WD_Fact1;
    loadedFact2_ = net_.WD_Fact2;
    return true;
}

bool NetworkEditor::canOpenCanopenAccess(Prompter& prompter) const
{
    if (net_.Devices.isEmpty()) {
        prompter.error(LT(396));
        return false;
    }
    return true;
}

Result<qint64> watchdogTime(const QString& fact1, const QString& fact2)
{
    qint64 f1 = 0;
    qint64 f2 = 0;
    if (parseProfibusInt(fact1, &f1) && parseProfibusInt(fact2, &f2) && f1 >= 1 && f1 <= 255 && f2 >= 1 &&
        f2 <= 255 && f1 * f2 * 10 >= 19)
        return f1 * f2 * 10;
    return Error::of(202);
}

QString watchdogText(const Result<qint64>& time)
{
    return time ? QString::number(*time) + LT(201) : time.error().message();
}
