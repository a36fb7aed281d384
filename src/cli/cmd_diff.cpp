// pragmor-cli diff CONFIG_A CONFIG_B --type N [--json]: what differs between
// two configurations (A the old, B the new): communication settings (secrets
// masked), slaves, mapping table rows, bank files. Nothing is printed when
// they are equal.
//   exit 0: equal
//   exit 1: they differ (the differences printed)
//   exit 2: a folder or a file in it cannot be read, or the arguments are wrong

#include "cli/command.h"
#include "cli/configargs.h"
#include "generators/configdiff.h"

namespace {

int runDiff(const QStringList& args)
{
    CliSyntax syntax;
    syntax.name = QStringLiteral("diff");
    syntax.usage = QStringLiteral("diff CONFIG_A CONFIG_B --type N [--json]");
    syntax.options = {CliOption{QStringLiteral("--json"), {}, false, {}, {}}};
    syntax.folders = 2;
    syntax.folderCount = QStringLiteral("two configuration folders are needed");
    ConfigArgs a;
    if (!parseArgs(args, syntax, a))
        return 2;
    const Result<QList<configdiff::Difference>> r =
        configdiff::compare(config::Configuration(a.dirs[0], a.type), config::Configuration(a.dirs[1], a.type));
    if (!r)
        return cliRefuse(r.error().message(), 2);
    if (a.has("--json"))
        cliOut() << QString::fromUtf8(configdiff::toJson(*r));
    else
        cliOut() << configdiff::toText(*r);
    return r->isEmpty() ? 0 : 1;
}

const CliRegistration reg{{"diff", "diff CONFIG_A CONFIG_B --type N [--json]",
                           "show what differs between two configurations", runDiff}};

}  // namespace
