// "PROFINET XML File Name": the fixed parts shown, refusals keep the dialog
// open, OK returns the user part, Cancel returns nothing; the main window's
// "PROFINET XML" step of type 6 runs the generator.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "screenshot.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "ui/generators/profinetnamedialog.h"
#include "ui/app/stepactions.h"

class TestProfinetNameDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    void refusalsKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("blank") << "plant a" << LT(116);
        QTest::newRow("minus") << "plant-a" << LT(117);
        QTest::newRow("path") << "x/y" << LT(1856);
    }
    void refusalsKeepTheDialogOpen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        AppState state(6, dir.path());
        ProfinetNameDialog dialog(state);
        ScriptedPrompter prompter;
        dialog.setPrompter(&prompter);
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(dialog.isVisible());
            QCOMPARE(dialog.windowTitle(), LT(108));
            const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
            QStringList texts;
            for (QLineEdit* e : edits)
                texts << e->text();
            QVERIFY(texts.contains("GSDML-V2.31-Velmora-GW31700"));
            QVERIFY(texts.contains("-20260307.xml"));
            QVERIFY(dialog.userEdit()->text().isEmpty());
            QTest::keyClicks(dialog.userEdit(), typed);
            dialog.okButton()->click();
            QCOMPARE(prompter.lastText(), refusal);
            QVERIFY(dialog.isVisible());
            screenshot::save(dialog, "profinet_name.png");
            dialog.userEdit()->setText("plant_a");
            dialog.okButton()->click();
        });
        QCOMPARE(dialog.ask("GSDML-V2.31-Velmora-GW31700", "-20260307.xml").value_or("-"), QString("plant_a"));
        QCOMPARE(prompter.shown.size(), 1);

        // The next opening starts empty; Cancel gives nothing.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(dialog.isVisible());
            QVERIFY(dialog.userEdit()->text().isEmpty());
            dialog.cancelButton()->click();
        });
        QVERIFY(!dialog.ask("a", "b"));
    }

    // The main window's "PROFINET XML" step asks the name; Cancel writes nothing.
    void stepAsksTheName()
    {
        QTemporaryDir dir;
        AppState state(6, dir.path());
        QVERIFY(QDir().mkpath(dir.filePath("PROJECTS/p")));
        state.setConfigDir(dir.filePath("PROJECTS/p"));
        state.set_files();
        QWidget window;
        ScriptedPrompter prompter;
        StepContext ctx{state, &window, prompter, {}};
        QString shown;
        QTimer::singleShot(0, [&] {
            ProfinetNameDialog* d = nullptr;
            QTRY_VERIFY((d = qobject_cast<ProfinetNameDialog*>(QApplication::activeModalWidget())) != nullptr);
            shown = d->windowTitle();
            d->cancelButton()->click();
        });
        runStep(Step::ProfinetXml, ctx);
        QCOMPARE(shown, LT(108));
        QCOMPARE(prompter.shown.size(), 0);
        QCOMPARE(QDir(dir.path()).entryList({"GSDML*"}, QDir::Files), QStringList());
    }

    // The step shows the generator's refusal and opens no window for a slave
    // at address 0.
    void stepStopsBeforeAnyWindow()
    {
        QTemporaryDir dir;
        AppState state(6, dir.path());
        state.setConfigDir(dir.path());
        state.set_files();
        QFile net(state.files().netProfi);
        QVERIFY(net.open(QIODevice::WriteOnly));
        net.write("<NETWORK_PROFIBUS><Device><ID>0</ID><Num_Inp>1</Num_Inp><Num_Out>1</Num_Out></Device>"
                  "</NETWORK_PROFIBUS>");
        net.close();
        QWidget window;
        ProfinetNameDialog dialog(state, &window);
        ScriptedPrompter prompter;
        runProfinetXmlStep(state, dialog, &window, prompter);
        QCOMPARE(prompter.lastKind(), QString("error"));
        QVERIFY(prompter.lastText().contains("(ID 0"));
        QVERIFY(!dialog.isVisible());
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestProfinetNameDialog)
#include "tst_profinetnamedialog.moc"
