#pragma once
// New Configuration: asks for a name and creates the configuration folder.

#include "app/appstate.h"
#include "ui/app/dialogbase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFsaveproj : public DialogBase {
    Q_OBJECT
public:
    // Refusals are shown through the prompter.
    TFsaveproj(AppState& state, QWidget* parent = nullptr);

    void Set_Lang();

    QLineEdit* nameEdit() const { return name_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onOk();

    AppState& state_;
    QLabel* subtitle_;
    QLabel* nameLabel_;
    QLineEdit* name_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
