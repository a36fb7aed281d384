// TLS_Known_Cert.xml: the client certificates the IEC 61850 server accepts
// over TLS (converter type 14). Any text is kept as a certificate; the editor
// shows what a PEM certificate holds and warns about unusable ones.

#include "mapping/tables.h"

#include <QDateTime>
#include <QSslCertificate>

#include "app/langtext.h"

namespace mapping {

const TableSpec& tlsCertSpec()
{
    static const TableSpec spec = [] {
        TableSpec s;
        s.id = QStringLiteral("tls");
        s.fileName = QStringLiteral("TLS_Known_Cert.xml");
        s.root = QStringLiteral("TLS_Server_Known_Cert");
        s.version = QStringLiteral("1.101");
        s.table = TableId::TlsKnownCertificates;
        s.editedIn = Step::TlsKnownCertificates;
        s.windowTitle = 1500;
        s.title = 1501;
        s.buttons = {1502, 1503, 1504, 1505, 1506, 1507};
        s.buttonHints = {1508, 1509, 1510, 1511, 1512, 1513};
        s.checkBoxPaste = true;

        Group g;
        g.numberCaption = 1514;
        g.rowCount = 10;
        g.deleteQuestion = 1521;
        g.newRowChecked = true;
        Column enable{QStringLiteral("Enable"), ColumnKind::YesNo, QStringLiteral("Y"), 1515, {}, 1518};
        enable.yes = YesRule::NotExactN;
        enable.compiledYes = YesRule::ExactY;
        enable.width = 60;
        Column cert{QStringLiteral("Certificate"), ColumnKind::MultiLine, {}, 1516, {}, 1519};
        cert.width = 420;
        Column mnemonic{QStringLiteral("Mnemonic"), ColumnKind::Text, {}, 1517, {}, 1520};
        mnemonic.width = 200;
        g.columns = {enable, cert, mnemonic};
        g.key = 1;
        // No content check: any text is accepted as a certificate.
        g.checked = [](const RowView&) { return false; };
        s.groups = {g};
        return s;
    }();
    return spec;
}

CertificateInfo certificateInfo(const QString& text, const QDateTime& now)
{
    CertificateInfo info;
    // Trimming drops blanks pasted around the text. Text that holds no PEM certificate gives an
    // empty list, and of several certificates only the first is described.
    const QList<QSslCertificate> certs = QSslCertificate::fromData(text.trimmed().toUtf8(), QSsl::Pem);
    if (certs.isEmpty() || certs.first().isNull())
        return info;
    const QSslCertificate& c = certs.first();
    info.isCertificate = true;
    QStringList cn = c.subjectInfo(QSslCertificate::CommonName);
    // A subject may carry several common names, which are joined with commas; with none, Qt's
    // display name stands in.
    info.subject = cn.isEmpty() ? c.subjectDisplayName() : cn.join(QStringLiteral(", "));
    info.expires = c.expiryDate();
    // An expiry date that cannot be read leaves the certificate counted as not expired, and a
    // certificate expiring exactly at `now` has not expired yet.
    info.expired = info.expires.isValid() && info.expires < now;
    info.notYetValid = c.effectiveDate().isValid() && c.effectiveDate() > now;
    return info;
}

QString certificateSummary(const QString& text, const QDateTime& now)
{
    if (text.trimmed().isEmpty())
        return QString();
    const CertificateInfo info = certificateInfo(text, now);
    if (!info.isCertificate)
        return LangText::text(2273);
    // Both values go into one arg call, so a "%2" inside the subject is not taken for the date's
    // place.
    QString s = LangText::text(2274).arg(info.subject, info.expires.toUTC().toString(QStringLiteral("yyyy-MM-dd")));
    if (info.expired)
        s += LangText::text(2275);
    return s;
}

QStringList certificateWarnings(const Rows& rows, const QDateTime& now)
{
    const TableSpec& spec = tlsCertSpec();
    const Group& g = spec.groups.first();
    QStringList out;
    // Rows from the first empty certificate on are not visited, so an enabled but empty row gives
    // no warning.
    const int used = usedRows(g, rows);
    for (int r = 0; r < used; ++r) {
        const RowView row(g, rows[r], r + 1);
        // This is the editor's reading: a row warns unless its Enable cell is exactly "N".
        if (!row.isYes(0))
            continue;
        const CertificateInfo info = certificateInfo(row.cell(1), now);
        // An unreadable text has no expiry date, so it is sorted out first and each row gives at
        // most one warning.
        if (!info.isCertificate)
            out.append(LangText::text(2276).arg(r + 1));
        else if (info.expired)
            out.append(LangText::text(2277).arg(r + 1).arg(info.expires.toUTC().toString(QStringLiteral("yyyy-MM-dd"))));
    }
    return out;
}

}  // namespace mapping
