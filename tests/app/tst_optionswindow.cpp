// The main window's side of the software options: the background check and
// its new-version link, the maker-site link, and the Options button that
// opens Software Options and then writes the settings file.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "screenshot.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "app/versioncheck.h"
#include "helper_localhttpserver.h"
#include "ui/app/mainwindow.h"
#include "ui/app/tfsetting.h"
#include "ui/update/updatecheck.h"

namespace {

// Runs `action` on the Software Options dialog once it is shown modally.
void whenOptionsShown(std::function<void(TFSetting&)> action)
{
    // The dialog runs its own event loop, so the click that opens it does not return until it
    // closes. The action must therefore be scheduled before the click; the timer then fires inside
    // the dialog's loop and looks every 20 ms for a modal TFSetting.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<TFSetting*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so that an event loop started by the action cannot
            // fire the timer and run it a second time. Deletion is deferred because this code is
            // called from the timer's own signal.
            timer->stop();
            timer->deleteLater();
            action(*dialog);
        }
    });
    timer->start();
}

}  // namespace

class TestOptionsWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. Texts and environment belong to the whole process, so an Italian text
    // or a server address left by one test would otherwise reach the next.
    void init()
    {
        LangText::fillDefaults();
        qunsetenv(kMakerServerEnv);
    }

    void backgroundCheckFollowsOptions_data();
    void backgroundCheckFollowsOptions();
    void newVersionLinkShownAfterCheck();
    void makerLink();
    void optionsOkEnablesCheckAndSaves();
    void optionsCancelStillSaves();
};

void TestOptionsWindow::backgroundCheckFollowsOptions_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::newRow("both") << true << true;
    QTest::newRow("internet only") << true << false;
    QTest::newRow("update only") << false << true;
    QTest::newRow("none") << false << false;
}

void TestOptionsWindow::backgroundCheckFollowsOptions()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QTemporaryDir dir;
    AppState state(0, dir.path());
    // The options are set before the window is built, because the timer state is checked right
    // after construction.
    state.settings.internetEnabled = internet;
    state.settings.updateCheckEnabled = update;
    ScriptedPrompter prompter;
    TFPragmoreFirmWare window(state, &prompter);
    UpdateCheckScheduler* scheduler = updateCheckSchedulerOf(&window);
    QVERIFY(scheduler);
    // The timer runs only if both options are on; either one alone leaves it stopped. The interval
    // is the first one in all four cases.
    QCOMPARE(scheduler->isTimerActive(), internet && update);
    QCOMPARE(scheduler->interval(), UpdateCheckScheduler::kFirstIntervalMs);
    QVERIFY(window.newVersionLink()->isHidden());
}

void TestOptionsWindow::newVersionLinkShownAfterCheck()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = "VER. 1.503";
    qputenv(kMakerServerEnv, server.url().toString().toUtf8());

    QTemporaryDir dir;
    AppState state(0, dir.path());
    state.settings.internetEnabled = true;
    state.settings.updateCheckEnabled = true;
    ScriptedPrompter prompter;
    TFPragmoreFirmWare window(state, &prompter);
    window.show();
    UpdateCheckScheduler* scheduler = updateCheckSchedulerOf(&window);
    scheduler->setEnabled(false);
    scheduler->setIntervals(20, 100000);
    QSignalSpy spy(scheduler, &UpdateCheckScheduler::checked);
    scheduler->setEnabled(true);
    QVERIFY(spy.wait(5000));
    QVERIFY(window.newVersionLink()->isVisible());
    QCOMPARE(window.newVersionLink()->text(), linkHtml(downloadUrl(0), LT(388)));
    QCOMPARE(scheduler->interval(), 100000);
    screenshot::save(window, "main_new_version.png");

    // A later check without a newer version hides it again.
    server.body = "VER. 0.000";
    scheduler->setEnabled(false);
    scheduler->setIntervals(20, 100000);
    scheduler->setEnabled(true);
    QVERIFY(spy.wait(5000));
    QVERIFY(window.newVersionLink()->isHidden());
}

void TestOptionsWindow::makerLink()
{
    QTemporaryDir dir;
    AppState state(7, dir.path());
    ScriptedPrompter prompter;
    TFPragmoreFirmWare window(state, &prompter);
    // The address carries a code in its query part, while the visible text is the bare host name.
    QCOMPARE(window.makerLink()->text(),
             QStringLiteral("<a href=\"http://www.velmoratec.com/HOME/default.asp?frompg=CF31800\">"
                            "www.velmoratec.com</a>"));
}

void TestOptionsWindow::optionsOkEnablesCheckAndSaves()
{
    QTemporaryDir dir;
    AppState state(0, dir.path());
    state.createFixedFolders();
    ScriptedPrompter prompter;
    TFPragmoreFirmWare window(state, &prompter);
    UpdateCheckScheduler* scheduler = updateCheckSchedulerOf(&window);
    // Both starting conditions matter: with the timer stopped and no settings file, whatever is
    // found after the dialog must come from pressing OK.
    QVERIFY(!scheduler->isTimerActive());
    QVERIFY(!QFile::exists(state.settingsFilePath()));

    // Set inside the action, so a click that opened no dialog fails at QVERIFY(shown) instead of
    // passing without any of the dialog steps.
    bool shown = false;
    whenOptionsShown([&](TFSetting& dialog) {
        shown = true;
        QCOMPARE(dialog.currentPage(), TFSetting::MainPage);
        dialog.showConnectionPage();
        dialog.internetBox()->click();
        dialog.updateBox()->click();
        dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    // Returns only when the dialog is closed, so the settings, the timer and the file can be
    // checked directly afterwards.
    window.optionsButton()->click();
    QVERIFY(shown);
    QVERIFY(state.settings.internetEnabled);
    QVERIFY(state.settings.updateCheckEnabled);
    QVERIFY(scheduler->isTimerActive());
    QFile file(state.settingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    QVERIFY(xml.contains("<ENABLE_INTERNET>1</ENABLE_INTERNET>"));
    QVERIFY(xml.contains("<ENABLE_UPDATE>1</ENABLE_UPDATE>"));
}

void TestOptionsWindow::optionsCancelStillSaves()
{
    QTemporaryDir dir;
    AppState state(0, dir.path());
    // Creates the language folder too, which must exist before Italiano.lng can be opened for
    // writing in it.
    state.createFixedFolders();
    QFile lng(QDir(state.languageDir()).filePath(QStringLiteral("Italiano.lng")));
    QVERIFY(lng.open(QIODevice::WriteOnly));
    lng.write("STR11 = Nuova Configurazione\n");
    // Closed so that the text is on disk before the window and the dialog read the folder.
    lng.close();
    ScriptedPrompter prompter;
    // Queued in advance, since a question asked during the test has nobody to answer it.
    prompter.answers = {Answer::Yes};
    TFPragmoreFirmWare window(state, &prompter);

    whenOptionsShown([&](TFSetting& dialog) {
        dialog.showConnectionPage();
        dialog.internetBox()->click();  // not stored: Cancel
        dialog.showLanguagePage();
        // Choosing a language takes effect at once, unlike the internet box clicked above: Cancel
        // drops the box but keeps Italiano.
        dialog.languageSlot(0)->click();
        dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    window.optionsButton()->click();
    QVERIFY(!state.settings.internetEnabled);
    QCOMPARE(state.settings.language, QStringLiteral("Italiano"));
    // Every window follows the new language, the main window first.
    QCOMPARE(window.stepButton(Step::NewConfiguration)->text(), QStringLiteral("Nuova Configurazione"));
    // The file is written after the dialog closes, whichever button closed it, so the language is
    // stored in spite of Cancel.
    QFile file(state.settingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<LANGUAGE>Italiano</LANGUAGE>"));
}

QTEST_MAIN(TestOptionsWindow)
#include "tst_optionswindow.moc"
