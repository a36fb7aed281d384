#pragma once
// CAN update dialog (types 10, 12): the serial port of the USB-to-CAN adapter
// and the CAN bit rate on the first page, the update options on the second.

#include "ui/update/updatedialogbase.h"

class QLabel;

class TFBootCAN : public UpdateDialogBase {
    Q_OBJECT
public:
    explicit TFBootCAN(AppState& state, QWidget* parent = nullptr);
    void Set_Lang();

    // Refills the port list and selects its first entry.
    void update_ComPort() { port_.refill(); }

    // Where the port list comes from (the computer's serial ports by default).
    void setPortLister(std::function<QStringList()> lister) { port_.lister = std::move(lister); }
    const CanUpdateSession& session() const { return session_; }

protected:
    void opened() override;
    bool firmwareNeeded() const override { return session_.flags.firmware; }

private:
    void onUpdate();

    CanUpdateSession session_;

    QLabel* portLabel_ = nullptr;
    PortChooser port_;
    QLabel* bitRateLabel_ = nullptr;
    QComboBox* cbBitRate_ = nullptr;
    CancelRow buttons_;
};
