#pragma once
// The large software code shown at the top of the main window and of the
// configuration dialogs.

#include <QLabel>

#include "app/catalogue.h"

QLabel* makeSoftwareCodeLabel(ConverterType type, QWidget* parent);
