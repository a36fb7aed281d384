// IEC61850_Variables.xml: the IEC 61850 server variables of every slave
// (converter type 14), each row naming its slave.

#include "mapping/tables.h"

namespace mapping {

const TableSpec& iec61850VariablesSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("iec61850");
        s.fileName = QStringLiteral("IEC61850_Variables.xml");
        s.root = QStringLiteral("IEC61850_Variables");
        s.version = QStringLiteral("1.101");
        s.types = {14};
        s.slaveAttribute = QStringLiteral("ID_PROFIBUS");

        Column slave{QStringLiteral("ID_PROFIBUS"), ColumnKind::Integer};
        slave.viewOnly = true;
        Column readOnly{QStringLiteral("ReadOnly"), ColumnKind::YesNo};
        readOnly.yes = YesRule::TrimmedAnyCaseY;
        Group g;
        g.rowCount = 512;
        g.key = iec61850::Name;
        g.columns = {
            {QStringLiteral("Enable"), ColumnKind::YesNo},
            {QStringLiteral("Name"), ColumnKind::Text},
            {QStringLiteral("Type"), ColumnKind::Choice},
            {QStringLiteral("Length"), ColumnKind::Integer},
            readOnly,
            slave,
            {QStringLiteral("Position"), ColumnKind::Integer},
            {QStringLiteral("StartBit"), ColumnKind::Integer},
            {QStringLiteral("Conversion"), ColumnKind::Choice},
            {QStringLiteral("MultiplicationFactor"), ColumnKind::Decimal},
            {QStringLiteral("Swap"), ColumnKind::YesNo},
            {QStringLiteral("SwapWord"), ColumnKind::YesNo},
            {QStringLiteral("Mnemonic"), ColumnKind::Text},
        };
        s.groups = {g};
        return s;
    }();
    return spec;
}

}  // namespace mapping
