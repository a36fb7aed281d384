#include "compiler/offsetmap.h"

#include <QTextStream>

#include "compiler/configxml.h"
#include "compiler/sections.h"
#include "compiler/sectionrows.h"
#include "mapping/defoffset.h"
#include "xml/xmldoc.h"

namespace bank {

int offsetMapLimit(ConverterType type) { return converterProfile(type).offsets.entries; }

QByteArray buildOffsetMap(const ConfigXml& defOffset, ConverterType type, const QList<ConfiguredSlave>& slaves)
{
    QByteArray map(kOffsetMapSize, char(0xFF));
    if (!defOffset.exists())
        return map;
    const int limit = offsetMapLimit(type);
    const mapping::TableSpec& spec = mapping::defOffsetSpec();
    // Every child of the root counts as a slave, by position, whatever its name.
    const QList<xmlio::Element> nodes = xmlio::children(defOffset.root());
    for (int i = 0; i < nodes.size() && i < slaves.size(); ++i) {
        const ConfiguredSlave& slave = slaves.at(i);
        // Row j stands for byte j of the slave's data; rows beyond `count`, the slave's own input
        // or output size, are ignored.
        const auto mapBytes = [&](int group, int count, int base) {
            const QList<xmlio::Element> rows = groupRows(spec, group, nodes.at(i));
            for (int j = 0; j < rows.size() && j < count; ++j) {
                // "None" and anything else that is not a number map nothing.
                const RowReader row(spec, group, j, rows.at(j));
                const qint64 offset = mapping::offsetPosition(row.text(mapping::defoffset::Offset)).value_or(-1);
                // The limit also keeps the maps apart: the highest input entry, 499, ends at byte
                // 999, below the output map at 1024.
                if (offset < 0 || offset >= limit)
                    continue;
                // Slave 5 with output row 3 at offset 10 sets bytes 1044 and 1045 to 5 and 3. A
                // later row with the same offset overwrites the pair.
                map[base + 2 * int(offset)] = char(slave.id & 0xFF);
                map[base + 2 * int(offset) + 1] = char(j & 0xFF);
            }
        };
        mapBytes(mapping::defoffsetgroup::ByteIN, slave.numInp, 0);
        mapBytes(mapping::defoffsetgroup::ByteOUT, slave.numOut, kOffsetOutputMap);
    }
    return map;
}

QString dumpOffsetMap(const QByteArray& bytes, int offset, ConverterType type)
{
    QString out;
    QTextStream s(&out);
    const int limit = offsetMapLimit(type);
    s << "Offset map at file offset " << offset << " (" << limit << " entries per map, 0xFF 0xFF = unmapped)\n";
    if (bytes.size() - offset != kOffsetMapSize)
        s << "  warning: the map is " << bytes.size() - offset << " bytes long, expected " << kOffsetMapSize << "\n";
    for (int m = 0; m < 2; ++m) {
        const int base = offset + (m == 0 ? 0 : kOffsetOutputMap);
        s << (m == 0 ? "  input map (converter input byte <- slave input byte):\n"
                     : "  output map (converter output byte -> slave output byte):\n");
        int used = 0;
        // Scans all 512 slots a 1024-byte map can hold, not just those under the limit, so entries
        // past it show up with a note.
        for (int k = 0; k < 512; ++k) {
            const int at = base + 2 * k;
            if (at + 1 >= bytes.size())
                break;
            const quint8 id = quint8(bytes.at(at));
            const quint8 idx = quint8(bytes.at(at + 1));
            if (id == 0xFF && idx == 0xFF)
                continue;
            ++used;
            s << QStringLiteral("    %1  byte %2 = slave %3, byte %4%5\n")
                     .arg(at - offset, 4)
                     .arg(k, 3)
                     .arg(id)
                     .arg(idx)
                     .arg(k >= limit ? QStringLiteral("  (beyond the limit)") : QString());
        }
        if (used == 0)
            s << "    (no entries)\n";
    }
    return out;
}

const SectionEntry& offsetMapSection()
{
    static const SectionEntry e{
        Section::OffsetMap, "offset map", 0,
        [](SectionBuild& b) {
            const QList<ConfiguredSlave> slaves = b.slaves();
            b.put(Section::OffsetMap, buildOffsetMap(ConfigXml::open(b.configuration, QStringLiteral("DefOffset.xml")),
                                                     b.profile.type(), slaves));
        },
        [](const SectionPlace& p) { return dumpOffsetMap(p.bytes, p.offset, p.profile.type()); }};
    return e;
}

}  // namespace bank
