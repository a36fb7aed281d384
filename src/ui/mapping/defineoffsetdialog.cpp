#include "ui/mapping/defineoffsetdialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "csv/networkcsv.h"
#include "mapping/tableengine.h"
#include "ui/app/codeheader.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tableview.h"
#include "xml/xmldoc.h"

using namespace mapping;

namespace {
// "Fill Positions" and its hint.
constexpr int kFill = 2054, kFillHint = 2057;
// The CSV buttons of the table editors.
constexpr int kExport = 1976, kImport = 1977, kExportHint = 1978, kImportHint = 1979, kCsvFiles = 1980,
              kNotRead = 1981, kImported = 1982, kNotImported = 1983, kNotWritten = 1892;
constexpr qint64 kMaxCsv = 32 * 1024 * 1024;
}  // namespace

DefineOffsetDialog::DefineOffsetDialog(AppState& state, QWidget* parent) : DialogBase(parent), state_(state)
{
    title_ = makeBoldLabel(this, 1.2);
    line1_ = new QLabel(this);
    line2_ = new QLabel(this);
    selectLabel_ = new QLabel(this);
    slaves_ = new QTableWidget(0, 4, this);
    slaves_->verticalHeader()->hide();
    slaves_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    slaves_->setSelectionBehavior(QAbstractItemView::SelectRows);
    slaves_->setSelectionMode(QAbstractItemView::SingleSelection);
    slaves_->horizontalHeader()->setStretchLastSection(true);
    slaves_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    slaves_->setMinimumHeight(130);
    slaves_->setMaximumHeight(170);
    connect(slaves_, &QTableWidget::currentCellChanged, this, [this](int row) { showSlave(row); });

    pages_ = new QTabWidget(this);
    for (int p = 0; p < 2; ++p) {
        models_[p] = new TableModel(defOffsetSpec(), p, this);
        views_[p] = new TableView(this);
        views_[p]->setTableModel(models_[p]);
        models_[p]->setRowNumbering(0, p == 0 ? 127 : 130);
        views_[p]->setColumnWidth(0, 60);
        pages_->addTab(views_[p], QString());
    }

    ok_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    fill_ = new QPushButton(this);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    fill_->setAutoDefault(false);
    export_ = new QPushButton(this);
    import_ = new QPushButton(this);
    export_->setObjectName(QStringLiteral("csvExport"));
    import_->setObjectName(QStringLiteral("csvImport"));
    export_->setAutoDefault(false);
    import_->setAutoDefault(false);
    chooseExportFile = [this] {
        return QFileDialog::getSaveFileName(this, export_->text(), QStringLiteral("DefOffset.csv"), LT(kCsvFiles));
    };
    chooseImportFile = [this] { return QFileDialog::getOpenFileName(this, import_->text(), {}, LT(kCsvFiles)); };
    connect(export_, &QPushButton::clicked, this, [this] {
        if (const QString path = chooseExportFile(); !path.isEmpty())
            exportTo(path);
    });
    connect(import_, &QPushButton::clicked, this, [this] {
        if (const QString path = chooseImportFile(); !path.isEmpty())
            importFrom(path);
    });
    connect(fill_, &QPushButton::clicked, this, &DefineOffsetDialog::fillSelected);
    connect(ok_, &QPushButton::clicked, this, &DefineOffsetDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fill_);
    buttons->addWidget(export_);
    buttons->addWidget(import_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* top = new QVBoxLayout(this);
    top->addWidget(title_);
    top->addWidget(line1_);
    top->addWidget(line2_);
    top->addSpacing(6);
    top->addWidget(selectLabel_);
    top->addWidget(slaves_);
    top->addWidget(pages_, 1);
    top->addLayout(buttons);
    resize(560, 640);
    followLanguage(SetLangOrder::DefineOffset, [this] { Set_Lang(); });
}

DefineOffsetDialog::~DefineOffsetDialog() = default;

void DefineOffsetDialog::Set_Lang()
{
    const OffsetProfile& offsets = converterProfile(state_.type()).offsets;
    setWindowTitle(LT(118));
    title_->setText(LT(119));
    line1_->setText(LT(offsets.captionTexts[0]));
    line2_->setText(LT(offsets.captionTexts[1]));
    selectLabel_->setText(LT(120));
    slaves_->setHorizontalHeaderLabels({LT(121), LT(122), LT(123), LT(124)});
    pages_->setTabText(0, LT(125));
    pages_->setTabText(1, LT(126));
    ok_->setText(LT(133));
    cancel_->setText(LT(134));
    fill_->setText(LT(kFill));
    fill_->setToolTip(LT(kFillHint));
    export_->setText(LT(kExport));
    export_->setToolTip(LT(kExportHint));
    import_->setText(LT(kImport));
    import_->setToolTip(LT(kImportHint));
    for (TableModel* m : models_)
        m->retranslate();
}

TableModel* DefineOffsetDialog::byteModel(int page) const { return models_[page]; }

TableView* DefineOffsetDialog::byteView(int page) const { return views_[page]; }

bool DefineOffsetDialog::load(Prompter& prompter)
{
    setPrompter(&prompter);
    Result<DefOffsetData> opened = openDefOffset(state_.configuration());
    if (!opened) {
        data_ = DefOffsetData();
        prompter.error(opened.error().message());
        return false;
    }
    data_ = std::move(*opened);
    models_[0]->setChoices(defoffset::Offset, positionChoices(data_.maxIn));
    models_[1]->setChoices(defoffset::Offset, positionChoices(data_.maxOut));
    shown_ = -1;
    slaves_->blockSignals(true);
    slaves_->setRowCount(int(data_.slaves.size()));
    for (int i = 0; i < data_.slaves.size(); ++i) {
        const TSlave_DN& s = data_.slaves[i];
        const QStringList cells = {QString::number(s.ID), QString::number(s.ByteIN), QString::number(s.ByteOUT), s.model};
        for (int c = 0; c < cells.size(); ++c)
            slaves_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    slaves_->blockSignals(false);
    for (int p = 0; p < 2; ++p) {
        models_[p]->setRows({});
        models_[p]->setVisibleRows(0);
    }
    if (!data_.slaves.isEmpty())
        selectSlave(0);
    opened_ = defOffsetBytes(data_);
    if (!data_.changes.isEmpty())
        prompter.information(data_.changes.join(QLatin1Char('\n')));
    return true;
}

bool DefineOffsetDialog::fillSelected()
{
    const int page = pages_->currentIndex();
    TableView* view = views_[page];
    if (shown_ < 0)
        return false;
    view->commitOpenEditor();
    int first = -1, last = -1;
    QModelIndexList cells = view->selectionModel()->selectedIndexes();
    if (cells.isEmpty() && view->currentIndex().isValid())
        cells.append(view->currentIndex());
    for (const QModelIndex& i : cells) {
        first = first < 0 ? i.row() : qMin(first, i.row());
        last = qMax(last, i.row());
    }
    if (first < 0)
        return false;
    storeShown();
    const Result<void> r = fillPositions(data_, shown_, page == 1, first, last);
    if (!r.ok()) {
        prompter().error(r.error().message());
        return false;
    }
    const int index = shown_;
    shown_ = -1;  // shows the filled positions
    showSlave(index);
    return true;
}

void DefineOffsetDialog::reject()
{
    for (TableView* v : views_)
        v->commitOpenEditor();
    storeShown();
    if (!opened_.isEmpty() && defOffsetBytes(data_) != opened_ && !prompter().yesNo(LT(971)))
        return;
    QDialog::reject();
}

bool DefineOffsetDialog::run(Prompter& prompter)
{
    if (!load(prompter))
        return false;
    return exec() == QDialog::Accepted;
}

bool DefineOffsetDialog::exportTo(const QString& path)
{
    for (TableView* v : views_)
        v->commitOpenEditor();
    storeShown();
    if (const Result<void> written = xmlio::writeFileAtomically(path, networkcsv::offsetsToCsv(data_, {0, 1})); !written) {
        prompter().error(LT(kNotWritten).arg(written.error().message()));
        return false;
    }
    return true;
}

bool DefineOffsetDialog::importFrom(const QString& path)
{
    QFile file(path);
    if (file.size() > kMaxCsv) {
        prompter().error(LT(kNotRead).arg(QStringLiteral("%1: larger than 32 MiB").arg(path)));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        prompter().error(LT(kNotRead).arg(path + QStringLiteral(": ") + file.errorString()));
        return false;
    }
    for (TableView* v : views_)
        v->commitOpenEditor();
    storeShown();
    const networkcsv::OffsetsImported im =
        networkcsv::offsetsFromCsv(state_.type(), data_, {pages_->currentIndex()}, file.readAll(), true);
    if (im.error) {
        prompter().error(LT(kNotImported) + QLatin1Char('\n') + im.error->message() + QStringLiteral("\n\n") + im.note);
        return false;
    }
    data_ = im.data;
    const int index = shown_;
    shown_ = -1;  // shows the imported offsets
    showSlave(index);
    prompter().information(im.note + QLatin1Char('\n') + LT(kImported).arg(im.rows));
    return true;
}

void DefineOffsetDialog::selectSlave(int index)
{
    slaves_->setCurrentCell(index, 0);
    showSlave(index);
}

void DefineOffsetDialog::storeShown()
{
    if (shown_ < 0 || shown_ >= data_.slaves.size())
        return;
    TSlave_DN& s = data_.slaves[shown_];
    const Rows in = models_[0]->rows();
    const Rows out = models_[1]->rows();
    for (int i = 0; i < s.ByteIN; ++i) {
        s.SL_ByteIN[i] = in[i].value(defoffset::Offset);
        s.SL_ByteIN_M[i] = in[i].value(defoffset::Mnemonic);
    }
    for (int i = 0; i < s.ByteOUT; ++i) {
        s.SL_ByteOUT[i] = out[i].value(defoffset::Offset);
        s.SL_ByteOUT_M[i] = out[i].value(defoffset::Mnemonic);
    }
}

void DefineOffsetDialog::showSlave(int index)
{
    if (index == shown_ || index < 0 || index >= data_.slaves.size())
        return;
    storeShown();
    shown_ = index;
    const TSlave_DN& s = data_.slaves[index];
    Rows in, out;
    for (int i = 0; i < s.ByteIN; ++i)
        in.append({s.SL_ByteIN[i], s.SL_ByteIN_M[i]});
    for (int i = 0; i < s.ByteOUT; ++i)
        out.append({s.SL_ByteOUT[i], s.SL_ByteOUT_M[i]});
    models_[0]->setRows(in);
    models_[0]->setVisibleRows(s.ByteIN);
    models_[1]->setRows(out);
    models_[1]->setVisibleRows(s.ByteOUT);
}

bool DefineOffsetDialog::confirm()
{
    for (TableView* v : views_)
        v->setCurrentIndex(v->currentIndex());
    storeShown();
    const Result<void> c = Check_Data(state_.type(), data_);
    Prompter& p = prompter();
    if (!c.ok()) {
        p.error(c.error().message());
        return false;
    }
    if (const Result<void> written = writeDefOffset(state_.configuration(), data_); !written) {
        p.error(written.error().message());
        return false;
    }
    accept();
    return true;
}
