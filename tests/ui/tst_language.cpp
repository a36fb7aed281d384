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
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/languagechange.h"
#include "app/prompter.h"
#include "app/qttranslation.h"
#include "app/softwareoptions.h"
#include "ui/messageboxprompter.h"
#include "ui/tfping.h"
#include "ui/tfprofi_device.h"
#include "ui/tfprofi_network.h"
#include "ui/tfprofi_smalldialogs.h"

namespace {

const QString kItaliano = QStringLiteral(PRAGMOR_SOURCE_DIR "/resources/LANGUAGE/Italiano.lng");

bool qtItalianInstalled()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_it.qm");
}

// Every caption of `w` that does not come from LangText (while every entry
// reads "<n>"), numbers and empty texts aside.
QStringList captionsNotFromTexts(QWidget* w)
{
    QStringList out;
    auto check = [&](const QString& where, const QString& text) {
        const QString t = text.trimmed();
        if (t.isEmpty() || t.startsWith('<'))
            return;
        // Numbers, the hexadecimal column labels of the byte grids and the "x"
        // between the watchdog factors are no captions.
        static const QRegularExpression data(QStringLiteral("^([0-9]+|[0-9A-F]|x)$"));
        if (!data.match(t).hasMatch())
            out << where + ": " + t;
    };
    check("title", w->windowTitle());
    for (QLabel* l : w->findChildren<QLabel*>())
        check("label", l->text());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty() && !qobject_cast<QHeaderView*>(b->parentWidget()))
            check("button", b->text());
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        check("group", g->title());
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            check("tab", t->tabText(i));
    for (QTableWidget* t : w->findChildren<QTableWidget*>())
        for (int c = 0; c < t->columnCount(); ++c)
            if (QTableWidgetItem* h = t->horizontalHeaderItem(c))
                check("header", h->text());
    return out;
}

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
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
        TFPROFI_Device& device = *network.slaveDialog();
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

    void languageLocales_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "English" << "";
        QTest::newRow("Italiano") << "Italiano" << "it";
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
        TFPROFI_Device& device = *network.slaveDialog();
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
        const QString shots = qEnvironmentVariable("PRAGMOR_SCREENSHOTS");
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove('&');
            if (!shots.isEmpty()) {
                QPixmap picture = device.grab();
                const QPixmap message = box->grab();
                QPainter p(&picture);
                p.drawPixmap((picture.width() - message.width()) / 2, (picture.height() - message.height()) / 2,
                             message);
                p.end();
                picture.save(shots + "/italian-message-box.png");
            }
            box->button(QMessageBox::No)->click();
        });
        QVERIFY(!boxes.yesNo(LT(971)));
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"No", "Sì"}));
        QCOMPARE(LT(971), QString("Vuoi uscire senza salvare le modifiche?"));

        yes.answers = {Answer::Yes};
        QVERIFY(chooseLanguage(app, "English", yes));
        LanguageChange::Change_Language();
        QCOMPARE(device.tabs()->tabText(0), QString("Modules"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
