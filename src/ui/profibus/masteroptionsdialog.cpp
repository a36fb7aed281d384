#include "ui/profibus/masteroptionsdialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "profibus/networkeditor.h"
#include "ui/app/codeheader.h"

MasterOptionsDialog::MasterOptionsDialog(QWidget* parent) : DialogBase(parent)
{
    heading_ = makeBoldLabel(this);
    box_ = new QGroupBox(this);
    fact1Label_ = new QLabel(box_);
    fact2Label_ = new QLabel(box_);
    fact1_ = new QLineEdit(box_);
    fact2_ = new QLineEdit(box_);
    fact1_->setMaximumWidth(90);
    fact2_->setMaximumWidth(90);
    times_ = new QLabel(QStringLiteral("x"), box_);
    resultLabel_ = new QLabel(box_);
    result_ = new QLabel(box_);
    result_->setObjectName(QStringLiteral("result"));
    result_->setMinimumWidth(110);
    QFont rf = result_->font();
    rf.setBold(true);
    result_->setFont(rf);
    hint_ = new QLabel(box_);
    hint_->setEnabled(false);

    auto* grid = new QGridLayout(box_);
    grid->addWidget(fact1Label_, 0, 0);
    grid->addWidget(fact2Label_, 0, 2);
    grid->addWidget(fact1_, 1, 0);
    grid->addWidget(times_, 1, 1);
    grid->addWidget(fact2_, 1, 2);
    grid->addWidget(result_, 1, 3);
    grid->addWidget(resultLabel_, 1, 4);
    grid->addWidget(hint_, 2, 0, 1, 5);
    grid->setColumnStretch(5, 1);

    const OkCancelRow buttons = makeOkCancelRow();
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    connect(ok_, &QPushButton::clicked, this, &MasterOptionsDialog::confirm);
    connect(fact1_, &QLineEdit::textChanged, this, &MasterOptionsDialog::refresh);
    connect(fact2_, &QLineEdit::textChanged, this, &MasterOptionsDialog::refresh);

    auto* top = new QVBoxLayout(this);
    top->addWidget(heading_);
    top->addWidget(box_);
    top->addLayout(buttons.layout);
    followLanguage(SetLangOrder::ProfibusMasterOptions, [this] { Set_Lang(); });
}

void MasterOptionsDialog::Set_Lang()
{
    setWindowTitle(LT(192));
    heading_->setText(LT(193));
    box_->setTitle(LT(194));
    fact1Label_->setText(LT(195));
    fact2Label_->setText(LT(196));
    resultLabel_->setText(LT(197));
    hint_->setText(LT(200));
    ok_->setText(LT(198));
    cancel_->setText(LT(199));
    refresh();
}

void MasterOptionsDialog::setFactors(const QString& fact1, const QString& fact2)
{
    fact1_->setText(fact1);
    fact2_->setText(fact2);
    refresh();
}

QString MasterOptionsDialog::fact1() const { return fact1_->text(); }
QString MasterOptionsDialog::fact2() const { return fact2_->text(); }
QString MasterOptionsDialog::resultText() const { return result_->text(); }

void MasterOptionsDialog::refresh()
{
    result_->setText(watchdogText(watchdogTime(fact1_->text(), fact2_->text())));
}

void MasterOptionsDialog::confirm()
{
    if (watchdogTime(fact1_->text(), fact2_->text()))
        accept();
}
