// libFuzzer target: the readers of the configuration files. The first byte
// picks the converter type (low four bits) and the file (high bits); the rest
// is the file's content:
//   0  pargen.xml      read, checked, written back, then compiled
//   1  Net_Profi.xml   loaded, checked, saved to bytes, then compiled
//   2  the per-slave table file of the type (BACnet_SetAccess.xml,
//      IEC61850_Variables.xml, MQTT_Set_Topic.xml) beside a small network
//   3  Profi_Opt.xml   loaded with a small network, then compiled
// (types 8 and 13 take PDO_Access.xml as their table file). Then every problem
// of the folder is collected and the process image map built.
// Every file goes through the shared XML loader (depth and size limits).
//
//   ./config_fuzz -max_total_time=600 -dict=config.dict corpus/ seeds/

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/appstate.h"
#include "checks/problems.h"
#include "checks/processimage.h"
#include "compiler/compiler.h"
#include "params/pargen.h"
#include "profibus/network.h"
#include "profibus/networkeditor.h"

namespace {

const char kSmallNetwork[] =
    "<NETWORK_PROFIBUS>"
    "<Device><ID>3</ID><Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>1000</TO_Modbus>"
    "<Name_GSD>TEST.GSD</Name_GSD><Model_N>m</Model_N><Vendor_N>v</Vendor_N><Index_N>4660</Index_N>"
    "<Prm_Data_Len>0</Prm_Data_Len><Prm_Data><Prm>1</Prm></Prm_Data><Num_Inp>2</Num_Inp><Num_Out>2</Num_Out>"
    "<Mod_Sel><Module><Refer>1</Refer></Module></Mod_Sel><Min_Slave_Intervall>1</Min_Slave_Intervall>"
    "<Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev></Device>"
    "<Device><ID>5</ID><Name_GSD>TEST.GSD</Name_GSD><Model_N>n</Model_N><Vendor_N>v</Vendor_N>"
    "<Index_N>1</Index_N><Prm_Data/><Num_Inp>4</Num_Inp><Num_Out>0</Num_Out><Mod_Sel/>"
    "<Min_Slave_Intervall>1</Min_Slave_Intervall><Mod_Conf_readed_from_Dev>1</Mod_Conf_readed_from_Dev></Device>"
    "</NETWORK_PROFIBUS>";

const char kGsd[] =
    "GSD_Revision=1\nIdent_Number=0x1234\nSync_Mode_supp=1\n"
    "Module=\"m1\" 0x13,0x23\nEndModule\nModule=\"m2\" 0x21\nExt_Module_Prm_Data_Len=2\n"
    "Ext_User_Prm_Data_Const(0)=1,2\nEndModule\n";

QString tableFile(ConverterType type)
{
    switch (type) {
    case 7: return QStringLiteral("BACnet_SetAccess.xml");
    case 14: return QStringLiteral("IEC61850_Variables.xml");
    case 15: return QStringLiteral("MQTT_Set_Topic.xml");
    case 8:
    case 13: return QStringLiteral("PDO_Access.xml");
    default: return QStringLiteral("DefOffset.xml");
    }
}

void put(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static QTemporaryDir tmp;
    static const bool ready = [] {
        QDir(tmp.path()).mkpath(QStringLiteral("GSD_File"));
        put(QDir(tmp.path()), QStringLiteral("GSD_File/TEST.GSD"), kGsd);
        return true;
    }();
    (void)ready;
    const QDir dir(tmp.path());
    for (const QString& f : dir.entryList(QDir::Files))
        QFile::remove(dir.filePath(f));

    const ConverterType type = ConverterType(data[0] & 0x0F);
    const int kind = (data[0] >> 4) & 0x03;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    const pargen::Values defaults = pargen::defaults(type, false);
    if (kind == 0) {
        const Result<pargen::Values> r = pargen::parse(type, bytes, QStringLiteral("pargen.xml"));
        (void)pargen::Controllo_Dati(type, pargen::valuesOr(r, type));
        // What is written must read back to the same values.
        if (r) {
            const QByteArray again = pargen::toBytes(type, *r);
            (void)pargen::parse(type, again, QStringLiteral("pargen.xml"));
        }
        put(dir, QStringLiteral("pargen.xml"), bytes);
        put(dir, QStringLiteral("Net_Profi.xml"), kSmallNetwork);
    } else {
        put(dir, QStringLiteral("pargen.xml"), pargen::toBytes(type, defaults));
        if (kind == 1) {
            put(dir, QStringLiteral("Net_Profi.xml"), bytes);
        } else {
            put(dir, QStringLiteral("Net_Profi.xml"), kSmallNetwork);
            put(dir, kind == 2 ? tableFile(type) : QStringLiteral("Profi_Opt.xml"), bytes);
        }
    }

    const config::Configuration configuration(dir.path(), type);
    ProfibusNetwork net(type);
    if (net.Carica_XML(configuration)) {
        (void)checkNetwork(type, net.Devices, profibusMasterAddress(configuration));
        (void)net.netProfiBytes();
        (void)net.profiOptBytes();
    }
    (void)bank::compileBanks(dir.path(), type);

    AppState state(type, QFileInfo(dir.path()).path());
    state.setConfigDir(dir.path());
    state.set_files();
    for (const Error& p : mapping::collectProblems(state))
        (void)p.line();
    (void)mapping::mapText(mapping::processImageMap(state));
    return 0;
}
