#pragma once
// CAN update dialog (types 10, 12): the serial port of the USB-to-CAN adapter
// and the CAN bit rate on the first page, the update options on the second.

#include <QDialog>
#include <functional>

#include "ui/update/updatecommon.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class TFBootCAN : public QDialog {
    Q_OBJECT
public:
    explicit TFBootCAN(AppState& state, QWidget* parent = nullptr);
    void Set_Lang();

    // Refills the port list and selects its first entry.
    void update_ComPort();

    // Where the port list comes from (the computer's serial ports by default).
    void setPortLister(std::function<QStringList()> lister) { portLister_ = std::move(lister); }
    void setPrompter(Prompter* p) { prompter_.set(p); }
    void setToolTimeout(int ms) { toolTimeoutMs_ = ms; }
    const CanUpdateSession& session() const { return session_; }
    const ProgramRun& lastRun() const { return lastRun_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showPage(bool options);
    void onNext();
    void onUpdate();

    AppState& state_;
    CanUpdateSession session_;
    DialogPrompter prompter_;
    std::function<QStringList()> portLister_;
    int toolTimeoutMs_ = kToolTimeoutMs;
    ProgramRun lastRun_;

    TitleRow title_;
    QWidget* page1_ = nullptr;
    UpdateOptionsPage options_;
    QLabel* portLabel_ = nullptr;
    QComboBox* cbCom_ = nullptr;
    QToolButton* btnComList_ = nullptr;
    QLabel* bitRateLabel_ = nullptr;
    QComboBox* cbBitRate_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnNext_ = nullptr;
};
