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
    if (a.has("--json")) {
        mapping::writeMapJson(map, [](const QByteArray& piece) { cliWriteBytes(piece); });
    } else {
        QTextStream& out = cliOut();
        mapping::writeMapText(map, [&out](const QString& piece) { out << piece; });
    }
    return 0;
}

const CliRegistration reg{{"map", kUsage, "show which slave bytes each mapping row reads or writes", runMap}};

}  // namespace
