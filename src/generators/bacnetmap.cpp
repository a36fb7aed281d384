#include "generators/bacnetmap.h"

#include <QDir>

#include "app/langtext.h"
#include "app/textcodec.h"
#include "generators/generatedfile.h"
#include "mapping/engunits.h"
#include "mapping/tables.h"

namespace bacnetmap {

namespace {

namespace col = mapping::bacnetobjects;

constexpr int kMapWritten = 2051;  // "BACnet object map written: %1"

constexpr int kDescriptionChars = 16;

const QString kHeader = QStringLiteral("Var Description; Istance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n");

QString csvField(const QString& text)
{
    static const QString special = QStringLiteral(";\"\r\n");
    bool quote = false;
    for (QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// A spreadsheet opening the map reads a field starting with "=", "+", "-"
// or "@" (or a tab or carriage return) as a formula: such a description gets
// a leading apostrophe, which makes it text.
QString notAFormula(const QString& text)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && starts.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QString unitName(const QString& cell)
{
    const qint64 n = engunits::unitNumberOf(cell);
    if (n >= 0 && engunits::nameText(n) != engunits::nameText(-1))
        return engunits::Desc_Unit(n);
    return QStringLiteral("unknown (") + (n >= 0 ? QString::number(n) : cell.trimmed()) + QLatin1Char(')');
}

bool servedType(const QString& type) { return mapping::bacnetCompiledTypes().contains(type.toUpper()); }

Line lineOf(const QStringList& cells, int instance, const QString& direction)
{
    const QString type = cells.value(col::DataType);
    return {cells.value(col::Mnemonic).left(kDescriptionChars), servedType(type) ? QString::number(instance) : QString(),
            type, unitName(cells.value(col::EngUnit)), direction};
}

// Every row in map order with its instance number and direction.
template <class Visit>
void eachLine(const mapping::TableData& rows, Visit visit)
{
    const mapping::Rows read = rows.groups.value(0);
    const mapping::Rows write = rows.groups.value(1);
    for (int i = 0; i < read.size(); ++i)
        visit(lineOf(read[i], i + 1, QStringLiteral("Read")));
    for (int i = 0; i < write.size(); ++i)
        visit(lineOf(write[i], int(read.size()) + i + 1, QStringLiteral("Write")));
}

void append(QByteArray& out, const Line& l)
{
    out += encodeWindows1252(csvField(notAFormula(l.Name_Var_BACnet)) + QStringLiteral("; ") + l.Instance +
                             QStringLiteral("; ") + csvField(l.Type_Var) + QStringLiteral("; ") +
                             csvField(l.Unit_Var) + QLatin1Char(';') + l.Read_Write + QStringLiteral(";\r\n"));
}

}  // namespace

QList<Line> lines(const mapping::TableData& rows)
{
    QList<Line> out;
    eachLine(rows, [&out](Line l) { out.append(std::move(l)); });
    return out;
}

QByteArray bytes(const QList<Line>& lines)
{
    QByteArray out = encodeWindows1252(kHeader);
    for (const Line& l : lines)
        append(out, l);
    return out;
}

QByteArray render(const mapping::TableData& rows)
{
    QByteArray out = encodeWindows1252(kHeader);
    eachLine(rows, [&out](const Line& l) { append(out, l); });
    return out;
}

Result<mapping::TableData> load(const config::Configuration& configuration)
{
    return mapping::readTable(mapping::bacnetObjectsSpec(), configuration);
}

const generated::File& generatedFile()
{
    static const generated::File file = [] {
        generated::File f;
        f.id = "bacnet-csv";
        f.types = typesWhere([](const ConverterProfile& p) { return p.hasStep(Step::BacnetObjectMap); });
        f.suffixes = {QStringLiteral("csv")};
        f.filter = [](const generated::Inputs&) { return QStringLiteral("CSV (MS-DOS) (*.csv)"); };
        f.load = [](const config::Configuration& configuration, const generated::Inputs&) {
            Result<mapping::TableData> rows = load(configuration);
            if (!rows)
                return Result<std::any>(rows.error());
            return Result<std::any>(std::move(*rows));
        };
        f.render = [](const std::any& model, const generated::Inputs&) {
            return render(generated::modelOf<mapping::TableData>(model));
        };
        // Named as the EDS and GSDML exports name the file they wrote.
        f.writtenMessage = [](const QString& path, const std::any&) {
            return LT(kMapWritten).arg(QDir::toNativeSeparators(path));
        };
        f.notWrittenMessage = [](const QString&, const QString& reason) { return reason; };
        generated::Command& c = f.command;
        c.usage = "bacnet-csv CONFIGDIR --out FILE";
        c.summary = "write the BACnet object map (CSV) of a type 7 configuration";
        c.refusedCode = 2;
        c.notWritten = [](const QString& reason) { return reason; };
        c.written = [](const QString&, const QByteArray&) { return QString(); };
        return f;
    }();
    return file;
}

}  // namespace bacnetmap
