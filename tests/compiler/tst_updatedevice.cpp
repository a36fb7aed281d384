// "Update Device" in the main window: the compile runs, a failure shows its
// error and opens no update dialog.

#include <QDir>
#include <QTemporaryDir>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "app/appstate.h"
#include "app/prompter.h"
#include "app/steps.h"
#include "helper_config.h"
#include "ui/stepactions.h"

class TestUpdateDevice : public QObject {
    Q_OBJECT

private slots:
    void compilesThenOpensTheUpdateStep()
    {
        QTemporaryDir app;
        AppState state(0, app.path());
        state.createFixedFolders();
        const QString dir = QDir(state.projectsDir()).filePath("Line1");
        QDir().mkpath(QDir(dir).filePath("bin"));
        state.setConfigDir(dir);
        state.set_files();
        writePargen(dir, {{"Profi_ID", "2"}, {"Profi_Baud", "7"}, {"Modbus_Slave_READ_INPUT_REG", "1"},
                          {"Eth_IP1", "1"}, {"Eth_IP2", "2"}, {"Eth_IP3", "3"}, {"Eth_IP4", "4"},
                          {"Eth_SM1", "255"}, {"Eth_SM2", "255"}, {"Eth_SM3", "255"}, {"Eth_SM4", "0"}});
        QWidget window;
        ScriptedPrompter prompter;
        StepContext ctx{state, &window, prompter, {}};
        // The update dialog of the type opens modally after the compile; close it.
        QString opened;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        runStep(Step::UpdateDevice, ctx);
        QCOMPARE(readAll(QDir(dir).filePath("bin/bank.bin")).size(), 4608);
        QCOMPARE(prompter.shown.size(), 0);
        QCOMPARE(opened, QStringLiteral("TFBootTCP"));

        // A failed compile: its error, no update step, the earlier file kept.
        writeText(QDir(dir).filePath("Net_Profi.xml"), "<NETWORK_PROFIBUS><Device><ID>4</ID></Device></NETWORK_PROFIBUS>");
        prompter.shown.clear();
        runStep(Step::UpdateDevice, ctx);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().kind, QStringLiteral("error"));
        QVERIFY(prompter.shown.first().text.contains(QLatin1String("Net_Profi.xml")));
        QCOMPARE(readAll(QDir(dir).filePath("bin/bank.bin")).size(), 4608);
    }
};

QTEST_MAIN(TestUpdateDevice)
#include "tst_updatedevice.moc"
