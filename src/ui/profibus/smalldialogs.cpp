#include "ui/profibus/smalldialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "profibus/slaveeditor.h"

namespace {

QString hex2(unsigned v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

void setGridRows(QTableWidget* grid, int rows)
{
    grid->setRowCount(rows);
    QStringList labels;
    for (int r = 0; r < rows; ++r)
        labels << hex2(r * 16);
    grid->setVerticalHeaderLabels(labels);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 16; ++c)
            if (!grid->item(r, c)) {
                auto* item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                grid->setItem(r, c, item);
            }
}

QStringList cellTexts(const QTableWidget* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < 16; ++c)
            out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return out;
}

// Sizes a grid for its 16 columns and `visibleRows` rows; with `scrolls` a
// vertical scroll bar is kept for longer contents.
void fitGrid(QTableWidget* grid, int visibleRows, bool scrolls)
{
    grid->verticalHeader()->setFixedWidth(32);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int w = 32 + 16 * grid->horizontalHeader()->defaultSectionSize() + 2 * grid->frameWidth() +
                  (scrolls ? grid->verticalScrollBar()->sizeHint().width() : 0) + 2;
    const int h = grid->horizontalHeader()->sizeHint().height() +
                  visibleRows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth() + 2;
    grid->setFixedWidth(w);
    if (scrolls)
        grid->setMinimumHeight(h);
    else
        grid->setFixedHeight(h);
}

}  // namespace

QTableWidget* newHexGrid(int rows, QWidget* parent)
{
    auto* grid = new QTableWidget(0, 16, parent);
    QStringList cols;
    for (int c = 0; c < 16; ++c)
        cols << QString::number(c, 16).toUpper();
    grid->setHorizontalHeaderLabels(cols);
    grid->horizontalHeader()->setDefaultSectionSize(30);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setGridRows(grid, rows);
    return grid;
}

// ---------------------------------------------------------------------------

AddModuleDialog::AddModuleDialog(QWidget* parent) : DialogBase(parent)
{
    heading_ = new QLabel(this);
    descLabel_ = new QLabel(this);
    bytesLabel_ = new QLabel(this);
    description_ = new QLineEdit(this);
    grid_ = newHexGrid(2, this);
    fitGrid(grid_, 2, false);
    clear_ = new QPushButton(this);
    const OkCancelRow buttons = makeOkCancelRow();
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    connect(clear_, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < grid_->rowCount(); ++r)
            for (int c = 0; c < 16; ++c)
                grid_->item(r, c)->setText(QString());
    });
    connect(ok_, &QPushButton::clicked, this, &AddModuleDialog::confirm);

    auto* top = new QVBoxLayout(this);
    top->addWidget(heading_);
    auto* desc = new QHBoxLayout;
    desc->addWidget(descLabel_);
    desc->addWidget(description_, 1);
    top->addLayout(desc);
    top->addWidget(bytesLabel_);
    top->addWidget(grid_);
    top->addStretch(1);
    buttons.layout->insertWidget(0, clear_);
    top->addLayout(buttons.layout);
    followLanguage(SetLangOrder::AddModule, [this] { Set_Lang(); });
    description_->setText(LT(345));
}

AddModuleDialog::~AddModuleDialog() = default;

void AddModuleDialog::Set_Lang()
{
    setWindowTitle(LT(modify_ ? 346 : 344));
    heading_->setText(LT(359));
    descLabel_->setText(LT(360));
    bytesLabel_->setText(LT(361));
    clear_->setText(LT(364));
    ok_->setText(LT(362));
    cancel_->setText(LT(363));
}

void AddModuleDialog::prepare(bool modify, const QString& name, const QByteArray& bytes)
{
    modify_ = modify;
    setWindowTitle(LT(modify ? 346 : 344));
    for (int i = 0; i < 32; ++i)
        grid_->item(i / 16, i % 16)->setText(i < bytes.size() ? hex2(quint8(bytes[i])) : QString());
    if (modify)
        description_->setText(name);
    bytes_.clear();
}

QString AddModuleDialog::description() const { return description_->text(); }

void AddModuleDialog::confirm()
{
    QByteArray b;
    const Result<void> r = parseManualModule(cellTexts(grid_), &b);
    if (!r.ok()) {
        prompter().error(r.error().message());
        return;
    }
    bytes_ = b;
    accept();
}

// ---------------------------------------------------------------------------

UserPrmBytesDialog::UserPrmBytesDialog(QWidget* parent) : DialogBase(parent)
{
    heading_ = new QLabel(this);
    countLabel_ = new QLabel(this);
    bytesLabel_ = new QLabel(this);
    count_ = new QLineEdit(this);
    count_->setMaximumWidth(80);
    grid_ = newHexGrid(0, this);
    fitGrid(grid_, 8, true);
    const OkCancelRow buttons = makeOkCancelRow();
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    connect(count_, &QLineEdit::editingFinished, this, &UserPrmBytesDialog::countChanged);
    connect(count_, &QLineEdit::textChanged, this, [this] {
        const int n = manualCountOf(count_->text());
        setGridRows(grid_, (n + 15) / 16);
    });
    connect(ok_, &QPushButton::clicked, this, &UserPrmBytesDialog::confirm);

    auto* top = new QVBoxLayout(this);
    top->addWidget(heading_);
    auto* row = new QHBoxLayout;
    row->addWidget(countLabel_);
    row->addWidget(count_);
    row->addStretch(1);
    top->addLayout(row);
    top->addWidget(bytesLabel_);
    top->addWidget(grid_, 1);
    top->addLayout(buttons.layout);
    followLanguage(SetLangOrder::AddUserParameters, [this] { Set_Lang(); });
}

UserPrmBytesDialog::~UserPrmBytesDialog() = default;

void UserPrmBytesDialog::Set_Lang()
{
    setWindowTitle(LT(352));
    heading_->setText(LT(353));
    countLabel_->setText(LT(354));
    bytesLabel_->setText(LT(357));
    ok_->setText(LT(355));
    cancel_->setText(LT(356));
}

void UserPrmBytesDialog::countChanged()
{
    QString shown;
    manualCountOf(count_->text(), &shown);
    if (shown != count_->text())
        count_->setText(shown);
}

void UserPrmBytesDialog::prepare(const QByteArray& bytes)
{
    setGridRows(grid_, 0);
    count_->setText(QString::number(bytes.size()));
    setGridRows(grid_, int((bytes.size() + 15) / 16));
    for (int i = 0; i < bytes.size(); ++i)
        grid_->item(i / 16, i % 16)->setText(hex2(quint8(bytes[i])));
    bytes_.clear();
}

void UserPrmBytesDialog::confirm()
{
    countChanged();
    const int n = manualCountOf(count_->text());
    QByteArray b;
    const Result<void> r = parseManualUserPrm(cellTexts(grid_), n, &b);
    if (!r.ok()) {
        prompter().error(r.error().message());
        return;
    }
    bytes_ = b;
    accept();
}

// ---------------------------------------------------------------------------

MoveModuleDialog::MoveModuleDialog(QWidget* parent) : DialogBase(parent)
{
    heading_ = new QLabel(this);
    label_ = new QLabel(this);
    list_ = new QListWidget(this);
    list_->setMinimumHeight(200);
    const OkCancelRow buttons = makeOkCancelRow();
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading_);
    top->addWidget(label_);
    top->addWidget(list_, 1);
    top->addLayout(buttons.layout);
    followLanguage(SetLangOrder::MoveModule, [this] { Set_Lang(); });
}

void MoveModuleDialog::Set_Lang()
{
    setWindowTitle(LT(347));
    heading_->setText(LT(348));
    label_->setText(LT(349));
    ok_->setText(LT(350));
    cancel_->setText(LT(351));
}

void MoveModuleDialog::prepare(int count, int current)
{
    list_->clear();
    for (int i = 1; i <= count; ++i)
        list_->addItem(QString::number(i));
    list_->setCurrentRow(current);
}

int MoveModuleDialog::position() const { return list_->currentRow(); }
