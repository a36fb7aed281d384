// The GSD reader on one large file of continued lines: a module whose
// configuration and a user parameter list each run over tens of thousands of
// physical lines joined by backslashes, with comments between them. Reading
// time must grow with the size of the file, not with its square.
//
//   bench_gsd_continued [MEGABYTES] [ROUNDS]     (default 1.8 MB, 5 rounds)

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "profibus/gsdfile.h"

namespace {

// About `bytes` bytes of GSD text, half in each of the two continued lists.
QByteArray continuedFile(qint64 bytes)
{
    QByteArray out = "#Profibus_DP\nGSD_Revision = 1\nVendor_Name = \"bench\"\nIdent_Number = 0x1234\n";
    const QByteArray moduleLine = "  0x10, 0x20, 0x11, 0x21 ; four identifiers \\\n";
    const QByteArray prmLine = "  1,2,3,4,5,6,7,8 \\\n";
    out += "Module = \"long\" 0x10,\\\n";
    while (out.size() < bytes / 2)
        out += moduleLine;
    out += "  0x10\nEndModule\n";
    out += "User_Prm_Data = 0,\\\n";
    while (out.size() < bytes)
        out += prmLine;
    out += "  0\n";
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const double megabytes = args.size() > 1 ? args[1].toDouble() : 1.8;
    const int rounds = args.size() > 2 ? args[2].toInt() : 5;
    const QByteArray file = continuedFile(qint64(megabytes * 1e6));

    double best = 1e9, total = 0;
    int modules = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        TGSD_File gsd;
        gsd.NameFile_GSD = QStringLiteral("continued.gsd");
        gsd.Decode_Bytes(file);
        const double s = t.nsecsElapsed() / 1e9;
        best = std::min(best, s);
        total += s;
        modules = int(gsd.Modules_List.size());
    }
    std::printf("gsd decode of %.2f MB of continued lines (%lld physical lines, %d module): "
                "best %.3f s, mean %.3f s over %d rounds\n",
                file.size() / 1e6, static_cast<long long>(file.count('\n')), modules, best, total / rounds, rounds);
    return 0;
}
