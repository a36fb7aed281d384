// pragmor-cli types: the catalogue of converter types.

#include "app/catalogue.h"
#include "cli/command.h"

namespace {

// Prints one line per converter type, counted from 0, with tabs between the fields so that a
// script can split them.
int runTypes(const QStringList&)
{
    for (int t = 0; t < kConverterTypeCount; ++t) {
        const ConverterInfo& c = converterInfo(t);
        cliOut() << t << "\t" << c.softwareCode << "\t" << c.version << "\t" << c.description << "\n";
    }
    return 0;
}

const CliRegistration reg{{"types", "types", "list the sixteen converter types", runTypes}};

}  // namespace
