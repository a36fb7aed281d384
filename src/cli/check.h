#pragma once
// Checks of a stored configuration, run by `pragmor-cli check`. Each check
// lives in its own file src/cli/check_<name>.cpp and registers itself:
//   static const ConfigCheckRegistration reg{{10, "pargen", checkPargen}};
// The command runs them in ascending order and stops at the first failure.

#include <QString>

#include "app/appstate.h"
#include "app/checkresult.h"

struct ConfigCheckOutcome {
    enum class Status { Ok, Failed, FileError } status = Status::Ok;
    CheckResult result;  // Failed: the first failing check, as the editor shows it
    QString error;       // FileError: one line naming the file

    static ConfigCheckOutcome ok() { return {}; }
    static ConfigCheckOutcome failed(CheckResult r) { return {Status::Failed, std::move(r), {}}; }
    static ConfigCheckOutcome fileError(QString e) { return {Status::FileError, {}, std::move(e)}; }
};

struct ConfigCheck {
    int order;         // position among the checks (the editors' order in the main window)
    const char* name;  // short name, e.g. "pargen"
    // Checks the configuration of `state` (ConfigDir and its files are set).
    ConfigCheckOutcome (*run)(const AppState& state);
};

struct ConfigCheckRegistration {
    explicit ConfigCheckRegistration(const ConfigCheck& c);
};

// The registered checks, in ascending order.
QList<ConfigCheck> configChecks();
