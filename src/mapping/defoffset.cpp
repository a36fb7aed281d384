#include "mapping/defoffset.h"

#include <QHash>

#include "app/langtext.h"
#include "app/texthelpers.h"
#include "mapping/tableengine.h"
#include "xml/xmltree.h"

namespace mapping {

namespace {

const QString kNone = QStringLiteral("None");

// Texts of the offsets beyond the ones of the dialog's captions.
constexpr int kOutsideInput = 1876;
constexpr int kOutsideOutput = 1877;
constexpr int kChangesHeading = 1878;
constexpr int kDroppedSlave = 1879;
constexpr int kInputCountChanged = 1880;
constexpr int kOutputCountChanged = 1881;
constexpr int kChangesFooter = 1882;

// A stored position as the dialog shows it: a number or "None".
QString shownPosition(const QString& text)
{
    // Negative numbers and text that is no integer both become "None"; other numbers are rewritten
    // in plain decimal, which the toInt calls of fillPositions can read.
    const auto v = offsetPosition(text);
    return v && *v >= 0 ? QString::number(*v) : kNone;
}

}  // namespace

// A negative number is returned as it is, so callers have to test the sign or the range
// themselves.
std::optional<qint64> offsetPosition(const QString& text) { return parseConfigInteger(text); }

const TableSpec& defOffsetSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("defoffset");
        s.fileName = QStringLiteral("DefOffset.xml");
        s.root = QStringLiteral("Define_Offset");
        s.repeat = QStringLiteral("Nodo_DNET");
        s.table = TableId::DefOffset;
        s.editedIn = Step::DefineOffset;
        s.mapping = true;
        s.windowTitle = 118;
        s.title = 119;
        s.buttons = {133, 134};
        Column offset{QStringLiteral("Offset"), ColumnKind::Choice, kNone, 128};
        offset.width = 90;
        Column mnemonic{QStringLiteral("Mnemonic"), ColumnKind::Text, {}, 129};
        mnemonic.width = 260;
        Group in;
        in.element = QStringLiteral("ByteIN");
        in.caption = 125;
        in.rowCount = 244;
        in.key = defoffset::Offset;
        in.columns = {offset, mnemonic};
        in.checked = [](const RowView&) { return false; };  // checked across slaves by Check_Data
        // Row k is byte k−1 of the slave; a byte with a position is passed.
        auto uses = [](SlaveData data) {
            return [data](const RowView& row, const CheckContext& ctx) -> QList<ByteUse> {
                const auto position = offsetPosition(row.cell(defoffset::Offset));
                if (!ctx.slave || !position || *position < 0)
                    return {};
                return ByteUse::span(ctx.slave->id, data, row.number() - 1, 1);
            };
        };
        in.uses = uses(SlaveData::Input);
        Group out = in;
        out.uses = uses(SlaveData::Output);
        out.element = QStringLiteral("ByteOUT");
        out.caption = 126;
        out.columns[0].caption = 131;
        out.columns[1].caption = 132;
        s.groups = {in, out};
        return s;
    }();
    return spec;
}

void readArraySizes(const config::Configuration& configuration, int& maxIn, int& maxOut)
{
    const OffsetProfile& offsets = converterProfile(configuration.type()).offsets;
    maxIn = maxOut = offsets.entries;
    const Result<xmlio::TreeDocument> l = configuration.file(QStringLiteral("pargen.xml"));
    if (!l)
        return;
    const auto in = parseConfigInteger(xmlio::childText(l->root, QString::fromLatin1(offsets.inputKey)));
    const auto out = parseConfigInteger(xmlio::childText(l->root, QString::fromLatin1(offsets.outputKey)));
    if (in)
        maxIn = int(qBound(qint64(0), *in, qint64(512)));
    if (out)
        maxOut = int(qBound(qint64(0), *out, qint64(512)));
}

Result<void> fillPositions(DefOffsetData& data, int slave, bool output, int first, int last)
{
    // "The positions %1 to %2 cannot be given: position %3 is already used by
    // slave %4, byte %5." / "… the array has %3 positions (0 to %4)."
    constexpr int kTaken = 2055, kPastArray = 2056;
    if (slave < 0 || slave >= data.slaves.size())
        return {};
    const TSlave_DN& s = data.slaves[slave];
    const int count = output ? s.ByteOUT : s.ByteIN;
    first = qMax(0, first);
    last = qMin(last, count - 1);
    if (first > last)
        return {};
    const int size = output ? data.maxOut : data.maxIn;
    const int n = last - first + 1;
    // Who uses each position now, the bytes being filled aside.
    // Positions as the check and the compile read them (offsetPosition).
    QHash<qint64, QPair<int, int>> used;  // position → (slave ID, byte)
    for (int i = 0; i < data.slaves.size(); ++i) {
        const TSlave_DN& other = data.slaves[i];
        const QStringList& positions = output ? other.SL_ByteOUT : other.SL_ByteIN;
        for (int b = 0; b < positions.size(); ++b) {
            if (i == slave && b >= first && b <= last)
                continue;
            const std::optional<qint64> p = offsetPosition(positions[b]);
            if (p && !used.contains(*p))
                used.insert(*p, {other.ID, b});
        }
    }
    const std::optional<qint64> chosen = offsetPosition((output ? s.SL_ByteOUT : s.SL_ByteIN).value(first));
    qint64 start = chosen.value_or(-1);
    if (!chosen) {
        // The first position where the whole run is free (or the first free one).
        for (int p = 0; p + n <= size && start < 0; ++p) {
            bool free = true;
            for (int k = p; k < p + n && free; ++k)
                free = !used.contains(k);
            if (free)
                start = p;
        }
        if (start < 0) {
            start = 0;
            while (used.contains(start))
                ++start;
        }
    }
    for (qint64 k = start; k < start + n; ++k) {
        if (k >= size)
            return Error::literalText(LangText::text(kPastArray).arg(start).arg(start + n - 1).arg(size).arg(size - 1));
        if (used.contains(k))
            return Error::literalText(
                LangText::text(kTaken).arg(start).arg(start + n - 1).arg(k).arg(used[k].first).arg(used[k].second));
    }
    QStringList& positions = output ? data.slaves[slave].SL_ByteOUT : data.slaves[slave].SL_ByteIN;
    for (int b = first; b <= last; ++b)
        positions[b] = QString::number(start + b - first);
    return {};
}

QStringList positionChoices(int size)
{
    // Positions count from 0: size 3 offers "None", 0, 1 and 2, and size 0 only "None".
    QStringList c{kNone};
    for (int i = 0; i < size; ++i)
        c.append(QString::number(i));
    return c;
}

Result<void> writeDefOffset(const config::Configuration& configuration, const DefOffsetData& data)
{
    return configuration.write(defOffsetSpec().fileName, defOffsetBytes(data));
}

Result<DefOffsetData> openDefOffset(const config::Configuration& configuration)
{
    DefOffsetData data;
    readArraySizes(configuration, data.maxIn, data.maxOut);

    const Result<xmlio::TreeDocument> net = configuration.file(QStringLiteral("Net_Profi.xml"));
    if (!net && net.error().kind != ErrorKind::Missing)
        return net.error();
    if (net) {
        for (const xmlio::Element& d : xmlio::children(net->root)) {
            TSlave_DN s;
            s.ID = int(parseConfigInteger(xmlio::childText(d, QStringLiteral("ID"))).value_or(0));
            s.ByteIN = int(qBound(qint64(0), parseConfigInteger(xmlio::childText(d, QStringLiteral("Num_Inp"))).value_or(0), qint64(244)));
            s.ByteOUT = int(qBound(qint64(0), parseConfigInteger(xmlio::childText(d, QStringLiteral("Num_Out"))).value_or(0), qint64(244)));
            s.model = xmlio::childText(d, QStringLiteral("Model_N"));
            for (int i = 0; i < s.ByteIN; ++i) {
                s.SL_ByteIN.append(kNone);
                s.SL_ByteIN_M.append(QString());
            }
            for (int i = 0; i < s.ByteOUT; ++i) {
                s.SL_ByteOUT.append(kNone);
                s.SL_ByteOUT_M.append(QString());
            }
            data.slaves.append(s);
        }
    }

    const TableSpec& spec = defOffsetSpec();
    const Result<xmlio::TreeDocument> stored = configuration.file(spec.fileName);
    if (!stored && stored.error().kind != ErrorKind::Missing)
        return stored.error();
    if (!stored)
        return data;
    const QList<TableData> nodes = nestedFrom(spec, stored->root);
    for (int k = 0; k < nodes.size(); ++k) {
        if (k >= data.slaves.size()) {
            data.changes.append(LangText::text(kDroppedSlave).arg(k + 1));
            continue;
        }
        TSlave_DN& s = data.slaves[k];
        const Rows& in = nodes[k].groups.value(defoffsetgroup::ByteIN);
        const Rows& out = nodes[k].groups.value(defoffsetgroup::ByteOUT);
        for (int i = 0; i < s.ByteIN && i < in.size(); ++i) {
            s.SL_ByteIN[i] = shownPosition(in[i].value(defoffset::Offset));
            s.SL_ByteIN_M[i] = in[i].value(defoffset::Mnemonic);
        }
        for (int i = 0; i < s.ByteOUT && i < out.size(); ++i) {
            s.SL_ByteOUT[i] = shownPosition(out[i].value(defoffset::Offset));
            s.SL_ByteOUT_M[i] = out[i].value(defoffset::Mnemonic);
        }
        if (in.size() != s.ByteIN)
            data.changes.append(LangText::text(kInputCountChanged).arg(k + 1).arg(s.ID).arg(in.size()).arg(s.ByteIN));
        if (out.size() != s.ByteOUT)
            data.changes.append(LangText::text(kOutputCountChanged).arg(k + 1).arg(s.ID).arg(out.size()).arg(s.ByteOUT));
    }
    if (!data.changes.isEmpty()) {
        data.changes.prepend(LangText::text(kChangesHeading));
        data.changes.append(LangText::text(kChangesFooter));
    }
    return data;
}

void visitOffsetFailures(ConverterType type, const DefOffsetData& data,
                         const std::function<bool(Error, int slave)>& sink)
{
    visitOffsetFailuresAt(type, data, [&sink](Error r, const OffsetAt& at) { return sink(std::move(r), at.id); });
}

void visitOffsetFailuresAt(ConverterType type, const DefOffsetData& data,
                           const std::function<bool(Error, const OffsetAt&)>& sink)
{
    const OffsetProfile& offsets = converterProfile(type).offsets;
    for (int pass = 0; pass < 2; ++pass) {
        const bool input = pass == 0;
        const int size = input ? data.maxIn : data.maxOut;
        QHash<qint64, QPair<int, int>> used;  // position -> (slave ID, byte)
        for (int i = 0; i < data.slaves.size(); ++i) {
            const TSlave_DN& s = data.slaves[i];
            const QStringList& list = input ? s.SL_ByteIN : s.SL_ByteOUT;
            for (int b = 0; b < list.size(); ++b) {
                const OffsetAt at{s.ID, i, !input, b};
                const auto pos = offsetPosition(list[b]);
                if (!pos)
                    continue;  // "None": the byte is not passed
                if (*pos < 0 || *pos >= size) {
                    // The text carries its values: it travels whole, before an empty entry.
                    if (!sink(Error::of(LangText::kSize, QString(),
                                                LangText::text(input ? kOutsideInput : kOutsideOutput)
                                                    .arg(s.ID)
                                                    .arg(b)
                                                    .arg(*pos)
                                                    .arg(size)
                                                    .arg(size - 1)),
                              at))
                        return;
                    continue;
                }
                if (used.contains(*pos)) {
                    const QPair<int, int> first = used.value(*pos);
                    const int text = offsets.usedTwiceTexts[input ? 0 : 1];
                    const QString where = QStringLiteral("\n\r(") + LangText::text(143) + QString::number(first.first) +
                                          LangText::text(144) + QString::number(first.second) +
                                          LangText::text(145) + QString::number(s.ID) + LangText::text(146) +
                                          QString::number(b) + QStringLiteral(")");
                    if (!sink(Error::of(text, where), at))
                        return;
                    continue;
                }
                used.insert(*pos, {s.ID, b});
            }
        }
    }
}

Result<void> Check_Data(ConverterType type, const DefOffsetData& data)
{
    Result<void> first;
    visitOffsetFailures(type, data, [&first](Error r, int) {
        first = std::move(r);
        return false;
    });
    return first;
}

// Writes one node per slave in list order, which openDefOffset relies on when it pairs them again.
// Groups and cells must follow the order declared in defOffsetSpec: input before output, position
// before mnemonic. The position lists set the row count, and a missing mnemonic becomes empty
// text.
QByteArray defOffsetBytes(const DefOffsetData& data)
{
    QList<TableData> nodes;
    for (const TSlave_DN& s : data.slaves) {
        TableData d;
        Rows in, out;
        for (int i = 0; i < s.SL_ByteIN.size(); ++i)
            in.append({s.SL_ByteIN[i], s.SL_ByteIN_M.value(i)});
        for (int i = 0; i < s.SL_ByteOUT.size(); ++i)
            out.append({s.SL_ByteOUT[i], s.SL_ByteOUT_M.value(i)});
        d.groups = {in, out};
        nodes.append(d);
    }
    return writeNested(defOffsetSpec(), nodes);
}

}  // namespace mapping
