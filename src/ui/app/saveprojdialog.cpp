#include "ui/app/saveprojdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/configstore.h"
#include "app/langtext.h"

TFsaveproj::TFsaveproj(AppState& state, QWidget* parent) : DialogBase(parent), state_(state)
{
    auto* layout = new QVBoxLayout(this);
    subtitle_ = addCodeHeading(layout, state.type()).heading;
    layout->addSpacing(8);
    nameLabel_ = new QLabel(this);
    layout->addWidget(nameLabel_);
    name_ = new QLineEdit(this);
    name_->setMinimumWidth(320);
    nameLabel_->setBuddy(name_);
    layout->addWidget(name_);
    layout->addSpacing(8);
    const OkCancelRow buttons = makeOkCancelRow(true, 0);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &TFsaveproj::onOk);
    followLanguage(SetLangOrder::NewConfiguration, [this] { Set_Lang(); });
}

void TFsaveproj::Set_Lang()
{
    setWindowTitle(LT(22));
    subtitle_->setText(LT(23));
    nameLabel_->setText(LT(24));
    name_->setToolTip(LT(27));
    ok_->setText(LT(25));
    cancel_->setText(LT(26));
}

void TFsaveproj::showEvent(QShowEvent* event)
{
    name_->clear();
    name_->setFocus();
    QDialog::showEvent(event);
}

void TFsaveproj::onOk()
{
    const Result<void> r = createConfiguration(state_, name_->text());
    if (!r.ok()) {
        prompter().error(r.error().message());
        name_->setFocus();
        return;
    }
    accept();
}
