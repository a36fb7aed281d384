#pragma once
// The IEC 61850 server and MQTT client converters (the profile's `server`): the
// 2048-byte ServerBlock that is the whole of bank.bin (flash 0x07000) and the
// ServerImage of bank2.bin at flash 0x88000. Every reference inside the image
// is an absolute flash address; strings end with a 0 byte.

#include <QByteArray>
#include <QString>

#include <optional>

#include "app/catalogue.h"

class ConfigXml;
namespace config {
class Configuration;
}

namespace bank {

constexpr quint32 kServerImageAddress = 0x88000;
constexpr quint32 kIecSectionAddress = 0x88400;
constexpr int kNtpNameArea = 1024;
constexpr int kIecHeaderSize = 54;
constexpr int kIecVariableSize = 32;
constexpr int kMqttHeaderSize = 173;
constexpr int kMqttSubscribeSize = 27;
constexpr int kMqttPublishSize = 49;
constexpr int kServerImageCapacity = 100000;

struct ServerSections {
    QByteArray block;  // 2048 bytes, checksum included
    QByteArray image;
};

// `parameterBlock` is the general-layout block built from the same pargen.xml
// (it supplies the master address and the PROFIBUS baud rate). Throws
// the Error when a value cannot be read or the image does not fit.
ServerSections buildServerSections(const config::Configuration& configDir, ConverterType type, const ConfigXml& pargen,
                                   const QByteArray& parameterBlock);

// The multiplication factor of a variable: "NONE" (any case) or empty: 1.0;
// else a plain decimal number with a point or a comma, no exponent, that fits
// a float. None: not such a number.
std::optional<float> parseFactor(const QString& text);

QString dumpServerBlock(const QByteArray& bytes, int offset, ConverterType type);
QString dumpServerImage(const QByteArray& bytes, int offset, ConverterType type);

struct SectionEntry;
const SectionEntry& serverBlockSection();
const SectionEntry& serverImageSection();

}  // namespace bank
