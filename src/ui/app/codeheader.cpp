#include "ui/app/codeheader.h"

QLabel* makeSoftwareCodeLabel(ConverterType type, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(converterInfo(type).softwareCode), parent);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 2.0);
    f.setBold(true);
    label->setFont(f);
    label->setObjectName(QStringLiteral("softwareCode"));
    return label;
}

QLabel* makeBoldLabel(QWidget* parent, qreal scale)
{
    auto* label = new QLabel(parent);
    QFont f = label->font();
    f.setBold(true);
    if (scale != 1.0)
        f.setPointSizeF(f.pointSizeF() * scale);
    label->setFont(f);
    return label;
}
