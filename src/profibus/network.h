#pragma once
// The PROFIBUS network as the rest of the system sees it: an ordered list of
// slave records (`Device`) plus the master's two watchdog factors, stored in
// Net_Profi.xml and Profi_Opt.xml of the configuration folder. Converter types
// 7, 14 and 15 keep per-slave object lists in their own files
// (BACnet_SetAccess.xml, IEC61850_Variables.xml, MQTT_Set_Topic.xml), loaded
// into and saved from the slaves' lists together with the network.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "app/catalogue.h"
#include "error/result.h"
#include "mapping/canframes.h"  // kMaxCanFrames: the rows of the frame tables
#include "profibus/slavelists.h"

// Marks a module typed in by hand; every reference of this value or more is one.
constexpr qint32 kManualModuleReference = 0x0FFFFFFF;
constexpr int kModuleConfigBytes = 21;    // configuration bytes of a hand-typed module
constexpr int kPrmBytes = 245;            // parameter byte arrays
constexpr int kMaxManualPrmBytes = 237;   // hand-typed user parameter bytes
constexpr int kMaxSlaveAddress = 126;

// One selected module.
struct TModulo {
    qint32 Riferimanto = 0;  // Module_Reference, or kManualModuleReference
    QString Desc_Mod;        // name of a hand-typed module, else empty
    qint32 Len_Conf_Mod = 0; // configuration byte count of a hand-typed module
    std::array<quint8, kModuleConfigBytes> Data_Conf_Mod{};

    bool isManual() const { return Riferimanto >= kManualModuleReference; }
    bool operator==(const TModulo&) const = default;
};

// The parameter bytes of one selected module.
struct Modulo_Prm_Data {
    qint32 Len_User_Prm_Data = 0;
    std::array<quint8, kPrmBytes> User_Prm_Data{};
    bool operator==(const Modulo_Prm_Data&) const = default;
};

// A CAN data byte that names no slave byte ("None"): what the compile reads
// for a missing DefByte element, and what a new frame starts with.
inline const QString kNoCanByte = QStringLiteral("0");
inline std::array<QString, 8> noCanBytes()
{
    std::array<QString, 8> bytes;
    bytes.fill(kNoCanByte);
    return bytes;
}

// CAN frames of converter types 11 and 12; every field is text as typed.
struct TCAN_Rec_Frame {
    QString Cob_ID, Type_Cob, Dimension, TimeOut, Menmonic;
    std::array<QString, 8> Def_Byte = noCanBytes();
    bool operator==(const TCAN_Rec_Frame&) const = default;
};

struct TCAN_Send_Frame {
    QString Cob_ID, Type_Cob, Dimension, TypeSend, SendFrame, Menmonic;
    std::array<QString, 8> Def_Byte = noCanBytes();
    bool operator==(const TCAN_Send_Frame&) const = default;
};

// One PROFIBUS slave of the network.
struct Device {
    qint32 ID = 0;
    qint32 ID_Modbus = 0;
    QString Nome_GDS;
    QString Model_N, Vendor_N;
    qint32 Index_N = 0;
    qint32 Prm_Data_Len = 0;
    QList<qint32> Prm_Data;
    QList<qint32> Prm_Data_Modify;
    qint32 Num_Inp = 0, Num_Out = 0;
    QList<TModulo> Mod_Sel;
    QList<Modulo_Prm_Data> Prm_Data_Module;
    qint32 Min_Slave_Intervall = 0;
    bool Mod_Conf_readed_from_Slave = false;
    qint32 Ena_Sync = 0, Ena_Freeze = 0;
    bool Use_Usr_PRM_Manually = false;
    qint32 Len_Usr_PRM_Manually = 0;
    std::array<quint8, kPrmBytes> Data_Usr_PRM_Manually{};
    quint8 Reset_Data_PROFI = 0;
    quint8 Reset_Data_Modbus = 0;
    qint32 TO_Modbus = 1000;
    bool Send_in_Broadcast = false;
    QList<TBACnet_Rule> BACnet_Object_Read_List, BACnet_Object_Write_List;
    qint32 Num_Rec_Frames_CAN = 0;
    std::array<TCAN_Rec_Frame, kMaxCanFrames> Def_Rec_Frame_CAN{};
    qint32 Num_Send_Frames_CAN = 0;
    std::array<TCAN_Send_Frame, kMaxCanFrames> Def_Send_Frame_CAN{};
    QList<TMQTT_Publish> MQTT_Publish_List;
    QList<TMQTT_Subscribe> MQTT_Subscribe_List;
    QList<TIEC61850_Server> IEC61850_Server_List;

    bool operator==(const Device&) const = default;
};


namespace config {
class Configuration;
}

class ProfibusNetwork {
public:
    explicit ProfibusNetwork(ConverterType type) : type_(type) {}

    ConverterType type() const { return type_; }

    QList<Device> Devices;
    QString WD_Fact1 = QStringLiteral("0x1E");
    QString WD_Fact2 = QStringLiteral("0x0A");

    // Loads the model from the configuration's files, as all its consumers
    // read them; on failure (the error's place names the file) the model
    // must not be edited. The value: what the records could not hold and
    // were cut, one line per slave and kind ("Device 3 (ID 5): 60 CAN
    // receive frames, kept 50").
    Result<QStringList> Carica_XML(const config::Configuration& configuration);
    // Writes Net_Profi.xml, Profi_Opt.xml and the list file of the converter
    // type through the configuration, as one set; on an error none was replaced.
    Result<void> Salva_XML(const config::Configuration& configuration) const;

    // Index of the first slave with station address `id`, −1 if none.
    int Find_PROFIBUS_Slave(int id) const;

    // A new record with the empty per-slave lists of the converter type.
    Device newDevice() const { return Device{}; }

    // Serialisations (used by Salva_XML and by tests).
    QByteArray netProfiBytes() const;
    QByteArray profiOptBytes() const;

private:
    ConverterType type_;
};

// Integers typed in the slave dialog: decimal text, surrounding blanks
// ignored. (The files are read with parseConfigInteger.)
bool parseDecimal(const QString& text, qint64* value);
// Integers typed in the PROFIBUS dialogs: decimal or 0x-prefixed hexadecimal.
bool parseProfibusInt(const QString& text, qint64* value);
