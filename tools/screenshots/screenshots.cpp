// Takes the pictures of the README from the sample configurations: the
// launcher, the main window, the network editor, a mapping table editor, the
// problems list, the process image map and a page of the report. Runs
// off-screen (QT_QPA_PLATFORM=offscreen); tools/screenshots calls it.
//
//   pragmor-screenshots SAMPLES_DIR OUT_DIR

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "app/settingsfile.h"
#include "app/startup.h"
#include "checks/problems.h"
#include "checks/processimage.h"
#include "profibus/network.h"
#include "ui/app/launcherwindow.h"
#include "ui/app/mainwindow.h"
#include "ui/mapping/processimagedialog.h"
#include "ui/mapping/slavetabledialogs.h"
#include "ui/app/problemsdialog.h"
#include "ui/generators/reportdialog.h"
#include "ui/profibus/tfprofi_network.h"

namespace {

// Set once in main() as an absolute path, before the first shoot() reads it.
QString outDir;

// exit() does not unwind main()'s locals or reach its final clean-up, so the working folder stays
// on disk until the next run clears it.
[[noreturn]] void die(const QString& text)
{
    fprintf(stderr, "pragmor-screenshots: %s\n", qPrintable(text));
    exit(1);
}

void settle()
{
    // main() never enters exec(), so events queued by show() and resize() are delivered here. Five
    // rounds with 20 ms pauses give short timers about 100 ms to fire.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

void shoot(QWidget& w, const char* name)
{
    w.show();
    settle();
    const QString path = QDir(outDir).filePath(QLatin1String(name));
    // The image format follows from the suffix of the name, so `name` must end in a known one such
    // as .png.
    if (!w.grab().save(path))
        die(QStringLiteral("cannot write %1").arg(path));
    printf("%s\n", qPrintable(path));
    w.hide();
}

// Copies recursively and stops at the first failure, leaving what was copied so far. QFile::copy()
// does not overwrite, so the target must not hold the files yet. A source without entries counts
// as copied, and hidden files are left out by the filter.
bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo& f : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(f.fileName());
        if (f.isDir() ? !copyTree(f.filePath(), target) : !QFile::copy(f.filePath(), target))
            return false;
    }
    return true;
}

// An AppDir holding a copy of the sample `name`, remembered as the open
// configuration, so the start-up opens it.
std::unique_ptr<AppState> openSample(const QString& appDir, const QString& samples, const QString& name,
                                     ConverterType type)
{
    auto state = std::make_unique<AppState>(type, appDir);
    state->createFixedFolders();
    if (!copyTree(QDir(samples).filePath(name), QDir(state->projectsDir()).filePath(name)))
        die(QStringLiteral("cannot copy the sample %1").arg(name));
    Settings s;
    s.projectName = name;
    // The settings must be on disk before startUp() runs, as it gets only the state and not `s`.
    if (!saveSettingsTo(s, state->settingsFilePath()))
        die(QStringLiteral("cannot write the settings file"));
    startUp(*state);
    return state;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    const QStringList args = app.arguments();
    if (args.size() != 3)
        die(QStringLiteral("usage: pragmor-screenshots SAMPLES_DIR OUT_DIR"));
    const QString samples = QDir(args[1]).absolutePath();
    outDir = QDir(args[2]).absolutePath();
    QDir().mkpath(outDir);
    // A fixed folder, so the paths the pictures show stay the same.
    QDir root(QDir::temp().filePath(QStringLiteral("pragmor-screenshots")));
    root.removeRecursively();
    root.mkpath(QStringLiteral("."));
    ScriptedPrompter prompter;

    {
        LangText::fillDefaults();
        LauncherWindow launcher(root.filePath(QStringLiteral("launcher-type")), [](ConverterType) { return QString(); });
        shoot(launcher, "launcher.png");
    }

    const auto state = openSample(root.filePath(QStringLiteral("mqtt")), samples, QStringLiteral("MQTT"), 15);
    {
        TFPragmoreFirmWare w(*state, &prompter);
        shoot(w, "mainwindow.png");
    }
    QList<Device> devices;
    {
        TFPROFI_Network network(*state);
        network.setPrompter(&prompter);
        if (!network.load())
            die(QStringLiteral("the network editor cannot open the sample"));
        network.resize(network.sizeHint().expandedTo(QSize(900, 560)));
        network.tree()->expandAll();
        shoot(network, "network.png");
    }
    {
        ProfibusNetwork net(15);
        if (!net.Carica_XML(state->configuration()).ok)
            die(QStringLiteral("cannot read the network of the sample"));
        devices = net.Devices;
        MqttTopicsDialog topics(*state);
        topics.openSlave(devices, 1, prompter);
        topics.resize(topics.sizeHint().expandedTo(QSize(1000, 420)));
        shoot(topics, "mapping-table.png");
    }
    {
        ProcessImageDialog map;
        map.setMap(mapping::processImageMap(*state));
        map.selectSlave(1);
        shoot(map, "process-image-map.png");
    }
    {
        ReportDialog report(*state);
        report.refresh();
        std::unique_ptr<QTextDocument> doc(report.browser()->document()->clone());
        const QSizeF page(794, 1123);  // A4 at 96 dpi
        doc->setPageSize(page);
        QImage image(page.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        doc->drawContents(&painter, QRectF(QPointF(0, 0), page));
        painter.end();
        const QString path = QDir(outDir).filePath(QStringLiteral("report-page.png"));
        if (!image.save(path))
            die(QStringLiteral("cannot write %1").arg(path));
        printf("%s\n", qPrintable(path));
    }
    {
        // The problems list of the sample after two slips: a subscription
        // past the slave's output bytes and a second one over the first.
        ProfibusNetwork net(15);
        net.Carica_XML(state->configuration());
        Device& d = net.Devices[0];
        if (d.MQTT_Subscribe_List.isEmpty())
            die(QStringLiteral("the MQTT sample has no subscription"));
        TMQTT_Subscribe past = d.MQTT_Subscribe_List.first();
        past.Topic += QStringLiteral("/extra");
        past.Position = QString::number(d.Num_Out + 4);
        TMQTT_Subscribe again = d.MQTT_Subscribe_List.first();
        again.Topic += QStringLiteral("/again");
        d.MQTT_Subscribe_List << again << past;
        QString error;
        if (!net.Salva_XML(state->configuration(), &error))
            die(error);
        ProblemsDialog problems;
        problems.setProblems(mapping::collectProblems(*state));
        problems.resize(problems.sizeHint().expandedTo(QSize(1280, 260)));
        shoot(problems, "problems.png");
    }
    root.removeRecursively();
    return 0;
}
