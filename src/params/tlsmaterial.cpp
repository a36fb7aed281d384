/*
 * Checks the keys and certificates of the TLS settings against the flags that put them to use. A
 * fixed table ties each field to its converter type, its caption and one or two flags. tlsWarnings
 * walks that table, passes over rows of another type or with a flag off, and stops at the first
 * finding for a field, so a field yields at most one warning.
 */
#include "params/tlsmaterial.h"

#include <QRegularExpression>

#include "app/langtext.h"
#include "mapping/tables.h"

namespace pargen {

namespace {

// Texts of the warnings ("%1" is the field's caption).
constexpr int kEmpty = 1908;
constexpr int kNoCertificate = 1909;
constexpr int kExpired = 1910;
constexpr int kNotYetValid = 1911;
constexpr int kNoKey = 1912;

// `key` chooses the test, private key or certificate; `alsoOn` may be null, and then `on` alone
// decides.
struct Material {
    ConverterType type;
    const char* field;
    int caption;
    bool key;
    const char* on;     // the flags that make the field used
    const char* alsoOn;
};

// clang-format off
const Material kMaterial[] = {
    {14, "TLS_Server_Key",                 1111, true,  "TLS_Server_Enable", nullptr},
    {14, "TLS_Server_Server_Certificate",  1113, false, "TLS_Server_Enable", nullptr},
    {14, "TLS_Server_Root_Certificate",    1114, false, "TLS_Server_Enable", nullptr},
    {15, "TLS_Server_Auth_Certificate",    1770, false, "TLS_Enable", "TLS_En_Server_Auth"},
    {15, "TLS_Client_Auth_Certificate",    1774, false, "TLS_Enable", "TLS_En_Client_Auth"},
    {15, "TLS_Client_Auth_Key",            1776, true,  "TLS_Enable", "TLS_En_Client_Auth"},
};
// clang-format on

// A PEM private key block (PKCS#8, encrypted PKCS#8, RSA, EC, …), its BEGIN
// and END lines naming the same kind.
bool hasPemKey(const QString& text)
{
    // The body also admits ':', ',' and '-', which the header lines of an encrypted key need, as
    // in "Proc-Type: 4,ENCRYPTED".
    static const QRegularExpression block(
        QStringLiteral("-----BEGIN ([A-Z0-9 ]*PRIVATE KEY)-----[A-Za-z0-9+/=\\s:,-]*?-----END \\1-----"));
    return block.match(text).hasMatch();
}

// Taken in UTC, so the day shown does not depend on the computer's time zone.
QString day(const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

QList<ValueWarning> tlsWarnings(ConverterType type, const Values& values, const QDateTime& now)
{
    QList<ValueWarning> out;
    for (const Material& m : kMaterial) {
        // Both flags must be set when there are two: a client key counts only with TLS_Enable and
        // TLS_En_Client_Auth on.
        if (m.type != type || !values.flag(QString::fromLatin1(m.on)) ||
            (m.alsoOn && !values.flag(QString::fromLatin1(m.alsoOn))))
            continue;
        const QString field = QString::fromLatin1(m.field);
        const QString text = values.value(field);
        const QString caption = LT(m.caption).trimmed();
        QString message;
        if (text.trimmed().isEmpty()) {
            message = LT(kEmpty).arg(caption);
        } else if (m.key) {
            if (!hasPemKey(text))
                message = LT(kNoKey).arg(caption);
        } else {
            const mapping::CertificateInfo info = mapping::certificateInfo(text, now);
            if (!info.isCertificate)
                message = LT(kNoCertificate).arg(caption);
            else if (info.expired)
                message = LT(kExpired).arg(caption, day(info.expires));
            else if (info.notYetValid)
                message = LT(kNotYetValid).arg(caption);
        }
        if (!message.isEmpty())
            out.append({field, message});
    }
    return out;
}

}  // namespace pargen
