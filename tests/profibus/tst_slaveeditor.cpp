#include <QTemporaryDir>
#include <QtTest>

#include "app/langtext.h"
#include "verifyok.h"
#include "app/prompter.h"
#include "profibus/slaveeditor.h"

namespace {

// The folder is a string literal supplied by the build and joined to the file name at compile
// time, so the tests do not depend on the working directory.
const QString kLimits = QStringLiteral(PRAGMOR_FIXTURES_DIR "/limits.gsd");
// Modules of limits.gsd, in file order.
constexpr int In2 = 0, Out2 = 1, In4 = 2, Out4 = 3, In1 = 4, Both6 = 5;

// Fills the typed cells up to the 32 that these tests pass to parseManualModule(); a list that
// already has 32 is returned unchanged.
QStringList cells(const QStringList& filled)
{
    QStringList c = filled;
    while (c.size() < 32)
        c << QString();
    return c;
}

}  // namespace

class TestSlaveEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // The editor opens only on a GSD file; otherwise it says why.
    void opensOnlyOnAGsdFile_data()
    {
        QTest::addColumn<QByteArray>("content");  // null: no file at all
        QTest::addColumn<QString>("error");       // empty: opens
        QTest::newRow("GSD file") << QByteArray("Ident_Number = 0x1234\nModule = \"m\" 0x10\nEndModule\n") << QString();
        // QByteArray("") is empty but not null, so a file of zero bytes is written. The "missing"
        // row uses a null array, for which no file is created, and expects a different reason.
        QTest::newRow("empty file") << QByteArray("") << "is not a GSD file (it has no Ident_Number line).";
        QTest::newRow("other text") << QByteArray("Module = \"m\" 0x10\nEndModule\n") << "is not a GSD file (it has no Ident_Number line).";
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01", 6) << "is not a GSD file (it has no Ident_Number line).";
        QTest::newRow("missing") << QByteArray() << "cannot be read.";
    }
    void opensOnlyOnAGsdFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("s.gsd");
        if (!content.isNull()) {
            // The file object lives only in this block, so its bytes are flushed and closed before
            // the editor opens the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        SlaveEditor ed(0);
        // Both ways of opening must agree on the same file. When they succeed, the single module
        // counted below also shows that the second opening replaces the module list and does not
        // add to it.
        QCOMPARE(ed.openNew(path), error.isEmpty());
        QCOMPARE(ed.openExisting(path, Device{}), error.isEmpty());
        if (error.isEmpty()) {
            QVERIFY(ed.openError().isEmpty());
            QCOMPARE(ed.gsd().Modules_List.size(), 1);
            return;
        }
        QVERIFY2(ed.openError().contains(path) && ed.openError().endsWith(error), qPrintable(ed.openError()));
        // A failed opening leaves no modules behind that could be offered for insertion.
        QVERIFY(ed.gsd().Modules_List.isEmpty());
    }

    void moduleLimits_data()
    {
        QTest::addColumn<QList<int>>("inserts");
        QTest::addColumn<int>("lastResult");  // -1: inserted
        QTest::addColumn<int>("selected");
        QTest::newRow("two modules") << QList<int>{In2, Out2} << -1 << 2;
        QTest::newRow("third module: 327") << QList<int>{In2, Out2, In1} << 327 << 2;
        QTest::newRow("inputs: 328") << QList<int>{In4, In4} << 328 << 1;
        QTest::newRow("outputs: 329") << QList<int>{Out4, Out2} << 329 << 1;
        QTest::newRow("data: 330") << QList<int>{In4, Out4} << 330 << 1;
        QTest::newRow("inputs and outputs over: only 328") << QList<int>{In2, Both6} << 328 << 1;
    }
    void moduleLimits()
    {
        QFETCH(QList<int>, inserts);
        QFETCH(int, lastResult);
        QFETCH(int, selected);
        SlaveEditor ed(0);
        QVERIFY(ed.openNew(kLimits));
        Result<void> r;
        for (int i : inserts)
            r = ed.insertModule(i);
        QCOMPARE(textNumberOf(r), lastResult);
        QCOMPARE(ed.gsd().Selected_Modules.size(), selected);
    }

    void noInputLimit()
    {
        SlaveEditor ed(0);
        QVERIFY(ed.openNew(kLimits));
        // A limit of -1 means no limit. The module count is left as it is, which still allows the
        // two insertions, and their 8 input bytes pass where the file's own limits refuse them.
        ed.gsd().Max_Input_Len = -1;
        ed.gsd().Max_Data_Len = -1;
        QVERIFY(ed.insertModule(In4).ok());
        QVERIFY(ed.insertModule(In4).ok());
        QCOMPARE(ed.gsd().Byte_In_Used(), 8);
    }

    void insertAll()
    {
        SlaveEditor ed(0);
        QVERIFY(ed.openNew(kLimits));
        QVERIFY(ed.insertModule(In1).ok());
        // The module count ends the insertion with one message, however many
        // modules are left over.
        QCOMPARE(textNumberOf(ed.insertAll()), 327);
        QCOMPARE(ed.gsd().Selected_Modules.size(), 2);
        QCOMPARE(ed.gsd().Selected_Modules[0].Mod_Name, QString("In 2"));
        // A byte limit ends the insertion.
        ed.gsd().Max_Module = 10;
        QCOMPARE(textNumberOf(ed.insertAll()), 330);
        QCOMPARE(ed.gsd().Selected_Modules.size(), 2);  // In 4 would pass the data limit
        ed.removeAll();
        QVERIFY(ed.gsd().Selected_Modules.isEmpty());
    }

    void manualModule_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("textIndex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("0x13 general") << QStringList{"13"} << -1 << QByteArray("\x13", 1);
        QTest::newRow("0x13 0x23") << QStringList{"13", "23"} << 366 << QByteArray();
        QTest::newRow("special, one length byte") << QStringList{"41", "07", "AA"} << -1 << QByteArray("\x41\x07\xAA", 3);
        QTest::newRow("special, two length bytes") << QStringList{"C0", " 03 ", "43"} << -1
                                                   << QByteArray("\xC0\x03\x43", 3);
        QTest::newRow("special, too short") << QStringList{"C0", "03"} << 366 << QByteArray();
        QTest::newRow("special, four manufacturer bytes") << QStringList{"04", "1", "2", "3", "4"} << -1
                                                          << QByteArray("\x04\x01\x02\x03\x04", 5);
        QTest::newRow("lower case") << QStringList{"1f"} << -1 << QByteArray("\x1F", 1);
        QTest::newRow("no byte") << QStringList{} << 365 << QByteArray();
        QTest::newRow("not hex") << QStringList{"1G"} << 365 << QByteArray();
        QTest::newRow("three digits") << QStringList{"100"} << 365 << QByteArray();
        QTest::newRow("bytes after an empty cell are not read") << QStringList{"13", "", "FF"} << -1
                                                                << QByteArray("\x13", 1);
        QStringList all;
        for (int i = 0; i < 32; ++i)
            all << "00";
        QTest::newRow("all 32 filled") << all << 365 << QByteArray();
    }
    void manualModule()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, textIndex);
        QFETCH(QByteArray, bytes);
        QByteArray out;
        QCOMPARE(textNumberOf(parseManualModule(cells(typed), &out)), textIndex);
        if (textIndex < 0)
            QCOMPARE(out, bytes);
    }

    void manualUserPrm()
    {
        QString shown;
        QCOMPARE(manualCountOf("300", &shown), 237);
        QCOMPARE(shown, QString("237"));
        QCOMPARE(manualCountOf("-4"), 0);
        QCOMPARE(manualCountOf("x"), 0);
        QCOMPARE(manualCountOf("3", &shown), 3);
        QCOMPARE(shown, QString("3"));
        QByteArray b;
        QVERIFY(parseManualUserPrm({"01", "ff", "7", "zz"}, 3, &b).ok());
        QCOMPARE(b, QByteArray("\x01\xFF\x07", 3));
        QCOMPARE(textNumberOf(parseManualUserPrm({"01", "", "7"}, 3, &b)), 358);
        QCOMPARE(textNumberOf(parseManualUserPrm({"01"}, 2, &b)), 358);

        // A 17-byte hand-typed module shows bytes 16 and 17 in the second row.
        const QByteArray seventeen(17, '\x05');
        const auto rows = hexRows(reinterpret_cast<const quint8*>(seventeen.constData()), 17);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].first, QString("10"));
        QCOMPARE(rows[1].second, QStringList{"05"});
    }

    void applyAndDefault()
    {
        SlaveEditor ed(0);
        QVERIFY(ed.openNew(kLimits));
        // A reference to the editor's own data, so the later comparisons see each change without
        // fetching it again.
        TGSD_File& g = ed.gsd();
        QCOMPARE(int(g.Arr_Ext_Prm_Data_Modify[1]), 10);
        // Speed: Unsigned8 0–255.
        QVERIFY(ed.applyUserValue(1, "0x10"));
        QCOMPARE(int(g.Arr_Ext_Prm_Data_Modify[1]), 16);
        // A refused value leaves the stored one alone: both the number out of range and the word
        // keep the 16 set before.
        QVERIFY(!ed.applyUserValue(1, "256"));
        QVERIFY(!ed.applyUserValue(1, "ten"));
        QCOMPARE(int(g.Arr_Ext_Prm_Data_Modify[1]), 16);
        QVERIFY(ed.defaultUserValue(1));
        QCOMPARE(int(g.Arr_Ext_Prm_Data_Modify[1]), 10);
        // Enable: Bit(0).
        QVERIFY(ed.applyUserValue(0, "0"));
        QCOMPARE(int(g.Arr_Ext_Prm_Data_Modify[0]), 0);
        // Mode of module "Out 2": allowed values 1, 2, 4.
        QVERIFY(ed.insertModule(Out2).ok());
        // Inserting the module brings the default from the GSD file, 2. The value 3 lies between
        // allowed values and is still refused, since the list counts and not its lowest and
        // highest entry.
        QCOMPARE(int(g.Selected_Modules[0].Ext_User_Prm_Data_Modify[0]), 2);
        QVERIFY(!ed.applyModuleValue(0, 0, "3"));
        QCOMPARE(int(g.Selected_Modules[0].Ext_User_Prm_Data_Modify[0]), 2);
        QVERIFY(ed.applyModuleValue(0, 0, "4"));
        QCOMPARE(int(g.Selected_Modules[0].Ext_User_Prm_Data_Modify[0]), 4);
        QVERIFY(ed.defaultModuleValue(0, 0));
        QCOMPARE(int(g.Selected_Modules[0].Ext_User_Prm_Data_Modify[0]), 2);
        // The GSD's own module stays untouched.
        QCOMPARE(int(g.Modules_List[Out2].Ext_User_Prm_Data_Modify[0]), 2);
        // The bytes of the selected module in order: Mode is back at its default 2, followed by
        // the second parameter byte, 10.
        QCOMPARE(ed.selectedPrmBytes(), QString("0x02, 0x0A"));
    }

    // What a refused value says: the parameter, and its range or allowed values.
    void valueRefusals_data()
    {
        QTest::addColumn<int>("module");  // -1: user parameter
        QTest::addColumn<int>("ref");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("in range") << -1 << 1 << "0x10" << "";
        QTest::newRow("above the range") << -1 << 1 << "256" << "\"Speed\": 256 is outside the range 0 to 255.";
        QTest::newRow("below the range") << -1 << 1 << "-1" << "\"Speed\": -1 is outside the range 0 to 255.";
        // The blanks around the typed text are trimmed before it is quoted in the message.
        QTest::newRow("not a number") << -1 << 1 << " ten "
                                      << "\"Speed\": \"ten\" is not a number (decimal, or hexadecimal with the "
                                         "prefix 0x).";
        QTest::newRow("bit") << -1 << 0 << "2" << "\"Enable\": 2 is outside the range 0 to 1.";
        // Module 0 is the position among the selected modules, where the test puts "Out 2", not
        // the position in the GSD file.
        QTest::newRow("not allowed") << 0 << 0 << "3" << "\"Mode\": 3 is not an allowed value. Allowed values: 1, 2, 4.";
        QTest::newRow("allowed") << 0 << 0 << "4" << "";
    }
    void valueRefusals()
    {
        QFETCH(int, module);
        QFETCH(int, ref);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        SlaveEditor ed(0);
        QVERIFY(ed.openNew(kLimits));
        QVERIFY(ed.insertModule(Out2).ok());
        if (module < 0) {
            // The message and the applying must agree: an empty refusal goes with an accepted
            // value and a text with a rejected one. Asking comes first because a successful apply
            // changes the stored value.
            QCOMPARE(ed.userValueRefusal(ref, text), refusal);
            QCOMPARE(ed.applyUserValue(ref, text), refusal.isEmpty());
        } else {
            QCOMPARE(ed.moduleValueRefusal(module, ref, text), refusal);
            QCOMPARE(ed.applyModuleValue(module, ref, text), refusal.isEmpty());
        }
    }

    // Cancel asks only when something differs from the opening.
    void modifiedSinceOpening()
    {
        SlaveEditor ed(0);
        QVERIFY(ed.openNew(kLimits));
        // Takes the present state as the one to compare with. The steps below go away from it and
        // back, which shows that contents are compared and that a change undone by hand no longer
        // counts.
        ed.markUnchanged();
        QVERIFY(!ed.isModified());
        ed.options.stationAddress = "7";
        QVERIFY(ed.isModified());
        ed.options.stationAddress = "1";
        QVERIFY(!ed.isModified());
        QVERIFY(ed.applyUserValue(1, "11"));
        QVERIFY(ed.isModified());
        QVERIFY(ed.applyUserValue(1, "10"));
        QVERIFY(!ed.isModified());
        QVERIFY(ed.insertModule(In2).ok());
        QVERIFY(ed.isModified());
        // Back to the empty selection of the opening, so the inserted module leaves no trace in
        // the comparison.
        ed.removeAll();
        QVERIFY(!ed.isModified());
        ed.gsd().Use_Usr_PRM_Manually = true;
        QVERIFY(ed.isModified());
    }

    void valueListsAndTexts()
    {
        SlaveEditor ed(0);
        QVERIFY(ed.openNew(kLimits));
        const TGSD_File& g = ed.gsd();
        const QList<ValueText> mode = prmValueList(g, *g.Get_ExtUserPrmData(3));
        QCOMPARE(mode, (QList<ValueText>{{1, "Slow"}, {2, "Medium"}, {4, "Fast"}}));
        // A range lists only the values that have a text, ascending.
        const QList<ValueText> level = prmValueList(g, *g.Get_ExtUserPrmData(4));
        QCOMPARE(level, (QList<ValueText>{{1, "Slow"}, {2, "Medium"}, {4, "Fast"}}));
        // A parameter without texts has nothing to offer in a list, so the result is empty and the
        // value has to be typed.
        QVERIFY(prmValueList(g, *g.Get_ExtUserPrmData(2)).isEmpty());
        QCOMPARE(prmTypeText(*g.Get_ExtUserPrmData(1)), LT(336) + "(0)");
        TExtUserPrmData area;
        area.Data_Type_Value = GsdType_BitArea;
        area.StartBit = 4;
        area.StopBit = 6;
        // A bit area shows its first and last bit, while the single bit above shows just its
        // position.
        QCOMPARE(prmTypeText(area), LT(337) + "(4-6)");
        // The number in brackets is the count of parameter bytes of the module; a module without
        // any gets text 334 and no number.
        QCOMPARE(modulePrmText(g.Modules_List[Out2]), LT(335) + " (2)");
        QCOMPARE(modulePrmText(g.Modules_List[In2]), LT(334));
        QCOMPARE(ed.moduleConfigPreview(Out2), QString("0x21"));
    }

    void rebuildExistingSlave()
    {
        Device d;
        d.ID = 12;
        d.ID_Modbus = 40;
        d.Ena_Sync = 1;
        d.Ena_Freeze = 1;  // the file has no freeze mode
        d.Reset_Data_PROFI = 1;
        d.Reset_Data_Modbus = 1;
        d.TO_Modbus = 2000;
        TModulo out2;
        out2.Riferimanto = 2;
        TModulo gone;
        // No module of the file has this reference, so the entry is dropped on opening: four
        // stored modules become three selected ones.
        gone.Riferimanto = 99;
        TModulo manual;
        // A hand-typed module is not looked up in the file. Its name and configuration bytes come
        // from the device, which therefore has to store them.
        manual.Riferimanto = kManualModuleReference;
        manual.Desc_Mod = "Hand";
        manual.Len_Conf_Mod = 1;
        manual.Data_Conf_Mod[0] = 0x13;
        TModulo out2b = out2;
        d.Mod_Sel = {out2, gone, manual, out2b};
        Modulo_Prm_Data keep;
        keep.Len_User_Prm_Data = 2;
        keep.User_Prm_Data[0] = 4;
        keep.User_Prm_Data[1] = 99;
        // Three bytes are stored for a module that has two, so they are not taken over and the
        // module starts with the file's defaults: 2 and not the stored 1.
        Modulo_Prm_Data wrongLength;
        wrongLength.Len_User_Prm_Data = 3;
        wrongLength.User_Prm_Data[0] = 1;
        // Parameter entries belong to modules by position in the stored list. The empty entry for
        // the lost module keeps the pairs together: entry 3 still goes with the second "Out 2",
        // although that module ends up at index 2.
        d.Prm_Data_Module = {keep, Modulo_Prm_Data{}, Modulo_Prm_Data{}, wrongLength};
        // Two values are stored for the file's three parameters. The first two replace the
        // defaults and the third keeps its own, which gives 0, 77, 0 in the result.
        d.Prm_Data_Modify = {0, 77};
        d.Use_Usr_PRM_Manually = true;
        d.Len_Usr_PRM_Manually = 2;
        d.Data_Usr_PRM_Manually[0] = 0xAB;
        d.Data_Usr_PRM_Manually[1] = 0xCD;

        SlaveEditor ed(0);
        QVERIFY(ed.openExisting(kLimits, d));
        const TGSD_File& g = ed.gsd();
        QCOMPARE(g.Selected_Modules.size(), 3);
        QCOMPARE(g.Selected_Modules[0].Ext_User_Prm_Data_Modify[1], quint8(99));
        QCOMPARE(g.Selected_Modules[1].Mod_Name, QString("Hand"));
        QCOMPARE(g.Selected_Modules[1].Module_Reference, kManualModuleReference);
        QCOMPARE(g.Selected_Modules[2].Ext_User_Prm_Data_Modify[0], quint8(2));  // GSD default
        QCOMPARE(int(g.Arr_Ext_Prm_Data_Modify[0]), 0);
        QCOMPARE(int(g.Arr_Ext_Prm_Data_Modify[1]), 77);
        QCOMPARE(ed.manualBytesLabel(), LT(264) + "AB CD");
        QCOMPARE(ed.options.stationAddress, QString("12"));
        QVERIFY(ed.options.sync);
        // The device asks for freeze, but the file does not offer it, so the option is off and
        // locked, and the result stores 0.
        QVERIFY(!ed.options.freeze);
        QVERIFY(!ed.options.freezeEnabled);

        ScriptedPrompter p;
        QVERIFY(ed.accept(p));
        const Device r = ed.result();
        QCOMPARE(r.Mod_Sel.size(), 3);
        QCOMPARE(r.Mod_Sel[1].Desc_Mod, QString("Hand"));
        QCOMPARE(r.Mod_Sel[1].Len_Conf_Mod, 1);
        // Only hand-typed modules carry a name in the result; one from the GSD file leaves it
        // empty and is found again by its reference.
        QCOMPARE(r.Mod_Sel[0].Desc_Mod, QString());
        QCOMPARE(r.Prm_Data_Module[1].Len_User_Prm_Data, 0);
        QCOMPARE(r.Num_Inp, 4);  // hand-typed 0x13 counts 4 input bytes
        // The two "Out 2" modules give 2 + 2 output bytes; the module that was dropped adds
        // nothing.
        QCOMPARE(r.Num_Out, 4);
        // Prm_Data holds the defaults of the file and Prm_Data_Modify the values in force, so both
        // survive saving side by side.
        QCOMPARE(r.Prm_Data, (QList<qint32>{1, 10, 0}));
        QCOMPARE(r.Prm_Data_Modify, (QList<qint32>{0, 77, 0}));
        // The name is stored without its folder, although the editor was opened with a full path.
        QCOMPARE(r.Nome_GDS, QString("limits.gsd"));
        QCOMPARE(r.Model_N, QString("\"Limit Slave\""));
        QCOMPARE(r.Index_N, 0x0ABC);
        QCOMPARE(r.Min_Slave_Intervall, 6);
        QCOMPARE(r.Prm_Data_Len, 8);
        QCOMPARE(r.Ena_Freeze, 0);
        QCOMPARE(r.TO_Modbus, 2000);
        QVERIFY(r.Use_Usr_PRM_Manually);
        QCOMPARE(int(r.Data_Usr_PRM_Manually[1]), 0xCD);
    }

    void newSlaveKeepsModbusIdAndDeviceBox()
    {
        SlaveEditor ed(3);
        QVERIFY(ed.openNew(kLimits));
        ed.options.modbusId = "9";
        ed.options.modulesFromDevice = true;
        ed.options.stationAddress = "44";
        // Both boxes are ticked to show that they have no effect here: for a new slave under type
        // 3 the result holds 0 for both resets.
        ed.options.resetTimeout = true;
        ed.options.resetProfibus = true;
        const Device r = ed.result();
        QCOMPARE(r.Reset_Data_Modbus, quint8(0));  // new slave under type 3
        QCOMPARE(r.Reset_Data_PROFI, quint8(0));
        // Choosing another GSD file for a new slave keeps the Modbus ID and the device box, while
        // the station address goes back to "1".
        QVERIFY(ed.openNew(kLimits));
        QCOMPARE(ed.options.modbusId, QString("9"));
        QVERIFY(ed.options.modulesFromDevice);
        QCOMPARE(ed.options.stationAddress, QString("1"));
        QVERIFY(!ed.openNew(QStringLiteral(PRAGMOR_FIXTURES_DIR "/missing.gsd")));
    }

    void okChecks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("modbus");
        QTest::addColumn<bool>("timeoutBox");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("broadcast");
        QTest::addColumn<int>("module");  // -1: none
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("shown");  // kind:index
        QTest::newRow("fine") << 0 << "5" << "5" << false << "1000" << false << In2 << true << QStringList{};
        QTest::newRow("station 127") << 0 << "127" << "5" << false << "1000" << false << In2 << false
                                     << QStringList{"error:333"};
        QTest::newRow("station text") << 0 << "x" << "5" << false << "1000" << false << In2 << false
                                      << QStringList{"error:333"};
        // A warning does not settle the outcome: 331 lets OK go on, while 332 and 876 are shown as
        // warnings too and stop it.
        QTest::newRow("no module: warning, goes on") << 0 << "5" << "5" << false << "1000" << false << -1 << true
                                                     << QStringList{"warning:331"};
        // The time is checked only while the timeout box is ticked; the next row passes with the
        // same 99.
        QTest::newRow("time 99 checked") << 0 << "5" << "5" << true << "99" << false << In2 << false
                                         << QStringList{"warning:332"};
        QTest::newRow("time 99 unchecked") << 0 << "5" << "5" << false << "99" << false << In2 << true
                                           << QStringList{};
        // The upper bound itself is still accepted.
        QTest::newRow("time 8000000") << 0 << "5" << "5" << true << "8000000" << false << In2 << true
                                      << QStringList{};
        QTest::newRow("broadcast with inputs") << 0 << "5" << "5" << false << "1000" << true << In2 << false
                                               << QStringList{"warning:876"};
        QTest::newRow("broadcast, outputs only") << 0 << "5" << "5" << false << "1000" << true << Out2 << true
                                                 << QStringList{};
        QTest::newRow("Modbus 256") << 0 << "5" << "256" << false << "1000" << false << In2 << false
                                    << QStringList{"error:205"};
        QTest::newRow("Modbus text type 9") << 9 << "5" << "x" << false << "1000" << false << In2 << false
                                            << QStringList{"error:205"};
        // The Modbus field is not shown under type 2, so the unreadable "x" in it must not block
        // OK.
        QTest::newRow("Modbus hidden, type 2") << 2 << "5" << "x" << false << "1000" << false << In2 << true
                                               << QStringList{};
    }
    void okChecks()
    {
        QFETCH(int, type);
        QFETCH(QString, station);
        QFETCH(QString, modbus);
        QFETCH(bool, timeoutBox);
        QFETCH(QString, time);
        QFETCH(bool, broadcast);
        QFETCH(int, module);
        QFETCH(bool, accepted);
        QFETCH(QStringList, shown);
        SlaveEditor ed(type);
        QVERIFY(ed.openNew(kLimits));
        ed.options.stationAddress = station;
        ed.options.modbusId = modbus;
        ed.options.resetTimeout = timeoutBox;
        ed.options.time = time;
        ed.options.sendBroadcast = broadcast;
        if (module >= 0)
            QVERIFY(ed.insertModule(module).ok());
        ScriptedPrompter p;
        QCOMPARE(ed.accept(p), accepted);
        QStringList got;
        for (const auto& s : p.shown) {
            int index = -1;
            // Messages are recorded as text, so the index is found by looking for the texts in
            // question. An empty text is skipped because contains() is true for it in whatever
            // message is tested. A message matching none stays at -1 and fails the comparison, as
            // does a message too many.
            for (int i : {205, 331, 332, 333, 876})
                if (s.text.contains(LT(i)) && !LT(i).isEmpty())
                    index = i;
            got << s.kind + ":" + QString::number(index);
        }
        QCOMPARE(got, shown);
    }

    // A hand-typed module name holding a control character is refused on OK,
    // naming the module.
    void manualModuleNameWithControlCharacter()
    {
        SlaveEditor ed(0);
        QVERIFY(ed.openNew(kLimits));
        ed.options.stationAddress = "5";
        ed.options.modbusId = "5";
        QVERIFY(ed.insertModule(In2).ok());
        // Added behind "In 2", it is the second module; the message counts from 1, whereas the
        // change below addresses it as index 1.
        ed.addManualModule(QStringLiteral("Valve\x01"), QByteArray("\x13", 1));
        ScriptedPrompter p;
        QVERIFY(!ed.accept(p));
        QCOMPARE(p.lastKind(), QString("error"));
        QVERIFY2(p.lastText().startsWith(QLatin1String("Name of module 2")), qPrintable(p.lastText()));
        QVERIFY(ed.modifyManualModule(1, QStringLiteral("Valve"), QByteArray("\x13", 1)));
        // The refusal left the editor usable: after the rename the same editor accepts.
        QVERIFY(ed.accept(p));
    }

    void moves()
    {
        SlaveEditor ed(0);
        QVERIFY(ed.openNew(kLimits));
        // The file's own limits would refuse the third module, so they are lifted before the order
        // is tested.
        ed.gsd().Max_Module = 10;
        ed.gsd().Max_Input_Len = ed.gsd().Max_Output_Len = ed.gsd().Max_Data_Len = -1;
        for (int m : {In2, Out2, In4})
            QVERIFY(ed.insertModule(m).ok());
        auto names = [&] {
            QStringList n;
            for (const TModule& m : ed.gsd().Selected_Modules)
                n << m.Mod_Name;
            return n;
        };
        // The moves return the index where the module ends up. At either end of the list it stays
        // in place and its own index comes back.
        QCOMPARE(ed.moveUp(0), 0);
        QCOMPARE(ed.moveDown(2), 2);
        QCOMPARE(ed.moveDown(0), 1);
        QCOMPARE(names(), (QStringList{"Out 2", "In 2", "In 4"}));
        // The module is taken out and put in front, and the others move down by one; it does not
        // swap places with the first.
        QCOMPARE(ed.moveTo(2, 0), 0);
        QCOMPARE(names(), (QStringList{"In 4", "Out 2", "In 2"}));
        ed.addManualModule("M", QByteArray("\x13", 1));
        // Index 0 holds a module from the GSD file, which cannot be changed this way. The
        // hand-typed one at index 3 can, and its length follows the new bytes.
        QVERIFY(!ed.modifyManualModule(0, "X", QByteArray("\x10", 1)));
        QVERIFY(ed.modifyManualModule(3, "N", QByteArray("\x41\x07\xAA", 3)));
        QCOMPARE(ed.gsd().Selected_Modules[3].Len_Config, 3);
        QCOMPARE(ed.gsd().Selected_Modules[3].Mod_Name, QString("N"));
    }

    void layouts()
    {
        // The argument is the type that SlaveEditor is also created with. The answers match the
        // behaviour tested above: without a Modbus field under type 2 its text is not checked, and
        // type 3 has no PROFIBUS reset.
        QVERIFY(slaveLayout(0).modbusId);
        QCOMPARE(slaveLayout(10).timeoutText, 320);
        QVERIFY(!slaveLayout(2).modbusId);
        QCOMPARE(slaveLayout(2).timeoutText, 321);
        QCOMPARE(slaveLayout(7).timeoutText, 943);
        QCOMPARE(slaveLayout(14).timeoutText, 325);
        QVERIFY(!slaveLayout(12).timeoutBox);
        QVERIFY(!slaveLayout(3).profibusReset);
        QVERIFY(!slaveLayout(7).sendBroadcast);
        QVERIFY(!slaveLayout(7).modulesFromDevice);
        QVERIFY(slaveLayout(6).sendBroadcast);
    }
};

// Needs no display either, as it starts a QCoreApplication.
QTEST_GUILESS_MAIN(TestSlaveEditor)
#include "tst_slaveeditor.moc"
