// pragmor-cli compile: the bank files of a configuration folder.

#include <QDir>
#include <QFileInfo>

#include "cli/command.h"
#include "compiler/compiler.h"

namespace {

// Parses "--type N" (0-15); -1 when missing or invalid.
int typeArgument(const QString& text)
{
    bool ok = false;
    const int t = text.toInt(&ok);
    return ok && isValidConverterType(t) ? t : -1;
}

int runCompile(const QStringList& args)
{
    QString configDir, outDir;
    int type = -1;
    bool optionsEnded = false;
    QStringList seen;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool option = !optionsEnded && a.startsWith(QLatin1String("--"));
        if (option && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (option && (a == QLatin1String("--type") || a == QLatin1String("--out"))) {
            if (const QString repeated = repeatedOption(seen, a); !repeated.isEmpty()) {
                cliErr() << "pragmor-cli compile: " << repeated << "\n";
                return 2;
            }
        }
        if (option && a == QLatin1String("--type") && i + 1 < args.size()) {
            type = typeArgument(args.at(++i));
            if (!isValidConverterType(type)) {
                cliErr() << "pragmor-cli compile: --type needs a converter type 0-15\n";
                return 2;
            }
        } else if (option && a == QLatin1String("--out") && i + 1 < args.size()) {
            outDir = args.at(++i);
            // An empty value would mean the default folder, which is not what was asked for.
            if (outDir.isEmpty()) {
                cliErr() << "pragmor-cli compile: --out needs a folder name, not an empty one\n";
                return 2;
            }
        } else if (!option && configDir.isEmpty() && !a.isEmpty()) {
            configDir = a;
        } else {
            cliErr() << "pragmor-cli compile: unexpected argument '" << a << "'\n";
            return 2;
        }
    }
    if (configDir.isEmpty() || !isValidConverterType(type)) {
        cliErr() << "usage: pragmor-cli compile CONFIGDIR --type N [--out DIR]\n";
        return 2;
    }
    if (!QFileInfo(configDir).isDir()) {
        cliErr() << "pragmor-cli compile: " << configDir << " is not a folder\n";
        return 2;
    }
    const Result<QList<bank::WrittenFile>> written = bank::CompileConfiguration(configDir, type, outDir);
    if (!written) {
        cliErr() << "pragmor-cli compile: " << written.error().message() << "\n";
        return 2;
    }
    for (const bank::WrittenFile& f : *written)
        cliOut() << QDir::toNativeSeparators(f.path) << "\t" << f.size << " bytes\n";
    return 0;
}

const CliRegistration reg{{"compile", "compile CONFIGDIR --type N [--out DIR]",
                           "compile a configuration into its bank files (default CONFIGDIR/bin)", runCompile}};

}  // namespace
