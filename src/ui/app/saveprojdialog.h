#pragma once
// New Configuration: asks for a name and creates the configuration folder.

#include <QDialog>

#include "app/appstate.h"
#include "app/prompter.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFsaveproj : public QDialog {
    Q_OBJECT
public:
    TFsaveproj(AppState& state, QWidget* parent = nullptr);
    ~TFsaveproj() override;

    // Where refusals are shown (message boxes unless set).
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }
    void Set_Lang();

    QLineEdit* nameEdit() const { return name_; }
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
    QLabel* nameLabel_;
    QLineEdit* name_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
