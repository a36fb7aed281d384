#pragma once
// The one table dialog: a grid per row group (pages when there are several),
// OK, Cancel, "Delete Row", "Insert Row", "Copy Row", "Paste Row" with the
// captions, hints and questions of the spec. OK runs the table's check
// (first failure shown, the dialog stays open), asks before rows typed below
// an empty key row are dropped, shows the table's warnings, and writes the
// file when the dialog owns one. Cancel, Escape and the close box ask before
// rows that differ from those opened are dropped. The keyboard works as in a
// spreadsheet: Ctrl+C / Ctrl+V copy and paste the current row, Delete clears
// the selected cells, Ctrl+Z undoes the last change. Editors that need more
// (a second grid, a unit picker, a view mode) compose this dialog's pieces.

#include "ui/app/dialogbase.h"

#include <functional>
#include <memory>
#include <optional>

#include "app/languagechange.h"
#include "app/prompter.h"
#include "mapping/tableengine.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TableModel;
class TableView;

class TableDialog : public DialogBase {
    Q_OBJECT
public:
    TableDialog(const mapping::TableSpec& spec, SetLangOrder order, QWidget* parent = nullptr);
    ~TableDialog() override;

    const mapping::TableSpec& spec() const { return spec_; }
    void setContext(const mapping::CheckContext& context) { context_ = context; }
    const mapping::CheckContext& context() const { return context_; }

    // The configuration OK writes the table's file into (none: OK only
    // checks; the caller takes the rows).
    void setStore(std::optional<config::Configuration> configuration) { store_ = std::move(configuration); }
    // Fills the grids from the table's file of `configuration` (a missing
    // file gives empty grids). On an unreadable file the error is shown and
    // false returned.
    bool load(const config::Configuration& configuration);
    void setData(const mapping::TableData& data);
    // Every grid row of every group.
    mapping::TableData data() const;
    // The rows OK stores: each group up to its first empty key.
    mapping::TableData usedData() const;

    // View mode: read-only cells, the slave column shown, only OK.
    void setViewMode(bool on);

    // True when the grids differ from what was opened (set by setData or
    // load, or the grids as they were when the dialog was shown).
    bool isModified() const;
    // Undo of the last change of the grids (cell edits, row operations);
    // false when there is nothing to undo.
    bool undo();
    bool canUndo() const { return !undo_.isEmpty(); }

    // Extra rules run after the declaration's check (for example across pages).
    std::function<std::optional<Error>(const mapping::TableData&)> extraCheck;
    // Warnings shown on OK without refusing (for example unusable certificates).
    std::function<QStringList(const mapping::TableData&)> warnings;

    TableModel* model(int group) const;
    TableView* view(int group) const;
    int currentGroup() const;
    void setCurrentGroup(int group);
    // Shows group `group` with the cell of 1-based row `row` and column
    // attribute `column` current (the first column when it is not shown).
    void goToCell(int group, int row, const QString& column);
    // The same, done when the dialog is next shown (after it loaded its rows).
    void goToCellOnShow(int group, int row, const QString& column);
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* pasteButton() const { return paste_; }
    // Where composing editors put their own widgets (above the grids).
    QVBoxLayout* extraArea() const { return extra_; }

    void Set_Lang();

public slots:
    // OK: check, gap question, warnings, write; true when the dialog closed.
    bool confirm();
    void deleteCurrentRow();
    void insertCurrentRow();
    void copyCurrentRow();
    void pasteCurrentRow();
    // Cancel, Escape and the close box: asks before typed rows are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showNamedButtons();
    // Commits a cell editor still open in any grid.
    void commitEditors();
    // The grids' rows changed: the previous state goes onto the undo list.
    void recordChange();
    // The name of group `g` as the user sees it (page caption or title).
    QString groupName(int g) const;
    struct Cell {
        int group = 0;
        int row = 0;
        QString column;
    };
    std::optional<Cell> pendingCell_;

    const mapping::TableSpec& spec_;
    mapping::CheckContext context_;
    std::optional<config::Configuration> store_;
    bool viewMode_ = false;
    mapping::TableData opened_;
    mapping::TableData last_;
    QList<mapping::TableData> undo_;
    bool restoring_ = false;

    QLabel* title_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QVBoxLayout* extra_ = nullptr;
    QList<TableModel*> models_;
    QList<TableView*> views_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* paste_ = nullptr;
};
