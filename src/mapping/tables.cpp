// The list of every table file. A new table adds its declaration function here,
// in the order of the main window's steps (checks run in this order).

#include "mapping/tables.h"

#include "mapping/canframes.h"
#include "mapping/defoffset.h"

namespace mapping {

const QList<const TableSpec*>& allTableSpecs()
{
    static const QList<const TableSpec*> specs = {
        &defOffsetSpec(),
        &canReceiveFramesSpec(),
        &canSendFramesSpec(),
        &bacnetObjectsSpec(),
        &bdtSpec(),
        &sdoServerSpec(),
        &sdoClientSpec(),
        &pdoAccessSpec(),
        &bacnetMasterAccessSpec(),
        &iec61850VariablesSpec(),
        &tlsCertSpec(),
        &mqttTopicsSpec(),
    };
    return specs;
}

}  // namespace mapping
