// pragmor-cli report CONFIGDIR --type N --out FILE.html: the configuration
// report of a stored configuration, one self-contained HTML file.
//   exit 0: the report was written (also when the configuration has problems:
//           the report lists them)
//   exit 2: the folder is missing, the file cannot be written, or the
//           arguments are wrong

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "cli/command.h"
#include "generators/report.h"

namespace {

int usageError(const QString& why)
{
    cliErr() << "pragmor-cli report: " << why << "\n"
             << "usage: pragmor-cli report CONFIGDIR --type N --out FILE.html\n";
    return 2;
}

int runReport(const QStringList& args)
{
    QString dir;
    QString out;
    int type = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--type")) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("--type needs a number"));
            bool ok = false;
            type = args.at(++i).toInt(&ok, 10);
            if (!ok || !isValidConverterType(type))
                return usageError(QStringLiteral("converter type must be 0-15, not '%1'").arg(args.at(i)));
        } else if (a == QLatin1String("--out")) {
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty())
                return usageError(QStringLiteral("--out needs a file name"));
            out = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(QStringLiteral("unknown option '%1'").arg(a));
        } else if (dir.isEmpty()) {
            dir = a;
        } else {
            return usageError(QStringLiteral("more than one configuration folder given"));
        }
    }
    if (dir.isEmpty())
        return usageError(QStringLiteral("no configuration folder given"));
    if (type < 0)
        return usageError(QStringLiteral("no converter type given (--type N)"));
    if (out.isEmpty())
        return usageError(QStringLiteral("no output file given (--out FILE.html)"));
    const QFileInfo info(dir);
    if (!info.isDir()) {
        cliErr() << dir << ": not a configuration folder\n";
        return 2;
    }

    const QString abs = QDir::cleanPath(info.absoluteFilePath());
    AppState state(type, QFileInfo(abs).dir().path());
    state.setConfigDir(abs);
    state.set_files();

    const QByteArray html = report::toHtml(report::build(state)).toUtf8();
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() || !file.commit()) {
        cliErr() << out << ": cannot be written: " << file.errorString() << "\n";
        return 2;
    }
    cliOut() << QDir::toNativeSeparators(out) << " written\n";
    return 0;
}

const CliRegistration reg{{"report", "report CONFIGDIR --type N --out FILE.html",
                           "write the configuration report (one HTML file)", runReport}};

}  // namespace
