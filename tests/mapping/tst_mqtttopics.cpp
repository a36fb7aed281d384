// The MQTT topic tables: the rules of OK on both pages in their order with
// their messages, the position limit of the selected slave, the file's
// missing flags and the carried columns of a device's lists.

#include <QtTest>

#include <QTemporaryDir>

#include "app/langtext.h"
#include "mapping/tables.h"
#include "profibus/listfiles.h"
#include "xml/xmldoc.h"

using namespace mapping;
namespace pub = mapping::mqttpublish;
namespace sub = mapping::mqttsubscribe;

namespace {

// The defaults describe a topic that passes: one complete keyword as template and the timer off. A
// test therefore names only the cells it is about, and any error comes from those.
QStringList publication(const QString& topic, const QString& type, const QString& dimension,
                        const QString& position, const QString& templ = QStringLiteral("$VALUE$"),
                        const QString& onTimer = QStringLiteral("N"), const QString& time = QString())
{
    QStringList cells(15);
    cells[pub::Topic] = topic;
    cells[pub::DataType] = type;
    cells[pub::Dimension] = dimension;
    cells[pub::Position] = position;
    cells[pub::Template] = templ;
    cells[pub::OnChange] = QStringLiteral("N");
    cells[pub::OnCMD] = QStringLiteral("N");
    cells[pub::OnTimer] = onTimer;
    cells[pub::Time] = time;
    return cells;
}

QStringList subscription(const QString& topic, const QString& type, const QString& dimension,
                         const QString& position, const QString& templ = QStringLiteral("$VALUE$"))
{
    // Subscriptions have 13 columns against 15 for publications, so the two lists cannot be
    // exchanged, and the column constants of pub and sub must not be mixed.
    QStringList cells(13);
    cells[sub::Topic] = topic;
    cells[sub::DataType] = type;
    cells[sub::Dimension] = dimension;
    cells[sub::Position] = position;
    cells[sub::Template] = templ;
    return cells;
}

// Rows are counted from 1. For the position texts 2156 and 2161 the suffix is the highest position
// allowed.
QString error(int row, int text, const QString& suffix = QString())
{
    return LT(2151) + QString::number(row) + LT(text) + suffix;
}

// A slave with 10 input bytes and 4 output bytes, or none (the overview).
CheckContext context(bool withSlave)
{
    CheckContext ctx;
    ctx.type = 15;
    // ID, input bytes, output bytes: publications may start at 0 to 9, subscriptions at 0 to 3.
    // Without a slave the fixed limit of 1439 applies to the position.
    if (withSlave)
        ctx.slave = SlaveBytes{3, 10, 4};
    return ctx;
}

}  // namespace

class TestMqttTopics : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // Each row gives the publish page, the subscribe page, whether a slave is selected, and the
    // message expected or "OK".
    void check_data()
    {
        QTest::addColumn<Rows>("publish");
        QTest::addColumn<Rows>("subscribe");
        QTest::addColumn<bool>("withSlave");
        QTest::addColumn<QString>("expected");
        const QString ok = QStringLiteral("OK");
        // These wrap one topic into a page with a single row. Arguments left out at the end take
        // the defaults of publication() and subscription().
        auto p = [](auto... a) { return Rows{publication(a...)}; };
        auto s = [](auto... a) { return Rows{subscription(a...)}; };
        QTest::newRow("empty tables") << Rows{} << Rows{} << true << ok;
        QTest::newRow("no data type") << p("t", "", "4", "0") << Rows{} << true << error(1, 2152);
        QTest::newRow("int of 3") << p("t", "Int", "3", "0") << Rows{} << true << error(1, 2153);
        QTest::newRow("int of 8") << p("t", "Int", "8", "0") << Rows{} << true << ok;
        // The type is compared without its surrounding blanks and regardless of letter case.
        QTest::newRow("int, blanks and case") << p("t", " int ", "2", "0") << Rows{} << true << ok;
        QTest::newRow("float of 2") << p("t", "Float", "2", "0") << Rows{} << true << error(1, 2154);
        QTest::newRow("float of 8") << p("t", "FLOAT", "8", "0") << Rows{} << true << ok;
        // A String needs a size above 0; Base64 with an empty size, further down, fails with the
        // same text.
        QTest::newRow("string of 0") << p("t", "String", "0", "0") << Rows{} << true << error(1, 2155);
        // Ten bytes from position 0 fill input bytes 0 to 9 exactly.
        QTest::newRow("string of all 10 input bytes") << p("t", "String", "10", "0") << Rows{} << true << ok;
        QTest::newRow("string of 200 of 10 input bytes")
            << p("t", "String", "200", "0") << Rows{} << true
            << LT(2151) + "1!! 200 bytes from Position 0 do not fit in the 10 input bytes of slave 3";
        // The 200 bytes refused above pass here, because without a slave there is no byte count to
        // fit them into.
        QTest::newRow("string of 200 in the overview") << p("t", "String", "200", "0") << Rows{} << false << ok;
        // Subscriptions are measured against the output bytes: four bytes from position 1 end at
        // byte 4, and the last one is 3. The start alone would have been valid.
        QTest::newRow("float past the output bytes")
            << Rows{} << s("t", "Float", "4", "1") << true
            << LT(2151) + "1!! 4 bytes from Position 1 do not fit in the 4 output bytes of slave 3";
        QTest::newRow("base64 without size") << p("t", "Base64", "", "0") << Rows{} << true << error(1, 2155);
        QTest::newRow("last input byte") << p("t", "Int", "1", "9") << Rows{} << true << ok;
        // The start lies outside the range, so the message names the limit 9 and not the bytes
        // that do not fit.
        QTest::newRow("beyond the input bytes") << p("t", "Int", "1", "10") << Rows{} << true
                                                << error(1, 2156, "9");
        QTest::newRow("empty position") << p("t", "Int", "1", "") << Rows{} << true << error(1, 2156, "9");
        QTest::newRow("overview limit") << p("t", "Int", "1", "1439") << Rows{} << false << ok;
        QTest::newRow("beyond the overview limit") << p("t", "Int", "1", "1440") << Rows{} << false
                                                   << error(1, 2156, "1439");
        // Three dollar signs leave one without a partner. The empty template and the one with
        // four, two keywords, both pass.
        QTest::newRow("three dollars") << p("t", "Int", "1", "0", "$VALUE$ $") << Rows{} << true << error(1, 2178);
        QTest::newRow("empty template") << p("t", "Int", "1", "0", "") << Rows{} << true << ok;
        QTest::newRow("two keywords") << p("t", "Int", "1", "0", "{\"v\":$VALUE$,\"u\":$UNIT$}") << Rows{} << true
                                      << ok;
        // The time matters only when the timer is on, so an empty one is fine here and refused in
        // the rows below.
        QTest::newRow("timer off, no time") << p("t", "Int", "1", "0", "$VALUE$", "N", "") << Rows{} << true << ok;
        QTest::newRow("timer 0") << p("t", "Int", "1", "0", "$VALUE$", "Y", "0") << Rows{} << true << error(1, 2189);
        QTest::newRow("timer empty") << p("t", "Int", "1", "0", "$VALUE$", "Y", "") << Rows{} << true
                                     << error(1, 2189);
        // " y " counts as on, which makes the empty time an error.
        QTest::newRow("timer flag with blanks") << p("t", "Int", "1", "0", "$VALUE$", " y ", "") << Rows{} << true
                                                << error(1, 2189);
        // The largest time accepted; one more, in the next row, is refused.
        QTest::newRow("timer 999999999") << p("t", "Int", "1", "0", "$VALUE$", "Y", "999999999") << Rows{} << true
                                         << ok;
        QTest::newRow("timer 1000000000") << p("t", "Int", "1", "0", "$VALUE$", "Y", "1000000000") << Rows{}
                                          << true << error(1, 2189);
        // Dimension and position are both wrong; the dimension is reported, so it is checked
        // first.
        QTest::newRow("dimension before position") << p("t", "Int", "3", "99") << Rows{} << true << error(1, 2153);
        // The subscribe page follows the same rules with texts of its own, each 5 higher than its
        // publish counterpart: 2157 for a missing type against 2152, up to 2161 for the position
        // against 2156.
        QTest::newRow("subscribe: no data type") << Rows{} << s("t", "", "1", "0") << true << error(1, 2157);
        QTest::newRow("subscribe: int of 3") << Rows{} << s("t", "Int", "3", "0") << true << error(1, 2158);
        QTest::newRow("subscribe: float of 2") << Rows{} << s("t", "Float", "2", "0") << true << error(1, 2159);
        QTest::newRow("subscribe: string of 0") << Rows{} << s("t", "String", "0", "0") << true << error(1, 2160);
        QTest::newRow("subscribe: last output byte") << Rows{} << s("t", "Int", "1", "3") << true << ok;
        QTest::newRow("subscribe: beyond the output bytes") << Rows{} << s("t", "Int", "1", "4") << true
                                                            << error(1, 2161, "3");
        QTest::newRow("subscribe: three dollars") << Rows{} << s("t", "Int", "1", "0", "$$$") << true
                                                  << error(1, 2180);
        // Both pages have an error; the one on the publish page is reported.
        QTest::newRow("publish page first") << p("t", "Int", "3", "0") << s("t", "", "1", "0") << true
                                            << error(1, 2153);
        // A blank topic ends its page, so the incomplete rows below it are not checked. On the
        // subscribe page the very first topic is empty, which leaves nothing to check.
        QTest::newRow("rows after an empty topic")
            << Rows{publication("a", "Int", "1", "0"), publication(" ", "Int", "1", "0"),
                    publication("c", "", "", "")}
            << Rows{subscription("", "", "", ""), subscription("b", "", "", "")} << true << ok;
        // Position 10 fails in the second row, and the message carries that row's number.
        QTest::newRow("second row") << Rows{publication("a", "Int", "1", "0"), publication("b", "Int", "1", "10")}
                                    << Rows{} << true << error(2, 2156, "9");
    }
    void check()
    {
        QFETCH(Rows, publish);
        QFETCH(Rows, subscribe);
        QFETCH(bool, withSlave);
        QFETCH(QString, expected);
        TableData data;
        data.groups = {publish, subscribe};
        const auto e = checkTable(mqttTopicsSpec(), data, context(withSlave));
        QCOMPARE(e ? e->message() : QStringLiteral("OK"), expected);
    }

    // The overview reads the stored file: a missing OnChange, OnCMD or OnTimer
    // reads "N", any other missing attribute an empty cell.
    void missingAttributes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("MQTT_Set_Topic.xml");
        QVERIFY(xmlio::writeFileAtomically(
            path, "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a/b\" ID_PROFIBUS=\"4\"/></MQTT_Publish>"
                  "<MQTT_Subscribe><row Topic=\"c\"/></MQTT_Subscribe></MQTT_Set_Topic>"));
        const ReadTable read = readTable(mqttTopicsSpec(), config::Configuration(dir.path(), 15));
        QVERIFY(read.ok());
        const QStringList p = read.data.groups[0].value(0);
        QCOMPARE(p[pub::OnChange], QStringLiteral("N"));
        QCOMPARE(p[pub::OnCMD], QStringLiteral("N"));
        QCOMPARE(p[pub::OnTimer], QStringLiteral("N"));
        QCOMPARE(p[pub::Retained], QString());
        QCOMPARE(p[pub::Time], QString());
        QCOMPARE(p[pub::Slave], QStringLiteral("4"));
        QCOMPARE(read.data.groups[1].value(0)[sub::Template], QString());
    }

    // The columns the editor does not show travel unchanged with the rows.
    void carriedColumns()
    {
        Device d;
        d.ID = 3;
        TMQTT_Publish p;
        p.Topic = "plant/temp";
        // This address and the input template below belong to columns the editor hides, so the
        // user would not notice their loss; the comparison of the lists does.
        p.IP_Address = "10.0.0.9";
        p.Input_Template = "in";
        p.OnTimer = "Y";
        p.Time = "500";
        TMQTT_Subscribe s;
        s.Topic = "plant/cmd";
        s.Retained = "Y";
        s.Port = "1883";
        s.Type_ = "2";
        s.IP_Address = "10.0.0.8";
        d.MQTT_Publish_List = {p};
        // The same subscription twice: the rows must keep duplicates and not merge them.
        d.MQTT_Subscribe_List = {s, s};
        const TableSpec& spec = mqttTopicsSpec();
        const TableData data = listfiles::slaveRows(spec, d);
        QCOMPARE(data.groups.size(), 2);
        QCOMPARE(data.groups[1].size(), 2);
        // A fresh device, so the lists compared below can have come only from the rows.
        Device back;
        listfiles::setSlaveRows(spec, back, data);
        QCOMPARE(back.MQTT_Publish_List, d.MQTT_Publish_List);
        QCOMPARE(back.MQTT_Subscribe_List, d.MQTT_Subscribe_List);
        for (int c : {int(pub::IPAddress), int(pub::InputTemplate)})
            QVERIFY(spec.groups[0].columns[c].hidden);
        // Hidden columns keep their place in the row, which is how their values travel through the
        // editor.
        for (int c : {int(sub::Retained), int(sub::IPAddress), int(sub::Port), int(sub::EthType),
                      int(sub::InputTemplate)})
            QVERIFY(spec.groups[1].columns[c].hidden);
        // Retained is the contrast: hidden on the subscribe page, shown on the publish page.
        QVERIFY(!spec.groups[0].columns[pub::Retained].hidden);
    }

    void dataTypeCodes()
    {
        QCOMPARE(mqtt::dataTypeCode(" string "), mqtt::kString);
        QCOMPARE(mqtt::dataTypeCode("int"), mqtt::kInt);
        QCOMPARE(mqtt::dataTypeCode("Float"), mqtt::kFloat);
        QCOMPARE(mqtt::dataTypeCode("BASE64"), mqtt::kBase64);
        // An unknown type gets the String code, the opposite of the IEC 61850 table, where it
        // becomes an integer.
        QCOMPARE(mqtt::dataTypeCode("other"), mqtt::kString);
    }
};

QTEST_GUILESS_MAIN(TestMqttTopics)
#include "tst_mqtttopics.moc"
