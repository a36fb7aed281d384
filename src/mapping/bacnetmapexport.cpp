/*
 * Turns the stored BACnet object table into a semicolon-separated map and writes it to a file the
 * user chose. The table is read into rows, the rows become lines of plain text, the lines become
 * encoded bytes, and the bytes are written last. The stages before the write touch no output and
 * can be used separately. A read error travels back as text in the result, and the export function
 * at the end is the one that shows messages.
 */
#include "mapping/bacnetmapexport.h"

#include <QDir>

#include "app/langtext.h"
#include "app/textcodec.h"
#include "mapping/engunits.h"
#include "mapping/tables.h"
#include "xml/xmldoc.h"

namespace mapping {

// "BACnet object map written: %1"
constexpr int kMapWritten = 2051;

namespace {

namespace col = bacnetobjects;

constexpr int kDescriptionChars = 16;

// Plain text passes unchanged. Otherwise inner quotes are doubled before the outer pair is added,
// so a;"b" becomes "a;""b""".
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

// The text for -1 serves as the mark of a number without a name, so such a number is shown as
// "unknown (n)". A cell for which unitNumberOf() gives a negative result is shown by its own
// trimmed text.
QString unitName(const QString& cell)
{
    const qint64 n = engunits::unitNumberOf(cell);
    if (n >= 0 && engunits::nameText(n) != engunits::nameText(-1))
        return engunits::Desc_Unit(n);
    return QStringLiteral("unknown (") + (n >= 0 ? QString::number(n) : cell.trimmed()) + QLatin1Char(')');
}

// The cell is raised to upper case before the lookup, so the compiled type names have to be in
// upper case to match.
bool servedType(const QString& type) { return bacnetCompiledTypes().contains(type.toUpper()); }

}  // namespace

QList<BacnetMapLine> bacnetMapLines(const TableData& rows)
{
    QList<BacnetMapLine> lines;
    // value() gives an empty group when the table has none, so missing rows yield no lines.
    const Rows read = rows.groups.value(0);
    const Rows write = rows.groups.value(1);
    const auto add = [&](const QStringList& cells, int instance, const QString& direction) {
        const QString type = cells.value(col::DataType);
        lines.append({cells.value(col::Mnemonic).left(kDescriptionChars),
                      servedType(type) ? QString::number(instance) : QString(), type,
                      unitName(cells.value(col::EngUnit)), direction});
    };
    for (int i = 0; i < read.size(); ++i)
        add(read[i], i + 1, QStringLiteral("Read"));
    // Write numbers continue after the read rows, counting unserved ones too: with three read
    // rows, the second of an unserved type, the instances are 1, blank and 3, and the first write
    // row gets 4.
    for (int i = 0; i < write.size(); ++i)
        add(write[i], int(read.size()) + i + 1, QStringLiteral("Write"));
    return lines;
}

QByteArray bacnetMapBytes(const QList<BacnetMapLine>& lines)
{
    QString text = QStringLiteral("Var Description; Istance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n");
    // The apostrophe is added before quoting so that it lands inside the quotes: =A;B becomes
    // "'=A;B". Instance and direction are produced here and hold no special characters, so they
    // skip csvField().
    for (const BacnetMapLine& l : lines)
        text += csvField(notAFormula(l.Name_Var_BACnet)) + QStringLiteral("; ") + l.Instance + QStringLiteral("; ") +
                csvField(l.Type_Var) + QStringLiteral("; ") + csvField(l.Unit_Var) + QLatin1Char(';') +
                l.Read_Write + QStringLiteral(";\r\n");
    return encodeWindows1252(text);
}

BacnetMapResult bacnetMapOf(const QString& configDir)
{
    const TableSpec& spec = bacnetObjectsSpec();
    const ReadTable read = readTable(spec, QDir(configDir).filePath(spec.fileName));
    if (!read.ok())
        return {{}, read.error->message()};
    return {bacnetMapBytes(bacnetMapLines(read.data)), {}};
}

}  // namespace mapping

bool exportBacnetObjectMap(const AppState& state, const QString& fileName, Prompter& prompter)
{
    // The whole map is built before the target is touched, so a table that cannot be read leaves
    // an existing file as it was.
    const mapping::BacnetMapResult map = mapping::bacnetMapOf(state.configDir());
    if (!map.ok()) {
        prompter.error(map.error);
        return false;
    }
    QString error;
    if (!xmlio::writeFileAtomically(fileName, map.bytes, &error)) {
        prompter.error(error);
        return false;
    }
    // Named as the EDS and GSDML exports name the file they wrote.
    prompter.information(LT(mapping::kMapWritten).arg(QDir::toNativeSeparators(fileName)));
    return true;
}
