// The sixteen converter profiles agree with the registries that give their
// facts a meaning: every bank section of a plan has a builder and a dump,
// every table has a declaration and an editor the type offers, every step a
// registered action, the update job file carries the plan's banks, and the
// lists, offsets and server image of a type go together. And the source
// compares no converter type number outside the catalogue.

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include "app/catalogue.h"
#include "compiler/sections.h"
#include "generators/eds.h"
#include "generators/generatedfile.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "params/pargenlayout.h"
#include "ui/app/stepactions.h"
#include "update/updatetools.h"
#include "xml/xmldoc.h"

using bank::Section;

namespace {

QStringList keysWritten(ConverterType type)
{
    QStringList out;
    for (const pargen::KeyRow* row : pargen::keysOf(type))
        out << QString::fromLatin1(row->element);
    return out;
}

bool hasButton(const ConverterProfile& p, NetworkAction action, TableId table)
{
    for (const NetworkButton& b : p.networkButtons.buttons)
        if (b.action == action && b.table == table)
            return true;
    return false;
}

// One row per converter type.
void addTypes()
{
    QTest::addColumn<int>("type");
    for (int t = 0; t < kConverterTypeCount; ++t)
        QTest::addRow("type %d", t) << t;
}

}  // namespace

class TestProfiles : public QObject {
    Q_OBJECT
private slots:
    // Every section has one entry, under its own name; a section that runs
    // to the end of its file is the last of the file.
    void sectionsRegistry()
    {
        QSet<QString> names;
        for (int s = int(Section::ParameterBlock); s <= int(Section::ServerImage); ++s) {
            const bank::SectionEntry* e = bank::findSection(Section(s));
            QVERIFY2(e, qPrintable(QStringLiteral("section %1 has no entry").arg(s)));
            QCOMPARE(int(e->section), s);
            QVERIFY(e->build && e->dump);
            QVERIFY(!QString::fromLatin1(e->name).isEmpty());
            QVERIFY2(!names.contains(QLatin1String(e->name)), e->name);
            names.insert(QLatin1String(e->name));
        }
        QCOMPARE(bank::allSections().size(), names.size());
    }

    void plan_data() { addTypes(); }
    void plan()
    {
        QFETCH(int, type);
        const ConverterProfile& p = converterProfile(type);
        QCOMPARE(p.type(), type);
        QCOMPARE(converterInfo(type).type, type);
        QVERIFY(!p.banks.isEmpty());
        QSet<QString> files;
        for (const bank::BankFilePlan& f : p.banks) {
            QVERIFY2(!files.contains(f.fileName), qPrintable(f.fileName));
            files.insert(f.fileName);
            QVERIFY(!f.sections.isEmpty());
            for (int i = 0; i < f.sections.size(); ++i) {
                const bank::SectionEntry* e = bank::findSection(f.sections[i]);
                QVERIFY2(e, qPrintable(f.fileName));
                if (e->size == 0)
                    QVERIFY2(i == f.sections.size() - 1,
                             qPrintable(QStringLiteral("%1: the %2 runs to the end of the file but is not last")
                                            .arg(f.fileName, QLatin1String(e->name))));
            }
        }
        // One slave table and one block at the start of the first file.
        int slaveTables = 0;
        for (const bank::BankFilePlan& f : p.banks)
            slaveTables += int(f.sections.count(Section::SlaveTable));
        QCOMPARE(slaveTables, 1);
        QCOMPARE(bank::findSection(p.banks.first().sections.first())->size, 2048);
        QCOMPARE(p.banks.first().fileName, QStringLiteral("bank.bin"));
        // What depends on another section finds it in the plan.
        QCOMPARE(p.server != ServerKind::None, p.plans(Section::ServerImage));
        QCOMPARE(p.offsets.entries > 0, p.plans(Section::OffsetMap));
        QCOMPARE(p.lists.canFrames, p.plans(Section::CanFrameImage));
    }

    // The tables of a type: each has its declaration and is opened by a step
    // or a network-editor button the type offers; the per-slave lists and
    // the frames of the network are the type's tables.
    void tables_data() { addTypes(); }
    void tables()
    {
        QFETCH(int, type);
        const ConverterProfile& p = converterProfile(type);
        for (TableId t : p.tables) {
            const mapping::TableSpec* spec = mapping::findTableSpec(t);
            QVERIFY2(spec, qPrintable(QStringLiteral("table %1 has no declaration").arg(int(t))));
            QVERIFY(spec->hasType(type));
            QVERIFY2(p.hasStep(spec->editedIn), qPrintable(spec->id));
            if (spec->editedIn == Step::ProfibusNetwork)
                QVERIFY2(hasButton(p, NetworkAction::EditTable, t), qPrintable(spec->id + " has no button"));
        }
        QList<TableId> listed;
        for (const mapping::TableSpec* spec : mapping::tableSpecsOf(type))
            listed << spec->table;
        QCOMPARE(listed.size(), p.tables.size());
        for (const NetworkButton& b : p.networkButtons.buttons) {
            QVERIFY(b.text >= 0 || b.caption);
            if (b.action == NetworkAction::EdsFile)
                QVERIFY(eds::generatedFile().describes(type));
            else
                QVERIFY2(p.hasTable(b.table), "a button names a table the type does not have");
            if (b.action == NetworkAction::CanByteAssignment)
                QVERIFY(mapping::findTableSpec(b.table)->embedded);
        }
        QCOMPARE(p.lists.bacnetObjects, p.hasTable(TableId::BacnetObjects));
        QCOMPARE(p.lists.iec61850Variables, p.hasTable(TableId::Iec61850Variables));
        QCOMPARE(p.lists.mqttTopics, p.hasTable(TableId::MqttTopics));
        QCOMPARE(p.lists.canFrames, p.hasTable(TableId::CanReceiveFrames));
        QCOMPARE(p.lists.canFrames, p.hasTable(TableId::CanSendFrames));
        QCOMPARE(p.offsets.entries > 0, p.hasTable(TableId::DefOffset));
    }

    // Every step of a type has its action; the rows run from the settings
    // down to "Update Device".
    void steps_data() { addTypes(); }
    void steps()
    {
        QFETCH(int, type);
        const ConverterProfile& p = converterProfile(type);
        QVERIFY(!p.steps.isEmpty());
        QCOMPARE(p.steps.first().first(), Step::SetCommunication);
        QCOMPARE(p.steps.last(), QList<Step>{Step::UpdateDevice});
        for (const QList<Step>& row : p.steps)
            for (Step s : row)
                QVERIFY2(stepAction(s), qPrintable(QStringLiteral("step %1 has no action").arg(int(s))));
        QVERIFY(stepAction(Step::NewConfiguration) && stepAction(Step::OpenConfiguration));
    }

    // The settings facts name keys the type's pargen.xml holds.
    void settings_data() { addTypes(); }
    void settings()
    {
        QFETCH(int, type);
        const ConverterProfile& p = converterProfile(type);
        const QStringList keys = keysWritten(type);
        QVERIFY(!QString::fromLatin1(p.settings.file).isEmpty());
        for (const char* key : {p.settings.bacnetTypeKey, p.block.inputRegistersKey, p.offsets.inputKey,
                                p.offsets.outputKey})
            if (key)
                QVERIFY2(keys.contains(QLatin1String(key)), key);
        QCOMPARE(p.settings.groups.value(0), pargen::Group::Profibus);
        if (p.settings.editor == SettingsEditor::Groups)
            for (const pargen::GroupPlacement& g : pargen::groupsShown(type, 1))
                QVERIFY(!pargen::groupLayout(g.group, type).rows.isEmpty());
        else
            QVERIFY(!p.settings.panels.isEmpty());
    }

    // The job file writes the plan's bank files at their flash addresses and
    // starts the application after the last; a command-line tool given
    // bin/bank.bin alone is one whose plan has only that file.
    void update_data() { addTypes(); }
    void update()
    {
        QFETCH(int, type);
        const ConverterProfile& p = converterProfile(type);
        QVERIFY(p.update.tool && p.update.firmwareImage);
        if (p.update.path != UpdatePath::Ethernet)
            return;
        if (!usesEthernetJobFile(type)) {
            if (!p.update.configurationFolder)
                QCOMPARE(p.banks.size(), 1);
            return;
        }
        UpdateFlags flags;
        flags.firmware = false;
        const QDomDocument job = ethernetUpdateJob(type, QStringLiteral("10.0.0.1"), flags, 0,
                                                   QStringLiteral("/a"), QStringLiteral("/c"), QLatin1Char('/'));
        const QDomNodeList ops = job.documentElement().elementsByTagName(QStringLiteral("Operation"));
        QCOMPARE(ops.size(), p.banks.size());
        for (int i = 0; i < ops.size(); ++i) {
            const QDomElement op = ops.at(i).toElement();
            const bank::BankFilePlan& f = p.banks.at(i);
            QCOMPARE(op.firstChildElement(QStringLiteral("Ope_FileName")).text(), QStringLiteral("/c/bin/") + f.fileName);
            QVERIFY(f.flashAddress != 0);
            QCOMPARE(op.firstChildElement(QStringLiteral("Ope_Start_Address")).text().toUInt(nullptr, 16), f.flashAddress);
            QCOMPARE(op.firstChildElement(QStringLiteral("Ope_GoToApp_After")).text(),
                     i == ops.size() - 1 ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }

    // Per-type facts live in the catalogue: no other source file compares a
    // converter type with a number or switches over one.
    void typeNumbersOnlyInTheCatalogue()
    {
        const QRegularExpression compared(
            QStringLiteral(R"(\b(type|type_)\b(\(\))?\s*(==|!=|<=|>=|<|>)\s*\d|switch\s*\(\s*[\w.>-]*\btype\b(\(\))?\s*\))"));
        QStringList found;
        QDirIterator it(QStringLiteral(PRAGMOR_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).baseName() == QLatin1String("catalogue"))
                continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i)
                if (compared.match(lines[i]).hasMatch())
                    found << QStringLiteral("%1:%2: %3").arg(path.mid(path.indexOf(QLatin1String("/src/")) + 1))
                                 .arg(i + 1)
                                 .arg(lines[i].trimmed());
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestProfiles)
#include "tst_profiles.moc"
