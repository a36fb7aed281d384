/*
 * Decodes GSD bytes held in memory, turns a decoded object into parsed JSON, and copies parameter
 * bytes into a list that tests can compare.
 */
#include "helper_gsd.h"

#include <QJsonDocument>

#include "profibus/gsdjson.h"

TGSD_File decodeGsd(const QByteArray& text, const QString& name)
{
    TGSD_File gsd;
    gsd.NameFile_GSD = name;
    gsd.Decode_Bytes(text);
    return gsd;
}

QJsonObject gsdJson(const TGSD_File& gsd)
{
    return QJsonDocument::fromJson(gsdToJson(gsd)).object();
}

QList<int> prmBytes(const GsdPrmBytes& bytes, int count)
{
    QList<int> out;
    // A larger count stops at the array's capacity; zero or less gives an empty list.
    for (int i = 0; i < count && i < kGsdPrmCapacity; ++i)
        out.append(bytes[size_t(i)]);
    return out;
}
