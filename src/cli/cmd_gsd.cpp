// pragmor-cli gsd FILE: the decoded GSD file as JSON on standard output,
// the reader's warnings (dropped beyond capacities) on standard error.

#include <QFileInfo>

#include "cli/command.h"
#include "profibus/gsdfile.h"
#include "profibus/gsdjson.h"

namespace {

// Decodes one GSD file and prints it as JSON. A single object carries the file name in and brings
// back the error text, the ident flag, the warnings and the data to print, so the name must be set
// before decoding starts.
int runGsd(const QStringList& allArgs)
{
    const QStringList args = afterOptionsEnd(allArgs);
    if (args.size() != 1) {
        cliErr() << "usage: pragmor-cli gsd FILE\n";
        cliErr().flush();
        return 2;
    }
    TGSD_File gsd;
    gsd.NameFile_GSD = args.first();
    const QFileInfo info(gsd.NameFile_GSD);
    // isFile is tested first, so a folder or a missing path is never decoded; the general message
    // below covers a failure that left no readError.
    if (!info.isFile() || !gsd.Decode_File()) {
        if (!gsd.readError.isEmpty())
            cliErr() << "pragmor-cli gsd: " << gsd.readError << "\n";
        else
            cliErr() << "pragmor-cli gsd: cannot read " << gsd.NameFile_GSD << "\n";
        cliErr().flush();
        return 2;
    }
    if (!gsd.identNumberFound) {
        cliErr() << "pragmor-cli gsd: " << gsdNotAGsdFileMessage(gsd.NameFile_GSD) << "\n";
        cliErr().flush();
        return 2;
    }
    // Warnings do not change the exit code: the JSON still follows and the result is 0.
    for (const GsdWarning& w : gsd.warnings)
        cliErr() << "warning: " << w.file << ":" << w.line << ": " << w.message << "\n";
    cliErr().flush();
    cliWriteBytes(gsdToJson(gsd));
    return 0;
}

const CliRegistration reg{{"gsd", "gsd FILE", "decode a GSD file and print it as JSON", runGsd}};

}  // namespace
