/*
 * Checks what the application derives from a converter type number and from a step: the rows of
 * buttons, their captions, and the titles and file names in the catalogue. Layouts are flattened
 * to one line of text by describe() and compared per type. Captions and labels come partly from
 * the LangText table, which the tests share. It is filled with the default texts before the first
 * test, and the test that loads other texts puts the defaults back, so the tests after it see
 * defaults again.
 */
#include <QtTest>

#include "app/catalogue.h"
#include "app/langtext.h"
#include "app/steps.h"

namespace {

// Short names of the buttons, so each type's layout reads as one line.
QString shortName(Step s)
{
    // There is no default label, so a compiler that checks enum switches can point out a step
    // added later without a short name. Such a step would yield an empty name and show up in a
    // layout as, for example, "New+".
    switch (s) {
    case Step::NewConfiguration: return QStringLiteral("New");
    case Step::OpenConfiguration: return QStringLiteral("Open");
    case Step::SetCommunication: return QStringLiteral("Comm");
    case Step::PingDevice: return QStringLiteral("Ping");
    case Step::ProfibusNetwork: return QStringLiteral("Net");
    case Step::DefineOffset: return QStringLiteral("Offset");
    case Step::ProfinetXml: return QStringLiteral("Pnxml");
    case Step::BacnetAccess: return QStringLiteral("BacAcc");
    case Step::SetBdtAccess: return QStringLiteral("Bdt");
    case Step::BacnetObjectMap: return QStringLiteral("BacMap");
    case Step::SetBacnetAccess: return QStringLiteral("BacClient");
    case Step::Iec61850Access: return QStringLiteral("Iec");
    case Step::TlsKnownCertificates: return QStringLiteral("Tls");
    case Step::MqttSetTopic: return QStringLiteral("Mqtt");
    case Step::UpdateDevice: return QStringLiteral("Update");
    }
    return {};
}

// Joins the buttons of a row with "+" and the rows with " | ", so a failed comparison shows the
// whole layout at once. Two rows holding New, Open and Net become "New+Open | Net"; an empty list
// gives an empty string.
QString describe(const QList<StepRow>& rows)
{
    QStringList out;
    int expected = 1;
    for (const StepRow& r : rows) {
        // Rows must be numbered 1, 2, 3 without gaps. The text returned here matches no expected
        // layout, so a numbering error fails the same comparison as a wrong button.
        if (r.number != expected++)
            return QStringLiteral("bad numbering");
        QStringList names;
        for (Step s : r.buttons)
            names.append(shortName(s));
        out.append(names.join(QLatin1Char('+')));
    }
    return out.join(QStringLiteral(" | "));
}

}  // namespace

class TestSteps : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests; captions() reads its expected texts from the table filled here.
    void initTestCase() { LangText::fillDefaults(); }

    void layout_data()
    {
        // One row per type, 0 to 15. Types 0 to 9 offer Ping beside Comm and types 10 to 15 do
        // not; what differs otherwise is the steps between Net and Update.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("layout");
        const QString basicPing = QStringLiteral("New+Open | Comm+Ping | Net | Update");
        const QString basic = QStringLiteral("New+Open | Comm | Net | Update");
        QTest::newRow("0") << 0 << basicPing;
        QTest::newRow("1") << 1 << basicPing;
        QTest::newRow("2") << 2 << basicPing;
        QTest::newRow("3") << 3 << basicPing;
        QTest::newRow("4") << 4 << "New+Open | Comm+Ping | Net | Offset | Update";
        QTest::newRow("5") << 5 << "New+Open | Comm+Ping | Net | Offset | Update";
        QTest::newRow("6") << 6 << "New+Open | Comm+Ping | Net | Pnxml | Update";
        QTest::newRow("7") << 7 << "New+Open | Comm+Ping | Net | BacAcc | Bdt | BacMap | Update";
        QTest::newRow("8") << 8 << basicPing;
        QTest::newRow("9") << 9 << "New+Open | Comm+Ping | Net | BacClient | Update";
        QTest::newRow("10") << 10 << "New+Open | Comm | Net | Offset | Update";
        QTest::newRow("11") << 11 << basic;
        QTest::newRow("12") << 12 << basic;
        QTest::newRow("13") << 13 << basic;
        QTest::newRow("14") << 14 << "New+Open | Comm | Net | Iec | Tls | Update";
        QTest::newRow("15") << 15 << "New+Open | Comm | Net | Mqtt | Update";
    }
    void layout()
    {
        QFETCH(int, type);
        QFETCH(QString, layout);
        QCOMPARE(describe(stepLayout(type)), layout);
    }

    void captions_data()
    {
        // The step travels as an int and is cast back in captions(). An index of -1 marks a
        // caption that is not in the language table; only then does the fixed column count.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("new") << int(Step::NewConfiguration) << 11 << "";
        QTest::newRow("ping") << int(Step::PingDevice) << 14 << "";
        QTest::newRow("update") << int(Step::UpdateDevice) << 17 << "";
        QTest::newRow("object map") << int(Step::BacnetObjectMap) << 711 << "";
        QTest::newRow("offset") << int(Step::DefineOffset) << 874 << "";
        QTest::newRow("bdt") << int(Step::SetBdtAccess) << 1103 << "";
        QTest::newRow("iec") << int(Step::Iec61850Access) << 1104 << "";
        QTest::newRow("tls") << int(Step::TlsKnownCertificates) << 1105 << "";
        QTest::newRow("bacnet access") << int(Step::BacnetAccess) << -1 << "BACnet Access";
        QTest::newRow("bacnet client") << int(Step::SetBacnetAccess) << -1 << "Set BACnet Access";
        QTest::newRow("mqtt") << int(Step::MqttSetTopic) << -1 << "MQTT Set Topic";
    }
    void captions()
    {
        QFETCH(int, step);
        QFETCH(int, index);
        QFETCH(QString, fixed);
        QCOMPARE(stepCaptionIndex(Step(step)), index);
        // The expected text is looked up by the same index, so the test follows the table's
        // wording and checks just the link between step and entry.
        QCOMPARE(stepCaption(Step(step)), index >= 0 ? LT(index) : fixed);
    }

    void stepLabels()
    {
        // Label 0 takes its text from STR2 and label 5 from STR7, so the string number is the step
        // number plus 2.
        LangText::applyLines(QStringLiteral("STR2 = Anfang\nSTR7 = Schritt 5"));
        QCOMPARE(stepLabelText(0), QStringLiteral("Anfang"));
        QCOMPARE(stepLabelText(5), QStringLiteral("Schritt 5"));
        QCOMPARE(stepLabelText(6), QStringLiteral("Step 6"));  // never translated
        QCOMPARE(stepLabelText(7), QStringLiteral("Step 7"));
        LangText::fillDefaults();
    }

    void catalogueTexts()
    {
        // The double blanks after the hyphen and the slash belong to the expected text. Their
        // places vary: in the about text of type 13 they stand before the slash.
        QCOMPARE(windowTitle(0), QStringLiteral("Velmoratec - Configurator CF31100 -  PROFIBUS Master /  Modbus Slave"));
        QCOMPARE(windowTitle(14),
                 QStringLiteral("Velmoratec - Configurator CF32500 -  IEC61850 Server /  PROFIBUS Master"));
        QCOMPARE(applicationTitle(), QStringLiteral("Firmware Pragmor"));
        QCOMPARE(QString::fromLatin1(converterInfo(10).description),
                 QStringLiteral("PROFIBUS Master /  DeviceNet Slave - Converter"));
        QCOMPARE(QString::fromLatin1(converterInfo(13).aboutDescription),
                 QStringLiteral("CANopen  / PROFIBUS Master - Converter"));
        QCOMPARE(settingsFileName(1), QStringLiteral("Pragmor_PROFIm2Modbus-s.xml"));
        QCOMPARE(settingsFileName(2), QStringLiteral("Pragmor_PROFIm2Eth.xml"));
    }
};

// The test class is defined in this .cpp, so moc's output has to be included after it; without
// that the meta-object would be missing at link time.
QTEST_MAIN(TestSteps)
#include "tst_steps.moc"
