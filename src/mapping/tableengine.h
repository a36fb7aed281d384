#pragma once
// The generic engine over a TableSpec: read a table file into rows, write rows
// back (attribute order from the declaration), find rows lost after a gap, and run a
// table's check. Rows are lists of cell texts in column order, kept exactly
// as read or typed.

#include <QByteArray>
#include "config/configuration.h"
#include "xml/xmltree.h"
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "app/texthelpers.h"
#include "error/result.h"
#include "mapping/tablespec.h"
#include "xml/rowfile.h"

namespace mapping {

using Rows = QList<QStringList>;

// The rows of every group of one table (groups in declaration order).
struct TableData {
    QList<Rows> groups;
    bool operator==(const TableData&) const = default;
};

// The rows of one group as a check or the process image map reads them: rows
// already held, or rows made one at a time (from a slave's records), so that
// a large list is visited without a copy of all its cells.
class GroupRows {
public:
    GroupRows() = default;
    GroupRows(const Rows& rows) : rows_(&rows), size_(int(rows.size())) {}
    // `size` rows; `make(r, cells)` fills row r into a list kept between calls.
    GroupRows(int size, std::function<void(int row, QStringList& cells)> make)
        : size_(size), make_(std::move(make))
    {
    }
    int size() const { return size_; }
    // Row `r` (0-based): a made row is valid until the next call.
    const QStringList& at(int r) const;
    // Every row as a held list.
    Rows toRows() const;

private:
    const Rows* rows_ = nullptr;
    int size_ = 0;
    std::function<void(int, QStringList&)> make_;
    mutable QStringList cells_;
};
using TableRows = QList<GroupRows>;

// The table file of a configuration, read once for all its consumers. A
// missing file is no error: every group is empty. An unreadable
// or malformed file is an error naming the table's file.
Result<TableData> readTable(const TableSpec& spec, const config::Configuration& configuration);
// The rows of a table without a file: every group empty.
TableData emptyTable(const TableSpec& spec);
// The rows of every group below a loaded root.
TableData rowsFrom(const TableSpec& spec, const xmlio::Element& root);
// One `row` element: each column's attribute, or its missing text.
QStringList rowFrom(const Group& group, const xmlio::Element& row);
// Cells of a row equal to those of the row before take the texts of that row
// (one text kept for a value that repeats down a column: a data type, a
// slave, a unit). Rows read from a file are kept so.
void shareCells(QStringList& cells, const QStringList& before);
// Every `row` element of every group below a loaded root, in order, with its
// cells (0-based group and row). The cells are made for the visit and not
// kept (valid until `visit` returns): a large table is read without a copy
// of all its rows. `visit` returns false to stop.
void visitRows(const TableSpec& spec, const xmlio::Element& root,
               const std::function<bool(int group, int row, const QStringList& cells)>& visit);

// Rows that make up a group: those before the first row whose key cell is
// empty after trimming (or that the group does not store).
int usedRows(const Group& group, const Rows& rows);
int usedRows(const Group& group, const GroupRows& rows);
// Rows the check visits: those before the first empty key.
int checkedRows(const Group& group, const Rows& rows);
int checkedRows(const Group& group, const GroupRows& rows);
// One `row` element with the group's stored attributes in declaration order.
xmlio::RowElement rowElement(const Group& group, const QStringList& cells);
// The element of a group holding `rows` (each group up to its first empty key).
xmlio::RowElement groupElement(const Group& group, const Rows& rows);
// The whole file: root, groups, version comment.
QByteArray writeTable(const TableSpec& spec, const TableData& data);

// Tables with one `repeat` element per slave: the data of each, in order.
QList<TableData> nestedFrom(const TableSpec& spec, const xmlio::Element& root);
QByteArray writeNested(const TableSpec& spec, const QList<TableData>& perSlave);

// Rows typed below the first empty key row, which are not stored.
struct Gap {
    int group = 0;
    int emptyRow = 0;       // the first row with an empty key
    QList<int> lostRows;    // rows below it that hold any text
};
std::optional<Gap> findGap(const TableSpec& spec, const TableData& data);
// "Rows after the empty row N are not saved (rows …). Save anyway?"
QString gapQuestion(const Gap& gap);
// The question the table editors ask, naming the page and the lost rows as
// ranges: "MQTT Publish: rows 3–504 are not saved (row 2 is empty). …"
QString gapQuestion(const Gap& gap, const QString& page);
// Row numbers as ranges: "3–5, 8".
QString rowRanges(const QList<int>& rows);

// The check of one group: rows 1 … up to the first empty key, checked rows
// only, steps in order; the first failure.
std::optional<Error> checkGroup(const TableSpec& spec, int group, const Rows& rows,
                                     const CheckContext& context);
// Every group in order.
std::optional<Error> checkTable(const TableSpec& spec, const TableData& data,
                                     const CheckContext& context);
// Every failing row of every group: the first failure of each row, in order.
QList<Error> checkTableAll(const TableSpec& spec, const TableData& data, const CheckContext& context);
// The same over rows made one at a time (the context holds no table: rules
// that compare a row with the rows before it see none).
QList<Error> checkTableAll(const TableSpec& spec, const TableRows& rows, const CheckContext& context);
// The failures of checkTableAll one at a time, in the same order, until
// `sink` returns false: a caller that stops at the first never checks the
// rest of a long table.
void visitTableFailures(const TableSpec& spec, const TableData& data, const CheckContext& context,
                        const std::function<bool(Error)>& sink);
void visitTableFailures(const TableSpec& spec, const TableRows& rows, const CheckContext& context,
                        const std::function<bool(Error)>& sink);

// The generic check of a column on one cell (kind and range).
std::optional<Error> checkColumn(const Group& group, int column, const RowView& row);

// Texts shared by the tables (numbers: parseConfigInteger, the one reading
// of every integer of a configuration file).
// The text a cell keeps for what the user typed into `column`: a hexadecimal
// number (0x…) in a column that takes one becomes its decimal text; anything
// else stays as typed.
QString enteredCell(const Column& column, const QString& typed);
// A stored cell as the report and the CSV export show it: in an integer
// column, the number the compile takes ("0x10", "016", " +16 " show 16);
// anything else, and a text that is no number, as stored.
QString compiledCell(const Column& column, const QString& stored);

// The rule every group with `uses` runs after its own steps: each byte a row
// uses lies inside its slave's input (read) or output (write) data. Slaves
// the context does not know are left to the table's own rules.
std::optional<Error> bytesInsideSlave(const Group& group, const RowView& row, const CheckContext& context);

}  // namespace mapping
