#pragma once
// The checks of a stored configuration: the communication settings, the
// network (with the per-slave lists, as the network editor's OK checks them),
// then every table file of the type in the order of the main window's steps.
// `pragmor-cli check` and the program run the same list; each stops at the
// first failure and reports it exactly as the editor shows it.

#include <QList>
#include <QString>

#include "app/appstate.h"
#include "app/checkresult.h"
#include "mapping/tablespec.h"

struct ConfigCheckOutcome {
    enum class Status { Ok, Failed, FileError } status = Status::Ok;
    CheckResult result;  // Failed: the first failing check, as the editor shows it
    QString error;       // FileError: one line naming the file

    static ConfigCheckOutcome ok() { return {}; }
    static ConfigCheckOutcome failed(CheckResult r) { return {Status::Failed, std::move(r), {}}; }
    static ConfigCheckOutcome fileError(QString e) { return {Status::FileError, {}, std::move(e)}; }
};

struct ConfigCheck {
    QString name;  // "pargen", "network", or a table's id
    std::function<ConfigCheckOutcome(const AppState&)> run;
};

// The checks of the type of `state`, in order.
QList<ConfigCheck> configChecks(ConverterType type);
// Runs them; the first outcome that is not Ok (or Ok).
ConfigCheckOutcome runConfigChecks(const AppState& state);

namespace mapping {
// The slaves of the stored network of `state` as a check context (no slave
// selected). An unreadable network gives an error text.
CheckContext networkContext(const AppState& state, QString* error = nullptr);
// Checks the stored file of one whole-network table.
ConfigCheckOutcome checkStoredTable(const TableSpec& spec, const AppState& state);
}  // namespace mapping
