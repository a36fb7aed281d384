#pragma once
// Open Configuration: lists the configuration folders and opens the chosen one.

#include <QDialog>

#include "app/appstate.h"
#include "app/prompter.h"

class QLabel;
class QListWidget;
class QPushButton;

class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(AppState& state, QWidget* parent = nullptr);
    ~TFOpenConf() override;

    // Where a refused folder name is reported (message boxes unless set).
    void setPrompter(Prompter* prompter) { prompter_ = prompter ? prompter : ownPrompter_; }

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
    Prompter* prompter_ = nullptr;
    Prompter* ownPrompter_ = nullptr;
    QLabel* subtitle_;
    QLabel* listLabel_;
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
