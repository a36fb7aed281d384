#pragma once
// A small stored configuration of the MQTT converter for the report tests:
// settings with every secret set, two slaves from real GSD files (one with
// module parameters that have value texts), one published topic.

#include <QtTest>

#include <functional>

#include "configfolder.h"
#include "params/pargen.h"
#include "profibus/network.h"
#include "profibus/slaveeditor.h"

namespace reportfixture {

inline const QString kLego = QStringLiteral("lego0005.gsd");  // modules with parameter texts
inline const QString kSiemens = QStringLiteral("SI028158.gsd");

inline const QString kMqttPassword = QStringLiteral("Mq77-pa55word");
inline const QString kKeyPassword = QStringLiteral("K3y-pa55phrase");
inline const QString kKeySecret = QStringLiteral("MIIEsecretKeyBytesThatMustNotLeak");
inline const QString kIecPassword = QStringLiteral("Iec-pa55word");

inline Device slaveFrom(ConverterType type, const QString& configDir, const QString& gsd, int address,
                        const QList<int>& modules, const std::function<void(SlaveEditor&)>& edit = {})
{
    SlaveEditor ed(type);
    if (!ed.openNew(configDir + QStringLiteral("/GSD_File/") + gsd))
        qWarning() << "cannot open" << gsd << ed.openError();
    ed.options.stationAddress = QString::number(address);
    for (int m : modules)
        ed.insertModule(m);
    if (edit)
        edit(ed);
    return ed.result();
}

// The configuration "Plant <A&B>" (a name the report must escape) of `type`.
inline ConfigFolder plantFolder(ConverterType type)
{
    return ConfigFolder(type, {.folder = QStringLiteral("Plant <A&B>")});
}

// Type 15: settings with every secret set, two slaves, three published topics.
inline void writeMqttConfig(const ConfigFolder& c, const QString& serverPort = QStringLiteral("1883"))
{
    pargen::Values v = pargen::defaults(15, true);
    v.set(QStringLiteral("Profi_ID"), QStringLiteral("2"));
    v.set(QStringLiteral("MQTT_Server_URL"), QStringLiteral("broker.plant.local"));
    v.set(QStringLiteral("MQTT_Server_Port"), serverPort);
    v.set(QStringLiteral("MQTT_Client_ID"), QStringLiteral("line<1>&\"2\""));
    v.set(QStringLiteral("MQTT_Username"), QStringLiteral("operator"));
    v.set(QStringLiteral("MQTT_Password"), kMqttPassword);
    v.setFlag(QStringLiteral("TLS_Enable"), true);
    v.setFlag(QStringLiteral("TLS_En_Client_Auth"), true);
    v.set(QStringLiteral("TLS_Client_Auth_Key"),
          QStringLiteral("-----BEGIN PRIVATE KEY-----\n%1\n-----END PRIVATE KEY-----").arg(kKeySecret));
    v.set(QStringLiteral("TLS_Client_Auth_Key_Password"), kKeyPassword);
    c.writeSettings(v);
    c.copyGsd(kLego);
    c.copyGsd(kSiemens);
    ProfibusNetwork net(15);
    // Slot 2 ("8 bit Output Module"): "Substitute value CH1" set to 2, "1 - Active (High)".
    net.Devices << slaveFrom(15, c.dir(), kLego, 3, {0, 1}, [](SlaveEditor& ed) { QVERIFY(ed.applyModuleValue(1, 1, "2")); });
    net.Devices << slaveFrom(15, c.dir(), kSiemens, 7, {0});
    TMQTT_Publish pub;
    pub.Topic = QStringLiteral("plant/line1/temperature");
    pub.Retained = QStringLiteral("N");
    pub.QoS = QStringLiteral("0");
    pub.DataType = QStringLiteral("Int");
    pub.Dimension = QStringLiteral("1");
    pub.Position = QStringLiteral("0");
    pub.OnChange = QStringLiteral("Y");
    pub.OnCMD = QStringLiteral("N");
    pub.OnTimer = QStringLiteral("N");
    pub.Time = QStringLiteral("0");
    pub.Mnemonic = QStringLiteral("Temp <tank> & co");
    net.Devices[0].MQTT_Publish_List << pub;
    c.saveNetwork(net);
}

}  // namespace reportfixture
