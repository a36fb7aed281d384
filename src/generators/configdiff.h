#pragma once
// What differs between two stored configurations of one converter type, in
// the words of the editors: communication settings by caption (passwords and
// keys masked), slaves added, removed or changed (modules, parameters by their
// GSD texts, byte counts), mapping table rows added, removed or changed (by
// page and row, with the changed cells), and the bank files the compiler builds
// (equal, or the section and byte range that differ). Each difference knows the
// editor place it belongs to, so the program can open it there.

#include <QByteArray>
#include <QList>
#include <QString>

#include "app/appstate.h"
#include "checks/problems.h"
#include "config/configuration.h"

namespace configdiff {

enum class Area { Settings, Slaves, Tables, Banks };

struct Difference {
    Area area = Area::Settings;
    QString where;  // "MQTT Server Port", "Slave 3 (Drive)", "BACnet_BDT.xml, row 2"
    QString what;   // "1883 → 8883", "added", "Port: 47808 → 47809"
    Place place;  // the editor place (file, table, slave, group, row, column)
    QString line() const { return what.isEmpty() ? where : where + QStringLiteral(": ") + what; }
};

// Compares configuration `a` (the old one) with `b` (the new one); both of
// the same converter type. The differences (none: equal), or the error of a
// configuration that cannot be read.
Result<QList<Difference>> compare(const config::Configuration& a, const config::Configuration& b);
// The same for the configurations open in two states.
Result<QList<Difference>> compare(const AppState& a, const AppState& b);

QString areaTitle(Area area);
// The differences grouped by area, one line each, indented under the title.
QString toText(const QList<Difference>& differences);
// {"equal": …, "differences": [{"area", "where", "what"}, …]}
QByteArray toJson(const QList<Difference>& differences);

}  // namespace configdiff
