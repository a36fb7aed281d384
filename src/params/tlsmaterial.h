#pragma once
// The TLS material of the communication settings (types 14 and 15): the key
// and certificates the converter needs while TLS is on. Any text is stored;
// these warnings tell the user, on OK and in the problems list, which of the
// enabled fields cannot work on the device.

#include <QDateTime>
#include <QList>
#include <QString>

#include "app/catalogue.h"
#include "params/pargen.h"

namespace pargen {

struct ValueWarning {
    QString field;    // the element of pargen.xml
    QString message;  // as the editor shows it
};

// An enabled certificate field that is empty, holds no PEM certificate, or a
// certificate that has expired or is not valid yet at `now`; an enabled key
// field that is empty or holds no PEM private key. In the order of the editor.
QList<ValueWarning> tlsWarnings(ConverterType type, const Values& values, const QDateTime& now);

}  // namespace pargen
