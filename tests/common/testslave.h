#pragma once
// A slave record for tests: station address, model name, byte counts, and the
// GSD file name "s.gsd" (writeStandInGsd in configxml.h provides the file).

#include "profibus/network.h"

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
