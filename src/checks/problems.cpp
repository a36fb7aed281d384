#include "checks/problems.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

#include <algorithm>
#include <map>

#include "app/langtext.h"
#include "app/texthelpers.h"
#include "checks/configchecks.h"
#include "checks/processimage.h"
#include "mapping/defoffset.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"
#include "params/tlsmaterial.h"
#include "profibus/listfiles.h"
#include "profibus/network.h"
#include "profibus/slavecanframes.h"

namespace mapping {

namespace {

// Texts of the warnings.
constexpr int kUnusedSlave = 1839;     // "Slave %1 \"%2\": none of its … bytes is used …"
constexpr int kOverlapByte = 1840;     // one output byte written by two rows
constexpr int kOverlapBytes = 1841;    // several
constexpr int kOverlapByteRows = 1938;   // one output byte written by three rows or more
constexpr int kOverlapBytesRows = 1934;  // several
constexpr int kNothingMapped = 1842;   // no mapping table holds a row
constexpr int kNoCertificate = 1843;
constexpr int kCertificateExpired = 1844;
constexpr int kCertificateNotYet = 1845;
constexpr int kPdoReceivedTwice = 1905;    // two receive PDOs with one COB-ID
constexpr int kFrameReceivedTwice = 1906;  // two receive CAN frames with one identifier

// The text `number` with its arguments.
Error text(int number, QStringList args = {})
{
    Error e = Error::of(number);
    e.args = std::move(args);
    return e;
}

Error warning(QString file, QString table, std::optional<int> slave, Error what)
{
    what.severity = Severity::Warning;
    what.where.file = std::move(file);
    what.where.table = std::move(table);
    what.where.slave = slave;
    return what;
}

// "4", "4-5", "4-5, 9"
QString byteList(const QList<int>& bytes)
{
    QStringList parts;
    for (int i = 0; i < bytes.size();) {
        int j = i + 1;
        while (j < bytes.size() && bytes[j] == bytes[j - 1] + 1)
            ++j;
        parts << (j - i == 1 ? QString::number(bytes[i]) : QStringLiteral("%1-%2").arg(bytes[i]).arg(bytes[j - 1]));
        i = j;
    }
    return parts.join(QStringLiteral(", "));
}

void mapWarnings(const AppState& state, const QList<Device>& devices, QList<Error>& out)
{
    const ProcessImageMap map = processImageMap(state, devices);
    if (!map.error.isEmpty() || !map.tablesPlaceBytes)
        return;
    for (const SlaveImageMap& s : map.slaves)
        if (!s.used() && s.numInp + s.numOut > 0)
            out.append(warning(QStringLiteral("Net_Profi.xml"), QStringLiteral("network"), s.id,
                               text(kUnusedSlave, {QString::number(s.id), unquotedName(s.model)})));
    // Overlaps: one warning per slave and set of rows writing the same
    // bytes, naming each row once, so that the list grows with the rows and
    // not with their pairs.
    for (const SlaveImageMap& s : map.slaves) {
        std::map<QList<int>, QList<int>> byWriters;  // the rows (sorted) -> their bytes
        for (int b : s.overlaps) {
            QList<int> users = s.output[b];
            std::sort(users.begin(), users.end());
            byWriters[users].append(b);
        }
        for (const auto& writers : byWriters) {
            // Named references, not a structured binding: a lambda below uses them.
            const QList<int>& rows = writers.first;
            const QList<int>& bytes = writers.second;
            const ImageRow& last = map.rows[rows.last()];
            QString message;
            if (rows.size() == 2) {
                message = LT(bytes.size() == 1 ? kOverlapByte : kOverlapBytes)
                              .arg(s.id)
                              .arg(byteList(bytes), map.rows[rows.first()].title(), last.title());
            } else {
                const QString titles =
                    shortenedList(rows.size(), [&](qsizetype i) { return map.rows[rows[i]].title(); });
                message = LT(bytes.size() == 1 ? kOverlapByteRows : kOverlapBytesRows)
                              .arg(s.id)
                              .arg(byteList(bytes))
                              .arg(rows.size())
                              .arg(titles);
            }
            Error p = warning(last.file, last.table, s.id, Error::literalText(message));
            p.where.group = last.group;
            p.where.row = last.row;
            out.append(p);
        }
    }
}

// A network with slaves whose mapping tables hold no row.
void unsavedMappingWarning(const AppState& state, const QList<Device>& devices, QList<Error>& out)
{
    if (devices.isEmpty())
        return;
    QStringList files;
    bool anyRow = false;
    for (const TableSpec* spec : tableSpecsOf(state.type())) {
        if (!spec->mapping)
            continue;
        files << (spec->embedded ? QStringLiteral("Net_Profi.xml (CAN frames)") : spec->fileName);
        if (spec->embedded) {
            for (const Device& d : devices)
                anyRow = anyRow || d.Num_Rec_Frames_CAN > 0 || d.Num_Send_Frames_CAN > 0;
        } else if (spec->perSlave()) {
            for (const Device& d : devices) {
                const TableRows rows = listfiles::slaveGroupRows(*spec, d);
                for (int g = 0; g < rows.size() && !anyRow; ++g)
                    anyRow = usedRows(spec->groups[g], rows[g]) > 0;
            }
        } else if (!spec->repeat.isEmpty()) {
            // Offsets: saved at all, and some byte placed.
            const DefOffsetData data = openDefOffset(state.configuration()).valueOr({});
            for (const TSlave_DN& s : data.slaves)
                for (const QStringList* list : {&s.SL_ByteIN, &s.SL_ByteOUT})
                    for (const QString& p : *list)
                        anyRow = anyRow || parseConfigInteger(p).has_value();
        } else {
            const TableData read = readTable(*spec, state.configuration()).valueOr({});
            for (int g = 0; g < read.groups.size() && g < spec->groups.size(); ++g)
                anyRow = anyRow || usedRows(spec->groups[g], read.groups[g]) > 0;
        }
    }
    files.removeDuplicates();
    if (!files.isEmpty() && !anyRow)
        out.append(warning(files.first().section(QLatin1Char(' '), 0, 0), QStringLiteral("mapping"), std::nullopt,
                           text(kNothingMapped, {files.join(QStringLiteral(", "))})));
}

// Two receive PDOs or receive frames with one identifier: legal (two
// receivers of one frame) but rarely meant.
void receivedTwiceWarnings(const AppState& state, const QList<Device>& devices, QList<Error>& out)
{
    const TableSpec& pdo = pdoAccessSpec();
    if (pdo.hasType(state.type())) {
        const TableData read = readTable(pdo, state.configuration()).valueOr({});
        const Group& g = pdo.groups.first();
        const Rows rows = read.groups.value(0);
        QHash<qint64, int> first;
        const int used = usedRows(g, rows);
        for (int r = 0; r < used; ++r) {
            const auto cob = parseConfigInteger(rows[r].value(pdoreceive::COB_ID));
            if (!cob)
                continue;
            if (!first.contains(*cob)) {
                first.insert(*cob, r + 1);
                continue;
            }
            Error p = warning(pdo.fileName, pdo.id, std::nullopt,
                              text(kPdoReceivedTwice, {QString::number(first.value(*cob)), QString::number(r + 1),
                                                       QString::number(*cob)}));
            p.where.group = g.element;
            p.where.row = r + 1;
            p.where.column = g.columns.value(pdoreceive::COB_ID).attribute;
            out.append(p);
        }
    }
    if (converterProfile(state.type()).lists.canFrames) {
        for (const CanFrameTwin& t : receivedTwice(devices)) {
            Error p = warning(QStringLiteral("Net_Profi.xml"), canReceiveFramesSpec().id, t.slave,
                              Error::literalText(LT(kFrameReceivedTwice)
                                                     .arg(t.firstSlave)
                                                     .arg(t.firstFrame)
                                                     .arg(t.slave)
                                                     .arg(t.frame)
                                                     .arg(t.cobId)));
            p.where.group = QStringLiteral("Def_Rec_Frames_CAN");
            p.where.row = t.frame;
            out.append(p);
        }
    }
}

// The settings' TLS material that cannot work, as the settings editor's OK
// warns about it.
void settingsWarnings(const AppState& state, QList<Error>& out)
{
    const Result<pargen::Values> r = pargen::read(state.configuration());
    if (!r)
        return;  // the check reports the file
    for (const pargen::ValueWarning& w : pargen::tlsWarnings(state.type(), *r, QDateTime::currentDateTimeUtc())) {
        Error p = warning(QStringLiteral("pargen.xml"), QStringLiteral("pargen"), std::nullopt, Error::literalText(w.message));
        p.where.column = w.field;
        out.append(p);
    }
}

void certificateProblems(const AppState& state, QList<Error>& out)
{
    const TableSpec& spec = tlsCertSpec();
    if (!spec.hasType(state.type()))
        return;
    const Result<TableData> read = readTable(spec, state.configuration());
    if (!read)
        return;  // the check reports the file
    const Group& g = spec.groups.first();
    const Rows rows = read->groups.value(0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int used = usedRows(g, rows);
    for (int r = 0; r < used; ++r) {
        const RowView row(g, rows[r], r + 1);
        if (!row.isYes(tlscert::Enable))
            continue;
        const CertificateInfo info = certificateInfo(row.cell(tlscert::Certificate), now);
        Error what;
        if (!info.isCertificate)
            what = text(kNoCertificate);
        else if (info.expired)
            what = text(kCertificateExpired, {info.expires.toUTC().toString(QStringLiteral("yyyy-MM-dd"))});
        else if (info.notYetValid)
            what = text(kCertificateNotYet);
        else
            continue;
        Error p = warning(spec.fileName, spec.id, std::nullopt, what);
        p.where.group = g.element;
        p.where.row = r + 1;
        p.where.column = g.columns.value(tlscert::Certificate).attribute;
        out.append(p);
    }
}

}  // namespace

QList<Error> collectProblems(const AppState& state)
{
    const ConfigRun run(state);
    return collectProblems(run);
}

QList<Error> collectProblems(const ConfigRun& run)
{
    const AppState& state = run.state();
    QList<Error> out;
    for (const ConfigCheck& c : configChecks(state.type())) {
        // The compile is tried where every check passed; after an error its
        // reason would mostly repeat it.
        if (c.name == QLatin1String("compile") && hasErrors(out))
            continue;
        c.visit(run, [&](const Error& e) {
            // An unreadable network stops every table's check the same way: once is enough.
            const QString message = e.isFileError() ? e.message() : QString();
            const bool repeated = e.isFileError() && std::any_of(out.begin(), out.end(), [&message](const Error& q) {
                                      return q.message() == message;
                                  });
            if (!repeated)
                out.append(e);
            return true;
        });
    }
    // The warnings about the slaves need the network; an unreadable one is
    // among the errors already.
    if (run.networkLoad().ok()) {
        const QList<Device>& devices = run.network().Devices;
        mapWarnings(state, devices, out);
        receivedTwiceWarnings(state, devices, out);
        unsavedMappingWarning(state, devices, out);
    }
    settingsWarnings(state, out);
    certificateProblems(state, out);
    return out;
}

bool hasErrors(const QList<Error>& problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const Error& p) { return p.isError(); });
}

bool hasFileErrors(const QList<Error>& problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const Error& p) { return p.isFileError(); });
}

}  // namespace mapping
