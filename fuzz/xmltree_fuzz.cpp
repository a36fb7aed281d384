// libFuzzer target: the element tree's fast pass against the DOM loader. Any
// bytes: both give the same status and error text, and when the document is
// read, the same elements, attributes and texts. A difference aborts.
//
//   ./xmltree_fuzz -max_total_time=600 -dict=config.dict corpus/ seeds/

#include <QByteArray>
#include <QDomElement>

#include <cstdio>
#include <cstdlib>

#include "xml/xmldoc.h"
#include "xml/xmltree.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "tree and DOM differ: %s\n", what);
    std::abort();
}

void compare(const QDomElement& dom, const xmlio::Element& tree)
{
    if (dom.tagName() != tree.tagName())
        fail("tag");
    if (dom.text() != tree.text())
        fail("text");
    const QDomNamedNodeMap attrs = dom.attributes();
    for (int i = 0; i < attrs.count(); ++i) {
        const QDomAttr a = attrs.item(i).toAttr();
        if (!tree.hasAttribute(a.name()) || tree.attribute(a.name()) != a.value())
            fail("attribute");
    }
    QDomElement c = dom.firstChildElement();
    xmlio::Element t = tree.firstChildElement();
    for (; !c.isNull() && !t.isNull(); c = c.nextSiblingElement(), t = t.nextSiblingElement())
        compare(c, t);
    if (!c.isNull() || !t.isNull())
        fail("children");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<xmlio::Document> dom = xmlio::parse(bytes, QStringLiteral("f.xml"));
    const Result<xmlio::TreeDocument> tree = xmlio::parseTree(bytes, QStringLiteral("f.xml"));
    if (dom.ok() != tree.ok() || (!dom.ok() && dom.error().kind != tree.error().kind))
        fail("status");
    if (!dom.ok() && dom.error().message() != tree.error().message())
        fail("error");
    if (dom.ok())
        compare(dom->root, tree->root);
    return 0;
}
