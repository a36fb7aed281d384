#include "ui/update/updatedialogs.h"

#include "ui/app/reopen.h"
#include "ui/app/stepactions.h"
#include "ui/update/tfboot.h"
#include "ui/update/tfbootcan.h"
#include "ui/update/tfboottcp.h"
#include "ui/update/tfping.h"
#include "update/updatetools.h"

void openUpdateDialog(StepContext& ctx)
{
    switch (updatePathForType(ctx.state.type())) {
    case UpdatePath::Ethernet: {
        TFBootTCP& d = dialogOf<TFBootTCP>(ctx);
        d.setPrompter(&ctx.prompter);
        d.setBacnetType(protectionFollowsBacnetType(ctx.state.type()) ? readBacnetType(ctx.state.configuration()).valueOr(0) : 0);
        execReopened(d);
        break;
    }
    case UpdatePath::Can: {
        TFBootCAN& d = dialogOf<TFBootCAN>(ctx);
        d.setPrompter(&ctx.prompter);
        execReopened(d);
        break;
    }
    case UpdatePath::Usb: {
        TFBoot& d = dialogOf<TFBoot>(ctx);
        d.setPrompter(&ctx.prompter);
        execReopened(d);
        break;
    }
    }
}

void openPingTest(StepContext& ctx)
{
    execReopened(dialogOf<TFPingExecute>(ctx));
}
