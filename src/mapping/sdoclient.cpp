// SDO_Client_Access.xml: the objects of other CANopen nodes that the CANopen
// converters (types 8 and 13) read ("SDO Read", into a slave's output bytes)
// or write ("SDO Write", from a slave's input bytes) as SDO client.

#include "mapping/canopenrules.h"
#include "mapping/slaverules.h"
#include "mapping/tables.h"

namespace mapping {

namespace {

// Builds both pages. The write page has one column more, On_Change, so the indexes and captions
// after Poll_Time differ between the pages and are computed, not taken from sdoclientread.
Group clientGroup(bool write)
{
    // Captions: read page 780-790, write page 792-803 ("On Change" after
    // "Poll Time"). Messages: read 809-818, write 819-828.
    const int caption = write ? 792 : 780;
    const int text = write ? 819 : 809;
    Group g;
    g.element = write ? QStringLiteral("SDO_Write") : QStringLiteral("SDO_Read");
    g.caption = write ? 778 : 777;
    g.numberCaption = write ? 791 : 779;
    g.rowCount = 256;
    g.key = sdoclientread::Device_ID;
    g.errorRow = 808;
    g.deleteQuestion = 807;
    // The first five columns must keep the order of the sdoclientread indexes, which the key, the
    // hexInput flags and the checks use on both pages.
    g.columns = {
        integerColumn("Device_ID", caption, 1, 127, text, 70),
        integerColumn("Index", caption + 1, 4096, 65535, text + 1, 65),
        integerColumn("SubIndex", caption + 2, 0, 255, text + 2, 70),
        nbyteColumn(caption + 3),
        integerColumn("Poll_Time", caption + 4, write ? 0 : 1, 100000000, text + 4, 85),
    };
    // Their messages give hexadecimal ranges.
    g.columns[sdoclientread::Index].hexInput = true;
    g.columns[sdoclientread::SubIndex].hexInput = true;
    // Runs on through the remaining captions: PROFIBUS_ID gets 785 on the read page, but 798 on
    // the write page, where On_Change takes 797.
    int next = caption + 5;
    if (write) {
        Column onChange{QStringLiteral("On_Change"), ColumnKind::YesNo, {}, next++};
        onChange.width = 75;
        g.columns.append(onChange);
    }
    // 5 on the read page, 6 on the write page; the addresses follow from 6 or 7.
    const int slave = int(g.columns.size());
    // The 0 to 0 range is no limit for the user: this column and the addresses have no
    // CheckStep::of and are checked by slaveExists and addressesInSlave.
    g.columns.append(integerColumn("PROFIBUS_ID", next++, 0, 0, -1, 85));
    const int firstAddress = int(g.columns.size());
    for (int k = 1; k <= 4; ++k)
        g.columns.append(integerColumn(qPrintable(QStringLiteral("Address_B%1").arg(k)), next++, 0, 0, -1, 70));
    Column mnemonic{QStringLiteral("Mnemonic"), ColumnKind::Text, {}, next};
    mnemonic.width = 150;
    g.columns.append(mnemonic);

    g.checks = {
        CheckStep::of(sdoclientread::Device_ID),
        CheckStep::of(sdoclientread::Index),
        CheckStep::of(sdoclientread::SubIndex),
        CheckStep::custom(nbyteRule(sdoclientread::NByte, text + 3)),
        CheckStep::of(sdoclientread::Poll_Time),
        CheckStep::custom(slaveExists(slave, text + 5)),
        CheckStep::custom(addressesInSlave(slave, firstAddress, usedSdoAddresses(sdoclientread::NByte), text + 6,
                                           write ? SlaveData::Input : SlaveData::Output)),
    };
    // Must name the same columns and direction as the address check above, or the process image
    // map would show other bytes than the check tests.
    g.uses = addressUses(slave, firstAddress, usedSdoAddresses(sdoclientread::NByte),
                         write ? SlaveData::Input : SlaveData::Output);
    return g;
}

}  // namespace

const TableSpec& sdoClientSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("sdo-client");
        s.fileName = QStringLiteral("SDO_Client_Access.xml");
        s.root = QStringLiteral("PROFIBUS_Master_to_SDO_Client_CANopen");
        s.table = TableId::SdoClient;
        s.mapping = true;
        s.windowTitle = 775;
        s.title = 776;
        s.buttons = {804, 805, 806};
        s.groups = {clientGroup(false), clientGroup(true)};
        return s;
    }();
    return spec;
}

}  // namespace mapping
