// The PROFIBUS network (Net_Profi.xml, Profi_Opt.xml and the per-slave list
// file of the type) checked as the network editor's OK checks it: duplicate
// station addresses, duplicate Modbus identifiers (types 0 and 1), more than
// one broadcast slave, too many IEC 61850 rows (type 14).

#include "cli/check.h"
#include "profibus/network.h"
#include "profibus/networkeditor.h"

namespace {

ConfigCheckOutcome checkProfibusNetwork(const AppState& state)
{
    ProfibusNetwork net(state.type());
    const NetworkLoadResult r = net.Carica_XML(networkFiles(state));
    if (!r.ok)
        return ConfigCheckOutcome::fileError(r.error);
    const CheckResult c = checkNetwork(state.type(), net.Devices);
    return c.ok() ? ConfigCheckOutcome::ok() : ConfigCheckOutcome::failed(c);
}

const ConfigCheckRegistration reg{{20, "network", checkProfibusNetwork}};

}  // namespace
