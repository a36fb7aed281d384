#include "generators/generatedfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "app/langtext.h"
#include "app/prompter.h"
#include "generators/bacnetmap.h"
#include "generators/eds.h"
#include "generators/gsdml.h"
#include "generators/report.h"
#include "xml/xmldoc.h"

namespace generated {

namespace {

constexpr int kOverwrite = 940;  // "The File already exists! Do you want to overwrite the file?"

}  // namespace

const QList<const File*>& files()
{
    // The registration of every generated file: one line each.
    static const QList<const File*> all = [] {
        QList<const File*> list = {
            &bacnetmap::generatedFile(),
            &eds::generatedFile(),
            &gsdml::generatedFile(),
            &report::generatedFile(),
        };
        std::sort(list.begin(), list.end(), [](const File* a, const File* b) { return qstrcmp(a->id, b->id) < 0; });
        return list;
    }();
    return all;
}

const File* find(QStringView id)
{
    for (const File* f : files())
        if (id == QLatin1String(f->id))
            return f;
    return nullptr;
}

QList<ConverterType> everyType()
{
    QList<ConverterType> types;
    for (ConverterType t = 0; t < kConverterTypeCount; ++t)
        types << t;
    return types;
}

Result<QByteArray> make(const File& file, const config::Configuration& configuration, const Inputs& inputs)
{
    const Result<std::any> loaded = file.load(configuration, inputs);
    if (!loaded)
        return loaded.error();
    return file.render(*loaded, inputs);
}

QString completedName(const File& file, const QString& chosen)
{
    for (const QString& suffix : file.suffixes)
        if (chosen.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
            return chosen;
    if (file.suffixes.isEmpty())
        return chosen;
    return chosen + QLatin1Char('.') + file.suffixes.first();
}

QString targetOf(const File& file, const QString& chosen, bool dialogAsked, Prompter& prompter)
{
    if (chosen.isEmpty())
        return {};
    const QString path = completedName(file, chosen);
    // The dialog asked about the name as it was typed, not about a completed one.
    const bool asked = dialogAsked && path == chosen;
    if (!asked && QFileInfo::exists(path) && prompter.yesNoCancel(LT(kOverwrite)) != Answer::Yes)
        return {};
    return path;
}

bool writeAndTell(const File& file, const std::any& model, const QByteArray& bytes, const QString& path,
                  Prompter& prompter)
{
    if (const Result<void> written = xmlio::writeFileAtomically(path, bytes); !written) {
        prompter.error(file.notWrittenMessage(path, written.error().message()));
        return false;
    }
    const QString message = file.writtenMessage ? file.writtenMessage(path, model) : QString();
    if (file.warning && !file.warning(model).isEmpty())
        prompter.warning(message);
    else if (!message.isEmpty())
        prompter.information(message);
    return true;
}

bool save(const File& file, const config::Configuration& configuration, const Inputs& inputs, const QString& path,
          Prompter& prompter)
{
    const Result<std::any> loaded = file.load(configuration, inputs);
    if (!loaded) {
        prompter.error(loaded.error().message());
        return false;
    }
    return writeAndTell(file, *loaded, file.render(*loaded, inputs), path, prompter);
}

}  // namespace generated
