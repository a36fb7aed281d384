// The list of every bank section. A new section adds its entry function here;
// its name, builder and dump live in its own file.

#include "compiler/sections.h"

#include "compiler/bacnet.h"
#include "compiler/canframeimage.h"
#include "compiler/canopenimage.h"
#include "compiler/configxml.h"
#include "compiler/offsetmap.h"
#include "compiler/parameterblock.h"
#include "compiler/serverimage.h"

namespace bank {

const QList<const SectionEntry*>& allSections()
{
    static const QList<const SectionEntry*> sections = {
        &parameterBlockSection(),
        &canParameterBlockSection(),
        &bacnetDeviceBlockSection(),
        &serverBlockSection(),
        &slaveTableSection(),
        &offsetMapSection(),
        &canopenImageSection(),
        &canFrameImageSection(),
        &bacnetImageSection(),
        &serverImageSection(),
    };
    return sections;
}

const SectionEntry* findSection(Section s)
{
    for (const SectionEntry* e : allSections())
        if (e->section == s)
            return e;
    return nullptr;
}

quint32 sectionFlashAddress(const ConverterProfile& profile, Section s)
{
    for (const BankFilePlan& f : profile.banks) {
        quint32 at = f.flashAddress;
        for (Section x : f.sections) {
            if (x == s)
                return f.flashAddress == 0 ? 0 : at;
            const SectionEntry* e = findSection(x);
            at += quint32(e ? e->size : 0);
        }
    }
    return 0;
}

SectionBuild::SectionBuild(const config::Configuration& configuration, const ConfigXml& pargen,
                           const ConfigXml& netProfi, const GsdLoader& gsd)
    : configuration(configuration), profile(converterProfile(configuration.type())), pargen(pargen),
      netProfi(netProfi), gsd(gsd)
{
}

QByteArray SectionBuild::bytes(Section s)
{
    auto it = built_.find(s);
    if (it == built_.end()) {
        const SectionEntry* e = findSection(s);
        if (!e)
            throw Error::literalText(QStringLiteral("The bank section %1 has no builder.").arg(int(s)));
        e->build(*this);
        it = built_.find(s);
        if (it == built_.end())
            throw Error::literalText(QStringLiteral("The builder of the %1 made no bytes.").arg(QLatin1String(e->name)));
    }
    return it->second;
}

void SectionBuild::put(Section s, QByteArray bytes)
{
    built_[s] = std::move(bytes);
}

quint8 SectionBuild::masterAddress()
{
    bytes(profile.plans(Section::CanParameterBlock) ? Section::CanParameterBlock : Section::ParameterBlock);
    return builtMasterAddress;
}

QList<ConfiguredSlave> SectionBuild::slaves()
{
    bytes(Section::SlaveTable);
    return builtSlaves;
}

std::array<quint32, 6> SectionBuild::canopenCounts()
{
    if (!profile.plans(Section::CanopenImage))
        return {};
    bytes(Section::CanopenImage);
    return builtCanopenCounts;
}

}  // namespace bank
