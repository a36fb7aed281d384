// "Update Device" in the main window: the compile runs, a failure shows its
// error and opens no update dialog; the update path of each type.

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "app/appstate.h"
#include "app/prompter.h"
#include "app/steps.h"
#include "compiler/updatedevice.h"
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
        runStep(Step::UpdateDevice, ctx);
        QCOMPARE(readAll(QDir(dir).filePath("bin/bank.bin")).size(), 4608);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().kind, QStringLiteral("information"));  // the update step

        // A failed compile: its error, no update step, the earlier file kept.
        writeText(QDir(dir).filePath("Net_Profi.xml"), "<NETWORK_PROFIBUS><Device><ID>4</ID></Device></NETWORK_PROFIBUS>");
        prompter.shown.clear();
        runStep(Step::UpdateDevice, ctx);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().kind, QStringLiteral("error"));
        QVERIFY(prompter.shown.first().text.contains(QLatin1String("Net_Profi.xml")));
        QCOMPARE(readAll(QDir(dir).filePath("bin/bank.bin")).size(), 4608);
    }

    void updatePathOfEachType()
    {
        for (int t = 0; t < 16; ++t) {
            const bank::UpdatePath expected = (t == 10 || t == 12) ? bank::UpdatePath::Can
                                              : t == 13            ? bank::UpdatePath::Usb
                                                                   : bank::UpdatePath::Ethernet;
            QCOMPARE(int(bank::updatePathOf(t)), int(expected));
        }
    }

    void bacnetTypeHandedToTheUpdate()
    {
        QTemporaryDir dir;
        QCOMPARE(bank::bacnetTypeForUpdate(dir.path()), 0);
        writePargen(dir.path(), {{"BACnet_Type", "1"}});
        QCOMPARE(bank::bacnetTypeForUpdate(dir.path()), 1);
        writePargen(dir.path(), {{"BACnet_Type", "MS/TP"}});
        QCOMPARE(bank::bacnetTypeForUpdate(dir.path()), 0);
    }
};

QTEST_MAIN(TestUpdateDevice)
#include "tst_updatedevice.moc"
