// pragmor-cli gsd-library DIR [--find TEXT] [--json]: what the device library
// would index in DIR (subfolders included). One line per device on standard
// output: ident number in hex, vendor, model, revision and file, separated by
// tabs (vendor, model and revision without the file's double quotes); the
// files the reader refuses, with the reason, on standard error. --find keeps
// the devices whose indexed fields hold every word of TEXT; --json prints
// {"devices": […], "refused": […]} instead of the lines. Exit code 0 when the
// folder could be read (refused files do not change it), 2 otherwise.

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "cli/command.h"
#include "profibus/gsdlibrary.h"

namespace {

int usage()
{
    cliErr() << "usage: pragmor-cli gsd-library DIR [--find TEXT] [--json]\n";
    cliErr().flush();
    return 2;
}

int runGsdLibrary(const QStringList& args)
{
    QString dir, find;
    bool json = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json")) {
            json = true;
        } else if (args[i] == QLatin1String("--find")) {
            if (++i >= args.size())
                return usage();
            find = args[i];
        } else if (args[i].startsWith(QLatin1String("--")) || !dir.isEmpty()) {
            return usage();
        } else {
            dir = args[i];
        }
    }
    if (dir.isEmpty())
        return usage();
    if (!QFileInfo(dir).isDir()) {
        cliErr() << "pragmor-cli gsd-library: " << QDir::toNativeSeparators(dir) << " is not a folder\n";
        cliErr().flush();
        return 2;
    }
    GsdLibrary library;
    library.refresh({dir});
    const QString base = QDir(dir).absolutePath();
    const auto shown = [&](const GsdLibraryEntry& e) { return QDir(base).relativeFilePath(e.path); };

    QJsonArray devices, refused;
    for (const GsdLibraryEntry& e : library.entries()) {
        if (e.accepted)
            continue;
        cliErr() << shown(e) << ": " << e.refusal << "\n";
        refused.append(QJsonObject{{QStringLiteral("file"), shown(e)}, {QStringLiteral("reason"), e.refusal}});
    }
    cliErr().flush();
    for (const int i : library.find(find)) {
        const GsdLibraryEntry& e = library.entries()[i];
        if (!json) {
            cliOut() << e.identText() << '\t' << e.vendorText() << '\t' << e.modelText() << '\t' << e.revisionText()
                     << '\t' << shown(e) << '\n';
            continue;
        }
        QJsonObject o;
        o[QStringLiteral("ident")] = e.identText();
        o[QStringLiteral("vendor")] = e.vendorText();
        o[QStringLiteral("model")] = e.modelText();
        o[QStringLiteral("revision")] = e.revisionText();
        o[QStringLiteral("gsdRevision")] = e.gsdRevision;
        o[QStringLiteral("stationType")] = e.stationType;
        o[QStringLiteral("modules")] = e.modules;
        o[QStringLiteral("file")] = shown(e);
        o[QStringLiteral("language")] = e.language;
        o[QStringLiteral("warnings")] = QJsonArray::fromStringList(e.warnings);
        devices.append(o);
    }
    if (json) {
        const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("devices"), devices},
                                                           {QStringLiteral("refused"), refused}})
                                     .toJson(QJsonDocument::Indented);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    cliOut().flush();
    return 0;
}

const CliRegistration reg{{"gsd-library", "gsd-library DIR [--find TEXT] [--json]",
                           "list the GSD files the device library would index in DIR", runGsdLibrary}};

}  // namespace
