// pragmor-cli table-import CONFIGDIR --type N --table NAME --in FILE.csv: the
// rows of a CSV (as table-export writes it or a spreadsheet saves it) into a
// mapping table. The whole table is checked as its editor's OK checks it
// before the file is written; a refusal names the CSV line and column.
//   exit 0: the table written (what was read is printed first)
//   exit 1: the CSV refused (nothing written)
//   exit 2: arguments wrong, a file unreadable, the table not written

#include <QFile>

#include "cli/command.h"
#include "cli/configargs.h"
#include "cli/tabletarget.h"
#include "csv/tablecsv.h"

namespace {

constexpr const char* kUsage = "table-import CONFIGDIR --type N --table NAME --in FILE.csv";

int runTableImport(const QStringList& args)
{
    ConfigArgs a;
    if (!parseConfigArgs(args, "table-import", kUsage, {},
                         {{QStringLiteral("--table"), QStringLiteral("a table name (see table-export --list)")},
                          {QStringLiteral("--in"), QStringLiteral("a file name")}},
                         a))
        return 2;
    const auto target = tableTarget(a, "table-import", kUsage, QStringLiteral("--in"));
    if (!target)
        return 2;
    const QString path = a.values.value(QStringLiteral("--in"));
    QFile in(path);
    if (in.size() > 32 * 1024 * 1024) {
        cliErr() << path << ": larger than 32 MiB\n";
        return 2;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        cliErr() << path << ": " << in.errorString() << "\n";
        return 2;
    }
    const tablecsv::Import r = tablecsv::importTable(a.state(), *target, in.readAll());
    if (!r.note.isEmpty())
        cliOut() << path << ": " << r.note << "\n";
    if (r.rows) {
        cliOut() << *r.rows << " rows written to " << target->spec->fileName << "\n";
        return 0;
    }
    if (r.rows.error().isFileError()) {
        cliErr() << r.rows.error().message() << "\n";
        return 2;
    }
    // Refused: the CSV's line and column and the check's message.
    cliErr() << path << ": " << r.rows.error().message() << "\n" << target->spec->fileName << " is unchanged\n";
    return 1;
}

const CliRegistration reg{{"table-import", kUsage, "read a CSV into a mapping table (checked before writing)",
                           runTableImport}};

}  // namespace
