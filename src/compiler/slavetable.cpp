#include "compiler/slavetable.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <array>
#include <climits>

#include "app/texthelpers.h"
#include "compiler/bytebuffer.h"
#include "compiler/configxml.h"
#include "compiler/sections.h"
#include "profibus/gsdcopy.h"
#include "xml/xmldoc.h"

namespace bank {

namespace {

// Module references below this value are looked up in the GSD file; from this value up, the
// configuration bytes come from the module element itself.
constexpr qint64 kHandTypedReference = 0x0FFFFFFF;
// With the 7 fixed header bytes in front, 237 typed bytes give a telegram of 244 bytes.
constexpr int kMaxManualBytes = 237;
constexpr int kBufferCapacity = 100000;

// prmData begins with 7 header bytes, and user and module parameters follow. The three addresses
// stay 0 until serialize() knows the lengths of all records before them. The default kind marks an
// address without a station.
struct SlaveRecord {  // one address of the table while it is built
    quint8 kind = NoStation;
    quint8 options = 0;
    quint16 timeout = 0;
    quint16 minSlaveInterval = 0;
    bool exist = false;
    quint16 identNum = 0;
    quint8 maxPrmLen = 0;
    QByteArray prmData;
    QByteArray confMod;
    quint8 numDataInp = 0;
    quint32 prmAddress = 0, confAddress = 0, dataAddress = 0;
};

QString where(int index, qint64 id)
{
    // An id below 0 means the ID is not known yet, so only the position is named, counted from 1:
    // index 0 gives "slave element 1".
    return id < 0 ? QStringLiteral("slave element %1").arg(index + 1)
                  : QStringLiteral("slave element %1 (ID %2)").arg(index + 1).arg(id);
}


// Values of the child elements of `list`, by position; a value that is not a
// number gives 0.
QList<quint8> lenientBytes(const xmlio::Element& list, int max)
{
    // Reads at most `max` children and ignores the rest. The result can be shorter than `max`, so
    // callers fill up with 0 themselves. Values are cut to their low byte: 300 becomes 44.
    QList<quint8> out;
    for (const xmlio::Element& e : xmlio::children(list)) {
        if (out.size() >= max)
            break;
        out << quint8(parseInteger(e.text()).value_or(0) & 0xFF);
    }
    return out;
}

[[noreturn]] void tooLong(const QString& place, const char* what, qint64 length)
{
    throw Error::literalText(QStringLiteral("Net_Profi.xml, %1: the %2 would be %3 bytes long; PROFIBUS allows at most %4")
                             .arg(place, QString::fromLatin1(what))
                             .arg(length)
                             .arg(kMaxTelegram));
}

class Builder {
public:
    Builder(const config::Configuration& configuration, const ConfigXml& net, quint8 master, const GsdLoader& gsd)
        : configuration_(configuration), configDir_(configuration.dir()), net_(net), type_(configuration.type()),
          profile_(converterProfile(type_)), master_(master), gsd_(gsd ? gsd : gsdLoader(configuration))
    {
    }

    // Throws the Error of a slave the table cannot hold.
    SlaveTable run()
    {
        SlaveTable r;
        for (int a = 0; a < kSlaveEntries; ++a)
            records_[a].kind = (a == master_) ? MasterStation : NoStation;
        readOptions();
        readNetwork(r.slaves);
        r.bytes = serialize();
        return r;
    }

private:
    void readOptions()
    {
        const ConfigXml opt = ConfigXml::open(configuration_, QStringLiteral("Profi_Opt.xml"));
        const xmlio::Element wd = xmlio::child(opt.root(), QStringLiteral("WD_Time"));
        // A missing WD_Fact1 gives 30 and a missing WD_Fact2 gives 10; only the low byte is kept
        // because each factor takes one byte of the telegram.
        wdFact1_ = quint8(ConfigXml::intOr(wd, QStringLiteral("WD_Fact1"), 30) & 0xFF);
        wdFact2_ = quint8(ConfigXml::intOr(wd, QStringLiteral("WD_Fact2"), 10) & 0xFF);
    }

    void readNetwork(QList<ConfiguredSlave>& slaves)
    {
        const ConfigXml& net = net_;
        // Without a network file the table is still built, with the master as its only station.
        if (!net.exists())
            return;
        const QList<xmlio::Element> devices = xmlio::children(net.root());
        for (int i = 0; i < devices.size(); ++i)
            readSlave(net, devices.at(i), i, slaves);
    }

    // The network loader holds these values in 32 bits and refuses a file
    // whose number does not fit; the compile refuses the same file.
    static void check32Bits(const xmlio::Element& dev, int index)
    {
        static const char* const names[] = {"ID", "ID_Modbus", "Enable_Sync", "Enable_Freeze", "Reset_Data_PROFI",
                                            "Reset_Data_Modbus", "TO_Modbus", "Len_Usr_PRM_Manually", "Index_N",
                                            "Prm_Data_Len", "Num_Inp", "Num_Out", "Min_Slave_Intervall",
                                            "Num_Rec_Frames_CAN", "Num_Send_Frames_CAN"};
        for (const char* name : names) {
            const xmlio::Element e = xmlio::child(dev, QString::fromLatin1(name));
            const std::optional<qint64> v = e.isNull() ? std::nullopt : parseInteger(e.text());
            if (v && (*v < INT_MIN || *v > INT_MAX))
                throw Error::literalText(QStringLiteral("Net_Profi.xml, %1: the element \"%2\" holds %3, which is "
                                                    "outside %4 to %5")
                                         .arg(where(index, -1), QString::fromLatin1(name))
                                         .arg(*v)
                                         .arg(INT_MIN)
                                         .arg(INT_MAX));
        }
    }

    void readSlave(const ConfigXml& net, const xmlio::Element& dev, int index, QList<ConfiguredSlave>& slaves)
    {
        check32Bits(dev, index);
        const qint64 id = net.requiredInt(dev, QStringLiteral("ID"), where(index, -1));
        if (id < 0 || id > 127)
            return;
        const QString place = where(index, id);
        if (id == master_)
            throw Error::literalText(QStringLiteral("Net_Profi.xml, %1: the slave %2 has the PROFIBUS address %3 "
                                                "of the master (Profi_ID in pargen.xml); the bus cannot work")
                                     .arg(place, quotedName(xmlio::childText(dev, QStringLiteral("Model_N"))))
                                     .arg(id));
        SlaveRecord s;

        // Options and the Modbus data time-out.
        const qint64 sync = ConfigXml::intOr(dev, QStringLiteral("Enable_Sync"), 0);
        const qint64 freeze = ConfigXml::intOr(dev, QStringLiteral("Enable_Freeze"), 0);
        s.options = quint8(ConfigXml::intOr(dev, QStringLiteral("Reset_Data_PROFI"), 0) & 0x01);
        if (profile_.network.broadcastInTable && ConfigXml::flag(dev, QStringLiteral("Send_in_Broadcast")))
            s.options |= 0x02;
        qint64 resetModbus = ConfigXml::intOr(dev, QStringLiteral("Reset_Data_Modbus"), 0);
        if (!profile_.network.timeoutInTable)
            resetModbus = 0;
        if (resetModbus == 1) {
            // The slave editor keeps the time within these bounds; a file that
            // holds another value is refused rather than wrapped.
            const qint64 to = ConfigXml::intOr(dev, QStringLiteral("TO_Modbus"), 1000);
            if (to < kMinModbusTimeout || to > kMaxModbusTimeout)
                throw Error::literalText(QStringLiteral("Net_Profi.xml, %1: TO_Modbus %2 is outside %3-%4 milliseconds")
                                         .arg(place)
                                         .arg(to)
                                         .arg(kMinModbusTimeout)
                                         .arg(kMaxModbusTimeout));
            s.timeout = quint16(((to + 127) / 128) & 0xFFFF);
        }

        // Hand-typed user parameters.
        const bool manual = ConfigXml::flag(dev, QStringLiteral("Use_Usr_PRM_Manually"));
        QList<quint8> manualBytes;
        qint64 manualLen = 0;
        if (manual) {
            manualBytes = lenientBytes(xmlio::child(dev, QStringLiteral("Data_Usr_PRM_Manually")), kMaxManualBytes);
            manualLen = std::max<qint64>(0, ConfigXml::intOr(dev, QStringLiteral("Len_Usr_PRM_Manually"), 0));
        }

        const qint64 fromDevice = net.requiredInt(dev, QStringLiteral("Mod_Conf_readed_from_Dev"), place);
        s.kind = (fromDevice == 1 && ConfigXml::flag(dev, QStringLiteral("Mod_Conf_readed_from_Dev"))) ? SlaveFromDevice
                                                                                                    : SlaveConfigured;
        s.exist = true;
        s.identNum = quint16(net.requiredInt(dev, QStringLiteral("Index_N"), place) & 0xFFFF);
        s.maxPrmLen = quint8(net.requiredInt(dev, QStringLiteral("Prm_Data_Len"), place) & 0xFF);

        // User parameters as read: the edited bytes, else the GSD defaults.
        xmlio::Element prmList = xmlio::child(dev, QStringLiteral("Prm_Data_Modify"));
        if (prmList.isNull() || xmlio::children(prmList).isEmpty()) {
            prmList = xmlio::child(dev, QStringLiteral("Prm_Data"));
            if (prmList.isNull())
                net.failMissing(QStringLiteral("Prm_Data"), place);
        }
        QByteArray userPrm;
        const QList<xmlio::Element> prmValues = xmlio::children(prmList);
        const QString prmPlace = place + QStringLiteral(", ") + prmList.tagName();
        userPrm.reserve(prmValues.size());
        for (const xmlio::Element& e : prmValues)
            userPrm += char(net.requiredValue(e, prmPlace) & 0xFF);
        s.prmData = QByteArray(7, '\0') + userPrm;

        s.numDataInp = quint8(net.requiredInt(dev, QStringLiteral("Num_Out"), place) & 0xFF);
        const qint64 numInp = net.requiredInt(dev, QStringLiteral("Num_Inp"), place);

        const QString gsdName = net.requiredText(dev, QStringLiteral("Name_GSD"), place);
        const QString gsdFile = findGsdCopy(configDir_, gsdName);
        // Without its GSD file the slave would get ident 0x0000 and no
        // configuration: the master could never reach data exchange with it.
        if (gsdFile.isEmpty())
            throw Error::literalText(QStringLiteral("Net_Profi.xml, %1: the GSD file \"%2\" of the slave %3 is "
                                                "missing from the folder GSD_File")
                                     .arg(place, gsdName, quotedName(xmlio::childText(dev, QStringLiteral("Model_N")))));
        applyGsd(dev, place, gsdFile, s, sync == 1, freeze == 1, manual, manualBytes, manualLen);

        s.minSlaveInterval = quint16(net.requiredInt(dev, QStringLiteral("Min_Slave_Intervall"), place) & 0xFFFF);

        if (s.prmData.size() > kMaxTelegram)
            tooLong(place, "parameter telegram", s.prmData.size());
        if (s.confMod.size() > kMaxTelegram)
            tooLong(place, "configuration", s.confMod.size());

        records_[id] = s;
        slaves << ConfiguredSlave{int(id), int(numInp), int(s.numDataInp)};
    }

    void applyGsd(const xmlio::Element& dev, const QString& place, const QString& gsdFile, SlaveRecord& s, bool sync,
                  bool freeze, bool manual, const QList<quint8>& manualBytes, qint64 manualLen)
    {
        const Result<GsdSlaveData> gsd = gsd_(gsdFile);
        if (!gsd)
            throw Error::literalText(QStringLiteral("Net_Profi.xml, %1: the GSD file %2 cannot be used: %3")
                                         .arg(place, QFileInfo(gsdFile).fileName(), gsd.error().message()));

        if (manual) {
            if (manualLen > kMaxManualBytes)
                tooLong(place, "parameter telegram", manualLen + 7);
            QByteArray prm(7, '\0');
            for (int i = 0; i < manualLen; ++i)
                prm += char(i < manualBytes.size() ? manualBytes.at(i) : 0);
            s.prmData = prm;
        }

        quint8 status = 0x88;
        if (gsd->syncSupported && sync)
            status |= 0x20;
        if (gsd->freezeSupported && freeze)
            status |= 0x10;
        s.prmData[0] = char(status);
        s.prmData[1] = char(wdFact1_);
        s.prmData[2] = char(wdFact2_);
        s.prmData[3] = char(11);
        s.prmData[4] = char(s.identNum >> 8);
        s.prmData[5] = char(s.identNum & 0xFF);
        s.prmData[6] = char(0);

        const xmlio::Element modPrm = xmlio::child(dev, QStringLiteral("Mod_Sel_Prm"));
        const QList<xmlio::Element> modPrmList = xmlio::children(modPrm);
        const QList<xmlio::Element> modules = xmlio::children(xmlio::child(dev, QStringLiteral("Mod_Sel")));
        for (int i = 0; i < modules.size(); ++i) {
            const xmlio::Element m = modules.at(i);
            // Named in an error only: made when one is thrown.
            const auto modPlace = [&place, i] { return QStringLiteral("%1, module %2").arg(place).arg(i + 1); };
            qint64 ref = parseInteger(ownText(m)).value_or(ConfigXml::intOr(m, QStringLiteral("Refer"), 0));
            QByteArray config, prm;
            const bool fromGsd = ref < kHandTypedReference;
            if (fromGsd) {
                const GsdModuleData* gm = gsd->module(ref);
                if (!gm)
                    throw Error::literalText(
                        QStringLiteral("Net_Profi.xml, %1: the GSD file %2 has no module with reference number %3")
                            .arg(modPlace(), QFileInfo(gsdFile).fileName())
                            .arg(ref));
                config = gm->config;
                prm = gm->prm;
            } else {
                const qint64 len = std::max<qint64>(0, ConfigXml::intOr(m, QStringLiteral("Len_Conf_Mod"), 0));
                if (len > kMaxTelegram)
                    tooLong(modPlace(), "configuration", len);
                const QList<quint8> bytes = lenientBytes(xmlio::child(m, QStringLiteral("Data_Conf_Mod")), int(len));
                for (int j = 0; j < len; ++j)
                    config += char(j < bytes.size() ? bytes.at(j) : 0);
            }
            // The parameter bytes the user edited replace the first bytes of
            // the module's own ones.
            if (i < modPrmList.size()) {
                const xmlio::Element p = modPrmList.at(i);
                const qint64 len = ConfigXml::intOr(p, QStringLiteral("Len_Data_Prm"), 0);
                const QList<quint8> data = lenientBytes(xmlio::child(p, QStringLiteral("Data_Prm")), int(prm.size()));
                for (int j = 0; j < len && j < prm.size(); ++j)
                    prm[j] = char(j < data.size() ? data.at(j) : 0);
            }
            s.confMod += config;
            if (s.confMod.size() > kMaxTelegram)
                tooLong(place, "configuration", s.confMod.size());
            if (fromGsd && !manual && !prm.isEmpty()) {
                s.prmData += prm;
                if (s.prmData.size() > kMaxTelegram)
                    tooLong(place, "parameter telegram", s.prmData.size());
            }
        }
    }

    QByteArray serialize()
    {
        quint32 address = slaveRecordsBase(type_);
        for (SlaveRecord& s : records_) {
            if (s.kind != SlaveFromDevice && s.kind != SlaveConfigured)
                continue;
            s.prmAddress = address;
            address += quint32(s.prmData.size()) + 1;
            s.confAddress = address;
            address += quint32(s.confMod.size()) + 1;
            s.dataAddress = address;
            address += quint32(s.numDataInp) + 1;
        }
        ByteBuffer buf(QStringLiteral("slave table"), kBufferCapacity);
        buf.resize(kSlaveTableHead);
        for (int a = 0; a < kSlaveEntries; ++a) {
            const SlaveRecord& s = records_[a];
            const int at = a * kSlaveEntrySize;
            buf.writeU8(at, s.kind);
            buf.writeU8(at + 1, s.options);
            buf.writeU16(at + 2, s.timeout);
            buf.writeU16(at + 6, s.minSlaveInterval);
            buf.writeU32(at + 8, s.prmAddress);
            buf.writeU32(at + 12, s.confAddress);
            buf.writeU32(at + 16, s.dataAddress);
        }
        for (const SlaveRecord& s : records_) {
            if (s.kind != SlaveFromDevice && s.kind != SlaveConfigured)
                continue;
            buf.appendU8(quint32(s.prmData.size()));
            buf.appendBytes(s.prmData);
            buf.appendU8(quint32(s.confMod.size()));
            buf.appendBytes(s.confMod);
            buf.appendU8(s.numDataInp);
            buf.appendBytes(QByteArray(s.numDataInp, '\0'));
        }
        if (buf.failed())
            throw Error::literalText(buf.error());
        return buf.bytes();
    }

    config::Configuration configuration_;
    QString configDir_;
    const ConfigXml& net_;
    ConverterType type_;
    const ConverterProfile& profile_;
    quint8 master_;
    const GsdLoader gsd_;
    quint8 wdFact1_ = 30, wdFact2_ = 10;
    std::array<SlaveRecord, kSlaveEntries> records_;
};

QString hexBytes(const QByteArray& bytes, int from, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("%1").arg(quint8(readLe(bytes, from + i, 1)), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

QString hex32(quint32 v)
{
    // The prefix is added after the conversion to upper case so that its x stays small. Short
    // values are padded to five digits: 0x100 prints as 0x00100.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(v, 5, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

quint32 slaveTableAddress(ConverterType type)
{
    return sectionFlashAddress(converterProfile(type), Section::SlaveTable);
}
quint32 slaveRecordsBase(ConverterType type) { return slaveTableAddress(type) + kSlaveTableHead; }

Result<SlaveTable> buildSlaveTable(const QString& configDir, ConverterType type, quint8 masterAddress,
                                   const GsdLoader& gsd)
{
    return compileStep([&]() -> Result<SlaveTable> {
        const config::Configuration configuration(configDir, type);
        const ConfigXml net = ConfigXml::open(configuration, QStringLiteral("Net_Profi.xml"));
        return Builder(configuration, net, masterAddress, gsd).run();
    });
}

Result<SlaveTable> buildSlaveTable(const config::Configuration& configuration, const ConfigXml& netProfi,
                                   quint8 masterAddress, const GsdLoader& gsd)
{
    return compileStep([&]() -> Result<SlaveTable> { return Builder(configuration, netProfi, masterAddress, gsd).run(); });
}

const SectionEntry& slaveTableSection()
{
    static const SectionEntry e{
        Section::SlaveTable, "slave table", 0,
        [](SectionBuild& b) {
            const SlaveTable table = Builder(b.configuration, b.netProfi, b.masterAddress(), b.gsd).run();
            b.builtSlaves = table.slaves;
            b.put(Section::SlaveTable, table.bytes);
        },
        [](const SectionPlace& p) { return dumpSlaveTable(p.bytes, p.offset, p.flashAddress); }};
    return e;
}

QString dumpSlaveTable(const QByteArray& bytes, int offset, quint32 flashAddress)
{
    QString out;
    QTextStream s(&out);
    s << "Slave table at file offset " << offset << " (flash " << hex32(flashAddress) << ")\n";
    if (bytes.size() < offset + kSlaveTableHead) {
        s << "  error: the file ends before the 128 entries (" << (bytes.size() - offset) << " bytes present)\n";
        return out;
    }
    // Indexed by the kind byte; 4 and 5 are the two slave kinds that own records.
    static const char* kinds[] = {"none", "master", "?", "?", "slave, modules read from the device", "slave"};
    // -1 means no record has been read yet, so the first one is not compared with a predecessor.
    int expectedNext = -1;
    int end = offset + kSlaveTableHead;
    int configured = 0;
    for (int a = 0; a < kSlaveEntries; ++a) {
        const int at = offset + a * kSlaveEntrySize;
        bool empty = true;
        for (int i = 0; i < kSlaveEntrySize; ++i)
            if (readLe(bytes, at + i, 1) != 0)
                empty = false;
        // Entries whose bytes are all 0 are unused addresses and are left out of the listing.
        if (empty)
            continue;
        const quint32 kind = readLe(bytes, at, 1);
        s << QStringLiteral("  address %1: kind %2 (%3), options %4%5, Modbus time-out %6 x 128 ms, "
                            "min slave interval %7\n")
                 .arg(a, 3)
                 .arg(kind)
                 .arg(QString::fromLatin1(kind <= 5 ? kinds[kind] : "?"))
                 .arg(readLe(bytes, at + 1, 1))
                 .arg(QString::fromLatin1((readLe(bytes, at + 1, 1) & 1) ? " [reset data]" : "") +
                      QString::fromLatin1((readLe(bytes, at + 1, 1) & 2) ? " [broadcast]" : ""))
                 .arg(readLe(bytes, at + 2, 2))
                 .arg(readLe(bytes, at + 6, 2));
        if (readLe(bytes, at + 4, 2) != 0)
            s << "    reserved bytes 4-5 not 0\n";
        if (kind != 4 && kind != 5) {
            if (readLe(bytes, at + 8, 4) || readLe(bytes, at + 12, 4) || readLe(bytes, at + 16, 4))
                s << "    warning: record addresses set on an entry without a slave\n";
            continue;
        }
        ++configured;
        const quint32 addr[3] = {readLe(bytes, at + 8, 4), readLe(bytes, at + 12, 4), readLe(bytes, at + 16, 4)};
        const char* names[3] = {"parameter telegram", "configuration", "data area"};
        for (int r = 0; r < 3; ++r) {
            // Converts a flash address to a file position: offset 0x100, table at 0x68800 and
            // record at 0x69200 give 0xB00. The 64-bit arithmetic lets an address below the table
            // come out too low instead of wrapping around.
            const qint64 fileAt = qint64(offset) + qint64(addr[r]) - qint64(flashAddress);
            s << "    " << names[r] << " record at " << hex32(addr[r]);
            if (fileAt < offset + kSlaveTableHead || fileAt >= bytes.size()) {
                s << ": outside the file\n";
                continue;
            }
            // The table is written without gaps, so a jump means that an address or a length byte
            // does not fit. A record outside the file leaves expectedNext as it was.
            if (expectedNext >= 0 && fileAt != expectedNext)
                s << " (warning: not right after the previous record)";
            const int len = int(readLe(bytes, int(fileAt), 1));
            const int data = int(fileAt) + 1;
            if (data + len > bytes.size())
                s << " (error: the record runs past the end of the file)";
            expectedNext = data + len;
            end = std::max(end, expectedNext);
            s << ", " << len << " bytes";
            // Only a telegram that holds the full 7-byte header is decoded; a shorter one is
            // listed with its length alone.
            if (r == 0 && len >= 7) {
                const quint32 st = readLe(bytes, data, 1);
                s << "\n      station status " << QStringLiteral("0x%1").arg(st, 2, 16, QLatin1Char('0'))
                  << ((st & 0x20) ? " [sync]" : "") << ((st & 0x10) ? " [freeze]" : "") << ", watchdog "
                  << readLe(bytes, data + 1, 1) << " x " << readLe(bytes, data + 2, 1) << ", min Tsdr "
                  << readLe(bytes, data + 3, 1) << ", ident number "
                  << QStringLiteral("0x%1").arg((readLe(bytes, data + 4, 1) << 8) | readLe(bytes, data + 5, 1), 4, 16,
                                                QLatin1Char('0'))
                  << ", group " << readLe(bytes, data + 6, 1);
                s << "\n      user parameters (" << (len - 7) << "): " << hexBytes(bytes, data + 7, len - 7) << "\n";
            } else if (r == 1) {
                s << ": " << hexBytes(bytes, data, len) << "\n";
            } else {
                s << "\n";
            }
        }
    }
    // The length runs from the start of the head to the furthest record end seen, so bytes behind
    // it are reported as not belonging to the table.
    s << "  " << configured << " configured slave(s); table length " << (end - offset) << " bytes";
    if (end < bytes.size())
        s << "; " << (bytes.size() - end) << " byte(s) after the table";
    s << "\n";
    return out;
}

}  // namespace bank
