#pragma once
// The serial ports present on this computer, as the update dialogs list them.

#include <QList>
#include <QStringList>

// Port numbers n for which a port named "COM" + n (1–256) exists, ascending
// (the shared serial port list).
// Empty on a system without COM port names.
QList<int> EnumPorts();

// The entries of a port list: "COM" + n for each number of EnumPorts() on a
// system with COM names; elsewhere the device path of each serial port
// (/dev/ttyUSB0 …), sorted.
QStringList serialPortTexts();
