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

// Builds every bank file of `type` in memory from `configDir`, in write order
// (all of them, or the error that stopped the compile). The slaves' GSD
// copies are read by `gsd`; without one, through the configuration
// (gsdLoader()).
Result<QList<BankFile>> compileBanks(const QString& configDir, ConverterType type, const GsdLoader& gsd = {});
// The same for a configuration already (partly) read: its files are read once.
Result<QList<BankFile>> compileBanks(const config::Configuration& configuration, const GsdLoader& gsd = {});

struct WrittenFile {
    QString path;
    qint64 size = 0;
};

// Compiles `configDir` and writes its bank files into `outDir` (default:
// configDir/bin); the files written. On an error nothing is written.
Result<QList<WrittenFile>> CompileConfiguration(const QString& configDir, ConverterType type, const QString& outDir = {},
                                                const GsdLoader& gsd = {});
// The open configuration of the running program.
Result<QList<WrittenFile>> CompileConfiguration(const AppState& state);

// The message shown when the configuration has no pargen.xml.
QString missingSettingsMessage();

}  // namespace bank
