// ICMP echo: loopback answers, bad address texts give the error result, and
// the not-found paths through an injected backend. Nothing is sent anywhere
// but 127.0.0.1.

#include <QtTest>
#include <atomic>

#include "verifyok.h"
#include "update/icmpecho.h"
#include "update/updatesession.h"

namespace {

// Answers with a scripted reply after a delay; records what it was asked.
class FakeBackend : public EchoBackend {
public:
    EchoReply reply;
    int delayMs = 0;
    // echo() blocks its thread with msleep while eventsRunWhileWaiting() expects timer events, so
    // it has to run off the test's thread; the atomics make the records readable across threads.
    // reply and delayMs are plain and must be set before ping().
    std::atomic<int> calls{0};
    std::atomic<quint32> lastAddress{0};
    std::atomic<int> lastPayload{0};

    EchoReply echo(quint32 address, int payloadSize, int timeoutMs) override
    {
        // Recorded before any waiting, so a call that times out is counted as well.
        ++calls;
        lastAddress = address;
        lastPayload = payloadSize;
        // A delay beyond the limit waits only up to the limit and drops the scripted reply: 5000
        // against 300 returns Timeout after 300 ms. A delay equal to the limit still replies.
        if (delayMs > timeoutMs) {
            QThread::msleep(timeoutMs);
            return EchoReply{EchoReply::Kind::Timeout, 0, {}};
        }
        QThread::msleep(delayMs);
        return reply;
    }
};

}  // namespace

class TestPing : public QObject {
    Q_OBJECT
private slots:
    void loopbackIsFound()
    {
        IcmpEcho echo;
        EchoReply detail;
        const IcmpEcho::Outcome o = echo.ping("127.0.0.1", &detail);
        // Systems can restrict ICMP sockets, so an error from the real backend skips the test;
        // NotFound still fails it.
        if (o == IcmpEcho::Outcome::Error)
            QSKIP(qPrintable("ICMP echo not permitted here: " + detail.error));
        QCOMPARE(o, IcmpEcho::Outcome::Found);
        QCOMPARE(detail.dataBytes, kEchoPayloadSize);
    }

    void badAddressIsError_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("letters") << "abcdef";
        QTest::newRow("octet above 255") << "127.0.0.256";
        QTest::newRow("three parts") << "127.0.1";
        QTest::newRow("empty") << "";
        QTest::newRow("empty octet") << "127..0.1";
    }
    void badAddressIsError()
    {
        QFETCH(QString, host);
        // Shared, so the test can still read the counters after handing the backend to IcmpEcho.
        auto fake = std::make_shared<FakeBackend>();
        IcmpEcho echo(fake);
        QCOMPARE(echo.ping(host), IcmpEcho::Outcome::Error);
        QCOMPARE(fake->calls.load(), 0);  // nothing sent, no name looked up
        QCOMPARE(pingResultView(IcmpEcho::Outcome::Error).kind, 2);
    }

    void backendOutcomes_data()
    {
        // Enum values travel as int, which needs no meta-type declaration; backendOutcomes() casts
        // the kind back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dataBytes");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("outcome");
        QTest::newRow("reply with data") << int(EchoReply::Kind::Reply) << 1024 << 50 << int(IcmpEcho::Outcome::Found);
        QTest::newRow("one byte counts") << int(EchoReply::Kind::Reply) << 1 << 0 << int(IcmpEcho::Outcome::Found);
        // A reply without data does not count as found; with the row above, the boundary lies
        // between 0 and 1 byte.
        QTest::newRow("empty reply") << int(EchoReply::Kind::Reply) << 0 << 0 << int(IcmpEcho::Outcome::NotFound);
        QTest::newRow("no reply") << int(EchoReply::Kind::Timeout) << 0 << 0 << int(IcmpEcho::Outcome::NotFound);
        QTest::newRow("reply too late") << int(EchoReply::Kind::Reply) << 1024 << 5000
                                        << int(IcmpEcho::Outcome::NotFound);
        QTest::newRow("send error") << int(EchoReply::Kind::Error) << 0 << 0 << int(IcmpEcho::Outcome::Error);
    }
    void backendOutcomes()
    {
        QFETCH(int, kind);
        QFETCH(int, dataBytes);
        QFETCH(int, delayMs);
        QFETCH(int, outcome);
        auto fake = std::make_shared<FakeBackend>();
        fake->reply = EchoReply{EchoReply::Kind(kind), dataBytes, {}};
        fake->delayMs = delayMs;
        IcmpEcho echo(fake);
        // The blanks around the address must be tolerated. The limit of 300 keeps the late row
        // from lasting its full 5000 ms.
        const IcmpEcho::Outcome o = echo.ping(" 127.0.0.1 ", nullptr, 300);
        QCOMPARE(int(o), outcome);
        // The address as a number with the first octet highest: 127 is 0x7F, and the final 1 is
        // the low byte.
        QCOMPARE(fake->lastAddress.load(), 0x7F000001u);
        QCOMPARE(fake->lastPayload.load(), kEchoPayloadSize);
    }

    void eventsRunWhileWaiting()
    {
        auto fake = std::make_shared<FakeBackend>();
        fake->reply = EchoReply{EchoReply::Kind::Reply, 8, {}};
        fake->delayMs = 400;
        int fired = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++fired; });
        timer.start(20);
        IcmpEcho echo(fake);
        QCOMPARE(echo.ping("127.0.0.1"), IcmpEcho::Outcome::Found);
        // The timer needs the event loop, so it fires only if ping() keeps events running. 400 ms
        // at 20 ms allows about 20 ticks; 5 leaves room for a loaded machine.
        QVERIFY(fired >= 5);
    }

    void statusTexts()
    {
        QTemporaryDir tmp;
        AppState state(2, tmp.path());
        EthernetUpdateSession s(state);
        s.open();
        QCOMPARE(textNumberOf(s.next()), 162);
        QCOMPARE(s.pingResult(IcmpEcho::Outcome::Found).textIndex, 159);
        QVERIFY(s.pingOk);
        QCOMPARE(s.pingResult(IcmpEcho::Outcome::NotFound).textIndex, 160);
        QVERIFY(!s.pingOk);
        QCOMPARE(s.pingResult(IcmpEcho::Outcome::Error).textIndex, 161);
        QCOMPARE(textNumberOf(s.next()), 162);
        QCOMPARE(pingResultView(IcmpEcho::Outcome::Found).titleIndex, 102);
        QCOMPARE(pingResultView(IcmpEcho::Outcome::NotFound).messageIndex, 105);
    }
};

QTEST_MAIN(TestPing)
#include "tst_ping.moc"
