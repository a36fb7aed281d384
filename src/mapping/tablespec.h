#pragma once
// The declaration of one mapping table file: its file name, root element,
// version comment, its name in the catalogue (whose profiles say which types
// have it), and its row groups with their columns. One generic engine (tableengine.h) reads, writes and checks
// every table from this declaration; the generic editor (ui/mapping) shows it.
//
// A table's own rules (checks that need more than a column's kind and range)
// are small functions registered beside its declaration as check steps.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "app/catalogue.h"
#include "error/error.h"

namespace mapping {

enum class ColumnKind {
    Text,       // free text
    Integer,    // decimal integer; checked against [min, max] when rangeText is set
    Choice,     // one entry of `choices` (stored as its label, or as its index)
    YesNo,      // check box stored as "Y" / "N"; see YesRule
    IPv4,       // dotted address a.b.c.d, each 0-255
    Decimal,    // decimal number with "." or ","
    MultiLine,  // free text over several lines (certificates)
};

// How a Y/N cell's text reads as "checked". Each column states it once; the
// editor, the check and the compiler all decode through it.
enum class YesRule {
    ExactY,     // exactly "Y"
    AnyCaseY,   // "Y" in any letter case
    TrimmedAnyCaseY,  // "Y" after trimming, in any letter case
    NotExactN,  // anything but exactly "N" (a missing attribute reads as checked)
};

struct Column {
    QString attribute;        // XML attribute; empty when the column is not stored
    ColumnKind kind = ColumnKind::Text;
    QString missing;          // what a missing attribute reads as
    int caption = -1;         // LangText of the header caption (-1: `label`)
    QString label;            // fixed caption where no text number exists
    int hint = -1;            // LangText of the header hint (-1: none)
    // Integer: the allowed range; `rangeText` is the message of a value outside
    // it (-1: the column has no generic range check). IPv4: `rangeText` is the
    // message of a text that is not an address.
    qint64 min = 0, max = 0;
    int rangeText = -1;
    QStringList choices;      // Choice: the list entries
    bool storeIndex = false;  // Choice: stored as the entry's index
    bool editableChoice = false;  // Choice: free text allowed besides the entries
    YesRule yes = YesRule::ExactY;
    // How the compiler reads the cell where it differs from the editor (the
    // editor of the certificates shows anything but "N" as checked, the
    // compiler takes exactly "Y").
    std::optional<YesRule> compiledYes;
    // Integer: a value typed as 0x… hexadecimal is taken as the decimal
    // number it names (the message of the column speaks hexadecimal; the
    // file keeps decimal).
    bool hexInput = false;
    bool viewOnly = false;    // shown only in the read-only overview (the slave column)
    bool hidden = false;      // not shown (the settings leave the column out)
    int width = 0;            // preferred width in pixels (0: from the caption)

    bool isYes(const QString& text) const;
    bool isCompiledYes(const QString& text) const;
};

// The declaration's column `index` of group `group` (for readers outside the engine).
const Column& columnAt(const struct TableSpec& spec, int group, int index);

struct TableData;

// What a check sees besides the rows: the selected slave's byte counts, the
// network's slaves, values of the communication settings.
struct SlaveBytes {
    int id = 0;
    int numInp = 0;
    int numOut = 0;

    // A PROFIBUS slave exchanges at most this many bytes each way.
    static constexpr int kMaxBytes = 244;
    // The bytes the tables of a slave may use, from its Num_Inp and Num_Out:
    // within the image of a PROFIBUS slave (0 to kMaxBytes), as the process
    // image map shows them. Every check of a row's bytes and the map take
    // the slave from here, so that what one places outside, the other refuses.
    static SlaveBytes of(qint64 id, qint64 numInp, qint64 numOut);
};

// The two data images of a slave: Num_Inp bytes the master reads from it,
// Num_Out bytes it writes to it.
enum class SlaveData { Input, Output };

// Slave bytes one table row uses: it reads input bytes and writes output bytes.
struct ByteUse {
    int slave = 0;  // station address
    SlaveData data = SlaveData::Input;
    int first = 0;  // 0-based byte
    int count = 1;
    int bit = -1;   // a single bit of `first`; -1: whole bytes

    // `count` bytes from `first` (a length below 1 counts as one byte); none
    // for a missing or negative position.
    static QList<ByteUse> span(qint64 slave, SlaveData data, std::optional<qint64> first, qint64 count, int bit = -1);
};

struct CheckContext {
    ConverterType type = 0;
    std::optional<SlaveBytes> slave;  // the slave whose list is edited
    QList<SlaveBytes> slaves;         // every slave of the network, in order
    int bacnetType = -1;              // BACnet_Type / BACnet_Master_Type of the settings
    // The whole table being checked (set by checkTable), for rules that
    // compare a row with the rows before it; null when a group is checked alone.
    const TableData* table = nullptr;

    const SlaveBytes* findSlave(qint64 id) const;
};

// One row as a check sees it.
class RowView {
public:
    RowView(const struct Group& group, const QStringList& cells, int rowNumber)
        : group_(group), cells_(cells), row_(rowNumber)
    {
    }
    int number() const { return row_; }  // 1-based row number in its group
    QString cell(int column) const { return column >= 0 && column < cells_.size() ? cells_[column] : QString(); }
    QString cell(const QString& attribute) const;
    // The cell as an integer, read as the compiler reads it: -1 when it is
    // empty or not an integer
    // (the rule of the check routines).
    qint64 integer(int column) const;
    qint64 integer(const QString& attribute) const;
    bool isYes(int column) const;
    bool isYes(const QString& attribute) const;
    int columnOf(const QString& attribute) const;
    const QStringList& cells() const { return cells_; }
    // A rule's failure on this row: the text `text` (with `suffix` after it
    // and `args` in it) about `column`, placed on the row of its group after
    // the group's "Error row " text; the table's file is the engine's to add.
    Error failure(int text, int column, QString suffix = {}, QStringList args = {}) const;

private:
    const struct Group& group_;
    const QStringList& cells_;
    int row_;
};

// A rule gives the row's failure (RowView::failure), or none when it passes.
using RowRule = std::function<std::optional<Error>(const RowView&, const CheckContext&)>;

// One step of a group's check, run in order for each checked row: either the
// generic check of a column (its kind and range) or a table's own rule.
struct CheckStep {
    int column = -1;
    RowRule rule;

    static CheckStep of(int column) { return {column, {}}; }
    static CheckStep custom(RowRule r) { return {-1, std::move(r)}; }
};

struct Group {
    QString element;          // element that holds the rows; empty: the root itself
    int caption = -1;         // page caption (tables with several pages)
    int numberCaption = -1;   // header of the row-number column (-1: "N")
    int rowCount = 0;         // grid rows
    int key = 0;              // key column: the table ends before its first empty cell
    QList<Column> columns;
    int errorRow = -1;        // "Error row " text put before the row number
    int deleteQuestion = -1;  // "Are you sure to delete the Row number "
    bool newRowChecked = false;  // insert and delete leave the first column checked
    // Besides an empty key, a row for which this is false ends the stored
    // table (a CAN frame whose CobID is 0); the check still visits it.
    std::function<bool(const QStringList&)> stored;
    QList<CheckStep> checks;  // empty: the generic check of every column, in order
    // Rows for which this returns false are not checked (disabled rows); the
    // converter does not use them either.
    std::function<bool(const RowView&)> checked;
    // The slave bytes a stored row uses (the process image map); unset when
    // the rows use none. Per-slave lists get the slave in the context.
    std::function<QList<ByteUse>(const RowView&, const CheckContext&)> uses;
    // The check visits every row of the grid, not only those before the first
    // empty key (rows with an empty key are then skipped).
    bool checkAllRows = false;

    int columnOf(const QString& attribute) const;
};

struct TableSpec {
    QString id;               // short name ("bdt"), used by the CLI and tests
    QString fileName;         // "BACnet_BDT.xml"
    QString root;             // root element
    QString version;          // text of the "SW_VERSION = …" comment; empty: none
    TableId table = TableId::DefOffset;  // the catalogue's name; the profiles list the types' tables
    // The main-window step whose dialog edits the table: its own step, or the
    // network editor (ProfibusNetwork), where a button of the type's profile
    // (`networkButtons`) or the slave's lists open it. A problem of the table
    // opens this step.
    Step editedIn = Step::ProfibusNetwork;
    QList<Group> groups;
    QString slaveAttribute;   // per-slave tables: "ID_PROFIBUS" (empty otherwise)
    bool perSlave() const { return !slaveAttribute.isEmpty(); }
    // Tables that keep one element per slave of the network, by position,
    // each holding the groups (DefOffset.xml: `Nodo_DNET`); empty otherwise.
    QString repeat;
    // Tables stored inside the slaves' elements of Net_Profi.xml (the CAN
    // frames): the network model reads and writes them, not the engine.
    bool embedded = false;
    // A table that maps the slaves' data onto the other network: a
    // configuration whose slaves no such table maps is warned about.
    bool mapping = false;

    // Dialog texts: window caption and title, the buttons OK, Cancel,
    // "Delete Row", "Insert Row", "Copy Row", "Paste Row" and their hints.
    int windowTitle = -1;
    int title = -1;
    QList<int> buttons;
    QList<int> buttonHints;
    bool checkBoxPaste = false;  // paste messages 1600-1602 instead of 1011-1013

    bool hasType(ConverterType t) const { return converterProfile(t).hasTable(table); }
    QList<ConverterType> types() const { return typesWithTable(table); }

    // Where the communication settings shape the table (a column retitled or
    // hidden, another key column): the declaration to use for `context`. Empty: this
    // declaration as it stands.
    std::function<const TableSpec&(const CheckContext&)> shapedFor;
    const TableSpec& shaped(const CheckContext& context) const { return shapedFor ? shapedFor(context) : *this; }
};

// Every table file of the program, in the order of the main window's steps.
const QList<const TableSpec*>& allTableSpecs();
const TableSpec* findTableSpec(const QString& id);
const TableSpec* findTableSpec(TableId table);
// The tables of converter type `type`, in step order.
QList<const TableSpec*> tableSpecsOf(ConverterType type);

}  // namespace mapping
