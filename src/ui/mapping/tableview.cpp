#include "ui/mapping/tableview.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/mapping/tablemodel.h"

namespace {

const mapping::Column* specColumn(const QModelIndex& index)
{
    const auto* model = qobject_cast<const TableModel*>(index.model());
    return model ? model->columnOf(index.column()) : nullptr;
}

}  // namespace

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
    switch (c->kind) {
    case mapping::ColumnKind::Choice: {
        auto* box = new QComboBox(parent);
        box->addItems(c->choices);
        box->setEditable(c->editableChoice);
        return box;
    }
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
        if (c->storeIndex) {
            bool ok = false;
            const int i = text.toInt(&ok);
            box->setCurrentIndex(ok ? i : -1);
            return;
        }
        int found = -1;
        for (int i = 0; i < c->choices.size() && found < 0; ++i)
            if (c->choices[i].compare(text.trimmed(), Qt::CaseInsensitive) == 0)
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
    if (c && c->kind == mapping::ColumnKind::MultiLine && event->type() == QEvent::MouseButtonDblClick &&
        (index.flags() & Qt::ItemIsEditable)) {
        QString text = index.data(Qt::EditRole).toString();
        const QString title = model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
        if (editLongText(qobject_cast<QWidget*>(parent()), title, text))
            model->setData(index, text, Qt::EditRole);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

TableView::TableView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new TableDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(true);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0) {
            setSelectionBehavior(QAbstractItemView::SelectRows);
            selectRow(index.row());
            setSelectionBehavior(QAbstractItemView::SelectItems);
        }
    });
}

void TableView::setTableModel(TableModel* model)
{
    model_ = model;
    setModel(model);
    setColumnWidth(0, 44);
    for (int c = 1; c < model->columnCount(); ++c) {
        const mapping::Column* col = model->columnOf(c);
        const int caption = fontMetrics().horizontalAdvance(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
        setColumnWidth(c, qMax(col->width, caption));
    }
    showViewOnlyColumns(false);
}

int TableView::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

void TableView::showViewOnlyColumns(bool on)
{
    if (!model_)
        return;
    for (int c = 1; c < model_->columnCount(); ++c)
        setColumnHidden(c, model_->columnOf(c)->hidden || (model_->columnOf(c)->viewOnly && !on));
}
