// The online version check: version texts, the request sent to the maker's
// service, every kind of reply or failure, links, and the background timer.

#include <QSignalSpy>
#include <QTest>

#include "app/catalogue.h"
#include "app/versioncheck.h"
#include "helper_localhttpserver.h"

// The network tests start a server on this machine and put its address into the environment
// variable that makerServer() reads, so the real request code runs against replies chosen by the
// test. The signal spies must be connected before a check starts, and their wait() runs the event
// loop the check needs.
class TestVersionCheck : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so a value set in the developer's shell cannot
    // change the expected addresses.
    void init() { qunsetenv(kMakerServerEnv); }
    // Runs after a failed test as well, so an address left by one test does not reach the next.
    void cleanup() { qunsetenv(kMakerServerEnv); }

    void convVersion_data();
    void convVersion();
    void newerReply_data();
    void newerReply();
    void checkAgainstServer_data();
    void checkAgainstServer();
    void requestCarriesPathQueryAndNoCookie();
    void noServerCountsAsNoUpdate();
    void silentServerTimesOut();
    void secondCheckRefusedWhileRunning();
    void serverFromEnvironment_data();
    void serverFromEnvironment();
    void links();
    void linkHtmlEscapesText();
    void schedulerChecksThenRepeats();
    void schedulerDisabledStopsAndKeepsQuiet();
};

void TestVersionCheck::convVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // The version becomes one integer, thousands from the part before the point: 1.502 gives 1 *
    // 1000 + 502 = 1502.
    QTest::newRow("reply form") << "VER. 1.502" << 1502;
    QTest::newRow("bare version") << "1.502" << 1502;
    QTest::newRow("lower case") << "ver. 2.000" << 2000;
    // 0 is a valid result and differs from -1, which stands for text that cannot be read as a
    // version.
    QTest::newRow("zero") << "VER. 0.000" << 0;
    QTest::newRow("two blanks") << "VER.  1.503" << 1503;
    QTest::newRow("trailing blanks") << "VER. 1.503  " << 1503;
    // Only three digits after the point count, so the 9 is dropped; with fewer than three, as in
    // the next row, the text is refused.
    QTest::newRow("longer tail ignored") << "1.5029" << 1502;
    QTest::newRow("too short") << "VER. 1.5" << -1;
    QTest::newRow("letters") << "VER. x.502" << -1;
    QTest::newRow("garbage") << "garbage" << -1;
    QTest::newRow("html") << "<html><body>Not found</body></html>" << -1;
    QTest::newRow("sign") << "VER. -.502" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestVersionCheck::convVersion()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(Conv_Version(text), expected);
}

void TestVersionCheck::newerReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.503 vs 1.502") << "VER. 1.503" << "1.502" << true;
    QTest::newRow("same") << "VER. 1.502" << "1.502" << false;
    QTest::newRow("older") << "VER. 1.501" << "1.502" << false;
    QTest::newRow("lower case newer") << "ver. 2.000" << "1.502" << true;
    // The service answers 0.000 for a program it does not know, so this reply must not announce an
    // update even to a program that is itself at 0.000.
    QTest::newRow("zero never newer") << "VER. 0.000" << "0.000" << false;
    QTest::newRow("zero lower case") << "ver. 0.000\r\n" << "0.000" << false;
    QTest::newRow("surrounding blanks") << "  VER. 1.600\r\n" << "1.502" << true;
    // Unreadable text converts to -1, which is below any running version, so a stray error page
    // announces nothing.
    QTest::newRow("garbage") << "Service unavailable" << "1.502" << false;
    QTest::newRow("empty") << "" << "1.502" << false;
}

void TestVersionCheck::newerReply()
{
    QFETCH(QString, reply);
    QFETCH(QString, running);
    QFETCH(bool, newer);
    QCOMPARE(isNewerVersion(reply, running), newer);
}

void TestVersionCheck::checkAgainstServer_data()
{
    // The status and body are what the local server sends; the last column is the value finished()
    // must carry.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("newer");
    // Type 0 runs 1.502, type 11 runs 2.002.
    QTest::newRow("newer") << 0 << 200 << QByteArray("VER. 1.503") << true;
    QTest::newRow("same") << 0 << 200 << QByteArray("VER. 1.502") << false;
    QTest::newRow("lower case newer") << 0 << 200 << QByteArray("ver. 2.000") << true;
    QTest::newRow("unknown to service") << 0 << 200 << QByteArray("VER. 0.000") << false;
    QTest::newRow("garbage") << 0 << 200 << QByteArray("<html>oops</html>") << false;
    QTest::newRow("empty reply") << 0 << 200 << QByteArray() << false;
    // 9.999 would be newer than 1.502, so false can only come from the HTTP status. The next row
    // does the same with 404.
    QTest::newRow("HTTP error with version body") << 0 << 500 << QByteArray("VER. 9.999") << false;
    QTest::newRow("not found") << 0 << 404 << QByteArray("VER. 9.999") << false;
    QTest::newRow("other type older") << 11 << 200 << QByteArray("VER. 2.000") << false;
    QTest::newRow("other type newer") << 11 << 200 << QByteArray("VER. 2.003") << true;
    // The text starts with a version that would count as newer, but the 8192 blanks bring it to
    // 8202 bytes, and a reply of that length is refused as a whole.
    QTest::newRow("reply too long") << 0 << 200 << QByteArray("VER. 1.503") + QByteArray(8192, ' ') << false;
}

void TestVersionCheck::checkAgainstServer()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, newer);

    // Declared before the checker, so it is destroyed after it and outlives the request.
    LocalHttpServer server;
    QVERIFY(server.start());
    server.status = status;
    server.body = body;
    // Must be set before the check starts, or the request would go to the built-in server.
    qputenv(kMakerServerEnv, server.url().toString().toUtf8());

    VersionChecker checker(type);
    QSignalSpy spy(&checker, &VersionChecker::finished);
    QVERIFY(checker.Check_Version());
    QVERIFY(spy.wait(5000));
    // Exactly one report per check, also on an HTTP error or a refused body.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toBool(), newer);
    QVERIFY(!checker.isRunning());
    // One check makes one request: a failed reply is not asked for again.
    QCOMPARE(server.requestLines.size(), 1);
    // The service tells programs apart by this code; type 0 sends nomesw=CF31100.
    const QString query = QStringLiteral("nomesw=") + QString::fromLatin1(converterInfo(type).softwareCode);
    QVERIFY2(server.requestLines.first().contains(query), qPrintable(server.requestLines.first()));
}

void TestVersionCheck::requestCarriesPathQueryAndNoCookie()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = "VER. 1.502";
    qputenv(kMakerServerEnv, server.url().toString().toUtf8());

    VersionChecker checker(0);
    QSignalSpy spy(&checker, &VersionChecker::finished);
    // Uses the same checker twice, because a cookie kept from the first reply would only show in
    // the second request.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(checker.Check_Version());
        QVERIFY(spy.wait(5000));
    }
    QCOMPARE(server.requestLines.size(), 2);
    // The comparison stops after "HTTP/1." to leave the minor version open.
    QVERIFY(server.requestLines.first().startsWith(
        QLatin1String("GET /home/download/GetversionSW.asp?nomesw=CF31100 HTTP/1.")));
    // Header names ignore case, so the request is lowered first. The leading line break ties the
    // match to the start of a header line, so the word inside another header's value does not
    // count.
    for (const QByteArray& r : server.requests)
        QVERIFY(!r.toLower().contains("\r\ncookie:"));
    QCOMPARE(checker.lastReply(), QStringLiteral("VER. 1.502"));
}

void TestVersionCheck::noServerCountsAsNoUpdate()
{
    // Nothing listens at this address. The check still has to finish, with false, so a machine
    // without network looks the same as one that is up to date.
    qputenv(kMakerServerEnv, unusedLocalUrl().toString().toUtf8());
    VersionChecker checker(0);
    QSignalSpy spy(&checker, &VersionChecker::finished);
    QVERIFY(checker.Check_Version());
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.first().first().toBool(), false);
    QVERIFY(checker.lastReply().isEmpty());
}

void TestVersionCheck::silentServerTimesOut()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.silent = true;
    qputenv(kMakerServerEnv, server.url().toString().toUtf8());

    VersionChecker checker(0);
    // Far below the 5 seconds waited for the signal, so the wait succeeds only if the checker's
    // own timeout ends the request.
    checker.setTimeoutMs(300);
    QSignalSpy spy(&checker, &VersionChecker::finished);
    QVERIFY(checker.Check_Version());
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.first().first().toBool(), false);
    QVERIFY(!checker.isRunning());
}

void TestVersionCheck::secondCheckRefusedWhileRunning()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.silent = true;
    qputenv(kMakerServerEnv, server.url().toString().toUtf8());

    VersionChecker checker(0);
    QSignalSpy spy(&checker, &VersionChecker::finished);
    QVERIFY(checker.Check_Version());
    // A refused call returns false and leaves the first check running; the silent server keeps
    // that one open long enough to test it.
    QVERIFY(!checker.Check_Version());
    checker.cancel();
    QVERIFY(!checker.isRunning());
    // Lets the event loop run, so a signal queued by cancel() or sent late would be counted.
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);  // a cancelled check reports nothing
}

void TestVersionCheck::serverFromEnvironment_data()
{
    QTest::addColumn<QString>("env");
    QTest::addColumn<QString>("server");
    // A null text means the variable is not set at all; serverFromEnvironment() tells it from an
    // empty one with isNull().
    QTest::newRow("unset") << QString() << "http://www.velmoratec.com";
    QTest::newRow("local") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080";
    // Only scheme, host and port are taken over; the request paths are added by the link
    // functions.
    QTest::newRow("path dropped") << "http://127.0.0.1:8080/some/path?x=1" << "http://127.0.0.1:8080";
    QTest::newRow("https") << "https://example.invalid" << "https://example.invalid";
    // Schemes other than http and https fall back to the built-in server, as does text that is no
    // address.
    QTest::newRow("other scheme") << "file:///etc/passwd" << "http://www.velmoratec.com";
    QTest::newRow("not a url") << "not a url" << "http://www.velmoratec.com";
}

void TestVersionCheck::serverFromEnvironment()
{
    QFETCH(QString, env);
    QFETCH(QString, server);
    if (!env.isNull())
        qputenv(kMakerServerEnv, env.toUtf8());
    QCOMPARE(makerServer().toString(), server);
}

void TestVersionCheck::links()
{
    // init() has cleared the variable, so these are the built-in addresses. The check and the
    // maker's page use the CF code of the type, the download page its GW code as the fragment. The
    // three paths differ in letter case, and the comparison is case-sensitive.
    QCOMPARE(versionCheckUrl(0).toString(),
             QStringLiteral("http://www.velmoratec.com/home/download/GetversionSW.asp?nomesw=CF31100"));
    QCOMPARE(downloadUrl(0).toString(), QStringLiteral("http://www.velmoratec.com/Home/download/download.asp#GW31100"));
    QCOMPARE(makerSiteUrl(0).toString(), QStringLiteral("http://www.velmoratec.com/HOME/default.asp?frompg=CF31100"));
    QCOMPARE(downloadUrl(14).fragment(), QStringLiteral("GW32500"));
    QCOMPARE(makerSiteUrl(15).query(), QStringLiteral("frompg=CF32600"));
    QCOMPARE(makerSiteText(), QStringLiteral("www.velmoratec.com"));

    // Set in the middle of the test: the address is read at each call and not kept, and the
    // download link follows it as well.
    qputenv(kMakerServerEnv, "http://127.0.0.1:9");
    QCOMPARE(downloadUrl(0).toString(), QStringLiteral("http://127.0.0.1:9/Home/download/download.asp#GW31100"));
}

void TestVersionCheck::linkHtmlEscapesText()
{
    // The text is escaped before it goes between the tags, so "<b>" is shown as typed and does not
    // turn bold.
    QCOMPARE(linkHtml(QUrl(QStringLiteral("http://h/p#A")), QStringLiteral("New <b> & more")),
             QStringLiteral("<a href=\"http://h/p#A\">New &lt;b&gt; &amp; more</a>"));
}

void TestVersionCheck::schedulerChecksThenRepeats()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = "VER. 1.503";
    qputenv(kMakerServerEnv, server.url().toString().toUtf8());

    UpdateCheckScheduler scheduler(0);
    QCOMPARE(scheduler.interval(), UpdateCheckScheduler::kFirstIntervalMs);
    // Short intervals in place of the defaults: 50 ms to the first check, then 400 ms between
    // checks. Setting them does not start the timer.
    scheduler.setIntervals(50, 400);
    QSignalSpy spy(&scheduler, &UpdateCheckScheduler::checked);
    QVERIFY(!scheduler.isTimerActive());
    scheduler.setEnabled(true);
    QVERIFY(scheduler.isTimerActive());
    QCOMPARE(scheduler.interval(), 50);

    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.first().first().toBool(), true);
    // After a check the timer runs again with the long interval.
    QVERIFY(scheduler.isTimerActive());
    QCOMPARE(scheduler.interval(), 400);

    // Enabling an enabled scheduler does not restart it.
    scheduler.setEnabled(true);
    // A restart would have put the interval back to 50.
    QCOMPARE(scheduler.interval(), 400);

    // Changed while the timer is waiting, so the second check sees the running version and must
    // report false: each check asks the server anew.
    server.body = "VER. 1.502";
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.last().first().toBool(), false);
    // Two reports came from two requests, so enabling again added no extra check.
    QCOMPARE(server.requestLines.size(), 2);
}

void TestVersionCheck::schedulerDisabledStopsAndKeepsQuiet()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = "VER. 1.503";
    qputenv(kMakerServerEnv, server.url().toString().toUtf8());

    UpdateCheckScheduler scheduler(0);
    scheduler.setIntervals(50, 50);
    QSignalSpy spy(&scheduler, &UpdateCheckScheduler::checked);
    scheduler.setEnabled(true);
    scheduler.setEnabled(false);
    QVERIFY(!scheduler.isTimerActive());
    // Six times the interval, enough for a timer that was still running to have sent a request.
    QTest::qWait(300);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(server.requestLines.size(), 0);

    // Disabled while a check is on its way: no report, no restart.
    server.silent = true;
    scheduler.setEnabled(true);
    // Waits until the request has reached the server, so that the scheduler is disabled in the
    // middle of a check and not before it. The count was 0 until here.
    QTRY_COMPARE(server.requestLines.size(), 1);
    scheduler.setEnabled(false);
    // Four intervals long: a late report or a restarted timer would show in the two lines below.
    QTest::qWait(200);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!scheduler.isTimerActive());
}

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
