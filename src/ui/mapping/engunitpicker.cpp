#include "ui/mapping/engunitpicker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "mapping/engunits.h"
#include "ui/app/codeheader.h"

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(QWidget* parent) : DialogBase(parent)
{
    runDialog = [](TFBACnet_Eng_Unit& d) { return d.exec(); };
    heading_ = makeBoldLabel(this, 1.2);

    selectedBox_ = new QGroupBox(this);
    field_ = new QLineEdit(selectedBox_);
    field_->setMaximumWidth(110);
    name_ = new QLabel(selectedBox_);
    name_->setObjectName(QStringLiteral("unitName"));
    name_->setMinimumWidth(280);
    auto* selectedRow = new QHBoxLayout(selectedBox_);
    selectedRow->addWidget(field_);
    selectedRow->addWidget(name_, 1);

    newBox_ = new QGroupBox(this);
    categoryLabel_ = new QLabel(newBox_);
    category_ = new QComboBox(newBox_);
    unitsLabel_ = new QLabel(newBox_);
    units_ = new QListWidget(newBox_);
    units_->setMinimumHeight(200);
    select_ = new QPushButton(newBox_);
    categoryLabel_->setBuddy(category_);
    unitsLabel_->setBuddy(units_);
    auto* grid = new QGridLayout(newBox_);
    grid->addWidget(categoryLabel_, 0, 0);
    grid->addWidget(category_, 1, 0);
    grid->addWidget(unitsLabel_, 0, 1);
    grid->addWidget(units_, 1, 1, 2, 1);
    grid->addWidget(select_, 3, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    const OkCancelRow buttons = makeOkCancelRow();
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    select_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(select_, &QPushButton::clicked, this, &TFBACnet_Eng_Unit::selectUnit);
    connect(units_, &QListWidget::itemDoubleClicked, this, &TFBACnet_Eng_Unit::selectUnit);
    connect(category_, &QComboBox::currentIndexChanged, this, &TFBACnet_Eng_Unit::fillUnits);
    connect(field_, &QLineEdit::textEdited, this, &TFBACnet_Eng_Unit::showName);

    auto* top = new QVBoxLayout(this);
    top->addWidget(heading_);
    top->addWidget(selectedBox_);
    top->addWidget(newBox_, 1);
    top->addLayout(buttons.layout);

    setTabOrder(field_, category_);
    setTabOrder(category_, units_);
    setTabOrder(units_, select_);
    setTabOrder(select_, ok_);
    setTabOrder(ok_, cancel_);

    followLanguage(SetLangOrder::Other, [this] { Set_Lang(); });
    resize(560, 420);
}

void TFBACnet_Eng_Unit::Set_Lang()
{
    setWindowTitle(LT(441));
    heading_->setText(LT(442));
    selectedBox_->setTitle(LT(443));
    newBox_->setTitle(LT(444));
    categoryLabel_->setText(LT(445));
    unitsLabel_->setText(LT(446));
    select_->setText(LT(447));
    ok_->setText(LT(448));
    cancel_->setText(LT(449));
    // Rebuilding the box and the list loses both selections, so they are remembered here and
    // restored afterwards. On the first call the box is empty and current is -1, which becomes
    // category 0.
    const int current = category_->currentIndex();
    const int unit = units_->currentRow();
    {
        // Clearing and refilling the box would otherwise emit currentIndexChanged and rebuild the
        // unit list midway. fillUnits is called once after the block instead.
        const QSignalBlocker block(category_);
        category_->clear();
        for (const engunits::Category& c : engunits::categories())
            category_->addItem(LT(c.caption));
        category_->setCurrentIndex(current < 0 ? 0 : current);
    }
    fillUnits(category_->currentIndex());
    if (unit >= 0)
        units_->setCurrentRow(unit);
    showName();
}

void TFBACnet_Eng_Unit::fillUnits(int category)
{
    units_->clear();
    const QList<engunits::Category>& cats = engunits::categories();
    if (category < 0 || category >= cats.size())
        return;
    const engunits::Category& c = cats[category];
    // The names of a category are consecutive texts that run parallel to its numbers: the entry at
    // i = 2 takes text firstName + 2 and the number numbers[2]. The number is also stored as item
    // data, so selectUnit need not parse the caption.
    for (int i = 0; i < c.numbers.size(); ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(LT(c.firstName + i)).arg(c.numbers[i]), units_);
        item->setData(Qt::UserRole, c.numbers[i]);
    }
    units_->setCurrentRow(0);
}

void TFBACnet_Eng_Unit::showName()
{
    name_->setText(QStringLiteral("-> ") + engunits::Desc_Unit(engunits::unitNumberOf(field_->text())));
}

void TFBACnet_Eng_Unit::selectUnit()
{
    const QListWidgetItem* item = units_->currentItem();
    // The list has no current item when it is empty; the field then keeps its text.
    if (!item)
        return;
    field_->setText(QString::number(item->data(Qt::UserRole).toInt()));
    showName();
}

void TFBACnet_Eng_Unit::start(const QString& text)
{
    field_->setText(text);
    showName();
    // The list opens at the current unit where it has one.
    const qint64 number = engunits::unitNumberOf(text);
    const QList<engunits::Category>& cats = engunits::categories();
    // A text whose number is in no category leaves both at 0, so the list opens at the first unit
    // of the first category. The search does not stop at a match, so a number listed in two
    // categories opens in the later one.
    int category = 0, row = 0;
    for (int c = 0; c < cats.size(); ++c)
        if (const int i = int(cats[c].numbers.indexOf(int(number))); number >= 0 && i >= 0) {
            category = c;
            row = i;
        }
    {
        // With the signal blocked, the explicit fillUnits below runs exactly once, even if the
        // category was already current. The row is set after it because fillUnits selects row 0.
        const QSignalBlocker block(category_);
        category_->setCurrentIndex(category);
    }
    fillUnits(category);
    units_->setCurrentRow(row);
    field_->setFocus();
}

std::optional<QString> TFBACnet_Eng_Unit::pick(const QString& text)
{
    start(text);
    if (runDialog(*this) != QDialog::Accepted)
        return std::nullopt;
    // The text is returned as typed, with no check that it names a known unit.
    return field_->text();
}
