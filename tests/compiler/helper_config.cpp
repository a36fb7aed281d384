#include "helper_config.h"

#include <QDir>
#include <QFile>

QByteArray expectedBlock(const QList<QPair<int, QByteArray>>& values)
{
    QByteArray b(2048, '\0');
    for (const auto& v : values)
        b.replace(v.first, v.second.size(), v.second);
    quint32 sum = 0;
    for (int i = 0; i < 2044; ++i)
        sum += quint8(b[i]);
    b.replace(2044, 4, le32(sum));
    return b;
}

QByteArray le16(quint32 v) { return bytes({int(v & 0xFF), int((v >> 8) & 0xFF)}); }
QByteArray le32(quint32 v)
{
    return bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int((v >> 24) & 0xFF)});
}
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += char(v);
    return b;
}

QString firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1, expected %2").arg(actual.size()).arg(expected.size());
    for (int i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i])
            return QStringLiteral("offset %1: 0x%2, expected 0x%3")
                .arg(i)
                .arg(quint8(actual[i]), 2, 16, QLatin1Char('0'))
                .arg(quint8(expected[i]), 2, 16, QLatin1Char('0'));
    return {};
}

ConfigFolder newConfiguration(ConverterType type)
{
    ConfigFolder c(type);
    c.makeBinDir();
    c.writeStandInGsd(QStringLiteral("TEST.GSD"));
    return c;
}
