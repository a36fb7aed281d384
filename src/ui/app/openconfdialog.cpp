#include "ui/app/openconfdialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/configstore.h"
#include "app/langtext.h"

TFOpenConf::TFOpenConf(AppState& state, QWidget* parent) : DialogBase(parent), state_(state)
{
    auto* layout = new QVBoxLayout(this);
    subtitle_ = addCodeHeading(layout, state.type()).heading;
    layout->addSpacing(8);
    listLabel_ = new QLabel(this);
    layout->addWidget(listLabel_);
    list_ = new QListWidget(this);
    list_->setMinimumSize(320, 220);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    listLabel_->setBuddy(list_);
    layout->addWidget(list_, 1);
    const OkCancelRow buttons = makeOkCancelRow(true, 0);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    layout->addLayout(buttons.layout);

    connect(ok_, &QPushButton::clicked, this, &TFOpenConf::onOk);
    connect(list_, &QListWidget::itemDoubleClicked, this, &TFOpenConf::onOk);
    followLanguage(SetLangOrder::OpenConfiguration, [this] { Set_Lang(); });
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(LT(30));
    subtitle_->setText(LT(31));
    listLabel_->setText(LT(32));
    ok_->setText(LT(33));
    cancel_->setText(LT(34));
}

void TFOpenConf::reload()
{
    list_->clear();
    const QStringList entries = listConfigurations(state_);
    list_->addItems(entries);
    const int selected = preselectedIndex(entries, openConfigurationName(state_));
    if (selected >= 0) {
        list_->setCurrentRow(selected);
        list_->scrollToItem(list_->item(selected));
    }
    // With no configuration folder there is nothing OK could open.
    ok_->setEnabled(selected >= 0);
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    reload();
    list_->setFocus();
    QDialog::showEvent(event);
}

void TFOpenConf::onOk()
{
    // With no configuration folder there is nothing to choose.
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    const Result<void> r = openConfiguration(state_, item->text());
    if (!r.ok()) {
        // A folder made outside the program with a name New Configuration
        // refuses: the dialog stays open for another choice.
        prompter().error(r.error().message());
        list_->setFocus();
        return;
    }
    accept();
}
