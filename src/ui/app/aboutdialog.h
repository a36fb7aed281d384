#pragma once
// The About dialog: description, version, software and document codes.

#include "ui/app/dialogbase.h"

#include "app/catalogue.h"

class QLabel;

class AboutDialog : public DialogBase {
    Q_OBJECT
public:
    explicit AboutDialog(ConverterType type, QWidget* parent = nullptr);

    // The link label to the maker's site (its target is set by the options code).
    QLabel* makerLink() const { return makerLink_; }

private:
    QLabel* makerLink_;
};
