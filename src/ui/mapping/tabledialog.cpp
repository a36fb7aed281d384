#include "ui/mapping/tabledialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include "app/langtext.h"
#include "ui/app/codeheader.h"
#include "ui/mapping/tablecsvbuttons.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tableview.h"
#include "xml/xmldoc.h"

TableDialog::TableDialog(const mapping::TableSpec& spec, SetLangOrder order, QWidget* parent)
    : DialogBase(parent), spec_(spec)
{
    title_ = makeBoldLabel(this, 1.2);
    extra_ = new QVBoxLayout;
    for (int g = 0; g < spec.groups.size(); ++g) {
        auto* model = new TableModel(spec, g, this);
        auto* view = new TableView(this);
        view->setTableModel(model);
        models_.append(model);
        views_.append(view);
    }
    ok_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    delete_ = new QPushButton(this);
    insert_ = new QPushButton(this);
    copy_ = new QPushButton(this);
    paste_ = new QPushButton(this);
    ok_->setDefault(false);
    ok_->setAutoDefault(false);
    for (QPushButton* b : {cancel_, delete_, insert_, copy_, paste_})
        b->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &TableDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(delete_, &QPushButton::clicked, this, &TableDialog::deleteCurrentRow);
    connect(insert_, &QPushButton::clicked, this, &TableDialog::insertCurrentRow);
    connect(copy_, &QPushButton::clicked, this, &TableDialog::copyCurrentRow);
    connect(paste_, &QPushButton::clicked, this, &TableDialog::pasteCurrentRow);
    for (int g = 0; g < views_.size(); ++g) {
        TableModel* model = models_[g];
        connect(model, &QAbstractItemModel::dataChanged, this, &TableDialog::recordChange);
        connect(model, &QAbstractItemModel::modelReset, this, &TableDialog::recordChange);
        TableView* view = views_[g];
        // The keys act as the buttons do, where the editor offers them.
        connect(view, &TableView::copyRequested, this, [this] {
            if (!copy_->isHidden())
                copyCurrentRow();
        });
        connect(view, &TableView::pasteRequested, this, [this] {
            if (!paste_->isHidden())
                pasteCurrentRow();
        });
        connect(view, &TableView::undoRequested, this, &TableDialog::undo);
    }

    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* b : {delete_, insert_, copy_, paste_})
        rowButtons->addWidget(b);
    new TableCsvButtons(this, rowButtons);
    rowButtons->addStretch(1);
    rowButtons->addWidget(ok_);
    rowButtons->addWidget(cancel_);

    auto* top = new QVBoxLayout(this);
    top->addWidget(title_);
    top->addLayout(extra_);
    if (views_.size() == 1) {
        top->addWidget(views_.first(), 1);
    } else {
        tabs_ = new QTabWidget(this);
        for (TableView* v : views_)
            tabs_->addTab(v, QString());
        top->addWidget(tabs_, 1);
    }
    top->addLayout(rowButtons);

    int width = 60;
    for (int c = 0; c < models_.first()->columnCount(); ++c)
        if (!views_.first()->isColumnHidden(c))
            width += views_.first()->columnWidth(c);
    resize(qBound(560, width, 1200), 480);
    showNamedButtons();
    followLanguage(order, [this] { Set_Lang(); });
}

// The models are children and are deleted by the base class destructors, after undo_ and last_
// have gone. A signal arriving then would reach destroyed members.
TableDialog::~TableDialog()
{
    // A cell editor committed while the window goes away changes no undo list.
    for (TableModel* m : models_)
        disconnect(m, nullptr, this, nullptr);
}


void TableDialog::Set_Lang()
{
    // A short list or a negative text number gives the built-in English text, so a specification
    // may leave out captions or hints.
    auto text = [](const QList<int>& list, int i, const char* fallback) {
        return i < list.size() && list[i] >= 0 ? LangText::text(list[i]) : QString::fromLatin1(fallback);
    };
    setWindowTitle(spec_.windowTitle >= 0 ? LangText::text(spec_.windowTitle) : spec_.fileName);
    // The window title has to be set first, because it serves as the heading when the table has
    // none.
    title_->setText(spec_.title >= 0 ? LangText::text(spec_.title) : windowTitle());
    // The order is that of the specification's button lists and of the fallbacks; showNamedButtons
    // relies on the same order.
    const QList<QPushButton*> buttons = {ok_, cancel_, delete_, insert_, copy_, paste_};
    const char* fallbacks[] = {"OK", "Cancel", "Delete Row", "Insert Row", "Copy Row", "Paste Row"};
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setText(text(spec_.buttons, i, fallbacks[i]));
        buttons[i]->setToolTip(text(spec_.buttonHints, i, ""));
    }
    if (tabs_)
        for (int g = 0; g < spec_.groups.size(); ++g)
            tabs_->setTabText(g, spec_.groups[g].caption >= 0 ? LangText::text(spec_.groups[g].caption)
                                                              : spec_.groups[g].element);
    for (TableModel* m : models_)
        m->retranslate();
    // Widths depend on the captions, so this follows the models' change of language.
    for (TableView* v : views_)
        v->fitColumnsToCaptions();
}

bool TableDialog::load(const config::Configuration& configuration)
{
    const Result<mapping::TableData> read = mapping::readTable(spec_, configuration);
    if (!read) {
        setData({});
        prompter().error(read.error().message());
        return false;
    }
    setData(*read);
    return true;
}

void TableDialog::setData(const mapping::TableData& data)
{
    for (int g = 0; g < models_.size(); ++g) {
        // A group missing from the data gets an empty page instead of keeping its old rows.
        models_[g]->setRows(g < data.groups.size() ? data.groups[g] : mapping::Rows());
        models_[g]->resetCopyState();
    }
    // Column 0 holds the row number, so column 1 is the first one with table data.
    for (TableView* v : views_)
        v->setCurrentIndex(v->model()->index(0, 1));
    setCurrentGroup(0);
    // Filling the models has sent change signals, so the starting point is set and the undo list
    // cleared last. The rows are read back from the models, so that later comparisons are made in
    // the models' own form.
    opened_ = last_ = this->data();
    undo_.clear();
}

bool TableDialog::isModified() const
{
    return !viewMode_ && data() != opened_;
}

void TableDialog::recordChange()
{
    if (restoring_)
        return;
    // The signal comes after the change, so last_ still holds the rows before it. When A becomes
    // B, A goes onto the list and last_ becomes B; a signal that leaves the rows equal adds no
    // step.
    mapping::TableData now = data();
    if (now == last_)
        return;
    undo_.append(last_);
    last_ = std::move(now);
}

bool TableDialog::undo()
{
    if (undo_.isEmpty() || viewMode_)
        return false;
    // Committing first records text in an open editor as a change of its own, so it is this text
    // that the undo takes back.
    commitEditors();
    const mapping::TableData before = undo_.takeLast();
    const mapping::TableData now = data();
    // The page that changes is shown, the cell the user was on kept.
    int g = currentGroup();
    // The first page that differs is shown; if none does, the current page stays.
    for (int i = 0; i < models_.size(); ++i)
        if (before.groups.value(i) != now.groups.value(i)) {
            g = i;
            break;
        }
    // Taken before setRows, since a model reset clears the view's current cell.
    const QModelIndex current = views_[g]->currentIndex();
    // While this is set, recordChange ignores the signals of the restored pages; otherwise the
    // undo would be recorded as a new change.
    restoring_ = true;
    for (int i = 0; i < models_.size(); ++i)
        if (before.groups.value(i) != now.groups.value(i))
            models_[i]->setRows(before.groups.value(i));
    restoring_ = false;
    last_ = before;
    setCurrentGroup(g);
    if (current.isValid())
        views_[g]->setCurrentIndex(models_[g]->index(current.row(), current.column()));
    return true;
}

void TableDialog::commitEditors()
{
    for (TableView* v : views_)
        v->commitOpenEditor();
}

void TableDialog::reject()
{
    // Text still being typed counts as a change, so it must be in the model before the comparison.
    // Answering no leaves the dialog open.
    commitEditors();
    if (isModified() && !prompter().yesNo(LangText::text(971)))
        return;
    QDialog::reject();
}

QString TableDialog::groupName(int g) const
{
    // A page caption helps only where there are several pages; a single page goes by the window
    // title. Line breaks in the texts are turned into spaces for use inside a question.
    const mapping::Group& group = spec_.groups.at(g);
    if (spec_.groups.size() > 1 && group.caption >= 0)
        return LangText::text(group.caption).simplified();
    if (spec_.windowTitle >= 0)
        return LangText::text(spec_.windowTitle).simplified();
    return windowTitle();
}

mapping::TableData TableDialog::data() const
{
    mapping::TableData d;
    for (TableModel* m : models_)
        d.groups.append(m->rows());
    return d;
}

mapping::TableData TableDialog::usedData() const
{
    mapping::TableData d = data();
    // With keys in rows 1, 2 and 4, only rows 1 and 2 are returned, as row 3 ends the list.
    for (int g = 0; g < d.groups.size(); ++g)
        d.groups[g] = d.groups[g].mid(0, mapping::usedRows(spec_.groups[g], d.groups[g]));
    return d;
}

void TableDialog::setViewMode(bool on)
{
    viewMode_ = on;
    for (TableModel* m : models_)
        m->setReadOnly(on);
    for (TableView* v : views_)
        v->showViewOnlyColumns(on);
    // OK is not in this list, as it closes the read-only view too.
    for (QPushButton* b : {cancel_, delete_, insert_, copy_, paste_})
        b->setVisible(!on);
    // The loop above has just shown all five buttons, so those the specification does not name
    // must be hidden again.
    if (!on)
        showNamedButtons();
}

void TableDialog::showNamedButtons()
{
    // A declaration that names fewer buttons than the six has only those.
    const QList<QPushButton*> buttons = {ok_, cancel_, delete_, insert_, copy_, paste_};
    // The names count from the front: a list of two leaves OK and Cancel, while an empty list
    // keeps all six.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setVisible(spec_.buttons.isEmpty() || i < spec_.buttons.size());
}

// An index out of range gives a null pointer, which callers can test for.
TableModel* TableDialog::model(int group) const { return models_.value(group); }

TableView* TableDialog::view(int group) const { return views_.value(group); }

int TableDialog::currentGroup() const { return tabs_ ? tabs_->currentIndex() : 0; }

void TableDialog::setCurrentGroup(int group)
{
    if (tabs_)
        tabs_->setCurrentIndex(group);
}

void TableDialog::goToCell(int group, int row, const QString& column)
{
    if (group < 0 || group >= views_.size())
        return;
    setCurrentGroup(group);
    TableView* v = views_[group];
    TableModel* m = models_[group];
    // Rows count from 1. For a row outside the grid the page has already changed, but the current
    // cell stays.
    if (row < 1 || row > m->rowCount())
        return;
    // An unknown column falls back to the first. A column at position 2 of the specification is
    // model column 3, because of the row number in front.
    int c = std::max(0, int(spec_.groups[group].columnOf(column)));
    // The model's first column is the row number ("N").
    const QModelIndex index = m->index(row - 1, std::min(c + 1, m->columnCount() - 1));
    v->setCurrentIndex(index);
    v->scrollTo(index, QAbstractItemView::PositionAtCenter);
    v->setFocus();
}

void TableDialog::goToCellOnShow(int group, int row, const QString& column)
{
    // Only one target is held; a second call before the dialog is shown replaces the first.
    pendingCell_ = Cell{group, row, column};
}

void TableDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // What the user sees on opening is what Cancel compares with.
    if (!event->spontaneous()) {
        opened_ = last_ = data();
        undo_.clear();
    }
    if (pendingCell_) {
        // Copied and cleared first, so the jump happens once and not on each later showing.
        const Cell c = *pendingCell_;
        pendingCell_.reset();
        goToCell(c.group, c.row, c.column);
    }
}

bool TableDialog::confirm()
{
    if (viewMode_) {
        accept();
        return true;
    }
    commitEditors();
    const mapping::TableData all = data();
    std::optional<Error> error = mapping::checkTable(spec_, all, context_);
    if (!error && extraCheck)
        error = extraCheck(all);
    if (error) {
        for (int g = 0; g < spec_.groups.size(); ++g) {
            if (spec_.groups[g].element == error->where.group && error->where.row > 0) {
                setCurrentGroup(g);
                const int col = spec_.groups[g].columnOf(error->where.column);
                views_[g]->setCurrentIndex(models_[g]->index(error->where.row - 1, col >= 0 ? col + 1 : 1));
                break;
            }
        }
        prompter().error(error->message());
        return false;
    }
    if (const auto gap = mapping::findGap(spec_, all)) {
        if (!prompter().yesNo(mapping::gapQuestion(*gap, groupName(gap->group)))) {
            setCurrentGroup(gap->group);
            const QModelIndex first = models_[gap->group]->index(gap->emptyRow - 1, 1);
            views_[gap->group]->setCurrentIndex(first);
            views_[gap->group]->scrollTo(first);
            return false;
        }
    }
    if (warnings) {
        const QStringList w = warnings(all);
        if (!w.isEmpty())
            prompter().warning(w.join(QLatin1Char('\n')));
    }
    if (store_) {
        if (const Result<void> written = store_->write(spec_.fileName, mapping::writeTable(spec_, all)); !written) {
            prompter().error(written.error().message());
            return false;
        }
    }
    accept();
    return true;
}

void TableDialog::deleteCurrentRow()
{
    const int g = currentGroup();
    const int row = views_[g]->currentRow();
    // The row number is appended to the question, so a translated text has to end where the number
    // belongs.
    const int q = spec_.groups[g].deleteQuestion;
    const QString question = (q >= 0 ? LangText::text(q) : QStringLiteral("Are you sure to delete the Row number ")) +
                             QString::number(row);
    if (prompter().yesNo(question))
        models_[g]->deleteRow(row);
}

void TableDialog::insertCurrentRow()
{
    const int g = currentGroup();
    models_[g]->insertRow(views_[g]->currentRow());
}

void TableDialog::copyCurrentRow()
{
    // The model of the page in view takes the copy; setData resets this copy state in every model.
    const int g = currentGroup();
    models_[g]->copyRow(views_[g]->currentRow());
}

void TableDialog::pasteCurrentRow()
{
    const int g = currentGroup();
    models_[g]->pasteRow(views_[g]->currentRow(), prompter());
}
