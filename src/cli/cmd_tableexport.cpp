// pragmor-cli table-export CONFIGDIR --type N --table NAME --out FILE.csv: one
// mapping table (NAME: the file name without ".xml", "/PAGE" for one page) as
// CSV for a spreadsheet. `table-export --list --type N` lists the names.
//   exit 0: FILE written (or the list printed)
//   exit 2: arguments wrong, the table unknown or unreadable, FILE not written

#include "cli/command.h"
#include "cli/configargs.h"
#include "cli/tabletarget.h"
#include "csv/tablecsv.h"
#include "xml/xmldoc.h"

namespace {

constexpr const char* kUsage = "table-export CONFIGDIR --type N --table NAME --out FILE.csv | --list --type N";

int listTables(const QStringList& args)
{
    int type = -1;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--list"))
            continue;
        bool ok = false;
        if (args[i] == QLatin1String("--type") && i + 1 < args.size())
            type = args[++i].toInt(&ok, 10);
        if (!ok || !isValidConverterType(type)) {
            configUsageError("table-export", kUsage, QStringLiteral("--list takes only --type N (0-15)"));
            return 2;
        }
    }
    if (!isValidConverterType(type)) {
        configUsageError("table-export", kUsage, QStringLiteral("no converter type given (--type N)"));
        return 2;
    }
    for (const tablecsv::Target& t : tablecsv::targets(type))
        cliOut() << t.name << "\n";
    return 0;
}

int runTableExport(const QStringList& args)
{
    if (args.contains(QStringLiteral("--list")))
        return listTables(args);
    ConfigArgs a;
    if (!parseConfigArgs(args, "table-export", kUsage, {},
                         {{QStringLiteral("--table"), QStringLiteral("a table name (see --list)")},
                          {QStringLiteral("--out"), QStringLiteral("a file name")}},
                         a))
        return 2;
    const auto target = tableTarget(a, "table-export", kUsage, QStringLiteral("--out"));
    if (!target)
        return 2;
    const Result<tablecsv::Exported> out = tablecsv::exportTable(a.state(), *target);
    if (!out) {
        cliErr() << out.error().message() << "\n";
        return 2;
    }
    const QString file = a.values.value(QStringLiteral("--out"));
    if (const Result<void> written = xmlio::writeFileAtomically(file, out->csv); !written) {
        cliErr() << written.error().message() << "\n";
        return 2;
    }
    cliOut() << out->rows << " rows written to " << file << "\n";
    return 0;
}

const CliRegistration reg{{"table-export", kUsage, "write a mapping table (or one page) as CSV", runTableExport}};

}  // namespace
