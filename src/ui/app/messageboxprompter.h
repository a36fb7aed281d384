#pragma once
// Prompter over modal message boxes.

#include <QPointer>
#include <QWidget>

#include "app/prompter.h"

class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    void message(const QString& text) override;
    bool yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;

private:
    QPointer<QWidget> parent_;
};
