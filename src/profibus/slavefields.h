/*
 * Maps the columns of four kinds of per-slave record to member pointers, so that a column index
 * leads to its text field. Each function builds its list on the first call and returns a reference
 * to that same constant list afterwards. Moving, adding or dropping an entry shifts the columns
 * after it.
 */
#pragma once
// The fields of the per-slave records in the column order of their table
// files (null: the slave column, which is the owning slave's address).

#include "mapping/recordbinding.h"
#include "profibus/slavelists.h"

namespace slavefields {

inline const mapping::FieldList<TBACnet_Rule>& bacnetRule()
{
    using R = TBACnet_Rule;
    // Eight columns for seven fields: the null entry takes index 2, so Position, third in the
    // struct, is column 3 counted from 0.
    static const mapping::FieldList<R> f = {&R::DataType, &R::EngUnit, nullptr,   &R::Position,
                                            &R::StartBit, &R::Length,  &R::Swap, &R::Mnemonic};
    return f;
}

inline const mapping::FieldList<TIEC61850_Server>& iecVariable()
{
    using R = TIEC61850_Server;
    static const mapping::FieldList<R> f = {&R::Enable,   &R::Name,     &R::DataType,   &R::Length, &R::ReadOnly,
                                            nullptr,      &R::Position, &R::StartBit,   &R::Conversion,
                                            &R::MoltFactor, &R::Swap,   &R::SwapWord,   &R::Mnemonic};
    return f;
}

inline const mapping::FieldList<TMQTT_Publish>& mqttPublish()
{
    using R = TMQTT_Publish;
    static const mapping::FieldList<R> f = {&R::Topic,    &R::Retained,       &R::QoS,      &R::DataType,
                                            &R::Dimension, nullptr,           &R::Position, &R::IP_Address,
                                            &R::Input_Template, &R::Template, &R::OnChange, &R::OnCMD,
                                            &R::OnTimer,  &R::Time,           &R::Mnemonic};
    return f;
}

inline const mapping::FieldList<TMQTT_Subscribe>& mqttSubscribe()
{
    using R = TMQTT_Subscribe;
    // The first eight columns match those of a publication, then the two part: index 8 is Port
    // here but Input_Template there.
    static const mapping::FieldList<R> f = {&R::Topic,    &R::Retained,       &R::QoS,      &R::DataType,
                                            &R::Dimension, nullptr,           &R::Position, &R::IP_Address,
                                            &R::Port,     &R::Type_,          &R::Input_Template, &R::Template,
                                            &R::Mnemonic};
    return f;
}

}  // namespace slavefields
