#pragma once
// The files the program generates from a configuration (the EDS file, the
// GSDML file, the BACnet object map, the configuration report), as one
// registry. Each is one `File` entry, defined in its generator's own file:
// its id, the converter types it describes, its file name, how its model is
// loaded from a config::Configuration and how a model is rendered into the
// file's bytes. A generator reads only through the Configuration it is given
// and never touches the disk or a DOM: the caller writes the bytes
// (xmlio::writeFileAtomically). pragmor-cli makes one command of every entry
// (cli/cmd_generated.cpp: one argument parser, one way to report), and the
// program's steps take their generator from here, asking the user only for a
// name (targetOf, then writeAndTell or save).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <optional>

#include "app/catalogue.h"
#include "config/configuration.h"
#include "error/result.h"

class Prompter;

namespace generated {

// What a file is made from besides the configuration.
struct Inputs {
    QDateTime now = QDateTime::currentDateTime();  // when it is made (local time)
    QString userPart;                               // the user's part of a generated file name
};

template <class M>
const M& modelOf(const std::any& model)
{
    return std::any_cast<const M&>(model);
}

// What the user, or --out, names: the file itself, or the folder the file is
// written into under its generated name.
enum class Target { File, Folder };

// An option of the file's command besides --out. `take` puts the value into
// the inputs and returns the refusal of a wrong one (a usage error, exit 2).
struct Option {
    const char* name;   // "--now"
    const char* needs;  // what the value is: "--now needs a date YYYY-MM-DD"
    std::function<std::optional<QString>(const QString& value, Inputs& inputs)> take;
};

// The command of a file as the automation interface knows it: usage line,
// options, messages and exit codes are those it has always had.
struct Command {
    const char* usage = "";    // "eds CONFIGDIR --out FILE [--now YYYY-MM-DDTHH:MM]"
    const char* summary = "";  // one line of `pragmor-cli --help`
    bool type = false;         // takes --type N (then required); without, the folder is read as types.first()
    const char* outNeeds = "a file name";              // "--out needs a file name"
    const char* noOut = "no output file given (--out FILE)";
    bool emptyValues = true;   // an empty option value is taken as given (else refused as missing)
    QList<Option> options;
    const char* notAFolder = "%1: not a configuration folder";
    // An input refused or a configuration that cannot be described: the exit
    // code, and whether the reason goes to standard output.
    int refusedCode = 1;
    bool refusalOnStdout = false;
    // What a failed write prints on standard error (exit 2), and what a
    // written file prints on standard output (nothing when empty).
    std::function<QString(const QString& reason)> notWritten;
    std::function<QString(const QString& path, const QByteArray& bytes)> written;
};

struct File {
    const char* id = "";          // the command's name
    QList<ConverterType> types;   // the converter types whose configuration it describes
    Target target = Target::File;
    QStringList suffixes;         // a name the user typed without one gets the first ("eds")
    // The name it is written under (Target::Folder) or offered under
    // (Target::File; empty: the save dialog offers none).
    std::function<QString(const config::Configuration&, const Inputs&)> fileName;
    // The filter of the save dialog.
    std::function<QString(const Inputs&)> filter;
    // Inputs that cannot make the file (a user part that cannot stand in a
    // file name); none when they can.
    std::function<std::optional<QString>(const Inputs&)> refuse;
    // The model of the file (the generator's own model type, modelOf), or
    // why the configuration cannot be described: then nothing may be written.
    std::function<Result<std::any>(const config::Configuration&, const Inputs&)> load;
    std::function<QByteArray(const std::any& model, const Inputs&)> render;
    // What the user should know about a written file (a total above what the
    // other side's tool takes); empty when nothing.
    std::function<QString(const std::any& model)> warning;
    // The program's messages: a written file (nothing shown when empty), a
    // failed write.
    std::function<QString(const QString& path, const std::any& model)> writtenMessage;
    std::function<QString(const QString& path, const QString& reason)> notWrittenMessage;
    Command command;

    bool describes(ConverterType type) const { return types.contains(type); }
};

// Every generated file, in the order of their ids.
const QList<const File*>& files();
// The entry of `id`, or null.
const File* find(QStringView id);
// Every converter type (the report describes them all).
QList<ConverterType> everyType();

// Loads and renders in one: the file's bytes, or why there are none.
Result<QByteArray> make(const File& file, const config::Configuration& configuration, const Inputs& inputs = {});

// The name `chosen` in a save dialog completed with the file's first suffix
// when it ends in none of them (letter case ignored).
QString completedName(const File& file, const QString& chosen);
// The path a step writes for what the user chose in a save dialog (empty:
// cancelled): the completed name; when a file of that name exists and the
// dialog has not asked about it (`dialogAsked` false, or the name was
// completed), the question 940 (Yes/No/Cancel), and only Yes goes on. Empty
// when nothing is to be written.
QString targetOf(const File& file, const QString& chosen, bool dialogAsked, Prompter& prompter);
// Writes `bytes` rendered from `model` to `path` and tells the user (the
// file's messages; a warning, when the file has one, shows the message as a
// warning). True when written.
bool writeAndTell(const File& file, const std::any& model, const QByteArray& bytes, const QString& path,
                  Prompter& prompter);
// Loads, renders and writes `path`; a configuration that cannot be described
// is shown as an error and nothing is written. True when written.
bool save(const File& file, const config::Configuration& configuration, const Inputs& inputs, const QString& path,
          Prompter& prompter);

}  // namespace generated
