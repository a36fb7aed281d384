#pragma once
// The launcher's window: the sixteen converter types by name; Start (Return,
// or a double-click) remembers the choice, starts that type's configurator and
// closes the launcher.

#include <functional>

#include "app/catalogue.h"
#include "ui/app/dialogbase.h"

class QListWidget;
class QPushButton;
class QLabel;

// A start that fails is reported through the prompter.
class LauncherWindow : public DialogBase {
    Q_OBJECT
public:
    // `start` starts a type and returns an empty text or the message to show;
    // `choiceFile` remembers the last choice.
    using Starter = std::function<QString(ConverterType)>;
    LauncherWindow(QString choiceFile, Starter start, QWidget* parent = nullptr);

    void Set_Lang();

    ConverterType selectedType() const;
    // Remembers and starts the selected type; closes the window when it started.
    bool startSelected();

    QListWidget* list() const { return list_; }
    QPushButton* startButton() const { return start_; }

private:
    QString choiceFile_;
    Starter starter_;
    QLabel* caption_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* close_ = nullptr;
};
