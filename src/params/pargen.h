#pragma once
// pargen.xml: the communication settings of one configuration.
//
// Everything about the file is held in two tables (pargen.cpp):
//   - the key table: one row per stored key with its encoding, defaults and the
//     settings groups that hold it (a type writes the keys of the groups its
//     profile's settings hold); the row order is the file order;
//   - the check table: one row per check in the order the editors run them,
//     with the range and the LangText index of the message.
// The reader, the writer and the checks are loops over these tables.

#include <functional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/catalogue.h"
#include "error/result.h"
#include "config/configuration.h"

namespace pargen {

enum class Encoding {
    Number,     // number text, kept as typed
    ListIndex,  // index of a list entry; a non-number (or out of the list) counts as missing
    Flag,       // "1" / "0"; set only when the text is exactly "1"
    NumFlag,    // flag that is set when the text is a number equal to 1 (the TLS flags)
    Text,       // free text, multi-line texts included
};

// One stored key. `field` names the value inside the editor; it equals the
// element name except where one element is fed by two entries (the BACnet
// description limit of the IP and MS/TP groups).
struct KeyRow {
    const char* field;
    const char* element;
    Encoding encoding;
    const char* noFileDefault;
    const char* missingDefault;
    quint32 groups;        // bit g: a type whose settings hold pargen::Group g writes this row
    int listSize = 0;      // ListIndex: number of entries
    bool fixed = false;    // always the default, whatever the file holds
    // Written only when field `whenField` holds (or, with whenNot, does not hold) `whenValue`.
    const char* whenField = nullptr;
    const char* whenValue = nullptr;
    bool whenNot = false;
};

const QList<KeyRow>& keyTable();
// The rows converter type `type` writes, in file order.
QList<const KeyRow*> keysOf(ConverterType type);

// The values of one editor: field name → text. Flags hold "1" or "0",
// list indexes their decimal index.
class Values {
public:
    QString value(const QString& field) const { return map_.value(field); }
    void set(const QString& field, const QString& text) { map_.insert(field, text); }
    bool flag(const QString& field) const { return map_.value(field) == QLatin1String("1"); }
    void setFlag(const QString& field, bool on) { map_.insert(field, on ? QStringLiteral("1") : QStringLiteral("0")); }
    int index(const QString& field) const { return map_.value(field).toInt(); }
    bool contains(const QString& field) const { return map_.contains(field); }
    const QHash<QString, QString>& map() const { return map_; }
    bool operator==(const Values& o) const { return map_ == o.map_; }

private:
    QHash<QString, QString> map_;
};

// Defaults of `type`: no-file defaults, or the missing-element defaults.
Values defaults(ConverterType type, bool noFile);
// pargen.xml of a configuration, as all its consumers read it; the error
// (one line naming the file) of a missing, unreadable or malformed file.
Result<Values> read(const config::Configuration& configuration);
// Reads the values from file content already in memory.
Result<Values> parse(ConverterType type, const QByteArray& bytes, const QString& nameForErrors);
// The values a reader shows: those read, else the no-file defaults for a
// missing file and the missing-element defaults for an unreadable or
// malformed one.
Values valuesOr(const Result<Values>& read, ConverterType type);

// The file content for `values`: root Par_Gen, the keys of `type` in order,
// the version comment last.
QByteArray toBytes(ConverterType type, const Values& values);
// Writes pargen.xml of the configuration (its converter type's keys)
// through the configuration.
Result<void> write(const config::Configuration& configuration, const Values& values);

// The checks run on OK, in order; the first failure names its message (and,
// in its place's column, the field it checked when that has a text number).
Result<void> Controllo_Dati(ConverterType type, const Values& values);
// The same checks, every failure with the field it concerns, in order; the
// sink returns false to stop.
void visitValueFailures(ConverterType type, const Values& values,
                        const std::function<bool(Error, const QString& field)>& sink);

// A PROFINET name of station the network can carry: lower-case letters,
// digits, "-" and "."; labels between dots of 1-63 characters that neither
// start nor end with "-"; at most 240 characters; not of the form
// "port-nnn" / "port-nnn-nnnnn", nor an IPv4 address "n.n.n.n".
bool isValidStationName(const QString& name);

// The list entries the editors show (texts fixed by the file format; the
// Modbus parity list takes LangText 43–45 instead).
QStringList profibusBaudList();
QStringList serialBaudList();
QStringList mstpParityList();
QStringList deviceNetBaudList();
QStringList canBaudList();
QStringList bacnetTypeList();
QStringList qosList();

// The groups of the communication editor (pargen::Group) are declared with
// the catalogue: the profiles name them.


struct GroupPlacement {
    Group group;
    // The BACnet/IP group shown under the MS/TP group: retitled and with only
    // address, mask and gateway.
    bool addressOnly = false;
};

// The groups shown for `type`, top to bottom (its profile's settings);
// `bacnetType` is the chosen BACnet type index, where the type has the choice.
QList<GroupPlacement> groupsShown(ConverterType type, int bacnetType);
// The BACnet type index `values` choose (0 where the type has no such choice).
int bacnetTypeOf(ConverterType type, const Values& values);

// One opening of a communication editor: the values, the Is_Change flag, and
// what OK and Cancel do. The dialogs bind widgets to it; the rules live here.
class Session {
public:
    explicit Session(config::Configuration configuration);

    // Reloads the values from the file (or defaults) and clears Is_Change.
    Result<Values> load();
    ConverterType type() const { return configuration_.type(); }

    Values values;
    bool Is_Change = false;

    // The LangText index of the Cancel question.
    int cancelQuestion() const
    {
        return converterProfile(type()).settings.editor == SettingsEditor::Mqtt ? 1805 : 971;
    }

    // OK: the first failing check (file untouched, the field in the error's
    // column) or the file that cannot be written; else the values are
    // written, and the value is what is worth a word about them (TLS material
    // that cannot work), which the dialog shows before it closes.
    Result<QStringList> confirm();

private:
    config::Configuration configuration_;
};

}  // namespace pargen
