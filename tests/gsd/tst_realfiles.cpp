// The GSD reader on the device makers' real files, and on the inputs the fuzz
// target once found troublesome (fixtures/fuzz/).

#include <QDir>
#include <QtTest>

#include "helper_gsd.h"

namespace {

// The macro must be a string literal, because the compiler glues it to "/" before name is appended
// at run time.
QString sharedGsd(const QString& name) { return QStringLiteral(PRAGMOR_GSD_DIR "/") + name; }

// Drops the result of Decode_File, so callers judge the outcome by the fields. everyFile decodes
// for itself because it also checks that result.
TGSD_File load(const QString& path)
{
    TGSD_File g;
    g.NameFile_GSD = path;
    g.Decode_File();
    return g;
}

// The value a default leaves in the bytes: the default cut to the field's width.
int64_t storedDefault(const TExtUserPrmData& d)
{
    // Going through unsigned turns a negative default into its two's complement pattern, so the
    // masks below yield the raw bytes: -1 in a Signed8 is expected as 255, not as -1.
    const uint64_t v = uint64_t(d.Default_Value);
    switch (d.Data_Type_Value) {
    case GsdType_Bit:
        return int64_t(v & 1u);
    case GsdType_BitArea: {
        // StartBit 2 and StopBit 4 give a span of 3 and the mask 7, so a default of 9 is stored as
        // 1. The clamp keeps the shift between 1 and 8 even when StopBit lies below StartBit. The
        // result is not shifted to StartBit, since it is the value and not the byte.
        const int span = std::clamp(int(d.StopBit) - int(d.StartBit) + 1, 1, 8);
        return d.StartBit < 8 ? int64_t(v & ((1u << span) - 1u)) : 0;
    }
    case GsdType_Signed8:
    case GsdType_Unsigned8:
        return int64_t(v & 0xFFu);
    case GsdType_Signed16:
    case GsdType_Unsigned16:
        return int64_t(v & 0xFFFFu);
    case GsdType_Signed32:
    case GsdType_Unsigned32:
        return int64_t(v & 0xFFFFFFFFu);
    default:
        return 0;
    }
}

// Each reference whose value lies inside the first len bytes reads back its
// default, unless a later reference of the same list writes the same byte.
void checkDefaults(const TGSD_File& g, const QList<TExt_User_Prm_Data_Ref>& refs, const GsdPrmBytes& bytes, int len,
                   const QString& where)
{
    // List order counts as write order: a later reference may replace the bytes of an earlier one,
    // so the inner loop starts at i + 1.
    for (qsizetype i = 0; i < refs.size(); ++i) {
        const TExt_User_Prm_Data_Ref& r = refs[i];
        const TExtUserPrmData* d = g.Get_ExtUserPrmData(r.Ref_Prm_Data);
        // A value must fit completely: with len 4, a two-byte value at 2 is checked, and one at 3
        // is skipped because it would end at 5. An unresolved reference is skipped as well, so
        // callers that need it to resolve must check that themselves.
        if (!d || r.Byte_Start + TGSD_File::valueWidth(*d) > len)
            continue;
        bool overwritten = false;
        for (qsizetype k = i + 1; k < refs.size(); ++k) {
            const TExtUserPrmData* o = g.Get_ExtUserPrmData(refs[k].Ref_Prm_Data);
            // Two byte ranges overlap when each starts before the other ends: start 2 width 2
            // meets start 3 width 1, but not start 4. Bit types may share a byte if their bit
            // ranges are apart, such as bits 0 to 1 beside bits 2 to 3, so that case does not
            // count as overwritten.
            if (o && refs[k].Byte_Start < r.Byte_Start + TGSD_File::valueWidth(*d)
                && r.Byte_Start < refs[k].Byte_Start + TGSD_File::valueWidth(*o)
                && !((d->Data_Type_Value == GsdType_Bit || d->Data_Type_Value == GsdType_BitArea)
                     && (o->Data_Type_Value == GsdType_Bit || o->Data_Type_Value == GsdType_BitArea)
                     && (o->StartBit > d->StopBit || o->StopBit < d->StartBit)))
                overwritten = true;
        }
        if (overwritten)
            continue;
        // A failing QVERIFY2 returns from this helper alone. The remaining references stay
        // unchecked, while the calling test carries on with its next statement.
        QVERIFY2(TGSD_File::readPrmValue(bytes, r, *d) == storedDefault(*d),
                 qPrintable(QStringLiteral("%1: parameter %2 at %3").arg(where).arg(r.Ref_Prm_Data).arg(r.Byte_Start)));
    }
}

}  // namespace

// Qt Test runs each slot once per row of its matching _data slot. Rows for everyFile and
// fuzzRegressions come from folder listings, so a file added there is tested without a code
// change; knownModules and knownHeader hold values written out by hand.
class TestGsdRealFiles : public QObject {
    Q_OBJECT

private slots:
    void everyFile_data();
    void everyFile();
    void knownModules_data();
    void knownModules();
    void knownHeader();
    void fuzzRegressions_data();
    void fuzzRegressions();
};

void TestGsdRealFiles::everyFile_data()
{
    QTest::addColumn<QString>("path");
    const QFileInfoList files = QDir(QStringLiteral(PRAGMOR_GSD_DIR)).entryInfoList(QDir::Files, QDir::Name);
    // A missing folder lists as empty, so this floor keeps a wrong path from passing as a run with
    // nothing to check.
    QVERIFY(files.size() >= 30);
    for (const QFileInfo& fi : files)
        QTest::newRow(qPrintable(fi.fileName())) << fi.absoluteFilePath();
}

void TestGsdRealFiles::everyFile()
{
    QFETCH(QString, path);
    TGSD_File g;
    g.NameFile_GSD = path;
    // Decoding succeeds even for the files in the folder that are not GSD files; identNumberFound
    // is what tells them apart.
    QVERIFY(g.Decode_File());
    // The folder also holds its notes and a file that is not a GSD file.
    const QString name = QFileInfo(path).fileName();
    if (name == QLatin1String("SOURCES.md") || name.startsWith(QLatin1String("not-a-gsd"))) {
        QVERIFY(!g.identNumberFound);
        return;
    }
    QVERIFY(g.identNumberFound);
    QVERIFY(!g.File_GSD.isEmpty());

    // No real file exceeds the capacities.
    for (const GsdWarning& w : g.warnings)
        qWarning("%s:%d: %s", qPrintable(w.file), w.line, qPrintable(w.message));
    QVERIFY(g.warnings.isEmpty());

    // The length is checked before it is used to cut the arrays below.
    QVERIFY(g.Len_Ext_Prm_Data_Const >= 0 && g.Len_Ext_Prm_Data_Const <= kGsdPrmCapacity);
    // Zero is taken as no stated maximum, so there is nothing to compare with.
    if (g.Max_User_Prm_Data_Len != 0)
        QVERIFY(g.Len_Ext_Prm_Data_Const <= g.Max_User_Prm_Data_Len);
    // Right after decoding, the editable bytes must equal the constant ones over the used length.
    QCOMPARE(prmBytes(g.Arr_Ext_Prm_Data_Modify, g.Len_Ext_Prm_Data_Const),
             prmBytes(g.Arr_Ext_Prm_Data_Const, g.Len_Ext_Prm_Data_Const));
    // checkDefaults passes over unresolved references in silence, so they are caught here first.
    for (const TExt_User_Prm_Data_Ref& r : g.List_TExt_User_Prm_Data_Ref)
        QVERIFY(g.Get_ExtUserPrmData(r.Ref_Prm_Data));
    checkDefaults(g, g.List_TExt_User_Prm_Data_Ref, g.Arr_Ext_Prm_Data_Const, g.Len_Ext_Prm_Data_Const,
                  QStringLiteral("slave"));

    for (int i = 0; i < g.Modules_List.size(); ++i) {
        const TModule& m = g.Modules_List[i];
        // References count from one in list order: the module at index 0 has reference 1.
        QCOMPARE(m.Module_Reference, i + 1);
        QVERIFY2(m.Len_Config > 0 && m.Len_Config <= kGsdConfigCapacity, qPrintable(m.Mod_Name));
        // The module's data fits in what the file allows the whole slave.
        if (g.Max_Input_Len >= 0)
            QVERIFY2(m.Byte_In() <= g.Max_Input_Len, qPrintable(m.Mod_Name));
        // A negative limit skips the check, while zero is a real limit that allows no output byte.
        if (g.Max_Output_Len >= 0)
            QVERIFY2(m.Byte_Out() <= g.Max_Output_Len, qPrintable(m.Mod_Name));
        // The sum needs its own check: 10 bytes in and 8 out each pass a limit of 16, but together
        // they exceed a total of 16.
        if (g.Max_Data_Len >= 0)
            QVERIFY2(m.Byte_In() + m.Byte_Out() <= g.Max_Data_Len, qPrintable(m.Mod_Name));
        QVERIFY(m.Ext_Module_Prm_Data_Len >= 0 && m.Ext_Module_Prm_Data_Len <= kGsdPrmCapacity);
        QCOMPARE(prmBytes(m.Ext_User_Prm_Data_Modify, m.Ext_Module_Prm_Data_Len),
                 prmBytes(m.Ext_User_Prm_Data_Const, m.Ext_Module_Prm_Data_Len));
        // A module's references are looked up in the parameter list of the whole file, hence g is
        // passed along with the module's own bytes.
        checkDefaults(g, m.List_TExt_User_Prm_Data_Ref, m.Ext_User_Prm_Data_Const, m.Ext_Module_Prm_Data_Len,
                      m.Mod_Name);
    }
    for (const TExtUserPrmData& d : g.ExtUserPrmData_List)
        QVERIFY(d.Len_Allowed_Values <= kGsdAllowedCapacity);
}

void TestGsdRealFiles::knownModules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    // A prmLen of -1 leaves the parameter length of that row unchecked.
    QTest::addColumn<int>("prmLen");

    QTest::newRow("dummy fixed") << "dummy_modular.gsd" << "fixed module" << 0 << 0 << 0;
    QTest::newRow("dummy input") << "dummy_modular.gsd" << "dummy input module" << 1 << 0 << 0;
    QTest::newRow("dummy output") << "dummy_modular.gsd" << "dummy output module" << 0 << 1 << 0;
    // General format, words, both directions, then a maker byte.
    QTest::newRow("drive PZD") << "DR0200A7.gsf" << " AKZ      / 01 PZDs" << 10 << 8 << 0;
    // Special format: one input byte, three maker bytes.
    QTest::newRow("special 4DI") << "siemens_et200m_im153.gsd" << "6ES7 321-7RD00-0AB0        4DI" << 1 << 0 << -1;
    // Only maker bytes.
    QTest::newRow("maker data only") << "siemens_et200m_im153.gsd" << "Config for Slot1" << 0 << 0 << -1;
    QTest::newRow("two identifiers") << "IPDS0B0D.gsd" << "System setting" << 3 << 5 << 1;
    // A top-level Module_Reference line comes before the file's only module.
    QTest::newRow("after Module_Reference") << "STM32F1002A.gsd" << "Servo,A0,DO,DI1,DI2" << 2 << 5 << -1;
}

void TestGsdRealFiles::knownModules()
{
    QFETCH(QString, file);
    QFETCH(QString, module);
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(int, prmLen);
    const TGSD_File g = load(sharedGsd(file));
    // Points into g.Modules_List, so g must outlive it. The loop has no break: if several modules
    // share the name, the last one is compared.
    const TModule* found = nullptr;
    for (const TModule& m : g.Modules_List)
        if (m.Mod_Name == module)
            found = &m;
    QVERIFY(found);
    QCOMPARE(found->Byte_In(), in);
    QCOMPARE(found->Byte_Out(), out);
    if (prmLen >= 0)
        QCOMPARE(found->Ext_Module_Prm_Data_Len, prmLen);
}

void TestGsdRealFiles::knownHeader()
{
    const TGSD_File g = load(sharedGsd(QStringLiteral("dummy_modular.gsd")));
    // The reader keeps the quotes of the file as part of the name.
    QCOMPARE(g.Vendor_Name, QStringLiteral("\"PYPROFIBUS\""));
    QCOMPARE(int(g.Ident_Number), 0x4224);
    QCOMPARE(int(g.Max_Module), 32);
    QCOMPARE(g.Max_Data_Len, 498);
    QVERIFY(g.supp___12M && !g.supp_31K25);
    QCOMPARE(int(g.MaxTsdr___12M), 800);
    QCOMPARE(int(g.MaxTsdr_31K25), 0);
    QVERIFY(g.Fail_Safe && g.Auto_Baud_supp && !g.Sync_Mode_supp);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(prmBytes(g.Arr_Ext_Prm_Data_Const, g.Len_Ext_Prm_Data_Const), (QList<int>{0, 0, 0, 0x42}));
    QCOMPARE(g.List_TExt_User_Prm_Data_Ref.size(), 2);
    QCOMPARE(g.Get_PrmText(1, 1), QStringLiteral("enabled"));
    QCOMPARE(g.Modules_List.size(), 3);

    // A binary file with a GSD extension is no GSD file.
    const TGSD_File b = load(sharedGsd(QStringLiteral("not-a-gsd-Project.gss")));
    QVERIFY(!b.identNumberFound);
    QVERIFY(b.Modules_List.isEmpty());
    QCOMPARE(b.Len_Ext_Prm_Data_Const, 0);
}

void TestGsdRealFiles::fuzzRegressions_data()
{
    QTest::addColumn<QString>("path");
    const QFileInfoList files = QDir(QStringLiteral(PRAGMOR_FIXTURES_DIR "/fuzz")).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files)
        QTest::newRow(qPrintable(fi.fileName())) << fi.absoluteFilePath();
    // The empty path makes fuzzRegressions report a skip when the folder holds no files.
    if (files.isEmpty())
        QTest::newRow("none") << QString();
}

void TestGsdRealFiles::fuzzRegressions()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("no fuzz fixtures");
    // Not const, because the loops below write into the parameter bytes.
    TGSD_File g = load(path);
    QVERIFY(g.Len_Ext_Prm_Data_Const >= 0 && g.Len_Ext_Prm_Data_Const <= kGsdPrmCapacity);
    for (TModule& m : g.Modules_List) {
        // Unlike in everyFile, a module without configuration bytes is accepted here; what counts
        // is that the length stays inside the array.
        QVERIFY(m.Len_Config >= 0 && m.Len_Config <= kGsdConfigCapacity);
        // Writes back each resolvable value plus one, which can leave the range of its type, such
        // as 256 for a byte that held 255. Nothing is compared afterwards: the test asks that
        // reading and writing at these positions gets through.
        for (const TExt_User_Prm_Data_Ref& r : m.List_TExt_User_Prm_Data_Ref)
            if (const TExtUserPrmData* d = g.Get_ExtUserPrmData(r.Ref_Prm_Data))
                g.Set_Value_Prm_Modify(g.Get_Value_Prm_Modify(m, r, *d) + 1, m, r, *d);
    }
    for (const TExt_User_Prm_Data_Ref& r : g.List_TExt_User_Prm_Data_Ref)
        if (const TExtUserPrmData* d = g.Get_ExtUserPrmData(r.Ref_Prm_Data))
            g.Set_Value_User_Prm_Modify(d->Max_Value, r, *d);
}

QTEST_GUILESS_MAIN(TestGsdRealFiles)
#include "tst_realfiles.moc"
