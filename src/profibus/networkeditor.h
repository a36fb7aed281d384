#pragma once
// The rules of the PROFIBUS network editor, without any window: loading the
// model, the tree texts, adding (with the GSD copy into the configuration),
// modifying and removing slaves, the master's watchdog factors, the checks of
// OK and the save. The dialog binds its widgets to this class.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "error/result.h"
#include "profibus/network.h"

class AppState;
class Prompter;

class NetworkEditor {
public:
    explicit NetworkEditor(AppState& app);

    ConverterType type() const { return net_.type(); }
    ProfibusNetwork& network() { return net_; }
    const ProfibusNetwork& network() const { return net_; }
    const QList<Device>& devices() const { return net_.Devices; }

    // Reloads the model from the files. On a failure the error (naming the file
    // and the element) is shown and false returned: the editor must not open.
    // Values cut because a record cannot hold them give one warning.
    bool open(Prompter& prompter);
    bool isLoaded() const { return loaded_; }

    // Tree texts.
    QString rootText() const;
    QString slaveText(int index) const;
    QStringList slaveLines(int index) const;  // the nine child lines

    // Add slave, step 1: the folder the file chooser opens in (created here).
    QString gsdFolder() const;
    // Add slave, step 2: copies the chosen file into the GSD folder under its
    // own file name, asking before an existing file is replaced (No ends the
    // operation). Returns the target path, or an empty text when the slave is
    // not to be added.
    QString copyGsdFile(const QString& chosenPath, Prompter& prompter) const;
    // Add slave, step 3: appends the slave editor's result as a new slave.
    void appendSlave(const Device& result);

    // Path of the GSD copy of slave `index` (its file name alone, inside the
    // GSD folder).
    QString gsdPathOf(int index) const;
    // Modify: true when the slave editor can open for slave `index`; otherwise
    // an error names the missing GSD file.
    bool canModify(int index, Prompter& prompter) const;
    // Writes the slave editor's result into slave `index`, keeping its
    // per-slave lists and CAN frames.
    void applySlave(int index, const Device& result);
    void removeSlave(int index);

    // A slave whose GSD copy is missing from the GSD folder: the configuration
    // still opens and the slave keeps its stored data; the tree marks it with
    // "GSD file missing: NAME" (empty for a slave whose file is there).
    bool gsdMissing(int index) const;
    QString missingMarker(int index) const;
    // "Find GSD…": links slave `index` to the GSD file `gsdPath` (already
    // copied into the GSD folder), keeping what the file allows (see
    // relinkSlave); the per-slave lists stay. The lines of what could not be
    // kept, or why the file cannot be used.
    Result<QStringList> relink(int index, const QString& gsdPath);
    // The question asked before slave `index` is removed, naming it.
    QString removeQuestion(int index) const;

    // True when the model differs from what was loaded (slaves, their
    // modules, parameters and lists, the watchdog factors).
    bool isModified() const;
    // The lowest station address 1–126 (and Modbus identifier 1–255) no slave
    // uses yet; the given default when every one is taken.
    int lowestFreeAddress(int fallback = 1) const;
    int lowestFreeModbusId(int fallback = 1) const;

    // The checks of OK, in order; the first failure.
    Result<void> check() const;
    // OK: check, show the first failure, else save. True when the editor may close.
    bool accept(Prompter& prompter);

    // "Set SDO Server", "Set SDO Client", "Set PDO Access": an error on an
    // empty network; true when their editor may open.
    bool canOpenCanopenAccess(Prompter& prompter) const;

private:
    AppState& app_;
    ProfibusNetwork net_;
    bool loaded_ = false;
    // The model as loaded, for isModified().
    QList<Device> loadedDevices_;
    QString loadedFact1_, loadedFact2_;
};

// The checks of the network editor's OK on a model, in order; the first failure.
// `masterAddress` is the converter's own PROFIBUS address (Profi_ID), when known:
// no slave may use it. A model name is put in double quotes unless it already
// has them (GSD names keep theirs). For the two pair checks `clash` receives the
// shared station address or Modbus identifier.
Result<void> checkNetwork(ConverterType type, const QList<Device>& devices,
                         std::optional<int> masterAddress = std::nullopt, int* clash = nullptr);
// The same checks, every failure: each goes to the sink with the station
// address of the slave it concerns (none for the network as a whole), the
// shared address or identifier of a pair check (else -1) and whether it is a
// row of a slave's table (then the error's place is that row's). The sink
// returns false to stop.
using NetworkFailureSink = std::function<bool(Error, std::optional<int> slave, int clash, bool listRow)>;
void visitNetworkFailures(ConverterType type, const QList<Device>& devices, std::optional<int> masterAddress,
                          const NetworkFailureSink& sink);

// The PROFIBUS address of the master as the compiler takes it: Profi_ID of
// pargen.xml, low 8 bits. None while pargen.xml is missing or holds no number
// there (the compile then has no master entry to collide with).
std::optional<int> profibusMasterAddress(const config::Configuration& configuration);

// The watchdog time of the master options: f1 × f2 × 10 ms, or the "Invalid"
// text (202) when the factors give none.
Result<qint64> watchdogTime(const QString& fact1, const QString& fact2);
// The result line of the master options dialog: the time followed by
// " msec", or the "Invalid" text.
QString watchdogText(const Result<qint64>& time);

// The last path component of a file name as stored or chosen, whichever
// separator it uses; never "." or "..".
QString singleFileName(const QString& name);
