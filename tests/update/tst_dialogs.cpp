// The update dialogs and the ping test driven through their widgets: each
// page, what each button checks, and the exact arguments or job file the
// (fake) update tool receives.

#include <QtTest>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "screenshot.h"
#include "shownwindow.h"
#include "configfolder.h"
#include "app/langtext.h"
#include "ui/update/tfboot.h"
#include "ui/update/tfbootcan.h"
#include "ui/update/tfboottcp.h"
#include "ui/update/tfping.h"
#include "ui/app/stepactions.h"
#include "ui/update/updatedialogs.h"
#include "update/cmdline.h"
#include "update/toolresult.h"
#include "xml/xmldoc.h"

namespace {

// Tests keep a shared pointer to this object and change its two fields between pings, so one open
// dialog can meet a device that answers, one that doesn't, and a slow one. The address and the
// other arguments of echo() are ignored.
class FakeEcho : public EchoBackend {
public:
    // The default counts as a device that was found; the tests set the number to 0 to get the "not
    // found" result.
    EchoReply reply{EchoReply::Kind::Reply, 1024, {}};
    int delayMs = 0;
    EchoReply echo(quint32, int, int) override
    {
        // This blocks the calling thread. The tests whose timers fire during a ping can pass only
        // if the dialog makes this call away from the GUI thread.
        QThread::msleep(delayMs);
        return reply;
    }
};

// A fake tool in AppDir that records its arguments (one per line), may sleep
// a while, print some lines and end with an exit code.
void writeFakeTool(const QString& dir, const QString& name, double sleepSeconds = 0, int exitCode = 0,
                   const QByteArray& output = {})
{
    // The tool is a shell script under the real tool's name, .exe ending included, so these tests
    // need a system that honours the #! line.
    QFile f(QDir(dir).filePath(name));
    // QVERIFY returns from this helper only. The calling test is marked as failed but runs on
    // without a tool.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // args.txt is emptied before the loop, so a run without arguments leaves an empty file while
    // no run leaves none. The quotes around $0 and $@ keep paths and arguments with blanks in one
    // piece.
    QByteArray s = "#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\n: > \"$out\"\n"
                   "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n";
    // The value is written as a decimal, for example "sleep 0.6", so the system's sleep has to
    // accept fractions.
    if (sleepSeconds > 0)
        s += "sleep " + QByteArray::number(sleepSeconds) + "\n";
    // The output becomes the format string of printf inside single quotes. A backslash followed by
    // n therefore turns into a line break, and test data must not hold a percent sign or a single
    // quote.
    if (!output.isEmpty())
        s += "printf '" + output + "'\n";
    s += "exit " + QByteArray::number(exitCode) + "\n";
    f.write(s);
    // Closing flushes the script to disk; it has to be complete before a dialog starts it.
    f.close();
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// Three outcomes are kept apart: "<not run>" when no args.txt exists, an empty list when the tool
// ran without arguments, and otherwise one entry per argument.
QStringList recordedArgs(const QString& dir)
{
    QFile f(QDir(dir).filePath("args.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {"<not run>"};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // Each argument ends with a line break, so "COM4\n8\n" splits into "COM4", "8" and an empty
    // entry, which is dropped. Only one entry goes, so an empty last argument would still show up.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A temporary AppDir with blanks in its path, the converter's firmware image
// in MASTER, and an open configuration with its bin folder.
ConfigFolder updateFolder(int type)
{
    ConfigFolder c(type, {.appDir = QStringLiteral("Pragmor Tools"), .folder = QStringLiteral("PROJECTS/Plant 1")});
    c.makeBinDir();
    QDir().mkpath(c.state().masterDir());
    if (!writeBytes(QDir(c.state().masterDir()).filePath(firmwareImageName(type)), "firmware"))
        QTest::qFail("cannot write the firmware image", __FILE__, __LINE__);
    return c;
}

// Finds a child at any depth by object name and type, hidden ones included, which the checks for
// invisible buttons depend on. A wrong name aborts the whole test program, because QVERIFY cannot
// be used in a function that returns a value.
template <typename T>
T* get(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no widget %s", name);
    return c;
}

// A picture of the dialog at its own size (with PRAGMOR_SCREENSHOT_DIR).
void saveShot(QWidget* w, const QString& name)
{
    if (!screenshot::wanted())
        return;
    w->adjustSize();
    screenshot::save(*w, name + ".png");
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots, so the LT() texts are loaded before a dialog or a
    // comparison uses them. Many checks compare with LT(number) instead of a fixed wording for
    // that reason.
    void initTestCase()
    {
        LangText::fillDefaults();
        // Screenshots may be taken in a chosen language.
        const QString language = qEnvironmentVariable("PRAGMOR_TEST_LANGUAGE_FILE");
        if (!language.isEmpty())
            LangText::applyFile(language);
    }

    // The options page has Cancel: it closes without starting the tool.
    void optionsPageCancels()
    {
        ConfigFolder fx = updateFolder(0);
        writeFakeTool(fx.state().appDir(), ethernetToolName(0));
        fx.state().settings.ipAddress = "127.0.0.1";
        ScriptedPrompter prompter;
        TFBootTCP dlg(fx.state(), nullptr, std::make_shared<FakeEcho>());
        dlg.setPrompter(&prompter);
        dlg.show();
        QVERIFY(!get<QPushButton>(&dlg, "Btn_Cancel_Options")->isVisible());
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.lastText()));
        QPushButton* cancel = get<QPushButton>(&dlg, "Btn_Cancel_Options");
        QVERIFY(cancel->isVisible());
        QCOMPARE(cancel->text(), LT(151));
        cancel->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(dlg.lastRun().program.isEmpty());
    }

    void ethernetWalkThrough_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("flagBits");
        for (int t : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 15})
            QTest::newRow(qPrintable(QString("type %1").arg(t))) << t << 15;
        QTest::newRow("type 2 firmware only") << 2 << 1;
        QTest::newRow("type 7 configuration only") << 7 << 4;
        QTest::newRow("type 15 none") << 15 << 0;
    }
    void ethernetWalkThrough()
    {
        QFETCH(int, type);
        QFETCH(int, flagBits);
        ConfigFolder fx = updateFolder(type);
        const QString tool = ethernetToolName(type);
        writeFakeTool(fx.state().appDir(), tool);
        fx.state().settings.ipAddress = "127.0.0.1";
        ScriptedPrompter prompter;
        auto echo = std::make_shared<FakeEcho>();
        TFBootTCP dlg(fx.state(), nullptr, echo);
        dlg.setPrompter(&prompter);
        dlg.setBacnetType(1);
        dlg.show();
        QCOMPARE(get<QLineEdit>(&dlg, "E_IP1")->text(), QStringLiteral("127"));
        QCOMPARE(get<QLineEdit>(&dlg, "E_IP4")->text(), QStringLiteral("1"));
        QVERIFY(get<QPushButton>(&dlg, "Btn_Next")->isVisible());
        QVERIFY(!get<QPushButton>(&dlg, "Btn_Update")->isVisible());

        get<QPushButton>(&dlg, "Btn_Ping")->click();
        QVERIFY(get<QLabel>(&dlg, "L_Status")->text().startsWith(LT(159) + " ("));  // and the round-trip time
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(get<QPushButton>(&dlg, "Btn_Update")->isVisible());
        QVERIFY(!get<QPushButton>(&dlg, "Btn_Next")->isVisible());

        const char* boxes[4] = {"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf"};
        for (int i = 0; i < 4; ++i)
            get<QCheckBox>(&dlg, boxes[i])->setChecked(flagBits & (1 << i));
        get<QPushButton>(&dlg, "Btn_Update")->click();
        QCOMPARE(dlg.lastRun().status, ProgramRun::Status::Finished);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.lastKind(), QStringLiteral("information"));
        QCOMPARE(prompter.lastText(), QStringLiteral("Update completed: %1 ended successfully.").arg(tool));

        const UpdateFlags flags{bool(flagBits & 1), bool(flagBits & 2), bool(flagBits & 4), bool(flagBits & 8)};
        if (usesEthernetJobFile(type)) {
            QCOMPARE(recordedArgs(fx.state().appDir()), QStringList{});
            QFile job(QDir(fx.state().appDir()).filePath("Ethernet_Update.xml"));
            QVERIFY(job.open(QIODevice::ReadOnly));
            QCOMPARE(job.readAll(), xmlio::toBytes(ethernetUpdateJob(type, "127.0.0.1", flags, 1, fx.state().appDir(),
                                                                     fx.state().configDir())));
        } else {
            QCOMPARE(recordedArgs(fx.state().appDir()),
                     splitWindowsCommandLine(
                         ethernetCommandLine(type, "127.0.0.1", flags, fx.state().appDir(), fx.state().configDir())));
            QVERIFY(!QFile::exists(QDir(fx.state().appDir()).filePath("Ethernet_Update.xml")));
        }
    }

    void ethernetIpPage()
    {
        ConfigFolder fx = updateFolder(2);
        writeFakeTool(fx.state().appDir(), "TCP_31300_Update.exe");
        fx.state().settings.ipAddress = "192.168.0.256";  // not valid: not pre-filled
        ScriptedPrompter prompter;
        auto echo = std::make_shared<FakeEcho>();
        TFBootTCP dlg(fx.state(), nullptr, echo);
        dlg.setPrompter(&prompter);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QCOMPARE(get<QLineEdit>(&dlg, "E_IP1")->text(), QStringLiteral("0"));
        saveShot(&dlg, "TFBootTCP-ip-page");

        // Next without a ping: 162, no page change.
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QCOMPARE(prompter.lastText(), LT(162));
        QCOMPARE(prompter.lastKind(), QStringLiteral("error"));
        QVERIFY(get<QPushButton>(&dlg, "Btn_Next")->isVisible());

        // A full stop moves on in the first three boxes and is typed in the fourth.
        QLineEdit* e1 = get<QLineEdit>(&dlg, "E_IP1");
        e1->setFocus();
        e1->selectAll();
        QTest::keyClicks(e1, "10.");
        QVERIFY(get<QLineEdit>(&dlg, "E_IP2")->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "0.");
        QTest::keyClicks(QApplication::focusWidget(), "0.");
        QTest::keyClicks(QApplication::focusWidget(), "5.");
        QCOMPARE(e1->text(), QStringLiteral("10"));
        QCOMPARE(get<QLineEdit>(&dlg, "E_IP3")->text(), QStringLiteral("0"));
        QCOMPARE(get<QLineEdit>(&dlg, "E_IP4")->text(), QStringLiteral("5."));
        QCOMPARE(dlg.session().address(), QStringLiteral("10.0.0.5."));

        // Not found, then error: red texts, Next still refused.
        echo->reply = EchoReply{EchoReply::Kind::Reply, 0, {}};
        get<QLineEdit>(&dlg, "E_IP4")->setText("5");
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        QCOMPARE(get<QLabel>(&dlg, "L_Status")->text(), LT(160));
        saveShot(&dlg, "TFBootTCP-ip-page-not-found");
        get<QLineEdit>(&dlg, "E_IP4")->setText("x");
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        QCOMPARE(get<QLabel>(&dlg, "L_Status")->text(), LT(161));
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QCOMPARE(prompter.shown.size(), 2);

        // Found: Next passes and remembers the address.
        echo->reply = EchoReply{EchoReply::Kind::Reply, 1024, {}};
        echo->delayMs = 300;
        get<QLineEdit>(&dlg, "E_IP4")->setText("7");
        bool pingDisabledWhileWaiting = false;
        QTimer::singleShot(100, [&] { pingDisabledWhileWaiting = !get<QPushButton>(&dlg, "Btn_Ping")->isEnabled(); });
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        QVERIFY(pingDisabledWhileWaiting);
        QVERIFY(get<QPushButton>(&dlg, "Btn_Ping")->isEnabled());
        QVERIFY(get<QLabel>(&dlg, "L_Status")->text().startsWith(LT(159)));
        saveShot(&dlg, "TFBootTCP-ip-page-found");
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QCOMPARE(fx.state().settings.ipAddress, QStringLiteral("10.0.0.7"));
        saveShot(&dlg, "TFBootTCP-options-page");

        // Reopening: IP page, status cleared, ping needed again, boxes kept.
        get<QCheckBox>(&dlg, "CB_Read_Firm")->setChecked(false);
        dlg.hide();
        dlg.show();
        QVERIFY(get<QPushButton>(&dlg, "Btn_Next")->isVisible());
        QVERIFY(get<QLabel>(&dlg, "L_Status")->text().isEmpty());
        QCOMPARE(get<QLineEdit>(&dlg, "E_IP3")->text(), QStringLiteral("0"));
        QCOMPARE(get<QLineEdit>(&dlg, "E_IP4")->text(), QStringLiteral("7"));
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QCOMPARE(prompter.lastText(), LT(162));
        QVERIFY(!get<QCheckBox>(&dlg, "CB_Read_Firm")->isChecked());
        QVERIFY(get<QCheckBox>(&dlg, "CB_Firmware")->isChecked());
    }

    // A remembered address that differs from the configuration's own
    // (Eth_IP1-4 of pargen.xml) is kept in the boxes; the configured one is
    // shown beside it and its button puts it in (a ping is needed again).
    void configuredAddressBesideRemembered_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QByteArray>("pargen");
        QTest::addColumn<QString>("shown");  // empty: no configured address shown
        const QByteArray plant = "<Parameters><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2>"
                                 "<Eth_IP3>1</Eth_IP3><Eth_IP4>20</Eth_IP4></Parameters>";
        QTest::newRow("differs") << "10.0.0.7" << plant << "192.168.1.20";
        QTest::newRow("nothing remembered") << "" << plant << "192.168.1.20";
        QTest::newRow("same address") << "192.168.1.20" << plant << "";
        QTest::newRow("same, leading zeros") << "192.168.001.020" << plant << "";
        QTest::newRow("octet missing")
            << "10.0.0.7" << QByteArray("<Parameters><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2>"
                                        "<Eth_IP3>1</Eth_IP3></Parameters>")
            << "";
        QTest::newRow("not an address")
            << "10.0.0.7" << QByteArray("<Parameters><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2>"
                                        "<Eth_IP3>1</Eth_IP3><Eth_IP4>300</Eth_IP4></Parameters>")
            << "";
        QTest::newRow("no pargen.xml") << "10.0.0.7" << QByteArray() << "";
    }
    void configuredAddressBesideRemembered()
    {
        QFETCH(QString, remembered);
        QFETCH(QByteArray, pargen);
        QFETCH(QString, shown);
        ConfigFolder fx = updateFolder(3);
        writeFakeTool(fx.state().appDir(), "TCP_31300_Update.exe");
        if (!pargen.isEmpty()) {
            QFile f(fx.state().files().pargen);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pargen);
        }
        fx.state().settings.ipAddress = remembered;
        ScriptedPrompter prompter;
        auto echo = std::make_shared<FakeEcho>();
        TFBootTCP dlg(fx.state(), nullptr, echo);
        dlg.setPrompter(&prompter);
        dlg.show();
        const QString before = dlg.session().address();
        // The pre-fill stays the remembered address.
        if (!remembered.isEmpty())
            QCOMPARE(before, remembered);
        auto* label = get<QLabel>(&dlg, "L_Configured");
        auto* take = get<QPushButton>(&dlg, "Btn_TakeConfigured");
        QCOMPARE(label->isVisible(), !shown.isEmpty());
        QCOMPARE(take->isVisible(), !shown.isEmpty());
        if (shown.isEmpty())
            return;
        QVERIFY2(label->text().contains(shown), qPrintable(label->text()));
        if (QTest::currentDataTag() == QLatin1String("differs"))
            saveShot(&dlg, "TFBootTCP-configured-address");

        // A successful ping of the remembered address does not carry over.
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        take->click();
        QCOMPARE(dlg.session().address(), shown);
        QCOMPARE(get<QLineEdit>(&dlg, "E_IP1")->text(), QStringLiteral("192"));
        QCOMPARE(get<QLineEdit>(&dlg, "E_IP4")->text(), QStringLiteral("20"));
        QVERIFY(!label->isVisible());
        QVERIFY(get<QLabel>(&dlg, "L_Status")->text().isEmpty());
        QCOMPARE(fx.state().settings.ipAddress, remembered);  // remembered only after Next
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QCOMPARE(prompter.lastText(), LT(162));

        // Typing the remembered address again brings the button back.
        auto* e4 = get<QLineEdit>(&dlg, "E_IP4");
        e4->setFocus();
        e4->selectAll();
        QTest::keyClicks(e4, "21");
        QVERIFY(take->isVisible());
    }

    // A missing tool or firmware image is named, with its folder, as soon as
    // the dialog opens; Update then refuses to start.
    void missingFilesAreNamedAtOpening_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("toolThere");
        QTest::addColumn<bool>("imageThere");
        QTest::newRow("type 3, no tool") << 3 << false << true;
        QTest::newRow("type 3, no image") << 3 << true << false;
        QTest::newRow("type 7, neither") << 7 << false << false;
        QTest::newRow("type 12, no image") << 12 << true << false;
        QTest::newRow("type 13, no tool") << 13 << false << true;
    }
    void missingFilesAreNamedAtOpening()
    {
        QFETCH(int, type);
        QFETCH(bool, toolThere);
        QFETCH(bool, imageThere);
        ConfigFolder fx = updateFolder(type);
        fx.state().settings.ipAddress = "127.0.0.1";
        const QString tool = updateToolName(type);
        const QString image = firmwareImageName(type);
        if (toolThere)
            writeFakeTool(fx.state().appDir(), tool);
        if (!imageThere)
            QFile::remove(fx.state().appDir() + "/MASTER/" + image);
        ScriptedPrompter prompter;
        std::unique_ptr<QDialog> dlg;
        if (type == 12) {
            auto* d = new TFBootCAN(fx.state());
            d->setPrompter(&prompter);
            d->setPortLister([] { return QStringList{"COM4"}; });
            dlg.reset(d);
        } else if (type == 13) {
            auto* d = new TFBoot(fx.state());
            d->setPrompter(&prompter);
            d->setPortLister([] { return QStringList{"COM4"}; });
            dlg.reset(d);
        } else {
            auto* d = new TFBootTCP(fx.state(), nullptr, std::make_shared<FakeEcho>());
            d->setPrompter(&prompter);
            dlg.reset(d);
        }
        dlg->show();
        QTRY_COMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.lastKind(), QStringLiteral("warning"));
        const QString text = prompter.lastText();
        QCOMPARE(text.contains("\"" + tool + "\": put it in the folder " + QDir::toNativeSeparators(fx.state().appDir())),
                 !toolThere);
        QCOMPARE(text.contains("\"" + image + "\": put it in the folder " +
                               QDir::toNativeSeparators(fx.state().appDir() + "/MASTER")),
                 !imageThere);

        // Update refuses with the same message, and starts nothing.
        if (type != 13) {
            if (type != 12)
                get<QPushButton>(dlg.get(), "Btn_Ping")->click();
            get<QPushButton>(dlg.get(), "Btn_Next")->click();
        }
        get<QPushButton>(dlg.get(), "Btn_Update")->click();
        QCOMPARE(prompter.lastKind(), QStringLiteral("error"));
        QCOMPARE(prompter.lastText(), text);
        QCOMPARE(recordedArgs(fx.state().appDir()), QStringList{"<not run>"});
    }

    // The end of the tool is reported: success, or the exit code and the
    // tool's last output line.
    void toolResultIsShown_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << 0 << QByteArray("connecting\\ndone\\n") << "information"
                                 << "Update completed: TCP_31300_Update.exe ended successfully.";
        QTest::newRow("failure with output")
            << 3 << QByteArray("connecting\\nflash write failed at 0x8000\\n\\n") << "error"
            << "Error!!! Update failed: TCP_31300_Update.exe ended with exit code 3.\nflash write failed at 0x8000";
        QTest::newRow("failure, silent") << 1 << QByteArray() << "error"
                                         << "Error!!! Update failed: TCP_31300_Update.exe ended with exit code 1.";
    }
    void toolResultIsShown()
    {
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        ConfigFolder fx = updateFolder(2);
        writeFakeTool(fx.state().appDir(), "TCP_31300_Update.exe", 0, exitCode, output);
        fx.state().settings.ipAddress = "127.0.0.1";
        ScriptedPrompter prompter;
        TFBootTCP dlg(fx.state(), nullptr, std::make_shared<FakeEcho>());
        dlg.setPrompter(&prompter);
        dlg.show();
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        get<QPushButton>(&dlg, "Btn_Next")->click();
        get<QPushButton>(&dlg, "Btn_Update")->click();
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.lastKind(), kind);
        QCOMPARE(prompter.lastText(), text);
        QCOMPARE(dlg.lastRun().exitCode, exitCode);
    }

    // The update result as the user sees it, in the program's own message
    // box: the tool's end in words, an information or an error box, the box
    // and the dialog shown whole (a picture of both with PRAGMOR_SCREENSHOT_DIR).
    void updateResultInMessageBox_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::newRow("success") << 0 << QByteArray() << int(QMessageBox::Information)
                                 << "Update completed: TCP_31300_Update.exe ended successfully."
                                 << "update-result-success.png";
        QTest::newRow("failed") << 4 << QByteArray("Device 192.168.2.205: no answer from the boot loader")
                                << int(QMessageBox::Critical)
                                << "Error!!! Update failed: TCP_31300_Update.exe ended with exit code 4.\n"
                                   "Device 192.168.2.205: no answer from the boot loader"
                                << "update-result-failed.png";
    }
    void updateResultInMessageBox()
    {
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QString, picture);
        ConfigFolder fx = updateFolder(2);
        writeFakeTool(fx.state().appDir(), "TCP_31300_Update.exe", 0, exitCode, output);
        fx.state().settings.ipAddress = "127.0.0.1";
        TFBootTCP dlg(fx.state(), nullptr, std::make_shared<FakeEcho>());
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        get<QPushButton>(&dlg, "Btn_Next")->click();
        // The real message box, looked at (and pictured below the dialog) and closed.
        QString shown;
        int icon = -1;
        QStringList faults;
        int tries = 0;
        std::function<void()> look;
        look = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->text().isEmpty()) {
                if (++tries < 200)
                    QTimer::singleShot(50, look);
                return;
            }
            shown = box->text();
            icon = int(box->icon());
            faults = shownWindowFaults(*box) + shownWindowFaults(dlg);
            screenshot::saveWithMessage(dlg, *box, picture, screenshot::Place::Below);
            box->accept();
        };
        QTimer::singleShot(50, look);
        get<QPushButton>(&dlg, "Btn_Update")->click();
        QTEST(shown, "text");
        QTEST(icon, "icon");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    void busyIndicatorWhileToolRuns()
    {
        ConfigFolder fx = updateFolder(12);
        writeFakeTool(fx.state().appDir(), "CAN_32300_Update.exe", 0.6);
        ScriptedPrompter prompter;
        TFBootCAN dlg(fx.state());
        dlg.setPrompter(&prompter);
        dlg.setPortLister([] { return QStringList{"COM4"}; });
        dlg.show();
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QString modal;
        QString label;
        QTimer::singleShot(300, [&] {
            if (QWidget* w = QApplication::activeModalWidget())
                modal = w->objectName();
            if (auto* busy = QApplication::activeModalWidget()->findChild<QLabel*>())
                label = busy->text();
            saveShot(QApplication::activeModalWidget(), "busy-indicator");
        });
        get<QPushButton>(&dlg, "Btn_Update")->click();
        QCOMPARE(modal, QStringLiteral("ToolBusyIndicator"));
        QVERIFY(label.startsWith("CAN_32300_Update.exe\n0:0"));
        QCOMPARE(dlg.lastRun().status, ProgramRun::Status::Finished);
        QCOMPARE(prompter.lastKind(), QStringLiteral("information"));
    }

    void canDialog()
    {
        ConfigFolder fx = updateFolder(12);
        writeFakeTool(fx.state().appDir(), "CAN_32300_Update.exe");
        ScriptedPrompter prompter;
        QStringList ports;
        TFBootCAN dlg(fx.state());
        dlg.setPrompter(&prompter);
        dlg.setPortLister([&] { return ports; });
        dlg.show();
        QComboBox* bitRate = get<QComboBox>(&dlg, "CB_CAN_Search");
        QCOMPARE(bitRate->count(), 12);
        QCOMPARE(bitRate->currentIndex(), 0);
        QCOMPARE(bitRate->itemText(8), LT(957));

        // No port: 969 and page 1 stays.
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QCOMPARE(prompter.lastText(), LT(969));
        QVERIFY(get<QPushButton>(&dlg, "Btn_Next")->isVisible());

        // The refresh button reads the list again and selects the first entry.
        ports = {"COM4", "COM10"};
        get<QToolButton>(&dlg, "Btn_COM_List")->click();
        QCOMPARE(get<QComboBox>(&dlg, "CB_Com")->currentText(), QStringLiteral("COM4"));
        bitRate->setCurrentIndex(8);
        saveShot(&dlg, "TFBootCAN-page-1");
        get<QPushButton>(&dlg, "Btn_Next")->click();
        QVERIFY(!get<QPushButton>(&dlg, "Btn_Next")->isVisible());
        QVERIFY(!get<QPushButton>(&dlg, "Btn_Cancel")->isVisible());
        QVERIFY(get<QPushButton>(&dlg, "Btn_Update")->isVisible());
        saveShot(&dlg, "TFBootCAN-page-2");
        get<QPushButton>(&dlg, "Btn_Update")->click();
        QCOMPARE(recordedArgs(fx.state().appDir()),
                 (QStringList{"COM4", "8", "FW", "FR", "PW", "PR", fx.state().appDir() + "/MASTER/Sim32300.sim",
                              fx.state().configDir() + "/bin/"}));
        QVERIFY(get<QPushButton>(&dlg, "Btn_Update")->isVisible());  // stays on page 2

        // Reopening: page 1, fresh port list, boxes and bit rate as left.
        get<QCheckBox>(&dlg, "CB_Read_Conf")->setChecked(false);
        dlg.hide();
        ports = {"COM10"};
        dlg.show();
        QVERIFY(get<QPushButton>(&dlg, "Btn_Next")->isVisible());
        QCOMPARE(get<QComboBox>(&dlg, "CB_Com")->currentText(), QStringLiteral("COM10"));
        QCOMPARE(bitRate->currentIndex(), 8);
        bitRate->setCurrentIndex(0);
        get<QPushButton>(&dlg, "Btn_Next")->click();
        get<QPushButton>(&dlg, "Btn_Update")->click();
        QCOMPARE(recordedArgs(fx.state().appDir()).mid(0, 6), (QStringList{"COM10", "0", "FW", "FR", "PW", "NO"}));
    }

    // A configuration folder holding a double quote (made outside the
    // program) would split the command line into other arguments: the
    // dialog reports it and the tool is not started.
    void quoteInConfigDirStartsNothing()
    {
        ConfigFolder fx = updateFolder(12);
        const QString conf = fx.state().appDir() + "/PROJECTS/x\" --erase-all \"y";
        QVERIFY(QDir().mkpath(conf + "/bin"));
        fx.state().setConfigDir(conf);
        fx.state().set_files();
        writeFakeTool(fx.state().appDir(), "CAN_32300_Update.exe");
        ScriptedPrompter prompter;
        TFBootCAN dlg(fx.state());
        dlg.setPrompter(&prompter);
        dlg.setPortLister([] { return QStringList{"COM4"}; });
        dlg.show();
        get<QPushButton>(&dlg, "Btn_Next")->click();
        get<QPushButton>(&dlg, "Btn_Update")->click();
        QCOMPARE(prompter.lastKind(), QStringLiteral("error"));
        QVERIFY(prompter.lastText().contains(conf));
        QCOMPARE(recordedArgs(fx.state().appDir()), QStringList{"<not run>"});
    }

    void usbDialog()
    {
        ConfigFolder fx = updateFolder(13);
        writeFakeTool(fx.state().appDir(), "USB_32400_Update.exe");
        ScriptedPrompter prompter;
        TFBoot dlg(fx.state());
        dlg.setPrompter(&prompter);
        dlg.setPortLister([] { return QStringList{"/dev/ttyACM0", "/dev/ttyACM1"}; });
        dlg.show();
        QComboBox* options = get<QComboBox>(&dlg, "CB_Update_Options");
        QCheckBox* readBack = get<QCheckBox>(&dlg, "CB_Update_Option_Read_Back");
        QCOMPARE(options->currentIndex(), 0);
        QVERIFY(readBack->isChecked());
        saveShot(&dlg, "TFBoot");
        options->setCurrentIndex(2);
        readBack->setChecked(false);
        get<QPushButton>(&dlg, "Btn_Update")->click();
        QCOMPARE(recordedArgs(fx.state().appDir()), (QStringList{"/dev/ttyACM0", "NO", "NO", "PW", "NO",
                                                       fx.state().appDir() + "/MASTER/sim32400.sim",
                                                       fx.state().configDir() + "/bin/"}));
        // Reopening resets the choice and the read-back.
        dlg.hide();
        dlg.show();
        QCOMPARE(options->currentIndex(), 0);
        QVERIFY(readBack->isChecked());
        QCOMPARE(dlg.session().choice, 0);
        QVERIFY(dlg.session().readBack);
    }

    void pingTest()
    {
        ConfigFolder fx = updateFolder(0);
        QFile pargen(fx.state().files().pargen);
        QVERIFY(pargen.open(QIODevice::WriteOnly));
        pargen.write("<Parameters><Eth_IP1>127</Eth_IP1><Eth_IP2>0</Eth_IP2><Eth_IP4>1</Eth_IP4></Parameters>");
        pargen.close();
        auto echo = std::make_shared<FakeEcho>();
        TFPingExecute dlg(fx.state(), nullptr, echo);
        QList<int> kinds;
        QStringList messages;
        dlg.setResultShower([&](TFPing& w) {
            kinds.append(w.kind());
            messages.append(w.messageText());
            saveShot(&w, QString("TFPing-%1").arg(w.kind()));
        });
        dlg.show();
        QLineEdit* edit = get<QLineEdit>(&dlg, "Edit1");
        QCOMPARE(edit->text(), QStringLiteral("127.0.255.1"));
        QCOMPARE(edit->maxLength(), 15);
        saveShot(&dlg, "TFPingExecute");

        edit->setText("127.0.0.1");
        echo->delayMs = 300;
        bool disabled = false;
        QString waiting;
        QTimer::singleShot(100, [&] {
            disabled = !get<QPushButton>(&dlg, "Btn_Ping")->isEnabled();
            if (get<QLabel>(&dlg, "L_Waiting")->isVisible())
                waiting = get<QLabel>(&dlg, "L_Waiting")->text();
        });
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        QVERIFY(disabled);
        // While it waits the dialog says for what and for how long at most.
        QCOMPARE(waiting, LT(2053).arg("127.0.0.1").arg(0).arg(kEchoTimeoutMs / 1000));
        QVERIFY(!get<QLabel>(&dlg, "L_Waiting")->isVisible());
        echo->delayMs = 0;
        echo->reply = EchoReply{EchoReply::Kind::Reply, 0, {}};
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        edit->setText("letters");
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        QCOMPARE(kinds, (QList<int>{0, 1, 2}));
        QCOMPARE(messages.size(), 3);
        // Found: the round-trip time follows the message.
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(LT(103)) + " \\(\\d+ ms\\)$")
                     .match(messages[0])
                     .hasMatch(),
                 qPrintable(messages[0]));
        QCOMPARE(messages.mid(1), (QStringList{LT(105), LT(107)}));

        // Cancel while a ping waits: the dialog closes at once and nothing
        // shows up afterwards.
        echo->reply = EchoReply{EchoReply::Kind::Reply, 1024, {}};
        echo->delayMs = 3000;
        edit->setText("127.0.0.1");
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(100, [&] { get<QPushButton>(&dlg, "Btn_Cancel")->click(); });
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(!dlg.isVisible());
        QTest::qWait(50);
        QCOMPARE(kinds.size(), 3);
        // The next opening pings normally again.
        echo->delayMs = 0;
        dlg.show();
        edit->setText("127.0.0.1");
        get<QPushButton>(&dlg, "Btn_Ping")->click();
        QCOMPARE(kinds.size(), 4);
        QCOMPARE(kinds.last(), 0);

        // No configuration open: the all-ones address.
        dlg.hide();
        fx.state().setConfigDir(fx.state().projectsDir());
        fx.state().set_files();
        dlg.show();
        QCOMPARE(edit->text(), QStringLiteral("255.255.255.255"));
    }

    void dialogOfType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("dialog");
        for (int t = 0; t < 16; ++t) {
            const char* d = (t == 10 || t == 12) ? "TFBootCAN" : t == 13 ? "TFBoot" : "TFBootTCP";
            QTest::newRow(qPrintable(QString::number(t))) << t << QString::fromLatin1(d);
        }
    }
    void dialogOfType()
    {
        QFETCH(int, type);
        QFETCH(QString, dialog);
        ConfigFolder fx = updateFolder(type);
        QFile pargen(fx.state().files().pargen);
        QVERIFY(pargen.open(QIODevice::WriteOnly));
        pargen.write("<Parameters><BACnet_Type>1</BACnet_Type></Parameters>");
        pargen.close();
        QWidget window;
        ScriptedPrompter prompter;
        StepContext ctx{fx.state(), &window, prompter, {}};
        QString opened;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->objectName();
                w->close();
            }
        });
        openUpdateDialog(ctx);
        QCOMPARE(opened, dialog);
        if (type == 7)
            QCOMPARE(window.findChild<TFBootTCP*>()->session().bacnetType, 1);

        // "Ping Device" opens the ping test, with the address proposal.
        QString pingOpened;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                pingOpened = w->objectName() + " " + w->findChild<QLineEdit*>("Edit1")->text();
                w->close();
            }
        });
        runStep(Step::PingDevice, ctx);
        QCOMPARE(pingOpened, QStringLiteral("TFPingExecute 255.255.255.255"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
