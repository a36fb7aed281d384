#pragma once
// The sections of the bank files as a registry. Each section registers, in its
// own file, its name, its size where fixed, its builder and its dump (one
// entry function, listed in sections.cpp); the compile and `pragmor-cli dump`
// loop over a type's plan (its profile's `banks`) and this registry, and know
// no section from another.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <map>

#include "app/catalogue.h"
#include "compiler/gsdsource.h"
#include "compiler/slavetable.h"

class ConfigXml;
namespace config {
class Configuration;
}

namespace bank {

class SectionBuild;

// A section of a bank file being decoded.
struct SectionPlace {
    const QByteArray& bytes;  // the whole file
    int offset = 0;           // of the section's first byte
    quint32 flashAddress = 0; // of that byte (its file's address + offset; 0: placed by the update tool)
    const ConverterProfile& profile;
};

struct SectionEntry {
    Section section;
    const char* name;  // "parameter block": the compare and the dump name it so
    int size;          // bytes in its file where fixed (the 2048-byte blocks); 0: the rest of the file
    // Builds the section's bytes, and those of the sections made with it,
    // into `build` (SectionBuild::put). Throws the Error.
    void (*build)(SectionBuild& build);
    QString (*dump)(const SectionPlace& place);
};

// Every section, in the order of the Section enumeration.
const QList<const SectionEntry*>& allSections();
// The entry of `s`; null only for a section no file registers.
const SectionEntry* findSection(Section s);

// The flash address of the first byte of `s` in its file of `profile`'s plan:
// the file's address plus the fixed sizes of the sections before it (0 when
// the plan does not hold `s` or its file is placed by the update tool).
quint32 sectionFlashAddress(const ConverterProfile& profile, Section s);

// One compile in progress: the files it reads and the sections built so far.
// A section that needs another (the slave table needs the master address of
// the parameter block) asks for it; each section is built once, on first
// use, so the compile reads and fails in the order the plan needs things.
class SectionBuild {
public:
    SectionBuild(const config::Configuration& configuration, const ConfigXml& pargen, const ConfigXml& netProfi,
                 const GsdLoader& gsd);

    const config::Configuration& configuration;
    const ConverterProfile& profile;
    const ConfigXml& pargen;
    const ConfigXml& netProfi;
    const GsdLoader& gsd;

    // The bytes of section `s` of this compile, built when first asked for.
    QByteArray bytes(Section s);
    // A builder hands over the bytes of a section it made.
    void put(Section s, QByteArray bytes);

    // Figures one section takes from another; each asks for its section first.
    quint8 masterAddress();                    // of the parameter block (CAN layout where planned)
    QList<ConfiguredSlave> slaves();           // configured slaves of the slave table
    std::array<quint32, 6> canopenCounts();    // used records of the CANopen image; 0 where none is planned

    // Set by the builders that make them.
    quint8 builtMasterAddress = 255;
    QList<ConfiguredSlave> builtSlaves;
    std::array<quint32, 6> builtCanopenCounts{};

private:
    std::map<Section, QByteArray> built_;
};

}  // namespace bank
