#include "profibus/networkeditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"

namespace {

QString hex4(qint64 v) { return QStringLiteral("%1").arg(quint16(v), 4, 16, QLatin1Char('0')).toUpper(); }
QString hex2(qint64 v) { return QStringLiteral("%1").arg(quint8(v), 2, 16, QLatin1Char('0')).toUpper(); }

// A model name in double quotes; a GSD name that already has them keeps its own.
QString quoted(const QString& s)
{
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        return s;
    return QLatin1Char('"') + s + QLatin1Char('"');
}

}  // namespace

QString singleFileName(const QString& name)
{
    QString n = name;
    const int cut = qMax(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        n = n.mid(cut + 1);
    if (n == QLatin1String(".") || n == QLatin1String(".."))
        return {};
    return n;
}

NetworkEditor::NetworkEditor(AppState& app) : app_(app), net_(app.type()) {}

bool NetworkEditor::open(Prompter& prompter)
{
    const NetworkLoadResult r = net_.Carica_XML(networkFiles(app_));
    loaded_ = r.ok;
    loadedDevices_ = net_.Devices;
    loadedFact1_ = net_.WD_Fact1;
    loadedFact2_ = net_.WD_Fact2;
    if (!r.ok) {
        prompter.error(r.error);
        return false;
    }
    if (!r.truncations.isEmpty())
        prompter.warning(QStringLiteral("Some values of the stored network exceed what a slave can hold; "
                                        "only the first ones were kept:\n") +
                         r.truncations.join(QLatin1Char('\n')));
    return true;
}

QString NetworkEditor::rootText() const
{
    return QString::fromLatin1(converterInfo(type()).hardwareCode) + QLatin1Char(' ') + LT(type() == 3 ? 187 : 186);
}

QString NetworkEditor::slaveText(int index) const
{
    const Device& d = net_.Devices.at(index);
    QString s = d.Model_N + LT(174) + QString::number(d.ID);
    if (type() == 0 || type() == 1)
        s += LT(175) + QString::number(d.ID_Modbus);
    return s;
}

QStringList NetworkEditor::slaveLines(int index) const
{
    const Device& d = net_.Devices.at(index);
    QString prm;
    for (int i = 0; i < d.Prm_Data.size(); ++i)
        prm += (i == 0 ? QStringLiteral("0x") : QStringLiteral(",0x")) + hex2(d.Prm_Data[i]);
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
    const QString folder = gsdFolder();
    const QString target = QDir(folder).filePath(name);
    const QString source = QFileInfo(chosenPath).absoluteFilePath();
    if (QString::compare(QDir::cleanPath(source), QDir::cleanPath(QFileInfo(target).absoluteFilePath()),
                         Qt::CaseInsensitive) == 0)
        return target;
    if (QFileInfo::exists(target)) {
        if (!prompter.yesNo(LT(185)))
            return {};
        // Copy beside the target first so that a failed copy leaves the old file.
        const QString temp = target + QStringLiteral(".new");
        QFile::remove(temp);
        if (!QFile::copy(source, temp)) {
            prompter.error(QStringLiteral("%1 cannot be copied to %2.").arg(source, folder));
            return {};
        }
        QFile::remove(target);
        if (!QFile::rename(temp, target)) {
            QFile::remove(temp);
            prompter.error(QStringLiteral("%1 cannot be copied to %2.").arg(source, folder));
            return {};
        }
    } else if (!QFile::copy(source, target)) {
        prompter.error(QStringLiteral("%1 cannot be copied to %2.").arg(source, folder));
        return {};
    }
    // A copy of a read-only file must stay replaceable by the next copy.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    return target;
}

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
    d.Def_Rec_Frame_CAN = {};
    d.Def_Send_Frame_CAN = {};
    net_.Devices.append(d);
}

QString NetworkEditor::gsdPathOf(int index) const
{
    return QDir(app_.files().gsdDir).filePath(singleFileName(net_.Devices.at(index).Nome_GDS));
}

bool NetworkEditor::canModify(int index, Prompter& prompter) const
{
    const Device& d = net_.Devices.at(index);
    const QString name = singleFileName(d.Nome_GDS);
    if (!name.isEmpty() && QFileInfo(gsdPathOf(index)).isFile())
        return true;
    prompter.error(QStringLiteral("The GSD file \"%1\" of the device %2 (ID %3) is missing from the folder %4.")
                       .arg(d.Nome_GDS, d.Model_N)
                       .arg(d.ID)
                       .arg(QDir::toNativeSeparators(app_.files().gsdDir)));
    return false;
}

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

void NetworkEditor::removeSlave(int index)
{
    if (index >= 0 && index < net_.Devices.size())
        net_.Devices.removeAt(index);
}

QString NetworkEditor::removeQuestion(int index) const
{
    return LT(171) + QStringLiteral(":\n") + slaveText(index) + QStringLiteral(" ?");
}

bool NetworkEditor::isModified() const
{
    return loaded_ && (net_.Devices != loadedDevices_ || net_.WD_Fact1 != loadedFact1_ ||
                       net_.WD_Fact2 != loadedFact2_);
}

int NetworkEditor::lowestFreeAddress(int fallback) const
{
    for (int id = 1; id <= kMaxSlaveAddress; ++id)
        if (net_.Find_PROFIBUS_Slave(id) < 0)
            return id;
    return fallback;
}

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

CheckResult NetworkEditor::check() const
{
    // The editor's message also names the shared address or identifier.
    int clash = 0;
    CheckResult r = checkNetwork(type(), net_.Devices, &clash);
    if (r.textIndex == 188)
        r.suffix += QStringLiteral(" (ID %1)").arg(clash);
    else if (r.textIndex == 190)
        r.suffix += QStringLiteral(" (ID Modbus %1)").arg(clash);
    return r;
}

CheckResult checkNetwork(ConverterType type, const QList<Device>& ds, int* clash)
{
    auto pairMessage = [clash](int first, int second, const Device& a, const Device& b, int value) {
        if (clash)
            *clash = value;
        return CheckResult::fail(first, quoted(a.Model_N) + LT(second) + quoted(b.Model_N));
    };
    for (int i = 0; i < ds.size(); ++i)
        for (int j = i + 1; j < ds.size(); ++j)
            if (ds[i].ID == ds[j].ID)
                return pairMessage(188, 189, ds[i], ds[j], ds[i].ID);
    if (type == 0 || type == 1)
        for (int i = 0; i < ds.size(); ++i)
            for (int j = i + 1; j < ds.size(); ++j)
                if (ds[i].ID_Modbus == ds[j].ID_Modbus)
                    return pairMessage(190, 191, ds[i], ds[j], ds[i].ID_Modbus);
    int broadcast = 0;
    for (const Device& d : ds)
        broadcast += d.Send_in_Broadcast ? 1 : 0;
    if (broadcast > 1)
        return CheckResult::fail(877);
    if (type == 14) {
        qsizetype rows = 0;
        for (const Device& d : ds)
            rows += d.IEC61850_Server_List.size();
        if (rows > 1024)
            return CheckResult::fail(1132);
    }
    return CheckResult::pass();
}

bool NetworkEditor::accept(Prompter& prompter)
{
    if (!loaded_)
        return false;
    const CheckResult r = check();
    if (!r.ok()) {
        prompter.error(r.message());
        return false;
    }
    QString error;
    if (!net_.Salva_XML(networkFiles(app_), &error)) {
        prompter.error(error);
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

WatchdogResult watchdogResult(const QString& fact1, const QString& fact2)
{
    WatchdogResult r;
    qint64 f1 = 0;
    qint64 f2 = 0;
    if (parseProfibusInt(fact1, &f1) && parseProfibusInt(fact2, &f2) && f1 >= 1 && f1 <= 255 && f2 >= 1 &&
        f2 <= 255 && f1 * f2 * 10 >= 19) {
        r.valid = true;
        r.milliseconds = f1 * f2 * 10;
        r.text = QString::number(r.milliseconds) + LT(201);
    } else {
        r.text = LT(202);
    }
    return r;
}
