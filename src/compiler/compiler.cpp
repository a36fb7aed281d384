#include "compiler/compiler.h"

#include <QDir>
#include <QFileInfo>

#include "app/appstate.h"
#include "compiler/bacnet.h"
#include "compiler/bytebuffer.h"
#include "compiler/canframeimage.h"
#include "compiler/canopenimage.h"
#include "compiler/configxml.h"
#include "compiler/offsetmap.h"
#include "compiler/parameterblock.h"
#include "compiler/serverimage.h"
#include "compiler/slavetable.h"
#include "xml/filewrite.h"
#include "xml/xmldoc.h"

namespace bank {

namespace {

constexpr int kBankCapacity = 100000;

}  // namespace

QString sectionName(Section s)
{
    switch (s) {
    case Section::ParameterBlock: return QStringLiteral("parameter block");
    case Section::CanParameterBlock: return QStringLiteral("parameter block (CAN layout)");
    case Section::BacnetDeviceBlock: return QStringLiteral("BACnet device block");
    case Section::ServerBlock: return QStringLiteral("server block");
    case Section::SlaveTable: return QStringLiteral("slave table");
    case Section::OffsetMap: return QStringLiteral("offset map");
    case Section::CanopenImage: return QStringLiteral("CANopen image");
    case Section::CanFrameImage: return QStringLiteral("CAN frame image");
    case Section::BacnetImage: return QStringLiteral("BACnet image");
    case Section::ServerImage: return QStringLiteral("server image");
    }
    return {};
}

QList<BankFilePlan> compilePlan(ConverterType type)
{
    using S = Section;
    const BankFilePlan general{QStringLiteral("bank.bin"), {S::ParameterBlock, S::SlaveTable}, 0x68000};
    switch (type) {
    case 0: case 1: case 2: case 3: case 6: case 9:
        return {general};
    case 4: case 5: case 10:
        return {general, {QStringLiteral("bank2.bin"), {S::OffsetMap}, 0}};
    case 7:
        return {{QStringLiteral("bank.bin"), {S::BacnetDeviceBlock, S::SlaveTable}, 0x68000},
                {QStringLiteral("bank2.bin"), {S::BacnetImage}, 0x4F700}};
    case 8: case 13:
        return {general, {QStringLiteral("bank2.bin"), {S::CanopenImage}, 0}};
    case 11: case 12:
        return {{QStringLiteral("bank.bin"), {S::CanParameterBlock, S::SlaveTable}, 0x68000},
                {QStringLiteral("bank_can.bin"), {S::CanFrameImage}, 0}};
    case 14: case 15:
        return {{QStringLiteral("bank.bin"), {S::ServerBlock}, 0x07000},
                {QStringLiteral("bank1.bin"), {S::SlaveTable}, 0x80000},
                {QStringLiteral("bank2.bin"), {S::ServerImage}, 0x88000}};
    default:
        return {};
    }
}

QString missingSettingsMessage()
{
    return QStringLiteral("The configuration has no communication settings (pargen.xml): "
                          "set the communication settings first, then compile again.");
}

CompiledBanks compileBanks(const QString& configDir, ConverterType type, const GsdLoader& gsd)
{
    CompiledBanks out;
    const QList<BankFilePlan> plan = compilePlan(type);
    if (plan.isEmpty()) {
        out.error = QStringLiteral("Unknown converter type %1.").arg(type);
        return out;
    }
    try {
        const ConfigXml pargen = ConfigXml::open(configDir, QStringLiteral("pargen.xml"));
        if (!pargen.exists())
            throw CompileFailure{missingSettingsMessage()};
        const ConfigXml net = ConfigXml::open(configDir, QStringLiteral("Net_Profi.xml"));

        // Sections the parameter block carries figures of come first.
        ParameterContext ctx;
        ctx.type = type;
        ctx.pargen = &pargen;
        ctx.netProfi = &net;
        CanopenImage canopen;
        if (type == 8 || type == 13) {
            canopen = buildCanopenImage(configDir, net);
            ctx.canopenDescriptors = canopen.counts;
        }
        if (type == 11 || type == 12)
            ctx.canFrameCount = countCanFrames(net);

        // The communication block gives the PROFIBUS master address.
        const ParameterBlockResult block = buildParameterBlock(ctx);
        if (!block.ok())
            throw CompileFailure{block.error};

        BacnetSections bacnet;
        if (type == 7)
            bacnet = buildBacnetSections(configDir, pargen, block.block);
        ServerSections server;
        if (type == 14 || type == 15)
            server = buildServerSections(configDir, type, pargen, block.block);

        const SlaveTableResult table = buildSlaveTable(configDir, net, type, block.masterAddress, gsd);
        if (!table.ok())
            throw CompileFailure{table.error};

        QByteArray offsetMap;
        if (type == 4 || type == 5 || type == 10)
            offsetMap = buildOffsetMap(ConfigXml::open(configDir, QStringLiteral("DefOffset.xml")), type, table.slaves);
        QByteArray canFrames;
        if (type == 11 || type == 12)
            canFrames = buildCanFrameImage(net);

        for (const BankFilePlan& f : plan) {
            ByteBuffer buf(f.fileName, kBankCapacity);
            QList<SectionSpan> spans;
            for (Section s : f.sections) {
                const int start = buf.size();
                switch (s) {
                case Section::ParameterBlock:
                case Section::CanParameterBlock: buf.appendBytes(block.block); break;
                case Section::BacnetDeviceBlock: buf.appendBytes(bacnet.block); break;
                case Section::ServerBlock: buf.appendBytes(server.block); break;
                case Section::SlaveTable: buf.appendBytes(table.bytes); break;
                case Section::OffsetMap: buf.appendBytes(offsetMap); break;
                case Section::CanopenImage: buf.appendBytes(canopen.bytes); break;
                case Section::CanFrameImage: buf.appendBytes(canFrames); break;
                case Section::BacnetImage: buf.appendBytes(bacnet.image); break;
                case Section::ServerImage: buf.appendBytes(server.image); break;
                }
                spans.append({s, start, buf.size() - start});
            }
            if (buf.failed())
                throw CompileFailure{buf.error()};
            out.files << BankFile{f.fileName, buf.bytes(), spans};
        }
    } catch (const CompileFailure& e) {
        out.files.clear();
        out.error = e.text;
    }
    return out;
}

CompileResult CompileConfiguration(const QString& configDir, ConverterType type, const QString& outDir,
                                   const GsdLoader& gsd)
{
    CompileResult r;
    const CompiledBanks banks = compileBanks(configDir, type, gsd);
    if (!banks.ok()) {
        r.error = banks.error;
        return r;
    }
    const QString dir = outDir.isEmpty() ? QDir(configDir).filePath(QStringLiteral("bin")) : outDir;
    // A bin folder (or a bank file) that is a link would send the banks elsewhere;
    // an output folder outside the configuration is the user's own choice.
    const QString absoluteConfig = QDir::cleanPath(QFileInfo(configDir).absoluteFilePath());
    const bool inside = QDir::cleanPath(QFileInfo(dir).absoluteFilePath()).startsWith(absoluteConfig + QLatin1Char('/'));
    const QString root = inside ? configDir : dir;
    const QString link = inside ? xmlio::linkOnPath(configDir, dir) : QString();
    if (!link.isEmpty()) {
        r.error = QStringLiteral("%1 is a symbolic link: configuration files are never written through a link.")
                      .arg(QDir::toNativeSeparators(link));
        return r;
    }
    if (!QDir().mkpath(dir)) {
        r.error = QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(dir));
        return r;
    }
    // The bank files describe each other: they replace the old ones together or not at all.
    QList<xmlio::FileContent> files;
    for (const BankFile& f : banks.files)
        files.append({QDir(dir).filePath(f.fileName), f.bytes});
    if (!xmlio::writeFilesTogether(files, &r.error, root))
        return r;
    for (const xmlio::FileContent& f : files)
        r.written << WrittenFile{f.path, f.bytes.size()};
    return r;
}

CompileResult CompileConfiguration(const AppState& state)
{
    if (!state.hasConfiguration()) {
        CompileResult r;
        r.error = QStringLiteral("No configuration is open.");
        return r;
    }
    return CompileConfiguration(state.configDir(), state.type(), QDir(state.configDir()).filePath(QStringLiteral("bin")));
}

}  // namespace bank
