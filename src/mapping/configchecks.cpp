#include "mapping/configchecks.h"

#include <QDir>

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

ConfigCheckOutcome checkProfibusNetwork(const AppState& state)
{
    ProfibusNetwork net(state.type());
    const NetworkLoadResult r = net.Carica_XML(networkFiles(state));
    if (!r.ok)
        return ConfigCheckOutcome::fileError(r.error);
    const CheckResult c = checkNetwork(state.type(), net.Devices);
    if (!c.ok())
        return ConfigCheckOutcome::failed(c);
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
    if (const auto e = checkTable(spec, read.data, ctx))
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
    // Per-slave lists are checked with the network, as its editor's OK does.
    for (const mapping::TableSpec* spec : mapping::tableSpecsOf(type)) {
        if (spec->perSlave())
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
