#include "ui/app/saveprojdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/configstore.h"
#include "app/langtext.h"
#include "app/languagechange.h"
#include "ui/app/codeheader.h"
#include "ui/app/messageboxprompter.h"

TFsaveproj::TFsaveproj(AppState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    ownPrompter_ = new MessageBoxPrompter(this);
    prompter_ = ownPrompter_;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeSoftwareCodeLabel(state.type(), this));
    subtitle_ = makeBoldLabel(this);
    layout->addWidget(subtitle_);
    layout->addSpacing(8);
    nameLabel_ = new QLabel(this);
    layout->addWidget(nameLabel_);
    name_ = new QLineEdit(this);
    name_->setMinimumWidth(320);
    nameLabel_->setBuddy(name_);
    layout->addWidget(name_);
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(this);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &TFsaveproj::onOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    LanguageChange::add(SetLangOrder::NewConfiguration, this, [this] { Set_Lang(); });
}

TFsaveproj::~TFsaveproj()
{
    delete ownPrompter_;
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
    const CheckResult r = createConfiguration(state_, name_->text());
    if (!r.ok()) {
        prompter_->error(r.message());
        name_->setFocus();
        return;
    }
    accept();
}
