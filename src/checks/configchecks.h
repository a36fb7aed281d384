#pragma once
// The checks of a stored configuration: the communication settings, the
// network (with the per-slave lists, as the network editor's OK checks them),
// then every table file of the type in the order of the main window's steps.
// Each check visits every failure it finds with its place; `pragmor-cli check`
// and the program stop at the first, as the editors do, and the problems list
// (problems.h) takes them all.

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "app/appstate.h"
#include "error/result.h"
#include "checks/problems.h"
#include "mapping/tablespec.h"
#include "profibus/network.h"

// Receives the failures in order, each with its place (a file that cannot
// be read is an error whose kind says so); returns false to stop.
using ConfigFailureSink = std::function<bool(const Error&)>;

// One run of the checks (and of the problems pass after them) over a stored
// configuration: what several checks need is made once and shared. The
// network with its slaves' lists is loaded on first use and kept for the
// run (the network check, the context of every whole-network table, the
// warnings of the problems pass and their process image map take it), so a
// large list file is turned into slaves' lists once, not once per consumer.
class ConfigRun {
public:
    explicit ConfigRun(const AppState& state) : state_(state) {}
    ConfigRun(const ConfigRun&) = delete;
    ConfigRun& operator=(const ConfigRun&) = delete;

    const AppState& state() const { return state_; }
    // The stored network as Carica_XML loads it (valid when networkLoad() is ok).
    const ProfibusNetwork& network() const;
    const Result<QStringList>& networkLoad() const;
    // The same network for a caller that keeps it past the run.
    std::shared_ptr<const ProfibusNetwork> sharedNetwork() const;
    // The slaves of the network as a check context (no slave selected); none
    // while the network cannot be loaded (networkLoad() says why).
    mapping::CheckContext networkContext() const;

private:
    void load() const;
    const AppState& state_;
    mutable std::shared_ptr<ProfibusNetwork> network_;
    mutable Result<QStringList> loaded_ = QStringList();
};

struct ConfigCheck {
    QString name;  // "pargen", "network", or a table's id
    std::function<void(const ConfigRun&, const ConfigFailureSink&)> visit;
};

// The checks of the type of `state`, in order.
QList<ConfigCheck> configChecks(ConverterType type);
// Runs them; the first failure.
Result<void> runConfigChecks(const AppState& state);

namespace mapping {
// The slaves of the stored network of `state` as a check context (no slave
// selected; none while the network cannot be loaded).
CheckContext networkContext(const AppState& state);
}  // namespace mapping
