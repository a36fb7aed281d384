#include "ui/app/aboutdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutDialog::AboutDialog(ConverterType type, QWidget* parent) : DialogBase(parent)
{
    const ConverterInfo& info = converterInfo(type);
    const QString caption = QStringLiteral("Software Pragmor ");
    setWindowTitle(caption.trimmed());

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(caption, this);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* description = new QLabel(QString::fromLatin1(info.aboutDescription), this);
    description->setObjectName(QStringLiteral("aboutDescription"));
    layout->addWidget(description);
    layout->addSpacing(8);

    auto* form = new QFormLayout;
    auto value = [this](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    form->addRow(QStringLiteral("Version :"), value(info.version));
    form->addRow(QStringLiteral("Software Code : "), value(info.softwareCode));
    form->addRow(QStringLiteral("Document Code :"), value(info.manualCode));
    layout->addLayout(form);

    makerLink_ = new QLabel(this);
    makerLink_->setOpenExternalLinks(true);
    makerLink_->setTextFormat(Qt::RichText);
    layout->addWidget(makerLink_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
