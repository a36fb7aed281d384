#pragma once
// The view and the cell editors of a table grid: a combo box for a choice,
// a dotted-address entry, a multi-line editor for long texts (certificates),
// a check box for Y/N (from the model). A click on the "N" cell selects the
// whole row.

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class TableModel;

class TableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

class TableView : public QTableView {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    void setTableModel(TableModel* model);
    TableModel* tableModel() const { return model_; }
    // 1-based grid row of the current cell (1 when there is none).
    int currentRow() const;
    // Hides the columns shown only in the read-only overview, or shows them;
    // hidden columns stay hidden.
    void showViewOnlyColumns(bool on);
    // Run on a double click on an editable cell before the cell editor
    // opens; returning true keeps the editor closed (a cell with its own
    // picker window).
    std::function<bool(const QModelIndex&)> doubleClickAction;

private:
    TableModel* model_ = nullptr;
};

// Edits a long text in its own window (OK keeps it).
bool editLongText(QWidget* parent, const QString& title, QString& text);
