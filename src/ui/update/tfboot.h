#pragma once
// USB update dialog (type 13): the converter's serial port over USB and one
// of three update choices, on one page.

#include <QDialog>
#include <functional>

#include "ui/update/updatecommon.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class TFBoot : public QDialog {
    Q_OBJECT
public:
    explicit TFBoot(AppState& state, QWidget* parent = nullptr);
    void Set_Lang();
    void update_ComPort();

    // The dialog's form; 2 is the USB update of type 13.
    int Form_Type = 2;

    void setPortLister(std::function<QStringList()> lister) { portLister_ = std::move(lister); }
    void setPrompter(Prompter* p) { prompter_.set(p); }
    void setToolTimeout(int ms) { toolTimeoutMs_ = ms; }
    const UsbUpdateSession& session() const { return session_; }
    const ProgramRun& lastRun() const { return lastRun_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void onUpdate();

    AppState& state_;
    UsbUpdateSession session_;
    DialogPrompter prompter_;
    std::function<QStringList()> portLister_;
    int toolTimeoutMs_ = kToolTimeoutMs;
    ProgramRun lastRun_;

    TitleRow title_;
    QLabel* portLabel_ = nullptr;
    QComboBox* cbPort_ = nullptr;
    QToolButton* btnComList_ = nullptr;
    QLabel* optionsLabel_ = nullptr;
    QComboBox* cbOptions_ = nullptr;
    QCheckBox* cbReadBack_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnUpdate_ = nullptr;
};
