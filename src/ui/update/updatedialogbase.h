#pragma once
// What the three update dialogs (TFBoot, TFBootCAN, TFBootTCP) share: the
// title row, the prompter, the tool's time limit and last run; at every
// opening, once the dialog is on screen, a warning naming a missing update
// tool or firmware image; before the tool starts, the same check as an error.
// The CAN and Ethernet updates have two pages: their own first page, then the
// options page with the Update button.

#include <QComboBox>
#include <functional>

#include "ui/app/dialogbase.h"
#include "ui/update/updatecommon.h"

class QHBoxLayout;
class QPushButton;
class QToolButton;

// The serial port list and its refresh button, in one row.
struct PortChooser {
    QComboBox* combo = nullptr;
    QToolButton* refresh = nullptr;
    QHBoxLayout* row = nullptr;
    // Where the port list comes from (the computer's serial ports by default).
    std::function<QStringList()> lister;

    // Refills the list and selects its first entry.
    void refill() const;
};

// Cancel and a second button after a stretch; Cancel rejects the dialog.
struct CancelRow {
    QPushButton* cancel = nullptr;
    QPushButton* second = nullptr;
    QHBoxLayout* layout = nullptr;
};

class UpdateDialogBase : public DialogBase {
    Q_OBJECT
public:
    void setToolTimeout(int ms) { toolTimeoutMs_ = ms; }
    const ProgramRun& lastRun() const { return lastRun_; }

protected:
    UpdateDialogBase(AppState& state, const char* objectName, QWidget* parent);

    // The dialog's own part of an opening.
    virtual void opened() = 0;
    // Whether the firmware image is needed, as the dialog stands.
    virtual bool firmwareNeeded() const = 0;
    // Whether missing files are named when the dialog opens.
    virtual bool checksFilesAtOpening() const { return true; }
    void showEvent(QShowEvent* e) override;

    PortChooser makePortChooser(QWidget* parent, const char* comboName);
    CancelRow makeCancelRow(QWidget* parent, const char* secondName, bool secondDefault);

    // The options page after `firstPage`, one shown at a time (the first at
    // first); its boxes set `flags`, its Update button calls `onUpdate`.
    void addOptionsPage(QWidget* firstPage, UpdateFlags& flags, const std::function<void()>& onUpdate);
    void showPage(bool options);
    // Next: the error of `r`, or the options page with the focus on Update.
    void nextPage(const Result<void>& r);

    // Before the tool starts: false (and an error shown) when a file is missing.
    bool updateFilesReady(bool firmware);
    // Starts `launch` behind the busy indicator and keeps its run.
    void runTool(const ToolLaunch& launch);

    AppState& state_;
    TitleRow title_;
    QWidget* firstPage_ = nullptr;
    UpdateOptionsPage options_;

private:
    int toolTimeoutMs_ = kToolTimeoutMs;
    ProgramRun lastRun_;
};
