// pragmor-cli check CONFIGDIR --type N [--all]: the checks the editors run on
// OK, applied to the files stored in a configuration folder.
//   exit 0: every check passed ("OK"; with --all: no error, the warnings
//           printed, nothing at all for a clean configuration)
//   exit 1: the first failing check's message, as the editor shows it (with
//           --all: every problem, one a line, and at least one is an error)
//   exit 2: a file is missing or unreadable, or the arguments are wrong

#include "checks/configchecks.h"
#include "checks/problems.h"
#include "cli/command.h"
#include "cli/configargs.h"

namespace {

constexpr const char* kUsage = "check CONFIGDIR --type N [--all]";

int runCheck(const QStringList& args)
{
    ConfigArgs a;
    if (!parseConfigArgs(args, "check", kUsage, {QStringLiteral("--all")}, {}, a))
        return 2;
    const AppState state = a.state();

    if (a.has("--all")) {
        bool fileError = false;
        const QList<mapping::Problem> problems = mapping::collectProblems(state, &fileError);
        for (const mapping::Problem& p : problems)
            cliOut() << p.line() << "\n";
        return fileError ? 2 : mapping::hasErrors(problems) ? 1 : 0;
    }
    const ConfigCheckOutcome out = runConfigChecks(state);
    switch (out.status) {
    case ConfigCheckOutcome::Status::Ok:
        break;
    case ConfigCheckOutcome::Status::Failed:
        cliOut() << out.result.message() << "\n";
        return 1;
    case ConfigCheckOutcome::Status::FileError:
        cliErr() << out.error << "\n";
        return 2;
    }
    cliOut() << "OK\n";
    return 0;
}

const CliRegistration reg{{"check", kUsage,
                           "run the editors' checks on a stored configuration (--all: every problem and warning)",
                           runCheck}};

}  // namespace
