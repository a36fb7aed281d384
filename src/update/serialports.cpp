#include "update/serialports.h"

#include <QSerialPortInfo>

#include "app/texthelpers.h"

QList<int> EnumPorts()
{
    return serialPortNumbers(serialPortNames());
}

QStringList serialPortTexts()
{
    QStringList texts;
#ifdef Q_OS_WIN
    for (int n : EnumPorts())
        texts.append(QStringLiteral("COM") + QString::number(n));
#else
    // No COM names here: the tools receive the device path.
    for (const QString& name : serialPortNames())
        texts.append(QSerialPortInfo(name).systemLocation());
#endif
    return texts;
}
