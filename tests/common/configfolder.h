#pragma once
// One configuration folder for a test: a temporary folder holding an AppDir
// and, below it, a configuration of one converter type, with the AppState the
// program has while that configuration is open (its file paths, its
// config::Configuration). The files are written through the program's own
// writers (settings from the type's defaults, the network and its lists);
// configxml.h writes them as raw XML instead.
//
// A writer that fails fails the running test (QVERIFY inside), as the test's
// own set-up would; QTest::currentTestFailed() tells a caller that must stop.
// The folder and everything in it go when the object goes.
//
//   ConfigFolder c(15);                               // <tmp>/cfg, AppDir <tmp>
//   ConfigFolder c(7, {.folder = "PROJECTS/conf", .fixedFolders = true});
//   c.writeSettings([](pargen::Values& v) { v.set("Profi_ID", "2"); });
//   c.saveNetwork({testSlave(3, "S", 4, 2)});
//   c.writeStandInGsd("s.gsd");

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "app/appstate.h"
#include "configxml.h"
#include "params/pargen.h"
#include "profibus/network.h"

class QTemporaryDir;

// Where the folders lie.
struct ConfigFolderPlace {
    QString appDir = {};        // below the temporary folder; empty: the temporary folder itself
    QString folder = QStringLiteral("cfg");  // the open configuration, below the AppDir; empty: none open
    bool fixedFolders = false;  // MASTER, PROJECTS, SETTING and LANGUAGE created in the AppDir
};

class ConfigFolder {
public:
    explicit ConfigFolder(ConverterType type, const ConfigFolderPlace& place = {});
    ~ConfigFolder();
    ConfigFolder(ConfigFolder&&) noexcept;
    ConfigFolder& operator=(ConfigFolder&&) noexcept;

    ConverterType type() const { return state_->type(); }
    // The configuration folder (the AppDir when none is open).
    const QString& dir() const { return state_->configDir(); }
    // A file of the configuration folder.
    QString path(const QString& name) const;
    // A path in the temporary folder, outside the configuration (origins of
    // files, copies, a second configuration).
    QString tempPath(const QString& name) const;
    AppState& state() { return *state_; }
    const AppState& state() const { return *state_; }
    const ConfigFiles& files() const { return state_->files(); }
    const config::Configuration& configuration() const { return state_->configuration(); }

    // Any file of the folder (its folders created) and back.
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;  // empty when missing

    // pargen.xml: the type's defaults with no file (changed by `edit`), or
    // these values; editSettings changes one field of what is stored.
    void writeSettings(const std::function<void(pargen::Values&)>& edit = {}) const;
    void writeSettings(const pargen::Values& values) const;
    void editSettings(const QString& field, const QString& value) const;

    // Net_Profi.xml, Profi_Opt.xml and the lists beside them, written by the
    // network's own writer; editNetwork loads what is stored, changes it and
    // saves it again.
    void saveNetwork(const QList<Device>& devices) const;
    void saveNetwork(const ProfibusNetwork& network) const;
    ProfibusNetwork loadNetwork() const;
    void editNetwork(const std::function<void(ProfibusNetwork&)>& edit) const;

    // GSD_File/: the stand-in GSD file of configxml.h, or a copy of a real
    // GSD file of tests/fixtures/gsd.
    void writeStandInGsd(const QString& name = QStringLiteral("s.gsd")) const;
    void copyGsd(const QString& name) const;

    // bin/ (the compiler's output folder): created, its files, one of them.
    void makeBinDir() const;
    QStringList binFiles() const;
    QByteArray bin(const QString& name) const;

    // A copy of the configuration folder as `name` in the temporary folder;
    // its path.
    QString copyTo(const QString& name) const;

private:
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<AppState> state_;
};

// A configuration of `type` as the editors store one: settings with the
// type's defaults (changed by `edit`), the network of `devices` with their
// lists, and the stand-in GSD copy "s.gsd" that testSlave() names.
ConfigFolder storedConfiguration(ConverterType type, const QList<Device>& devices,
                                 const std::function<void(pargen::Values&)>& edit = {});

// An AppState of `type` with the configuration folder `dir` open (its AppDir
// the folder above it), e.g. for a copy made with ConfigFolder::copyTo.
AppState stateOf(ConverterType type, const QString& dir);
// What ConfigFolder's members of the same names do, for any open configuration.
void editSettings(const AppState& state, const QString& field, const QString& value);
ProfibusNetwork loadNetwork(const AppState& state);
void saveNetwork(const AppState& state, const ProfibusNetwork& network);
void editNetwork(const AppState& state, const std::function<void(ProfibusNetwork&)>& edit);
