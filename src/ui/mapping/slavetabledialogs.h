#pragma once
// The per-slave table editors of the network editor and their read-only
// overviews in the main window: "Set Variables Access for IEC651850"
// (type 14) and "Set MQTT Topics" (type 15). In edit mode the dialog shows the
// lists of one slave and checks them against that slave's data; OK hands the
// rows back and the network editor's OK stores them. In view mode it shows the
// stored file of every slave, with the "ID PROFIBUS" column.

#include "profibus/network.h"
#include "ui/mapping/tabledialog.h"

class AppState;
class QLabel;

class SlaveTableDialog : public TableDialog {
    Q_OBJECT
public:
    SlaveTableDialog(const mapping::TableSpec& spec, SetLangOrder order, AppState& state, QWidget* parent);

    // Edit mode for slave `index` of `devices`: its lists in the grids, its
    // byte counts as the limits of the check. A list longer than the grid is
    // reported (OK would keep only the rows shown).
    void openSlave(const QList<Device>& devices, int index, Prompter& prompter);
    // After OK in edit mode: replaces the slave's lists with the rows.
    void applyTo(Device& device) const;

    // The overview of the stored file; false when it cannot be read.
    bool openOverview(Prompter& prompter);
    // Overview: loads and shows it modally.
    void showOverview(Prompter& prompter);

    QLabel* slaveLabel() const { return slaveLabel_; }

private:
    void setSlaveText();

    AppState& state_;
    QLabel* slaveLabel_ = nullptr;
    std::optional<Device> slave_;
};

class Iec61850VariablesDialog : public SlaveTableDialog {
    Q_OBJECT
public:
    explicit Iec61850VariablesDialog(AppState& state, QWidget* parent = nullptr);
};

class MqttTopicsDialog : public SlaveTableDialog {
    Q_OBJECT
public:
    explicit MqttTopicsDialog(AppState& state, QWidget* parent = nullptr);
};

// The network editor's editor of the per-slave table `spec` (a new dialog,
// child of `parent`); null for a table no dialog here edits.
SlaveTableDialog* newSlaveTableDialog(const mapping::TableSpec& spec, AppState& state, QWidget* parent);
