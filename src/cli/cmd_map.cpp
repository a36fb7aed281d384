// pragmor-cli map CONFIGDIR --type N [--json]: which input and output bytes of
// every slave each mapping row reads or writes, overlaps marked.
//   exit 0: the map printed
//   exit 2: a file is unreadable, or the arguments are wrong

#include "checks/processimage.h"
#include "cli/command.h"
#include "cli/configargs.h"

namespace {

constexpr const char* kUsage = "map CONFIGDIR --type N [--json]";

int runMap(const QStringList& args)
{
    ConfigArgs a;
    if (!parseConfigArgs(args, "map", kUsage, {QStringLiteral("--json")}, {}, a))
        return 2;
    const mapping::ProcessImageMap map = mapping::processImageMap(a.state());
    if (!map.error.isEmpty()) {
        cliErr() << map.error << "\n";
        return 2;
    }
    if (a.has("--json"))
        cliOut() << QString::fromUtf8(mapping::mapJson(map));
    else
        cliOut() << mapping::mapText(map);
    return 0;
}

const CliRegistration reg{{"map", kUsage, "show which slave bytes each mapping row reads or writes", runMap}};

}  // namespace
