#pragma once
// What the slave table takes from a slave's GSD file: its sync and freeze
// support and its modules (configuration bytes and default parameter bytes),
// each found by its reference number.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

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

// Loads the GSD file at `path`; none and `error` set when it cannot be read.
using GsdLoader = std::function<std::optional<GsdSlaveData>(const QString& path, QString* error)>;

// The loader over the application's GSD reader.
GsdLoader defaultGsdLoader();
