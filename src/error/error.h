#pragma once
// The one error type of the program's logic. Every loader, check, the compile
// and the generators report a failure as an Error: what went wrong (a text
// number of the LangText table with its arguments, or a literal text, with
// the texts the message puts before and after it), what kind of failure it is
// (a value a rule refuses, or a file that is missing, unreadable or not what
// its format says) and where it lies (file, slave, table, row group, row,
// column). message() is the text the editors, the CLI and the problems list
// show; the place is what the problems list and `check --all` name and what a
// double-click opens.
//
// This folder is the lowest layer: the XML loaders below the LangText table
// report through it too. A text number is rendered through the text source
// the table registers (app/langtext.cpp); the loaders below it only ever
// carry literal texts.

#include <QString>
#include <QStringList>

#include <optional>

enum class Severity { Error, Warning };

// What kind of failure: a value a rule refuses, or a file that cannot be
// taken (missing, unreadable, or not what its format says) or written.
enum class ErrorKind { Refused, Missing, Unreadable, Malformed, Unwritable };

// Where a failure (or a difference) lies. Empty, none or 0 where it is not
// about one of them.
struct Place {
    QString file;              // a file name of the configuration folder, or a path
    std::optional<int> slave;  // the slave's station address
    QString table;             // the table declaration's id ("pargen", "network", "compile" …)
    QString group;             // the row group's element
    int row = 0;               // 1-based
    QString column;            // the column's attribute, or the settings field
    // The file does not exist yet: its editor has never saved it.
    bool notSaved = false;

    // "Net_Profi.xml, slave 5, BACnet_in_Read row 3, Position"
    QString text() const;
    bool operator==(const Place&) const = default;
};

struct Error {
    Severity severity = Severity::Error;
    ErrorKind kind = ErrorKind::Refused;
    // What: the text `textNumber` of the LangText table, or `literal` when
    // there is none; `args` go into its %1, %2, … in order.
    int textNumber = -1;
    QString literal;
    QStringList args;
    // Shown before the text: `prefix`, then the text `rowText` ("Error row ")
    // followed by the row number of the place.
    QString prefix;
    int rowText = -1;
    QString suffix;  // shown after the text (a limit, a name)
    Place where;

    // Puts the error at `place`. The message stays as it is: a row text
    // ("Error row 3") of another row than the new place's is kept as text.
    void placeAt(Place place);

    // The text `number`, with `suffix` after it and `prefix` before it.
    static Error of(int number, QString suffix = {}, QString prefix = {});
    // A message that has no text number.
    static Error literalText(QString text);
    // A file that cannot be taken, the message naming it.
    static Error fileError(ErrorKind kind, QString file, QString message);

    // The message as the editor shows it, in the current language.
    QString message() const;
    // The message on one line (line breaks become blanks).
    QString oneLine() const;
    // "error: Net_Profi.xml, slave 5, BACnet_in_Read row 3, Position: text",
    // the line of `pragmor-cli check --all`.
    QString line() const;

    bool isError() const { return severity == Severity::Error; }
    bool isWarning() const { return severity == Severity::Warning; }
    // The file, not a value, is at fault (missing, unreadable, malformed, not written).
    bool isFileError() const { return kind != ErrorKind::Refused; }

    // The text of a LangText number in the current language. The table
    // registers it when the program links it; without one every number reads
    // as an empty text.
    using TextSource = QString (*)(int number);
    static void setTextSource(TextSource source);
    static QString textOf(int number);
};
