#pragma once
// Small text helpers shared by the editors and the compiler: dotted IPv4
// addresses, decimal numbers typed with either separator, serial ports.

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// True when the trimmed text is four dot-separated decimal numbers 0–255.
bool isDottedAddress(const QString& text);

// Splits the text at the dots into four bytes. A part that is not a number
// 0–255 (or is missing) is stored as 0 and makes the result false; an empty
// text is false too.
bool parseDottedAddress(const QString& text, std::array<quint8, 4>& bytes);

// An integer of a configuration file, as every reader of the files (the
// editors' loaders and the compiler) takes it: optional blanks around an
// optional sign and decimal digits, or 0x/0X with hexadecimal digits, within
// the 64-bit range. Anything else ("", "1.5", "abc", too many digits) is none.
std::optional<qint64> parseConfigInteger(const QString& text);

// The system's decimal separator when it is "," or ".", else ",".
QChar decimalSeparator();

// Converts a number typed with "," or "." as decimal separator. On failure
// `value` is 1 and the result false.
bool parseDecimal(const QString& text, QChar separator, double& value);

// A model name as GSD files give it ("\"LEGO NXT\"") without its own double
// quotes, for texts that put the name in quotes themselves.
QString unquotedName(const QString& name);
// A slave's model name as every message names it: in double quotes, once,
// whether or not its GSD file gave it quotes of its own.
QString quotedName(const QString& name);

// Items of a message joined by ", ": past the first `shown`, the rest are
// counted ("… and 1970 more", text 1935), so that a message grows no longer
// with the input.
QString shortenedList(const QStringList& items, int shown = 30);
// The same for `count` items made by `item(i)`: only those shown are made.
QString shortenedList(qsizetype count, const std::function<QString(qsizetype)>& item, int shown = 30);

// The serial ports present on this computer, by their device names (ttyS0,
// ttyUSB0, … on Linux; COM1, COM3, … on Windows), in natural order.
QStringList serialPortNames();
// The numbers n of the ports named "COM" + n (Windows), ascending.
QList<int> serialPortNumbers(const QStringList& names);
