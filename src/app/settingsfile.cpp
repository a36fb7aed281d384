#include "app/settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/textcodec.h"
#include "xml/xmldoc.h"

namespace {

const QString kOne = QStringLiteral("1");

// Value of key `key` in section `section` of an INI text; section and key
// names ignore letter case, as the platform's own INI reader does.
QString iniValue(const QString& content, const QString& section, const QString& key)
{
    // Lines before the first "[...]" header belong to the empty section name.
    QString current;
    // "\r\n" comes first in the pattern so that a Windows line end counts as one break, not two.
    const QStringList lines = content.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // For "[Settings]" the bracket is found at 9 and 8 characters are taken. Without a
            // closing bracket the length is -1, which takes the rest of the line.
            current = line.mid(1, end < 0 ? -1 : end - 1).trimmed();
            continue;
        }
        if (current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first "=" separates, so "a=b=c" has the value "b=c".
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a value that is a single quote mark from counting as both the
        // opening and the closing one.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // The first match wins; a later duplicate of the key or section is not looked at.
        return value;
    }
    return {};
}

}  // namespace

QString iniPathFor(const QString& xmlPath)
{
    QString p = xmlPath;
    // Only an .xml ending is cut: "conf.XML" gives "conf.ini", while "conf.dat" gives
    // "conf.dat.ini".
    if (p.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        p.chop(4);
    return p + QStringLiteral(".ini");
}

SettingsSource readSettingsFrom(Settings& out, const QString& xmlPath, const QString& iniPath)
{
    out = Settings{};
    if (QFileInfo::exists(xmlPath)) {
        const Result<xmlio::Document> doc = xmlio::load(xmlPath);
        if (!doc)
            return SettingsSource::Malformed;
        const QDomElement root = doc->root;
        out.projectName = xmlio::childText(xmlio::child(root, QStringLiteral("lastproj")), QStringLiteral("projectname"));
        const QDomElement settings = xmlio::child(root, QStringLiteral("Settings"));
        out.ipAddress = xmlio::childText(settings, QStringLiteral("IP_ADDRESS"), out.ipAddress);
        out.language = xmlio::childText(settings, QStringLiteral("LANGUAGE"), out.language);
        const QDomElement internet = xmlio::child(settings, QStringLiteral("INTERNET"));
        out.internetEnabled = xmlio::childText(internet, QStringLiteral("ENABLE_INTERNET")) == kOne;
        out.updateCheckEnabled = xmlio::childText(internet, QStringLiteral("ENABLE_UPDATE")) == kOne;
        return SettingsSource::Xml;
    }
    QFile ini(iniPath);
    if (ini.exists() && ini.open(QIODevice::ReadOnly)) {
        const QString content = decodeText(ini.readAll());
        out.projectName = iniValue(content, QStringLiteral("lastproj"), QStringLiteral("projectname"));
        out.ipAddress = iniValue(content, QStringLiteral("Settings"), QStringLiteral("IP_ADDRESS"));
        return SettingsSource::Ini;
    }
    return SettingsSource::Defaults;
}

SettingsSource readSettings(AppState& state)
{
    const QString xml = state.settingsFilePath();
    return readSettingsFrom(state.settings, xml, iniPathFor(xml));
}

QByteArray settingsDocument(const Settings& s)
{
    QDomDocument doc = xmlio::create(QStringLiteral("Conf_Settings"));
    QDomElement root = doc.documentElement();
    xmlio::appendText(xmlio::appendElement(root, QStringLiteral("lastproj")), QStringLiteral("projectname"),
                      s.projectName);
    QDomElement settings = xmlio::appendElement(root, QStringLiteral("Settings"));
    xmlio::appendText(settings, QStringLiteral("IP_ADDRESS"), s.ipAddress);
    xmlio::appendText(settings, QStringLiteral("LANGUAGE"), s.language);
    QDomElement internet = xmlio::appendElement(settings, QStringLiteral("INTERNET"));
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    xmlio::appendText(internet, QStringLiteral("ENABLE_INTERNET"), flag(s.internetEnabled));
    xmlio::appendText(internet, QStringLiteral("ENABLE_UPDATE"), flag(s.updateCheckEnabled));
    return xmlio::toBytes(doc);
}

Result<void> saveSettingsTo(const Settings& s, const QString& xmlPath)
{
    // A file that cannot be read as XML may still hold something the user
    // wants: keep it beside the new one before replacing it.
    QFile existing(xmlPath);
    if (existing.exists()) {
        const Result<xmlio::Document> doc = xmlio::load(xmlPath);
        if (!doc && doc.error().kind == ErrorKind::Malformed) {
            if (!existing.open(QIODevice::ReadOnly))
                return Error::fileError(ErrorKind::Unreadable, xmlPath, existing.errorString());
            const QByteArray old = existing.readAll();
            existing.close();
            if (Result<void> kept = xmlio::writeFileAtomically(xmlPath + QStringLiteral(".bak"), old); !kept)
                return kept;
        }
    }
    return xmlio::writeFileAtomically(xmlPath, settingsDocument(s));
}

Result<void> Save_Setting(const AppState& state)
{
    return saveSettingsTo(state.settings, state.settingsFilePath());
}
