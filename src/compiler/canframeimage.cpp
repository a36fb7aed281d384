#include "compiler/canframeimage.h"

#include <QTextStream>

#include <optional>

#include "compiler/bytebuffer.h"
#include "compiler/configxml.h"
#include "compiler/sectionrows.h"
#include "compiler/sections.h"
#include "mapping/canframes.h"
#include "xml/xmldoc.h"

namespace bank {

namespace {

struct FrameList {
    const char* count;
    const char* list;
    bool send;
};
// Receive stands before send, which fixes the order of the records within each slave.
constexpr FrameList kLists[2] = {{"Num_Rec_Frames_CAN", "Def_Rec_Frames_CAN", false},
                                 {"Num_Send_Frames_CAN", "Def_Send_Frames_CAN", true}};

// The first `count` children of the list element.
QList<xmlio::Element> frames(const xmlio::Element& device, const FrameList& l)
{
    const qint64 count = ConfigXml::intOr(device, QString::fromLatin1(l.count), 0);
    QList<xmlio::Element> all = xmlio::children(xmlio::child(device, QString::fromLatin1(l.list)));
    // The count element rules over the list: with 3 children, a count of 2 gives the first 2, a
    // count of 5 gives all 3, and 0 or less gives none.
    if (count <= 0)
        return {};
    if (count < all.size())
        all = all.mid(0, int(count));
    return all;
}

// A missing element and a text that is no integer both give no value, so callers need only one
// test.
std::optional<qint64> number(const xmlio::Element& frame, const char* name)
{
    const xmlio::Element e = xmlio::child(frame, QString::fromLatin1(name));
    if (e.isNull())
        return std::nullopt;
    return parseInteger(e.text());
}

// The record of one frame; none when an element it needs is missing or not a
// number (the frame is then left out).
std::optional<QByteArray> frameRecord(const xmlio::Element& frame, quint8 slaveId, bool send)
{
    const auto cob = number(frame, "Cob_ID");
    const auto dim = number(frame, "Dimension");
    if (!cob || !dim)
        return std::nullopt;
    Record r(kCanFrameRecordSize);
    quint32 id = quint32(*cob);
    // Bit 31 marks a 29-bit identifier: 0x18FF0001 is stored as 0x98FF0001. The dump tests the
    // same bit and masks it off before printing.
    if (xmlio::childText(frame, QStringLiteral("Type_Cob")).trimmed() == QLatin1String("2.0B (29 bits)"))
        id += 0x80000000u;
    r.u32(0, id);
    // The direction decides which word is filled: send frames put their period at offset 4,
    // receive frames their time-out at offset 8.
    if (send) {
        const xmlio::Element typeEl = xmlio::child(frame, QStringLiteral("SendType"));
        // A missing SendType counts as sending on data change, stored as period 0. With any other
        // text SendFrame becomes mandatory, and the frame is dropped without it.
        const QString sendType = typeEl.isNull() ? QStringLiteral("On Data Change") : typeEl.text();
        if (sendType.trimmed().toUpper() == QLatin1String("ON DATA CHANGE")) {
            r.u32(4, 0);
        } else {
            const auto period = number(frame, "SendFrame");
            if (!period)
                return std::nullopt;
            r.u32(4, quint32(*period));
        }
    } else {
        const auto timeout = number(frame, "TimeOut");
        if (!timeout)
            return std::nullopt;
        r.u32(8, quint32(*timeout));
    }
    r.u8(12, slaveId);
    r.u8(13, send ? 1 : 0);
    r.u8(14, quint32(*dim));
    // DefByte1 to DefByte8 go to offsets 16 to 23. The values are 1-based in the XML and 0-based
    // in the record, so 5 is stored as 4; a missing element or a 0 becomes 0xFF, the mark for an
    // unused byte.
    for (int n = 1; n <= 8; ++n) {
        const xmlio::Element e = xmlio::child(frame, QStringLiteral("DefByte%1").arg(n));
        quint32 v = 0xFF;
        if (!e.isNull()) {
            const auto k = mapping::canFrameByte(e.text());
            if (!k)
                return std::nullopt;
            if (*k != 0)
                v = quint32(*k - 1) & 0xFF;
        }
        r.u8(15 + n, v);
    }
    return r.bytes();
}

}  // namespace

quint32 countCanFrames(const ConfigXml& netProfi)
{
    if (!netProfi.exists())
        return 0;
    quint32 n = 0;
    for (const xmlio::Element& dev : xmlio::children(netProfi.root()))
        for (const FrameList& l : kLists)
            n += quint32(frames(dev, l).size());
    return n;
}

QByteArray buildCanFrameImage(const ConfigXml& netProfi)
{
    QByteArray image;
    image.reserve(kCanFrameImageSize);
    int used = 0;
    if (netProfi.exists()) {
        const QList<xmlio::Element> devices = xmlio::children(netProfi.root());
        for (int d = 0; d < devices.size(); ++d) {
            const xmlio::Element& dev = devices.at(d);
            // Only the low byte of the ID fits the record, so an ID of 300 would be stored as 44.
            const quint8 id = quint8(ConfigXml::intOr(dev, QStringLiteral("ID"), 0) & 0xFF);
            for (const FrameList& l : kLists) {
                const QList<xmlio::Element> list = frames(dev, l);
                for (int f = 0; f < list.size(); ++f) {
                    const auto rec = frameRecord(list.at(f), id, l.send);
                    // A frame left out takes up no record, which keeps the used records
                    // contiguous; it still counts in the frame number of the error text below.
                    if (!rec)
                        continue;
                    // Tested only once a record exists, so frames that are left out cannot trigger
                    // the limit. It must come before the append, or the padding size below could
                    // turn negative.
                    if (used >= kCanFrameRecords)
                        failLimit(QStringLiteral("Net_Profi.xml, slave element %1 (ID %2), %3 frame %4")
                                      .arg(d + 1)
                                      .arg(id)
                                      .arg(l.send ? QStringLiteral("send") : QStringLiteral("receive"))
                                      .arg(f + 1),
                                  QStringLiteral("CAN frame table"), kCanFrameRecords, QStringLiteral("frames"));
                    image += *rec;
                    ++used;
                }
            }
        }
    }
    // Pads to the fixed size: 3 records take 96 bytes, so 32672 zero bytes follow.
    image.append(QByteArray(kCanFrameImageSize - image.size(), '\0'));
    return image;
}

const SectionEntry& canFrameImageSection()
{
    static const SectionEntry e{
        Section::CanFrameImage, "CAN frame image", 0,
        [](SectionBuild& b) { b.put(Section::CanFrameImage, buildCanFrameImage(b.netProfi)); },
        [](const SectionPlace& p) { return dumpCanFrameImage(p.bytes, p.offset); }};
    return e;
}

QString dumpCanFrameImage(const QByteArray& bytes, int offset)
{
    QString out;
    QTextStream s(&out);
    s << "CAN frame image at file offset " << offset << ", " << kCanFrameRecords << " records of 32 bytes\n";
    // A wrong length is only reported; the loop below still decodes every complete record it
    // finds.
    if (bytes.size() - offset != kCanFrameImageSize)
        s << "  warning: the image is " << bytes.size() - offset << " bytes long, expected " << kCanFrameImageSize
          << "\n";
    const QByteArray empty(kCanFrameRecordSize, '\0');
    int used = 0;
    for (int i = 0; i < kCanFrameRecords; ++i) {
        const int at = offset + i * kCanFrameRecordSize;
        const QByteArray rec = bytes.mid(at, kCanFrameRecordSize);
        // Zero padding and records cut off by the end of the data are passed over, while i keeps
        // counting, so the printed number is the position in the table.
        if (rec.size() < kCanFrameRecordSize || rec == empty)
            continue;
        ++used;
        const quint32 cob = readLe(rec, 0, 4);
        QStringList map;
        for (int n = 0; n < 8; ++n) {
            const quint32 b = readLe(rec, 16 + n, 1);
            map << (b == 0xFF ? QStringLiteral("-") : QString::number(b));
        }
        // Byte 13 tells which of the two time words has a meaning, the period at offset 4 or the
        // time-out at offset 8.
        const bool send = readLe(rec, 13, 1) == 1;
        s << QStringLiteral("  record %1 (offset %2): %3 frame, COB-ID 0x%4 (%5), %6, slave %7, %8 byte(s), "
                            "slave bytes (0-based) %9\n")
                 .arg(i)
                 .arg(at - offset)
                 .arg(send ? QStringLiteral("send") : QStringLiteral("receive"))
                 .arg(cob & 0x7FFFFFFF, 0, 16)
                 .arg((cob & 0x80000000u) ? QStringLiteral("2.0B, 29 bits") : QStringLiteral("2.0A, 11 bits"))
                 .arg(send ? (readLe(rec, 4, 4) == 0 ? QStringLiteral("sent on data change")
                                                     : QStringLiteral("sent every %1 ms").arg(readLe(rec, 4, 4)))
                           : QStringLiteral("time-out %1 ms").arg(readLe(rec, 8, 4)))
                 .arg(readLe(rec, 12, 1))
                 .arg(readLe(rec, 14, 1))
                 .arg(map.join(QLatin1Char(' ')));
    }
    s << "  " << used << " record(s) in use\n";
    return out;
}

}  // namespace bank
