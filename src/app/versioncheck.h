#pragma once
// The online version check against the maker's web service, the links to the
// maker's pages, and the background timer that repeats the check.
//
// The request runs asynchronously (never blocking the window) with a time-out;
// any failure of the request counts as "no newer version".

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "app/catalogue.h"

class QNetworkAccessManager;
class QNetworkReply;

// Maker's web server used for the version check and every link.
inline constexpr const char* kDefaultMakerServer = "http://www.velmoratec.com";
// Environment variable that replaces the server (e.g. a local test server).
inline constexpr const char* kMakerServerEnv = "PRAGMOR_UPDATE_URL";

// The maker's server: PRAGMOR_UPDATE_URL when it holds an http(s) address,
// else the default. Scheme, host and port only; no trailing slash.
QUrl makerServer();

// GET <server>/home/download/GetversionSW.asp?nomesw=<software code>
QUrl versionCheckUrl(ConverterType type, const QUrl& server = makerServer());
// <server>/Home/download/download.asp#<hardware code>
QUrl downloadUrl(ConverterType type, const QUrl& server = makerServer());
// <server>/HOME/default.asp?frompg=<software code>
QUrl makerSiteUrl(ConverterType type, const QUrl& server = makerServer());
// The maker's web address as shown on the site labels ("www.velmoratec.com").
QString makerSiteText(const QUrl& server = makerServer());
// Rich text of a link label: `text` as a link to `url` (text is HTML-escaped).
QString linkHtml(const QUrl& url, const QString& text);

// A version text ("VER. 1.502" or "1.502") as an integer (1502), or -1.
// Takes the part after the first blank (if any), trimmed, and joins its
// characters 1, 3, 4 and 5.
int Conv_Version(const QString& text);

// Decides from the body of the service's reply whether `runningVersion` is
// older than the version the service reports. An empty reply (any error of
// the request) or "VER. 0.000" is never newer.
bool isNewerVersion(const QString& reply, const QString& runningVersion);

// One version check at a time. Check_Version() starts the request and
// returns at once; finished(newer) follows exactly once per started check,
// after the reply, an error or the time-out.
class VersionChecker : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 10000;
    // Replies longer than this are not a version text; the request is dropped.
    static constexpr qint64 kMaxReplyBytes = 4096;

    explicit VersionChecker(ConverterType type, QObject* parent = nullptr);
    ~VersionChecker() override;

    // Starts a check for the running converter type. False (and no signal)
    // when a check is already running.
    bool Check_Version();
    bool isRunning() const { return !reply_.isNull(); }
    // Abandons a running check without emitting finished().
    void cancel();

    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    // Overrides the server for this checker (default: makerServer() at each check).
    void setServer(const QUrl& server) { server_ = server; }

    // The body of the last reply ("" after an error).
    const QString& lastReply() const { return lastReply_; }

signals:
    void finished(bool newer);

private:
    void onFinished();

    ConverterType type_;
    int timeoutMs_ = kDefaultTimeoutMs;
    QUrl server_;
    QNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QString lastReply_;
};

// The main window's background check: first 60 s after it is enabled, then
// every two hours. Each firing stops the timer, runs a check and, when the
// check has ended, restarts the timer with the long interval.
class UpdateCheckScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstIntervalMs = 60000;
    static constexpr int kRepeatIntervalMs = 7200000;

    explicit UpdateCheckScheduler(ConverterType type, QObject* parent = nullptr);

    // Enabling a stopped scheduler starts the first interval; enabling a
    // running one changes nothing. Disabling stops it and drops a running check.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isTimerActive() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }

    VersionChecker& checker() { return checker_; }
    // For tests: shorter intervals.
    void setIntervals(int firstMs, int repeatMs);

signals:
    // After each background check: show the new-version link when true,
    // hide it otherwise.
    void checked(bool newer);

private:
    void fire();
    void onChecked(bool newer);

    VersionChecker checker_;
    QTimer timer_;
    bool enabled_ = false;
    int firstMs_ = kFirstIntervalMs;
    int repeatMs_ = kRepeatIntervalMs;
};

// The background check runs only when both internet options are set.
inline bool backgroundCheckEnabled(bool internetEnabled, bool updateCheckEnabled)
{
    return internetEnabled && updateCheckEnabled;
}
