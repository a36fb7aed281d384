#pragma once
// The large software code shown at the top of the main window and of the
// configuration dialogs, and the bold headings of the dialogs.

#include <QLabel>

#include "app/catalogue.h"

QLabel* makeSoftwareCodeLabel(ConverterType type, QWidget* parent);

// A bold label; `scale` enlarges its font.
QLabel* makeBoldLabel(QWidget* parent, qreal scale = 1.0);
