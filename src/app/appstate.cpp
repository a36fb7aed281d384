#include "app/appstate.h"

#include <QDir>
#include <QFileInfo>

#include "app/appdir.h"

AppState::AppState(ConverterType type, QString appDir)
    : type_(type), appDir_(QDir::cleanPath(std::move(appDir)))
{
    configDir_ = projectsDir();
    set_files();
}

AppState::AppState(const config::Configuration& configuration)
    : AppState(configuration.type(), QFileInfo(configuration.dir()).dir().path())
{
    setConfigDir(configuration.dir());
    set_files();
    configuration_ = configuration;
}

QString AppState::masterDir() const { return QDir(appDir_).filePath(QStringLiteral("MASTER")); }
QString AppState::projectsDir() const { return QDir(appDir_).filePath(QStringLiteral("PROJECTS")); }
QString AppState::settingDir() const { return QDir(appDir_).filePath(QStringLiteral("SETTING")); }
QString AppState::languageDir() const { return QDir(appDir_).filePath(QStringLiteral("LANGUAGE")); }
QString AppState::settingsFilePath() const { return QDir(appDir_).filePath(settingsFileName(type_)); }

void AppState::createFixedFolders() const
{
    QDir app(appDir_);
    // mkdir makes no parent folders, so AppDir itself has to exist already.
    for (const char* name : {"MASTER", "PROJECTS", "SETTING", "LANGUAGE"})
        app.mkdir(QLatin1String(name));
}

void AppState::setConfigDir(const QString& dir)
{
    // files() still gives the paths of the previous folder until set_files() runs.
    configDir_ = QDir::cleanPath(dir);
}

bool AppState::hasConfiguration() const
{
    return !configDir_.isEmpty() && QDir::cleanPath(configDir_) != QDir::cleanPath(projectsDir());
}

void AppState::set_files()
{
    const QDir dir(configDir_);
    auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    files_.pargen = path("pargen.xml");
    files_.netProfi = path("Net_Profi.xml");
    files_.profiOpt = path("Profi_Opt.xml");
    files_.defOffset = path("DefOffset.xml");
    files_.bacnetSetAccess = path("BACnet_SetAccess.xml");
    files_.bacnetBdt = path("BACnet_BDT.xml");
    files_.iec61850Variables = path("IEC61850_Variables.xml");
    files_.tlsKnownCert = path("TLS_Known_Cert.xml");
    files_.mqttSetTopic = path("MQTT_Set_Topic.xml");
    files_.bacnetMasterAccess = path("BACnet_Master_Access.xml");
    files_.gsdDir = path("GSD_File");
    files_.binDir = path("bin");
    const ConverterProfile& profile = converterProfile(type_);
    if (profile.hasTable(TableId::Pdo))
        files_.pdoAccess = path("PDO_Access.xml");
    if (profile.hasTable(TableId::SdoClient))
        files_.sdoClientAccess = path("SDO_Client_Access.xml");
    if (profile.hasTable(TableId::SdoServer))
        files_.sdoServerAccess = path("SDO_Server_Access.xml");
}

QString defaultAppDir()
{
    return chooseAppDir(currentAppDirInputs()).appDir;
}

const config::Configuration& AppState::configuration() const
{
    // The cached object is replaced only when folder or type differs. Callers get a reference to
    // that one member, so after a change of ConfigDir the next call alters what an earlier
    // reference shows.
    if (configuration_.dir() != configDir_ || configuration_.type() != type_)
        configuration_ = config::Configuration(configDir_, type_);
    return configuration_;
}
