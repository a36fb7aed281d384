/*
 * Chooses the update route from the converter type and, independently, reads the BACnet type out
 * of the configuration folder's pargen.xml.
 */
#include "compiler/updatedevice.h"

#include <QDir>

#include "compiler/configxml.h"
#include "xml/xmldoc.h"

namespace bank {

UpdatePath updatePathOf(ConverterType type)
{
    if (type == 10 || type == 12)
        return UpdatePath::Can;
    if (type == 13)
        return UpdatePath::Usb;
    return UpdatePath::Ethernet;
}

int bacnetTypeForUpdate(const QString& configDir)
{
    const xmlio::Loaded doc = xmlio::load(QDir(configDir).filePath(QStringLiteral("pargen.xml")));
    // Any failed load, not only a missing file, gives 0.
    if (!doc.ok())
        return 0;
    return int(ConfigXml::intOr(doc.root, QStringLiteral("BACnet_Type"), 0));
}

}  // namespace bank
