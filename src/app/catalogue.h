#pragma once
// The family of sixteen converters and what each one is called.

#include <QString>

#include "config/convertertype.h"

constexpr ConverterType kConverterTypeCount = 16;

struct ConverterInfo {
    ConverterType type;
    const char* description;       // under the software code in the main window
    const char* softwareCode;      // CF31100 …
    const char* hardwareCode;      // GW31100 … (download link anchor)
    const char* manualCode;        // UM31100 … (About dialog)
    const char* version;           // "1.502" …
    const char* titleA;
    const char* titleB;
    const char* aboutDescription;  // the About dialog's own description
};

const ConverterInfo& converterInfo(ConverterType type);
bool isValidConverterType(int type);

// "Velmoratec - Configurator CF31100 -  PROFIBUS Master /  Modbus Slave"
QString windowTitle(ConverterType type);
// Task bar title, the same for every type.
QString applicationTitle();

// Name of the configurator's settings file, directly in AppDir.
QString settingsFileName(ConverterType type);
