#pragma once
// What the slave table takes from a slave's GSD file: its sync and freeze
// support and its modules (configuration bytes and default parameter bytes),
// each found by its reference number.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "config/configuration.h"
#include "error/result.h"

struct GsdModuleData {
    qint64 reference = 0;  // position in the file counted from 1
    QByteArray config;     // configuration identifier bytes
    QByteArray prm;        // the module's parameter bytes with their defaults
};

struct GsdSlaveData {
    bool syncSupported = false;
    bool freezeSupported = false;
    QList<GsdModuleData> modules;

    // The first module with this reference number, or null.
    const GsdModuleData* module(qint64 reference) const
    {
        for (const GsdModuleData& m : modules)
            if (m.reference == reference)
                return &m;
        return nullptr;
    }
};

// Loads a slave's GSD copy, `fileName` its name in the configuration's
// folder ("GSD_File/<file>"); the error says why it cannot be read or is not
// a GSD file.
using GsdLoader = std::function<Result<GsdSlaveData>(const QString& fileName)>;

// The loader over the application's GSD reader for the GSD copies of
// `configuration`: each file is decoded once (config::Configuration::cached)
// for the compile, the checks and every other reader of the same object, and
// what the slave table takes of it is made once too. A compile given no
// loader uses this one.
GsdLoader gsdLoader(const config::Configuration& configuration);
