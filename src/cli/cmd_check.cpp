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
        const QList<Error> problems = mapping::collectProblems(state);
        for (const Error& p : problems)
            cliOut() << p.line() << "\n";
        return mapping::hasFileErrors(problems) ? 2 : mapping::hasErrors(problems) ? 1 : 0;
    }
    if (const Result<void> out = runConfigChecks(state); !out) {
        // A file that cannot be read goes to standard error, a check's
        // message as the editor shows it to standard output.
        if (out.error().isFileError()) {
            cliErr() << out.error().message() << "\n";
            return 2;
        }
        cliOut() << out.error().message() << "\n";
        return 1;
    }
    cliOut() << "OK\n";
    return 0;
}

const CliRegistration reg{{"check", kUsage,
                           "run the editors' checks on a stored configuration (--all: every problem and warning)",
                           runCheck}};

}  // namespace
