#include "profibus/slavecanframes.h"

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
// A send frame whose identifier a frame of another slave already has.
constexpr int kSentTwiceOnBus = 1904;

}  // namespace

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

Result<void> checkCanFrames(const QList<Device>& devices)
{
    for (const Device& d : devices) {
        const QString where = LangText::text(kSlaveOfFrames).arg(d.ID);
        for (int send = 0; send < 2; ++send) {
            const TableSpec& spec = send ? canSendFramesSpec() : canReceiveFramesSpec();
            if (auto e = checkTable(spec, TableData{{canFrameRows(d, send)}}, CheckContext{})) {
                // The frame tables' message, after the slave.
                e->prefix = where + e->prefix;
                return *e;
            }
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
                        return Error::literalText(LangText::text(kByteNotNumber)
                                                     .arg(d.ID)
                                                     .arg(send ? LangText::text(1037) : LangText::text(990))
                                                     .arg(i + 1)
                                                     .arg(b + 1)
                                                     .arg(byteText.left(40)));
                    if (b >= dim)
                        continue;
                    const qint64 k = *assigned;
                    if (k > limit || k < 0)
                        return Error::literalText(LangText::text(kByteBeyondSlave)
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

Result<void> checkCanSenders(const QList<Device>& devices, int* slave)
{
    // The first sender of each identifier: its slave and frame.
    QHash<QPair<bool, qint64>, QPair<int, int>> senders;
    for (const Device& d : devices) {
        // Every slave's send frames go out on the one bus: a frame another
        // slave already sends would have two senders.
        const Rows sent = canFrameRows(d, true);
        for (int i = 0; i < sent.size(); ++i) {
            const auto key = canFrameIdentifier(sent[i]);
            if (!key)
                continue;
            const auto earlier = senders.constFind(*key);
            if (earlier != senders.constEnd() && earlier->first != d.ID) {
                if (slave)
                    *slave = d.ID;
                return Error::literalText(LangText::text(kSentTwiceOnBus)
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
    return {};
}

QList<CanFrameTwin> receivedTwice(const QList<Device>& devices)
{
    QList<CanFrameTwin> out;
    QHash<QPair<bool, qint64>, QPair<int, int>> first;
    for (const Device& d : devices) {
        const Rows rows = canFrameRows(d, false);
        for (int i = 0; i < rows.size(); ++i) {
            const auto key = canFrameIdentifier(rows[i]);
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
