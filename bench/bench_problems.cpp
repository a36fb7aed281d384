// Time per problems pass (every check, every warning) and per process image
// map of a large type-15 network: 125 slaves of 244 input and 244 output
// bytes, each with 60 publications and 60 subscriptions (the last of each
// overlapping its neighbour). Every slave's GSD copy is one real 79 KB GSD
// file.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/appstate.h"
#include "app/langtext.h"
#include "checks/problems.h"
#include "checks/processimage.h"
#include "params/pargen.h"
#include "profibus/network.h"
#include "xml/xmltree.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LangText::fillDefaults();
    QTemporaryDir dir;
    const ConverterType type = 15;
    pargen::write(config::Configuration(dir.path(), type), pargen::defaults(type, true));
    ProfibusNetwork net(type);
    // 125 slaves around the master's address (20): the pass runs to the compile.
    for (int id = 1; id <= 126; ++id) {
        if (id == 20)
            continue;
        Device d;
        d.ID = id;
        d.Model_N = QStringLiteral("M");
        d.Nome_GDS = QStringLiteral("B.GSD");
        d.Num_Inp = d.Num_Out = 244;
        for (int k = 0; k < 60; ++k) {
            TMQTT_Publish p;
            p.Topic = QStringLiteral("t/%1/%2").arg(id).arg(k);
            p.DataType = QStringLiteral("Int");
            p.Dimension = QStringLiteral("4");
            p.Position = QString::number(k * 4 - (k == 59 ? 2 : 0));
            p.Template = QStringLiteral("$VALUE$");
            p.OnChange = QStringLiteral("Y");
            d.MQTT_Publish_List.append(p);
            TMQTT_Subscribe s;
            s.Topic = p.Topic + QStringLiteral("/set");
            s.DataType = p.DataType;
            s.Dimension = p.Dimension;
            s.Position = p.Position;
            s.Template = p.Template;
            d.MQTT_Subscribe_List.append(s);
        }
        net.Devices.append(d);
    }
    net.Salva_XML(config::Configuration(dir.path(), type));
    QDir(dir.path()).mkpath(QStringLiteral("GSD_File"));
    QFile::copy(QStringLiteral(PRAGMOR_GSD_DIR "/Siem80de.gse"), dir.filePath(QStringLiteral("GSD_File/B.GSD")));
    // A fresh state per round: each round reads the files as one command does.
    const auto freshState = [&] {
        AppState state(type, dir.path());
        state.setConfigDir(dir.path());
        state.set_files();
        return state;
    };

    QTextStream out(stdout);
    constexpr int kRounds = 5;
    // Reading alone: every file of the folder into its element tree.
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        const QString path = dir.filePath(name);
        QElapsedTimer r;
        r.start();
        for (int i = 0; i < kRounds; ++i)
            xmlio::loadTree(path);
        const double ms = double(r.nsecsElapsed()) / kRounds / 1e6;
        out << "read " << name << ": " << QString::number(ms, 'f', 2) << " ms ("
            << QString::number(double(QFileInfo(path).size()) / 1e3 / ms, 'f', 0) << " MB/s)\n";
    }
    QElapsedTimer t;
    t.start();
    qsizetype problems = 0;
    for (int i = 0; i < kRounds; ++i)
        problems = mapping::collectProblems(freshState()).size();
    out << "problems pass: " << double(t.elapsed()) / kRounds << " ms (" << problems << " problems)\n";
    t.restart();
    qsizetype rows = 0;
    for (int i = 0; i < kRounds; ++i)
        rows = mapping::processImageMap(freshState()).rows.size();
    out << "process image map: " << double(t.elapsed()) / kRounds << " ms (" << rows << " rows)\n";
    return 0;
}
