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

Problem warning(QString file, QString table, std::optional<int> slave, QString message)
{
    Problem p;
    p.severity = Problem::Severity::Warning;
    p.file = std::move(file);
    p.table = std::move(table);
    p.slave = slave;
    p.message = std::move(message);
    return p;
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

void mapWarnings(const AppState& state, const QList<Device>& devices, QList<Problem>& out)
{
    const ProcessImageMap map = processImageMap(state, devices);
    if (!map.error.isEmpty() || !map.tablesPlaceBytes)
        return;
    for (const SlaveImageMap& s : map.slaves)
        if (!s.used() && s.numInp + s.numOut > 0)
            out.append(warning(QStringLiteral("Net_Profi.xml"), QStringLiteral("network"), s.id,
                               LT(kUnusedSlave).arg(s.id).arg(unquotedName(s.model))));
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
            Problem p = warning(last.file, last.table, s.id, message);
            p.group = last.group;
            p.row = last.row;
            out.append(p);
        }
    }
}

// A network with slaves whose mapping tables hold no row.
void unsavedMappingWarning(const AppState& state, const QList<Device>& devices, QList<Problem>& out)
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
            const DefOffsetData data = openDefOffset(state.configuration());
            for (const TSlave_DN& s : data.slaves)
                for (const QStringList* list : {&s.SL_ByteIN, &s.SL_ByteOUT})
                    for (const QString& p : *list)
                        anyRow = anyRow || parseConfigInteger(p).has_value();
        } else {
            const ReadTable read = readTable(*spec, state.configuration());
            for (int g = 0; g < read.data.groups.size() && g < spec->groups.size(); ++g)
                anyRow = anyRow || usedRows(spec->groups[g], read.data.groups[g]) > 0;
        }
    }
    files.removeDuplicates();
    if (!files.isEmpty() && !anyRow)
        out.append(warning(files.first().section(QLatin1Char(' '), 0, 0), QStringLiteral("mapping"), std::nullopt,
                           LT(kNothingMapped).arg(files.join(QStringLiteral(", ")))));
}

// Two receive PDOs or receive frames with one identifier: legal (two
// receivers of one frame) but rarely meant.
void receivedTwiceWarnings(const AppState& state, const QList<Device>& devices, QList<Problem>& out)
{
    const TableSpec& pdo = pdoAccessSpec();
    if (pdo.hasType(state.type())) {
        const ReadTable read = readTable(pdo, state.configuration());
        const Group& g = pdo.groups.first();
        const Rows rows = read.data.groups.value(0);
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
            Problem p = warning(pdo.fileName, pdo.id, std::nullopt,
                                LT(kPdoReceivedTwice).arg(first.value(*cob)).arg(r + 1).arg(*cob));
            p.group = g.element;
            p.row = r + 1;
            p.column = g.columns.value(pdoreceive::COB_ID).attribute;
            out.append(p);
        }
    }
    if (converterProfile(state.type()).lists.canFrames) {
        for (const CanFrameTwin& t : receivedTwice(devices)) {
            Problem p = warning(QStringLiteral("Net_Profi.xml"), canReceiveFramesSpec().id, t.slave,
                                LT(kFrameReceivedTwice)
                                    .arg(t.firstSlave)
                                    .arg(t.firstFrame)
                                    .arg(t.slave)
                                    .arg(t.frame)
                                    .arg(t.cobId));
            p.group = QStringLiteral("Def_Rec_Frames_CAN");
            p.row = t.frame;
            out.append(p);
        }
    }
}

// The settings' TLS material that cannot work, as the settings editor's OK
// warns about it.
void settingsWarnings(const AppState& state, QList<Problem>& out)
{
    const pargen::ReadResult r = pargen::read(state.configuration());
    if (r.status != pargen::ReadStatus::Ok)
        return;  // the check reports the file
    for (const pargen::ValueWarning& w : pargen::tlsWarnings(state.type(), r.values, QDateTime::currentDateTimeUtc())) {
        Problem p = warning(QStringLiteral("pargen.xml"), QStringLiteral("pargen"), std::nullopt, w.message);
        p.column = w.field;
        out.append(p);
    }
}

void certificateProblems(const AppState& state, QList<Problem>& out)
{
    const TableSpec& spec = tlsCertSpec();
    if (!spec.hasType(state.type()))
        return;
    const ReadTable read = readTable(spec, state.configuration());
    if (!read.ok())
        return;  // the check reports the file
    const Group& g = spec.groups.first();
    const Rows rows = read.data.groups.value(0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int used = usedRows(g, rows);
    for (int r = 0; r < used; ++r) {
        const RowView row(g, rows[r], r + 1);
        if (!row.isYes(tlscert::Enable))
            continue;
        const CertificateInfo info = certificateInfo(row.cell(tlscert::Certificate), now);
        QString message;
        if (!info.isCertificate)
            message = LT(kNoCertificate);
        else if (info.expired)
            message = LT(kCertificateExpired).arg(info.expires.toUTC().toString(QStringLiteral("yyyy-MM-dd")));
        else if (info.notYetValid)
            message = LT(kCertificateNotYet);
        else
            continue;
        Problem p = warning(spec.fileName, spec.id, std::nullopt, message);
        p.group = g.element;
        p.row = r + 1;
        p.column = g.columns.value(tlscert::Certificate).attribute;
        out.append(p);
    }
}

}  // namespace

QString Problem::line() const
{
    QStringList where;
    if (!file.isEmpty())
        where << file;
    if (slave)
        where << QStringLiteral("slave %1").arg(*slave);
    QString rowPart;
    if (!group.isEmpty())
        rowPart = group;
    if (row > 0)
        rowPart += (rowPart.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("row %1").arg(row);
    if (!rowPart.isEmpty())
        where << rowPart;
    if (!column.isEmpty())
        where << column;
    return (isError() ? QStringLiteral("error: ") : QStringLiteral("warning: ")) + where.join(QStringLiteral(", ")) +
           (where.isEmpty() ? QString() : QStringLiteral(": ")) + oneLine();
}

QString Problem::oneLine() const
{
    QString text = message;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.simplified();
}

QList<Problem> collectProblems(const AppState& state, bool* fileError)
{
    const ConfigRun run(state);
    return collectProblems(run, fileError);
}

QList<Problem> collectProblems(const ConfigRun& run, bool* fileError)
{
    const AppState& state = run.state();
    QList<Problem> out;
    if (fileError)
        *fileError = false;
    for (const ConfigCheck& c : configChecks(state.type())) {
        // The compile is tried where every check passed; after an error its
        // reason would mostly repeat it.
        if (c.name == QLatin1String("compile") && hasErrors(out))
            continue;
        c.visit(run, [&](const ConfigFailure& f) {
            Problem p = f.place;
            p.severity = Problem::Severity::Error;
            const bool unreadable = f.outcome.status == ConfigCheckOutcome::Status::FileError;
            p.message = unreadable ? f.outcome.error : f.outcome.result.message();
            if (unreadable && fileError)
                *fileError = true;
            // An unreadable network stops every table's check the same way: once is enough.
            const bool repeated = unreadable && std::any_of(out.begin(), out.end(), [&p](const Problem& q) {
                                      return q.message == p.message;
                                  });
            if (!repeated)
                out.append(p);
            return true;
        });
    }
    // The warnings about the slaves need the network; an unreadable one is
    // among the errors already.
    if (run.networkLoad().ok) {
        const QList<Device>& devices = run.network().Devices;
        mapWarnings(state, devices, out);
        receivedTwiceWarnings(state, devices, out);
        unsavedMappingWarning(state, devices, out);
    }
    settingsWarnings(state, out);
    certificateProblems(state, out);
    return out;
}

bool hasErrors(const QList<Problem>& problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return p.isError(); });
}

}  // namespace mapping
