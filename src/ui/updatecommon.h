#pragma once
// Pieces shared by the update dialogs and the ping test: the title row and
// starting a tool behind a modal busy indicator.

#include <QLabel>
#include <QWidget>
#include <memory>

#include "app/prompter.h"
#include "update/updatesession.h"

class QCheckBox;
class QHBoxLayout;
class QPushButton;

// Subtitle on the left, the converter's software code on the right.
struct TitleRow {
    QLabel* subtitle = nullptr;
    QLabel* softwareCode = nullptr;
    QHBoxLayout* layout = nullptr;
};
TitleRow makeTitleRow(QWidget* parent, ConverterType type);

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
};
UpdateOptionsPage makeUpdateOptionsPage(QWidget* parent);

// Starts the prepared tool and waits for it behind a modal busy indicator
// showing the tool's name and the elapsed time; the windows stay painted,
// nothing else can be clicked. A tool that cannot be started, or a launch
// that could not be prepared, is reported through `prompter`.
ProgramRun runToolWithBusyIndicator(QWidget* parent, const ToolLaunch& launch, Prompter& prompter, int timeoutMs);

// The prompter a dialog uses: the injected one, else its own message boxes.
class DialogPrompter {
public:
    explicit DialogPrompter(QWidget* owner);
    ~DialogPrompter();
    Prompter& get() { return injected_ ? *injected_ : *own_; }
    void set(Prompter* p) { injected_ = p; }

private:
    std::unique_ptr<Prompter> own_;
    Prompter* injected_ = nullptr;
};
