#pragma once
// The rules of the PROFIBUS slave editor, without any window: opening for a
// new or an existing slave against its GSD file, the module selection with its
// limits, hand-typed modules and user parameter bytes, single parameter values,
// the checks of OK and the resulting `Device` record.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "app/catalogue.h"
#include "error/result.h"
#include "config/configuration.h"
#include "profibus/gsdfile.h"
#include "profibus/network.h"

class Prompter;
struct GsdCopy;

// Which option widgets a converter type shows.
struct SlaveLayout {
    bool modbusId = false;        // "ID Slave Modbus" field
    int timeoutText = 325;        // text of the time-out reset box
    bool timeoutBox = true;       // time-out reset box, its time and "milliseconds"
    bool profibusReset = true;    // "Reset data if PROFIBUS master loses …"
    bool sendBroadcast = true;    // "Send in Broadcast"
    bool modulesFromDevice = true;  // "Use modules configuration readed from device"
};
SlaveLayout slaveLayout(ConverterType type);

// The option fields of the editor.
struct SlaveOptions {
    QString stationAddress = QStringLiteral("1");
    QString modbusId = QStringLiteral("1");
    bool sync = false, syncEnabled = true;
    bool freeze = false, freezeEnabled = true;
    bool resetProfibus = false;
    bool resetTimeout = false;
    QString time = QStringLiteral("1000");
    bool sendBroadcast = false;
    bool modulesFromDevice = false;
    bool operator==(const SlaveOptions&) const = default;
};

// One row of a values list: a value and its text.
using ValueText = QPair<qint64, QString>;

class SlaveEditor {
public:
    explicit SlaveEditor(ConverterType type) : type_(type) {}

    ConverterType type() const { return type_; }

    // Opening. The GSD file is read when it exists; false when it does not,
    // cannot be read or is not a GSD file (openError() says which).
    bool openNew(const QString& gsdPath);
    bool openExisting(const QString& gsdPath, const Device& stored);
    // The same with the GSD copy `fileName` of a configuration (a name in its
    // folder, "GSD_File/<file>", as findGsdCopy gives it), decoded once for
    // every reader of `configuration` (readGsdCopy); gsdPath() is its path.
    bool openNew(const config::Configuration& configuration, const QString& fileName);
    bool openExisting(const config::Configuration& configuration, const QString& fileName, const Device& stored);
    const QString& openError() const { return openError_; }

    bool isNew() const { return new_; }
    const QString& gsdPath() const { return gsdPath_; }
    bool gsdLoaded() const { return gsdLoaded_; }
    TGSD_File& gsd() { return gsd_; }
    const TGSD_File& gsd() const { return gsd_; }
    SlaveOptions options;

    // Remembers the current state as the unchanged one (after opening);
    // isModified() tells whether the option fields, the modules or any
    // parameter byte differ from it since.
    void markUnchanged();
    bool isModified() const;

    // Module selection. Each returns the first failing limit, if any.
    Result<void> insertModule(int gsdIndex);
    // Empties the selection and inserts the GSD modules in file order until
    // the first one that a limit refuses; that limit's message, if any (one
    // message, however many modules are left over).
    Result<void> insertAll();
    void removeModule(int slot);  // 0-based
    void removeAll();
    void addManualModule(const QString& name, const QByteArray& config);
    // Replaces the name and bytes of a hand-typed module; false for a GSD module.
    bool modifyManualModule(int slot, const QString& name, const QByteArray& config);
    // Moves; return the new slot of the moved module (unchanged when refused).
    int moveUp(int slot);
    int moveDown(int slot);
    int moveTo(int slot, int newSlot);

    // Single values. `text` is read as in GSD files (decimal or hexadecimal).
    // True when the value was accepted and written.
    bool applyModuleValue(int slot, int refIndex, const QString& text);
    bool defaultModuleValue(int slot, int refIndex);
    bool applyUserValue(int refIndex, const QString& text);
    bool defaultUserValue(int refIndex);
    // Why `text` cannot be applied to a reference (not a number, outside the
    // range, not an allowed value), naming the parameter and what it takes;
    // empty when it can.
    QString moduleValueRefusal(int slot, int refIndex, const QString& text) const;
    QString userValueRefusal(int refIndex, const QString& text) const;

    // Hand-typed user parameter bytes (the dialog's result).
    void setManualUserPrm(const QByteArray& bytes);
    QByteArray manualUserPrm() const;

    // The checks of OK, in order. Errors and warnings are shown; true when the
    // editor closes with OK.
    bool accept(Prompter& prompter) const;
    Result<void> check() const;  // first blocking failure (331 is not blocking)

    // The record built from the editor (valid after accept()).
    Device result() const;

    // Texts of the views.
    QString moduleConfigPreview(int gsdIndex) const;  // first 16 configuration bytes
    QString selectedPrmBytes() const;                 // "0x01, 0x02" of all selected modules
    QString manualLengthLabel() const;                // #263 + count
    QString manualBytesLabel() const;                 // #264 + bytes

private:
    Result<void> limitFor(const TModule& m) const;
    bool applyValue(GsdPrmBytes& bytes, const TExt_User_Prm_Data_Ref& ref, qint64 value);

    ConverterType type_;
    QString gsdPath_;
    bool new_ = true;
    bool gsdLoaded_ = false;
    QString openError_;

    // `copy`: the decoded file, null when `gsdPath` is no file.
    bool openNew(const QString& gsdPath, const GsdCopy* copy);
    bool openExisting(const QString& gsdPath, const GsdCopy* copy, const Device& stored);
    bool loadGsd(const QString& gsdPath, const GsdCopy* copy);
    TGSD_File gsd_;
    Device unchangedRecord_;
    SlaveOptions unchangedOptions_;
};

// "Yes (n)" or "No" for a module's parameter bytes.
QString modulePrmText(const TModule& m);
// "Bit(3)", "BitArea(4-6)", "Unsigned8", …; empty without a type.
QString prmTypeText(const TExtUserPrmData& def);
// True when `value` is one of the definition's allowed values, or lies in its range.
bool prmValueAccepted(const TExtUserPrmData& def, qint64 value);
// Why `text` is refused for the definition, naming it and its range or
// allowed values; empty when the text is a number the definition accepts.
QString prmValueRefusal(const TExtUserPrmData& def, const QString& text);
// The values list of a definition: the allowed values with their texts, or the
// values of the range that have a text, ascending.
QList<ValueText> prmValueList(const TGSD_File& gsd, const TExtUserPrmData& def);
// Rows of the raw view: label ("00", "10", …) and up to 16 bytes in hexadecimal.
QList<QPair<QString, QStringList>> hexRows(const quint8* bytes, int count);

// Manual module dialog: reads the 32 cells row by row up to the first empty
// one. Fails with #365 (a bad cell, no byte, all 32 filled) or #366 (not one
// DP configuration identifier).
Result<void> parseManualModule(const QStringList& cells, QByteArray* config);
// Manual user parameter dialog: the count field's value (0–237) and the text
// the field shows afterwards.
int manualCountOf(const QString& text, QString* shown = nullptr);
// The first `count` cells as bytes; #358 when one is not a hexadecimal 00–FF.
Result<void> parseManualUserPrm(const QStringList& cells, int count, QByteArray* bytes);
