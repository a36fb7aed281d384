#pragma once
// The main window: the software code and description at the top, the column
// of numbered steps of the converter type, and the three buttons top right.

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

#include "app/appstate.h"
#include "app/prompter.h"
#include "app/steps.h"

class QLabel;
class QPushButton;
class QToolButton;
struct StepContext;

class TFPragmoreFirmWare : public QMainWindow {
    Q_OBJECT
public:
    // `prompter` shows the window's messages; message boxes when null.
    explicit TFPragmoreFirmWare(AppState& state, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~TFPragmoreFirmWare() override;

    // Re-reads every caption and hint and the configuration label.
    void Set_Lang();
    // Set_Lang of this window and of every window that registered one.
    static void Change_Language();
    // Shows the state of the open configuration in the two label lines.
    void refreshConfigurationLabel();

    AppState& state() { return state_; }
    Prompter& prompter() { return *prompter_; }
    StepContext& stepContext() { return *context_; }

    QPushButton* stepButton(Step step) const { return buttons_.value(step, nullptr); }
    QList<Step> visibleSteps() const { return order_; }
    QLabel* configurationLine1() const { return configLine1_; }
    QLabel* configurationLine2() const { return configLine2_; }
    QToolButton* informationButton() const { return infoButton_; }
    QToolButton* optionsButton() const { return optionsButton_; }
    QToolButton* closeButton() const { return closeButton_; }
    // Hidden until a newer version is found; filled by the version check.
    QLabel* newVersionLink() const { return newVersionLink_; }
    // Link to the maker's site, bottom right.
    QLabel* makerLink() const { return makerLink_; }

    // "Configuration Report", beside the last step; opens the report of the
    // open configuration ("Project not valid" while none is open).
    QPushButton* reportButton() const { return reportButton_; }
    void showReport();
    // "Compare with...", under it: the differences between a chosen
    // configuration folder and the open configuration.
    QPushButton* compareButton() const { return compareButton_; }
    void showCompare();
    // The folder chooser of "Compare with..." (tests replace it); empty: cancelled.
    std::function<QString()> chooseCompareFolder;

    void showAbout();
    void showOptions();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();

    AppState& state_;
    Prompter* prompter_;
    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<StepContext> context_;
    QHash<Step, QPushButton*> buttons_;
    QList<Step> order_;
    QList<QPair<int, QLabel*>> stepLabels_;  // step number, label
    QLabel* beginLabel_ = nullptr;
    QLabel* configLine1_ = nullptr;
    QLabel* configLine2_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    QPushButton* compareButton_ = nullptr;
    QToolButton* infoButton_ = nullptr;
    QToolButton* optionsButton_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QLabel* newVersionLink_ = nullptr;
    QLabel* makerLink_ = nullptr;
};
