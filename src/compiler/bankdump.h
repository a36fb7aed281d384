#pragma once
// Readable decoding of a bank file for support: every field with its offset,
// width and value, and each block checksum checked.

#include <QByteArray>
#include <QString>

#include "app/catalogue.h"
#include "error/result.h"

namespace bank {

// `fileName` is one of bank.bin, bank1.bin, bank2.bin, bank_can.bin (any
// letter case); another name is an error.
Result<QString> dumpBankFile(const QByteArray& bytes, ConverterType type, const QString& fileName);

}  // namespace bank
