#include <QTimer>
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "screenshot.h"
#include "shownwindow.h"
#include "app/langtext.h"
#include "app/settingsfile.h"
#include "app/startup.h"
#include "ui/app/aboutdialog.h"
#include "ui/app/mainwindow.h"
#include "ui/app/openconfdialog.h"
#include "ui/app/saveprojdialog.h"
#include "ui/profibus/tfprofi_network.h"

namespace {

// Runs `fn` on the modal dialog of type D as soon as it is shown.
template <class D>
void whenShown(std::function<void(D*)> fn)
{
    // The zero timer fires at the first turn of the event loop, which is the one the modal dialog
    // starts. The function is copied into the timer's lambda, because whenShown has returned by
    // then.
    QTimer::singleShot(0, [fn] {
        D* d = nullptr;
        // Polls until the active modal dialog is of type D. When the time runs out, the check
        // fails and leaves this lambda only, so fn never gets a null pointer.
        QTRY_VERIFY((d = qobject_cast<D*>(QApplication::activeModalWidget())) != nullptr);
        fn(d);
    });
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // The three types take the same path through the test; only the window title is looked up for
    // each.
    void newConfiguration_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("type 0") << 0;
        QTest::newRow("type 7") << 7;
        QTest::newRow("type 14") << 14;
    }

    // Starts the window, creates "Plant" through the dialog and checks the
    // label, the folders and the settings written at close.
    void newConfiguration()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        AppState state(type, dir.path());
        startUp(state);
        ScriptedPrompter prompter;
        // Created on the heap because the test needs to close the window, read what that wrote,
        // and only then delete it.
        auto* w = new TFPragmoreFirmWare(state, &prompter);
        w->show();
        QCOMPARE(w->windowTitle(), windowTitle(type));
        QCOMPARE(w->configurationLine1()->text(), LT(8));
        QCOMPARE(w->configurationLine2()->text(), LT(9));

        // A step that needs a configuration is refused while none is open.
        w->stepButton(Step::ProfibusNetwork)->click();
        QCOMPARE(prompter.lastKind(), QStringLiteral("message"));
        QCOMPARE(prompter.lastText(), LT(21));

        // Must stand before the click below, which doesn't return until the dialog is closed. OK
        // with a new name closes it.
        whenShown<TFsaveproj>([](TFsaveproj* d) {
            d->nameEdit()->setText(QStringLiteral("Plant"));
            d->okButton()->click();
        });
        w->stepButton(Step::NewConfiguration)->click();
        QCOMPARE(w->configurationLine1()->text(), LT(10));
        QCOMPARE(w->configurationLine2()->text(), QStringLiteral("Plant"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("PROJECTS/Plant/bin"))).isDir());
        // Both the configuration folder and the file names derived from it must now point to the
        // new project; a stale path would make later steps write to the wrong place.
        QCOMPARE(QFileInfo(state.configDir()).fileName(), QStringLiteral("Plant"));
        QCOMPARE(QFileInfo(state.files().pargen).path(), state.configDir());

        // The same name again, in another letter case: refused, dialog stays open.
        prompter.shown.clear();
        // "PLANT" counts as the existing "Plant", even on a file system that tells letter cases
        // apart. The dialog stays open after the refusal, so the handler has to press Cancel or
        // the click below would never return.
        whenShown<TFsaveproj>([&prompter](TFsaveproj* d) {
            d->nameEdit()->setText(QStringLiteral("PLANT"));
            d->okButton()->click();
            QVERIFY(d->isVisible());
            QCOMPARE(prompter.lastKind(), QStringLiteral("error"));
            QCOMPARE(prompter.lastText(), LT(29));
            d->cancelButton()->click();
        });
        w->stepButton(Step::NewConfiguration)->click();
        QCOMPARE(w->configurationLine2()->text(), QStringLiteral("Plant"));

        // Now a configuration is open, the step opens the network editor.
        prompter.shown.clear();
        // The flag proves that the handler ran. Without it, a step that opened nothing at all
        // would look the same as one whose dialog was closed.
        bool networkShown = false;
        whenShown<TFPROFI_Network>([&networkShown](TFPROFI_Network* d) {
            networkShown = true;
            d->reject();
        });
        // The same button was refused with text 21 at the start of the test. This time the editor
        // opens and the prompter must stay silent.
        w->stepButton(Step::ProfibusNetwork)->click();
        QVERIFY(networkShown);
        QVERIFY(prompter.shown.isEmpty());

        w->close();
        Settings saved;
        // Closing the window writes the settings. They are read into a fresh object, so the values
        // checked come from the file and not from the state in memory.
        QCOMPARE(readSettingsFrom(saved, state.settingsFilePath(), QString()), SettingsSource::Xml);
        QCOMPARE(saved.projectName, QStringLiteral("Plant"));
        delete w;
    }

    void openConfiguration()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Alpha"));
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Plant"));
        AppState state(0, dir.path());
        state.settings.projectName = QStringLiteral("plant");  // other letter case
        // Saved before startUp, so the remembered name is on disk when the program starts, as
        // after an earlier run.
        QVERIFY(saveSettingsTo(state.settings, state.settingsFilePath()));
        startUp(state);
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(state, &prompter);
        w.show();
        // The label shows the name without the backslash the settings keep.
        QCOMPARE(state.settings.projectName, QStringLiteral("\\plant"));
        QCOMPARE(w.configurationLine2()->text(), QStringLiteral("plant"));

        whenShown<TFOpenConf>([](TFOpenConf* d) {
            QCOMPARE(d->list()->count(), 2);
            // The settings hold "\plant" and the folder is called "Plant": the preselection must
            // ignore both the backslash and the letter case.
            QCOMPARE(d->list()->currentItem()->text(), QStringLiteral("Plant"));  // preselected
            // Alpha is looked up by its text, so the test doesn't depend on the order of the list.
            // Taking the first match is fine because the folder was created above.
            d->list()->setCurrentRow(d->list()->row(d->list()->findItems(QStringLiteral("Alpha"), Qt::MatchExactly)[0]));
            d->okButton()->click();
        });
        w.stepButton(Step::OpenConfiguration)->click();
        QCOMPARE(w.configurationLine2()->text(), QStringLiteral("Alpha"));
        QCOMPARE(state.configDir(), QDir(dir.path()).filePath(QStringLiteral("PROJECTS/Alpha")));

        // Cancel changes nothing.
        whenShown<TFOpenConf>([](TFOpenConf* d) {
            // Another row is selected first, to show that only OK switches the configuration and a
            // mere selection does not.
            d->list()->setCurrentRow(0);
            d->cancelButton()->click();
        });
        w.stepButton(Step::OpenConfiguration)->click();
        QCOMPARE(w.configurationLine2()->text(), QStringLiteral("Alpha"));
    }

    // A folder made outside the program whose name New Configuration
    // refuses: OK reports 28 and the dialog stays open; the open
    // configuration does not change.
    void openRefusesUnusableName()
    {
        QTemporaryDir dir;
        // The name holds quotes, blanks and a word that looks like a command line option. The list
        // still shows the folder; it is OK that refuses it.
        const QString bad = QStringLiteral("x\" --erase-all \"y");
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Plant"));
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/") + bad);
        AppState state(0, dir.path());
        state.settings.projectName = QStringLiteral("Plant");
        QVERIFY(saveSettingsTo(state.settings, state.settingsFilePath()));
        startUp(state);
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(state, &prompter);
        w.show();
        // The name as the user knows it: the settings keep "\\Plant", the
        // label shows the folder's name.
        QCOMPARE(state.settings.projectName, QStringLiteral("\\Plant"));
        QCOMPARE(w.configurationLine2()->text(), QStringLiteral("Plant"));
        bool stayedOpen = false;
        whenShown<TFOpenConf>([&](TFOpenConf* d) {
            // value(0) gives null where [0] would be out of range, so a folder missing from the
            // list leads to a failed check further down and not to a crash.
            d->list()->setCurrentItem(d->list()->findItems(bad, Qt::MatchExactly).value(0));
            d->okButton()->click();
            // Noted here, between OK and Cancel, because after the click on the step button the
            // dialog is closed in either case.
            stayedOpen = d->isVisible();
            d->cancelButton()->click();
        });
        w.stepButton(Step::OpenConfiguration)->click();
        QVERIFY(stayedOpen);
        // Exactly one message: the refusal must not be reported twice, and the main window must
        // not add another.
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.lastKind(), QStringLiteral("error"));
        QCOMPARE(prompter.lastText(), LT(28));
        QCOMPARE(state.configDir(), QDir(dir.path()).filePath(QStringLiteral("PROJECTS/Plant")));
        QCOMPARE(w.configurationLine2()->text(), QStringLiteral("Plant"));
    }

    void openWithEmptyProjects()
    {
        QTemporaryDir dir;
        AppState state(0, dir.path());
        startUp(state);
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(state, &prompter);
        // With nothing to choose, OK is disabled and Cancel is the only way out. The handler must
        // press it so that the click below returns.
        whenShown<TFOpenConf>([](TFOpenConf* d) {
            QCOMPARE(d->list()->count(), 0);
            QVERIFY(!d->okButton()->isEnabled());
            d->cancelButton()->click();
        });
        w.stepButton(Step::OpenConfiguration)->click();
        // While no configuration is open, the configuration folder is the projects folder itself
        // and the project name is empty.
        QCOMPARE(state.configDir(), state.projectsDir());
        QCOMPARE(state.settings.projectName, QString());
    }

    // Type 4 has no options (712, nothing saved); the others save the
    // settings file after the options.
    void options_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("saved");
        QTest::newRow("type 4") << 4 << false;
        QTest::newRow("type 0") << 0 << true;
    }
    void options()
    {
        QFETCH(int, type);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        AppState state(type, dir.path());
        startUp(state);
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(state, &prompter);
        // Every type but 4 opens the Software Options dialog modally; close it.
        QString opened;
        if (saved) {
            // whenShown is not used here, since the test wants to learn the class of the dialog by
            // name. If none is open, the name stays empty and the comparison below fails.
            QTimer::singleShot(0, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    opened = QString::fromLatin1(modal->metaObject()->className());
                    modal->close();
                }
            });
        }
        w.optionsButton()->click();
        if (saved) {
            QCOMPARE(opened, QStringLiteral("TFSetting"));
            QCOMPARE(prompter.shown.size(), 0);
        } else {
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.lastKind(), QStringLiteral("information"));
            QCOMPARE(prompter.lastText(), LT(712));
        }
        // The temporary folder starts without a settings file, so for type 4 this also shows that
        // neither startUp nor the refused options wrote one.
        QCOMPARE(QFileInfo::exists(state.settingsFilePath()), saved);
    }

    void languageChangeRereadsCaptions()
    {
        QTemporaryDir dir;
        AppState state(7, dir.path());
        startUp(state);
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(state, &prompter);
        // Kept from before the change, to show below that this caption does not come from the
        // texts that are replaced.
        const QString fixedCaption = w.stepButton(Step::BacnetAccess)->text();
        // Each line has the form "STR<n> = text" and replaces entry n. Entry 11 is the caption of
        // the New Configuration step and 18 the tooltip of the information button.
        LangText::applyLines(QStringLiteral("STR11 = Neu\nSTR6 = Schritt 4\nSTR18 = Info"));
        // Called without an object: it has to find the open window by itself and give it the new
        // texts.
        TFPragmoreFirmWare::Change_Language();
        QCOMPARE(w.stepButton(Step::NewConfiguration)->text(), QStringLiteral("Neu"));
        QCOMPARE(w.informationButton()->toolTip(), QStringLiteral("Info"));
        QCOMPARE(w.stepButton(Step::BacnetAccess)->text(), fixedCaption);
        QCOMPARE(w.stepButton(Step::BacnetAccess)->text(), QStringLiteral("BACnet Access"));
        // The texts are shared by the whole process; without this, later tests would compare with
        // "Neu" and "Info".
        LangText::fillDefaults();
    }

    // The main window of types 0, 7 and 14, and the New, Open and About
    // dialogs, each shown whole on a 1366×768 screen with no caption cut off
    // (pictures with PRAGMOR_SCREENSHOT_DIR).
    void windowsShownWhole()
    {
        // Stand-ins for captions whose English default is still blank.
        const QList<QPair<int, const char*>> standIns = {
            {22, "New Configuration"}, {23, "New Configuration"}, {24, "Name of the configuration"},
            {25, "OK"}, {26, "Cancel"}, {30, "Open Configuration"}, {31, "Open Configuration"},
            {32, "Select the configuration"}, {33, "OK"}, {34, "Cancel"}, {711, "BACnet Object Map"},
            {1103, "Set BDT Access"}, {1104, "IEC61850 Access"}, {1105, "TLS Known Certificates"}};
        auto applyStandIns = [&standIns] {
            for (const auto& [index, text] : standIns) {
                if (LT(index).trimmed().isEmpty())
                    LangText::set(index, QString::fromLatin1(text));
            }
        };
        for (int type : {0, 7, 14}) {
            QTemporaryDir dir;
            AppState state(type, dir.path());
            startUp(state);
            applyStandIns();
            TFPragmoreFirmWare w(state);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY_SHOWN_WHOLE(w);
            screenshot::save(w, QStringLiteral("mainwindow-type%1.png").arg(type));
            if (type != 7)
                continue;
            QDir(state.projectsDir()).mkdir(QStringLiteral("Plant"));
            TFsaveproj newDialog(state, &w);
            newDialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&newDialog));
            QVERIFY_SHOWN_WHOLE(newDialog);
            screenshot::save(newDialog, "newconf.png");
            TFOpenConf openDialog(state, &w);
            openDialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&openDialog));
            QVERIFY_SHOWN_WHOLE(openDialog);
            screenshot::save(openDialog, "openconf.png");
            AboutDialog about(type, &w);
            about.show();
            QVERIFY(QTest::qWaitForWindowExposed(&about));
            QVERIFY_SHOWN_WHOLE(about);
            screenshot::save(about, "about.png");
        }
        LangText::fillDefaults();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
