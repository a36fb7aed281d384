// Time per compile of the largest configuration the bank format holds:
// 125 slaves, each with a 244-byte parameter telegram, 244 configuration
// bytes and 244 output bytes; first with a stand-in for the GSD reader, then
// with every slave's GSD copy a real 79 KB GSD file (one device type for the
// whole network, as a plant of identical drives has).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include "compiler/compiler.h"
#include "xml/xmldoc.h"
#include "xml/xmltree.h"

namespace {

// Writes a complete bank project into a temporary folder, then times the XML loaders and the
// compiler on it. The first compile is untimed and guards the rest: if it fails, the program
// prints the error and returns 1 before any measurement. After that, four loops of equal length
// run over the same unchanged input files and discard their results. The two XML figures show how
// much of a compile goes into reading the network file, and the last two differ by the cost of
// writing the output.
void write(const QString& path, const QString& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

void buildLargestConfiguration(const QString& dir)
{
    // Both folders must exist before the files are written, because opening a QFile for writing
    // does not create missing directories.
    QDir(dir).mkpath(QStringLiteral("bin"));
    QDir(dir).mkpath(QStringLiteral("GSD_File"));
    write(QDir(dir).filePath(QStringLiteral("GSD_File/BENCH.GSD")), QStringLiteral("#Profibus_DP\n"));
    write(QDir(dir).filePath(QStringLiteral("pargen.xml")),
          QStringLiteral("<Par_Gen><Profi_ID>126</Profi_ID><Profi_Baud>9</Profi_Baud><Modbus_Baud>7</Modbus_Baud>"
                         "<Modbus_Parity>0</Modbus_Parity><Modbus_Answer_Delay>0</Modbus_Answer_Delay>"
                         "<Modbus_Slave_READ_INPUT_REG>1</Modbus_Slave_READ_INPUT_REG><Eth_IP1>192</Eth_IP1>"
                         "<Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3><Eth_IP4>5</Eth_IP4><Eth_SM1>255</Eth_SM1>"
                         "<Eth_SM2>255</Eth_SM2><Eth_SM3>255</Eth_SM3><Eth_SM4>0</Eth_SM4></Par_Gen>"));
    QString net = QStringLiteral("<NETWORK_PROFIBUS>\n");
    // A single arg call fills every %1 in the template, so slave 7 gets both ID 7 and ID_Modbus 7.
    for (int id = 1; id <= 125; ++id) {
        net += QStringLiteral("<Device><ID>%1</ID><ID_Modbus>%1</ID_Modbus><Reset_Data_Modbus>1</Reset_Data_Modbus>"
                              "<TO_Modbus>1000</TO_Modbus><Name_GSD>BENCH.GSD</Name_GSD><Model_N>\"M\"</Model_N>"
                              "<Vendor_N>\"V\"</Vendor_N><Index_N>4660</Index_N><Prm_Data_Len>237</Prm_Data_Len>")
                   .arg(id);
        QString prm = QStringLiteral("<Prm_Data_Modify>");
        // These 237 user parameter bytes, matching Prm_Data_Len above, come to 244 with the seven
        // fixed bytes that start a PROFIBUS parameter telegram. The mask keeps each value within
        // one byte: slave 125 at i = 236 gives 361, stored as 105.
        for (int i = 0; i < 237; ++i)
            prm += QStringLiteral("<Prm>%1</Prm>").arg((id + i) & 0xFF);
        net += prm + QStringLiteral("</Prm_Data_Modify><Prm_Data/><Num_Inp>0</Num_Inp><Num_Out>244</Num_Out><Mod_Sel>");
        // Splits the 244 configuration bytes into modules of at most 20: twelve full ones make
        // 240, and a thirteenth carries the remaining 4. Len_Conf_Mod is the same n that bounds
        // the byte loop, so the declared length matches the list.
        for (int left = 244; left > 0; left -= 20) {
            const int n = std::min(20, left);
            net += QStringLiteral("<Module><Refer>268435455</Refer><Desc_Mod>m</Desc_Mod><Len_Conf_Mod>%1</Len_Conf_Mod>"
                                  "<Data_Conf_Mod>")
                       .arg(n);
            // A full module holds the values 16 to 35, written in decimal.
            for (int i = 0; i < n; ++i)
                net += QStringLiteral("<Byte_Conf>%1</Byte_Conf>").arg(0x10 + i);
            net += QStringLiteral("</Data_Conf_Mod></Module>");
        }
        net += QStringLiteral("</Mod_Sel><Min_Slave_Intervall>6</Min_Slave_Intervall>"
                              "<Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev></Device>\n");
    }
    write(QDir(dir).filePath(QStringLiteral("Net_Profi.xml")), net + QStringLiteral("</NETWORK_PROFIBUS>\n"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    buildLargestConfiguration(dir.path());
    // The stand-in GSD file has no modules; every module is hand-typed.
    const GsdLoader gsd = [](const QString&) { return Result<GsdSlaveData>(GsdSlaveData{}); };

    const Result<QList<bank::BankFile>> first = bank::compileBanks(dir.path(), 0, gsd);
    if (!first) {
        out << "compile failed: " << first.error().message() << "\n";
        return 1;
    }
    out << "bank.bin: " << first->first().bytes.size() << " bytes (limit 100000)\n";

    const int runs = 20;
    QElapsedTimer p;
    p.start();
    for (int i = 0; i < runs; ++i)
        xmlio::load(QDir(dir.path()).filePath(QStringLiteral("Net_Profi.xml")));
    out << "Net_Profi.xml DOM alone:  " << QString::number(double(p.nsecsElapsed()) / runs / 1e6, 'f', 2)
        << " ms\n";
    const qint64 size = QFileInfo(QDir(dir.path()).filePath(QStringLiteral("Net_Profi.xml"))).size();
    p.restart();
    for (int i = 0; i < runs; ++i)
        xmlio::loadTree(QDir(dir.path()).filePath(QStringLiteral("Net_Profi.xml")));
    const double treeMs = double(p.nsecsElapsed()) / runs / 1e6;
    out << "Net_Profi.xml tree alone: " << QString::number(treeMs, 'f', 2) << " ms ("
        << QString::number(double(size) / 1e3 / treeMs, 'f', 0) << " MB/s)\n";

    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        bank::compileBanks(dir.path(), 0, gsd);
    out << "in memory:        " << QString::number(double(t.nsecsElapsed()) / runs / 1e6, 'f', 2) << " ms per compile\n";
    t.restart();
    for (int i = 0; i < runs; ++i)
        bank::CompileConfiguration(dir.path(), 0, {}, gsd);
    out << "with file writes: " << QString::number(double(t.nsecsElapsed()) / runs / 1e6, 'f', 2) << " ms per compile\n";

    // The same network with a real GSD copy, read by the GSD reader.
    const QString gsdCopy = QDir(dir.path()).filePath(QStringLiteral("GSD_File/BENCH.GSD"));
    QFile::remove(gsdCopy);
    if (!QFile::copy(QStringLiteral(PRAGMOR_GSD_DIR "/Siem80de.gse"), gsdCopy)) {
        out << "cannot copy the GSD file\n";
        return 1;
    }
    const Result<QList<bank::BankFile>> real = bank::compileBanks(dir.path(), 0);
    if (!real) {
        out << "compile with the GSD copy failed: " << real.error().message() << "\n";
        return 1;
    }
    t.restart();
    for (int i = 0; i < runs; ++i)
        bank::compileBanks(dir.path(), 0);
    out << "with GSD copies:  " << QString::number(double(t.nsecsElapsed()) / runs / 1e6, 'f', 2)
        << " ms per compile (125 slaves, one " << QFileInfo(gsdCopy).size() / 1000 << " KB GSD file)\n";
    return 0;
}
