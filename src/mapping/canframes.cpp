#include "mapping/canframes.h"

#include <QHash>

#include "app/langtext.h"
#include "app/texthelpers.h"

namespace mapping {

namespace {

// A used data byte names a slave byte beyond the slave's data.
constexpr int kByteBeyondSlave = 1883;
constexpr int kSlaveOfFrames = 1884;
// A data byte assignment that is no number: the frame is not compiled.
constexpr int kByteNotNumber = 1930;

// "CobID" as an integer: decimal or 0x hexadecimal, as the compiler reads it.
std::optional<qint64> cobId(const QString& text) { return parseConfigInteger(text); }

// A send frame whose identifier another send frame already has.
constexpr int kSentTwiceInTable = 1903;
constexpr int kSentTwiceOnBus = 1904;

// One identifier on the bus: its format (29 bits or not) and its number.
std::optional<QPair<bool, qint64>> identifierKey(const QStringList& frame)
{
    const auto id = cobId(frame.value(0));
    if (!id)
        return std::nullopt;
    return qMakePair(frame.value(1).trimmed().compare(canType29(), Qt::CaseInsensitive) == 0, *id);
}

// The send frame's identifier must differ from those of the frames above it.
std::optional<RowFailure> sentOnce(const RowView& row, const CheckContext& ctx)
{
    if (!ctx.table || ctx.table->groups.isEmpty())
        return std::nullopt;
    const auto key = identifierKey(row.cells());
    if (!key)
        return std::nullopt;
    const Rows& rows = ctx.table->groups.first();
    for (int r = 0; r < row.number() - 1 && r < rows.size(); ++r)
        if (identifierKey(rows[r]) == key)
            return RowFailure{kSentTwiceInTable, 0, {}, {}, {row.cell(0).trimmed(), QString::number(r + 1)}};
    return std::nullopt;
}

std::optional<RowFailure> checkType(const RowView& row, int text)
{
    // Only the two formats of the list: any other text names no frame format.
    const QString t = row.cell(1).trimmed();
    if (t.compare(canType11(), Qt::CaseInsensitive) == 0 || t.compare(canType29(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return RowFailure{text, 1, {}, {}};
}

std::optional<RowFailure> checkCobId(const RowView& row, int text11, int text29)
{
    const bool standard = row.cell(1).trimmed().compare(canType11(), Qt::CaseInsensitive) == 0;
    const auto v = cobId(row.cell(0));
    const qint64 max = standard ? 0x7FF : 0x1FFFFFFF;
    if (v && *v >= 0 && *v <= max)
        return std::nullopt;
    return RowFailure{standard ? text11 : text29, 0, {}, {}};
}

TableSpec frameSpec(bool send)
{
    TableSpec s;
    s.id = send ? QStringLiteral("can-send") : QStringLiteral("can-receive");
    s.fileName = QStringLiteral("Net_Profi.xml");
    s.root = QStringLiteral("NETWORK_PROFIBUS");
    s.embedded = true;
    s.table = send ? TableId::CanSendFrames : TableId::CanReceiveFrames;
    s.mapping = true;
    s.windowTitle = send ? 1037 : 990;
    s.title = send ? 1037 : 990;
    const int b = send ? 1039 : 992;
    s.buttons = {b, b + 1, b + 2, b + 3, b + 4, b + 5};
    Group g;
    g.rowCount = kMaxCanFrames;
    g.key = 0;
    g.errorRow = send ? 1052 : 1004;
    g.numberCaption = send ? 1045 : 998;
    // A frame whose CobID is 0 (or below) ends the frames taken back.
    g.stored = [](const QStringList& cells) { return cobId(cells.value(0)).value_or(0) > 0; };
    g.deleteQuestion = send ? 1058 : 1010;
    const int h = send ? 1046 : 999;  // header captions from "CobID" on
    Column cob{QStringLiteral("Cob_ID"), ColumnKind::Text, {}, h};
    cob.width = 90;
    Column type{QStringLiteral("Type_Cob"), ColumnKind::Choice, {}, h + 1};
    type.choices = {canType11(), canType29()};
    type.width = 130;
    Column dim{QStringLiteral("Dimension"), ColumnKind::Integer, {}, h + 2};
    dim.min = 1;
    dim.max = 8;
    dim.rangeText = send ? 1056 : 1008;
    dim.width = 80;
    Column mnemonic{QStringLiteral("Menmonic"), ColumnKind::Text, {}, send ? 1051 : 1003};
    mnemonic.width = 220;
    if (send) {
        Column mode{QStringLiteral("SendType"), ColumnKind::Choice, QStringLiteral("On Data Change"), 1049};
        mode.choices = {QStringLiteral("On Data Change"), QStringLiteral("On Timer")};
        mode.width = 130;
        Column timer{QStringLiteral("SendFrame"), ColumnKind::Integer, {}, 1050};
        timer.min = 0;
        timer.max = 10000000;
        timer.rangeText = 1057;
        timer.width = 90;
        g.columns = {cob, type, dim, mode, timer, mnemonic};
        g.checks = {CheckStep::custom([](const RowView& r, const CheckContext&) { return checkType(r, 1053); }),
                    CheckStep::custom([](const RowView& r, const CheckContext&) { return checkCobId(r, 1054, 1055); }),
                    CheckStep::custom(sentOnce), CheckStep::of(cansend::Dimension),
                    CheckStep::of(cansend::TimerSend)};
    } else {
        Column timeout{QStringLiteral("TimeOut"), ColumnKind::Integer, {}, 1002};
        timeout.min = 0;
        timeout.max = 10000000;
        timeout.rangeText = 1009;
        timeout.width = 90;
        g.columns = {cob, type, dim, timeout, mnemonic};
        g.checks = {CheckStep::custom([](const RowView& r, const CheckContext&) { return checkType(r, 1005); }),
                    CheckStep::custom([](const RowView& r, const CheckContext&) { return checkCobId(r, 1006, 1007); }),
                    CheckStep::of(canrec::Dimension), CheckStep::of(canrec::TimeOut)};
    }
    s.groups = {g};
    return s;
}

}  // namespace

QString canType11() { return QStringLiteral("2.0A (11 bits)"); }
QString canType29() { return QStringLiteral("2.0B (29 bits)"); }

const TableSpec& canReceiveFramesSpec()
{
    static const TableSpec spec = frameSpec(false);
    return spec;
}

const TableSpec& canSendFramesSpec()
{
    static const TableSpec spec = frameSpec(true);
    return spec;
}

std::optional<qint64> canFrameByte(const QString& text) { return parseConfigInteger(text); }

Rows canFrameRows(const Device& slave, bool send)
{
    Rows rows;
    if (send) {
        const int n = qBound(0, slave.Num_Send_Frames_CAN, kMaxCanFrames);
        for (int i = 0; i < n; ++i) {
            const TCAN_Send_Frame& f = slave.Def_Send_Frame_CAN[i];
            rows.append({f.Cob_ID, f.Type_Cob, f.Dimension, f.TypeSend, f.SendFrame, f.Menmonic});
        }
    } else {
        const int n = qBound(0, slave.Num_Rec_Frames_CAN, kMaxCanFrames);
        for (int i = 0; i < n; ++i) {
            const TCAN_Rec_Frame& f = slave.Def_Rec_Frame_CAN[i];
            rows.append({f.Cob_ID, f.Type_Cob, f.Dimension, f.TimeOut, f.Menmonic});
        }
    }
    return rows;
}

void applyCanFrameRows(Device& slave, bool send, const Rows& rows)
{
    const Group& g = (send ? canSendFramesSpec() : canReceiveFramesSpec()).groups.first();
    const int used = qMin(usedRows(g, rows), kMaxCanFrames);
    int n = 0;
    for (; n < used; ++n) {
        const QStringList& r = rows[n];
        const QString cob = r.value(0);
        if (send) {
            TCAN_Send_Frame& f = slave.Def_Send_Frame_CAN[n];
            f.Cob_ID = cob;
            f.Type_Cob = r.value(cansend::Type);
            f.Dimension = r.value(cansend::Dimension);
            f.TypeSend = r.value(cansend::SendType);
            f.SendFrame = r.value(cansend::TimerSend);
            f.Menmonic = r.value(cansend::Mnemonic);
        } else {
            TCAN_Rec_Frame& f = slave.Def_Rec_Frame_CAN[n];
            f.Cob_ID = cob;
            f.Type_Cob = r.value(canrec::Type);
            f.Dimension = r.value(canrec::Dimension);
            f.TimeOut = r.value(canrec::TimeOut);
            f.Menmonic = r.value(canrec::Mnemonic);
        }
    }
    (send ? slave.Num_Send_Frames_CAN : slave.Num_Rec_Frames_CAN) = n;
}

int canByteLimit(const Device& slave, bool send)
{
    if (slave.Mod_Conf_readed_from_Slave)
        return SlaveBytes::kMaxBytes;
    const SlaveBytes bytes = SlaveBytes::of(slave.ID, slave.Num_Inp, slave.Num_Out);
    return send ? bytes.numInp : bytes.numOut;
}

QStringList canByteChoices(const Device& slave, bool send)
{
    QStringList c{QStringLiteral("None")};
    const int n = canByteLimit(slave, send);
    for (int i = 1; i <= n; ++i)
        c.append(QString::number(i));
    return c;
}

CheckResult checkCanFrames(const QList<Device>& devices)
{
    for (const Device& d : devices) {
        const QString where = LangText::text(kSlaveOfFrames).arg(d.ID);
        for (int send = 0; send < 2; ++send) {
            const TableSpec& spec = send ? canSendFramesSpec() : canReceiveFramesSpec();
            if (const auto e = checkTable(spec, TableData{{canFrameRows(d, send)}}, CheckContext{}))
                return CheckResult::fail(e->text, e->suffix, where + LangText::text(e->prefix) + QString::number(e->row));
            const int limit = canByteLimit(d, send);
            const int n = qBound(0, send ? d.Num_Send_Frames_CAN : d.Num_Rec_Frames_CAN, kMaxCanFrames);
            for (int i = 0; i < n; ++i) {
                const QString dimText = send ? d.Def_Send_Frame_CAN[i].Dimension : d.Def_Rec_Frame_CAN[i].Dimension;
                const int dim = int(qBound(qint64(0), parseConfigInteger(dimText).value_or(0), qint64(8)));
                for (int b = 0; b < 8; ++b) {
                    const QString byteText = send ? d.Def_Send_Frame_CAN[i].Def_Byte[b] : d.Def_Rec_Frame_CAN[i].Def_Byte[b];
                    const auto assigned = canFrameByte(byteText);
                    // The compile reads all eight assignments, used or not.
                    if (!assigned)
                        return CheckResult::fail(LangText::kSize, QString(),
                                                 LangText::text(kByteNotNumber)
                                                     .arg(d.ID)
                                                     .arg(send ? LangText::text(1037) : LangText::text(990))
                                                     .arg(i + 1)
                                                     .arg(b + 1)
                                                     .arg(byteText.left(40)));
                    if (b >= dim)
                        continue;
                    const qint64 k = *assigned;
                    if (k > limit || k < 0)
                        return CheckResult::fail(LangText::kSize, QString(),
                                                 LangText::text(kByteBeyondSlave)
                                                     .arg(d.ID)
                                                     .arg(send ? LangText::text(1037) : LangText::text(990))
                                                     .arg(i + 1)
                                                     .arg(b + 1)
                                                     .arg(k)
                                                     .arg(limit));
                }
            }
        }
    }
    return checkCanSenders(devices);
}

CheckResult checkCanSenders(const QList<Device>& devices, int* slave)
{
    // The first sender of each identifier: its slave and frame.
    QHash<QPair<bool, qint64>, QPair<int, int>> senders;
    for (const Device& d : devices) {
        // Every slave's send frames go out on the one bus: a frame another
        // slave already sends would have two senders.
        const Rows sent = canFrameRows(d, true);
        for (int i = 0; i < sent.size(); ++i) {
            const auto key = identifierKey(sent[i]);
            if (!key)
                continue;
            const auto earlier = senders.constFind(*key);
            if (earlier != senders.constEnd() && earlier->first != d.ID) {
                if (slave)
                    *slave = d.ID;
                return CheckResult::failText(LangText::text(kSentTwiceOnBus)
                                                 .arg(d.ID)
                                                 .arg(LangText::text(1037))
                                                 .arg(i + 1)
                                                 .arg(sent[i].value(0).trimmed())
                                                 .arg(earlier->first)
                                                 .arg(earlier->second));
            }
            if (earlier == senders.constEnd())
                senders.insert(*key, {d.ID, i + 1});
        }
    }
    return CheckResult::pass();
}

QList<CanFrameTwin> receivedTwice(const QList<Device>& devices)
{
    QList<CanFrameTwin> out;
    QHash<QPair<bool, qint64>, QPair<int, int>> first;
    for (const Device& d : devices) {
        const Rows rows = canFrameRows(d, false);
        for (int i = 0; i < rows.size(); ++i) {
            const auto key = identifierKey(rows[i]);
            if (!key)
                continue;
            const auto earlier = first.constFind(*key);
            if (earlier == first.constEnd())
                first.insert(*key, {d.ID, i + 1});
            else
                out.append({earlier->first, earlier->second, d.ID, i + 1, rows[i].value(0).trimmed()});
        }
    }
    return out;
}

}  // namespace mapping
