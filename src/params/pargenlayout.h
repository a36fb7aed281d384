#pragma once
// What the communication editors show of pargen.xml: the groups with their
// titles and, row by row, the caption, the kind of entry and the field it
// edits. The editors build their widgets from this table and the
// configuration report prints the same captions, so the two never differ.

#include <QList>
#include <QString>
#include <QStringList>

#include "params/pargen.h"

namespace pargen {

enum class RowKind {
    Entry,       // one-line entry
    Secret,      // one-line entry whose text is never shown (passwords)
    MultiLine,   // several lines (certificates)
    SecretText,  // several lines that are never shown (private keys)
    List,        // list entry; the stored value is the entry's index
    Check,       // check box; the caption is its text
    Octets,      // four octet entries: field + 1…4 + second
    FlagOctets,  // check box `field` as the caption, octet entries `second` + 1…4
    CheckEntry,  // check box `field` with the entry `second` beside it
    Heading,     // a bold caption line without a value
};

enum class ListKind { None, ProfibusBaud, SerialBaud, ModbusParity, MstpParity, DeviceNetBaud, CanBaud, BacnetType, Qos };

enum RowFlag : unsigned {
    ReadOnlyRow = 1,   // shown, never edited
    LowerCaseRow = 2,  // letters typed become lower case
    Max15Row = 4,      // at most 15 characters
    FullOnlyRow = 8,   // hidden when the group is shown with its address rows only
};

struct LayoutRow {
    RowKind kind = RowKind::Entry;
    int caption = -1;                  // LangText of the caption; -1: fixedCaption
    const char* fixedCaption = nullptr;
    const char* field = nullptr;       // the field (Octets: its prefix)
    const char* second = nullptr;      // Octets: suffix; FlagOctets: octet prefix; CheckEntry: entry field
    ListKind list = ListKind::None;
    unsigned flags = 0;
    int hint = -1;                     // LangText of the hint, -1: none
    // Shown only while these flag fields are set (null: no condition).
    const char* shownWhen = nullptr;
    const char* shownWhenToo = nullptr;

    QString captionText() const;       // in the current language
    bool has(RowFlag f) const { return (flags & f) != 0; }
    bool isSecret() const { return kind == RowKind::Secret || kind == RowKind::SecretText; }
    // The fields the row edits, in the order the editor shows them.
    QStringList fields() const;
};

struct GroupLayout {
    int title = -1;                    // LangText of the title; -1: fixedTitle
    const char* fixedTitle = nullptr;
    // Title of the group shown with its address rows only (-1 with no fixed
    // text: the group is never shown so).
    int addressOnlyTitle = -1;
    const char* addressOnlyFixedTitle = nullptr;
    QList<LayoutRow> rows;

    QString titleText(bool addressOnly = false) const;
};

// The group of the editor of the groups (`type` chooses the element of the
// BACnet type list).
GroupLayout groupLayout(Group g, ConverterType type);
// The five numbered panels of the MQTT editor (type 15), top to bottom.
const QList<GroupLayout>& mqttPanels();

// The entries of a list, in the current language.
QStringList listEntries(ListKind list);

// Whether the editor shows the row for `values` (its flag conditions), and,
// for a group shown address-only, whether the row is one of the address rows.
bool rowShown(const LayoutRow& row, const Values& values, bool addressOnly = false);

// The text a reader of the settings is given for the row: the entry's text,
// the chosen list entry, "Yes"/"No" for a check box, the dotted address
// (with "Yes"/"No" before it for FlagOctets), never a secret: those read
// kSecretMask whatever they hold.
QString rowValueText(const LayoutRow& row, const Values& values);
inline constexpr const char* kSecretMask = "********";

}  // namespace pargen
