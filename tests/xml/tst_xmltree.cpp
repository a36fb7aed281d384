// The element tree's fast pass against the DOM loader: for every document the
// two must hold the same elements, attributes and texts, and a document the
// fast pass does not take must give the DOM loader's result and error text.

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include "verifyok.h"
#include "xml/xmldoc.h"
#include "xml/xmltree.h"

using namespace xmlio;

namespace {

// A readable difference between two trees, empty when they agree.
QString difference(const Element& a, const Element& b, const QString& path = {})
{
    // When both sides are null the trees have ended together, which the next test reports as
    // agreement; from here on both elements can be read.
    if (a.isNull() != b.isNull())
        return path + QStringLiteral(": one side missing");
    if (a.isNull())
        return {};
    const QString here = path + QLatin1Char('/') + a.tagName();
    if (a.tagName() != b.tagName())
        return here + QStringLiteral(": tag ") + b.tagName();
    if (a.text() != b.text())
        return here + QStringLiteral(": text \"%1\" vs \"%2\"").arg(a.text(), b.text());
    // The whole text and the element's own text are compared separately, as a mixed element such
    // as <Module>5<Refer>7</Refer> tail</Module> has text both beside and inside its child.
    if (a.ownText() != b.ownText())
        return here + QStringLiteral(": own text \"%1\" vs \"%2\"").arg(a.ownText(), b.ownText());
    Element ca = a.firstChildElement();
    Element cb = b.firstChildElement();
    // The loop runs while either side still has a child, so a surplus child is compared with null
    // and reported: <R><A/></R> against <R/> gives "/R: one side missing". That result is never
    // empty, so the loop returns before it would step on from a null element.
    for (; !ca.isNull() || !cb.isNull(); ca = ca.nextSiblingElement(), cb = cb.nextSiblingElement()) {
        const QString d = difference(ca, cb, here);
        if (!d.isEmpty())
            return d;
    }
    return {};
}

// Attributes are compared through the DOM, which knows their names.
QString attributeDifference(const QDomElement& dom, const Element& tree)
{
    if (dom.isNull())
        return {};
    const QDomNamedNodeMap attrs = dom.attributes();
    for (int i = 0; i < attrs.count(); ++i) {
        const QDomAttr at = attrs.item(i).toAttr();
        // Presence is tested apart from the value, so that a missing attribute cannot pass for an
        // empty one such as d="" in the "attributes" row.
        if (!tree.hasAttribute(at.name()) || tree.attribute(at.name()) != at.value())
            return dom.tagName() + QStringLiteral(" @") + at.name() + QStringLiteral(": \"") + at.value() +
                   QStringLiteral("\" vs \"") + tree.attribute(at.name()) + QLatin1Char('"');
    }
    QDomElement c = dom.firstChildElement();
    Element t = tree.firstChildElement();
    // Stops at the shorter child list without a complaint. The callers therefore run difference()
    // first, whose failing QCOMPARE ends the test before two lists of unequal length get here.
    for (; !c.isNull() && !t.isNull(); c = c.nextSiblingElement(), t = t.nextSiblingElement())
        if (const QString d = attributeDifference(c, t); !d.isEmpty())
            return d;
    return {};
}

void compareWithDom(const QByteArray& bytes, bool expectFast)
{
    const Result<Document> dom = parse(bytes, QStringLiteral("x.xml"));
    const Result<TreeDocument> tree = parseTree(bytes, QStringLiteral("x.xml"));
    QCOMPARE(tree.ok(), dom.ok());
    if (!dom.ok()) {
        QCOMPARE(int(tree.error().kind), int(dom.error().kind));
        QCOMPARE(tree.error().message(), dom.error().message());
        return;
    }
    QCOMPARE(tree->tree->fastPath(), expectFast);
    const auto fromDom = treeFromDom(dom->root);
    QCOMPARE(difference(tree->root, fromDom->root()), QString());
    QCOMPARE(attributeDifference(dom->root, tree->root), QString());
}

}  // namespace

class TestXmlTree : public QObject {
    Q_OBJECT
private slots:
    void sameAsDom_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fast");
        const auto row = [](const char* name, const char* xml, bool fast) {
            QTest::newRow(name) << QByteArray(xml) << fast;
        };
        row("leaf texts", "<R><A>1</A><B>two words</B><C/></R>", true);
        row("declaration and comments", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<R><A>1</A></R>\n<!--x-->\n", true);
        row("declaration single quotes, standalone", "<?xml version='1.0' encoding='utf-8' standalone='yes'?><R/>", true);
        row("declaration, standalone not in lower case", "<?xml version='1.0' standalone='YES'?><R/>", false);
        row("declaration, standalone capitalised", "<?xml version='1.0' encoding='UTF-8' standalone='No'?><R/>", false);
        row("declaration in another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R>x</R>", false);
        row("byte order mark", "\xEF\xBB\xBF<R><A>1</A></R>", true);
        row("blanks kept in an element of their own", "<R><P>   </P><Q>\n\t</Q></R>", true);
        row("blanks dropped between children", "<R>\n  <A>1</A>\n  <B> <C/> </B>\n</R>", true);
        row("blanks beside a comment", "<R><A> <!--c--> </A><B>x<!--c--> </B><C> <!--c-->y</C></R>", true);
        row("mixed content", "<R><Module>5<Refer>7</Refer> tail</Module></R>", true);
        row("predefined and character references", "<R><A>a &lt;&gt;&amp;&quot;&apos; &#65;&#x42;&#x1F600;</A></R>", true);
        row("reference of a blank", "<R><A> &#32; </A><B>&#32;</B></R>", false);
        row("reference of a blank beside spacing", "<R><A> &#32; </A><B>  </B></R>", false);
        row("no-break space alone", "<R><A>\xC2\xA0</A></R>", false);
        row("line ends", "<R><A>a\r\nb\rc</A>\r\n<B x=\"1\r\n2\t3\n4&#10;5\"/></R>", true);
        row("attributes", "<R><row a=\"1\" b='two' c=\"&quot;q&quot;\" d=\"\"/><row  a = \"3\" /></R>", true);
        row("non-ASCII text", "<R><A>Temperatur \xC3\xA4\xC3\xB6 \xE2\x82\xAC</A></R>", true);
        row("CDATA", "<R><A><![CDATA[<x> ]]></A><B> <![CDATA[ ]]> </B></R>", false);
        row("processing instruction", "<R><?pi data?><A>1</A></R>", false);
        row("internal entity", "<!DOCTYPE R [<!ENTITY e \"val\">]><R><A>&e;</A></R>", false);
        row("declaration text in a comment after the root",
            "<R><A>1</A></R>\n<!-- <!DOCTYPE O [%p;]> -->", true);
        row("byte order mark inside a value", "<R><A a=\"\xEF\xBB\xBF" "1\">\xEF\xBB\xBF" "2</A></R>", true);
        row("namespaced names", "<R xmlns:p=\"u\"><p:A>1</p:A></R>", false);
        row("non-ASCII name", "<R><\xC3\x84>1</\xC3\x84></R>", false);
        // Faults: the DOM loader's texts.
        row("mismatched tag", "<R><A>1</B></R>", false);
        row("unclosed", "<R><A>1</A>", false);
        row("two roots", "<R/><S/>", false);
        row("text after root", "<R/>x", false);
        row("empty", "", false);
        row("only a comment", "<!-- nothing -->", false);
        row("duplicate attribute", "<R a=\"1\" a=\"2\"/>", false);
        row("lt in attribute", "<R a=\"<\"/>", false);
        row("undeclared entity", "<R><P>&secret;</P></R>", false);
        row("bad character reference", "<R>&#0;</R>", false);
        row("control character", "<R>a\x01</R>", false);
        row("not UTF-8", "<R>\xE4</R>", false);
        row("cdata end in text", "<R>a]]>b</R>", false);
        row("double hyphen in comment", "<R><!-- a -- b --></R>", false);
        row("attribute without blank", "<R a=\"1\"b=\"2\"/>", false);
        row("unquoted attribute", "<R a=1/>", false);
        QByteArray deep;
        for (int i = 0; i < kMaxDepth + 1; ++i)
            deep += "<E>";
        for (int i = 0; i < kMaxDepth + 1; ++i)
            deep += "</E>";
        QTest::newRow("nested past the limit") << deep << false;
        QByteArray deepest;
        for (int i = 0; i < kMaxDepth; ++i)
            deepest += "<E>";
        for (int i = 0; i < kMaxDepth; ++i)
            deepest += "</E>";
        QTest::newRow("nested to the limit") << deepest << true;
    }
    void sameAsDom()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fast);
        compareWithDom(bytes, fast);
    }

    // Every configuration file the project ships or tests with is read the
    // fast way and gives the DOM's tree.
    void realFilesSameAsDom()
    {
        int files = 0;
        for (const QString& top : {QStringLiteral(PRAGMOR_SOURCE_DIR "/samples"), QStringLiteral(PRAGMOR_SOURCE_DIR "/tests")}) {
            QDirIterator it(top, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QByteArray bytes = f.readAll();
                const Result<Document> dom = parse(bytes, path);
                if (!dom.ok())
                    continue;
                const Result<TreeDocument> tree = parseTree(bytes, path);
                QVERIFY2(tree.ok(), qPrintable(path));
                QCOMPARE(difference(tree->root, treeFromDom(dom->root)->root()), QString());
                QCOMPARE(attributeDifference(dom->root, tree->root), QString());
                ++files;
            }
        }
        QVERIFY(files > 0);
    }

    void loadRefusesWhatLoadRefuses()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("none.xml"));
        QCOMPARE(errorText(loadTree(missing)), errorText(load(missing)));
        QCOMPARE(int(loadTree(missing).error().kind), int(ErrorKind::Missing));
        QCOMPARE(errorText(loadTree(dir.path())), errorText(load(dir.path())));
        QCOMPARE(int(loadTree(dir.path()).error().kind), int(ErrorKind::Unreadable));
        const QString big = dir.filePath(QStringLiteral("big.xml"));
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(kMaxFileSize + 1));
        f.close();
        QCOMPARE(errorText(loadTree(big)), errorText(load(big)));
        QVERIFY(!loadTree(big).ok());
    }

    void elementHelpers()
    {
        const Result<TreeDocument> t = parseTree("<R><D><ID>1</ID></D><X/><D><ID>2</ID></D></R>", QStringLiteral("x"));
        QVERIFY(t.ok());
        const QList<Element> ds = xmlio::children(t->root, u"D");
        QCOMPARE(ds.size(), 2);
        QCOMPARE(childText(ds[1], u"ID"), QStringLiteral("2"));
        QCOMPARE(childText(ds[1], u"None", QStringLiteral("fb")), QStringLiteral("fb"));
        QVERIFY(hasChild(t->root, u"X"));
        QVERIFY(child(t->root, u"Y").isNull());
        QCOMPARE(xmlio::children(t->root).size(), 3);
        QCOMPARE(ds[0].lineNumber(), 1);
        QCOMPARE(Element().text(), QString());
        QVERIFY(Element().firstChildElement().isNull());
    }
};

// Gives a main() with a QCoreApplication, so the test needs no display. The moc output is included
// below because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestXmlTree)
#include "tst_xmltree.moc"
