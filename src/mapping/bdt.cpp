// BACnet_BDT.xml: the broadcast distribution table of the BACnet/IP BBMD
// (converter type 7). Ten rows of peer BBMDs; only enabled rows are checked.

#include "mapping/tables.h"

namespace mapping {

const TableSpec& bdtSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("bdt");
        s.fileName = QStringLiteral("BACnet_BDT.xml");
        s.root = QStringLiteral("BACnet_BDT");
        s.version = QStringLiteral("1.201");
        s.table = TableId::Bdt;
        s.editedIn = Step::SetBdtAccess;
        s.windowTitle = 1300;
        s.title = 1301;
        s.buttons = {1302, 1303, 1304, 1305, 1306, 1307};
        s.buttonHints = {1308, 1309, 1310, 1311, 1312, 1313};

        Group g;
        g.numberCaption = 1314;
        g.rowCount = 10;
        g.errorRow = 1325;
        g.deleteQuestion = 1329;
        Column enable{QStringLiteral("Enable"), ColumnKind::YesNo, QStringLiteral("Y"), 1315, {}, 1320};
        enable.yes = YesRule::AnyCaseY;
        enable.width = 60;
        Column ip{QStringLiteral("IP_Address"), ColumnKind::IPv4, {}, 1316, {}, 1321};
        ip.rangeText = 1326;
        ip.width = 130;
        Column mask{QStringLiteral("SubNet_Mask"), ColumnKind::IPv4, {}, 1317, {}, 1322};
        mask.rangeText = 1327;
        mask.width = 130;
        Column port{QStringLiteral("Port"), ColumnKind::Integer, {}, 1318, {}, 1323};
        port.min = 0;
        port.max = 65535;
        port.rangeText = 1328;
        port.width = 70;
        Column mnemonic{QStringLiteral("Mnemonic"), ColumnKind::Text, {}, 1319, {}, 1324};
        mnemonic.width = 260;
        g.columns = {enable, ip, mask, port, mnemonic};
        g.key = 1;
        g.checks = {CheckStep::of(1), CheckStep::of(2), CheckStep::of(3)};
        g.checked = [](const RowView& row) { return row.isYes(0); };
        g.checkAllRows = true;
        s.groups = {g};
        return s;
    }();
    return spec;
}

}  // namespace mapping
