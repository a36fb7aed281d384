#pragma once
// The update dialogs of the converter type and the ping test, created once
// and reused, as the main window holds them.

#include <QPointer>
#include <QWidget>

#include "app/appstate.h"

class TFBoot;
class TFBootCAN;
class TFBootTCP;
class TFPingExecute;

class UpdateDialogs {
public:
    UpdateDialogs(AppState& state, QWidget* parent);

    // After a successful compile ("Update Device"): opens, modally, the
    // update dialog of the converter type (CAN for 10 and 12, USB for 13,
    // Ethernet for every other type; type 7 hands over BACnet_Type of
    // pargen.xml).
    void openUpdateDialog();
    // "Ping Device": opens the ping test modally.
    void openPingTest();

    // Re-reads every caption after a language change.
    void Set_Lang();

    TFBootTCP* ethernet() const { return tcp_; }
    TFBootCAN* can() const { return can_; }
    TFBoot* usb() const { return usb_; }
    TFPingExecute* ping() const { return ping_; }

private:
    AppState& state_;
    QPointer<TFBootTCP> tcp_;
    QPointer<TFBootCAN> can_;
    QPointer<TFBoot> usb_;
    QPointer<TFPingExecute> ping_;
};
