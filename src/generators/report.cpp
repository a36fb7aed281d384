#include "generators/report.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "app/langtext.h"
#include "checks/configchecks.h"
#include "checks/problems.h"
#include "compiler/compiler.h"
#include "compiler/slavetable.h"
#include "generators/generatedfile.h"
#include "mapping/defoffset.h"
#include "mapping/tableengine.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "params/pargenlayout.h"
#include "profibus/gsdcopy.h"
#include "profibus/listfiles.h"
#include "profibus/network.h"
#include "profibus/slavecanframes.h"
#include "profibus/slaveeditor.h"

namespace report {

namespace {

constexpr int kHtmlFilter = 1891;  // "HTML files (*.html *.htm)"
constexpr int kNotWritten = 1892;  // "The file could not be written: %1"

// Turns a window label into a report caption. Trailing colons go after the first trim and the
// blanks before them with the second, so "Baud rate : " becomes "Baud rate".
QString trimmedCaption(QString text)
{
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// GSD texts keep their quotes ("KU Leuven"); the report shows the text.
QString unquoted(const QString& text)
{
    const QString t = text.trimmed();
    // A lone quote both starts and ends the text; the length test leaves it as it is instead of
    // cutting it to nothing.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t;
}

// Lists bytes with two digits each, so 10 and 255 give "0x0A, 0xFF"; a count of 0 gives an empty
// string. The count is not checked here: each caller clamps it to the capacity of its array first.
QString hexBytes(const quint8* bytes, int count)
{
    QStringList out;
    // toUpper() raises the x of the prefix along with the digits, so the replace after it has to
    // put the small x back.
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("0x%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper().replace(
                   QStringLiteral("0X"), QStringLiteral("0x"));
    return out.join(QStringLiteral(", "));
}

// ---- communication settings ----

QList<Setting> settingRows(const pargen::GroupLayout& layout, const pargen::Values& values, bool addressOnly,
                           const QDateTime& now)
{
    QList<Setting> out;
    for (const pargen::LayoutRow& row : layout.rows) {
        // The test gets the current values and the addressOnly flag of the placement, so the
        // report follows the same configuration it prints and leaves out rows that do not apply.
        if (!pargen::rowShown(row, values, addressOnly))
            continue;
        Setting s;
        s.caption = trimmedCaption(row.captionText());
        // A heading row carries no value; toHtml() lets its caption span both columns.
        if (row.kind == pargen::RowKind::Heading) {
            s.heading = true;
        } else if (row.kind == pargen::RowKind::MultiLine) {
            // A certificate: who it names and until when, not its text.
            s.value = mapping::certificateSummary(values.value(QString::fromLatin1(row.field)), now);
        } else {
            s.value = pargen::rowValueText(row, values);
        }
        out.append(s);
    }
    return out;
}

void buildSettings(const AppState& state, const QDateTime& now, Model& m)
{
    const Result<pargen::Values> r = pargen::read(state.configuration());
    if (!r && r.error().kind == ErrorKind::Missing)
        m.settingsNote = QStringLiteral("pargen.xml does not exist: the settings shown are the defaults.");
    else if (!r)
        m.settingsNote = r.error().message() + QStringLiteral(" The settings shown are the defaults.");
    const pargen::Values v = pargen::valuesOr(r, state.type());
    if (converterProfile(state.type()).settings.editor == SettingsEditor::Mqtt) {
        const QList<pargen::GroupLayout>& panels = pargen::mqttPanels();
        for (int i = 0; i < panels.size(); ++i)
            m.settings.append({QStringLiteral("%1. %2").arg(i + 1).arg(trimmedCaption(panels[i].titleText())),
                               settingRows(panels[i], v, false, now)});
        return;
    }
    const int bacnetType = pargen::bacnetTypeOf(state.type(), v);
    for (const pargen::GroupPlacement& p : pargen::groupsShown(state.type(), bacnetType)) {
        const pargen::GroupLayout layout = pargen::groupLayout(p.group, state.type());
        m.settings.append({trimmedCaption(layout.titleText(p.addressOnly)), settingRows(layout, v, p.addressOnly, now)});
    }
}

// ---- the network ----

Parameter parameterOf(const TGSD_File& gsd, const TExtUserPrmData& def, qint64 value)
{
    // A Prm_Text_Ref of 0 means the parameter has no text list. When a text is found for the
    // value, the number is kept beside it and the page shows, for example, "Enabled (1)". Without
    // a text the number itself becomes the value and p.number stays empty, which is how
    // parameterText() knows to leave out the brackets.
    Parameter p;
    p.name = def.Ext_User_Prm_Data_Name;
    const QString text = def.Prm_Text_Ref != 0 ? gsd.Get_PrmText(def.Prm_Text_Ref, int32_t(value)) : QString();
    if (text.isEmpty()) {
        p.value = QString::number(value);
    } else {
        p.value = text;
        p.number = QString::number(value);
    }
    return p;
}

Slave slaveOf(const AppState& state, const Device& d)
{
    Slave s;
    s.address = d.ID;
    if (slaveLayout(state.type()).modbusId)
        s.modbusId = d.ID_Modbus;
    s.gsdFile = d.Nome_GDS;
    s.vendor = unquoted(d.Vendor_N);
    s.model = unquoted(d.Model_N);
    s.in = d.Num_Inp;
    s.out = d.Num_Out;

    // The GSD copy decoded once for every slave that names it (and for the
    // problems pass and the compile of the same run).
    SlaveEditor editor(state.type());
    const QString copy = findGsdCopy(state.configDir(), d.Nome_GDS);
    const bool loaded = !copy.isEmpty() && editor.openExisting(state.configuration(), copy, d);
    if (!loaded)
        s.gsdError = copy.isEmpty() ? QStringLiteral("The GSD file \"%1\" is not in the configuration's GSD_File folder.")
                                          .arg(d.Nome_GDS)
                                    : editor.openError();
    const TGSD_File& g = editor.gsd();
    if (loaded) {
        s.vendor = unquoted(g.Vendor_Name);
        s.model = unquoted(g.Model_Name);
        s.identNumber = QStringLiteral("0x%1").arg(g.Ident_Number, 4, 16, QLatin1Char('0')).toUpper().replace(
            QStringLiteral("0X"), QStringLiteral("0x"));
        s.revision = unquoted(g.Revision);
    }

    // The stored modules, in slot order; the editor's selection holds those
    // its GSD file still has.
    int selected = 0;
    for (int i = 0; i < d.Mod_Sel.size(); ++i) {
        const TModulo& stored = d.Mod_Sel[i];
        Module mod;
        mod.slot = i + 1;
        mod.manual = stored.isManual();
        const bool inGsd = loaded && (mod.manual || g.Get_Index_from_RefNum(stored.Riferimanto) >= 0);
        if (!inGsd || selected >= g.Selected_Modules.size()) {
            mod.missing = !mod.manual;
            mod.name = mod.manual ? stored.Desc_Mod : QStringLiteral("module reference %1").arg(stored.Riferimanto);
            if (mod.manual) {
                TModule t;
                t.Len_Config = qBound(0, stored.Len_Conf_Mod, kGsdConfigCapacity);
                std::copy(stored.Data_Conf_Mod.begin(), stored.Data_Conf_Mod.begin() + qMin(kModuleConfigBytes, kGsdConfigCapacity),
                          t.Config.begin());
                mod.in = t.Byte_In();
                mod.out = t.Byte_Out();
                mod.config = hexBytes(t.Config.data(), t.Len_Config);
            }
            s.modules.append(mod);
            continue;
        }
        const TModule& t = g.Selected_Modules[selected++];
        mod.name = t.Mod_Name;
        mod.in = t.Byte_In();
        mod.out = t.Byte_Out();
        mod.config = hexBytes(t.Config.data(), qBound(0, t.Len_Config, kGsdConfigCapacity));
        for (const TExt_User_Prm_Data_Ref& ref : t.List_TExt_User_Prm_Data_Ref)
            if (const TExtUserPrmData* def = g.Get_ExtUserPrmData(ref.Ref_Prm_Data))
                mod.parameters.append(parameterOf(g, *def, g.Get_Value_Prm_Modify(t, ref, *def)));
        s.modules.append(mod);
    }
    if (loaded) {
        if (g.Use_Usr_PRM_Manually) {
            s.manualPrm = hexBytes(g.Data_Usr_PRM_Manually.data(), qBound(0, g.Len_Usr_PRM_Manually, kGsdPrmCapacity));
        } else {
            for (const TExt_User_Prm_Data_Ref& ref : g.List_TExt_User_Prm_Data_Ref)
                if (const TExtUserPrmData* def = g.Get_ExtUserPrmData(ref.Ref_Prm_Data))
                    s.parameters.append(parameterOf(g, *def, g.Get_Value_User_Prm_Modify(ref, *def)));
        }
    }
    return s;
}

// ---- mapping tables ----

QString columnCaption(const mapping::Column& c)
{
    // A caption from 0 up is a number for LT(); a negative one means the column brings its own
    // label.
    return trimmedCaption(c.caption >= 0 ? LT(c.caption) : c.label);
}

QString specTitle(const mapping::TableSpec& spec)
{
    // A title that is absent, blank or made only of colons falls back to the file name, so the
    // table can still be told apart.
    const QString t = spec.title >= 0 ? trimmedCaption(LT(spec.title)) : QString();
    return t.isEmpty() ? spec.fileName : t;
}

// The columns a reader is shown: not the hidden ones, not those that hold
// no stored text, not the slave column of a table listed slave by slave.
QList<int> shownColumns(const mapping::Group& g, bool bySlave)
{
    // Holds indexes instead of columns because tableOf() uses the same number twice: for the
    // caption in the group and for the cell in each row.
    QList<int> out;
    for (int i = 0; i < g.columns.size(); ++i) {
        const mapping::Column& c = g.columns[i];
        if (c.hidden || (c.viewOnly && bySlave) || (c.attribute.isEmpty() && !c.viewOnly))
            continue;
        out << i;
    }
    return out;
}

// A table's head: its names and the captions of the shown columns (the row
// number first); `columns` gets the shown columns.
Table tableHead(const mapping::TableSpec& spec, int group, const QString& slave, QList<int>& columns)
{
    const mapping::Group& g = spec.groups[group];
    Table t;
    t.title = specTitle(spec);
    t.file = spec.fileName;
    t.id = spec.id;
    t.group = g.element;
    if (spec.groups.size() > 1)
        t.part = g.caption >= 0 ? trimmedCaption(LT(g.caption)) : g.element;
    t.slave = slave;
    columns = shownColumns(g, !slave.isEmpty());
    t.columns << (g.numberCaption >= 0 ? trimmedCaption(LT(g.numberCaption)) : QStringLiteral("N"));
    for (int c : columns)
        t.columns << columnCaption(g.columns[c]);
    return t;
}

// The cells the report prints of row `r` (0-based) of a group.
QStringList shownCells(const mapping::Group& g, const QList<int>& columns, int r, const QStringList& row,
                       const QDateTime& now)
{
    QStringList cells{QString::number(r + 1)};
    for (int c : columns) {
        const QString cell = c < row.size() ? row[c] : QString();
        cells << (g.columns[c].kind == mapping::ColumnKind::MultiLine ? mapping::certificateSummary(cell, now)
                                                                        : mapping::compiledCell(g.columns[c], cell));
    }
    return cells;
}

// The first `used` rows of a group, taken from `source` each time the rows
// are visited.
Table tableOf(const mapping::TableSpec& spec, int group, std::function<mapping::Rows()> source, int used,
              const QString& slave, const QDateTime& now)
{
    QList<int> columns;
    Table t = tableHead(spec, group, slave, columns);
    const mapping::Group* g = &spec.groups[group];
    t.visitRows = [g, columns, source = std::move(source), used, now](const Table::RowVisitor& visit) {
        const mapping::Rows rows = source();
        for (int r = 0; r < used && r < rows.size(); ++r)
            visit(shownCells(*g, columns, r, rows[r], now));
    };
    return t;
}

// A table of rows already made (small ones: the offsets, the CAN frames).
void setRows(Table& t, QList<QStringList> rows)
{
    t.visitRows = [rows = std::move(rows)](const Table::RowVisitor& visit) {
        for (const QStringList& r : rows)
            visit(r);
    };
}

// The DefOffset branch of buildTables() spells out the same wording from its own slave record, so
// a change here has to be made there too.
QString slaveTitle(const Device& d)
{
    return QStringLiteral("Slave %1 (%2)").arg(d.ID).arg(unquoted(d.Model_N));
}

// The slave byte each data byte of a CAN frame takes or gives (set in the
// frame's byte dialog, not in the table).
void addCanDataBytes(Table& t, QList<QStringList>& rows, const Device& d, bool send)
{
    t.columns << QStringLiteral("Data bytes (slave byte)");
    for (int i = 0; i < rows.size() && i < kMaxCanFrames; ++i) {
        const QString dimText = send ? d.Def_Send_Frame_CAN[i].Dimension : d.Def_Rec_Frame_CAN[i].Dimension;
        const int dim = int(qBound(qint64(0), parseConfigInteger(dimText).value_or(0), qint64(8)));
        QStringList bytes;
        for (int b = 0; b < dim; ++b)
            bytes << QStringLiteral("B%1: %2").arg(b + 1).arg(send ? d.Def_Send_Frame_CAN[i].Def_Byte[b]
                                                                  : d.Def_Rec_Frame_CAN[i].Def_Byte[b]);
        rows[i] << bytes.join(QStringLiteral(", "));
    }
}

// The tables kept per slave (lists, CAN frames). The lists refer to the
// network's records: a slave's rows are made again each time they are shown.
void slaveTables(const mapping::TableSpec& spec, const std::shared_ptr<const ProfibusNetwork>& net,
                 const QDateTime& now, Model& m)
{
    for (int di = 0; di < net->Devices.size(); ++di) {
        const Device& d = net->Devices[di];
        if (spec.embedded) {
            const bool send = spec.id == QLatin1String("can-send");
            const mapping::Rows frames = mapping::canFrameRows(d, send);
            if (frames.isEmpty() || spec.groups.isEmpty())
                continue;
            QList<int> columns;
            Table t = tableHead(spec, 0, slaveTitle(d), columns);
            QList<QStringList> rows;
            for (int r = 0; r < frames.size(); ++r)
                rows << shownCells(spec.groups[0], columns, r, frames[r], now);
            addCanDataBytes(t, rows, d, send);
            setRows(t, std::move(rows));
            m.tables << t;
            continue;
        }
        const mapping::TableData data = listfiles::slaveRows(spec, d);
        for (int gi = 0; gi < spec.groups.size() && gi < data.groups.size(); ++gi) {
            const int used = mapping::usedRows(spec.groups[gi], data.groups[gi]);
            if (used <= 0)
                continue;
            const mapping::TableSpec* s = &spec;
            m.tables << tableOf(
                spec, gi, [net, s, di, gi] { return listfiles::slaveRows(*s, net->Devices[di]).groups.value(gi); },
                used, slaveTitle(d), now);
        }
    }
}

void buildTables(const AppState& state, const mapping::CheckContext& ctx,
                 const std::shared_ptr<const ProfibusNetwork>& net, const QDateTime& now, Model& m)
{
    for (const mapping::TableSpec* declared : mapping::tableSpecsOf(state.type())) {
        const mapping::TableSpec& spec = declared->shaped(ctx);
        if (spec.perSlave() || spec.embedded) {
            if (net)  // otherwise the network's error is shown with the slaves
                slaveTables(spec, net, now, m);
            continue;
        }
        if (!spec.repeat.isEmpty()) {
            // DefOffset.xml: every slave byte with a position in the data array.
            const Result<mapping::DefOffsetData> offsets = mapping::openDefOffset(state.configuration());
            if (!offsets) {
                m.tableErrors << offsets.error().message();
                continue;
            }
            for (const mapping::TSlave_DN& s : offsets->slaves) {
                for (int gi = 0; gi < 2 && gi < spec.groups.size(); ++gi) {
                    const QStringList& pos = gi == 0 ? s.SL_ByteIN : s.SL_ByteOUT;
                    const QStringList& names = gi == 0 ? s.SL_ByteIN_M : s.SL_ByteOUT_M;
                    QList<int> columns;
                    Table t = tableHead(spec, gi, QStringLiteral("Slave %1 (%2)").arg(s.ID).arg(unquoted(s.model)),
                                        columns);
                    t.columns = QStringList{QStringLiteral("Byte")} + t.columns.mid(1);
                    QList<QStringList> rows;
                    for (int b = 0; b < pos.size(); ++b) {
                        const QString name = b < names.size() ? names[b] : QString();
                        if (pos[b].trimmed().compare(QLatin1String("None"), Qt::CaseInsensitive) == 0 && name.isEmpty())
                            continue;
                        rows << QStringList{QString::number(b + 1), pos[b], name};
                    }
                    if (rows.isEmpty())
                        continue;
                    setRows(t, std::move(rows));
                    m.tables << t;
                }
            }
            continue;
        }
        const Result<mapping::TableData> read = mapping::readTable(spec, state.configuration());
        if (!read) {
            m.tableErrors << read.error().message();
            continue;
        }
        for (int gi = 0; gi < spec.groups.size() && gi < read->groups.size(); ++gi) {
            const mapping::Rows rows = read->groups[gi];
            const int used = mapping::usedRows(spec.groups[gi], rows);
            if (used > 0)
                m.tables << tableOf(spec, gi, [rows] { return rows; }, used, {}, now);
        }
    }
}

}  // namespace

QList<QStringList> Table::rows() const
{
    QList<QStringList> out;
    forEachRow([&out](const QStringList& cells) { out << cells; });
    return out;
}

Model build(const config::Configuration& configuration, const QDateTime& now)
{
    const AppState state(configuration);
    Model m;
    const ConverterInfo& info = converterInfo(state.type());
    m.type = state.type();
    m.softwareCode = QString::fromLatin1(info.softwareCode);
    m.hardwareCode = QString::fromLatin1(info.hardwareCode);
    m.version = QString::fromLatin1(info.version);
    m.description = QString::fromUtf8(info.description);
    m.configDir = QDir::toNativeSeparators(state.configDir());
    m.configName = QFileInfo(state.configDir()).fileName();
    m.generated = now;

    // The problems pass, the shapes of the tables and the report's own
    // lists take one network, loaded once for the run.
    const ConfigRun run(state);
    for (const Error& p : mapping::collectProblems(run))
        m.problems << Problem{p.isError(), p.line()};
    {
        const Result<QList<bank::BankFile>> banks = bank::compileBanks(state.configuration());
        if (!banks) {
            m.compileError = banks.error().message();
        } else {
            for (const bank::BankFile& f : *banks)
                m.banks << BankFile{f.fileName, f.bytes.size(),
                                    QString::fromLatin1(
                                        QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex())};
        }
    }

    buildSettings(state, now, m);

    const mapping::CheckContext ctx = run.networkContext();
    const Result<QStringList>& loaded = run.networkLoad();
    if (!loaded) {
        m.networkError = loaded.error().message();
    } else {
        for (const Device& d : run.network().Devices) {
            m.slaves << slaveOf(state, d);
            m.totalIn += d.Num_Inp;
            m.totalOut += d.Num_Out;
        }
    }
    buildTables(state, ctx, loaded.ok() ? run.sharedNetwork() : nullptr, now, m);
    return m;
}

Model build(const AppState& state, const QDateTime& now)
{
    return build(state.configuration(), now);
}


// ---- rendering ----

QString escapeText(const QString& text)
{
    // Most texts hold nothing to escape or replace: they are used as they are.
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && u != '<' && u != '>' && u != '&' && u != '"' && !c.isSurrogate() && u != 0xFFFE &&
               u != 0xFFFF;
    };
    if (std::all_of(text.begin(), text.end(), plain))
        return text;
    QString clean;
    clean.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += text.at(++i);
        } else if (c.isSurrogate() || (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE ||
                   u == 0xFFFF) {
            clean += QChar(0xFFFD);  // not allowed in XML
        } else {
            clean += c;
        }
    }
    clean.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    clean.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out = clean.toHtmlEscaped();
    out.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return out;
}

namespace {

// Goes into the page unescaped and is read as Latin-1, so it must not contain <, & or characters
// outside that set. The class names are the ones the code below passes as plain strings; renaming
// one means changing both. The section class starts a new printed page.
const char* kStyle = R"(
body { font-family: 'DejaVu Sans', Arial, sans-serif; font-size: 9pt; color: #1d2733; }
h1 { font-size: 16pt; color: #0d3b66; margin-bottom: 2pt; }
h2 { font-size: 12.5pt; color: #0d3b66; border-bottom: 1px solid #0d3b66; margin-top: 14pt; }
h3 { font-size: 10.5pt; color: #23466e; margin-top: 12pt; margin-bottom: 3pt; }
h4 { font-size: 9.5pt; color: #23466e; margin-top: 8pt; margin-bottom: 2pt; }
table { border-collapse: collapse; margin-bottom: 6pt; }
th { background-color: #dde6f0; text-align: left; font-weight: bold; }
th, td { border: 1px solid #9fb0c3; padding: 2px 4px; vertical-align: top; }
td.num { text-align: right; }
table.kv td.key { width: 40%; color: #3a4a5c; }
table.grid { font-size: 7.5pt; }
p.note { color: #8a5a00; }
p.meta { color: #55657a; margin-top: 0; }
span.num { color: #6b7a8c; }
tr.total td { font-weight: bold; background-color: #eef2f7; }
li.error { color: #a01818; }
li.warning { color: #8a5a00; }
.section { page-break-before: always; }
)";

// The document as it is written: UTF-8 bytes, appended line by line.
class Html {
public:
    void raw(const QString& s) { out_ += s.toUtf8(); }
    void line(const QString& s)
    {
        out_ += s.toUtf8();
        out_ += '\n';
    }
    void heading(int level, const QString& text, const char* cls = nullptr)
    {
        line(QStringLiteral("<h%1%2>%3</h%1>")
                 .arg(level)
                 .arg(cls ? QStringLiteral(" class=\"%1\"").arg(QLatin1String(cls)) : QString())
                 .arg(escapeText(text)));
    }
    void para(const QString& text, const char* cls = nullptr)
    {
        line(QStringLiteral("<p%1>%2</p>")
                 .arg(cls ? QStringLiteral(" class=\"%1\"").arg(QLatin1String(cls)) : QString(), escapeText(text)));
    }
    // Key/value rows.
    void keyValues(const QList<QPair<QString, QString>>& rows)
    {
        line(QStringLiteral("<table class=\"kv\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">"));
        for (const auto& [k, v] : rows)
            line(QStringLiteral("<tr><td class=\"key\" width=\"38%\">%1</td><td>%2</td></tr>").arg(escapeText(k), escapeText(v)));
        line(QStringLiteral("</table>"));
    }
    void tableHead(const QStringList& columns, const char* cls)
    {
        line(QStringLiteral("<table class=\"%1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">")
                 .arg(QLatin1String(cls)));
        QString head = QStringLiteral("<tr>");
        for (const QString& c : columns)
            head += QStringLiteral("<th>%1</th>").arg(escapeText(c));
        line(head + QStringLiteral("</tr>"));
    }
    void row(const QStringList& cells, const QList<int>& numeric = {}, const char* cls = nullptr)
    {
        QString r = cls ? QStringLiteral("<tr class=\"%1\">").arg(QLatin1String(cls)) : QStringLiteral("<tr>");
        for (int i = 0; i < cells.size(); ++i)
            r += (numeric.contains(i) ? QStringLiteral("<td class=\"num\">") : QStringLiteral("<td>")) +
                 escapeText(cells[i]) + QStringLiteral("</td>");
        line(r + QStringLiteral("</tr>"));
    }
    void tableEnd() { line(QStringLiteral("</table>")); }
    QByteArray take() { return std::move(out_); }

private:
    QByteArray out_;
};

// Returns finished markup, unlike the model's texts, so the result must go into the page without
// another escaping.
QString parameterText(const Parameter& p)
{
    return p.number.isEmpty() ? escapeText(p.value)
                              : escapeText(p.value) + QStringLiteral(" <span class=\"num\">(") + escapeText(p.number) +
                                    QStringLiteral(")</span>");
}

// Writes its rows itself because keyValues() would escape the span that parameterText() puts
// around the number.
void parameterTable(Html& h, const QList<Parameter>& parameters)
{
    h.line(QStringLiteral("<table class=\"kv\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">"));
    h.line(QStringLiteral("<tr><th>Parameter</th><th>Value</th></tr>"));
    for (const Parameter& p : parameters)
        h.line(QStringLiteral("<tr><td class=\"key\" width=\"38%\">%1</td><td>%2</td></tr>").arg(escapeText(p.name), parameterText(p)));
    h.tableEnd();
}

// Writes one slave in a fixed order: identity, module table, the parameters of each module, then
// the user parameters. It adds to the page only and expects no table to be open.
void renderSlave(Html& h, const Slave& s)
{
    h.heading(3, QStringLiteral("Slave %1: %2").arg(s.address).arg(s.model));
    QList<QPair<QString, QString>> id = {{QStringLiteral("Station address"), QString::number(s.address)}};
    if (s.modbusId >= 0)
        id << qMakePair(QStringLiteral("Modbus ID"), QString::number(s.modbusId));
    id << qMakePair(QStringLiteral("GSD file"), s.gsdFile) << qMakePair(QStringLiteral("Vendor"), s.vendor)
       << qMakePair(QStringLiteral("Model"), s.model);
    // Ident number and revision come from the GSD file alone, so both rows disappear when it did
    // not open, and the note below the table gives the reason.
    if (!s.identNumber.isEmpty())
        id << qMakePair(QStringLiteral("Ident number"), s.identNumber);
    if (!s.revision.isEmpty())
        id << qMakePair(QStringLiteral("Revision"), s.revision);
    id << qMakePair(QStringLiteral("Input bytes"), QString::number(s.in))
       << qMakePair(QStringLiteral("Output bytes"), QString::number(s.out));
    h.keyValues(id);
    if (!s.gsdError.isEmpty())
        h.para(s.gsdError, "note");

    h.heading(4, QStringLiteral("Modules"));
    if (s.modules.isEmpty()) {
        h.para(QStringLiteral("No modules."));
    } else {
        h.tableHead({QStringLiteral("Slot"), QStringLiteral("Module"), QStringLiteral("In"), QStringLiteral("Out"),
                     QStringLiteral("Configuration bytes")},
                    "grid");
        for (const Module& m : s.modules) {
            // The marks are added to a copy, so the parameter headings further down show the plain
            // module name.
            QString name = m.name;
            if (m.manual)
                name += QStringLiteral(" (typed in)");
            if (m.missing)
                name += QStringLiteral(" (not in the GSD file)");
            h.row({QString::number(m.slot), name, QString::number(m.in), QString::number(m.out), m.config}, {0, 2, 3});
        }
        h.tableEnd();
    }
    // A second pass over the modules: their parameter tables can only start once the module table
    // is closed.
    for (const Module& m : s.modules) {
        if (m.parameters.isEmpty())
            continue;
        h.heading(4, QStringLiteral("Parameters of slot %1: %2").arg(m.slot).arg(m.name));
        parameterTable(h, m.parameters);
    }
    if (!s.manualPrm.isEmpty()) {
        h.heading(4, QStringLiteral("User parameters"));
        h.para(QStringLiteral("Typed in by hand: ") + s.manualPrm);
    } else if (!s.parameters.isEmpty()) {
        h.heading(4, QStringLiteral("User parameters"));
        parameterTable(h, s.parameters);
    }
}

}  // namespace

QByteArray render(const Model& m)
{
    Html h;
    h.line(QStringLiteral("<!DOCTYPE html>"));
    h.line(QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    h.line(QStringLiteral("<head>"));
    h.line(QStringLiteral("<meta charset=\"utf-8\"/>"));
    h.line(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>"));
    h.line(QStringLiteral("<title>%1</title>")
               .arg(escapeText(QStringLiteral("Configuration report %1 - %2").arg(m.softwareCode, m.configName))));
    h.line(QStringLiteral("<style type=\"text/css\">") + QString::fromLatin1(kStyle) + QStringLiteral("</style>"));
    h.line(QStringLiteral("</head>"));
    h.line(QStringLiteral("<body>"));

    // The converter.
    h.heading(1, QStringLiteral("Configuration report: ") + m.configName);
    h.para(QStringLiteral("Generated %1").arg(m.generated.toString(QStringLiteral("yyyy-MM-dd HH:mm"))), "meta");
    h.heading(2, QStringLiteral("Converter"));
    h.keyValues({{QStringLiteral("Converter type"), QString::number(m.type)},
                 {QStringLiteral("Software code"), m.softwareCode},
                 {QStringLiteral("Hardware code"), m.hardwareCode},
                 {QStringLiteral("Software version"), m.version},
                 {QStringLiteral("Description"), m.description},
                 {QStringLiteral("Configuration"), m.configName},
                 {QStringLiteral("Folder"), m.configDir}});

    // Communication settings.
    h.heading(2, QStringLiteral("Communication settings"));
    if (!m.settingsNote.isEmpty())
        h.para(m.settingsNote, "note");
    for (const SettingsGroup& g : m.settings) {
        h.heading(3, g.title);
        h.line(QStringLiteral("<table class=\"kv\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">"));
        for (const Setting& s : g.rows) {
            if (s.heading)
                h.line(QStringLiteral("<tr><th colspan=\"2\">%1</th></tr>").arg(escapeText(s.caption)));
            else
                h.line(QStringLiteral("<tr><td class=\"key\" width=\"38%\">%1</td><td>%2</td></tr>")
                           .arg(escapeText(s.caption), escapeText(s.value)));
        }
        h.tableEnd();
    }

    // The PROFIBUS network.
    h.heading(2, QStringLiteral("PROFIBUS network"), "section");
    if (!m.networkError.isEmpty()) {
        h.para(m.networkError, "note");
    } else if (m.slaves.isEmpty()) {
        h.para(QStringLiteral("The network has no slaves."));
    } else {
        h.tableHead({QStringLiteral("Address"), QStringLiteral("Model"), QStringLiteral("Vendor"),
                     QStringLiteral("Ident number"), QStringLiteral("GSD file"), QStringLiteral("Input bytes"),
                     QStringLiteral("Output bytes")},
                    "grid");
        for (const Slave& s : m.slaves)
            h.row({QString::number(s.address), s.model, s.vendor, s.identNumber, s.gsdFile, QString::number(s.in),
                   QString::number(s.out)},
                  {0, 5, 6});
        h.row({QStringLiteral("Total"), QStringLiteral("%1 slaves").arg(m.slaves.size()), QString(), QString(),
               QString(), QString::number(m.totalIn), QString::number(m.totalOut)},
              {5, 6}, "total");
        h.tableEnd();
        for (const Slave& s : m.slaves)
            renderSlave(h, s);
    }

    // Mapping tables.
    h.heading(2, QStringLiteral("Mapping tables"), "section");
    for (const QString& e : m.tableErrors)
        h.para(e, "note");
    if (m.tables.isEmpty() && m.tableErrors.isEmpty())
        h.para(QStringLiteral("No mapping table holds a row."));
    QString lastTitle;
    for (const Table& t : m.tables) {
        const QString title = t.title + QStringLiteral(" (") + t.file + QLatin1Char(')');
        if (title != lastTitle)
            h.heading(3, title);
        lastTitle = title;
        QStringList sub;
        if (!t.slave.isEmpty())
            sub << t.slave;
        if (!t.part.isEmpty())
            sub << t.part;
        if (!sub.isEmpty())
            h.heading(4, sub.join(QStringLiteral(": ")));
        h.tableHead(t.columns, "grid");
        t.forEachRow([&h](const QStringList& r) { h.row(r, {0}); });
        h.tableEnd();
    }

    // Problems.
    h.heading(2, QStringLiteral("Problems"));
    if (m.problems.isEmpty()) {
        h.para(QStringLiteral("No problems found."));
    } else {
        h.line(QStringLiteral("<ul>"));
        for (const Problem& p : m.problems)
            h.line(QStringLiteral("<li class=\"%1\">%2</li>")
                       .arg(p.error ? QStringLiteral("error") : QStringLiteral("warning"), escapeText(p.line)));
        h.line(QStringLiteral("</ul>"));
    }

    // Bank files.
    h.heading(2, QStringLiteral("Bank files"));
    if (!m.compileError.isEmpty()) {
        h.para(QStringLiteral("The configuration does not compile:"), "note");
        h.para(m.compileError, "note");
    } else {
        h.tableHead({QStringLiteral("File"), QStringLiteral("Size (bytes)"), QStringLiteral("SHA-256")}, "grid");
        for (const BankFile& b : m.banks)
            h.row({b.name, QString::number(b.size), b.sha256}, {1});
        h.tableEnd();
    }
    h.line(QStringLiteral("</body>"));
    h.line(QStringLiteral("</html>"));
    return h.take();
}

QString toHtml(const Model& model)
{
    return QString::fromUtf8(render(model));
}

const generated::File& generatedFile()
{
    static const generated::File file = [] {
        generated::File f;
        f.id = "report";
        f.types = generated::everyType();
        f.suffixes = {QStringLiteral("html"), QStringLiteral("htm")};
        f.fileName = [](const config::Configuration& configuration, const generated::Inputs&) {
            return QFileInfo(configuration.dir()).fileName() + QStringLiteral("_report.html");
        };
        f.filter = [](const generated::Inputs&) { return LT(kHtmlFilter); };
        f.load = [](const config::Configuration& configuration, const generated::Inputs& in) {
            return Result<std::any>(build(configuration, in.now));
        };
        f.render = [](const std::any& model, const generated::Inputs&) { return render(generated::modelOf<Model>(model)); };
        f.notWrittenMessage = [](const QString& path, const QString& reason) {
            return LT(kNotWritten).arg(QDir::toNativeSeparators(path)) + QStringLiteral("\n") + reason;
        };
        generated::Command& c = f.command;
        c.usage = "report CONFIGDIR --type N --out FILE.html";
        c.summary = "write the configuration report (one HTML file)";
        c.type = true;
        c.noOut = "no output file given (--out FILE.html)";
        c.emptyValues = false;
        c.refusedCode = 2;
        c.notWritten = [](const QString& reason) { return reason; };
        c.written = [](const QString& path, const QByteArray&) {
            return QDir::toNativeSeparators(path) + QStringLiteral(" written");
        };
        return f;
    }();
    return file;
}

}  // namespace report
