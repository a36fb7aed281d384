#include "helper_config.h"

#include <QDir>
#include <QFile>

void writeText(const QString& path, const QString& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

void writePargen(const QString& dir, const Keys& keys)
{
    QString x = QStringLiteral("<Par_Gen>\n");
    for (const auto& k : keys)
        x += QStringLiteral("  <%1>%2</%1>\n").arg(k.first, k.second);
    x += QStringLiteral("</Par_Gen>\n<!--SW_VERSION = 1.502-->\n");
    writeText(QDir(dir).filePath(QStringLiteral("pargen.xml")), x);
}

static QString listXml(const QString& name, const QString& child, const QList<int>& values)
{
    QString x = QStringLiteral("<%1>").arg(name);
    for (int v : values)
        x += QStringLiteral("<%1>%2</%1>").arg(child).arg(v);
    return x + QStringLiteral("</%1>").arg(name);
}

QString DeviceXml::toXml() const
{
    QList<QPair<QString, QString>> els = {
        {QStringLiteral("ID"), idText.isEmpty() ? QString::number(id) : idText},
        {QStringLiteral("Name_GSD"), nameGsd},
        {QStringLiteral("Model_N"), QStringLiteral("\"Model\"")},
        {QStringLiteral("Vendor_N"), QStringLiteral("\"Vendor\"")},
        {QStringLiteral("Index_N"), indexN},
        {QStringLiteral("Prm_Data_Len"), prmDataLen},
        {QStringLiteral("Num_Inp"), numInp},
        {QStringLiteral("Num_Out"), numOut},
        {QStringLiteral("Min_Slave_Intervall"), minSlaveInterval},
        {QStringLiteral("Mod_Conf_readed_from_Dev"), modConfFromDev},
    };
    if (!idModbus.isEmpty())
        els.insert(1, {QStringLiteral("ID_Modbus"), idModbus});
    QString x = QStringLiteral("  <Device>\n");
    for (const auto& e : els)
        if (!drop.contains(e.first))
            x += QStringLiteral("    <%1>%2</%1>\n").arg(e.first, e.second.toHtmlEscaped());
    if (!drop.contains(QStringLiteral("Prm_Data")))
        x += QStringLiteral("    ") + listXml(QStringLiteral("Prm_Data"), QStringLiteral("Prm"), prmData) + "\n";
    x += QStringLiteral("    ") + listXml(QStringLiteral("Prm_Data_Modify"), QStringLiteral("Prm"), prmDataModify) +
         "\n";
    if (!drop.contains(QStringLiteral("Mod_Sel")))
        x += QStringLiteral("    <Mod_Sel>%1</Mod_Sel>\n").arg(modSel);
    if (!modSelPrm.isEmpty())
        x += QStringLiteral("    <Mod_Sel_Prm>%1</Mod_Sel_Prm>\n").arg(modSelPrm);
    x += extra;
    x += QStringLiteral("  </Device>\n");
    return x;
}

void writeNetwork(const QString& dir, const QList<DeviceXml>& devices)
{
    QString x = QStringLiteral("<NETWORK_PROFIBUS>\n");
    for (const DeviceXml& d : devices)
        x += d.toXml();
    x += QStringLiteral("</NETWORK_PROFIBUS>\n");
    writeText(QDir(dir).filePath(QStringLiteral("Net_Profi.xml")), x);
}

void writeProfiOpt(const QString& dir, const QString& wd1, const QString& wd2)
{
    writeText(QDir(dir).filePath(QStringLiteral("Profi_Opt.xml")),
              QStringLiteral("<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>%1</WD_Fact1><WD_Fact2>%2</WD_Fact2></WD_Time>"
                             "</PROFIBUS_OPTIONS>")
                  .arg(wd1, wd2));
}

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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

void writeGsdStandIn(const QString& dir, const QString& name)
{
    QDir(dir).mkpath(QStringLiteral("GSD_File"));
    writeText(QDir(dir).filePath(QStringLiteral("GSD_File/") + name), QStringLiteral("Ident_Number = 0x1234\n"));
}
