#include "update/serialports.h"

#include <QCollator>
#include <QSerialPortInfo>
#include <algorithm>

QList<int> EnumPorts()
{
    QList<int> numbers;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) {
        const QString name = info.portName();
        if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = name.mid(3).toInt(&ok);
        if (ok && n >= 1 && n <= 256 && !numbers.contains(n))
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QStringList serialPortTexts()
{
    QStringList texts;
#ifdef Q_OS_WIN
    for (int n : EnumPorts())
        texts.append(QStringLiteral("COM") + QString::number(n));
#else
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        if (!texts.contains(info.systemLocation()))
            texts.append(info.systemLocation());
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(texts.begin(), texts.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
#endif
    return texts;
}
