#pragma once
// Mapping tables as CSV for spreadsheets: a header of the captions the table
// dialog shows, then one line per row (only the rows the table stores). Several
// pages travel in one file with a first "Page" column; the per-slave lists carry
// their slave column. Reading maps the columns by caption (or attribute) in any
// order, takes "," or ";" and UTF-8 or Windows-1252 (and says which), refuses
// what the table could not hold, and runs the table's own check before anything
// is written; every refusal names the CSV line and column. A table exported and
// imported again is written byte for byte as it was.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/appstate.h"
#include "mapping/tableengine.h"

namespace tablecsv {

// A table, or one page of it, as the commands name it: the file name without
// ".xml", and "/" with the page's element for a single page.
struct Target {
    const mapping::TableSpec* spec = nullptr;
    int group = -1;  // -1: every page
    QString name;
    QList<int> groups() const;
};
// The tables of `type` that travel as CSV (whole tables first, then their pages).
QList<Target> targets(ConverterType type);
std::optional<Target> findTarget(ConverterType type, const QString& name);

// The CSV header of `groups` of a table and where each column sits under it.
struct Layout {
    QStringList header;
    int pageColumn = -1;          // the column naming the page (several pages), else -1
    QList<QList<int>> csvColumn;  // [group][column]: index in the header, -1 when not in the CSV
};
Layout layoutOf(const mapping::TableSpec& spec, const QList<int>& groups);

// The CSV of `groups` of `data`: each group up to its first empty key.
QByteArray toCsv(const mapping::TableSpec& spec, const QList<int>& groups, const mapping::TableData& data);

// A refusal placed on the CSV: 1-based line and column (0: the whole line or
// file), the column's header and what is wrong (a table's check message as its
// dialog shows it). The error's place holds the line as its row and the
// header as its column; its message is "Line 3, column 2 ("Port"): " + text.
Error csvError(int line, int column, const QString& caption, const QString& text);

// Rows read from a CSV, not yet checked.
struct Imported {
    mapping::TableData data;     // a row list for every group of the declaration
    QList<int> groups;           // the groups the CSV held
    Layout layout;               // the CSV's columns as read
    QList<QList<int>> lines;     // [group][row]: CSV line of the row
    QString note;                // what was taken: encoding and separator
    int headerLine = 1;
    std::optional<Error> error;
    bool ok() const { return !error.has_value(); }
};
// `groups`: the pages the CSV must hold. With `pagesFromHeader`, a CSV whose
// header has a page column fills every page and one without it fills `groups`.
Imported fromCsv(const mapping::TableSpec& spec, QList<int> groups, const QByteArray& bytes,
                 bool pagesFromHeader = false);
// A check failure on imported rows placed on the row's CSV line and column.
// `rowLines` maps [group][row] to lines (the imported rows, or one slave's).
Error placeOnCsv(const Imported& imported, const QList<QList<int>>& rowLines, const Error& e,
                 const mapping::TableSpec& spec);
// The imported rows in place of their pages of `current` (the rows the editor
// holds), checked with the table's own check in `context`; the first failure on
// the CSV. A per-slave list of one slave (the slave of the context) takes rows
// of that slave only; an empty or missing slave cell is that slave. On success
// `imported.data` is the whole table.
std::optional<Error> checkImported(const mapping::TableSpec& spec, Imported& imported,
                                   const mapping::TableData& current, const mapping::CheckContext& context);
// "Read as UTF-8, fields separated by ","."
QString readNote(bool windows1252, bool byteOrderMark, QChar separator);

// The stored table of an open configuration (or the error of a file that
// cannot be read).
struct Exported {
    QByteArray csv;
    int rows = 0;
};
Result<Exported> exportTable(const AppState& state, const Target& target);

// What an import did: what was taken of the CSV (encoding and separator;
// empty when no CSV was read) and the rows written, or why nothing was: a
// refusal placed on the CSV (kind Refused) or a file that cannot be read or
// written.
struct Import {
    QString note;
    Result<int> rows = 0;
};
// Reads the CSV into the table of the configuration, checks the whole table
// as its editor's OK does and writes the file only when all passed.
Import importTable(const AppState& state, const Target& target, const QByteArray& csv);

}  // namespace tablecsv
