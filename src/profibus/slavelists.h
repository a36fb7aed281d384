#pragma once
// The per-slave object lists of converter types 7 (BACnet rules), 14 (IEC 61850
// variables) and 15 (MQTT topics). Every field is text, kept exactly as typed;
// it is parsed only where it is checked or compiled.
#include <QString>

// One BACnet object rule (converter type 7).
struct TBACnet_Rule {
    QString DataType, EngUnit, Position, StartBit, Length, Swap, Mnemonic;
    bool operator==(const TBACnet_Rule&) const = default;
};

// One IEC 61850 server variable (converter type 14).
struct TIEC61850_Server {
    QString Enable, Name, DataType, Length, ReadOnly, Position, StartBit, Conversion, MoltFactor,
        Swap, SwapWord, Mnemonic;
    bool operator==(const TIEC61850_Server&) const = default;
};

// One MQTT publication (converter type 15).
struct TMQTT_Publish {
    QString Topic, Retained, QoS, DataType, Dimension, Position, IP_Address, Input_Template, Template,
        OnChange, OnCMD, OnTimer, Time, Mnemonic;
    bool operator==(const TMQTT_Publish&) const = default;
};

// One MQTT subscription (converter type 15).
struct TMQTT_Subscribe {
    QString Topic, Retained, QoS, DataType, Dimension, Position, IP_Address, Port, Type_,
        Input_Template, Template, Mnemonic;
    bool operator==(const TMQTT_Subscribe&) const = default;
};
