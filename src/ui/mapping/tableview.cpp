/*
 * Shows a TableModel as a grid and edits its cells. TableView turns keys and clicks into edits or
 * signals, while TableDelegate picks an editor by the column's declaration, fills it from the
 * model and writes it back through setData, where the model can refuse the edit. Long texts bypass
 * the cell editor: a double click or a typed key leads to editLongCell, which opens a window and
 * stores the text on OK. The delegate reaches the view through its parent, and setTableModel must
 * be called before the column and clearing methods have any effect.
 */
#include "ui/mapping/tableview.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/mapping/tablemodel.h"

namespace {

// Null for an invalid index, for the row number column and for a model that is not a TableModel;
// callers then fall back to the standard behaviour.
const mapping::Column* specColumn(const QModelIndex& index)
{
    const auto* model = qobject_cast<const TableModel*>(index.model());
    return model ? model->columnOf(index.column()) : nullptr;
}

}  // namespace

// Runs modally and writes to `text` only on OK, so a cancelled edit leaves the caller's string as
// it was.
bool editLongText(QWidget* parent, const QString& title, QString& text)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* edit = new QPlainTextEdit(&dialog);
    edit->setPlainText(text);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    edit->setFont(mono);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dialog.resize(620, 420);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = edit->toPlainText();
    return true;
}

QWidget* TableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const mapping::Column* c = specColumn(index);
    if (!c)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const auto* model = qobject_cast<const TableModel*>(index.model());
    // Tested before the column kind, so an address or text column with run-time choices also gets
    // a combo box.
    if (model->hasChoices(index.column())) {
        auto* box = new QComboBox(parent);
        box->addItems(model->choicesOf(index.column()));
        box->setEditable(c->editableChoice);
        if (!c->editableChoice) {
            // A choice goes into the cell at once: the next click is free to
            // start the cell it lands on.
            auto* self = const_cast<TableDelegate*>(this);
            // The activated signal comes only from a user's choice, so filling the box in
            // setEditorData does not commit it. The commit must precede the close, while the box
            // still holds the choice. The const_cast is needed because createEditor is const and
            // the signals are not.
            connect(box, &QComboBox::activated, self, [self, box] {
                emit self->commitData(box);
                emit self->closeEditor(box, QAbstractItemDelegate::NoHint);
            });
        }
        return box;
    }
    switch (c->kind) {
    case mapping::ColumnKind::IPv4: {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(15);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9. ]*")), edit));
        return edit;
    }
    case mapping::ColumnKind::MultiLine:
        return nullptr;  // edited in its own window (editorEvent)
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void TableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const mapping::Column* c = specColumn(index);
    if (auto* box = qobject_cast<QComboBox*>(editor); box && c) {
        const QString text = index.data(Qt::EditRole).toString();
        const QStringList choices = qobject_cast<const TableModel*>(index.model())->choicesOf(index.column());
        // The cell holds a position in the list, not its text; an empty or non-numeric text leaves
        // nothing selected.
        if (c->storeIndex) {
            bool ok = false;
            const int i = text.toInt(&ok);
            box->setCurrentIndex(ok ? i : -1);
            return;
        }
        // The first match wins, ignoring case and outer spaces: " yes" selects "Yes". As
        // setModelData writes the box's text, a commit then stores the list's spelling. Unmatched
        // text can only be shown in an editable box.
        int found = -1;
        for (int i = 0; i < choices.size() && found < 0; ++i)
            if (choices[i].compare(text.trimmed(), Qt::CaseInsensitive) == 0)
                found = i;
        if (found >= 0)
            box->setCurrentIndex(found);
        else if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(-1);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const mapping::Column* c = specColumn(index);
    if (auto* box = qobject_cast<QComboBox*>(editor); box && c) {
        // Counterpart of setEditorData: the position goes back as a number, so the third entry is
        // stored as "2", and no selection is stored as an empty text.
        if (c->storeIndex)
            model->setData(index, box->currentIndex() >= 0 ? QString::number(box->currentIndex()) : QString(), Qt::EditRole);
        else
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool TableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    const mapping::Column* c = specColumn(index);
    auto* view = qobject_cast<TableView*>(parent());
    // The view's own action comes before the long-text window and can replace it. Returning true
    // marks the event as handled, which stops the view from opening a cell editor. The editable
    // flag keeps read-only grids and check boxes out of both branches.
    if (c && view && view->doubleClickAction && event->type() == QEvent::MouseButtonDblClick &&
        (index.flags() & Qt::ItemIsEditable) && view->doubleClickAction(index))
        return true;
    if (c && c->kind == mapping::ColumnKind::MultiLine && event->type() == QEvent::MouseButtonDblClick &&
        (index.flags() & Qt::ItemIsEditable)) {
        if (view)
            view->editLongCell(index, index.data(Qt::EditRole).toString());
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

TableView::TableView(QWidget* parent) : QTableView(parent)
{
    // The view must be the delegate's parent, because editorEvent finds doubleClickAction and
    // editLongCell through it.
    setItemDelegate(new TableDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(true);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0) {
            // Row selection is switched on for this one call only, so clicks on other cells go on
            // selecting single cells.
            setSelectionBehavior(QAbstractItemView::SelectRows);
            selectRow(index.row());
            setSelectionBehavior(QAbstractItemView::SelectItems);
        }
    });
}

// Text in an open editor reaches the model only on a commit, so this has to run before the rows
// are read for saving or copying. Closing first would lose the text.
void TableView::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TableView::clearSelectedCells()
{
    if (!model_)
        return false;
    QModelIndexList cells = selectionModel()->selectedIndexes();
    // With nothing selected, the current cell is cleared instead.
    if (cells.isEmpty() && currentIndex().isValid())
        cells.append(currentIndex());
    return model_->clearCells(cells);
}

// Works on a copy of the text, so the cell changes only after OK. Returns false for a cell that is
// not editable, on cancel, and when the model refuses the text.
bool TableView::editLongCell(const QModelIndex& index, const QString& startText)
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
        return false;
    QString text = startText;
    const QString title = model()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    const bool ok = longTextEditor ? longTextEditor(this, title, text) : editLongText(this, title, text);
    return ok && model()->setData(index, text, Qt::EditRole);
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    // While a cell editor is open these keys are left alone, so that copy, paste, undo and Delete
    // do not act on the grid.
    if (state() != QAbstractItemView::EditingState) {
        if (event->matches(QKeySequence::Copy)) {
            emit copyRequested();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            emit pasteRequested();
            return;
        }
        if (event->matches(QKeySequence::Undo)) {
            emit undoRequested();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
            clearSelectedCells();
            return;
        }
        // A key typed into a certificate cell starts its window with that key.
        const QModelIndex current = currentIndex();
        const mapping::Column* c = specColumn(current);
        const QString typed = event->text();
        // The window opens with the typed character alone, so OK replaces the old text and cancel
        // keeps it. Shift is allowed, as it only changes the character; the other modifiers mark
        // shortcuts.
        if (c && c->kind == mapping::ColumnKind::MultiLine && !typed.isEmpty() && typed.at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            editLongCell(current, typed);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// The model is not owned by the view. It must be set before the widths and hidden columns, which
// need its sections. View-only columns start hidden, so a caller that wants them shows them after
// this call.
void TableView::setTableModel(TableModel* model)
{
    model_ = model;
    setModel(model);
    setColumnWidth(0, 44);
    fitColumnsToCaptions();
    showViewOnlyColumns(false);
}

void TableView::fitColumnsToCaptions()
{
    if (!model_)
        return;
    for (int c = 1; c < model_->columnCount(); ++c) {
        const mapping::Column* col = model_->columnOf(c);
        // Wide enough for the whole caption in the header's own font and margins.
        const int caption = qMax(horizontalHeader()->sectionSizeHint(c),
                                 horizontalHeader()->fontMetrics().horizontalAdvance(
                                     model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24);
        // The declared width is a minimum: with 60 declared, a header hint of 80 and a caption of
        // 70 pixels, the column gets 70 + 24 = 94. Column 0 keeps its fixed width.
        setColumnWidth(c, qMax(col->width, caption));
    }
}

// Counts from 1 to match the row operations of TableModel, whereas Qt's index counts from 0.
int TableView::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

void TableView::showViewOnlyColumns(bool on)
{
    if (!model_)
        return;
    // A column declared hidden stays hidden whatever `on` says; a view-only one follows it.
    for (int c = 1; c < model_->columnCount(); ++c)
        setColumnHidden(c, model_->columnOf(c)->hidden || (model_->columnOf(c)->viewOnly && !on));
}
