// libFuzzer target: the configuration report over damaged files. The first
// byte picks the converter type (low four bits) and the file (high bits); the
// rest is the file's content:
//   0  pargen.xml
//   1  Net_Profi.xml
//   2  the per-slave table file of the type (MQTT_Set_Topic.xml, …)
//   3  the slaves' GSD file
// The document must always be well-formed XML and never hold the password
// the settings carry (when the settings are not the fuzzed file).
//
//   ./report_fuzz -max_total_time=600 -dict=config.dict corpus/

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdlib>

#include "app/appstate.h"
#include "app/langtext.h"
#include "generators/report.h"
#include "params/pargen.h"

namespace {

const char kSecret[] = "Fuzz-Secret-42";

const char kSmallNetwork[] =
    "<NETWORK_PROFIBUS>"
    "<Device><ID>3</ID><Name_GSD>TEST.GSD</Name_GSD><Model_N>m&lt;1&gt;</Model_N><Vendor_N>v</Vendor_N>"
    "<Index_N>4660</Index_N><Prm_Data_Len>0</Prm_Data_Len><Prm_Data><Prm>1</Prm></Prm_Data>"
    "<Num_Inp>2</Num_Inp><Num_Out>2</Num_Out><Mod_Sel><Module><Refer>1</Refer></Module></Mod_Sel>"
    "<Min_Slave_Intervall>1</Min_Slave_Intervall><Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev></Device>"
    "</NETWORK_PROFIBUS>";

const char kGsd[] =
    "GSD_Revision=1\nIdent_Number=0x1234\nModel_Name=\"m\"\n"
    "PrmText=1\nText(0)=\"off\"\nText(1)=\"on\"\nEndPrmText\n"
    "ExtUserPrmData=1 \"switch\"\nBit(0) 0 0-1\nPrm_Text_Ref=1\nEndExtUserPrmData\n"
    "Module=\"m1\" 0x13,0x23\nExt_Module_Prm_Data_Len=1\nExt_User_Prm_Data_Const(0)=0\n"
    "Ext_User_Prm_Data_Ref(0)=1\nEndModule\n";

QString tableFile(ConverterType type)
{
    switch (type) {
    case 7: return QStringLiteral("BACnet_SetAccess.xml");
    case 14: return QStringLiteral("IEC61850_Variables.xml");
    case 15: return QStringLiteral("MQTT_Set_Topic.xml");
    case 8: case 13: return QStringLiteral("PDO_Access.xml");
    case 9: return QStringLiteral("BACnet_Master_Access.xml");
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
        LangText::fillDefaults();
        QDir(tmp.path()).mkpath(QStringLiteral("Plant/GSD_File"));
        return true;
    }();
    (void)ready;
    const QDir dir(tmp.filePath(QStringLiteral("Plant")));
    for (const QString& f : dir.entryList(QDir::Files))
        QFile::remove(dir.filePath(f));

    const ConverterType type = ConverterType(data[0] & 0x0F);
    const int kind = (data[0] >> 4) & 0x03;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    pargen::Values values = pargen::defaults(type, false);
    for (const char* field : {"MQTT_Password", "IEC61850_Server_Password", "TLS_Server_Key_Password",
                              "TLS_Client_Auth_Key_Password", "TLS_Server_Key", "TLS_Client_Auth_Key"})
        values.set(QString::fromLatin1(field), QString::fromLatin1(kSecret));
    put(dir, QStringLiteral("pargen.xml"), kind == 0 ? bytes : pargen::toBytes(type, values));
    put(dir, QStringLiteral("Net_Profi.xml"), kind == 1 ? bytes : QByteArray(kSmallNetwork));
    if (kind == 2)
        put(dir, tableFile(type), bytes);
    put(dir, QStringLiteral("GSD_File/TEST.GSD"), kind == 3 ? bytes : QByteArray(kGsd));

    AppState state(type, tmp.path());
    state.setConfigDir(dir.path());
    state.set_files();
    const QString html = report::toHtml(report::build(state));
    QXmlStreamReader xml(html);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        abort();  // the document is not well-formed
    if (kind != 0 && html.contains(QLatin1String(kSecret)))
        abort();  // a secret reached the document
    return 0;
}
