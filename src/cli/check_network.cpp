// The PROFIBUS network (Net_Profi.xml, Profi_Opt.xml and the per-slave list
// file of the type) checked as the network editor's OK checks it: duplicate
// station addresses, a slave at the master's address, duplicate Modbus
// identifiers (types 0 and 1), more than one broadcast slave, too many
// IEC 61850 rows (type 14). Then every slave's GSD file as the compiler needs
// it: present in GSD_File and a GSD file.

#include <QDir>

#include "cli/check.h"
#include "compiler/gsdsource.h"
#include "compiler/slavetable.h"
#include "profibus/network.h"
#include "profibus/networkeditor.h"

namespace {

QString deviceName(const Device& d)
{
    return QStringLiteral("device \"%1\" (ID %2)").arg(d.Model_N).arg(d.ID);
}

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
    return ConfigCheckOutcome::ok();
}

const ConfigCheckRegistration reg{{20, "network", checkProfibusNetwork}};

}  // namespace
