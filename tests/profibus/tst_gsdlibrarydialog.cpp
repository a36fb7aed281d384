// The device library in the network editor: picking a device while typing a
// search, importing into the library, a slave whose GSD file is missing
// (marked, stored data read only) and linking it to another file with what
// could not be kept.

#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "verifyok.h"
#include "screenshot.h"
#include "dialogfixture.h"
#include "configxml.h"
#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "profibus/gsdlibrary.h"
#include "profibus/gsdrelink.h"
#include "profibus/slaveeditor.h"
#include "ui/profibus/gsdlibrarydialog.h"
#include "ui/app/tfsetting.h"
#include "ui/profibus/slaveeditordialog.h"
#include "ui/profibus/tfprofi_network.h"
#include "ui/profibus/storedslavedialog.h"

namespace {

const QString kGsdDir = QStringLiteral(PRAGMOR_GSD_DIR);

// Makes the parent folders first, so tests can name paths in folders that do not exist yet. A
// write that takes fewer bytes than given counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A small modular device: module A (1 input byte, `prmLenA` parameter bytes),
// module B (1 output byte) unless left out, two user parameter bytes.
struct Variant {
    // The defaults describe the file the slave is first stored with. Tests fill the fields by
    // position, so their order matters: device({0x1111}) changes the ident number alone, and
    // {0x4711, true, false, 1} drops module B.
    int ident = 0x4711;
    bool sync = true;
    bool withB = true;
    int prmLenA = 1;
};
QByteArray device(const Variant& v)
{
    // The first Ext_User_Prm_Data_Const stands before the modules and gives the device's own two
    // bytes, 0 and 5; the second lies inside module A. The ident number is written in decimal, so
    // 0x4711 becomes 18193.
    QByteArray s = "#Profibus_DP\nGSD_Revision = 1\nVendor_Name = \"Acme\"\nModel_Name = \"Valve\"\n"
                   "Revision = \"V1\"\nIdent_Number = " + QByteArray::number(v.ident) +
                   "\nSync_Mode_supp = " + (v.sync ? "1" : "0") +
                   "\nMax_Module = 4\nExt_User_Prm_Data_Const(0) = 0x00,0x05\n"
                   "Module = \"A\" 0x10\nExt_Module_Prm_Data_Len = " + QByteArray::number(v.prmLenA) +
                   "\nExt_User_Prm_Data_Const(0) = " + (v.prmLenA == 1 ? "0x01" : "0x01,0x02") + "\nEndModule\n";
    if (v.withB)
        s += "Module = \"B\" 0x20\nEndModule\n";
    return s;
}

// The slave as the editor stores it: A, B and a hand-typed module, a changed
// module byte and user byte, sync mode on.
Device storedSlave(const QString& gsdPath)
{
    SlaveEditor ed(0);
    if (!ed.openNew(gsdPath))
        return {};
    // Insertion order fixes the module positions that later checks count on: A first, B second,
    // the hand-typed one last.
    ed.insertModule(0);
    ed.insertModule(1);
    // The length is passed along with the literal so that the array holds exactly one
    // configuration byte. 0x13 stands for four input bytes, which with A's one makes 5 inputs,
    // against B's single output.
    ed.addManualModule("Hand", QByteArray("\x13", 1));
    // Module A's parameter byte is 1 in the file, so 9 marks a user's change; likewise the
    // device's second byte goes from 5 to 7 in the next line.
    ed.gsd().Selected_Modules[0].Ext_User_Prm_Data_Modify[0] = 9;
    ed.gsd().Arr_Ext_Prm_Data_Modify[1] = 7;
    ed.options.sync = true;
    ed.options.stationAddress = "5";
    return ed.result();
}

// A configuration below an AppDir with its fixed folders (the GSD library
// lies in the AppDir).
DialogFixture appFixture()
{
    return DialogFixture(0, {.appDir = QStringLiteral("app"), .folder = QStringLiteral("PROJECTS/cfg"), .fixedFolders = true});
}

// Net_Profi.xml with one slave whose GSD copy is not in the configuration.
Device saveSlaveWithoutGsd(const ConfigFolder& fx, const QByteArray& gsd = device({}))
{
    const QString origin = fx.tempPath("origin/VALVE.GSD");
    writeFile(origin, gsd);
    Device d = storedSlave(origin);
    fx.saveNetwork({d});
    return d;
}

QStringList childTexts(QTreeWidgetItem* item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

void shoot(QWidget& w, const QString& name)
{
    if (!screenshot::wanted())
        return;
    w.show();
    QTest::qWait(50);
    screenshot::save(w, name);
    w.hide();
}

}  // namespace

// Test data columns of type Variant need this. It has to stand at global scope, after the
// anonymous namespace closes and before the class first uses the type.
Q_DECLARE_METATYPE(Variant)

class TestGsdLibraryDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs before the data functions, which already build expected messages with LT().
    void initTestCase() { LangText::fillDefaults(); }

    // Relinking keeps what the new file allows and names everything else.
    void relinkKeepsWhatTheFileAllows_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QStringList>("notKept");
        QTest::addColumn<int>("modules");  // kept, hand-typed one included
        QTest::newRow("same file") << Variant{} << QStringList{} << 3;
        QTest::newRow("module B gone") << Variant{0x4711, true, false, 1}
                                       << QStringList{LT(2002).arg(2).arg(2), LT(2005).arg(5).arg(1).arg(5).arg(0)} << 2;
        QTest::newRow("other parameter length")
            << Variant{0x4711, true, true, 2} << QStringList{LT(2003).arg(1).arg("A").arg(1).arg(2)} << 3;
        QTest::newRow("other ident") << Variant{0x4712, true, true, 1} << QStringList{LT(2006).arg("0x4712", "0x4711")}
                                     << 3;
        QTest::newRow("no sync") << Variant{0x4711, false, true, 1} << QStringList{LT(2007).arg("Sync")} << 3;
    }
    void relinkKeepsWhatTheFileAllows()
    {
        QFETCH(Variant, variant);
        QFETCH(QStringList, notKept);
        QFETCH(int, modules);
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("old/VALVE.GSD"), device({})));
        QVERIFY(writeFile(tmp.filePath("new/VALVE.GSD"), device(variant)));
        const Device stored = storedSlave(tmp.filePath("old/VALVE.GSD"));
        QCOMPARE(stored.Mod_Sel.size(), 3);
        const Result<Relinked> r = relinkSlave(0, stored, tmp.filePath("new/VALVE.GSD"));
        QVERIFY_OK(r);
        QCOMPARE(r->notKept, notKept);
        QCOMPARE(r->device.Mod_Sel.size(), modules);
        QCOMPARE(r->device.Mod_Sel.last(), stored.Mod_Sel.last());  // the hand-typed module stays
        QCOMPARE(r->device.ID, 5);
        QCOMPARE(r->device.Prm_Data_Modify, stored.Prm_Data_Modify);  // user bytes kept (same count)
        if (notKept.isEmpty())
            QCOMPARE(r->device, stored);
        if (variant.prmLenA == 1)
            QCOMPARE(r->device.Prm_Data_Module[0].User_Prm_Data[0], quint8(9));
        else
            QCOMPARE(r->device.Prm_Data_Module[0].User_Prm_Data[0], quint8(1));  // the new file's default

        // A file that is not a GSD file links nothing.
        QVERIFY(writeFile(tmp.filePath("new/x.gsd"), "no ident"));
        const Result<Relinked> bad = relinkSlave(0, stored, tmp.filePath("new/x.gsd"));
        QVERIFY(!bad);
        QVERIFY(bad.error().message().contains("x.gsd"));
    }

    // Add Slave: the library narrows as the user types, shows the reader's
    // warnings, and the chosen file is copied into the configuration.
    void addSlaveFromTheLibrary()
    {
        DialogFixture fx = appFixture();
        for (const QString n : {"Siem80de.gse", "SIEM8070.GSD", "dummy_modular.gsd", "not-a-gsd-Project.gss"})
            QVERIFY(writeFile(QDir(gsdLibraryFolder(fx.state())).filePath(n), readAll(kGsdDir + "/" + n)));
        TFPROFI_Network dlg(fx.state());
        fx.wire(dlg);
        QVERIFY(dlg.load());
        int shownWhileTyping = -1, indexed = -1, offered = -1;
        dlg.runLibraryDialog = [&](GsdLibraryDialog& l) -> bool {
            indexed = int(l.library().entries().size());
            QTreeWidget* t = l.tree();
            offered = 0;
            for (int g = 0; g < t->topLevelItemCount(); ++g)
                offered += t->topLevelItem(g)->childCount();
            shoot(l, "gsd_library.png");
            l.searchField()->setText("sirius 80de");
            shownWhileTyping = t->topLevelItemCount();
            if (t->topLevelItemCount() != 1 || t->topLevelItem(0)->childCount() != 1)
                return false;
            t->setCurrentItem(t->topLevelItem(0)->child(0));
            if (t->currentItem()->text(1) != "0x80DE" || l.warningsView()->toPlainText().isEmpty())
                return false;
            l.confirm();
            return l.result() == QDialog::Accepted;
        };
        dlg.runSlaveDialog = [](SlaveEditorDialog& d) {
            d.confirm();
            return d.QDialog::result() == QDialog::Accepted;
        };
        dlg.addSlave();
        QCOMPARE(indexed, 4);
        QCOMPARE(offered, 3);  // the refused file is not offered
        QCOMPARE(shownWhileTyping, 1);
        QCOMPARE(dlg.editor().devices().size(), 1);
        QCOMPARE(dlg.editor().devices()[0].Nome_GDS, QString("Siem80de.gse"));
        QCOMPARE(dlg.editor().devices()[0].Index_N, 0x80DE);
        QCOMPARE(readAll(QDir(fx.state().files().gsdDir).filePath("Siem80de.gse")),
                 readAll(kGsdDir + "/Siem80de.gse"));

        // Cancel in the library adds nothing.
        dlg.runLibraryDialog = [](GsdLibraryDialog&) { return false; };
        dlg.addSlave();
        QCOMPARE(dlg.editor().devices().size(), 1);
    }

    void importFromTheLibraryWindow()
    {
        DialogFixture fx = appFixture();
        const QString in = fx.tempPath("vendor");
        QVERIFY(writeFile(in + "/kfc750.gsd", readAll(kGsdDir + "/kfc750.gsd")));
        QVERIFY(writeFile(in + "/sub/not-a-gsd-Project.gss", readAll(kGsdDir + "/not-a-gsd-Project.gss")));
        GsdLibraryDialog l(fx.state());
        l.setPrompter(&fx.prompter);
        l.load();
        QCOMPARE(l.library().entries().size(), 0);
        l.chooseImportFolder = [&] { return in; };
        l.importFolder();
        QCOMPARE(fx.prompter.lastKind(), QString("warning"));  // one file refused
        QVERIFY(fx.prompter.lastText().startsWith(LT(2027).arg(1).arg(0).arg(0).arg(1)));
        QVERIFY(fx.prompter.lastText().contains("not-a-gsd-Project.gss"));
        QVERIFY(l.selectPath(QDir(gsdLibraryFolder(fx.state())).filePath("kfc750.gsd")));
        l.confirm();
        QCOMPARE(l.chosenPath(), QDir(gsdLibraryFolder(fx.state())).filePath("kfc750.gsd"));

        // The same folder again: identical, nothing added.
        l.importFolder();
        QVERIFY(fx.prompter.lastText().startsWith(LT(2027).arg(0).arg(1).arg(0).arg(1)));
    }

    // The configuration opens; the slave is marked and Modify shows what is
    // stored, changing nothing.
    void missingGsdIsMarkedAndShownReadOnly()
    {
        DialogFixture fx = appFixture();
        const Device stored = saveSlaveWithoutGsd(fx);
        TFPROFI_Network dlg(fx.state());
        fx.wire(dlg);
        QVERIFY(dlg.load());
        QTreeWidgetItem* node = dlg.tree()->topLevelItem(0)->child(0);
        QCOMPARE(childTexts(node).first(), LT(2000).arg("VALVE.GSD"));
        QCOMPARE(childTexts(node).mid(1), dlg.editor().slaveLines(0));
        dlg.tree()->setCurrentItem(node);
        QPushButton* findGsd = nullptr;
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == LT(2008))
                findGsd = b;
        QVERIFY(findGsd && findGsd->isEnabled());
        int rows = -1;
        QString firstModule, note;
        dlg.runStoredDialog = [&](StoredSlaveDialog& s) {
            rows = s.modules()->rowCount();
            firstModule = s.modules()->item(0, 1)->text() + " | " + s.modules()->item(0, 3)->text();
            note = s.note()->text();
            shoot(s, "gsd_missing_stored.png");
            return false;
        };
        shoot(dlg, "gsd_missing_network.png");
        dlg.modifySlave();
        QCOMPARE(rows, 3);
        QCOMPARE(firstModule, LT(2001).arg(1) + " | 0x09");
        QVERIFY(note.contains("VALVE.GSD"));
        QVERIFY(!dlg.editor().isModified());
        QCOMPARE(dlg.editor().devices()[0], stored);
    }

    // "Find GSD…" from the read-only view: the library offers the slave's
    // ident number first; the slave is linked and no longer marked.
    void findGsdLinksTheSlave()
    {
        DialogFixture fx = appFixture();
        const Device stored = saveSlaveWithoutGsd(fx);
        QVERIFY(writeFile(QDir(gsdLibraryFolder(fx.state())).filePath("other.gsd"), device({0x1111})));
        QVERIFY(writeFile(QDir(gsdLibraryFolder(fx.state())).filePath("VALVE_V2.GSD"), device({0x4711, true, false, 1})));
        TFPROFI_Network dlg(fx.state());
        fx.wire(dlg);
        QVERIFY(dlg.load());
        dlg.tree()->setCurrentItem(dlg.tree()->topLevelItem(0)->child(0));
        QString firstOffered;
        dlg.runStoredDialog = [](StoredSlaveDialog&) { return true; };
        dlg.runLibraryDialog = [&](GsdLibraryDialog& l) {
            firstOffered = l.tree()->currentItem()->text(5);
            l.confirm();
            return true;
        };
        dlg.modifySlave();
        QCOMPARE(firstOffered, QString("VALVE_V2.GSD"));
        const Device& d = dlg.editor().devices()[0];
        QCOMPARE(d.Nome_GDS, QString("VALVE_V2.GSD"));
        QCOMPARE(d.Mod_Sel.size(), 2);
        QCOMPARE(d.Prm_Data_Module[0], stored.Prm_Data_Module[0]);
        QCOMPARE(fx.prompter.lastKind(), QString("warning"));
        QVERIFY(fx.prompter.lastText().startsWith(LT(2011).arg("VALVE_V2.GSD")));
        QVERIFY(fx.prompter.lastText().contains(LT(2002).arg(2).arg(2)));
        QVERIFY(QFileInfo::exists(QDir(fx.state().files().gsdDir).filePath("VALVE_V2.GSD")));
        QVERIFY(dlg.editor().missingMarker(0).isEmpty());
        QCOMPARE(childTexts(dlg.tree()->topLevelItem(0)->child(0)), dlg.editor().slaveLines(0));
    }

    // Software Options: OK stores the folders the library indexes, Cancel
    // keeps the stored ones; the library then finds the files in them.
    void softwareOptionsKeepTheLibraryFolders()
    {
        DialogFixture fx = appFixture();
        const QString user = fx.tempPath("vendor files");
        QVERIFY(writeFile(user + "/kfc750.gsd", readAll(kGsdDir + "/kfc750.gsd")));
        TFSetting options(fx.state());
        options.prepare();
        options.showLibraryPage();
        QCOMPARE(options.currentPage(), TFSetting::LibraryPage);
        options.chooseLibraryFolder = [&] { return user; };
        options.addLibraryFolder();
        options.addLibraryFolder();  // once only
        QCOMPARE(options.libraryFolders()->count(), 1);
        options.reject();
        QVERIFY(readGsdLibraryUserFolders(fx.state()).isEmpty());

        options.prepare();
        options.addLibraryFolder();
        options.accept();
        QCOMPARE(readGsdLibraryUserFolders(fx.state()), QStringList{user});
        GsdLibraryDialog l(fx.state());
        l.load();
        QCOMPARE(l.library().entries().size(), 1);

        options.prepare();
        QCOMPARE(options.libraryFolders()->count(), 1);
        options.libraryFolders()->setCurrentRow(0);
        options.removeLibraryFolder();
        options.accept();
        QVERIFY(readGsdLibraryUserFolders(fx.state()).isEmpty());
    }
};

// The windows need a full QApplication, which this macro creates. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGsdLibraryDialog)
#include "tst_gsdlibrarydialog.moc"
