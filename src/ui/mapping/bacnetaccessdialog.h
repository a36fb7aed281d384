#pragma once
// "BACnet Set Access": the BACnet objects of one slave (read and write
// grids), opened from the network editor for the selected slave, and the
// read-only overview of every slave's objects as stored, opened from the
// main window's "BACnet Access".

#include "ui/mapping/tabledialog.h"

struct Device;
class AppState;
class QLabel;
class TFBACnet_Eng_Unit;

class BacnetAccessDialog : public TableDialog {
    Q_OBJECT
public:
    BacnetAccessDialog(AppState& state, QWidget* parent = nullptr);

    // Edit mode: the grids hold the slave's rules; positions are offered
    // inside its input (read) and output (write) bytes. On OK the slave's
    // lists are rebuilt from the grids and true is returned; otherwise the
    // slave is unchanged.
    bool editSlave(Device& slave);
    // View mode: every rule of BACnet_SetAccess.xml with its slave.
    void showOverview(Prompter& prompter);

    // Prepares edit mode without opening the dialog (the caller runs it).
    void startEdit(const Device& slave);
    // Prepares the overview without opening it; false on an unreadable file.
    bool startOverview();
    // How the dialog is run (tests replace it).
    std::function<int(BacnetAccessDialog&)> runDialog;

    TFBACnet_Eng_Unit* unitPicker() const { return picker_; }
    // The unit picker on the "Eng. Unit" cell of grid row `row` (1-based) of
    // `group`; true when the cell changed.
    bool pickUnit(int group, int row);
    // The slave edited, with its byte counts (hidden in the overview).
    QLabel* slaveLabel() const { return slaveLabel_; }

private:
    void writeTypeChosen(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void setSlaveText();

    struct Slave {
        QString name;
        int id = 0;
        int inputs = 0;
        int outputs = 0;
    };
    std::optional<Slave> slave_;
    QLabel* slaveLabel_ = nullptr;

    AppState& state_;
    TFBACnet_Eng_Unit* picker_;
};
