#pragma once
// Process-wide state of one run: the converter type, AppDir with its fixed
// folders, the open configuration (ConfigDir) with the full paths of its files,
// and the values of the settings file.

#include <QString>

#include "app/catalogue.h"
#include "config/configuration.h"

struct Settings {
    QString projectName;                                // remembered configuration name
    QString ipAddress = QStringLiteral("192.168.2.205");  // device IP address text
    QString language = QStringLiteral("English");
    bool internetEnabled = false;
    bool updateCheckEnabled = false;
};

// Full paths of the configuration's files, computed by set_files().
struct ConfigFiles {
    QString pargen;              // pargen.xml
    QString netProfi;            // Net_Profi.xml
    QString profiOpt;            // Profi_Opt.xml
    QString defOffset;           // DefOffset.xml
    QString bacnetSetAccess;     // BACnet_SetAccess.xml
    QString bacnetBdt;           // BACnet_BDT.xml
    QString iec61850Variables;   // IEC61850_Variables.xml
    QString tlsKnownCert;        // TLS_Known_Cert.xml
    QString mqttSetTopic;        // MQTT_Set_Topic.xml
    QString pdoAccess;           // PDO_Access.xml (types with that table)
    QString sdoClientAccess;     // SDO_Client_Access.xml (types with that table)
    QString sdoServerAccess;     // SDO_Server_Access.xml (types with that table)
    QString bacnetMasterAccess;  // BACnet_Master_Access.xml
    QString gsdDir;              // GSD_File folder
    QString binDir;              // bin folder
};

class AppState {
public:
    explicit AppState(ConverterType type, QString appDir);
    // The state of a configuration handed to a command or a generator: its
    // type and folder (AppDir the folder above it), its files read through
    // `configuration` (what was read is shared, not read again).
    explicit AppState(const config::Configuration& configuration);

    ConverterType type() const { return type_; }
    const QString& appDir() const { return appDir_; }
    QString masterDir() const;
    QString projectsDir() const;
    QString settingDir() const;
    QString languageDir() const;
    QString settingsFilePath() const;

    // Creates MASTER, PROJECTS, SETTING and LANGUAGE below AppDir (one level,
    // failures not reported).
    void createFixedFolders() const;

    // ConfigDir: the open configuration's folder; the PROJECTS folder itself
    // when none is open.
    const QString& configDir() const { return configDir_; }
    void setConfigDir(const QString& dir);
    // True when a configuration folder (not PROJECTS itself) is open.
    bool hasConfiguration() const;

    // Recomputes the full paths of the configuration files from ConfigDir.
    void set_files();
    const ConfigFiles& files() const { return files_; }
    // The open configuration as its consumers read it: each file once, again
    // only after it changed.
    const config::Configuration& configuration() const;

    Settings settings;

private:
    ConverterType type_;
    QString appDir_;
    QString configDir_;
    ConfigFiles files_;
    mutable config::Configuration configuration_;
};

// AppDir: the folder of the program file; PRAGMOR_APPDIR overrides it (tests).
QString defaultAppDir();
