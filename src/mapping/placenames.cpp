/*
 * Turns the table, file, group and column identifiers of a place into the captions the dialogs
 * show. Each lookup goes from the table's declaration to its group and column, and falls back to
 * the identifier it was given where a step finds nothing, so an unknown place still yields a
 * readable text.
 */
#include "mapping/placenames.h"

#include "app/langtext.h"
#include "mapping/tables.h"

namespace mapping {

namespace {

// "row %1", "slave %1", "slave %1 \"%2\""
constexpr int kSlave = 2048, kNamedSlave = 2049;

const Group* groupOf(const TableSpec& spec, const QString& element)
{
    for (const Group& g : spec.groups)
        if (g.element == element)
            return &g;
    // A table with a single group matches whatever element was given, even an empty one. With
    // several groups an unknown element gives null, and the callers drop the page or the caption.
    return spec.groups.size() == 1 ? &spec.groups.first() : nullptr;
}

}  // namespace

const TableSpec* specOfPlace(const QString& table, const QString& file)
{
    if (const TableSpec* spec = findTableSpec(table))
        return spec;
    // The id takes precedence; the first declaration with this file name is taken only when the id
    // is unknown.
    for (const TableSpec* spec : allTableSpecs())
        if (!file.isEmpty() && spec->fileName.compare(file, Qt::CaseInsensitive) == 0)
            return spec;
    return nullptr;
}

QString tablePlace(const QString& table, const QString& file, const QString& group)
{
    const TableSpec* spec = specOfPlace(table, file);
    if (!spec) {
        QString t = file;
        if (!group.isEmpty())
            t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + group;
        return t;
    }
    QString t = spec->windowTitle >= 0 ? LangText::text(spec->windowTitle).simplified() : spec->fileName;
    const Group* g = groupOf(*spec, group);
    if (spec->groups.size() > 1 && g && g->caption >= 0)
        t += QStringLiteral(", ") + LangText::text(g->caption).simplified();
    return t;
}

QString columnCaption(const QString& table, const QString& file, const QString& group, const QString& column)
{
    const TableSpec* spec = specOfPlace(table, file);
    const Group* g = spec ? groupOf(*spec, group) : nullptr;
    if (!g)
        return column;
    const int c = g->columnOf(column);
    if (c < 0)
        return column;
    const Column& col = g->columns[c];
    if (col.caption >= 0)
        return LangText::text(col.caption).simplified();
    return col.label.isEmpty() ? column : col.label;
}

QString slavePlace(int id, const QHash<int, QString>& names)
{
    const QString name = names.value(id).trimmed();
    // The name is filled in last, so a "%1" inside it is not taken for a placeholder.
    return name.isEmpty() ? LangText::text(kSlave).arg(id) : LangText::text(kNamedSlave).arg(id).arg(name);
}

}  // namespace mapping
