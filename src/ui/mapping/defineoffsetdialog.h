#pragma once
// "Define Offset" (converter types 4, 5, 10): the slaves of the saved
// network, and for the selected slave the array position of each input and
// output byte ("None" or a number) with a description. OK checks every slave
// and writes DefOffset.xml. "Fill" numbers a selected range of bytes at once.

#include "ui/app/dialogbase.h"

#include <functional>
#include <memory>

#include "mapping/defoffset.h"

class AppState;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TableModel;
class TableView;

class DefineOffsetDialog : public DialogBase {
    Q_OBJECT
public:
    DefineOffsetDialog(AppState& state, QWidget* parent = nullptr);
    ~DefineOffsetDialog() override;

    // Reads the files and opens the dialog modally; true when OK wrote the file.
    bool run(Prompter& prompter);
    // Reads the files and fills the dialog without showing it; false when a
    // file cannot be read (the error is shown).
    bool load(Prompter& prompter);

    const mapping::DefOffsetData& data() const { return data_; }
    QTableWidget* slaveList() const { return slaves_; }
    TableModel* byteModel(int page) const;
    TableView* byteView(int page) const;
    QTabWidget* pages() const { return pages_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* fillButton() const { return fill_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* importButton() const { return import_; }
    void selectSlave(int index);

    // "Export...": the offsets of every slave (both pages) as CSV.
    // "Import...": a CSV in place of the offsets shown (both pages when it has
    // a page column, else the page shown), checked as OK checks before
    // anything changes; OK then saves. The file choosers are seams for tests
    // (an empty name cancels).
    bool exportTo(const QString& path);
    bool importFrom(const QString& path);
    std::function<QString()> chooseExportFile;
    std::function<QString()> chooseImportFile;

    void Set_Lang();

public slots:
    bool confirm();
    // Gives the bytes selected on the shown page consecutive positions (the
    // refusal, a position taken or past the array, is shown).
    bool fillSelected();
    // Cancel, Escape and the close box ask before changed offsets are dropped.
    void reject() override;

private:
    void storeShown();
    void showSlave(int index);

    AppState& state_;
    mapping::DefOffsetData data_;
    int shown_ = -1;

    QLabel* title_ = nullptr;
    QLabel* line1_ = nullptr;
    QLabel* line2_ = nullptr;
    QLabel* selectLabel_ = nullptr;
    QTableWidget* slaves_ = nullptr;
    QTabWidget* pages_ = nullptr;
    TableModel* models_[2] = {nullptr, nullptr};
    TableView* views_[2] = {nullptr, nullptr};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* fill_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* import_ = nullptr;
    QByteArray opened_;  // the offsets as opened, as the file would hold them
};
