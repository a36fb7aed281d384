#include "checks/configchecks.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include "app/langtext.h"
#include "app/texthelpers.h"
#include "compiler/compiler.h"
#include "compiler/gsdsource.h"
#include "compiler/slavetable.h"
#include "mapping/bacnetmaster.h"
#include "mapping/defoffset.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "profibus/gsdcopy.h"
#include "profibus/listfiles.h"
#include "profibus/network.h"
#include "profibus/networkeditor.h"

namespace {

// "Device "%1" (ID %2): " before the message of a slave's list.
constexpr int kSlaveOfList = 1836;
// Rows of a slave's list file that no editor shows but the compile takes.
constexpr int kRowOfNoSlave = 1931;
constexpr int kRowAfterGap = 1932;
// The compile refuses what every check passed.
constexpr int kCompileStops = 1933;

Place place(QString file, QString table, std::optional<int> slave = std::nullopt)
{
    Place p;
    p.file = std::move(file);
    p.table = std::move(table);
    p.slave = slave;
    return p;
}

// A file that cannot be read (or is missing), `message` naming it.
bool fileError(const ConfigFailureSink& sink, const Place& where, ErrorKind kind, const QString& message)
{
    Error e = Error::fileError(kind, where.file, message);
    e.where = where;
    return sink(e);
}

// A loader's error of a file, at `where`.
bool fileError(const ConfigFailureSink& sink, const Place& where, const Error& loaded)
{
    return fileError(sink, where, loaded.kind, loaded.message());
}

bool failed(const ConfigFailureSink& sink, const Place& where, Error e)
{
    e.placeAt(where);
    return sink(e);
}

// A table error at its place.
bool tableFailed(const ConfigFailureSink& sink, const QString& table, Error e, std::optional<int> slave,
                 const QString& before = {})
{
    Place where = place(e.where.file, table, slave);
    where.group = e.where.group;
    where.row = e.where.row;
    where.column = e.where.column;
    e.prefix = before + e.prefix;
    return failed(sink, where, std::move(e));
}

void checkPargen(const ConfigRun& run, const ConfigFailureSink& sink)
{
    const AppState& state = run.state();
    const Place where = place(QStringLiteral("pargen.xml"), QStringLiteral("pargen"));
    const Result<pargen::Values> r = pargen::read(state.configuration());
    if (!r && r.error().kind == ErrorKind::Missing) {
        Place missing = where;
        missing.notSaved = true;
        fileError(sink, missing, ErrorKind::Missing,
                  QStringLiteral("%1: file not found").arg(state.configuration().path(QStringLiteral("pargen.xml"))));
        return;
    }
    if (!r) {
        fileError(sink, where, r.error());
        return;
    }
    pargen::visitValueFailures(state.type(), *r, [&](Error c, const QString& field) {
        Place p = where;
        p.column = field;
        return failed(sink, p, std::move(c));
    });
}

QString deviceName(const Device& d)
{
    return QStringLiteral("device %1 (ID %2)").arg(quotedName(d.Model_N)).arg(d.ID);
}

void checkUnlistedRows(const AppState& state, const QList<Device>& devices, const ConfigFailureSink& sink);

// The network as its editor's OK checks it (duplicate addresses, a slave at
// the master's address, Modbus identifiers, broadcast, the per-slave lists),
// then every slave's GSD file as the compiler needs it: present in GSD_File
// and a GSD file; then each slave's lists as their editor checks them.
void checkProfibusNetwork(const ConfigRun& run, const ConfigFailureSink& sink)
{
    const AppState& state = run.state();
    const QString netFile = QStringLiteral("Net_Profi.xml");
    const QString name = QStringLiteral("network");
    const Result<QStringList>& r = run.networkLoad();
    if (!r) {
        fileError(sink, place(r.error().where.file.isEmpty() ? netFile : r.error().where.file, name), r.error());
        return;
    }
    const ProfibusNetwork& net = run.network();
    bool more = true;
    visitNetworkFailures(state.type(), net.Devices, profibusMasterAddress(state.configuration()),
                         [&](Error c, std::optional<int> slave, int, bool listRow) {
                             Place where = place(netFile, name, slave);
                             if (listRow) {
                                 // A slave's list row: its own file and place.
                                 where.file = c.where.file;
                                 where.group = c.where.group;
                                 where.row = c.where.row;
                                 where.column = c.where.column;
                             }
                             return more = failed(sink, where, std::move(c));
                         });
    if (!more)
        return;

    // Read as the compile reads them, through the same cache: each file once.
    const GsdLoader load = gsdLoader(state.configuration());
    for (const Device& d : net.Devices) {
        const QString fileName = findGsdCopy(state.configDir(), d.Nome_GDS);
        QString error;
        ErrorKind kind = ErrorKind::Missing;
        if (fileName.isEmpty()) {
            error = QStringLiteral("Net_Profi.xml: the GSD file \"%1\" of the %2 is missing from %3")
                        .arg(d.Nome_GDS, deviceName(d), QDir::toNativeSeparators(state.files().gsdDir));
        } else if (const Result<GsdSlaveData> gsd = load(fileName); !gsd) {
            error = QStringLiteral("Net_Profi.xml: the GSD file of the %1 cannot be used: %2")
                        .arg(deviceName(d), gsd.error().message());
            kind = gsd.error().kind;
        } else {
            continue;
        }
        if (!fileError(sink, place(netFile, name, d.ID), kind, error))
            return;
    }
    // Rows of the list files that the slaves do not hold, but the compile reads.
    bool unlisted = true;
    checkUnlistedRows(state, net.Devices, [&](const Error& f) { return unlisted = sink(f); });
    if (!unlisted)
        return;
    // Each slave's lists, as their editor checks them on OK for that slave;
    // the message names the slave before the editor's text.
    QList<mapping::SlaveBytes> slaves;
    for (const Device& d : net.Devices)
        slaves.append(mapping::SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out));
    for (const Device& d : net.Devices) {
        for (const mapping::TableSpec* spec : mapping::tableSpecsOf(state.type())) {
            // The BACnet objects are among the network's own checks above.
            if (!spec->perSlave() || spec == &mapping::bacnetObjectsSpec())
                continue;
            mapping::CheckContext ctx;
            ctx.type = state.type();
            ctx.slave = mapping::SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out);
            ctx.slaves = slaves;
            bool more = true;
            mapping::visitTableFailures(*spec, listfiles::slaveGroupRows(*spec, d), ctx, [&](const Error& e) {
                return more = tableFailed(sink, spec->id, e, d.ID, LT(kSlaveOfList).arg(unquotedName(d.Model_N)).arg(d.ID));
            });
            if (!more)
                return;
        }
    }
}

// Whether the compile takes a row of a slave's list file into the bank: a
// BACnet object of a type the converter serves, an enabled IEC 61850
// variable, every MQTT topic.
bool compiledRow(const mapping::TableSpec& spec, int group, const QStringList& cells)
{
    const mapping::Group& g = spec.groups.at(group);
    if (&spec == &mapping::bacnetObjectsSpec())
        return mapping::bacnetCompiledTypes().contains(cells.value(mapping::bacnetobjects::DataType).toUpper());
    if (&spec == &mapping::iec61850VariablesSpec())
        return g.columns.value(mapping::iec61850::Enable).isCompiledYes(cells.value(mapping::iec61850::Enable));
    return true;
}

// The slaves' list files as the compile reads them: every row of the file,
// not only the rows the network's slaves hold up to their first empty row.
// A row naming no slave of the network, or lying at or after the first empty
// row of its slave's list, is checked by no editor; where the compile would
// take it, it is an error naming the row.
void checkUnlistedRows(const AppState& state, const QList<Device>& devices, const ConfigFailureSink& sink)
{
    QHash<qint64, int> slaveAt;  // station address -> first slave there
    for (int i = int(devices.size()) - 1; i >= 0; --i)
        slaveAt.insert(devices[i].ID, i);
    bool stop = false;
    for (const mapping::TableSpec* spec : mapping::tableSpecsOf(state.type())) {
        if (!spec->perSlave())
            continue;
        // The rows are read from the loaded file one at a time: the table is
        // as large as the file, and only a few of its cells matter here.
        const Result<xmlio::TreeDocument>& loaded = state.configuration().file(spec->fileName);
        if (!loaded)
            continue;  // the network's loading reports the file
        int slaveColumn = -1;
        QHash<int, int> listed;  // slave index -> rows of its list so far (in the group)
        QSet<int> ended;         // slaves whose list met an empty key (in the group)
        int current = -1;
        mapping::visitRows(*spec, loaded->root, [&](int g, int r, const QStringList& cells) {
            const mapping::Group& group = spec->groups[g];
            if (g != current) {
                current = g;
                slaveColumn = group.columnOf(spec->slaveAttribute);
                listed.clear();
                ended.clear();
            }
            const QString idText = cells.value(slaveColumn);
            const std::optional<int> id = listfiles::rowSlaveId(idText);
            const int index = id ? slaveAt.value(*id, -1) : -1;
            int rowInList = r + 1;
            if (index >= 0) {
                rowInList = ++listed[index];
                if (cells.value(group.key).trimmed().isEmpty())
                    ended.insert(index);
            }
            if (!compiledRow(*spec, g, cells) || (index >= 0 && !ended.contains(index)))
                return true;
            Place where = place(spec->fileName, spec->id, index >= 0 ? std::optional<int>(devices[index].ID)
                                                                     : std::nullopt);
            where.group = group.element;
            where.row = rowInList;
            const QString list = group.element.isEmpty() ? spec->fileName : group.element;
            const QString message =
                index < 0 ? LT(kRowOfNoSlave).arg(r + 1).arg(list, idText.left(40))
                          : LT(kRowAfterGap)
                                .arg(unquotedName(devices[index].Model_N))
                                .arg(devices[index].ID)
                                .arg(rowInList)
                                .arg(list);
            stop = !failed(sink, where, Error::literalText(message));
            return !stop;
        });
        if (stop)
            return;
    }
}

// Checks the stored file of one whole-network table.
void checkStoredTable(const mapping::TableSpec& spec, const ConfigRun& run, const ConfigFailureSink& sink)
{
    const Result<mapping::TableData> read = mapping::readTable(spec, run.state().configuration());
    if (!read) {
        fileError(sink, place(spec.fileName, spec.id), read.error());
        return;
    }
    const mapping::CheckContext ctx = run.networkContext();
    if (!run.networkLoad()) {
        fileError(sink, place(spec.fileName, spec.id), run.networkLoad().error());
        return;
    }
    mapping::visitTableFailures(spec.shaped(ctx), *read, ctx,
                                [&](const Error& e) { return tableFailed(sink, spec.id, e, std::nullopt); });
}

// The offsets are checked across the slaves, as their editor's OK does.
void checkOffsets(const mapping::TableSpec& spec, const AppState& state, const ConfigFailureSink& sink)
{
    const Result<mapping::DefOffsetData> data = mapping::openDefOffset(state.configuration());
    if (!data) {
        fileError(sink, place(spec.fileName, spec.id), data.error());
        return;
    }
    mapping::visitOffsetFailures(state.type(), *data, [&](Error c, int slave) {
        return failed(sink, place(spec.fileName, spec.id, slave), std::move(c));
    });
}

// Last, the compile itself, in memory: a configuration every check passed
// may still hold more than the bank files can (objects, frames, records,
// image bytes) or lack a value the compile needs; its reason is the error.
void checkCompile(const ConfigRun& run, const ConfigFailureSink& sink)
{
    const Result<QList<bank::BankFile>> banks = bank::compileBanks(run.state().configuration());
    if (banks)
        return;
    Error stops = Error::of(kCompileStops);
    stops.args = {banks.error().message()};
    failed(sink, place(QString(), QStringLiteral("compile")), stops);
}

}  // namespace

void ConfigRun::load() const
{
    if (network_)
        return;
    network_ = std::make_shared<ProfibusNetwork>(state_.type());
    loaded_ = network_->Carica_XML(state_.configuration());
}

std::shared_ptr<const ProfibusNetwork> ConfigRun::sharedNetwork() const
{
    load();
    return network_;
}

const ProfibusNetwork& ConfigRun::network() const
{
    load();
    return *network_;
}

const Result<QStringList>& ConfigRun::networkLoad() const
{
    load();
    return loaded_;
}

mapping::CheckContext ConfigRun::networkContext() const
{
    mapping::CheckContext ctx;
    ctx.type = state_.type();
    // The BACnet client table follows the BACnet type of the settings; where
    // the settings do not say, BACnet/IP is assumed, as its editor does.
    if (converterProfile(state_.type()).hasTable(TableId::BacnetClient))
        ctx.bacnetType = mapping::bacnetmaster::readBacnetMasterType(state_.configuration()).value;
    if (!networkLoad())
        return ctx;
    for (const Device& d : network_->Devices)
        ctx.slaves.append(mapping::SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out));
    return ctx;
}

namespace mapping {

CheckContext networkContext(const AppState& state)
{
    return ConfigRun(state).networkContext();
}

}  // namespace mapping

QList<ConfigCheck> configChecks(ConverterType type)
{
    QList<ConfigCheck> checks = {
        {QStringLiteral("pargen"), checkPargen},
        {QStringLiteral("network"), checkProfibusNetwork},
    };
    // Per-slave lists and the CAN frames are checked with the network, as its
    // editor's OK does.
    for (const mapping::TableSpec* spec : mapping::tableSpecsOf(type)) {
        if (spec->perSlave() || spec->embedded)
            continue;
        if (!spec->repeat.isEmpty())
            checks.append({spec->id, [spec](const ConfigRun& run, const ConfigFailureSink& sink) {
                               checkOffsets(*spec, run.state(), sink);
                           }});
        else
            checks.append({spec->id, [spec](const ConfigRun& run, const ConfigFailureSink& sink) {
                               checkStoredTable(*spec, run, sink);
                           }});
    }
    checks.append({QStringLiteral("compile"), checkCompile});
    return checks;
}

Result<void> runConfigChecks(const AppState& state)
{
    Result<void> first;
    const ConfigRun run(state);
    for (const ConfigCheck& c : configChecks(state.type())) {
        c.visit(run, [&first](const Error& e) {
            first = e;
            return false;
        });
        if (!first)
            return first;
    }
    return first;
}
