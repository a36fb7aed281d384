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

class ConfigRun;

namespace mapping {

struct Problem {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    // Where: the file, the slave (station address) the problem belongs to,
    // the table declaration's id ("pargen" and "network" for the settings and
    // the network), the row group's element, the 1-based row and the column's
    // attribute. Empty / -1 where a problem is not about one of them.
    QString file;
    std::optional<int> slave;
    QString table;
    QString group;
    int row = -1;
    QString column;
    QString message;  // as the editor shows it (several lines possible)
    // The file does not exist yet: its editor has never saved it.
    bool notSaved = false;

    bool isError() const { return severity == Severity::Error; }
    // "error: Net_Profi.xml, slave 5, BACnet_in_Read row 3, Position: text"
    QString line() const;
    // The message on one line (line breaks become blanks).
    QString oneLine() const;
};

// Every problem, in the order of the checks (settings, network, the tables
// in step order), then the warnings. `fileError` tells whether an error is a
// file that is missing or cannot be read.
QList<Problem> collectProblems(const AppState& state, bool* fileError = nullptr);
// The same within a run of the checks whose network a caller shares (the
// report shows the network it loads once for both).
QList<Problem> collectProblems(const ConfigRun& run, bool* fileError = nullptr);
bool hasErrors(const QList<Problem>& problems);

}  // namespace mapping
