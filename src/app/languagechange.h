#pragma once
// Change_Language: after a new language was loaded every window re-reads its
// captions. Windows register their Set_Lang here when they are created; the
// calls run in the fixed order of `SetLangOrder`, then in registration order.

#include <QObject>

#include <functional>

// The order in which windows re-read their texts after a language change.
enum class SetLangOrder {
    MainWindow = 0,
    NewConfiguration,
    CommunicationSettings,
    CommunicationSettingsMqtt,
    EthernetUpdate,
    ProfibusNetwork,
    ProfibusDevice,
    ProfibusMasterOptions,
    AddModule,
    AddUserParameters,
    MoveModule,
    DefineOffset,
    ProfinetFileName,
    OpenConfiguration,
    TestPing,
    SoftwareOptions,
    TlsKnownCertificates,
    Iec61850Variables,
    CommunicationSettingsMqttAgain,
    MqttTopics,
    Other,  // windows added later that carry translatable texts
};

class LanguageChange {
public:
    // Registers `setLang` for `owner`; it is dropped when `owner` is destroyed.
    static void add(SetLangOrder order, QObject* owner, std::function<void()> setLang);
    static void remove(QObject* owner);
    // Calls every registered Set_Lang in order.
    static void Change_Language();
    static int count();
};
