#pragma once
// Pieces shared by the update dialogs: the options page and starting a tool
// behind a modal busy indicator.

#include <QLabel>
#include <QWidget>

#include "app/prompter.h"
#include "update/updatesession.h"

class QCheckBox;
class QPushButton;

// The options page of the Ethernet and CAN updates: a bold caption, the four
// boxes (firmware, read-back, configuration, read-back; all checked at first)
// and the Update button.
struct UpdateOptionsPage {
    QWidget* page = nullptr;
    QLabel* caption = nullptr;
    QCheckBox* firmware = nullptr;
    QCheckBox* readFirmware = nullptr;
    QCheckBox* configuration = nullptr;
    QCheckBox* readConfiguration = nullptr;
    QPushButton* update = nullptr;
    // Closes the dialog without updating, as on the first page.
    QPushButton* cancel = nullptr;

    // The boxes set `flags` when toggled.
    void bind(QObject* context, UpdateFlags& flags) const;
    // Texts: the caption is `caption`, the four boxes the four texts after it.
    void setTexts(int caption, int updateText, int cancelText) const;
};
UpdateOptionsPage makeUpdateOptionsPage(QWidget* parent);

// Starts the prepared tool and waits for it behind a modal busy indicator
// showing the tool's name and the elapsed time; the windows stay painted,
// nothing else can be clicked. A tool that cannot be started, or a launch
// that could not be prepared, is reported through `prompter`; so is the end
// of the run: success (exit code 0), failure (the exit code and the tool's
// last output line) or a tool still running after the wait.
ProgramRun runToolWithBusyIndicator(QWidget* parent, const ToolLaunch& launch, Prompter& prompter, int timeoutMs);

// The update tool and, when `firmwareNeeded`, the firmware image of the
// converter type: when one is missing, its message (naming the file and its
// folder) is shown, as a warning when the dialog opens (`atOpening`) and as
// an error before the tool would start. True when both are there.
bool checkUpdateFiles(const AppState& state, bool firmwareNeeded, Prompter& prompter, bool atOpening);
