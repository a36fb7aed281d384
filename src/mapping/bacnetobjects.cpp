// BACnet_SetAccess.xml: the BACnet server objects of every slave (converter
// type 7), read rules and write rules, each row naming its slave.

#include "mapping/tables.h"

namespace mapping {

const TableSpec& bacnetObjectsSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("bacnet-objects");
        s.fileName = QStringLiteral("BACnet_SetAccess.xml");
        s.root = QStringLiteral("BACnet_to_Modbus");
        s.version = QStringLiteral("1.201");
        s.types = {7};
        s.slaveAttribute = QStringLiteral("ID_PROFIBUS");

        Column swap{QStringLiteral("Swap"), ColumnKind::YesNo, QStringLiteral("N")};
        Column slave{QStringLiteral("ID_PROFIBUS"), ColumnKind::Integer};
        slave.viewOnly = true;
        const QList<Column> columns = {
            {QStringLiteral("Data_Type"), ColumnKind::Choice},
            {QStringLiteral("Eng_Unit"), ColumnKind::Integer},
            slave,
            {QStringLiteral("Position"), ColumnKind::Integer},
            {QStringLiteral("Bit"), ColumnKind::Integer},
            {QStringLiteral("Length"), ColumnKind::Integer},
            swap,
            {QStringLiteral("Mnemonic"), ColumnKind::Text},
        };
        Group read;
        read.element = QStringLiteral("BACnet_in_Read");
        read.rowCount = 2000;
        read.key = bacnetobjects::DataType;
        read.columns = columns;
        Group write = read;
        write.element = QStringLiteral("BACnet_in_Write");
        s.groups = {read, write};
        return s;
    }();
    return spec;
}

}  // namespace mapping
