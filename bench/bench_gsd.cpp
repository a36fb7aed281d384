// Throughput of the GSD reader: every file of the shared gsd folder decoded
// from disk into a TGSD_File, repeated until the figure is stable.
//
//   bench_gsd [FOLDER] [SECONDS]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <ctime>

#include "profibus/gsdfile.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args[1] : QStringLiteral(PRAGMOR_GSD_DIR);
    const double seconds = args.size() > 2 ? args[2].toDouble() : 3.0;

    QStringList files;
    qint64 bytesPerRound = 0;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        files.append(fi.absoluteFilePath());
        bytesPerRound += fi.size();
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "bench_gsd: no files in %s\n", qPrintable(folder));
        return 2;
    }

    auto round = [&] {
        int modules = 0;
        for (const QString& f : files) {
            TGSD_File gsd;
            gsd.NameFile_GSD = f;
            gsd.Decode_File();
            modules += int(gsd.Modules_List.size());
        }
        return modules;
    };
    round();  // warm the file cache

    // The machine is shared: report CPU time of this process beside wall time.
    auto cpuSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    };
    const double cpuStart = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    qint64 rounds = 0;
    while (timer.nsecsElapsed() < qint64(seconds * 1e9)) {
        round();
        ++rounds;
    }
    const double elapsed = timer.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuStart;
    const double mb = double(bytesPerRound) * double(rounds) / 1e6;
    std::printf("gsd decode: %d files, %.1f kB per round, %lld rounds\n", int(files.size()), bytesPerRound / 1e3,
                static_cast<long long>(rounds));
    std::printf("  wall %.2f s: %.1f MB/s (%.2f ms per round)\n", elapsed, mb / elapsed,
                elapsed * 1e3 / double(rounds));
    std::printf("  cpu  %.2f s: %.1f MB/s (%.2f ms per round)\n", cpu, mb / cpu, cpu * 1e3 / double(rounds));
    return 0;
}
