#include "app/texthelpers.h"

#include "app/langtext.h"

#include <QCollator>
#include <QLocale>
#include <QSerialPortInfo>

#include <algorithm>
#include <cmath>

namespace {

// A part of a dotted address: 1–3 decimal digits forming 0–255.
bool parseByte(const QString& part, quint8& out)
{
    const QString p = part.trimmed();
    // Three characters at most also keeps toInt below from overflowing; leading zeros pass, so
    // "007" is 7.
    if (p.isEmpty() || p.size() > 3)
        return false;
    for (QChar c : p) {
        // Compared with '0' and '9' because QChar::isDigit would also accept the digits of other
        // scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int n = p.toInt();
    if (n > 255)
        return false;
    out = quint8(n);
    return true;
}

}  // namespace

bool isDottedAddress(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint8 b = 0;
    for (const QString& p : parts) {
        // parseByte trims by itself, so "1. 2.3.4" has to be refused by this comparison.
        if (p != p.trimmed() || !parseByte(p, b))
            return false;
    }
    return true;
}

bool parseDottedAddress(const QString& text, std::array<quint8, 4>& bytes)
{
    bytes = {0, 0, 0, 0};
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QStringList parts = t.split(QLatin1Char('.'));
    // A fifth part makes the result false, yet the first four are still stored.
    bool ok = parts.size() == 4;
    // Goes on after a bad part: "10.x.0.5" gives 10, 0, 0, 5 and false.
    for (qsizetype i = 0; i < 4; ++i) {
        quint8 b = 0;
        if (i < parts.size() && parseByte(parts[i], b))
            bytes[i] = b;
        else
            ok = false;
    }
    return ok;
}

QChar decimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point == QLatin1String(",") || point == QLatin1String("."))
        return point.at(0);
    return QLatin1Char(',');
}

bool parseDecimal(const QString& text, QChar separator, double& value)
{
    // Whatever separator was typed, the number is read with the C locale's ".".
    Q_UNUSED(separator);
    QString t = text.trimmed();
    // "1,5" and "1.5" both give 1.5, but "1,234.5" turns into "1.234.5" and fails: thousands
    // separators are not supported.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The finite test turns away texts such as "inf" and "nan", which can convert without an
    // error.
    if (!ok || !std::isfinite(v)) {
        value = 1;
        return false;
    }
    value = v;
    return true;
}

QString unquotedName(const QString& name)
{
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        return name.mid(1, name.size() - 2);
    return name;
}

QString quotedName(const QString& name)
{
    // Existing quotes come off first, so a name that already has them is not quoted twice.
    return QLatin1Char('"') + unquotedName(name) + QLatin1Char('"');
}

QStringList serialPortNames()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    names.removeDuplicates();
    QCollator collator;
    // Numeric mode puts COM3 before COM10.
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

QList<int> serialPortNumbers(const QStringList& names)
{
    QList<int> numbers;
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        // A bare "COM" leaves an empty text, which fails to convert and is skipped.
        const int n = name.mid(3).toInt(&ok);
        if (ok && n >= 1 && n <= 256)
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::optional<qint64> parseConfigInteger(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        if (digits.isEmpty() || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
            return std::nullopt;
        v = digits.toLongLong(&ok, 16);
    } else {
        // Decimal: an optional sign, then ASCII digits only, within 64 bits
        // (read here directly: every integer of a configuration passes here).
        const bool negative = t.at(0) == QLatin1Char('-');
        const int first = negative || t.at(0) == QLatin1Char('+') ? 1 : 0;
        if (first == t.size())
            return std::nullopt;
        const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        quint64 u = 0;
        for (int i = first; i < t.size(); ++i) {
            const char16_t c = t.at(i).unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            const quint64 digit = c - u'0';
            if (u > (limit - digit) / 10)
                return std::nullopt;
            u = u * 10 + digit;
        }
        return negative ? qint64(0 - u) : qint64(u);
    }
    if (!ok)
        return std::nullopt;
    return v;
}


QString shortenedList(const QStringList& items, int shown)
{
    return shortenedList(items.size(), [&items](qsizetype i) { return items[i]; }, shown);
}

QString shortenedList(qsizetype count, const std::function<QString(qsizetype)>& item, int shown)
{
    QStringList parts;
    for (qsizetype i = 0; i < count && i < shown; ++i)
        parts << item(i);
    if (count <= shown)
        return parts.join(QStringLiteral(", "));
    return parts.join(QStringLiteral(", ")) + LT(1935).arg(count - shown);
}
