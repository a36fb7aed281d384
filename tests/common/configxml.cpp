#include "configxml.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool writeText(const QString& path, const QString& text) { return writeBytes(path, text.toUtf8()); }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

bool writeStandInGsd(const QString& dir, const QString& name)
{
    if (!QDir(dir).mkpath(QStringLiteral("GSD_File")))
        return false;
    return writeBytes(QDir(dir).filePath(QStringLiteral("GSD_File/") + name), "#Profibus_DP\nIdent_Number = 0x1234\n");
}

QString realGsdPath(const QString& name) { return QStringLiteral(PRAGMOR_GSD_DIR "/") + name; }

bool copyGsd(const QString& dir, const QString& name)
{
    const QString target = QDir(dir).filePath(QStringLiteral("GSD_File/") + name);
    QFile::remove(target);
    return QDir(dir).mkpath(QStringLiteral("GSD_File")) && QFile::copy(realGsdPath(name), target);
}

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}
