#pragma once
// Every problem of a stored configuration at once: the errors the editors'
// checks find (each row of each table, not only the first failure) and the
// warnings that do not stop a compile (a slave no table uses, an output byte
// written from two rows, two receive PDOs or CAN frames of one identifier, a
// mapping step never saved, TLS material of the settings that cannot work, a
// certificate that is no valid or current certificate). `pragmor-cli check --all`, the problems list
// the program shows before it compiles and the configuration report use it.

#include <QList>
#include <QString>

#include <optional>

#include "app/appstate.h"
#include "error/error.h"

class ConfigRun;

namespace mapping {

// Every problem, in the order of the checks (settings, network, the tables
// in step order), then the warnings (severity Warning): each an Error with
// its place, whose message is what the editor shows (several lines
// possible) and whose line() is the `check --all` line.
QList<Error> collectProblems(const AppState& state);
// The same within a run of the checks whose network a caller shares (the
// report shows the network it loads once for both).
QList<Error> collectProblems(const ConfigRun& run);
bool hasErrors(const QList<Error>& problems);
// Whether an error is a file that is missing or cannot be read.
bool hasFileErrors(const QList<Error>& problems);

}  // namespace mapping
