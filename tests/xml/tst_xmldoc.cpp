// The shared DOM conventions: the document element is the root, and a value
// made only of blanks survives a load and a save.

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include "verifyok.h"
#include "params/pargen.h"
#include "xml/xmldoc.h"

class TestXmlDoc : public QObject {
    Q_OBJECT

private slots:
    void elementTexts_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::newRow("blanks only") << QByteArray("<R><P>   </P></R>") << "P" << "   ";
        QTest::newRow("tab and newline") << QByteArray("<R><A>x</A><P>\t\n</P></R>") << "P" << "\t\n";
        QTest::newRow("after an empty element") << QByteArray("<R>\n  <Q/>\n  <P>  </P>\n</R>") << "P" << "  ";
        QTest::newRow("blanks around a value") << QByteArray("<R><P> a </P></R>") << "P" << " a ";
        QTest::newRow("empty element") << QByteArray("<R><P></P></R>") << "P" << "";
        QTest::newRow("declaration before the root") << QByteArray("<?xml version=\"1.0\"?>\n<R><P>1</P></R>") << "P"
                                                     << "1";
        QTest::newRow("comment before the root") << QByteArray("<!-- c --><R><P> </P></R>") << "P" << " ";
    }
    void elementTexts()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, element);
        QFETCH(QString, text);
        const Result<xmlio::Document> l = xmlio::parse(xml, QStringLiteral("t.xml"));
        QVERIFY_OK(l);
        QCOMPARE(l->root.tagName(), QStringLiteral("R"));
        QCOMPARE(xmlio::childText(l->root, element), text);
    }

    void indentationAddsNoText()
    {
        const Result<xmlio::Document> l = xmlio::parse("<R>\n  <P>\n    <Q>1</Q>\n  </P>\n</R>", QStringLiteral("t.xml"));
        QVERIFY(l.ok());
        const QDomElement p = xmlio::child(l->root, QStringLiteral("P"));
        QVERIFY(p.firstChild().isElement());
        QCOMPARE(p.childNodes().size(), 1);
        QCOMPARE(l->root.childNodes().size(), 1);
    }

    void malformedIsAnError()
    {
        const Result<xmlio::Document> l = xmlio::parse("<R><P></R>", QStringLiteral("t.xml"));
        QVERIFY(!l);
        QCOMPARE(int(l.error().kind), int(ErrorKind::Malformed));
        QVERIFY(l.error().message().contains(QLatin1String("t.xml")));
    }

    // Nesting is bounded before any DOM is built: a 70,000-level file once
    // crashed the walk and takes the DOM quadratic time.
    void nestingLimit_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the limit") << xmlio::kMaxDepth << true;
        QTest::newRow("one more") << xmlio::kMaxDepth + 1 << false;
        QTest::newRow("70000") << 70000 << false;
    }
    void nestingLimit()
    {
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        QByteArray xml;
        for (int i = 0; i < depth - 1; ++i)
            xml += "<E>";
        xml += "<P>  </P>";  // a blank value: the loader walks the whole tree for it
        for (int i = 0; i < depth - 1; ++i)
            xml += "</E>";
        const Result<xmlio::Document> l = xmlio::parse(xml, QStringLiteral("pargen.xml"));
        QCOMPARE(l.ok(), accepted);
        if (!accepted) {
            QCOMPARE(int(l.error().kind), int(ErrorKind::Malformed));
            QVERIFY2(l.error().message().startsWith(QLatin1String("pargen.xml: ")), qPrintable(l.error().message()));
            QVERIFY2(l.error().message().contains(QStringLiteral("more than %1 levels").arg(xmlio::kMaxDepth)), qPrintable(l.error().message()));
        }
    }

    void sizeLimit()
    {
        const Result<xmlio::Document> big = xmlio::parse(QByteArray(xmlio::kMaxFileSize + 1, ' '), QStringLiteral("Net_Profi.xml"));
        QVERIFY(!big);
        QCOMPARE(int(big.error().kind), int(ErrorKind::Malformed));
        QVERIFY2(big.error().message().contains(QStringLiteral("Net_Profi.xml: %1 bytes").arg(xmlio::kMaxFileSize + 1)),
                 qPrintable(big.error().message()));
        QVERIFY(big.error().message().contains(QString::number(xmlio::kMaxFileSize)));

        // From disk the size is checked before the file is read.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BACnet_SetAccess.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(xmlio::kMaxFileSize + 1));
        f.close();
        const Result<xmlio::Document> l = xmlio::load(path);
        QVERIFY(!l);
        QCOMPARE(int(l.error().kind), int(ErrorKind::Malformed));
        QVERIFY2(l.error().message().startsWith(path + QStringLiteral(": ")), qPrintable(l.error().message()));
    }

    // A file is read at its own size, one byte more to see one that grew,
    // and never past the limit; a file that tells a size smaller than it has
    // (it grew since) is still read to its end or the limit.
    void readAtMost_data()
    {
        // size is what the device really holds, told is what its size() reports. In each row the
        // expected length is the smaller of size and limit, whatever told says.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("told");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("expected");
        // QTest checks the type of a value against its column, so the limit is cast to int here.
        QTest::newRow("small file, large limit") << 10 << 10 << int(xmlio::kMaxFileSize + 1) << 10;
        QTest::newRow("empty") << 0 << 0 << 1000 << 0;
        QTest::newRow("longer than the limit") << 100 << 100 << 40 << 40;
        QTest::newRow("as long as the limit") << 40 << 40 << 40 << 40;
        QTest::newRow("grew by a byte") << 11 << 10 << 1000 << 11;
        QTest::newRow("grew past a chunk") << 3000000 << 10 << int(xmlio::kMaxFileSize + 1) << 3000000;
        QTest::newRow("grew past the limit") << 3000000 << 10 << 2500000 << 2500000;
        QTest::newRow("tells nothing") << 500 << 0 << 1000 << 500;
    }
    void readAtMost()
    {
        QFETCH(int, size);
        QFETCH(int, told);
        QFETCH(int, limit);
        QFETCH(int, expected);
        // A file whose size was taken before it grew.
        class Grown : public QBuffer {
        public:
            qint64 told = 0;
            // Only the reported size changes; the data stays whole. QIODevice derives
            // bytesAvailable() and atEnd() from size() for such a device, so a reader that stops
            // on those would end after told bytes.
            qint64 size() const override { return told; }
        };
        QByteArray content(size, 'x');
        // The bytes depend on their position (content[27] is 'b'), so a chunk read twice or left
        // out can show in the comparison, which a run of one letter would hide.
        for (int i = 0; i < size; ++i)
            content[i] = char('a' + i % 26);
        Grown device;
        device.told = told;
        // QBuffer does not accept setData while it is open, so the content goes in before open().
        device.setData(content);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const QByteArray bytes = xmlio::readAtMost(device, limit);
        QCOMPARE(bytes.size(), expected);
        QVERIFY(bytes == content.left(expected));
        // With a truthful size the buffer must be sized by the file and not by the limit: 10 bytes
        // may take a capacity of at most 74, however large the limit. Rows with a wrong size are
        // exempt, since the buffer has to grow there.
        if (told == size)
            QVERIFY2(bytes.capacity() <= qsizetype(size) + 64, qPrintable(QString::number(bytes.capacity())));
    }

    // The expansion of entity references is counted from the bytes, before a
    // parser expands anything: nested declarations multiply, a loop or an
    // external entity adds nothing, parameter entities cannot be counted.
    void entityExpansion_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("expected");
        const qint64 over = xmlio::kMaxEntityExpansion + 1;
        QTest::newRow("no declarations") << QByteArray("<R>&amp;&lt;&#65;&x;</R>") << qint64(0);
        QTest::newRow("external subset only")
            << QByteArray("<!DOCTYPE R SYSTEM \"r.dtd\"><R>&e;</R>") << qint64(0);
        QTest::newRow("one entity, three references")
            << QByteArray("<!DOCTYPE R [<!ENTITY e \"12345\">]><R a=\"&e;\">&e;&e;&amp;</R>") << qint64(15);
        QTest::newRow("nested") << QByteArray("<!DOCTYPE R [<!ENTITY a \"xy\"><!ENTITY b 'a&a;&a;&#65;'>]><R>&b;</R>")
                                << qint64(1 + 2 + 2 + 5);  // a character reference counts as its text
        QTest::newRow("declared after use in another entity")
            << QByteArray("<!DOCTYPE R [<!ENTITY b \"&a;&a;\"><!ENTITY a \"xyz\">]><R>&b;</R>") << qint64(6);
        QTest::newRow("first declaration counts")
            << QByteArray("<!DOCTYPE R [<!ENTITY a \"x\"><!ENTITY a \"xxxxxxxx\">]><R>&a;</R>") << qint64(1);
        QTest::newRow("loop") << QByteArray("<!DOCTYPE R [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><R>&a;</R>")
                              << qint64(0);
        QTest::newRow("external entity") << QByteArray("<!DOCTYPE R [<!ENTITY e SYSTEM \"/etc/passwd\">]><R>&e;</R>")
                                         << qint64(0);
        QTest::newRow("comment and other declarations in the subset")
            << QByteArray("<!DOCTYPE R [<!-- <!ENTITY c \"zzzz\"> --><!ELEMENT R ANY><!ATTLIST R a CDATA \">\">"
                          "<!ENTITY e \"ab\">]><R>&e;&c;</R>")
            << qint64(2);
        // Only the prolog can declare: the same text in a comment, a value or a
        // text after it is no declaration.
        QTest::newRow("declaration text in a comment after the root")
            << QByteArray("<R>x</R><!-- <!DOCTYPE O [%p;]> -->") << qint64(0);
        QTest::newRow("declaration text in a comment before the root")
            << QByteArray("<?xml version=\"1.0\"?><!-- <!DOCTYPE O [%p;] --><R/>") << qint64(0);
        QTest::newRow("declaration text in a value")
            << QByteArray("<R a=\"<!DOCTYPE R [%p;]>\">&amp;</R>") << qint64(0);
        QTest::newRow("declaration after a comment and a processing instruction")
            << QByteArray("<?xml version=\"1.0\"?>\n<!-- c --><?pi x?>\n<!DOCTYPE R [<!ENTITY e \"abc\">]><R>&e;</R>")
            << qint64(3);
        QTest::newRow("parameter entity") << QByteArray("<!DOCTYPE R [<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]><R>&e;</R>")
                                          << over;
        QByteArray laughs = "<!DOCTYPE R [<!ENTITY a0 \"" + QByteArray(100, 'x') + "\">";
        for (int i = 1; i < 40; ++i)
            laughs += "<!ENTITY a" + QByteArray::number(i) + " \"&a" + QByteArray::number(i - 1) + ";&a" +
                      QByteArray::number(i - 1) + ";\">";
        QTest::newRow("2^39 copies") << laughs + "]><R>&a39;</R>" << over;
        QByteArray many = "<!DOCTYPE R [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><R>";
        for (int i = 0; i < 300; ++i)
            many += "&e;";
        QTest::newRow("one entity, many references") << many + "</R>" << over;
    }
    void entityExpansion()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, expected);
        QCOMPARE(xmlio::entityExpansion(bytes), expected);
        const Result<xmlio::Document> l = xmlio::parse(bytes, QStringLiteral("t.xml"));
        const bool refused = errorText(l).contains(QStringLiteral("more than %1 characters").arg(xmlio::kMaxEntityExpansion));
        QCOMPARE(refused, expected > xmlio::kMaxEntityExpansion);
        if (refused)
            QVERIFY(!l.ok());  // no document, no root
    }

    // A document with a few small entities still reads.
    void smallEntitiesRead()
    {
        const Result<xmlio::Document> l =
            xmlio::parse("<!DOCTYPE R [<!ENTITY co \"Acme\">]><R><Name>&co; &amp; Sons</Name></R>", QStringLiteral("t.xml"));
        QVERIFY_OK(l);
        QCOMPARE(xmlio::childText(l->root, QStringLiteral("Name")), QStringLiteral("Acme & Sons"));
    }

    // The parser's message for an undeclared entity would quote its name, which
    // is the text of the field (a password written as "&secret;").
    void undeclaredEntityNameNotShown()
    {
        const Result<xmlio::Document> l =
            xmlio::parse("<Par_Gen>\n<MQTT_Password>&Tr0ub4dor;</MQTT_Password></Par_Gen>", QStringLiteral("pargen.xml"));
        QVERIFY(!l);
        QCOMPARE(int(l.error().kind), int(ErrorKind::Malformed));
        QVERIFY2(l.error().message().contains(QLatin1String("not declared")) && l.error().message().contains(QLatin1String("line 2")),
                 qPrintable(l.error().message()));
        QVERIFY2(!l.error().message().contains(QLatin1String("Tr0ub4dor")), qPrintable(l.error().message()));
    }

    // The walk that puts blank values back visits the elements in document order.
    void blankValuesInDocumentOrder()
    {
        const Result<xmlio::Document> l =
            xmlio::parse("<R><A><B> </B><F>x</F></A><C>  </C><D><E>   </E><G><H>\t</H></G></D></R>", QStringLiteral("t.xml"));
        QVERIFY_OK(l);
        const QDomElement a = xmlio::child(l->root, QStringLiteral("A"));
        const QDomElement d = xmlio::child(l->root, QStringLiteral("D"));
        QCOMPARE(xmlio::childText(a, QStringLiteral("B")), QStringLiteral(" "));
        QCOMPARE(xmlio::childText(a, QStringLiteral("F")), QStringLiteral("x"));
        QCOMPARE(xmlio::childText(l->root, QStringLiteral("C")), QStringLiteral("  "));
        QCOMPARE(xmlio::childText(d, QStringLiteral("E")), QStringLiteral("   "));
        QCOMPARE(xmlio::childText(xmlio::child(d, QStringLiteral("G")), QStringLiteral("H")), QStringLiteral("\t"));
    }

    // A password typed as blanks reads back as typed and is saved again.
    void blankPasswordSurvivesRoundTrip()
    {
        pargen::Values v = pargen::defaults(15, true);
        v.set(QStringLiteral("MQTT_Password"), QStringLiteral("   "));
        const QByteArray first = pargen::toBytes(15, v);
        const Result<pargen::Values> r = pargen::parse(15, first, QStringLiteral("pargen.xml"));
        QVERIFY_OK(r);
        QCOMPARE(r->value(QStringLiteral("MQTT_Password")), QStringLiteral("   "));
        QCOMPARE(pargen::toBytes(15, *r), first);
    }
};

QTEST_MAIN(TestXmlDoc)
#include "tst_xmldoc.moc"
