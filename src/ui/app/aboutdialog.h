#pragma once
// The About dialog: description, version, software and document codes.

#include <QDialog>

#include "app/catalogue.h"

class QLabel;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(ConverterType type, QWidget* parent = nullptr);

    // The link label to the maker's site (its target is set by the options code).
    QLabel* makerLink() const { return makerLink_; }

private:
    QLabel* makerLink_;
};
