#include "ui/updatedialogs.h"

#include "ui/tfboot.h"
#include "ui/tfbootcan.h"
#include "ui/tfboottcp.h"
#include "ui/tfping.h"
#include "update/updatetools.h"

UpdateDialogs::UpdateDialogs(AppState& state, QWidget* parent) : state_(state)
{
    switch (updatePathForType(state.type())) {
    case UpdatePath::Ethernet: tcp_ = new TFBootTCP(state, parent); break;
    case UpdatePath::Can: can_ = new TFBootCAN(state, parent); break;
    case UpdatePath::Usb: usb_ = new TFBoot(state, parent); break;
    }
    ping_ = new TFPingExecute(state, parent);
}

void UpdateDialogs::openUpdateDialog()
{
    if (tcp_) {
        if (state_.type() == 7)
            tcp_->setBacnetType(readBacnetType(state_.files().pargen));
        tcp_->exec();
    } else if (can_) {
        can_->exec();
    } else if (usb_) {
        usb_->exec();
    }
}

void UpdateDialogs::openPingTest()
{
    if (ping_)
        ping_->exec();
}

void UpdateDialogs::Set_Lang()
{
    if (tcp_)
        tcp_->Set_Lang();
    if (can_)
        can_->Set_Lang();
    if (usb_)
        usb_->Set_Lang();
    if (ping_)
        ping_->Set_Lang();
}
