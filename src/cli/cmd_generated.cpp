// One command per generated file of the registry (generators/generatedfile.h):
//   pragmor-cli ID CONFIGDIR [--type N] --out FILE|DIR [the file's options]
// loads the file's model from the folder, renders it and writes the bytes.
// Usage line, options, messages and exit codes are the entry's:
//   exit 0: written (a warning about the file goes to standard error)
//   exit refusedCode (1 or 2): an input refused, or the configuration cannot
//           be described; nothing is written
//   exit 2: wrong arguments, or the file cannot be written

#include <QDir>

#include "cli/command.h"
#include "cli/configargs.h"
#include "generators/generatedfile.h"
#include "xml/xmldoc.h"

namespace {

int runGenerated(const generated::File& file, const QStringList& args)
{
    const generated::Command& command = file.command;
    generated::Inputs inputs;
    CliSyntax syntax;
    syntax.name = QString::fromUtf8(file.id);
    syntax.usage = QString::fromUtf8(command.usage);
    syntax.type = command.type;
    syntax.notAFolder = QString::fromUtf8(command.notAFolder);
    syntax.options << CliOption{QStringLiteral("--out"), QString::fromUtf8(command.outNeeds), command.emptyValues,
                                QString::fromUtf8(command.noOut), {}};
    for (const generated::Option& o : command.options)
        syntax.options << CliOption{QString::fromUtf8(o.name), QString::fromUtf8(o.needs), command.emptyValues, {},
                                    [&o, &inputs](const QString& value) { return o.take(value, inputs).value_or(QString()); }};
    ConfigArgs a;
    if (!parseArgs(args, syntax, a))
        return 2;

    const CliStream refusals = command.refusalOnStdout ? CliStream::Out : CliStream::Err;
    if (file.refuse)
        if (const std::optional<QString> refused = file.refuse(inputs))
            return cliRefuse(*refused, command.refusedCode, refusals);
    // A command without --type reads the folder as a configuration of the
    // first type the file describes.
    const config::Configuration configuration = a.configuration(file.types.first());
    Result<std::any> loaded = file.load(configuration, inputs);
    if (!loaded)
        return cliRefuse(loaded.error().message(), command.refusedCode, refusals);

    QString path = a.values.value(QStringLiteral("--out"));
    if (file.target == generated::Target::Folder) {
        if (!QDir().mkpath(path))
            return cliRefuse(command.notWritten(QStringLiteral("%1 cannot be created").arg(path)), 2);
        path = QDir(path).filePath(file.fileName(configuration, inputs));
    }
    // What the load read is no longer needed while the bytes are made and written.
    configuration.forget();
    const QByteArray bytes = file.render(*loaded, inputs);
    const QString warning = file.warning ? file.warning(*loaded) : QString();
    loaded->reset();
    if (const Result<void> written = xmlio::writeFileAtomically(path, bytes); !written)
        return cliRefuse(command.notWritten(written.error().message()), 2);
    if (!warning.isEmpty())
        cliErr() << warning << "\n";
    if (const QString written = command.written(path, bytes); !written.isEmpty())
        cliOut() << written << "\n";
    return 0;
}

[[maybe_unused]] const bool registered = [] {
    for (const generated::File* f : generated::files())
        CliRegistration{{f->id, f->command.usage, f->command.summary,
                         [f](const QStringList& args) { return runGenerated(*f, args); }}};
    return true;
}();

}  // namespace
