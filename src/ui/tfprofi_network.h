#pragma once
// The PROFIBUS network editor: the network as a tree, add / modify / remove
// slaves, the master's watchdog options and the per-type mapping buttons. The
// rules live in NetworkEditor; this class binds widgets to them.
#include <QDialog>

#include <functional>
#include <memory>

#include "profibus/networkeditor.h"

class AppState;
class Prompter;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class TFPROFI_Device;
class TFPROFI_Master_Options;

class TFPROFI_Network : public QDialog {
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

    void Set_Lang();

    NetworkEditor& editor() { return editor_; }
    QTreeWidget* tree() const { return tree_; }
    TFPROFI_Device* slaveDialog() const { return device_; }
    TFPROFI_Master_Options* optionsDialog() const { return options_; }

    // Seams for tests: the file chooser, the modal runs of the slave editor and
    // of the options dialog, and the prompter behind every message.
    std::function<QString()> chooseGsdFile;
    std::function<bool(TFPROFI_Device&)> runSlaveDialog;
    std::function<bool(TFPROFI_Master_Options&)> runOptionsDialog;
    // Also used by the slave editor and its small dialogs.
    void setPrompter(Prompter* prompter);

public slots:
    void addSlave();
    void modifySlave();
    void removeSlave();
    void masterOptions();
    void confirm();
    // Asks before changes are dropped.
    void reject() override;

private:
    int selectedSlave(bool acceptChildLine = false) const;
    void rebuildTree(int select = -1);
    void notAvailable();
    // What the GSD reader dropped from the file just opened, as one warning.
    void showGsdWarnings();
    Prompter& prompter();

    AppState& app_;
    NetworkEditor editor_;
    std::unique_ptr<Prompter> ownPrompter_;
    Prompter* prompter_ = nullptr;
    TFPROFI_Device* device_ = nullptr;
    TFPROFI_Master_Options* options_ = nullptr;

    QLabel* heading_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* master_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QGroupBox* typeGroup_ = nullptr;
    QList<QPushButton*> typeButtons_;
};
