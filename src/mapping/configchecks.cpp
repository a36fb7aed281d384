#include "mapping/configchecks.h"

#include <QDir>

#include "compiler/gsdsource.h"
#include "compiler/slavetable.h"
#include "mapping/bacnetmaster.h"
#include "mapping/tableengine.h"
#include "params/pargen.h"
#include "app/langtext.h"
#include "profibus/listfiles.h"
#include "profibus/network.h"
#include "profibus/networkeditor.h"

namespace {

// "Device "%1" (ID %2): " before the message of a slave's list.
constexpr int kSlaveOfList = 1836;

ConfigCheckOutcome checkPargen(const AppState& state)
{
    const QString& path = state.files().pargen;
    const pargen::ReadResult r = pargen::read(state.type(), path);
    switch (r.status) {
    case pargen::ReadStatus::NoFile:
        return ConfigCheckOutcome::fileError(QStringLiteral("%1: file not found").arg(path));
    case pargen::ReadStatus::Unreadable:
    case pargen::ReadStatus::Malformed:
        return ConfigCheckOutcome::fileError(r.error);
    case pargen::ReadStatus::Ok:
        break;
    }
    const CheckResult c = pargen::Controllo_Dati(state.type(), r.values);
    return c.ok() ? ConfigCheckOutcome::ok() : ConfigCheckOutcome::failed(c);
}

QString deviceName(const Device& d)
{
    return QStringLiteral("device \"%1\" (ID %2)").arg(d.Model_N).arg(d.ID);
}

// The network as its editor's OK checks it (duplicate addresses, a slave at
// the master's address, Modbus identifiers, broadcast, the per-slave lists),
// then every slave's GSD file as the compiler needs it: present in GSD_File
// and a GSD file.
ConfigCheckOutcome checkProfibusNetwork(const AppState& state)
{
    ProfibusNetwork net(state.type());
    const NetworkLoadResult r = net.Carica_XML(networkFiles(state));
    if (!r.ok)
        return ConfigCheckOutcome::fileError(r.error);
    const CheckResult c =
        checkNetwork(state.type(), net.Devices, profibusMasterAddress(state.files().pargen, state.type()));
    if (!c.ok())
        return ConfigCheckOutcome::failed(c);

    const GsdLoader load = defaultGsdLoader();
    for (const Device& d : net.Devices) {
        const QString path = bank::findGsdFile(state.configDir(), d.Nome_GDS);
        if (path.isEmpty())
            return ConfigCheckOutcome::fileError(
                QStringLiteral("Net_Profi.xml: the GSD file \"%1\" of the %2 is missing from %3")
                    .arg(d.Nome_GDS, deviceName(d), QDir::toNativeSeparators(state.files().gsdDir)));
        QString error;
        if (!load(path, &error))
            return ConfigCheckOutcome::fileError(
                QStringLiteral("Net_Profi.xml: the GSD file of the %1 cannot be used: %2").arg(deviceName(d), error));
    }
    // Each slave's lists, as their editor checks them on OK for that slave;
    // the message names the slave before the editor's text.
    QList<mapping::SlaveBytes> slaves;
    for (const Device& d : net.Devices)
        slaves.append({d.ID, d.Num_Inp, d.Num_Out});
    for (const Device& d : net.Devices) {
        for (const mapping::TableSpec* spec : mapping::tableSpecsOf(state.type())) {
            if (!spec->perSlave())
                continue;
            mapping::CheckContext ctx;
            ctx.type = state.type();
            ctx.slave = mapping::SlaveBytes{d.ID, d.Num_Inp, d.Num_Out};
            ctx.slaves = slaves;
            if (const auto e = mapping::checkTable(*spec, listfiles::slaveRows(*spec, d), ctx)) {
                CheckResult r = e->toCheckResult();
                r.prefix = LT(kSlaveOfList).arg(d.Model_N).arg(d.ID) + r.prefix;
                return ConfigCheckOutcome::failed(r);
            }
        }
    }
    return ConfigCheckOutcome::ok();
}

}  // namespace

namespace mapping {

CheckContext networkContext(const AppState& state, QString* error)
{
    CheckContext ctx;
    ctx.type = state.type();
    // The BACnet client table follows the BACnet type of the settings; where
    // the settings do not say, BACnet/IP is assumed, as its editor does.
    if (state.type() == 9)
        ctx.bacnetType = bacnetmaster::readBacnetMasterType(state.files().pargen).value;
    ProfibusNetwork net(state.type());
    const NetworkLoadResult r = net.Carica_XML(networkFiles(state));
    if (!r.ok) {
        if (error)
            *error = r.error;
        return ctx;
    }
    for (const Device& d : net.Devices)
        ctx.slaves.append({d.ID, d.Num_Inp, d.Num_Out});
    return ctx;
}

ConfigCheckOutcome checkStoredTable(const TableSpec& spec, const AppState& state)
{
    const ReadTable read = readTable(spec, QDir(state.configDir()).filePath(spec.fileName));
    if (!read.ok())
        return ConfigCheckOutcome::fileError(read.error->message());
    QString netError;
    const CheckContext ctx = networkContext(state, &netError);
    if (!netError.isEmpty())
        return ConfigCheckOutcome::fileError(netError);
    if (const auto e = checkTable(spec.shaped(ctx), read.data, ctx))
        return ConfigCheckOutcome::failed(e->toCheckResult());
    return ConfigCheckOutcome::ok();
}

}  // namespace mapping

QList<ConfigCheck> configChecks(ConverterType type)
{
    QList<ConfigCheck> checks = {
        {QStringLiteral("pargen"), checkPargen},
        {QStringLiteral("network"), checkProfibusNetwork},
    };
    // Per-slave lists and the CAN frames are checked with the network, as its
    // editor's OK does.
    for (const mapping::TableSpec* spec : mapping::tableSpecsOf(type)) {
        if (spec->perSlave() || spec->embedded)
            continue;
        checks.append({spec->id, [spec](const AppState& s) { return mapping::checkStoredTable(*spec, s); }});
    }
    return checks;
}

ConfigCheckOutcome runConfigChecks(const AppState& state)
{
    for (const ConfigCheck& c : configChecks(state.type())) {
        const ConfigCheckOutcome out = c.run(state);
        if (out.status != ConfigCheckOutcome::Status::Ok)
            return out;
    }
    return ConfigCheckOutcome::ok();
}
