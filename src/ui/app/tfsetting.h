#pragma once
// Software Options: the main page (Language, Connection Options), the
// connection page (internet options, on-demand version check) and the
// language page (pages of six language files with their flags).
//
// OK stores the internet options; Cancel leaves them. A language chosen on
// the language page takes effect at once and stays whatever the answer.

#include <QList>

#include <functional>

#include "app/softwareoptions.h"
#include "ui/app/dialogbase.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;
class AppState;
class UpdateCheckScheduler;
class VersionChecker;

class TFSetting : public DialogBase {
    Q_OBJECT
public:
    enum Page { MainPage = 0, ConnectionPage = 1, LanguagePage = 2, LibraryPage = 3 };

    explicit TFSetting(AppState& state, QWidget* parent = nullptr);
    ~TFSetting() override;

    // The main window's background check, enabled or disabled by OK.
    void setScheduler(UpdateCheckScheduler* scheduler) { scheduler_ = scheduler; }
    // Called after a new language was loaded; by default every window
    // re-reads its texts (Change_Language).
    void setLanguageChangedHandler(std::function<void()> handler) { onLanguageChanged_ = std::move(handler); }

    void Set_Lang();

    // Resets to the main page and reapplies the enabling rule; showEvent calls it.
    void prepare();

    Page currentPage() const;
    const LanguagePager& pager() const { return pager_; }

    // Page navigation and actions as the buttons trigger them (also for tests).
    void showMainPage();
    void showConnectionPage();
    void showLanguagePage();
    // The folders of GSD files the device library indexes besides its own;
    // OK stores them, Cancel keeps the stored ones.
    void showLibraryPage();
    void addLibraryFolder();
    void removeLibraryFolder();
    std::function<QString()> chooseLibraryFolder;
    QListWidget* libraryFolders() const { return folderList_; }
    void nextLanguagePage();
    void prevLanguagePage();
    void chooseLanguageSlot(int slot);
    void checkAvailableUpdate();

    QCheckBox* internetBox() const { return internetBox_; }
    QCheckBox* updateBox() const { return updateBox_; }
    QPushButton* checkButton() const { return checkButton_; }
    QLabel* resultLabel() const { return resultLabel_; }
    QLabel* pageLabel() const { return pageLabel_; }
    QLabel* selectedLanguageLabel() const { return selectedLabel_; }
    QToolButton* prevButton() const { return prevButton_; }
    QToolButton* nextButton() const { return nextButton_; }
    QToolButton* homeButton() const { return homeButton_; }
    QToolButton* languageSlot(int i) const { return slots_.value(i); }
    VersionChecker& checker() { return *checker_; }

public slots:
    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyEnabling();
    void fillLanguageSlots();
    void updateSubtitle();
    void showCheckResult(bool newer);
    void refreshResultText();

    AppState& state_;
    UpdateCheckScheduler* scheduler_ = nullptr;
    std::function<void()> onLanguageChanged_;
    LanguagePager pager_;
    VersionChecker* checker_;
    enum class Result { None, Checking, Newer, NoUpdate } result_ = Result::None;

    QLabel* codeLabel_ = nullptr;
    QLabel* subtitleLabel_ = nullptr;
    QToolButton* homeButton_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPushButton* languageButton_ = nullptr;
    QPushButton* connectionButton_ = nullptr;
    QCheckBox* internetBox_ = nullptr;
    QCheckBox* updateBox_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QLabel* selectedLabel_ = nullptr;
    QList<QToolButton*> slots_;
    QToolButton* prevButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* libraryButton_ = nullptr;
    QListWidget* folderList_ = nullptr;
    QPushButton* addFolder_ = nullptr;
    QPushButton* removeFolder_ = nullptr;
};

// Opens an http(s) link in the system's web browser.
void openExternalLink(const QString& link);
