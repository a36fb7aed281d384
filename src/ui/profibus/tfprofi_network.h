#pragma once
// The PROFIBUS network editor: the network as a tree, add / modify / remove
// slaves, the master's watchdog options and the per-type mapping buttons. The
// rules live in NetworkEditor; this class binds widgets to them.
#include <QMap>

#include <functional>
#include <optional>

#include "profibus/networkeditor.h"
#include "ui/app/dialogbase.h"

class AppState;
class NetworkTableDialog;
class TableDialog;
namespace mapping {
struct TableSpec;
}
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class CanFrameTableDialog;
class CanByteAssignmentDialog;
class SlaveTableDialog;
class SlaveEditorDialog;
class MasterOptionsDialog;
class BacnetAccessDialog;
class ProcessImageDialog;
class GsdLibraryDialog;
class StoredSlaveDialog;

class TFPROFI_Network : public DialogBase {
    Q_OBJECT
public:
    TFPROFI_Network(AppState& app, QWidget* parent = nullptr);
    ~TFPROFI_Network() override;

    // Loads the network and shows the editor modally. A network that cannot be
    // loaded is reported and the editor does not open (Rejected).
    int execute();
    // Loads the network and fills the tree without showing the window; false
    // when the files cannot be loaded (tests and execute()).
    bool load();
    // The next load selects the slave with this station address.
    void selectOnLoad(int slaveId) { selectOnLoad_ = slaveId; }

    void Set_Lang();

    NetworkEditor& editor() { return editor_; }
    QTreeWidget* tree() const { return tree_; }
    SlaveEditorDialog* slaveDialog() const { return device_; }
    MasterOptionsDialog* optionsDialog() const { return options_; }

    // Seams for tests: the file chooser, the modal runs of the slave editor and
    // of the options dialog, and the prompter behind every message.
    // By default the device library (which also offers a file from elsewhere).
    std::function<QString()> chooseGsdFile;
    // The device library window and its modal run; chooseFromLibrary() loads
    // it (the slave's ident number first, when given) and returns the chosen
    // file, empty on Cancel.
    GsdLibraryDialog* libraryDialog();
    std::function<bool(GsdLibraryDialog&)> runLibraryDialog;
    QString chooseFromLibrary(std::optional<quint16> preferIdent = std::nullopt);
    // "Find GSD…" of a slave whose GSD file is missing: the file to link it to
    // (by default the device library with the slave's ident number first).
    std::function<QString(const Device&)> chooseRelinkFile;
    // The read-only view of a slave whose GSD file is missing (Modify) and its
    // modal run; the run returns true when the user asked for "Find GSD…".
    StoredSlaveDialog* storedDialog();
    std::function<bool(StoredSlaveDialog&)> runStoredDialog;
    std::function<bool(SlaveEditorDialog&)> runSlaveDialog;
    std::function<bool(MasterOptionsDialog&)> runOptionsDialog;
    // The CAN frame dialogs on the selected slave.
    std::function<bool(CanFrameTableDialog&, Device&)> runCanFrames;
    std::function<bool(CanByteAssignmentDialog&, Device&)> runCanInfo;
    // "Set PDO Access", "Set SDO Client", "Set SDO Server" and "EDS File".
    std::function<bool(TableDialog&)> runTableDialog;
    std::function<QString()> chooseEdsFile;
    // The dialog of a whole-network table (created on first use, then reused).
    NetworkTableDialog* networkTable(const mapping::TableSpec& spec);
    // The per-slave table editor a button of the type opens ("Set IEC61850
    // Access", "Set MQTT Access"; null for types without one) and its modal run.
    SlaveTableDialog* slaveTableDialog() const { return slaveTable_; }
    std::function<bool(SlaveTableDialog&)> runSlaveTableDialog;
    // The process image map of the network as edited (types whose tables
    // place slave bytes), on the selected slave; and its modal run.
    ProcessImageDialog* processImageDialog() const { return image_; }
    std::function<void(ProcessImageDialog&)> runProcessImage;
    // Also used by the slave editor and its small dialogs.
    void setPrompter(Prompter* prompter) override;

public slots:
    void addSlave();
    void modifySlave();
    void removeSlave();
    // "Find GSD…" on the selected slave whose GSD file is missing.
    void findGsd();
    void masterOptions();
    void confirm();
    // "Set BACnet Access": the BACnet objects of the selected slave.
    void setBacnetAccess();

public:
    BacnetAccessDialog* bacnetDialog();
    // Opens the table's dialog on the current slave list (an empty network
    // gives an error instead); OK there writes the table's file.
    void openNetworkTable(const mapping::TableSpec& spec);
    // Asks for the target and writes the EDS file of the stored tables.
    void writeEdsFile();
    // "Set IEC61850 Access" / "Set MQTT Access" for the selected slave.
    void editSlaveTable();
    // A button of the type's group (its profile's networkButtons): the
    // editor of the table it names, or the EDS file.
    void runButton(const NetworkButton& button);
    // "Process Image Map".
    void showProcessImage();
    // Asks before changes are dropped.
    void reject() override;

private:
    int selectedSlave(bool acceptChildLine = false) const;
    void rebuildTree(int select = -1);
    void updateButtons();
    // "Receive CAN Frames", "Info Receive CAN", "Send CAN Frames", "Info Send CAN".
    void editCanFrames(bool send, bool info);
    // What the GSD reader dropped from the file just opened, as one warning.
    void showGsdWarnings();

    AppState& app_;
    NetworkEditor editor_;
    SlaveEditorDialog* device_ = nullptr;
    MasterOptionsDialog* options_ = nullptr;
    CanFrameTableDialog* canFrames_[2] = {nullptr, nullptr};
    CanByteAssignmentDialog* canInfo_[2] = {nullptr, nullptr};
    BacnetAccessDialog* bacnet_ = nullptr;
    SlaveTableDialog* slaveTable_ = nullptr;
    ProcessImageDialog* image_ = nullptr;
    std::optional<int> selectOnLoad_;

    QLabel* heading_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* findGsd_ = nullptr;
    GsdLibraryDialog* library_ = nullptr;
    StoredSlaveDialog* stored_ = nullptr;
    QPushButton* imageMap_ = nullptr;
    QPushButton* master_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QGroupBox* typeGroup_ = nullptr;
    QList<QPushButton*> typeButtons_;
    QMap<QString, NetworkTableDialog*> networkTables_;
};
