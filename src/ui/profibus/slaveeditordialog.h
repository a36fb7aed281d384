#pragma once
// The PROFIBUS slave editor: station address and Modbus identifier, the module
// selection, module and user parameters, capabilities and per-slave options.
// The rules live in SlaveEditor; this class binds widgets to them.
#include <functional>

#include "profibus/slaveeditor.h"
#include "ui/app/dialogbase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class AddModuleDialog;
class UserPrmBytesDialog;
class MoveModuleDialog;
class ParameterPanel;

class SlaveEditorDialog : public DialogBase {
    Q_OBJECT
public:
    SlaveEditorDialog(ConverterType type, QWidget* parent = nullptr);
    ~SlaveEditorDialog() override;

    // Opening; false when the GSD file cannot be read. A new slave starts with
    // the given station address and Modbus identifier (−1: the editor's own
    // start values).
    bool openNew(const QString& gsdPath, int stationAddress = -1, int modbusId = -1);
    bool openExisting(const QString& gsdPath, const Device& stored);
    Device record() const { return editor_.result(); }

    SlaveEditor& editor() { return editor_; }
    void Set_Lang();
    // True when a field, a module or a parameter differs from the opening.
    bool isModified();

    // Seams for tests: the prompter behind every message (also of the small
    // dialogs) and the modal run of the three small dialogs.
    void setPrompter(Prompter* p) override;
    std::function<bool(QDialog&)> runDialog;

    // Widgets the tests drive.
    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* availableModules() const { return available_; }
    QTableWidget* selectedModules() const { return selected_; }
    QLineEdit* stationEdit() const { return station_; }
    QLineEdit* modbusEdit() const { return modbus_; }
    QLineEdit* prmBytesField() const { return prmBytes_; }
    AddModuleDialog* manualModuleDialog() const { return addModule_; }
    UserPrmBytesDialog* manualPrmDialog() const { return addPrm_; }
    MoveModuleDialog* moveDialog() const { return move_; }

public slots:
    void insertModule();
    void insertAll();
    void removeModule();
    void removeAll();
    void manualModule();
    void moveUp();
    void moveDown();
    void moveTo();
    void modifyManualPrm();
    void confirm();
    // Asks before changes are dropped.
    void reject() override;

private:
    void buildModulesPage(QWidget* page);
    void buildCapabilitiesPage(QWidget* page);
    void buildOptionsPage(QWidget* page);
    void applyLayout();
    void optionsToWidgets();
    void widgetsToOptions();
    void refreshAll(int selectSlot = -1);
    void refreshIdentity();
    void refreshSelected(int selectSlot);
    void fitModuleLists();
    void refreshCapabilities();
    void refreshManualLabels();
    void editSelectedManual(int slot);
    int currentSlot() const;

    SlaveEditor editor_;
    const TGSD_File* gsdView_ = nullptr;  // the editor's GSD object, seen by the parameter panels
    AddModuleDialog* addModule_ = nullptr;
    UserPrmBytesDialog* addPrm_ = nullptr;
    MoveModuleDialog* move_ = nullptr;

    QLabel* heading_ = nullptr;
    QLabel* stationLabel_ = nullptr;
    QLabel* modbusLabel_ = nullptr;
    QLineEdit* station_ = nullptr;
    QLineEdit* modbus_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;

    // Modules page.
    QLabel* identity_[6] = {};
    QLineEdit* prmBytes_ = nullptr;  // the bytes of "Prm Data = "
    QGroupBox* limitsBox_ = nullptr;
    QLabel* limitNames_[6] = {};
    QLabel* limitValues_[6] = {};
    QLabel* availableLabel_ = nullptr;
    QLabel* selectedLabel_ = nullptr;
    QTableWidget* available_ = nullptr;
    QTableWidget* selected_ = nullptr;
    QLabel* configLabel_ = nullptr;
    QLabel* configBytes_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* insertAll_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* removeAll_ = nullptr;
    QPushButton* manual_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* position_ = nullptr;

    // Parameter pages.
    QTableWidget* prmModules_ = nullptr;
    ParameterPanel* modulePanel_ = nullptr;
    ParameterPanel* userPanel_ = nullptr;
    QCheckBox* useManual_ = nullptr;
    QPushButton* modifyManual_ = nullptr;
    QLabel* manualLength_ = nullptr;
    QLabel* manualBytes_ = nullptr;

    // Capabilities page.
    QLabel* capNames_[5] = {};
    QLabel* capLamps_[5] = {};
    QGroupBox* baudBox_ = nullptr;
    QLabel* baudNames_[11] = {};
    QLabel* baudLamps_[11] = {};
    QLabel* capHint_ = nullptr;

    // Options page.
    QGroupBox* optionsBox_ = nullptr;
    QCheckBox* sync_ = nullptr;
    QCheckBox* freeze_ = nullptr;
    QCheckBox* resetProfibus_ = nullptr;
    QCheckBox* resetTimeout_ = nullptr;
    QLineEdit* time_ = nullptr;
    QLabel* ms_ = nullptr;
    QCheckBox* broadcast_ = nullptr;
    QCheckBox* fromDevice_ = nullptr;
};
