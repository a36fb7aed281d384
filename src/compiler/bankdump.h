#pragma once
// Readable decoding of a bank file for support: every field with its offset,
// width and value, and each block checksum checked.

#include <QByteArray>
#include <QString>

#include "app/catalogue.h"

namespace bank {

// `fileName` is one of bank.bin, bank1.bin, bank2.bin, bank_can.bin (any
// letter case); another name gives an empty text and sets `error`.
QString dumpBankFile(const QByteArray& bytes, ConverterType type, const QString& fileName, QString* error);

}  // namespace bank
