// "Update Device" in the main window: every check runs first and errors are
// listed instead of compiled; then the compile runs and opens the update
// dialog.

#include <QDir>
#include <QTemporaryDir>
#include <QApplication>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <QtTest>

#include "app/appstate.h"
#include "app/prompter.h"
#include "app/steps.h"
#include "helper_config.h"
#include "ui/app/problemsdialog.h"
#include "ui/app/stepactions.h"
#include "ui/update/tfboottcp.h"
#include "xml/xmldoc.h"

class TestUpdateDevice : public QObject {
    Q_OBJECT

private slots:
    void compilesThenOpensTheUpdateStep()
    {
        ConfigFolder c(0, {.folder = "PROJECTS/Line1", .fixedFolders = true});
        c.makeBinDir();
        AppState& state = c.state();
        const QString dir = c.dir();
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

        // A network that cannot be loaded: the problems list instead of a
        // compile, no update step, the earlier file kept.
        writeText(QDir(dir).filePath("Net_Profi.xml"), "<NETWORK_PROFIBUS><Device><ID>4</ID></Device></NETWORK_PROFIBUS>");
        prompter.shown.clear();
        opened.clear();
        QStringList listed;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                if (auto* list = modal->findChild<QTreeWidget*>())
                    for (int i = 0; i < list->topLevelItemCount(); ++i)
                        listed << list->topLevelItem(i)->text(2);
                modal->close();
            }
        });
        runStep(Step::UpdateDevice, ctx);
        QCOMPARE(opened, QStringLiteral("ProblemsDialog"));
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed.first().startsWith(QLatin1String("Net_Profi.xml cannot be loaded")), qPrintable(listed.first()));
        QCOMPARE(prompter.shown.size(), 0);
        QCOMPARE(readAll(QDir(dir).filePath("bin/bank.bin")).size(), 4608);
    }

    // Warnings only (a type-7 slave no BACnet object maps): the list offers
    // Continue; Close compiles nothing, Continue compiles and opens the update.
    void warningsOnlyMayContinue()
    {
        ConfigFolder c(7, {.folder = "PROJECTS/Line7", .fixedFolders = true});
        c.makeBinDir();
        AppState& state = c.state();
        const QString dir = c.dir();
        Keys keys{{"Profi_ID", "2"}, {"Profi_Baud", "7"}, {"Eth_EN_GAT", "1"}, {"BACnet_Type", "0"}};
        for (int i = 1; i <= 4; ++i)
            keys << qMakePair(QStringLiteral("Eth_IP%1").arg(i), QStringLiteral("10"))
                 << qMakePair(QStringLiteral("Eth_SM%1").arg(i), QStringLiteral("255"))
                 << qMakePair(QStringLiteral("Eth_GAT%1").arg(i), QStringLiteral("1"));
        writePargen(dir, keys);
        DeviceXml slave;
        slave.numInp = "2";
        slave.numOut = "2";
        writeNetwork(dir, {slave});
        writeStandInGsd(dir);
        QWidget window;
        ScriptedPrompter prompter;
        StepContext ctx{state, &window, prompter, {}};

        for (const bool proceed : {false, true}) {
            QStringList seen;
            std::function<void()> answer = [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                seen << QString::fromLatin1(modal->metaObject()->className());
                if (auto* list = qobject_cast<ProblemsDialog*>(modal)) {
                    QVERIFY(list->continueButton()->isVisible());
                    QCOMPARE(list->list()->topLevelItemCount(), 2);
                    if (proceed) {
                        // The update dialog opens next: close it too.
                        QTimer::singleShot(0, answer);
                        list->continueButton()->click();
                        return;
                    }
                }
                modal->close();
            };
            QTimer::singleShot(0, answer);
            runStep(Step::UpdateDevice, ctx);
            QCOMPARE(seen.first(), QStringLiteral("ProblemsDialog"));
            QCOMPARE(QFile::exists(QDir(dir).filePath("bin/bank.bin")), proceed);
            if (proceed)
                QCOMPARE(seen, QStringList({"ProblemsDialog", "TFBootTCP"}));
        }
        QCOMPARE(prompter.shown.size(), 0);
    }

    // Type 7: the job file's protection value follows BACnet_Type of
    // pargen.xml, read as the compile reads it.
    void type7ProtectionFromPargen_data()
    {
        QTest::addColumn<QString>("bacnetType");
        QTest::addColumn<QString>("protection");
        QTest::newRow("MS/TP") << "1" << "0x111";
        QTest::newRow("MS/TP, hexadecimal") << "0x1" << "0x111";
        QTest::newRow("MS/TP, blanks") << " 1 " << "0x111";
        QTest::newRow("IP") << "0" << "0xDB";
        QTest::newRow("beyond 32 bits") << "4294967297" << "0xDB";
    }
    void type7ProtectionFromPargen()
    {
        QFETCH(QString, bacnetType);
        ConfigFolder c(7, {.folder = "PROJECTS/Line7", .fixedFolders = true});
        c.makeBinDir();
        AppState& state = c.state();
        const QString dir = c.dir();
        Keys keys{{"Profi_ID", "2"}, {"Profi_Baud", "7"}, {"Eth_EN_GAT", "1"}, {"BACnet_Type", bacnetType}};
        for (int i = 1; i <= 4; ++i)
            keys << qMakePair(QStringLiteral("Eth_IP%1").arg(i), QStringLiteral("10"))
                 << qMakePair(QStringLiteral("Eth_SM%1").arg(i), QStringLiteral("255"))
                 << qMakePair(QStringLiteral("Eth_GAT%1").arg(i), QStringLiteral("1"));
        writePargen(dir, keys);
        QWidget window;
        ScriptedPrompter prompter;
        StepContext ctx{state, &window, prompter, {}};
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        runStep(Step::UpdateDevice, ctx);
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.lastText()));
        const TFBootTCP* dialog = window.findChild<TFBootTCP*>();
        QVERIFY(dialog);
        const ToolLaunch launch = dialog->session().prepare();  // writes the job file
        QVERIFY2(launch.error.isEmpty(), qPrintable(launch.error));
        const xmlio::Loaded job = xmlio::load(QDir(state.appDir()).filePath("Ethernet_Update.xml"));
        QVERIFY(job.ok());
        QTEST(xmlio::childText(xmlio::child(job.root, "Protections"), "Protection"), "protection");
    }
};

// Unlike the slave table tests, this one needs a full QApplication because it opens widgets.
QTEST_MAIN(TestUpdateDevice)
#include "tst_updatedevice.moc"
