// The two communication editors on screen: groups per type, the octet-entry
// chains, lower-casing, masking, and what OK and Cancel write.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "screenshot.h"
#include "shownwindow.h"
#include "configfolder.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "params/pargen.h"
#include "ui/app/reopen.h"
#include "ui/app/stepactions.h"
#include "ui/params/tfpargen.h"
#include "ui/params/tfpargen2.h"
#include "xml/xmldoc.h"

using G = pargen::Group;
// Qt Test keeps column values in its meta-type system, so groupsPerType needs this declaration to
// pass a list of groups. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<pargen::Group>)

namespace {

// The configuration folder PROJECTS/conf below a temporary AppDir.
const ConfigFolderPlace kInProjects{.folder = QStringLiteral("PROJECTS/conf"), .fixedFolders = true};

QLineEdit* edit(QWidget* w)
{
    // Gives null for a widget of another kind, so callers pass only fields that are line edits.
    return qobject_cast<QLineEdit*>(w);
}

void typeInto(QWidget* w, const QString& text)
{
    // Sends key events to the given widget, whether or not it has the focus, so the dialog's key
    // handling runs. Tests that want to place a value past that handling use setText.
    QTest::keyClicks(w, text);
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void groupsPerType_data();
    void groupsPerType();
    void bacnetTypeRearranges();
    void octetChain();
    void lowerCaseAndLength();
    void passwordsMasked();
    void tlsFieldsFollowEnable();
    void cancelAsksOnlyAfterEdit();
    void failingCheckWritesNothing();
    void okWritesTheFile();
    void writeErrorKeepsDialogOpen();
    void mqttVisibilityAndKeptValues();
    void mqttCancelAndChecks();
    void tlsMaterialWarnedOnOk();
    void setCommunicationStep();
    void hiddenFieldNamesItsGroup_data();
    void hiddenFieldNamesItsGroup();
    void wheelNeedsFocus();
    void reopenKeepsLayout();
    void editorsShownWhole();
};

void TestDialogs::initTestCase()
{
    // Every text unique, so a shown message names its index.
    LangText::fillDefaults();
    // LT(83), for example, becomes the number 83 in angle brackets, so two different messages
    // cannot be mistaken for each other.
    for (int i = 0; i < LangText::kSize; ++i)
        LangText::set(i, QStringLiteral("<%1>").arg(i));
}

void TestDialogs::groupsPerType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<G>>("groups");
    QTest::newRow("0") << 0 << QList<G>{G::Profibus, G::ModbusSlave, G::ProgramPort};
    QTest::newRow("1") << 1 << QList<G>{G::Profibus, G::ModbusTcp};
    QTest::newRow("2") << 2 << QList<G>{G::Profibus, G::Ethernet};
    QTest::newRow("3") << 3 << QList<G>{G::Profibus, G::Ethernet};
    QTest::newRow("4") << 4 << QList<G>{G::Profibus, G::EthernetIp};
    QTest::newRow("5") << 5 << QList<G>{G::Profibus, G::DeviceNet, G::ProgramPort};
    QTest::newRow("6") << 6 << QList<G>{G::Profibus, G::Profinet};
    // Without a stored file the BACnet type starts as IP, so no MS/TP group is expected for types
    // 7 and 9; bacnetTypeRearranges covers the other choice.
    QTest::newRow("7") << 7 << QList<G>{G::Profibus, G::BacnetType, G::BacnetIp};
    QTest::newRow("8") << 8 << QList<G>{G::Profibus, G::CANopen, G::ProgramPort};
    QTest::newRow("9") << 9 << QList<G>{G::Profibus, G::BacnetType, G::BacnetClientIp};
    QTest::newRow("10") << 10 << QList<G>{G::Profibus, G::DeviceNet};
    QTest::newRow("11") << 11 << QList<G>{G::Profibus, G::CAN, G::ProgramPort};
    QTest::newRow("12") << 12 << QList<G>{G::Profibus, G::CAN};
    QTest::newRow("13") << 13 << QList<G>{G::Profibus, G::CANopen};
    // The list ends at 14 because type 15 is edited in TFParGen2, which has tests of its own.
    QTest::newRow("14") << 14 << QList<G>{G::Profibus, G::Iec61850, G::TlsServer, G::Ntp};
}

void TestDialogs::groupsPerType()
{
    QFETCH(int, type);
    QFETCH(QList<G>, groups);
    ConfigFolder fx(type, kInProjects);
    TFpargen dlg(fx.state());
    dlg.loadValues();
    dlg.show();
    QCOMPARE(dlg.shownGroups(), groups);
    // On screen in that order, top to bottom; nothing else shown.
    int lastY = -1;
    for (G g : groups) {
        QGroupBox* box = dlg.groupBox(g);
        QVERIFY(box && box->isVisible());
        QVERIFY(box->y() > lastY);
        lastY = box->y();
    }
    for (G g : {G::ModbusSlave, G::ModbusTcp, G::Ethernet, G::EthernetIp, G::DeviceNet, G::Profinet, G::BacnetMstp,
                G::BacnetClientMstp, G::CANopen, G::CAN, G::ProgramPort, G::Iec61850})
        if (!groups.contains(g) && dlg.groupBox(g))
            QVERIFY(!dlg.groupBox(g)->isVisible());
    // The group captions come from the text table.
    QCOMPARE(dlg.groupBox(G::Profibus)->title(), LT(37));
    QCOMPARE(dlg.windowTitle(), LT(35));
}

void TestDialogs::bacnetTypeRearranges()
{
    for (int type : {7, 9}) {
        ConfigFolder fx(type, kInProjects);
        const char* key = type == 7 ? "BACnet_Type" : "BACnet_Master_Type";
        fx.writeFile("pargen.xml", QByteArray("<Par_Gen><") + key + ">1</" + key + "></Par_Gen>");
        TFpargen dlg(fx.state());
        dlg.loadValues();
        dlg.show();
        const G ip = type == 7 ? G::BacnetIp : G::BacnetClientIp;
        const G mstp = type == 7 ? G::BacnetMstp : G::BacnetClientMstp;
        QCOMPARE(dlg.shownGroups(), (QList<G>{G::Profibus, G::BacnetType, mstp, ip}));
        // The IP group under MS/TP: retitled, address, mask and gateway only.
        QCOMPARE(dlg.groupBox(ip)->title(), type == 7 ? LT(48) : QString(" Ethernet Update "));
        QVERIFY(!dlg.field("Eth_PORT")->isVisible());
        QVERIFY(dlg.field("Eth_GAT4")->isVisible());
        QVERIFY(!dlg.Is_Change());

        auto* combo = qobject_cast<QComboBox*>(dlg.field(key));
        QVERIFY(combo);
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        QCOMPARE(dlg.shownGroups(), (QList<G>{G::Profibus, G::BacnetType, ip}));
        QVERIFY(dlg.field("Eth_PORT")->isVisible());
        QVERIFY(dlg.Is_Change());
    }
}

void TestDialogs::octetChain()
{
    ConfigFolder fx(1, kInProjects);
    TFpargen dlg(fx.state());
    dlg.loadValues();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QLineEdit* ip1 = edit(dlg.field("Eth_IP1"));
    QLineEdit* ip2 = edit(dlg.field("Eth_IP2"));
    ip1->clear();
    ip2->clear();
    ip1->setFocus();
    typeInto(ip1, "192.");
    QCOMPARE(QApplication::focusWidget(), ip2);
    typeInto(QApplication::focusWidget(), "168");
    QCOMPARE(ip1->text(), QString("192"));
    QCOMPARE(ip2->text(), QString("168"));
    // No digit filter: other keys go in unchanged.
    typeInto(ip2, "x");
    QCOMPARE(ip2->text(), QString("168x"));

    // IP 4 leads to mask 1, mask 4 to gateway 1; in gateway 4 the full stop is swallowed.
    typeInto(dlg.field("Eth_IP4"), ".");
    QCOMPARE(QApplication::focusWidget(), dlg.field("Eth_SM1"));
    typeInto(dlg.field("Eth_SM4"), ".");
    QCOMPARE(QApplication::focusWidget(), dlg.field("Eth_GAT1"));
    QLineEdit* gat4 = edit(dlg.field("Eth_GAT4"));
    gat4->setFocus();
    gat4->setText("1");
    gat4->setCursorPosition(1);
    typeInto(gat4, ".");
    QCOMPARE(gat4->text(), QString("1"));
    QCOMPARE(QApplication::focusWidget(), gat4);

    // Types 2 and 3: gateway 4 leads to the companion address.
    ConfigFolder fx2(2, kInProjects);
    TFpargen dlg2(fx2.state());
    dlg2.loadValues();
    dlg2.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg2));
    typeInto(dlg2.field("Eth_GAT4"), ".");
    QCOMPARE(QApplication::focusWidget(), dlg2.field("Eth_IP1_Dest"));
}

void TestDialogs::lowerCaseAndLength()
{
    ConfigFolder fx6(6, kInProjects);
    TFpargen dlg6(fx6.state());
    dlg6.loadValues();
    QLineEdit* station = edit(dlg6.field("Profinet_Name_Of_Station"));
    station->clear();
    typeInto(station, "My-Device");
    QCOMPARE(station->text(), QString("my-device"));

    ConfigFolder fx7(7, kInProjects);
    TFpargen dlg7(fx7.state());
    dlg7.loadValues();
    QLineEdit* name = edit(dlg7.field("BACnet_Ser_NAME_STA"));
    name->clear();
    typeInto(name, "ABCDEFGHIJKLMNOPQRST");
    QCOMPARE(name->text(), QString("abcdefghijklmno"));
    // Only typed letters change: a stored upper-case name is shown as stored.
    ConfigFolder fx(6, kInProjects);
    fx.writeFile("pargen.xml", "<Par_Gen><Profinet_Name_Of_Station>Plant-A</Profinet_Name_Of_Station></Par_Gen>");
    TFpargen dlg(fx.state());
    dlg.loadValues();
    QCOMPARE(edit(dlg.field("Profinet_Name_Of_Station"))->text(), QString("Plant-A"));
}

void TestDialogs::passwordsMasked()
{
    ConfigFolder fx14(14, kInProjects);
    TFpargen dlg(fx14.state());
    for (const char* key : {"IEC61850_Server_Password", "TLS_Server_Key_Password"})
        QCOMPARE(edit(dlg.field(key))->echoMode(), QLineEdit::Password);
    ConfigFolder fx15(15, kInProjects);
    TFParGen2 dlg2(fx15.state());
    for (const char* key : {"MQTT_Password", "TLS_Client_Auth_Key_Password"})
        QCOMPARE(edit(dlg2.field(key))->echoMode(), QLineEdit::Password);
}

void TestDialogs::tlsFieldsFollowEnable()
{
    ConfigFolder fx(14, kInProjects);
    TFpargen dlg(fx.state());
    dlg.loadValues();
    dlg.show();
    QVERIFY(!dlg.field("TLS_Server_Key")->isVisible());
    QVERIFY(!dlg.field("TLS_Server_Enable_Known_Cert")->isVisible());
    auto* enable = qobject_cast<QCheckBox*>(dlg.field("TLS_Server_Enable"));
    enable->click();
    QVERIFY(enable->isChecked());
    QVERIFY(dlg.field("TLS_Server_Key")->isVisible());
    QVERIFY(dlg.field("TLS_Server_Root_Certificate")->isVisible());
    QVERIFY(dlg.Is_Change());
}

void TestDialogs::cancelAsksOnlyAfterEdit()
{
    ConfigFolder fx(0, kInProjects);
    TFpargen dlg(fx.state());
    ScriptedPrompter prompter;
    dlg.setPrompter(&prompter);

    dlg.loadValues();
    dlg.show();
    dlg.cancelButton()->click();
    QVERIFY(prompter.shown.isEmpty());
    QVERIFY(!dlg.isVisible());

    dlg.loadValues();
    dlg.show();
    typeInto(dlg.field("Profi_ID"), "3");
    prompter.answers = {Answer::No};
    dlg.cancelButton()->click();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.lastKind(), QString("yesNo"));
    QCOMPARE(prompter.lastText(), LT(971));
    QVERIFY(dlg.isVisible());
    prompter.answers = {Answer::Yes};
    dlg.cancelButton()->click();
    QVERIFY(!dlg.isVisible());
    QVERIFY(!QFile::exists(fx.files().pargen));
}

void TestDialogs::failingCheckWritesNothing()
{
    ConfigFolder fx(1, kInProjects);
    const QByteArray before = pargen::toBytes(1, pargen::defaults(1, true));
    fx.writeFile("pargen.xml", before);
    TFpargen dlg(fx.state());
    ScriptedPrompter prompter;
    dlg.setPrompter(&prompter);
    dlg.loadValues();
    dlg.show();
    QLineEdit* port = edit(dlg.field("Eth_PORT"));
    port->clear();
    typeInto(port, "10000");
    dlg.okButton()->click();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.lastKind(), QString("error"));
    QCOMPARE(prompter.lastText(), LT(83));
    QVERIFY(dlg.isVisible());
    QCOMPARE(port->text(), QString("10000"));
    QCOMPARE(fx.readFile("pargen.xml"), before);
}

void TestDialogs::okWritesTheFile()
{
    ConfigFolder fx(7, kInProjects);
    TFpargen dlg(fx.state());
    ScriptedPrompter prompter;
    dlg.setPrompter(&prompter);
    dlg.loadValues();
    dlg.show();
    auto* combo = qobject_cast<QComboBox*>(dlg.field("BACnet_Type"));
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    qobject_cast<QCheckBox*>(dlg.field("BACnet_Ser_Desc_Chars_Limit"))->click();
    QLineEdit* id = edit(dlg.field("Profi_ID"));
    id->clear();
    typeInto(id, "33");
    dlg.okButton()->click();
    QVERIFY(prompter.shown.isEmpty());
    QVERIFY(!dlg.isVisible());

    pargen::Values expected = pargen::defaults(7, true);
    expected.set("Profi_ID", "33");
    expected.set("BACnet_Type", "1");
    expected.setFlag("BACnet_Ser_Desc_Chars_Limit", true);
    QCOMPARE(fx.readFile("pargen.xml"), pargen::toBytes(7, expected));
}

void TestDialogs::writeErrorKeepsDialogOpen()
{
    ConfigFolder fx(12, kInProjects);
    fx.state().setConfigDir(QDir(fx.state().projectsDir()).filePath("gone/away"));
    TFpargen dlg(fx.state());
    ScriptedPrompter prompter;
    dlg.setPrompter(&prompter);
    dlg.loadValues();
    dlg.show();
    dlg.okButton()->click();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.lastKind(), QString("error"));
    QVERIFY(prompter.lastText().contains("pargen.xml"));
    QVERIFY(dlg.isVisible());
}

void TestDialogs::mqttVisibilityAndKeptValues()
{
    ConfigFolder fx(15, kInProjects);
    pargen::Values stored = pargen::defaults(15, true);
    stored.setFlag("MQTT_WillFlag", true);
    stored.set("MQTT_Will_Topic_Name", "plant/will");
    stored.set("MQTT_Will_Message", "gone");
    stored.set("MQTT_ASync_Send_Time", "42");
    stored.set("TLS_Server_Auth_Certificate", "-----BEGIN CERTIFICATE-----\nAAA\n-----END CERTIFICATE-----");
    fx.writeFile("pargen.xml", pargen::toBytes(15, stored));

    TFParGen2 dlg(fx.state());
    ScriptedPrompter prompter;
    dlg.setPrompter(&prompter);
    dlg.loadValues();
    dlg.show();
    for (const char* key : {"MQTT_Will_Topic_Name", "MQTT_Will_Message", "MQTT_Will_Retained", "MQTT_Will_QoS"})
        QVERIFY2(dlg.rowShown(key), key);
    QVERIFY(!dlg.field("MQTT_ASync_Send_Time"));
    QVERIFY(!dlg.rowShown("TLS_En_Server_Auth"));
    QVERIFY(dlg.rowShown("TLS_Enable"));

    // Collapsing a panel or scrolling is no edit.
    dlg.panelHeader(2)->click();
    dlg.panelHeader(2)->click();
    QVERIFY(!dlg.Is_Change());

    qobject_cast<QCheckBox*>(dlg.field("MQTT_WillFlag"))->click();
    QVERIFY(!dlg.rowShown("MQTT_Will_Topic_Name"));
    QVERIFY(dlg.rowShown("MQTT_Username"));
    qobject_cast<QCheckBox*>(dlg.field("TLS_Enable"))->click();
    QVERIFY(dlg.rowShown("TLS_En_Server_Auth"));
    QVERIFY(dlg.rowShown("TLS_En_Client_Auth"));
    QVERIFY(!dlg.rowShown("TLS_Server_Auth_Certificate"));
    qobject_cast<QCheckBox*>(dlg.field("TLS_En_Client_Auth"))->click();
    QVERIFY(dlg.rowShown("TLS_Client_Auth_Key"));
    qobject_cast<QCheckBox*>(dlg.field("TLS_Enable"))->click();
    QVERIFY(!dlg.rowShown("TLS_Client_Auth_Key"));

    // A gateway octet of 300 passes while the gateway is unused.
    edit(dlg.field("Ethernet_GAT1"))->setText("300");
    dlg.okButton()->click();
    QVERIFY(prompter.shown.isEmpty());
    QVERIFY(!dlg.isVisible());
    stored.setFlag("MQTT_WillFlag", false);
    stored.setFlag("TLS_En_Client_Auth", true);
    stored.set("Ethernet_GAT1", "300");
    QCOMPARE(fx.readFile("pargen.xml"), pargen::toBytes(15, stored));
}

void TestDialogs::mqttCancelAndChecks()
{
    ConfigFolder fx(15, kInProjects);
    TFParGen2 dlg(fx.state());
    ScriptedPrompter prompter;
    dlg.setPrompter(&prompter);
    dlg.loadValues();
    dlg.show();
    qobject_cast<QCheckBox*>(dlg.field("Ethernet_EN_GAT"))->click();
    edit(dlg.field("Ethernet_GAT1"))->setText("300");
    dlg.okButton()->click();
    QCOMPARE(prompter.lastText(), LT(1794));
    QVERIFY(!QFile::exists(fx.files().pargen));
    prompter.answers = {Answer::No};
    dlg.cancelButton()->click();
    QCOMPARE(prompter.lastText(), LT(1805));
    QVERIFY(dlg.isVisible());
    prompter.answers = {Answer::Yes};
    dlg.cancelButton()->click();
    QVERIFY(!dlg.isVisible());
    QVERIFY(!QFile::exists(fx.files().pargen));
}

// TLS material that cannot work is saved with a warning, in both editors.
void TestDialogs::tlsMaterialWarnedOnOk()
{
    ConfigFolder fx(15, kInProjects);
    pargen::Values stored = pargen::defaults(15, true);
    stored.setFlag("TLS_Enable", true);
    stored.setFlag("TLS_En_Server_Auth", true);
    stored.set("TLS_Server_Auth_Certificate", "this is not a certificate");
    fx.writeFile("pargen.xml", pargen::toBytes(15, stored));
    TFParGen2 dlg(fx.state());
    ScriptedPrompter prompter;
    dlg.setPrompter(&prompter);
    dlg.loadValues();
    dlg.show();
    edit(dlg.field("MQTT_Client_ID"))->setText("plant-7");
    dlg.okButton()->click();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.lastKind(), QString("warning"));
    QCOMPARE(prompter.lastText(), LT(1909).arg(LT(1770).trimmed()));
    QVERIFY(!dlg.isVisible());
    stored.set("MQTT_Client_ID", "plant-7");
    QCOMPARE(fx.readFile("pargen.xml"), pargen::toBytes(15, stored));

    ConfigFolder fx14(14, kInProjects);
    TFpargen dlg14(fx14.state());
    ScriptedPrompter prompter14;
    dlg14.setPrompter(&prompter14);
    dlg14.loadValues();
    dlg14.show();
    qobject_cast<QCheckBox*>(dlg14.field("TLS_Server_Enable"))->click();
    dlg14.okButton()->click();
    QCOMPARE(prompter14.shown.size(), 1);
    QCOMPARE(prompter14.lastText(), LT(1908).arg(LT(1111).trimmed()) + "\n" + LT(1908).arg(LT(1113).trimmed()) +
                                        "\n" + LT(1908).arg(LT(1114).trimmed()));
    QVERIFY(!dlg14.isVisible());
    QVERIFY(QFile::exists(fx14.files().pargen));
}

// The main window's "Set Communication" opens the editor of the type, loaded
// from the open configuration.
void TestDialogs::setCommunicationStep()
{
    for (int type : {0, 9, 15}) {
        ConfigFolder fx(type, kInProjects);
        fx.writeFile("pargen.xml", "<Par_Gen><Profi_ID>44</Profi_ID></Par_Gen>");
        QWidget window;
        ScriptedPrompter prompter;
        StepContext ctx{fx.state(), &window, prompter, {}};
        QString opened;
        QString id;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            opened = QString::fromLatin1(modal->metaObject()->className());
            if (auto* d = qobject_cast<TFpargen*>(modal))
                id = edit(d->field("Profi_ID"))->text();
            if (auto* d = qobject_cast<TFParGen2*>(modal))
                id = edit(d->field("Profi_ID"))->text();
            qobject_cast<QDialog*>(modal)->reject();
        });
        runStep(Step::SetCommunication, ctx);
        QCOMPARE(opened, QString(type == 15 ? "TFParGen2" : "TFpargen"));
        QCOMPARE(id, QString("44"));
        QVERIFY(prompter.shown.isEmpty());
    }
}

// The BACnet types check the fields of both variants; a failing field that is
// not on screen is named with the BACnet type that shows it.
void TestDialogs::hiddenFieldNamesItsGroup_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("bacnetType");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("hint");
    // The hint follows the plain message after an empty line. Each text names the BACnet type that
    // has to be chosen, so the rows with IP chosen expect the MS/TP hint and the other way round.
    const QString mstp = "\n\nThis field belongs to \"BACnet MS/TP\": choose \"BACnet MS/TP\" as BACnet Type to see it.";
    const QString ip = "\n\nThis field belongs to \"BACnet/IP\": choose \"BACnet/IP\" as BACnet Type to see it.";
    QTest::newRow("type 7, IP chosen, MAC address") << 7 << 0 << "BACnet_Ser_ID" << "200" << 1098 << mstp;
    QTest::newRow("type 7, IP chosen, network") << 7 << 0 << "BACnet_Ser_Network" << "0" << 1102 << mstp;
    QTest::newRow("type 7, MS/TP chosen, identifier") << 7 << 1 << "BACnet_Device_Identifier" << "70000" << 406
                                                      << ip;
    // The control case: the same field, value and message as in the first row, but the field is on
    // screen and no hint may follow.
    QTest::newRow("type 7, on screen") << 7 << 1 << "BACnet_Ser_ID" << "200" << 1098 << "";
    QTest::newRow("type 9, IP chosen, MAC address") << 9 << 0 << "BACnet_Master_Ser_ID" << "200" << 1098 << mstp;
    QTest::newRow("type 9, MS/TP chosen, instance") << 9 << 1 << "BACnet_Master_Device_Instance" << "-1" << 1101
                                                    << ip;
}

void TestDialogs::hiddenFieldNamesItsGroup()
{
    QFETCH(int, type);
    QFETCH(int, bacnetType);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, message);
    QFETCH(QString, hint);
    ConfigFolder fx(type, kInProjects);
    pargen::Values v = pargen::defaults(type, true);
    v.set(type == 7 ? "BACnet_Type" : "BACnet_Master_Type", QString::number(bacnetType));
    fx.writeFile("pargen.xml", pargen::toBytes(type, v));
    TFpargen dlg(fx.state());
    ScriptedPrompter prompter;
    dlg.setPrompter(&prompter);
    dlg.loadValues();
    dlg.show();
    edit(dlg.field(field))->setText(value);
    QCOMPARE(dlg.field(field)->isVisible(), hint.isEmpty());
    dlg.okButton()->click();
    QCOMPARE(prompter.lastKind(), QString("error"));
    QCOMPARE(prompter.lastText(), LT(message) + hint);
    QVERIFY(dlg.isVisible());
}

// The wheel over a list of the scrolling MQTT form scrolls the form; it
// changes the list only while the list has the focus.
void TestDialogs::wheelNeedsFocus()
{
    ConfigFolder fx(15, kInProjects);
    TFParGen2 dlg(fx.state());
    dlg.loadValues();
    dlg.resize(dlg.width(), 400);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* combo = qobject_cast<QComboBox*>(dlg.field("Profi_Baud"));
    QVERIFY(combo);
    QScrollBar* bar = dlg.scrollArea()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    dlg.okButton()->setFocus();
    const int before = combo->currentIndex();
    auto wheel = [&](int delta) {
        const QPointF at = combo->rect().center();
        QWheelEvent e(at, combo->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &e);
    };
    wheel(-120);
    QCOMPARE(combo->currentIndex(), before);
    QVERIFY(bar->value() > 0);  // the form scrolled instead
    combo->setFocus();
    QVERIFY(combo->hasFocus());
    wheel(before > 0 ? 120 : -120);
    QVERIFY(combo->currentIndex() != before);
}

// Reopening the editor shows it as it was laid out the first time: the groups
// at the full width of the column, at the same place.
void TestDialogs::reopenKeepsLayout()
{
    ConfigFolder fx(0, kInProjects);
    QWidget window;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dlg = new TFpargen(fx.state(), &window);
    QList<int> widths;
    QList<QPoint> places;
    for (int i = 0; i < 3; ++i) {
        dlg->loadValues();
        prepareReopen(*dlg);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        widths << dlg->groupBox(G::Profibus)->width();
        places << dlg->pos();
        QCOMPARE(dlg->groupBox(G::ModbusSlave)->width(), widths.last());
        if (i == 1)
            dlg->setWindowState(Qt::WindowMaximized);
        dlg->hide();
    }
    QCOMPARE(widths, (QList<int>{widths[0], widths[0], widths[0]}));
    QVERIFY(widths[0] > dlg->width() * 3 / 4);
    QCOMPARE(places, (QList<QPoint>{places[0], places[0], places[0]}));
    QVERIFY(!(dlg->windowState() & Qt::WindowMaximized));
}

// The editors of types 0, 2, 6, 7 (both BACnet types), 8, 9, 14 and 15 with
// their English captions, each shown whole on a 1366×768 screen with no
// caption cut off (pictures of them with PRAGMOR_SCREENSHOT_DIR).
void TestDialogs::editorsShownWhole()
{
    LangText::fillDefaults();
    QVERIFY(LangText::applyFile(QStringLiteral(PRAGMOR_FIXTURES_DIR "/comm_texts.lng")));
    struct Shot {
        int type;
        QByteArray file;
        const char* name;
    };
    const QList<Shot> shots = {
        {0, {}, "type0"},
        {7, {}, "type7_ip"},
        {7, "<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>", "type7_mstp"},
        {9, {}, "type9_ip"},
        {9, "<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type></Par_Gen>", "type9_mstp"},
        {14, "<Par_Gen><TLS_Server_Enable>1</TLS_Server_Enable></Par_Gen>", "type14"},
        {2, {}, "type2"},
        {6, {}, "type6"},
        {8, {}, "type8"},
    };
    for (const Shot& s : shots) {
        ConfigFolder fx(s.type, kInProjects);
        if (!s.file.isEmpty())
            fx.writeFile("pargen.xml", s.file);
        TFpargen dlg(fx.state());
        dlg.loadValues();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY_SHOWN_WHOLE(dlg);
        screenshot::save(dlg, QString::fromLatin1(s.name) + ".png");
    }
    ConfigFolder fx(15, kInProjects);
    fx.writeFile("pargen.xml", "<Par_Gen><MQTT_WillFlag>1</MQTT_WillFlag><TLS_Enable>1</TLS_Enable><TLS_En_Server_Auth>1</TLS_En_Server_Auth></Par_Gen>");
    TFParGen2 dlg(fx.state());
    dlg.loadValues();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY_SHOWN_WHOLE(dlg);
    screenshot::save(dlg, "type15.png");
    QScrollBar* bar = dlg.scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY_SHOWN_WHOLE(dlg);
    screenshot::save(dlg, "type15_end.png");
}

// Widgets need a QApplication, which this macro creates; the guiless variant would give only a
// QCoreApplication.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
