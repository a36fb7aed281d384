#pragma once
// Slaves whose GSD file is missing from the configuration: what the stored
// record still tells (its modules and parameter bytes, shown read-only), and
// linking the slave to another GSD file ("Find GSD…") while keeping what the
// new file allows.
#include <QList>
#include <QString>
#include <QStringList>

#include "app/catalogue.h"
#include "profibus/network.h"

// One selected module as stored: slot (1-based), name (a hand-typed module's
// own name, else "Module of the GSD file, reference R"), reference text, the
// configuration bytes of a hand-typed module and the parameter bytes, in
// hexadecimal ("0x01, 0x02").
struct StoredModuleRow {
    int slot = 0;
    QString name;
    QString reference;
    QString configBytes;
    QString prmBytes;
};
QList<StoredModuleRow> storedModuleRows(const Device& d);
// The stored user parameter bytes as edited (hand-typed ones when the slave uses them).
QString storedUserPrmBytes(const Device& d);

struct Relinked {
    Device device;         // the slave linked to the new file
    QStringList notKept;   // what could not be kept, one line each
};

// Links `stored` to the GSD file at `gsdPath` (already in the configuration's
// GSD folder). The slave's options, hand-typed modules and bytes stay; a GSD
// module is kept when the new file has a module of the same reference, its
// parameter bytes when their count is the same there; the user parameter
// bytes are kept up to what the new file defines. Every difference (a module
// dropped, parameter bytes replaced by the defaults, other input/output byte
// counts, another ident number, sync or freeze mode the file does not
// support) is a line of `notKept`. The per-slave lists are the caller's. The
// error says why the new file cannot be used.
Result<Relinked> relinkSlave(ConverterType type, const Device& stored, const QString& gsdPath);
