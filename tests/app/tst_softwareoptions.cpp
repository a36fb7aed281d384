// Software Options: the enabling rule of the internet options, what OK and
// Cancel store, the language page (listing, pages, flags, the change
// question) and the on-demand version check of the dialog.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "screenshot.h"
#include "shownwindow.h"
#include "configfolder.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/languagechange.h"
#include "app/prompter.h"
#include "app/softwareoptions.h"
#include "app/versioncheck.h"
#include "helper_localhttpserver.h"
#include "ui/app/tfsetting.h"

namespace {

// Truncate lets a test overwrite an earlier file without leaving old bytes behind. A failed open
// reports the path but leaves only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(content);
}

// Writes a small picture in one colour. The format is passed explicitly, so it does not depend on
// the suffix of the path.
void writeFlag(const QString& path, Qt::GlobalColor color)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path, "BMP"));
}

// An AppDir with its fixed folders in a temporary folder, no configuration open.
const ConfigFolderPlace kAppDir{.folder = {}, .fixedFolders = true};

QString languageFile(const ConfigFolder& app, const QString& file)
{
    return QDir(app.state().languageDir()).filePath(file);
}

// isVisibleTo asks whether a slot would show if the dialog did, so the count does not depend on
// the dialog being on screen. It takes a non-const widget, hence the cast; nothing is modified.
int visibleSlots(const TFSetting& dialog)
{
    int n = 0;
    for (int i = 0; i < LanguagePager::kSlots; ++i)
        n += dialog.languageSlot(i)->isVisibleTo(&const_cast<TFSetting&>(dialog)) ? 1 : 0;
    return n;
}

}  // namespace

class TestSoftwareOptions : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. Without it, a
    // language loaded by one test or the server address set by checkAvailableUpdate would carry
    // over into the next.
    void init()
    {
        LangText::fillDefaults();
        qunsetenv(kMakerServerEnv);
    }

    void enablingRule_data();
    void enablingRule();
    void dialogAppliesEnablingRuleOnClicks();
    void okStoresOptions_data();
    void okStoresOptions();
    void cancelLeavesOptions();
    void okWithoutVisitingConnectionPageKeepsOptions();

    void languageListing();
    void pagerOfSevenLanguages();
    void pagerWithoutLanguages();
    void flagFallbacks_data();
    void flagFallbacks();
    void languagePageOfSevenInDialog();
    void choosingLanguageChangesTextsAndSurvivesCancel();
    void answeringNoKeepsLanguage();

    void checkAvailableUpdate_data();
    void checkAvailableUpdate();

    void pagesShownWhole();
};

// The update box follows the internet option alone, while the check button needs both options.
// With update on and internet off, both controls are therefore disabled.
void TestSoftwareOptions::enablingRule_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("updateBoxEnabled");
    QTest::addColumn<bool>("checkButtonEnabled");
    QTest::newRow("both off") << false << false << false << false;
    QTest::newRow("update only") << false << true << false << false;
    QTest::newRow("internet only") << true << false << true << false;
    QTest::newRow("both on") << true << true << true << true;
}

void TestSoftwareOptions::enablingRule()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, updateBoxEnabled);
    QFETCH(bool, checkButtonEnabled);
    const ConnectionEnabling e = connectionEnabling(internet, update);
    QCOMPARE(e.updateBoxEnabled, updateBoxEnabled);
    QCOMPARE(e.checkButtonEnabled, checkButtonEnabled);
    QCOMPARE(backgroundCheckEnabled(internet, update), checkButtonEnabled);

    // The dialog shows the same on entering the connection page.
    ConfigFolder app(0, kAppDir);
    app.state().settings.internetEnabled = internet;
    app.state().settings.updateCheckEnabled = update;
    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.show();
    dialog.showConnectionPage();
    QCOMPARE(dialog.internetBox()->isChecked(), internet);
    QCOMPARE(dialog.updateBox()->isChecked(), update);
    QCOMPARE(dialog.updateBox()->isEnabled(), updateBoxEnabled);
    QCOMPARE(dialog.checkButton()->isEnabled(), checkButtonEnabled);
}

void TestSoftwareOptions::dialogAppliesEnablingRuleOnClicks()
{
    ConfigFolder app(0, kAppDir);
    app.state().settings.internetEnabled = true;
    app.state().settings.updateCheckEnabled = true;
    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.show();
    QCOMPARE(dialog.currentPage(), TFSetting::MainPage);
    QVERIFY(dialog.homeButton()->isHidden());
    dialog.showConnectionPage();
    QVERIFY(!dialog.homeButton()->isHidden());
    QVERIFY(dialog.resultLabel()->isHidden());

    dialog.internetBox()->click();  // clears it
    QVERIFY(!dialog.updateBox()->isEnabled());
    QVERIFY(dialog.updateBox()->isChecked());  // keeps its check mark
    QVERIFY(!dialog.checkButton()->isEnabled());

    dialog.internetBox()->click();
    QVERIFY(dialog.updateBox()->isEnabled());
    QVERIFY(dialog.checkButton()->isEnabled());
    dialog.updateBox()->click();
    QVERIFY(!dialog.checkButton()->isEnabled());

    dialog.homeButton()->click();
    QCOMPARE(dialog.currentPage(), TFSetting::MainPage);
    QVERIFY(dialog.homeButton()->isHidden());
}

// timerRuns is true only where both options are on; the two options themselves are stored exactly
// as checked.
void TestSoftwareOptions::okStoresOptions_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("timerRuns");
    QTest::newRow("both set") << true << true << true;
    // The second box is disabled but still checked: stored as set, no background check.
    QTest::newRow("second set while disabled") << false << true << false;
    QTest::newRow("internet only") << true << false << false;
    QTest::newRow("none") << false << false << false;
}

void TestSoftwareOptions::okStoresOptions()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, timerRuns);

    ConfigFolder app(0, kAppDir);
    // Start from the opposite so every value is really written.
    app.state().settings.internetEnabled = !internet;
    app.state().settings.updateCheckEnabled = !update;
    UpdateCheckScheduler scheduler(0);
    scheduler.setEnabled(!timerRuns);
    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.setScheduler(&scheduler);
    dialog.show();
    dialog.showConnectionPage();
    if (dialog.updateBox()->isChecked() != update) {
        // Reach the wanted state through clicks, as a user would.
        if (!dialog.internetBox()->isChecked())
            dialog.internetBox()->click();
        dialog.updateBox()->click();
    }
    if (dialog.internetBox()->isChecked() != internet)
        dialog.internetBox()->click();
    QCOMPARE(dialog.updateBox()->isChecked(), update);
    QCOMPARE(dialog.updateBox()->isEnabled(), internet);

    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(app.state().settings.internetEnabled, internet);
    QCOMPARE(app.state().settings.updateCheckEnabled, update);
    QCOMPARE(scheduler.isEnabled(), timerRuns);
    QCOMPARE(scheduler.isTimerActive(), timerRuns);
}

void TestSoftwareOptions::cancelLeavesOptions()
{
    ConfigFolder app(0, kAppDir);
    app.state().settings.internetEnabled = true;
    app.state().settings.updateCheckEnabled = true;
    UpdateCheckScheduler scheduler(0);
    scheduler.setEnabled(true);
    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.setScheduler(&scheduler);
    dialog.show();
    dialog.showConnectionPage();
    dialog.internetBox()->click();
    dialog.updateBox()->setChecked(false);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(app.state().settings.internetEnabled);
    QVERIFY(app.state().settings.updateCheckEnabled);
    QVERIFY(scheduler.isTimerActive());
}

void TestSoftwareOptions::okWithoutVisitingConnectionPageKeepsOptions()
{
    // A Cancel on the connection page must not leak into a later OK that
    // never visits that page.
    ConfigFolder app(0, kAppDir);
    app.state().settings.internetEnabled = true;
    app.state().settings.updateCheckEnabled = true;
    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.show();
    dialog.showConnectionPage();
    dialog.internetBox()->click();
    dialog.reject();
    dialog.show();
    QCOMPARE(dialog.currentPage(), TFSetting::MainPage);
    dialog.accept();
    QVERIFY(app.state().settings.internetEnabled);
    QVERIFY(app.state().settings.updateCheckEnabled);
}

void TestSoftwareOptions::languageListing()
{
    ConfigFolder app(0, kAppDir);
    for (const char* name : {"zulu.lng", "Deutsch.lng", "english.lng", "Alpha.lng", "notes.txt", "flag.bmp"})
        writeFile(languageFile(app, QString::fromLatin1(name)), "STR11 = x\n");
    writeFile(languageFile(app, QStringLiteral("Locked.lng")), "STR11 = x\n");
    QFile::setPermissions(languageFile(app, QStringLiteral("Locked.lng")), QFile::ReadOwner | QFile::ReadGroup);
    QVERIFY(QDir(app.state().languageDir()).mkdir(QStringLiteral("Folder.lng")));
    // Listed names are loaded again as <name>.lng; a different suffix case
    // would never load, so it is not offered.
    writeFile(languageFile(app, QStringLiteral("Upper.LNG")), "STR11 = x\n");

    QCOMPARE(listLanguages(app.state().languageDir()),
             (QStringList{"Alpha", "Deutsch", "english", "zulu"}));
    QVERIFY(listLanguages(app.tempPath(QStringLiteral("missing"))).isEmpty());
}

void TestSoftwareOptions::pagerOfSevenLanguages()
{
    LanguagePager pager;
    // Six entries fit on a page, so seven give two pages: A to F, then G alone. Page numbers start
    // at 1.
    pager.setLanguages({"A", "B", "C", "D", "E", "F", "G"});
    QCOMPARE(pager.page(), 1);
    QCOMPARE(pager.pageCount(), 2);
    QCOMPARE(pager.pageLabel(), LT(372) + "1" + LT(373) + "2");
    QVERIFY(!pager.prevVisible());
    QVERIFY(pager.nextVisible());
    QCOMPARE(pager.pageEntries().size(), 6);
    pager.next();
    QCOMPARE(pager.page(), 2);
    QCOMPARE(pager.pageEntries(), QStringList{"G"});
    QVERIFY(pager.prevVisible());
    QVERIFY(!pager.nextVisible());
    pager.next();  // beyond the last page: stays
    QCOMPARE(pager.page(), 2);
    // The first call goes from page 2 to page 1 and the second has nowhere to go, so prev stops at
    // the first page just as next stops at the last.
    pager.prev();
    pager.prev();
    QCOMPARE(pager.page(), 1);

    // Exactly six entries fill one page and must not produce an empty second one.
    pager.setLanguages({"A", "B", "C", "D", "E", "F"});
    QCOMPARE(pager.pageCount(), 1);
    QVERIFY(!pager.nextVisible());
}

void TestSoftwareOptions::pagerWithoutLanguages()
{
    LanguagePager pager;
    pager.setLanguages({});
    QCOMPARE(pager.pageLabel(), LT(372) + "1" + LT(373) + "1");
    QVERIFY(pager.pageEntries().isEmpty());
    QVERIFY(!pager.prevVisible());
    QVERIFY(!pager.nextVisible());

    ConfigFolder app(0, kAppDir);
    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.show();
    dialog.showLanguagePage();
    QCOMPARE(visibleSlots(dialog), 0);
    QCOMPARE(dialog.pageLabel()->text(), LT(372) + "1" + LT(373) + "1");
    QVERIFY(dialog.prevButton()->isHidden());
    QVERIFY(dialog.nextButton()->isHidden());
}

// The language's own picture comes first, then DefaultFlag.bmp, then none. The first row has both
// files and proves that the own flag takes precedence.
void TestSoftwareOptions::flagFallbacks_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own flag") << true << true << "Deutsch.bmp";
    QTest::newRow("own flag only") << true << false << "Deutsch.bmp";
    QTest::newRow("default flag") << false << true << "DefaultFlag.bmp";
    QTest::newRow("no picture") << false << false << "";
}

void TestSoftwareOptions::flagFallbacks()
{
    QFETCH(bool, own);
    QFETCH(bool, fallback);
    QFETCH(QString, expected);
    ConfigFolder app(0, kAppDir);
    writeFile(languageFile(app, QStringLiteral("Deutsch.lng")), "STR11 = Neue Konfiguration\n");
    if (own)
        writeFlag(languageFile(app, QStringLiteral("Deutsch.bmp")), Qt::yellow);
    if (fallback)
        writeFlag(languageFile(app, QStringLiteral("DefaultFlag.bmp")), Qt::gray);
    const QString path = flagPath(app.state().languageDir(), QStringLiteral("Deutsch"));
    QCOMPARE(path.isEmpty() ? QString() : QFileInfo(path).fileName(), expected);

    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.show();
    dialog.showLanguagePage();
    QToolButton* slot = dialog.languageSlot(0);
    QVERIFY(slot->isVisible());
    QCOMPARE(slot->text(), QStringLiteral("Deutsch"));
    QCOMPARE(slot->icon().isNull(), expected.isEmpty());
}

void TestSoftwareOptions::languagePageOfSevenInDialog()
{
    ConfigFolder app(0, kAppDir);
    for (const char* name : {"G7", "a1", "B2", "c3", "D4", "e5", "F6"})
        writeFile(languageFile(app, QString::fromLatin1(name) + ".lng"), "STR11 = x\n");
    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("languageButton"))->click();
    QCOMPARE(dialog.currentPage(), TFSetting::LanguagePage);
    QCOMPARE(dialog.selectedLanguageLabel()->text(), LT(371) + "English");
    QCOMPARE(dialog.pageLabel()->text(), LT(372) + "1" + LT(373) + "2");
    QVERIFY(!dialog.prevButton()->isVisible());
    QVERIFY(dialog.nextButton()->isVisible());
    QCOMPARE(visibleSlots(dialog), 6);
    QCOMPARE(dialog.languageSlot(0)->text(), QStringLiteral("a1"));
    QCOMPARE(dialog.languageSlot(5)->text(), QStringLiteral("F6"));

    dialog.nextButton()->click();
    QCOMPARE(dialog.pageLabel()->text(), LT(372) + "2" + LT(373) + "2");
    QVERIFY(dialog.prevButton()->isVisible());
    QVERIFY(!dialog.nextButton()->isVisible());
    QCOMPARE(visibleSlots(dialog), 1);
    QCOMPARE(dialog.languageSlot(0)->text(), QStringLiteral("G7"));

    // Leaving and coming back starts again at page 1.
    dialog.showMainPage();
    dialog.showLanguagePage();
    QCOMPARE(dialog.pager().page(), 1);
    QCOMPARE(visibleSlots(dialog), 6);
}

void TestSoftwareOptions::choosingLanguageChangesTextsAndSurvivesCancel()
{
    ConfigFolder app(0, kAppDir);
    writeFile(languageFile(app, QStringLiteral("English.lng")), "STR11 = New Configuration\n");
    // UTF-8 with its byte-order mark; the pilcrows keep the trailing blank.
    writeFile(languageFile(app, QStringLiteral("Deutsch.lng")),
              "\xEF\xBB\xBFSTR11 = Neue Konfiguration\nSTR369 = Sprache\n"
              "STR371 = \xC2\xB6Gew\xC3\xA4hlte Sprache : \xC2\xB6\n");
    ScriptedPrompter prompter;
    prompter.answers = {Answer::Yes};
    // Another open window that re-reads its texts on a language change.
    int changes = 0;
    QObject otherWindow;
    LanguageChange::add(SetLangOrder::Other, &otherWindow, [&] { ++changes; });
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.show();
    dialog.showLanguagePage();
    QCOMPARE(dialog.languageSlot(0)->text(), QStringLiteral("Deutsch"));

    const QString question = LT(384) + "English" + LT(385) + "Deutsch" + LT(386);
    dialog.languageSlot(0)->click();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.lastKind(), QStringLiteral("yesNo"));
    QCOMPARE(prompter.lastText(), question);
    QCOMPARE(app.state().settings.language, QStringLiteral("Deutsch"));
    QCOMPARE(LT(11), QStringLiteral("Neue Konfiguration"));
    QCOMPARE(changes, 1);
    // The dialog's own texts follow at once.
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("languageButton"))->text(), QStringLiteral("Sprache"));
    QCOMPARE(dialog.selectedLanguageLabel()->text(), QString::fromUtf8("Gewählte Sprache : Deutsch"));

    dialog.reject();
    QCOMPARE(app.state().settings.language, QStringLiteral("Deutsch"));
    QCOMPARE(LT(11), QStringLiteral("Neue Konfiguration"));

    // And back: the question now names the new current language.
    prompter.answers = {Answer::Yes};
    dialog.show();
    dialog.showLanguagePage();
    QCOMPARE(dialog.languageSlot(1)->text(), QStringLiteral("English"));
    const QString back = LT(384) + "Deutsch" + LT(385) + "English" + LT(386);
    dialog.languageSlot(1)->click();
    QCOMPARE(prompter.lastText(), back);
    QCOMPARE(app.state().settings.language, QStringLiteral("English"));
    QCOMPARE(LT(369), LangText::defaultText(369));
}

void TestSoftwareOptions::answeringNoKeepsLanguage()
{
    ConfigFolder app(0, kAppDir);
    writeFile(languageFile(app, QStringLiteral("Deutsch.lng")), "STR11 = Neue Konfiguration\n");
    ScriptedPrompter prompter;
    prompter.answers = {Answer::No};
    int changes = 0;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.setLanguageChangedHandler([&] { ++changes; });
    dialog.show();
    dialog.showLanguagePage();
    dialog.languageSlot(0)->click();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(app.state().settings.language, QStringLiteral("English"));
    QCOMPARE(LT(11), LangText::defaultText(11));
    QCOMPARE(changes, 0);
}

void TestSoftwareOptions::checkAvailableUpdate_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << true << QByteArray("VER. 1.503") << true;
    // An offered version equal to the running one is not newer, so 1.502 gives no update while
    // 1.503 does.
    QTest::newRow("same") << true << QByteArray("VER. 1.502") << false;
    QTest::newRow("no server") << false << QByteArray() << false;
}

void TestSoftwareOptions::checkAvailableUpdate()
{
    QFETCH(bool, serverUp);
    QFETCH(QByteArray, body);
    QFETCH(bool, newer);

    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = body;
    const QUrl base = serverUp ? server.url() : unusedLocalUrl();
    qputenv(kMakerServerEnv, base.toString().toUtf8());

    ConfigFolder app(0, kAppDir);
    app.state().settings.internetEnabled = true;
    app.state().settings.updateCheckEnabled = true;
    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.show();
    dialog.showConnectionPage();
    QSignalSpy spy(&dialog.checker(), &VersionChecker::finished);
    dialog.checkButton()->click();
    QVERIFY(!dialog.checkButton()->isEnabled());  // one check at a time
    QVERIFY(dialog.resultLabel()->isVisible());
    QCOMPARE(dialog.resultLabel()->text(), LT(387).toHtmlEscaped());  // checking…
    QVERIFY(spy.wait(5000));
    QVERIFY(dialog.resultLabel()->isVisible());
    QVERIFY(dialog.checkButton()->isEnabled());
    if (newer) {
        QCOMPARE(dialog.resultLabel()->text(), linkHtml(downloadUrl(0, base), LT(388)));
        QVERIFY(dialog.resultLabel()->text().contains(QStringLiteral("#GW31100")));
    } else {
        QCOMPARE(dialog.resultLabel()->text(), LT(389).toHtmlEscaped());
    }
    // Re-entering the page hides the result again.
    dialog.showMainPage();
    dialog.showConnectionPage();
    QVERIFY(dialog.resultLabel()->isHidden());
}

// The three pages (both pages of the language list, and after a change of
// language) shown whole on a 1366×768 screen, no caption cut off; pictures of
// them with PRAGMOR_SCREENSHOT_DIR.
void TestSoftwareOptions::pagesShownWhole()
{
    // The shipped language files and flags, plus a few more languages
    // (without a flag of their own) so that the list has two pages.
    ConfigFolder app(0, kAppDir);
    const QDir shipped(QStringLiteral(PRAGMOR_SOURCE_DIR "/resources/LANGUAGE"));
    for (const QString& f : shipped.entryList(QDir::Files))
        QVERIFY(QFile::copy(shipped.filePath(f), languageFile(app, f)));
    const QString english = shipped.filePath(QStringLiteral("English.lng"));
    for (const char* l : {"Deutsch", "Espanol", "Francais", "Polski", "Svenska"})
        QVERIFY(QFile::copy(english, languageFile(app, QString::fromLatin1(l) + ".lng")));
    QString name = QStringLiteral("English");
    LangText::loadLanguage(app.state().languageDir(), name);

    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = "VER. 1.503";
    qputenv(kMakerServerEnv, server.url().toString().toUtf8());

    app.state().settings.internetEnabled = true;
    app.state().settings.updateCheckEnabled = true;
    ScriptedPrompter prompter;
    TFSetting dialog(app.state());
    dialog.setPrompter(&prompter);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY_SHOWN_WHOLE(dialog);
    screenshot::save(dialog, "options_main.png");
    dialog.showConnectionPage();
    QSignalSpy spy(&dialog.checker(), &VersionChecker::finished);
    dialog.checkAvailableUpdate();
    QVERIFY(spy.wait(5000));
    QVERIFY_SHOWN_WHOLE(dialog);
    screenshot::save(dialog, "options_connection.png");
    dialog.showLanguagePage();
    QVERIFY_SHOWN_WHOLE(dialog);
    screenshot::save(dialog, "options_language.png");
    const int firstPage = visibleSlots(dialog);
    dialog.nextLanguagePage();
    QVERIFY(visibleSlots(dialog) > 0 && visibleSlots(dialog) <= firstPage);
    QVERIFY_SHOWN_WHOLE(dialog);
    screenshot::save(dialog, "options_language_page2.png");
    dialog.prevLanguagePage();
    prompter.answers = {Answer::Yes};
    dialog.chooseLanguageSlot(4);  // Italiano
    QCOMPARE(app.state().settings.language, QStringLiteral("Italiano"));
    QVERIFY_SHOWN_WHOLE(dialog);
    screenshot::save(dialog, "options_language_italiano.png");
}

// As the class with Q_OBJECT is defined in this .cpp file, its moc output has to be included after
// it.
QTEST_MAIN(TestSoftwareOptions)
#include "tst_softwareoptions.moc"
