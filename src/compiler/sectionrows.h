#pragma once
// Shared pieces of the mapping sections: reading one table row (attributes of
// a `row` element) with errors that name the file, the table and the row, the
// limit errors, text encodings and a little-endian record writer.

#include <QByteArray>
#include "xml/xmltree.h"
#include <QString>

#include <QList>

#include <optional>

#include "compiler/configxml.h"
#include "mapping/tablespec.h"

namespace bank {

// One row of a table file. `table` is the element that holds the rows
// (e.g. "Receive_PDO"), `index` the row's 0-based position in it.
class RowReader {
public:
    RowReader(QString file, QString table, int index, xmlio::Element row);
    // A row of group `group` of a table declaration; the column overloads below read
    // its attributes by column index.
    RowReader(const mapping::TableSpec& spec, int group, int index, xmlio::Element row);

    // "PDO_Access.xml, Receive_PDO row 3"
    QString place() const;
    QString text(const QString& attribute) const;  // empty when missing
    bool has(const QString& attribute) const;
    // Missing or not an integer stops the compile naming the row.
    qint64 required(const QString& attribute) const;
    std::optional<qint64> optional(const QString& attribute) const;
    qint64 intOr(const QString& attribute, qint64 fallback) const;
    // Exactly "Y".
    bool yes(const QString& attribute) const;
    // "Y" after trimming, in any letter case.
    bool yesAnyCase(const QString& attribute) const;

    // By column of the declaration the reader was made with.
    QString text(int column) const { return text(attribute(column)); }
    bool has(int column) const { return has(attribute(column)); }
    qint64 required(int column) const { return required(attribute(column)); }
    std::optional<qint64> optional(int column) const { return optional(attribute(column)); }
    qint64 intOr(int column, qint64 fallback) const { return intOr(attribute(column), fallback); }
    // The column's own rule for "Y" as the compiler reads it.
    bool yes(int column) const;

private:
    QString attribute(int column) const;

    QString file_, table_;
    int index_;
    xmlio::Element row_;
    const mapping::Group* group_ = nullptr;
};

// The `row` elements of group `group` of `spec` below `root` (the root itself
// for a group without element).
QList<xmlio::Element> groupRows(const mapping::TableSpec& spec, int group, const xmlio::Element& root);

// Stops the compile: `what` (a table or area) holds at most `limit` items and
// the row at `place` is one beyond it.
[[noreturn]] void failLimit(const QString& place, const QString& what, qint64 limit, const QString& unit);

// One byte per character (low 8 bits of each code).
QByteArray lowBytes(const QString& text);

// A fixed-size record filled at offsets (little-endian).
class Record {
public:
    explicit Record(int size, char fill = 0) : bytes_(size, fill) {}
    Record& u8(int at, quint32 v);
    Record& u16(int at, quint32 v);
    Record& u32(int at, quint32 v);
    Record& raw(int at, const QByteArray& b);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Dotted quad a.b.c.d (each 0-255) packed as a*2^24 + b*2^16 + c*2^8 + d;
// anything else: none.
std::optional<quint32> parseDottedQuad(const QString& text);

}  // namespace bank
