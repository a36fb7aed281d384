#pragma once
// One ICMP echo request to an IPv4 address and its outcome.
//
// The request is sent by a backend (the system's one, or a fake in tests) on
// a worker thread; the caller waits in a local event loop, so the window stays
// responsive for the whole wait.

#include <QString>

class QEventLoop;
#include <memory>

// Payload bytes of the echo request.
constexpr int kEchoPayloadSize = 1024;
// The longest wait for the reply.
constexpr int kEchoTimeoutMs = 10000;

struct EchoReply {
    enum class Kind {
        Reply,    // an echo reply arrived; dataBytes tells how much data it carried
        Timeout,  // nothing arrived in time
        Error,    // the request could not be sent (see error)
    };
    Kind kind = Kind::Timeout;
    int dataBytes = 0;
    QString error;
    qint64 roundTripMs = -1;  // from the request to the reply (Reply only)
};

// Sends one echo request and waits for the reply. Called on a worker thread;
// it must honour `timeoutMs` and be safe to call from any thread.
class EchoBackend {
public:
    virtual ~EchoBackend() = default;
    virtual EchoReply echo(quint32 ipv4HostOrder, int payloadSize, int timeoutMs) = 0;
};

// The system's echo: on Linux an unprivileged ICMP datagram socket where the
// system allows it (net.ipv4.ping_group_range), else a raw ICMP socket, else
// an error reply saying why; on Windows the system's echo API.
std::shared_ptr<EchoBackend> systemEchoBackend();

// Strict dotted IPv4 text ("a.b.c.d", each 0–255, decimal). The ping takes
// addresses only: no name is looked up, so no query leaves the computer.
bool parseIpv4(const QString& text, quint32* hostOrder);

class IcmpEcho {
public:
    enum class Outcome {
        Found,     // a reply that carried data
        NotFound,  // no reply in time, or a reply without data
        Error,     // an address that is not one, or the request could not be sent
    };

    explicit IcmpEcho(std::shared_ptr<EchoBackend> backend = systemEchoBackend());

    // One echo request to `host`; waits until the reply or `timeoutMs`,
    // processing events meanwhile. `detail` receives the backend's reply.
    Outcome ping(const QString& host, EchoReply* detail = nullptr, int timeoutMs = kEchoTimeoutMs);

    // Ends a waiting ping at once (the dialog was cancelled): it returns
    // NotFound, and cancelled() is true until the next ping. A reply that
    // still arrives afterwards is dropped.
    void cancel();
    bool cancelled() const { return cancelled_; }

private:
    std::shared_ptr<EchoBackend> backend_;
    QEventLoop* waiting_ = nullptr;
    bool cancelled_ = false;
};
