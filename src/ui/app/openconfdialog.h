#pragma once
// Open Configuration: lists the configuration folders and opens the chosen one.

#include "app/appstate.h"
#include "ui/app/dialogbase.h"

class QLabel;
class QListWidget;
class QPushButton;

class TFOpenConf : public DialogBase {
    Q_OBJECT
public:
    // A refused folder name is reported through the prompter.
    TFOpenConf(AppState& state, QWidget* parent = nullptr);

    void Set_Lang();
    // Reads the PROJECTS folder again and preselects the open configuration.
    void reload();

    QListWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onOk();

    AppState& state_;
    QLabel* subtitle_;
    QLabel* listLabel_;
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
