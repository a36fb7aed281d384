#pragma once
// The configuration compiler: turns the files of a configuration folder into
// the bank files the converter loads into flash. Every section is built in
// memory first; files are written only when all of them succeeded, each one
// replaced atomically. Nothing is kept from one compile to the next.

#include <QByteArray>
#include <QList>
#include <QString>

#include "app/catalogue.h"
#include "compiler/gsdsource.h"

class AppState;
namespace config {
class Configuration;
}

namespace bank {

// The name of a section ("parameter block"), as the compare and the dump call it.
QString sectionName(Section s);

// The files of a converter type, in the order they are written (its
// profile's bank plan).
const QList<BankFilePlan>& compilePlan(ConverterType type);

// Where a section lies in its file.
struct SectionSpan {
    Section section = Section::ParameterBlock;
    int offset = 0;
    int size = 0;
};

struct BankFile {
    QString fileName;
    QByteArray bytes;
    QList<SectionSpan> sections;  // in file order
};

struct CompiledBanks {
    QList<BankFile> files;  // in write order
    QString error;          // empty on success; then `files` is complete
    bool ok() const { return error.isEmpty(); }
};

// Builds every bank file of `type` in memory from `configDir`. The slaves'
// GSD copies are read by `gsd`; without one, through the configuration
// (gsdLoader()).
CompiledBanks compileBanks(const QString& configDir, ConverterType type, const GsdLoader& gsd = {});
// The same for a configuration already (partly) read: its files are read once.
CompiledBanks compileBanks(const config::Configuration& configuration, const GsdLoader& gsd = {});

struct WrittenFile {
    QString path;
    qint64 size = 0;
};

struct CompileResult {
    QList<WrittenFile> written;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Compiles `configDir` and writes its bank files into `outDir` (default:
// configDir/bin). On an error nothing is written.
CompileResult CompileConfiguration(const QString& configDir, ConverterType type, const QString& outDir = {},
                                   const GsdLoader& gsd = {});
// The open configuration of the running program.
CompileResult CompileConfiguration(const AppState& state);

// The message shown when the configuration has no pargen.xml.
QString missingSettingsMessage();

}  // namespace bank
