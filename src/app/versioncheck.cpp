/*
 * Asks a server for a version text, compares it with the running version and repeats this on a
 * timer. UpdateCheckScheduler::fire starts VersionChecker::Check_Version; the reply arrives later
 * in onFinished, whose finished signal leads to onChecked, which reports the result and arms the
 * timer again. Nothing blocks, so an event loop must be running. reply_ holds the request under
 * way and is cleared before a result goes out.
 */
#include "app/versioncheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "app/textcodec.h"

QUrl makerServer()
{
    // A value that is not a plain http or https address with a host is passed over silently in
    // favour of the default.
    const QString env = qEnvironmentVariable(kMakerServerEnv).trimmed();
    if (!env.isEmpty()) {
        const QUrl url(env, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
            // Only scheme, host and port are carried over; a path or query in the variable is
            // dropped, as the callers set their own. Without a port, port() is -1, which setPort
            // takes as "none".
            QUrl server;
            server.setScheme(scheme);
            server.setHost(url.host());
            server.setPort(url.port());
            return server;
        }
    }
    return QUrl(QString::fromLatin1(kDefaultMakerServer));
}

QUrl versionCheckUrl(ConverterType type, const QUrl& server)
{
    QUrl url = server;
    url.setPath(QStringLiteral("/home/download/GetversionSW.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("nomesw"), QString::fromLatin1(converterInfo(type).softwareCode));
    url.setQuery(query);
    return url;
}

QUrl downloadUrl(ConverterType type, const QUrl& server)
{
    QUrl url = server;
    url.setPath(QStringLiteral("/Home/download/download.asp"));
    // A fragment is not sent to the server; the browser uses it to find the place in the page.
    url.setFragment(QString::fromLatin1(converterInfo(type).hardwareCode));
    return url;
}

QUrl makerSiteUrl(ConverterType type, const QUrl& server)
{
    QUrl url = server;
    url.setPath(QStringLiteral("/HOME/default.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("frompg"), QString::fromLatin1(converterInfo(type).softwareCode));
    url.setQuery(query);
    return url;
}

QString makerSiteText(const QUrl& server)
{
    return server.host();
}

QString linkHtml(const QUrl& url, const QString& text)
{
    // Both texts go into one arg() call, which fills the markers together. With chained calls, a
    // "%20" in the encoded address could be taken for a marker.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(QString::fromUtf8(url.toEncoded()).toHtmlEscaped(), text.toHtmlEscaped());
}

int Conv_Version(const QString& text)
{
    QString s = text;
    // Drops the word in front: "Ver. 1.234" becomes "1.234". A text without a blank is read from
    // its start.
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        s = s.mid(blank + 1);
    s = s.trimmed();
    if (s.size() < 5)
        return -1;
    // Position 1 is skipped whatever it holds, and so is everything after the fifth character:
    // "1.234" and "1.234b" both give 1234.
    const QString digits = QString(s[0]) + s[2] + s[3] + s[4];
    int value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool isNewerVersion(const QString& reply, const QString& runningVersion)
{
    const QString trimmed = reply.trimmed();
    const QString upper = trimmed.toUpper();
    // An empty reply is what a failed request leaves behind, so it counts as nothing new.
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int running = Conv_Version(runningVersion);
    const int offered = Conv_Version(trimmed);
    // -1 must be excluded on both sides, or an unreadable running version would look older than
    // each offer. Equal versions are not newer.
    return running != -1 && offered != -1 && running < offered;
}

// ---------------------------------------------------------------------------

VersionChecker::VersionChecker(ConverterType type, QObject* parent)
    : QObject(parent), type_(type), manager_(new QNetworkAccessManager(this))
{
}

VersionChecker::~VersionChecker()
{
    // Cuts the connection to a pending reply, so that its abort does not call back into an object
    // being destroyed.
    cancel();
}

bool VersionChecker::Check_Version()
{
    // One request at a time; false tells the caller that this call started none.
    if (isRunning())
        return false;
    lastReply_.clear();

    QNetworkRequest request(versionCheckUrl(type_, server_.isValid() ? server_ : makerServer()));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The cache is bypassed both ways, so that each check sees the server's present answer.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMs_);

    QNetworkReply* reply = manager_->get(request);
    reply_ = reply;

    // The whole exchange, not only a silent connection, is bounded.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    // abort() makes the reply finish with an error, so a time-out takes the normal way through
    // onFinished.
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(timeoutMs_);

    // Stops an oversized reply while it is still arriving, before it is held in full.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxReplyBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &VersionChecker::onFinished);
    return true;
}

void VersionChecker::cancel()
{
    if (QNetworkReply* reply = reply_.data()) {
        // Cleared and disconnected first, because abort() emits finished at once; a cancelled
        // check must report nothing.
        reply_.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void VersionChecker::onFinished()
{
    QNetworkReply* reply = reply_.data();
    // Ignores a signal from any reply other than the current one.
    if (!reply || sender() != reply)
        return;
    reply_.clear();
    // Deleted later, not now: this slot runs inside the reply's own signal.
    reply->deleteLater();

    // Any error (no network, refused, time-out, HTTP error status, a reply too
    // long to be a version text) leaves the reply empty.
    if (reply->error() == QNetworkReply::NoError) {
        // The one extra byte tells a reply that is too long from one that exactly fits.
        const QByteArray body = reply->read(kMaxReplyBytes + 1);
        if (body.size() <= kMaxReplyBytes)
            lastReply_ = decodeText(body);
    }
    const bool newer = isNewerVersion(lastReply_, QString::fromLatin1(converterInfo(type_).version));
    // Emitted after failures too; the scheduler relies on it to arm its timer again.
    emit finished(newer);
}

// ---------------------------------------------------------------------------

UpdateCheckScheduler::UpdateCheckScheduler(ConverterType type, QObject* parent)
    : QObject(parent), checker_(type, this)
{
    timer_.setSingleShot(false);
    timer_.setInterval(firstMs_);
    connect(&timer_, &QTimer::timeout, this, &UpdateCheckScheduler::fire);
    connect(&checker_, &VersionChecker::finished, this, &UpdateCheckScheduler::onChecked);
}

void UpdateCheckScheduler::setIntervals(int firstMs, int repeatMs)
{
    firstMs_ = firstMs;
    repeatMs_ = repeatMs;
    // A wait already under way keeps its length; the new values apply the next time the timer is
    // set.
    if (!timer_.isActive())
        timer_.setInterval(firstMs_);
}

void UpdateCheckScheduler::setEnabled(bool enabled)
{
    // Setting the same state again must not restart the wait.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled) {
        timer_.setInterval(firstMs_);
        timer_.start();
    } else {
        timer_.stop();
        checker_.cancel();
    }
}

void UpdateCheckScheduler::fire()
{
    // Stopped while the check runs, so the repeat interval counts from the result and not from the
    // start.
    timer_.stop();
    // No finished signal will answer a refused start, so the result is reported here to keep the
    // cycle going.
    if (!checker_.Check_Version())
        onChecked(false);
}

void UpdateCheckScheduler::onChecked(bool newer)
{
    emit checked(newer);
    // Tested after the signal, since a receiver may have switched the scheduler off in the
    // meantime.
    if (enabled_) {
        timer_.setInterval(repeatMs_);
        timer_.start();
    }
}
