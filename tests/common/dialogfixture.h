#pragma once
// A configuration folder (configfolder.h) with the prompter the dialogs
// opened on it show their messages through and take their answers from.
//
//   DialogFixture fx(7);
//   BdtAccessDialog dlg(fx.state());
//   dlg.setPrompter(&fx.prompter);
//   fx.prompter.answers = {Answer::Yes};

#include "app/prompter.h"
#include "configfolder.h"

struct DialogFixture : ConfigFolder {
    using ConfigFolder::ConfigFolder;
    ScriptedPrompter prompter;

    // The network editor and its slave editor answer through `prompter`.
    template <typename NetworkEditor>
    void wire(NetworkEditor& network)
    {
        network.setPrompter(&prompter);
        network.slaveDialog()->setPrompter(&prompter);
    }
};
