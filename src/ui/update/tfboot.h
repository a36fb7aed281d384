#pragma once
// USB update dialog (type 13): the converter's serial port over USB and one
// of three update choices, on one page.

#include "ui/update/updatedialogbase.h"

class QCheckBox;
class QLabel;

class TFBoot : public UpdateDialogBase {
    Q_OBJECT
public:
    explicit TFBoot(AppState& state, QWidget* parent = nullptr);
    void Set_Lang();
    void update_ComPort() { port_.refill(); }

    // The dialog's form; 2 is the USB update of type 13.
    int Form_Type = 2;

    void setPortLister(std::function<QStringList()> lister) { port_.lister = std::move(lister); }
    const UsbUpdateSession& session() const { return session_; }

protected:
    void opened() override;
    bool firmwareNeeded() const override { return true; }
    bool checksFilesAtOpening() const override { return updatePathForType(state_.type()) == UpdatePath::Usb; }

private:
    void onUpdate();

    UsbUpdateSession session_;

    QLabel* portLabel_ = nullptr;
    PortChooser port_;
    QLabel* optionsLabel_ = nullptr;
    QComboBox* cbOptions_ = nullptr;
    QCheckBox* cbReadBack_ = nullptr;
    CancelRow buttons_;
};
