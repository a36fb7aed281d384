// libFuzzer target: arbitrary bytes as Net_Profi.xml (the first byte chooses
// the diagnostic flags), through the PROFINET model into the GSDML text, which
// must read back as XML with one module per slave (and the diagnostic one).
//
//   ./gsdml_fuzz -max_total_time=300 corpus/

#include <QByteArray>
#include <QDomDocument>

#include <cstdlib>

#include "app/langtext.h"
#include "generators/gsdml.h"
#include "xml/xmltree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool filled = [] {
        LangText::fillDefaults();
        return true;
    }();
    (void)filled;
    if (size == 0)
        return 0;
    const QByteArray flags = QByteArray("<Par_Gen><PROFINET_ENABLE_DIAGNOSTIC>") + ((data[0] & 1) ? "1" : "0") +
                             "</PROFINET_ENABLE_DIAGNOSTIC><PROFINET_ENABLE_EXTENDED_DIAGNOSTIC>" +
                             ((data[0] & 2) ? "1" : "0") + "</PROFINET_ENABLE_EXTENDED_DIAGNOSTIC></Par_Gen>";
    const QByteArray net(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const Result<gsdml::Model> c = gsdml::collectFrom(xmlio::parseTree(flags, QStringLiteral("pargen.xml")),
                                                  xmlio::parseTree(net, QStringLiteral("Net_Profi.xml")));
    if (!c.ok())
        return 0;
    QDomDocument doc;
    if (!doc.setContent(gsdml::render(*c), true))
        std::abort();
    const int modules = doc.elementsByTagName(QStringLiteral("ModuleItem")).size();
    if (modules != c->slaves.size() + (c->diagnostic ? 1 : 0))
        std::abort();
    return 0;
}
