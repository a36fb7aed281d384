#include "mapping/canframes.h"

#include "app/texthelpers.h"
#include "mapping/tableengine.h"

namespace mapping {

namespace {

// "CobID" as an integer: decimal or 0x hexadecimal, as the compiler reads it.
std::optional<qint64> cobId(const QString& text) { return parseConfigInteger(text); }

// A send frame whose identifier another send frame already has.
constexpr int kSentTwiceInTable = 1903;

// The send frame's identifier must differ from those of the frames above it.
std::optional<Error> sentOnce(const RowView& row, const CheckContext& ctx)
{
    if (!ctx.table || ctx.table->groups.isEmpty())
        return std::nullopt;
    const auto key = canFrameIdentifier(row.cells());
    if (!key)
        return std::nullopt;
    const Rows& rows = ctx.table->groups.first();
    for (int r = 0; r < row.number() - 1 && r < rows.size(); ++r)
        if (canFrameIdentifier(rows[r]) == key)
            return row.failure(kSentTwiceInTable, 0, {}, {row.cell(0).trimmed(), QString::number(r + 1)});
    return std::nullopt;
}

std::optional<Error> checkType(const RowView& row, int text)
{
    // Only the two formats of the list: any other text names no frame format.
    const QString t = row.cell(1).trimmed();
    if (t.compare(canType11(), Qt::CaseInsensitive) == 0 || t.compare(canType29(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return row.failure(text, 1);
}

std::optional<Error> checkCobId(const RowView& row, int text11, int text29)
{
    const bool standard = row.cell(1).trimmed().compare(canType11(), Qt::CaseInsensitive) == 0;
    const auto v = cobId(row.cell(0));
    const qint64 max = standard ? 0x7FF : 0x1FFFFFFF;
    if (v && *v >= 0 && *v <= max)
        return std::nullopt;
    return row.failure(standard ? text11 : text29, 0);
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

// This text is both what the list offers and what stored Type_Cob values are compared with, so
// changing it would make checkType refuse frames saved with the old one.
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

std::optional<QPair<bool, qint64>> canFrameIdentifier(const QStringList& frame)
{
    const auto id = cobId(frame.value(0));
    if (!id)
        return std::nullopt;
    return qMakePair(frame.value(1).trimmed().compare(canType29(), Qt::CaseInsensitive) == 0, *id);
}

}  // namespace mapping
