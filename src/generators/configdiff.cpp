#include "generators/configdiff.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "compiler/compiler.h"
#include "generators/report.h"
#include "mapping/tables.h"
#include "params/pargen.h"
#include "params/pargenlayout.h"

namespace configdiff {

namespace {

const QString kArrow = QStringLiteral(" \u2192 ");

// Prepares layout titles and captions for use in a path: outer blanks go, then trailing colons,
// and the last trim removes a blank left before the colon. "Port : " becomes "Port :", then "Port
// ", then "Port".
QString caption(QString text)
{
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString shown(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("(empty)") : value;
}

QString change(const QString& before, const QString& after)
{
    return shown(before) + kArrow + shown(after);
}

// A field the layout does not describe whose name says it holds a secret.
bool secretByName(const QString& field)
{
    const QString f = field.toLower();
    return f.contains(QLatin1String("password")) || f.contains(QLatin1String("key"));
}

Place settingsPlace(const QString& field)
{
    Place p;
    p.file = QStringLiteral("pargen.xml");
    p.table = QStringLiteral("pargen");
    p.column = field;
    return p;
}

Place slavePlace(int address)
{
    Place p;
    p.file = QStringLiteral("Net_Profi.xml");
    p.table = QStringLiteral("network");
    p.slave = address;
    return p;
}

// ---- communication settings ----

struct TitledRow {
    QString title;
    pargen::LayoutRow row;
};

QList<TitledRow> layoutRows(ConverterType type, const QList<int>& bacnetTypes)
{
    QList<TitledRow> out;
    QSet<QString> seen;
    auto add = [&](const pargen::GroupLayout& layout) {
        for (const pargen::LayoutRow& row : layout.rows) {
            const QString key = row.fields().join(QLatin1Char('|'));
            if (row.kind == pargen::RowKind::Heading || key.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            out.append({caption(layout.titleText()), row});
        }
    };
    if (converterProfile(type).settings.editor == SettingsEditor::Mqtt) {
        for (const pargen::GroupLayout& panel : pargen::mqttPanels())
            add(panel);
        return out;
    }
    for (int bacnetType : bacnetTypes)
        for (const pargen::GroupPlacement& p : pargen::groupsShown(type, bacnetType))
            add(pargen::groupLayout(p.group, type));
    return out;
}

// The settings' differences; the error of a settings file that cannot be read.
Result<void> diffSettings(const config::Configuration& a, const config::Configuration& b, QList<Difference>& r)
{
    const Result<pargen::Values> ra = pargen::read(a);
    const Result<pargen::Values> rb = pargen::read(b);
    for (const Result<pargen::Values>* x : {&ra, &rb})
        if (!*x && x->error().kind != ErrorKind::Missing) {
            return x->error();
        }
    const pargen::Values va = pargen::valuesOr(ra, a.type());
    const pargen::Values vb = pargen::valuesOr(rb, b.type());
    const QDateTime now = QDateTime::currentDateTime();
    QSet<QString> covered;
    for (const TitledRow& t : layoutRows(a.type(), {pargen::bacnetTypeOf(a.type(), va), pargen::bacnetTypeOf(b.type(), vb)})) {
        const QStringList fields = t.row.fields();
        bool differs = false;
        for (const QString& f : fields) {
            covered.insert(f);
            differs = differs || va.value(f) != vb.value(f);
        }
        if (!differs)
            continue;
        QString what;
        if (t.row.isSecret()) {
            what = QStringLiteral("changed (not shown)");
        } else if (t.row.kind == pargen::RowKind::MultiLine) {
            what = change(mapping::certificateSummary(va.value(fields.value(0)), now),
                          mapping::certificateSummary(vb.value(fields.value(0)), now));
        } else {
            const QString before = pargen::rowValueText(t.row, va);
            const QString after = pargen::rowValueText(t.row, vb);
            what = before == after ? QStringLiteral("changed") : change(before, after);
        }
        const QString name = caption(t.row.captionText());
        r.append({Area::Settings, t.title.isEmpty() ? name : t.title + QStringLiteral(" / ") + name, what,
                              settingsPlace(fields.value(0))});
    }
    QStringList rest;
    for (auto it = va.map().begin(); it != va.map().end(); ++it)
        if (!covered.contains(it.key()))
            rest << it.key();
    for (auto it = vb.map().begin(); it != vb.map().end(); ++it)
        if (!covered.contains(it.key()) && !va.contains(it.key()))
            rest << it.key();
    rest.sort();
    for (const QString& f : rest) {
        if (va.value(f) == vb.value(f))
            continue;
        r.append({Area::Settings, f,
                              secretByName(f) ? QStringLiteral("changed (not shown)") : change(va.value(f), vb.value(f)),
                              settingsPlace(f)});
    }
    return {};
}

// ---- slaves ----

QString unquoted(QString s)
{
    s = s.trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2);
    return s;
}

QString slaveName(const report::Slave& s)
{
    return QStringLiteral("Slave %1 (%2)").arg(s.address).arg(unquoted(s.model));
}

void diffParameters(const QList<report::Parameter>& a, const QList<report::Parameter>& b, const QString& where,
                    const Place& place, QList<Difference>& r)
{
    QStringList names;
    for (const report::Parameter& p : a)
        names << p.name;
    for (const report::Parameter& p : b)
        if (!names.contains(p.name))
            names << p.name;
    auto find = [](const QList<report::Parameter>& list, const QString& name) -> const report::Parameter* {
        for (const report::Parameter& p : list)
            if (p.name == name)
                return &p;
        return nullptr;
    };
    for (const QString& name : names) {
        const report::Parameter* pa = find(a, name);
        const report::Parameter* pb = find(b, name);
        const QString where2 = where + QStringLiteral(", parameter \"%1\"").arg(unquoted(name));
        if (!pa)
            r.append({Area::Slaves, where2, QStringLiteral("added: ") + pb->value, place});
        else if (!pb)
            r.append({Area::Slaves, where2, QStringLiteral("removed"), place});
        else if (pa->value != pb->value || pa->number != pb->number)
            r.append({Area::Slaves, where2, change(pa->value, pb->value), place});
    }
}

void diffSlave(const report::Slave& a, const report::Slave& b, QList<Difference>& r)
{
    const QString where = slaveName(b);
    const Place place = slavePlace(b.address);
    auto field = [&](const QString& name, const QString& x, const QString& y) {
        if (x != y)
            r.append({Area::Slaves, where, name + QStringLiteral(": ") + change(x, y), place});
    };
    field(QStringLiteral("GSD file"), a.gsdFile, b.gsdFile);
    field(QStringLiteral("vendor"), unquoted(a.vendor), unquoted(b.vendor));
    field(QStringLiteral("model"), unquoted(a.model), unquoted(b.model));
    field(QStringLiteral("ident number"), a.identNumber, b.identNumber);
    field(QStringLiteral("revision"), unquoted(a.revision), unquoted(b.revision));
    field(QStringLiteral("GSD file problem"), a.gsdError, b.gsdError);
    field(QStringLiteral("Modbus ID"), a.modbusId < 0 ? QString() : QString::number(a.modbusId),
          b.modbusId < 0 ? QString() : QString::number(b.modbusId));
    field(QStringLiteral("input bytes"), QString::number(a.in), QString::number(b.in));
    field(QStringLiteral("output bytes"), QString::number(a.out), QString::number(b.out));
    field(QStringLiteral("user parameter bytes typed by hand"), a.manualPrm, b.manualPrm);
    diffParameters(a.parameters, b.parameters, where, place, r);
    const int modules = int(std::max(a.modules.size(), b.modules.size()));
    for (int i = 0; i < modules; ++i) {
        const report::Module* ma = i < a.modules.size() ? &a.modules[i] : nullptr;
        const report::Module* mb = i < b.modules.size() ? &b.modules[i] : nullptr;
        const QString at = where + QStringLiteral(", module %1").arg(i + 1);
        if (!ma) {
            r.append({Area::Slaves, at, QStringLiteral("added: \"%1\"").arg(unquoted(mb->name)), place});
            continue;
        }
        if (!mb) {
            r.append({Area::Slaves, at, QStringLiteral("removed: \"%1\"").arg(unquoted(ma->name)), place});
            continue;
        }
        if (ma->name != mb->name) {
            r.append({Area::Slaves, at,
                                  QStringLiteral("\"%1\"").arg(unquoted(ma->name)) + kArrow +
                                      QStringLiteral("\"%1\"").arg(unquoted(mb->name)),
                                  place});
            continue;
        }
        const QString named = at + QStringLiteral(" \"%1\"").arg(unquoted(mb->name));
        if (ma->in != mb->in || ma->out != mb->out)
            r.append({Area::Slaves, named,
                                  QStringLiteral("bytes in/out: %1/%2").arg(ma->in).arg(ma->out) + kArrow +
                                      QStringLiteral("%1/%2").arg(mb->in).arg(mb->out),
                                  place});
        if (ma->config != mb->config)
            r.append(
                {Area::Slaves, named, QStringLiteral("configuration bytes: ") + change(ma->config, mb->config), place});
        diffParameters(ma->parameters, mb->parameters, named, place, r);
    }
}

void diffSlaves(const report::Model& a, const report::Model& b, QList<Difference>& r)
{
    QMap<int, const report::Slave*> sa, sb;
    for (const report::Slave& s : a.slaves)
        sa.insert(s.address, &s);
    for (const report::Slave& s : b.slaves)
        sb.insert(s.address, &s);
    QList<int> addresses = sa.keys();
    for (int id : sb.keys())
        if (!sa.contains(id))
            addresses << id;
    std::sort(addresses.begin(), addresses.end());
    for (int id : addresses) {
        if (!sb.contains(id))
            r.append({Area::Slaves, slaveName(*sa[id]), QStringLiteral("removed"), slavePlace(id)});
        else if (!sa.contains(id))
            r.append({Area::Slaves, slaveName(*sb[id]), QStringLiteral("added"), slavePlace(id)});
        else
            diffSlave(*sa[id], *sb[id], r);
    }
}

// ---- tables ----

QString tableKey(const report::Table& t)
{
    return t.id + QLatin1Char('|') + t.group + QLatin1Char('|') + t.slave;
}

// Lists the filled cells of an added or removed row. Column 0 is skipped because the caller
// already names the row by it. Columns N, In, Out with cells 3, empty, 7 give: Out "7".
QString rowCells(const report::Table& t, const QStringList& row)
{
    QStringList parts;
    for (int c = 1; c < row.size() && c < t.columns.size(); ++c)
        if (!row[c].isEmpty())
            parts << t.columns[c] + QStringLiteral(" \"") + row[c] + QLatin1Char('"');
    return parts.join(QStringLiteral(", "));
}

void diffTables(const report::Model& a, const report::Model& b, QList<Difference>& r)
{
    QMap<QString, const report::Table*> ta, tb;
    QStringList order;
    for (const report::Table& t : a.tables) {
        ta.insert(tableKey(t), &t);
        order << tableKey(t);
    }
    for (const report::Table& t : b.tables) {
        tb.insert(tableKey(t), &t);
        if (!ta.contains(tableKey(t)))
            order << tableKey(t);
    }
    static const QRegularExpression slaveAddress(QStringLiteral("^Slave (\\d+) "));
    for (const QString& key : order) {
        const report::Table* x = ta.value(key);
        const report::Table* y = tb.value(key);
        const report::Table& t = y ? *y : *x;
        QString where = t.file;
        if (!t.part.isEmpty())
            where += QStringLiteral(", ") + t.part;
        if (!t.slave.isEmpty())
            where += QStringLiteral(", ") + t.slave;
        Place place;
        place.file = t.file;
        place.table = t.id;
        place.group = t.group;
        if (const auto m = slaveAddress.match(t.slave); m.hasMatch())
            place.slave = m.captured(1).toInt();
        const QList<QStringList> rowsA = x ? x->rows() : QList<QStringList>();
        const QList<QStringList> rowsB = y ? y->rows() : QList<QStringList>();
        QMap<QString, const QStringList*> ra, rb;
        QStringList rows;
        for (const QStringList& row : rowsA) {
            ra.insert(row.value(0), &row);
            rows << row.value(0);
        }
        for (const QStringList& row : rowsB) {
            rb.insert(row.value(0), &row);
            if (!ra.contains(row.value(0)))
                rows << row.value(0);
        }
        for (const QString& n : rows) {
            const QStringList* before = ra.value(n);
            const QStringList* after = rb.value(n);
            Place at = place;
            at.row = n.toInt();
            const QString rowWhere = where + QStringLiteral(", ") + t.columns.value(0) + QLatin1Char(' ') + n;
            if (!before) {
                r.append({Area::Tables, rowWhere, QStringLiteral("added: ") + rowCells(*y, *after), at});
            } else if (!after) {
                r.append({Area::Tables, rowWhere, QStringLiteral("removed: ") + rowCells(*x, *before), at});
            } else if (*before != *after) {
                QStringList cells;
                for (int c = 1; c < std::max(before->size(), after->size()); ++c)
                    if (before->value(c) != after->value(c))
                        cells << t.columns.value(c) + QStringLiteral(": ") + change(before->value(c), after->value(c));
                r.append({Area::Tables, rowWhere, cells.join(QStringLiteral("; ")), at});
            }
        }
    }
}

// ---- bank files ----

QString hex(int v)
{
    // toUpper() also turns the prefix into 0X, which the replace puts back: 171 becomes 0x00ab,
    // then 0X00AB, then 0x00AB. Four digits are a minimum; larger offsets grow longer.
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0')).toUpper().replace(QStringLiteral("0X"),
                                                                                   QStringLiteral("0x"));
}

void diffBanks(const config::Configuration& a, const config::Configuration& b, QList<Difference>& r)
{
    const Result<QList<bank::BankFile>> ba = bank::compileBanks(a);
    const Result<QList<bank::BankFile>> bb = bank::compileBanks(b);
    if (!ba || !bb) {
        const QString ea = ba ? QString() : ba.error().message().replace(QDir::cleanPath(a.dir()), QString());
        const QString eb = bb ? QString() : bb.error().message().replace(QDir::cleanPath(b.dir()), QString());
        if (ea != eb) {
            if (!ba)
                r.append({Area::Banks, QStringLiteral("old configuration"),
                                      QStringLiteral("not compiled: ") + ba.error().message(), {}});
            if (!bb)
                r.append({Area::Banks, QStringLiteral("new configuration"),
                                      QStringLiteral("not compiled: ") + bb.error().message(), {}});
        }
        return;
    }
    for (const bank::BankFile& fb : *bb) {
        const bank::BankFile* fa = nullptr;
        for (const bank::BankFile& f : *ba)
            if (f.fileName == fb.fileName)
                fa = &f;
        if (!fa) {
            r.append({Area::Banks, fb.fileName, QStringLiteral("added"), {}});
            continue;
        }
        if (fa->bytes == fb.bytes)
            continue;
        if (fa->bytes.size() != fb.bytes.size())
            r.append({Area::Banks, fb.fileName,
                                  QStringLiteral("size %1 bytes").arg(fa->bytes.size()) + kArrow +
                                      QStringLiteral("%1 bytes").arg(fb.bytes.size()),
                                  {}});
        // Each section of the new file whose bytes differ, with the range.
        for (const bank::SectionSpan& s : fb.sections) {
            int first = -1, last = -1;
            for (int i = s.offset; i < s.offset + s.size; ++i)
                if (i >= fa->bytes.size() || fa->bytes[i] != fb.bytes[i]) {
                    if (first < 0)
                        first = i;
                    last = i;
                }
            if (first >= 0)
                r.append({Area::Banks, fb.fileName,
                                      QStringLiteral("%1, bytes %2-%3 differ")
                                          .arg(bank::sectionName(s.section), hex(first), hex(last)),
                                      {}});
        }
    }
    for (const bank::BankFile& fa : *ba) {
        bool kept = false;
        for (const bank::BankFile& f : *bb)
            kept = kept || f.fileName == fa.fileName;
        if (!kept)
            r.append({Area::Banks, fa.fileName, QStringLiteral("removed"), {}});
    }
}

}  // namespace

QString areaTitle(Area area)
{
    switch (area) {
    case Area::Settings: return QStringLiteral("Communication settings");
    case Area::Slaves: return QStringLiteral("Slaves");
    case Area::Tables: return QStringLiteral("Mapping tables");
    case Area::Banks: return QStringLiteral("Bank files");
    }
    return {};
}

Result<QList<Difference>> compare(const AppState& a, const AppState& b)
{
    return compare(a.configuration(), b.configuration());
}

Result<QList<Difference>> compare(const config::Configuration& a, const config::Configuration& b)
{
    QList<Difference> r;
    if (const Result<void> settings = diffSettings(a, b, r); !settings)
        return settings.error();
    const report::Model ma = report::build(a);
    const report::Model mb = report::build(b);
    for (const report::Model* m : {&ma, &mb}) {
        QString error = m->networkError;
        if (error.isEmpty() && !m->tableErrors.isEmpty())
            error = m->tableErrors.first();
        if (!error.isEmpty())
            return Error::literalText(error);
    }
    diffSlaves(ma, mb, r);
    diffTables(ma, mb, r);
    diffBanks(a, b, r);
    return r;
}

QString toText(const QList<Difference>& differences)
{
    QString out;
    for (Area area : {Area::Settings, Area::Slaves, Area::Tables, Area::Banks}) {
        QString lines;
        for (const Difference& d : differences)
            if (d.area == area)
                lines += QStringLiteral("  ") + d.line() + QLatin1Char('\n');
        if (!lines.isEmpty())
            out += areaTitle(area) + QLatin1Char('\n') + lines;
    }
    return out;
}

QByteArray toJson(const QList<Difference>& differences)
{
    static const char* names[] = {"settings", "slaves", "tables", "banks"};
    QJsonArray list;
    for (const Difference& d : differences)
        list.append(QJsonObject{{QStringLiteral("area"), QLatin1String(names[int(d.area)])},
                                {QStringLiteral("where"), d.where},
                                {QStringLiteral("what"), d.what}});
    QJsonObject root{{QStringLiteral("equal"), differences.isEmpty()}, {QStringLiteral("differences"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace configdiff
