// The shared DOM conventions: the document element is the root, and a value
// made only of blanks survives a load and a save.

#include <QtTest>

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
        const xmlio::Loaded l = xmlio::parse(xml, QStringLiteral("t.xml"));
        QVERIFY2(l.ok(), qPrintable(l.error));
        QCOMPARE(l.root.tagName(), QStringLiteral("R"));
        QCOMPARE(xmlio::childText(l.root, element), text);
    }

    void indentationAddsNoText()
    {
        const xmlio::Loaded l = xmlio::parse("<R>\n  <P>\n    <Q>1</Q>\n  </P>\n</R>", QStringLiteral("t.xml"));
        QVERIFY(l.ok());
        const QDomElement p = xmlio::child(l.root, QStringLiteral("P"));
        QVERIFY(p.firstChild().isElement());
        QCOMPARE(p.childNodes().size(), 1);
        QCOMPARE(l.root.childNodes().size(), 1);
    }

    void malformedIsAnError()
    {
        const xmlio::Loaded l = xmlio::parse("<R><P></R>", QStringLiteral("t.xml"));
        QCOMPARE(int(l.status), int(xmlio::LoadStatus::Malformed));
        QVERIFY(l.error.contains(QLatin1String("t.xml")));
    }

    // A password typed as blanks reads back as typed and is saved again.
    void blankPasswordSurvivesRoundTrip()
    {
        pargen::Values v = pargen::defaults(15, true);
        v.set(QStringLiteral("MQTT_Password"), QStringLiteral("   "));
        const QByteArray first = pargen::toBytes(15, v);
        const pargen::ReadResult r = pargen::parse(15, first, QStringLiteral("pargen.xml"));
        QCOMPARE(int(r.status), int(pargen::ReadStatus::Ok));
        QCOMPARE(r.values.value(QStringLiteral("MQTT_Password")), QStringLiteral("   "));
        QCOMPARE(pargen::toBytes(15, r.values), first);
    }
};

QTEST_MAIN(TestXmlDoc)
#include "tst_xmldoc.moc"
