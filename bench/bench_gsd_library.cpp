// The device library's refresh when nothing changed: a corpus of COUNT GSD
// files (copies of the real files of the tests under distinct names, in
// vendor subfolders) is indexed once into a cache, then refreshed again and
// again with every file unchanged; reported as time per refresh. The first,
// cold indexing is reported too.
//
//   bench_gsd_library [COUNT] [SECONDS]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "profibus/gsdlibrary.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args[1].toInt() : 671;
    const double seconds = args.size() > 2 ? args[2].toDouble() : 3.0;

    QList<QByteArray> sources;
    QStringList suffixes;
    for (const QFileInfo& fi : QDir(QStringLiteral(PRAGMOR_GSD_DIR)).entryInfoList(QDir::Files, QDir::Name)) {
        if (!isGsdFileName(fi.fileName()))
            continue;
        QFile f(fi.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly)) {
            sources << f.readAll();
            suffixes << fi.suffix();
        }
    }
    if (sources.isEmpty() || count < 1) {
        std::fprintf(stderr, "bench_gsd_library: no GSD files\n");
        return 2;
    }
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("GSD_Library"));
    for (int i = 0; i < count; ++i) {
        const int k = i % int(sources.size());
        const QString dir = QStringLiteral("%1/vendor%2").arg(root).arg(i % 17);
        QDir().mkpath(dir);
        QFile f(QStringLiteral("%1/dev%2.%3").arg(dir).arg(i, 4, 10, QLatin1Char('0')).arg(suffixes[k]));
        if (!f.open(QIODevice::WriteOnly) || f.write(sources[k]) != sources[k].size()) {
            std::fprintf(stderr, "bench_gsd_library: cannot write the corpus\n");
            return 2;
        }
    }
    const QString cache = tmp.filePath(QStringLiteral("SETTING/GSD_Library_Index.json"));

    QElapsedTimer timer;
    timer.start();
    GsdLibrary cold;
    const GsdLibraryRefresh first = cold.refresh({root}, cache);
    const double coldMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("bench_gsd_library: %d files, cold index %.1f ms (%d read)\n", count, coldMs, first.reread);

    timer.restart();
    qint64 rounds = 0;
    int reread = 0;
    while (timer.nsecsElapsed() < qint64(seconds * 1e9)) {
        GsdLibrary warm;
        reread += warm.refresh({root}, cache).reread;
        ++rounds;
    }
    const double perRound = double(timer.nsecsElapsed()) / 1e6 / double(rounds);
    std::printf("bench_gsd_library: unchanged refresh %.2f ms per refresh over %lld refreshes (%d files read again)\n",
                perRound, static_cast<long long>(rounds), reread);
    return 0;
}
