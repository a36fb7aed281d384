/*
 * Keeps the fixed table of converter names and codes and builds the texts and file names that
 * depend on the type. Lookups go through converterInfo(), which checks the index first, so the
 * title code needs no range check of its own. The table is constant and the functions keep no
 * state, so they can be called in any order.
 */
#include "app/catalogue.h"

namespace {

// clang-format off
const ConverterInfo kCatalogue[kConverterTypeCount] = {
    {0,  "PROFIBUS Master / Modbus Slave - Converter",      "CF31100", "GW31100", "UM31100", "1.502", "PROFIBUS Master", "Modbus Slave",     "PROFIBUS Master / Modbus Slave - Converter"},
    {1,  "PROFIBUS Master / Modbus TCP Slave - Converter",  "CF31200", "GW31200", "UM31200", "1.206", "PROFIBUS Master", "Modbus TCP Slave", "PROFIBUS Master / Modbus TCP Slave - Converter"},
    {2,  "PROFIBUS Master / Ethernet - Converter",          "CF31300", "GW31300", "UM31300", "1.516", "PROFIBUS Master", "Ethernet",         "PROFIBUS Master / Ethernet - Converter"},
    {3,  "PROFIBUS Slave / Ethernet - Converter",           "CF31400", "GW31400", "UM31400", "1.217", "PROFIBUS Slave",  "Ethernet",         "PROFIBUS Slave / Ethernet - Converter"},
    {4,  "EtherNet/IP / PROFIBUS Master - Converter",       "CF31500", "GW31500", "UM31500", "1.006", "EtherNet/IP",     "PROFIBUS Master",  "PROFIBUS Master / EtherNet/IP - Converter"},
    {5,  "DeviceNet Slave / PROFIBUS Master - Converter",   "CF31600", "GW31600", "UM31600", "1.100", "DeviceNet Slave", "PROFIBUS Master",  "DeviceNet Slave / PROFIBUS Master - Converter"},
    {6,  "PROFINET / PROFIBUS Master - Converter",          "CF31700", "GW31700", "UM31700", "1.103", "PROFINET",        "PROFIBUS Master",  "PROFINET / PROFIBUS Master - Converter"},
    {7,  "BACnet / PROFIBUS Master - Converter",            "CF31800", "GW31800", "UM31800", "1.201", "BACnet",          "PROFIBUS Master",  "BACnet / PROFIBUS Master - Converter"},
    {8,  "CANopen / PROFIBUS Master - Converter",           "CF31900", "GW31900", "UM31900", "1.006", "CANopen",         "PROFIBUS Master",  "CANopen  / PROFIBUS Master - Converter"},
    {9,  "BACnet Master / PROFIBUS Master - Converter",     "CF32000", "GW32000", "UM32000", "1.000", "BACnet Master",   "PROFIBUS Master",  "BACnet Master / PROFIBUS Master - Converter"},
    {10, "PROFIBUS Master /  DeviceNet Slave - Converter",  "CF32100", "GW32100", "UM32100", "1.000", "PROFIBUS Master", "DeviceNet Slave",  "PROFIBUS Master /  DeviceNet Slave - Converter"},
    {11, "PROFIBUS Master /  CAN - Converter",              "CF32200", "GW32200", "UM32200", "2.002", "PROFIBUS Master", "CAN",              "PROFIBUS Master /  CAN - Converter"},
    {12, "PROFIBUS Master /  CAN - Converter",              "CF32300", "GW32300", "UM32300", "1.000", "PROFIBUS Master", "CAN",              "PROFIBUS Master /  CAN - Converter"},
    {13, "CANopen / PROFIBUS Master - Converter",           "CF32400", "GW32400", "UM32400", "1.000", "CANopen",         "PROFIBUS Master",  "CANopen  / PROFIBUS Master - Converter"},
    {14, "IEC61850 Server /  PROFIBUS Master - Converter",  "CF32500", "GW32500", "UM32500", "1.101", "IEC61850 Server", "PROFIBUS Master",  "IEC61850 Server  / PROFIBUS Master - Converter"},
    {15, "PROFIBUS Master /  MQTT - Converter",             "CF32600", "GW32600", "UM32600", "1.000", "PROFIBUS Master", "MQTT",             "PROFIBUS Master  / MQTT - Converter"},
};
// clang-format on

}  // namespace

bool isValidConverterType(int type)
{
    // The upper bound is exclusive: 15 is the last type that passes, 16 fails.
    return type >= 0 && type < kConverterTypeCount;
}

const ConverterInfo& converterInfo(ConverterType type)
{
    // Rows are found by position and the `type` field is not consulted, so row n must describe
    // type n and a new row belongs at the end, together with a higher kConverterTypeCount. A type
    // out of range, such as -1 or 16, gets row 0, which keeps the reference valid.
    return kCatalogue[isValidConverterType(type) ? type : 0];
}

QString windowTitle(ConverterType type)
{
    const ConverterInfo& c = converterInfo(type);
    // The two blanks after the dash and after the slash are part of the title. Type 15 ends in
    // "CF32600 -  PROFIBUS Master /  MQTT". The order of the two sides comes from titleA and
    // titleB, which can differ from the order in aboutDescription, as in row 4.
    return QStringLiteral("Velmoratec - Configurator ") + QLatin1String(c.softwareCode) + QStringLiteral(" -  ") +
           QLatin1String(c.titleA) + QStringLiteral(" /  ") + QLatin1String(c.titleB);
}

QString applicationTitle()
{
    return QStringLiteral("Firmware Pragmor");
}

QString settingsFileName(ConverterType type)
{
    // Types 0 and 1 share one name and every other value gets the second, so programs of types 2
    // to 15 that run on the same AppDir use the same settings file.
    return (type == 0 || type == 1) ? QStringLiteral("Pragmor_PROFIm2Modbus-s.xml")
                                     : QStringLiteral("Pragmor_PROFIm2Eth.xml");
}
