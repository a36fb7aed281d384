// Every dialog of every converter type on a 1366×768 screen: the window,
// title bar included, lies on the screen and every button is inside it.

#include <QtTest>

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include "app/startup.h"
#include "mapping/bacnetmaster.h"
#include "mapping/tables.h"
#include "ui/app/aboutdialog.h"
#include "ui/app/mainwindow.h"
#include "ui/mapping/bacnetaccessdialog.h"
#include "ui/mapping/canframedialogs.h"
#include "ui/mapping/defineoffsetdialog.h"
#include "ui/mapping/engunitpicker.h"
#include "ui/mapping/processimagedialog.h"
#include "ui/mapping/slavetabledialogs.h"
#include "ui/mapping/tablesteps.h"
#include "ui/mapping/bacnetmasteraccessstep.h"
#include "ui/app/openconfdialog.h"
#include "ui/app/problemsdialog.h"
#include "ui/generators/reportdialog.h"
#include "ui/app/saveprojdialog.h"
#include "ui/update/tfboot.h"
#include "ui/update/tfbootcan.h"
#include "ui/update/tfboottcp.h"
#include "ui/params/tfpargen.h"
#include "ui/params/tfpargen2.h"
#include "ui/update/tfping.h"
#include "ui/profibus/slaveeditordialog.h"
#include "ui/profibus/tfprofi_network.h"
#include "ui/app/tfsetting.h"
#include "ui/generators/profinetnamedialog.h"

namespace {

// A 1366×768 screen; the room on it for a window with a title bar and
// border, and with a task bar besides (what a dialog's minimum must fit).
const QSize kScreen(1366, 768);
// This is 1350×729 pixels, after 16 pixels of width for the side borders and 39 of height for
// title bar and border. The size a dialog really opens with is held against it.
const QSize kRoom(1366 - 16, 768 - 39);
// This is 1350×689, another 40 pixels lower for the task bar. Only the smallest size of a dialog
// is held against it, so a dialog may open up to 729 high as long as the user can shrink it to
// 689.
const QSize kFree(1366 - 16, 768 - 40 - 39);

// Every dialog the program can open for `type`, children of `window`.
void createDialogs(AppState& state, QWidget* window)
{
    new TFOpenConf(state, window);
    new TFsaveproj(state, window);
    new TFSetting(state, window);
    new AboutDialog(state.type(), window);
    new TFpargen(state, window);
    new TFParGen2(state, window);
    new TFPing(window);
    new TFPingExecute(state, window);
    new TFBoot(state, window);
    new TFBootCAN(state, window);
    new TFBootTCP(state, window);
    new ProfinetNameDialog(state, window);
    new ProblemsDialog(window);
    new ReportDialog(state, window);
    auto* network = new TFPROFI_Network(state, window);
    network->bacnetDialog();
    for (const mapping::TableSpec* spec : {&mapping::pdoAccessSpec(), &mapping::sdoClientSpec(),
                                           &mapping::sdoServerSpec()})
        network->networkTable(*spec);
    new CanFrameTableDialog(false, window);
    new CanFrameTableDialog(true, window);
    new CanByteAssignmentDialog(false, window);
    new CanByteAssignmentDialog(true, window);
    new ProcessImageDialog(window);
    new TFBACnet_Eng_Unit(window);
    new BdtAccessDialog(state, window);
    new KnownCertificatesDialog(state, window);
    new DefineOffsetDialog(state, window);
    new Iec61850VariablesDialog(state, window);
    new MqttTopicsDialog(state, window);
    auto* client = new BacnetMasterAccessStep(state, window);
    client->dialogFor(mapping::bacnetmaster::kBacnetIp);
    client->dialogFor(mapping::bacnetmaster::kBacnetMstp);
}

}  // namespace

class TestDialogFit : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order of their declaration, so this one comes before the
    // measurements. If the screen description of main() did not take effect, it fails here and
    // explains any odd sizes below.
    void screenIsTheSmallLaptopScreen()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), kScreen);
    }

    void everyDialogFits_data()
    {
        QTest::addColumn<int>("type");
        for (int t = 0; t < 16; ++t)
            QTest::addRow("type %d", t) << t;
    }
    void everyDialogFits()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        AppState state(type, dir.path());
        startUp(state);
        ScriptedPrompter prompter;
        TFPragmoreFirmWare window(state, &prompter);
        window.show();
        createDialogs(state, &window);
        // A message a dialog shows on opening (missing files) is closed.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                box->reject();
        });
        closer.start(50);
        QStringList wrong;
        for (QDialog* d : window.findChildren<QDialog*>()) {
            const QString name = QString::fromLatin1(d->metaObject()->className()) + " " + d->windowTitle();
            // Modeless, so that the next one can open.
            d->setModal(false);
            d->show();
            const QSize minimum = d->minimumSize().expandedTo(d->layout() ? d->layout()->minimumSize() : QSize());
            if (minimum.width() > kFree.width() || minimum.height() > kFree.height())
                wrong << QStringLiteral("%1: at least %2×%3").arg(name).arg(minimum.width()).arg(minimum.height());
            if (d->width() > kRoom.width() || d->height() > kRoom.height() ||
                !QRect(QPoint(0, 0), kScreen).contains(d->frameGeometry()))
                wrong << QStringLiteral("%1: %2×%3").arg(name).arg(d->width()).arg(d->height());
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                if (!b->isVisibleTo(d) || b->window() != d)
                    continue;
                const QRect at(b->mapTo(d, QPoint(0, 0)), b->size());
                if (!d->rect().contains(at))
                    wrong << QStringLiteral("%1: button \"%2\" cut off").arg(name, b->text());
            }
            d->hide();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));

        // The BACnet client editor on the screen, as the user sees it.
        const QString shots = qEnvironmentVariable("PRAGMOR_SCREENSHOT_DIR");
        if (type == 9 && !shots.isEmpty()) {
            QDialog& client =
                window.findChild<BacnetMasterAccessStep*>()->dialogFor(mapping::bacnetmaster::kBacnetIp);
            client.setModal(false);
            client.move(0, 0);
            client.show();
            QVERIFY(QTest::qWaitForWindowExposed(&client));
            QPixmap screen(kScreen);
            screen.fill(QColor(0x30, 0x50, 0x70));
            QPainter p(&screen);
            p.drawPixmap(client.pos(), client.grab());
            p.end();
            screen.save(shots + "/bacnet-client-1366x768.png");
            client.hide();
        }
    }
};

// A main() of its own is used because the platform and its screen must be set in the environment
// before QApplication is constructed; QTEST_MAIN leaves no place for that. The folder is declared
// before the application and so outlives it.
int main(int argc, char** argv)
{
    // An offscreen screen of the size a small laptop has.
    QTemporaryDir dir;
    const QString config = dir.filePath("screen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestDialogFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogfit.moc"
