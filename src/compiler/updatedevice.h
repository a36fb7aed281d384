#pragma once
// The rules of the "Update Device" step around the compile: which update
// dialog a converter type opens and the BACnet type handed to it.

#include <QString>

#include "app/catalogue.h"

namespace bank {

enum class UpdatePath { Ethernet, Usb, Can };

// Types 10 and 12 update over CAN, type 13 over USB, all others over Ethernet.
UpdatePath updatePathOf(ConverterType type);

// BACnet_Type of ConfigDir/pargen.xml for the Ethernet update of type 7; a
// missing file or element or a text that is not a number gives 0.
int bacnetTypeForUpdate(const QString& configDir);

}  // namespace bank
