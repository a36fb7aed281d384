// The job file of the Ethernet update tool, element by element.

#include <QtTest>

#include "update/updatetools.h"
#include "xml/xmldoc.h"

// Builds the job document for each table row, sends it through bytes and parser, and compares it
// with a hand-written expectation. job_data() pairs a device type, flag bits and BACnet type with
// the list of Op records they should lead to. job() generates and reloads the document, compares
// the top-level elements, then expands each Op with expectedOperation() and checks the operations
// in sequence. Comparisons go by position, so the order of elements counts as much as their text.
struct Op {
    QString file;
    QString start;
    QString bank;
    QString readBack;
    QString goToApp;
};
// QList<Op> is a test data column, and such values pass through Qt's meta-type system; Qt handles
// the list once its element type is declared, which has to happen at global scope.
Q_DECLARE_METATYPE(Op)

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Direct children as pairs of tag and text in document order, so a missing, extra or swapped
// element fails the comparison. A child that holds elements itself gives a fixed marker instead of
// its text, and job() descends into it separately.
Pairs elementList(const QDomElement& parent)
{
    Pairs out;
    for (const QDomElement& e : xmlio::children(parent))
        out.append({e.tagName(), e.firstChildElement().isNull() ? e.text() : QStringLiteral("<elements>")});
    return out;
}


// Bank 1 means firmware and sets Ope_Write_CSS. The CSS address depends on the boot loader first
// and on the bank only for the classic one: bank 2 gives 0x50100 there but 0x07A00 on the new
// loader.
Pairs expectedOperation(const Op& op, bool newBoot)
{
    const bool firmware = op.bank == QLatin1String("1");
    Pairs p{{"Ope_Protection_Enabled", ""},
            {"Ope_GoToBoot_Before", "0"},
            {"Ope_GoToApp_Before", "0"},
            {"Ope_IP_Address", ""},
            {"Ope_Port", "2008"},
            {"Ope_Port_Sec", "2007"},
            {"Ope_Erase_Memory", "0"},
            {"Ope_FileName", op.file},
            {"Ope_Start_Address", op.start},
            {"Ope_Memory_Type", "0"},
            {"Ope_Bank_Type", op.bank},
            {"Ope_Read_Back", op.readBack},
            {"Ope_Write_CSS", firmware ? "1" : "0"},
            {"Ope_Address_CSS", newBoot ? "0x07A00" : (firmware ? "0x78100" : "0x50100")},
            {"Ope_Command_CSS", newBoot ? "0x02" : "0x0B"}};
    // These four sit before Ope_GoToApp_After, which is therefore appended last for both boot
    // loaders.
    if (newBoot) {
        p.append(QPair<QString, QString>("Ope_Write_Internal_Data", "0"));
        p.append(QPair<QString, QString>("Ope_WID_Address", "0x07810"));
        p.append(QPair<QString, QString>("Ope_WID_Command", "0x02"));
        p.append(QPair<QString, QString>("Ope_WID_Data", "0x00, 0x00, 0x00, 0x01"));
    }
    p.append(QPair<QString, QString>("Ope_GoToApp_After", op.goToApp));
    return p;
}

const QString kApp = QStringLiteral("C:\\Program Files\\Pragmor");
// Windows paths whatever the host: job() passes the backslash as separator explicitly, so the
// expected paths also match on a system that uses slashes.
const QString kConf = QStringLiteral("C:\\Program Files\\Pragmor\\PROJECTS\\Plant 1");
QString bin(const char* name)
{
    return kConf + QStringLiteral("\\bin\\") + QLatin1String(name);
}
QString master(const char* name)
{
    return kApp + QStringLiteral("\\MASTER\\") + QLatin1String(name);
}

}  // namespace

class TestJobFile : public QObject {
    Q_OBJECT
private slots:
    void job_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bacnetType");
        QTest::addColumn<int>("flagBits");  // 1 FW, 2 FR, 4 PW, 8 PR
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("protection");
        QTest::addColumn<QList<Op>>("operations");

        const auto fw = [](const char* image, const char* rb, const char* app) {
            return Op{master(image), "0x8000", "1", rb, app};
        };
        // classic boot loader, types 1 and 6
        struct Classic {
            int type;
            const char* title;
            const char* prot;
            const char* image;
        };
        for (const Classic& c : {Classic{1, "Velmoratec - CF31200 Ethernet Update", "0x63", "Sim31200.sim"},
                                 Classic{6, "Velmoratec - CF31700 Ethernet Update", "0x66", "Sim31700.sim"}}) {
            const QByteArray t = QByteArray::number(c.type);
            QTest::newRow(t + " all") << c.type << 0 << 15 << c.title << c.prot
                                      << QList<Op>{fw(c.image, "1", "0"), Op{bin("bank.bin"), "0x68000", "2", "1", "1"}};
            QTest::newRow(t + " firmware only") << c.type << 0 << 1 << c.title << c.prot
                                                << QList<Op>{fw(c.image, "0", "1")};
            QTest::newRow(t + " configuration only, read back")
                << c.type << 0 << 12 << c.title << c.prot << QList<Op>{Op{bin("bank.bin"), "0x68000", "2", "1", "1"}};
            QTest::newRow(t + " none") << c.type << 0 << 10 << c.title << c.prot << QList<Op>{};
        }
        const char* t7 = "Velmoratec - CF31800 Ethernet Update";
        const QList<Op> conf7{Op{bin("bank.bin"), "0x68000", "2", "0", "0"}, Op{bin("bank2.bin"), "0x4F700", "2", "0", "1"}};
        QTest::newRow("7 all, BACnet type 1")
            << 7 << 1 << 15 << t7 << "0x111"
            << QList<Op>{fw("Sim31800.sim", "1", "0"), Op{bin("bank.bin"), "0x68000", "2", "1", "0"},
                         Op{bin("bank2.bin"), "0x4F700", "2", "1", "1"}};
        QTest::newRow("7 configuration only, BACnet type 0") << 7 << 0 << 4 << t7 << "0xDB" << conf7;
        QTest::newRow("7 BACnet type 2 is the other form") << 7 << 2 << 4 << t7 << "0xDB" << conf7;
        QTest::newRow("7 firmware only") << 7 << 1 << 3 << t7 << "0x111" << QList<Op>{fw("Sim31800.sim", "1", "1")};
        QTest::newRow("7 none") << 7 << 0 << 0 << t7 << "0xDB" << QList<Op>{};

        struct NewBoot {
            int type;
            const char* title;
            const char* prot;
            const char* image;
        };
        for (const NewBoot& c : {NewBoot{14, "Velmoratec - CF32500 Ethernet Update", "0x21F", "Sim32500.sim"},
                                 NewBoot{15, "Velmoratec - CF32600 Ethernet Update", "0x28C", "Sim32600.sim"}}) {
            const QByteArray t = QByteArray::number(c.type);
            const auto conf = [](const char* rb) {
                return QList<Op>{Op{bin("bank.bin"), "0x07000", "2", rb, "0"}, Op{bin("bank1.bin"), "0x80000", "2", rb, "0"},
                                 Op{bin("bank2.bin"), "0x88000", "2", rb, "1"}};
            };
            QTest::newRow(t + " all") << c.type << 0 << 15 << c.title << c.prot
                                      << (QList<Op>{fw(c.image, "1", "0")} + conf("1"));
            QTest::newRow(t + " firmware only") << c.type << 0 << 3 << c.title << c.prot
                                                << QList<Op>{fw(c.image, "1", "1")};
            QTest::newRow(t + " configuration only") << c.type << 0 << 4 << c.title << c.prot << conf("0");
            QTest::newRow(t + " none") << c.type << 0 << 0 << c.title << c.prot << QList<Op>{};
        }
    }
    void job()
    {
        QFETCH(int, type);
        QFETCH(int, bacnetType);
        QFETCH(int, flagBits);
        QFETCH(QString, title);
        QFETCH(QString, protection);
        QFETCH(QList<Op>, operations);

        UpdateFlags flags{bool(flagBits & 1), bool(flagBits & 2), bool(flagBits & 4), bool(flagBits & 8)};
        const QDomDocument doc = ethernetUpdateJob(type, "192.168.2.205", flags, bacnetType, kApp, kConf, '\\');
        // Round trip through the bytes, as the tool reads them.
        const Result<xmlio::Document> loaded = xmlio::parse(xmlio::toBytes(doc), "job");
        QVERIFY(loaded.ok());
        QCOMPARE(loaded->root.tagName(), QStringLiteral("Ethernet_Update"));
        QVERIFY(loaded->doc.firstChild() == loaded->root);  // nothing before the root

        const bool newBoot = type >= 14;
        const Pairs top{{"Version", "1000"},
                        {"Title", title},
                        {"IP_Address_Dev", "192.168.2.205"},
                        {"Application_Port", "10000"},
                        {"Boot_Port", "2008"},
                        {"Boot_Port_Sec", "2007"},
                        {"Address_Protection", newBoot ? "0x07800" : "0x78000"},
                        {"Protections", "<elements>"},
                        {"Operations", operations.isEmpty() ? "" : "<elements>"}};
        QCOMPARE(elementList(loaded->root), top);
        QCOMPARE(elementList(xmlio::child(loaded->root, "Protections")), (Pairs{{"Protection", protection}}));

        const QList<QDomElement> ops = xmlio::children(xmlio::child(loaded->root, "Operations"));
        QCOMPARE(ops.size(), operations.size());
        for (int i = 0; i < ops.size(); ++i) {
            QCOMPARE(ops[i].tagName(), QStringLiteral("Operation"));
            QCOMPARE(elementList(ops[i]), expectedOperation(operations[i], newBoot));
        }
    }
};

QTEST_MAIN(TestJobFile)
#include "tst_jobfile.moc"
