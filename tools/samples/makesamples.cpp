// Writes the sample configurations of samples/: one per family of converters,
// built through the program's own editing logic (the slave editor on real GSD
// files, the network model, the communication settings and the table files),
// so every file is exactly what the configurator itself would store.
//
//   pragmor-make-samples GSD_DIR OUT_DIR
//
// Each sample is written to OUT_DIR/<name>; an existing folder is replaced.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

#include "app/appstate.h"
#include "app/langtext.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "profibus/network.h"
#include "profibus/slaveeditor.h"
#include "xml/xmldoc.h"

namespace {

struct SlaveSpec {
    const char* gsd;
    int address;
    QList<int> modules;  // GSD module indexes, in slot order
};

struct Sample {
    const char* name;
    ConverterType type;
    QList<SlaveSpec> slaves;
    // Fills the mapping of the network (per-slave lists or table files).
    std::function<bool(const QString& dir, ProfibusNetwork& net)> mapping;
    // Communication settings that differ from the defaults.
    QList<QPair<const char*, const char*>> settings;
};

[[noreturn]] void die(const QString& text)
{
    fprintf(stderr, "pragmor-make-samples: %s\n", qPrintable(text));
    exit(1);
}

QString gsdDir;

Device makeSlave(ConverterType type, const QString& dir, const SlaveSpec& s)
{
    const QString target = QDir(dir).filePath(QStringLiteral("GSD_File/") + QLatin1String(s.gsd));
    QDir(dir).mkpath(QStringLiteral("GSD_File"));
    if (!QFile::exists(target) && !QFile::copy(QDir(gsdDir).filePath(QLatin1String(s.gsd)), target))
        die(QStringLiteral("cannot copy %1").arg(QLatin1String(s.gsd)));
    SlaveEditor ed(type);
    if (!ed.openNew(target))
        die(ed.openError());
    ed.options.stationAddress = QString::number(s.address);
    ed.options.modbusId = QString::number(s.address);
    for (int m : s.modules) {
        const Result<void> r = ed.insertModule(m);
        if (!r.ok())
            die(QStringLiteral("%1: module %2 refused").arg(QLatin1String(s.gsd)).arg(m));
    }
    const Result<void> r = ed.check();
    if (!r.ok())
        die(QStringLiteral("%1: the slave editor refuses the slave").arg(QLatin1String(s.gsd)));
    return ed.result();
}

void writeTable(const QString& dir, const mapping::TableSpec& spec, const mapping::TableData& data)
{
    if (const Result<void> written = xmlio::writeFileAtomically(QDir(dir).filePath(spec.fileName), mapping::writeTable(spec, data));
        !written)
        die(written.error().message());
}

// BACnet: an analog input on the first two input bytes of each slave, a
// binary input on bit 0 of its last input byte, an analog output on its
// first two output bytes.
bool bacnetObjects(const QString&, ProfibusNetwork& net)
{
    for (Device& d : net.Devices) {
        const QString slave = QStringLiteral("slave %1").arg(d.ID);
        if (d.Num_Inp >= 3) {
            d.BACnet_Object_Read_List << TBACnet_Rule{"Analog Input", "62", "0", "", "2", "N", slave + " temperature"};
            d.BACnet_Object_Read_List << TBACnet_Rule{"Binary Input", "95", QString::number(d.Num_Inp - 1), "0", "",
                                                      "N", slave + " running"};
        } else if (d.Num_Inp >= 1) {
            d.BACnet_Object_Read_List << TBACnet_Rule{"Binary Input", "95", "0", "0", "", "N", slave + " running"};
        }
        if (d.Num_Out >= 2)
            d.BACnet_Object_Write_List << TBACnet_Rule{"Analog Out", "62", "0", "", "2", "N", slave + " set point"};
        else if (d.Num_Out >= 1)
            d.BACnet_Object_Write_List << TBACnet_Rule{"Binary Out", "95", "0", "0", "1", "N", slave + " start"};
    }
    return true;
}

// MQTT: each slave's inputs published, its outputs subscribed.
bool mqttTopics(const QString&, ProfibusNetwork& net)
{
    for (Device& d : net.Devices) {
        const QString base = QStringLiteral("plant/line1/slave%1/").arg(d.ID);
        if (d.Num_Inp >= 1) {
            TMQTT_Publish p;
            p.Topic = base + QStringLiteral("inputs");
            p.Retained = QStringLiteral("N");
            p.QoS = QStringLiteral("0");
            p.DataType = QStringLiteral("Integer");
            p.Dimension = QString::number(d.Num_Inp >= 2 ? 2 : 1);
            p.Position = QStringLiteral("0");
            p.Template = QStringLiteral("$VALUE$");
            p.OnChange = QStringLiteral("Y");
            p.OnCMD = QStringLiteral("N");
            p.OnTimer = QStringLiteral("N");
            p.Time = QString();
            p.Mnemonic = QStringLiteral("inputs of slave %1").arg(d.ID);
            d.MQTT_Publish_List << p;
        }
        if (d.Num_Out >= 1) {
            TMQTT_Subscribe s;
            s.Topic = base + QStringLiteral("outputs");
            s.Retained = QStringLiteral("N");
            s.QoS = QStringLiteral("0");
            s.DataType = QStringLiteral("Integer");
            s.Dimension = QString::number(d.Num_Out >= 2 ? 2 : 1);
            s.Position = QStringLiteral("0");
            s.Template = QStringLiteral("$VALUE$");
            s.Mnemonic = QStringLiteral("outputs of slave %1").arg(d.ID);
            d.MQTT_Subscribe_List << s;
        }
    }
    return true;
}

// CANopen: one receive PDO per slave with outputs (COB-ID 0x200 + n), one
// transmit PDO per slave with inputs (0x180 + n), up to eight bytes each.
bool canopenPdos(const QString& dir, ProfibusNetwork& net)
{
    mapping::TableData data;
    data.groups = {{}, {}};
    int n = 1;
    for (const Device& d : net.Devices) {
        auto row = [&](int cobId, int count, bool transmit) {
            QStringList cells{QString::number(cobId), QString::number(count), QString::number(d.ID)};
            for (int k = 0; k < 8; ++k)
                cells << QString::number(k < count ? k : 0);
            if (transmit)
                cells << QStringLiteral("100") << QStringLiteral("Y");
            else
                cells << QStringLiteral("0");
            cells << QStringLiteral("slave %1 %2").arg(d.ID).arg(transmit ? QStringLiteral("inputs")
                                                                           : QStringLiteral("outputs"));
            return cells;
        };
        if (d.Num_Out >= 1)
            data.groups[0] << row(0x200 + n, std::min(d.Num_Out, 8), false);
        if (d.Num_Inp >= 1)
            data.groups[1] << row(0x180 + n, std::min(d.Num_Inp, 8), true);
        ++n;
    }
    writeTable(dir, mapping::pdoAccessSpec(), data);
    return true;
}

void writeSample(const QString& outDir, const Sample& s)
{
    const QString dir = QDir(outDir).filePath(QLatin1String(s.name));
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir))
        die(QStringLiteral("cannot create %1").arg(dir));
    AppState state(s.type, outDir);
    state.setConfigDir(dir);
    state.set_files();

    pargen::Values settings = pargen::defaults(s.type, true);
    for (const auto& [key, value] : s.settings)
        settings.set(QLatin1String(key), QLatin1String(value));
    if (const Result<void> written = pargen::write(state.configuration(), settings); !written)
        die(written.error().message());
    ProfibusNetwork net(s.type);
    for (const SlaveSpec& spec : s.slaves)
        net.Devices << makeSlave(s.type, dir, spec);
    if (s.mapping)
        s.mapping(dir, net);
    if (const Result<void> saved = net.Salva_XML(state.configuration()); !saved)
        die(saved.error().message());
    printf("%s (type %d): %lld slaves\n", s.name, s.type, static_cast<long long>(net.Devices.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LangText::fillDefaults();
    const QStringList args = app.arguments();
    if (args.size() != 3)
        die(QStringLiteral("usage: pragmor-make-samples GSD_DIR OUT_DIR"));
    gsdDir = args[1];
    const QString out = args[2];

    const QList<SlaveSpec> slaves = {{"lego0005.gsd", 3, {0, 1}}, {"SI028158.gsd", 7, {0}}};
    const QList<Sample> samples = {
        {"Modbus", 0, slaves, {}, {}},
        {"BACnet", 7, slaves, bacnetObjects, {}},
        {"CANopen", 8, slaves, canopenPdos, {}},
        {"MQTT", 15, slaves, mqttTopics,
         {{"MQTT_Server_URL", "broker.plant.local"}, {"MQTT_Client_ID", "line1-gateway"}, {"MQTT_Keep_Alive", "60"}}},
        {"PROFINET", 6, slaves, {}, {}},
    };
    for (const Sample& s : samples)
        writeSample(out, s);
    return 0;
}
