// Time of the checks on inputs far larger than any real configuration, which
// must grow with the input and not with its square: an SDO server table of
// 16,000 rows, a slave whose model name is 4 MB long, 4000 slaves at one
// address, and 2000 BACnet write objects on the same four bytes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/appstate.h"
#include "app/langtext.h"
#include "checks/problems.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "profibus/network.h"
#include "profibus/networkeditor.h"

namespace {

// Runs four oversized inputs one after another through the mapping and network checks and prints
// one line for each with its time and a short result. Each case is a lambda that builds its own
// input and returns a string, so the time includes building the data, and in the last case also
// writing and reading the project files. The cases share nothing but the output stream and the
// default texts filled in at the start. There is no pass mark: growth shows only when sizes are
// changed and the times compared.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

template <typename F>
void timed(const char* what, F&& f)
{
    QElapsedTimer t;
    t.start();
    const QString result = f();
    out() << what << ": " << t.elapsed() << " ms (" << result << ")\n";
    // Flushed after each case so that finished results are visible while a slow case is still
    // running.
    out().flush();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LangText::fillDefaults();

    timed("SDO server table, 16000 rows", [] {
        using namespace mapping;
        TableData data;
        Rows read, write;
        for (int k = 0; k < 8000; ++k) {
            read.append({QString::number(0x2000 + k / 200), QString::number(1 + k % 200), QStringLiteral("1"),
                         QStringLiteral("5"), QStringLiteral("0"), {}, {}, {}, {}});
            write.append({QString::number(0x4000 + k / 200), QString::number(1 + k % 200), QStringLiteral("1"),
                          QStringLiteral("5"), QStringLiteral("0"), {}, {}, {}, {}});
        }
        data.groups = {read, write};
        CheckContext ctx;
        ctx.type = 8;
        ctx.slaves = {{5, 244, 244}};
        return QStringLiteral("%1 errors").arg(checkTableAll(sdoServerSpec(), data, ctx).size());
    });

    timed("network check, model name of 4 MB", [] {
        Device d;
        d.ID = 3;
        d.Model_N = QString(4 * 1024 * 1024, QLatin1Char('m'));
        d.Num_Inp = d.Num_Out = 8;
        return checkNetwork(12, {d}, std::nullopt).ok() ? QStringLiteral("passes") : QStringLiteral("fails");
    });

    timed("network check, 4000 slaves at one address", [] {
        QList<Device> ds;
        for (int k = 0; k < 4000; ++k) {
            Device d;
            d.ID = 3;
            d.Model_N = QStringLiteral("M%1").arg(k);
            ds.append(d);
        }
        int failures = 0;
        visitNetworkFailures(15, ds, std::nullopt, [&](const Error&, std::optional<int>, int, bool) {
            ++failures;
            return true;
        });
        return QStringLiteral("%1 failures").arg(failures);
    });

    timed("problems, 2000 BACnet objects on four bytes", [] {
        QTemporaryDir dir;
        pargen::write(config::Configuration(dir.path(), 7), pargen::defaults(7, true));
        ProfibusNetwork net(7);
        Device d;
        d.ID = 3;
        d.Model_N = QStringLiteral("M");
        d.Nome_GDS = QStringLiteral("B.GSD");
        d.Num_Inp = d.Num_Out = 8;
        for (int k = 0; k < 2000; ++k) {
            TBACnet_Rule r;
            r.DataType = QStringLiteral("Analog Out");
            r.EngUnit = QStringLiteral("95");
            r.Position = QStringLiteral("0");
            r.Length = QStringLiteral("4");
            r.Swap = QStringLiteral("N");
            d.BACnet_Object_Write_List.append(r);
        }
        net.Devices = {d};
        net.Salva_XML(config::Configuration(dir.path(), 7));
        AppState state(7, dir.path());
        state.setConfigDir(dir.path());
        state.set_files();
        const QList<Error> problems = mapping::collectProblems(state);
        qsizetype characters = 0;
        for (const Error& p : problems)
            characters += p.line().size();
        return QStringLiteral("%1 problems, %2 characters").arg(problems.size()).arg(characters);
    });
    return 0;
}
