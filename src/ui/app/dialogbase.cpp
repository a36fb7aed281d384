#include "ui/app/dialogbase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/app/codeheader.h"
#include "ui/app/messageboxprompter.h"

DialogBase::DialogBase(QWidget* parent) : QDialog(parent) {}

DialogBase::~DialogBase() = default;

Prompter& DialogBase::prompter()
{
    if (prompter_)
        return *prompter_;
    if (!own_)
        own_ = std::make_unique<MessageBoxPrompter>(this);
    return *own_;
}

void DialogBase::followLanguage(SetLangOrder order, const std::function<void()>& setLang)
{
    followLanguage({order}, setLang);
}

void DialogBase::followLanguage(std::initializer_list<SetLangOrder> orders, const std::function<void()>& setLang)
{
    setLang();
    for (SetLangOrder order : orders)
        LanguageChange::add(order, this, setLang);
}

TitleRow DialogBase::makeTitleRow(ConverterType type)
{
    TitleRow row;
    row.subtitle = makeBoldLabel(this, 1.25);
    row.softwareCode = makeSoftwareCodeLabel(type, this);
    row.softwareCode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.layout = new QHBoxLayout;
    row.layout->addWidget(row.subtitle, 1);
    row.layout->addWidget(row.softwareCode);
    return row;
}

CodeHeading DialogBase::addCodeHeading(QBoxLayout* layout, ConverterType type)
{
    CodeHeading h;
    h.softwareCode = makeSoftwareCodeLabel(type, this);
    h.heading = makeBoldLabel(this);
    layout->addWidget(h.softwareCode);
    layout->addWidget(h.heading);
    return h;
}

OkCancelRow DialogBase::makeOkCancelRow(bool okDefault, int stretch)
{
    OkCancelRow row;
    row.ok = new QPushButton(this);
    row.cancel = new QPushButton(this);
    if (okDefault)
        row.ok->setDefault(true);
    connect(row.cancel, &QPushButton::clicked, this, &QDialog::reject);
    row.layout = new QHBoxLayout;
    row.layout->addStretch(stretch);
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    return row;
}
