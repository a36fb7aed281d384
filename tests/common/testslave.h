#pragma once
// A slave record for tests: station address, model name, byte counts, and the
// GSD file name "s.gsd" (writeStandInGsd in configxml.h provides the file);
// and an IEC 61850 variable for its list.

#include "profibus/network.h"

// An enabled, read-only IEC 61850 variable: an integer of two bytes at
// position 0, no conversion.
inline TIEC61850_Server testVariable()
{
    TIEC61850_Server v;
    v.Enable = "Y";
    v.Name = "v";
    v.DataType = "Int";
    v.Length = "2";
    v.ReadOnly = "Y";
    v.Position = "0";
    v.Conversion = "None";
    v.MoltFactor = "None";
    return v;
}

inline Device testSlave(int id, const QString& model, int inputs, int outputs)
{
    Device d;
    d.ID = id;
    d.Model_N = model;
    d.Nome_GDS = QStringLiteral("s.gsd");
    d.Num_Inp = inputs;
    d.Num_Out = outputs;
    return d;
}
