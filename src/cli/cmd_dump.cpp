// pragmor-cli dump: a readable decoding of a bank file.

#include <QFile>
#include <QFileInfo>

#include "cli/command.h"
#include "compiler/bankdump.h"
#include "xml/xmldoc.h"

namespace {

int runDump(const QStringList& args)
{
    QString path, asName;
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
        if (option && (a == QLatin1String("--type") || a == QLatin1String("--as"))) {
            if (const QString repeated = repeatedOption(seen, a); !repeated.isEmpty()) {
                cliErr() << "pragmor-cli dump: " << repeated << "\n";
                return 2;
            }
        }
        if (option && a == QLatin1String("--type") && i + 1 < args.size()) {
            bool ok = false;
            type = args.at(++i).toInt(&ok);
            if (!ok || !isValidConverterType(type)) {
                cliErr() << "pragmor-cli dump: --type needs a converter type 0-15\n";
                return 2;
            }
        } else if (option && a == QLatin1String("--as") && i + 1 < args.size()) {
            asName = args.at(++i);
        } else if (!option && path.isEmpty() && !a.isEmpty()) {
            path = a;
        } else {
            cliErr() << "pragmor-cli dump: unexpected argument '" << a << "'\n";
            return 2;
        }
    }
    if (path.isEmpty() || !isValidConverterType(type)) {
        cliErr() << "usage: pragmor-cli dump FILE --type N [--as NAME]\n";
        return 2;
    }
    QFile f(path);
    if (const QString notRegular = xmlio::notRegularFileError(path); !notRegular.isEmpty()) {
        cliErr() << "pragmor-cli dump: " << notRegular << "\n";
        return 2;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        cliErr() << "pragmor-cli dump: " << path << " cannot be read: " << f.errorString() << "\n";
        return 2;
    }
    const QByteArray bytes = f.readAll();
    const Result<QString> text = bank::dumpBankFile(bytes, type, asName.isEmpty() ? QFileInfo(path).fileName() : asName);
    if (!text) {
        cliErr() << "pragmor-cli dump: " << text.error().message() << "\n";
        return 2;
    }
    cliOut() << *text;
    return 0;
}

const CliRegistration reg{{"dump", "dump FILE --type N [--as NAME]",
                           "decode a bank file (bank.bin, bank1.bin, bank2.bin, bank_can.bin)", runDump}};

}  // namespace
