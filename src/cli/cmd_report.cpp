// pragmor-cli report CONFIGDIR --type N --out FILE.html: the configuration
// report of a stored configuration, one self-contained HTML file.
//   exit 0: the report was written (also when the configuration has problems:
//           the report lists them)
//   exit 2: the folder is missing, the file cannot be written, or the
//           arguments are wrong

#include <QDir>

#include "cli/command.h"
#include "cli/configargs.h"
#include "generators/report.h"
#include "xml/xmldoc.h"

namespace {

constexpr const char* kUsage = "report CONFIGDIR --type N --out FILE.html";

int runReport(const QStringList& args)
{
    ConfigArgs a;
    if (!parseConfigArgs(args, "report", kUsage, {}, {{QStringLiteral("--out"), QStringLiteral("a file name")}}, a))
        return 2;
    const QString out = a.values.value(QStringLiteral("--out"));
    if (out.isEmpty()) {
        configUsageError("report", kUsage, QStringLiteral("no output file given (--out FILE.html)"));
        return 2;
    }
    const QByteArray html = report::toHtml(report::build(a.state())).toUtf8();
    QString error;
    if (!xmlio::writeFileAtomically(out, html, &error)) {
        cliErr() << error << "\n";
        return 2;
    }
    cliOut() << QDir::toNativeSeparators(out) << " written\n";
    return 0;
}

const CliRegistration reg{{"report", kUsage, "write the configuration report (one HTML file)", runReport}};

}  // namespace
