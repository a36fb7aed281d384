// The language the user picks reaches every caption of the PROFIBUS dialogs
// and Qt's own texts (message box buttons), in Italian as in any language.

#include <QtTest>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QTemporaryDir>

#include "screenshot.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/languagechange.h"
#include "app/prompter.h"
#include "app/qttranslation.h"
#include "app/softwareoptions.h"
#include "mapping/tables.h"
#include "ui/mapping/bacnetaccessdialog.h"
#include "ui/mapping/canframedialogs.h"
#include "ui/mapping/defineoffsetdialog.h"
#include "ui/mapping/engunitpicker.h"
#include "ui/mapping/processimagedialog.h"
#include "ui/mapping/slavetabledialogs.h"
#include "ui/mapping/tabledialog.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tablesteps.h"
#include "ui/mapping/bacnetmasteraccessstep.h"
#include "ui/app/messageboxprompter.h"
#include "ui/app/problemsdialog.h"
#include "ui/generators/reportdialog.h"
#include "ui/update/tfping.h"
#include "ui/profibus/slaveeditordialog.h"
#include "ui/profibus/tfprofi_network.h"
#include "ui/profibus/smalldialogs.h"

namespace {

// Taken from the source tree, so the test checks the language file as it is in the resources, not
// an installed copy.
const QString kItaliano = QStringLiteral(PRAGMOR_SOURCE_DIR "/resources/LANGUAGE/Italiano.lng");

// The Italian texts of Qt itself come from a file of the Qt installation, not of this program, so
// their absence makes italianEverywhere skip, not fail.
bool qtItalianInstalled()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_it.qm");
}

// Every caption of `w` that does not come from LangText (while every entry
// reads "<n>"), numbers and empty texts aside.
QStringList captionsNotFromTexts(QWidget* w)
{
    // Each entry has the form "place: text", for example "button: Close", so a failure tells where
    // to look. An empty list means that every caption found came from LangText.
    QStringList out;
    // One filter for all kinds of widgets. With the texts set to "<n>", "-> <311>" loses its arrow
    // and passes, "+3" passes as data, and "Baud rate" on a label is reported as "label: Baud
    // rate".
    auto check = [&](const QString& where, const QString& text) {
        QString t = text.trimmed();
        if (t.startsWith(QLatin1String("-> ")))
            t = t.mid(3);  // the arrow before the chosen BACnet unit
        // Only the first character is looked at, so a caption that begins with an entry and goes
        // on with a value, such as "<12>: 5", counts as taken from the texts.
        if (t.isEmpty() || t.startsWith('<'))
            return;
        // Numbers, the hexadecimal column labels of the byte grids, the byte
        // offsets of the process image map ("+3") and the "x" between the
        // watchdog factors are no captions.
        static const QRegularExpression data(QStringLiteral("^([0-9]+|\\+[0-9]+|[0-9A-F]|x)$"));
        // The pattern is anchored at both ends, so the whole text must be data: "12" and "A" pass,
        // while "1F" or "12 ms" is reported. Being static, it is compiled once for all captions.
        if (!data.match(t).hasMatch())
            out << where + ": " + t;
    };
    // Only the window title of w itself is read here, not those of dialogs below it. Callers
    // therefore pass every dialog whose title matters.
    check("title", w->windowTitle());
    // The software code of the converter ("CF31600") is a product code.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->objectName() != QLatin1String("softwareCode"))
            check("label", l->text());
    // Buttons a dialog hides for good (a table without Copy Row) are no captions.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty() && !qobject_cast<QHeaderView*>(b->parentWidget()) && !b->isHidden())
            check("button", b->text());
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        check("group", g->title());
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            check("tab", t->tabText(i));
    // A column without a header item returns null and has no text of its own to check.
    for (QTableWidget* t : w->findChildren<QTableWidget*>())
        for (int c = 0; c < t->columnCount(); ++c)
            if (QTableWidgetItem* h = t->horizontalHeaderItem(c))
                check("header", h->text());
    // The grids of the table editors and the lists: their model's captions.
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
        // QTableWidget is also a QAbstractItemView and was handled above, so it is left out here.
        // A view without a model has no captions to ask for.
        if (qobject_cast<QTableWidget*>(v) || !v->model())
            continue;
        auto* table = qobject_cast<QTableView*>(v);
        auto* tree = qobject_cast<QTreeView*>(v);
        // Only tables and trees have column headers; plain lists end here. Past this line one of
        // the two pointers is set, which the choice in the loop below relies on.
        if (!table && !tree)
            continue;
        // Hidden columns are skipped because the user can't see their headers. The caption is
        // asked from the model, the same source the header view paints from.
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!(table ? table->isColumnHidden(c) : tree->isColumnHidden(c)))
                check("header", v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    return out;
}

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test, so the "<n>" markers or the Italian texts of one test
    // can't leak into the next, even when that one stopped at a failed check.
    void init() { LangText::fillDefaults(); installQtTranslation("English"); }

    // Set_Lang of the network editor, the slave editor and its small dialogs
    // covers every caption.
    void everyCaptionComesFromTheTexts()
    {
        QTemporaryDir dir;
        AppState app(0, dir.path());
        app.setConfigDir(dir.path());
        app.set_files();
        TFPROFI_Network network(app);
        SlaveEditorDialog& device = *network.slaveDialog();
        QVERIFY(device.openNew(QStringLiteral(PRAGMOR_GSD_DIR "/dummy_modular.gsd")));
        for (int i = 0; i < LangText::kSize; ++i)
            LangText::set(i, QStringLiteral("<%1>").arg(i));
        LanguageChange::Change_Language();
        for (QWidget* w : std::initializer_list<QWidget*>{&device, device.manualModuleDialog(),
                                                          device.manualPrmDialog(), device.moveDialog(), &network}) {
            const QStringList missed = captionsNotFromTexts(w);
            QVERIFY2(missed.isEmpty(), qPrintable(w->metaObject()->className() + QString(": ") + missed.join(" | ")));
        }
    }

    // The same for the mapping editors of every converter type that has
    // them, the problems list, the process image map and the report.
    void mappingEditorsTakeEveryCaptionFromTheTexts_data()
    {
        QTest::addColumn<int>("type");
        for (int t : {5, 7, 8, 9, 11, 14, 15})
            QTest::addRow("type %d", t) << t;
    }
    void mappingEditorsTakeEveryCaptionFromTheTexts()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        AppState app(type, dir.path());
        app.setConfigDir(dir.path());
        app.set_files();
        QWidget parent;
        QList<QWidget*> dialogs;
        for (const mapping::TableSpec* spec : mapping::allTableSpecs())
            if (spec->hasType(type) && !spec->embedded && spec->repeat.isEmpty())
                dialogs << new TableDialog(*spec, SetLangOrder::Other, &parent);
        auto* bacnet = new BacnetAccessDialog(app, &parent);
        auto* client = new BacnetMasterAccessStep(app, &parent);
        dialogs << bacnet << bacnet->unitPicker() << &client->dialogFor(0) << new CanFrameTableDialog(false, &parent)
                << new CanFrameTableDialog(true, &parent) << new CanByteAssignmentDialog(false, &parent) << new CanByteAssignmentDialog(true, &parent)
                << new DefineOffsetDialog(app, &parent) << new MqttTopicsDialog(app, &parent)
                << new Iec61850VariablesDialog(app, &parent) << new ProblemsDialog(&parent)
                << new ProcessImageDialog(&parent) << new ReportDialog(app, &parent);
        for (int i = 0; i < LangText::kSize; ++i)
            LangText::set(i, QStringLiteral("<%1>").arg(i));
        LanguageChange::Change_Language();
        for (QWidget* w : dialogs) {
            const QStringList missed = captionsNotFromTexts(w);
            QVERIFY2(missed.isEmpty(), qPrintable(w->metaObject()->className() + QString(": ") + missed.join(" | ")));
        }
    }

    void languageLocales_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "English" << "";
        QTest::newRow("Italiano") << "Italiano" << "it";
        // Blanks around the name and its letter case must not matter. A name that is not known
        // gives the empty locale, the same as English.
        QTest::newRow("italian, any case") << " italian " << "it";
        QTest::newRow("Deutsch") << "Deutsch" << "de";
        QTest::newRow("unknown") << "Klingon" << "";
    }
    void languageLocales()
    {
        QFETCH(QString, name);
        QFETCH(QString, locale);
        QCOMPARE(localeOfLanguage(name), locale);
    }

    // Choosing Italiano: the slave editor and the buttons of every message box
    // are Italian; back to English, they are English again.
    void italianEverywhere()
    {
        if (!qtItalianInstalled())
            QSKIP("Qt's Italian translation is not installed (qt6-translations-l10n)");
        QTemporaryDir dir;
        AppState app(0, dir.path());
        app.createFixedFolders();
        QVERIFY(QFile::copy(kItaliano, QDir(app.languageDir()).filePath("Italiano.lng")));
        app.setConfigDir(dir.path());
        app.set_files();
        TFPROFI_Network network(app);
        SlaveEditorDialog& device = *network.slaveDialog();
        ScriptedPrompter yes;
        yes.answers = {Answer::Yes};
        QVERIFY(chooseLanguage(app, "Italiano", yes));
        LanguageChange::Change_Language();
        QCOMPARE(device.windowTitle(), QString("Dispositivo PROFIBUS"));
        QCOMPARE(device.tabs()->tabText(0), QString("Moduli"));
        QCOMPARE(device.selectedModules()->horizontalHeaderItem(6)->text(), QString("Indirizzo\nuscite"));

        // A real question box: its buttons in Italian.
        QVERIFY(device.openNew(QStringLiteral(PRAGMOR_GSD_DIR "/SIEM8118.GSF")));
        device.resize(1120, 720);
        device.show();
        QVERIFY(QTest::qWaitForWindowExposed(&device));
        MessageBoxPrompter boxes(&device);
        QStringList buttons;
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove('&');
            screenshot::saveWithMessage(device, *box, "italian-message-box.png");
            box->button(QMessageBox::No)->click();
        });
        QVERIFY(!boxes.yesNo(LT(971)));
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"No", "Sì"}));
        QCOMPARE(LT(971), QString("Vuoi uscire senza salvare le modifiche?"));

        // A table editor, the problems list and the process image map speak Italian too.
        TableDialog topics(mapping::mqttTopicsSpec(), SetLangOrder::Other);
        QCOMPARE(topics.windowTitle(), QString("Imposta i topic MQTT"));
        QCOMPARE(topics.cancelButton()->text(), QString("Annulla"));
        QCOMPARE(topics.model(0)->headerData(mapping::mqttpublish::Mnemonic + 1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Descrizione"));
        ProblemsDialog problems;
        QCOMPARE(problems.windowTitle(), QString("Problemi della configurazione"));
        ProcessImageDialog image;
        QCOMPARE(image.windowTitle(), QString("Mappa dell'immagine di processo"));
        if (screenshot::wanted()) {
            mapping::Rows publish;
            for (int r = 0; r < 6; ++r) {
                QStringList row(mapping::mqttTopicsSpec().groups[0].columns.size());
                row[mapping::mqttpublish::Topic] = QStringLiteral("impianto/contatore%1/energia").arg(r + 1);
                row[mapping::mqttpublish::Mnemonic] = QStringLiteral("Contatore %1").arg(r + 1);
                publish.append(row);
            }
            topics.setData(mapping::TableData{{publish, {}}});
            topics.resize(1200, 520);
            topics.show();
            QVERIFY(QTest::qWaitForWindowExposed(&topics));
            screenshot::save(topics, "italian-table-editor.png");
        }

        yes.answers = {Answer::Yes};
        QVERIFY(chooseLanguage(app, "English", yes));
        LanguageChange::Change_Language();
        QCOMPARE(device.tabs()->tabText(0), QString("Modules"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
