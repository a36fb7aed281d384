/*
 * Sends one ICMP echo request and waits for its answer while the caller's event loop keeps
 * running. IcmpEcho::ping checks the address, runs the backend's blocking echo() on a worker
 * thread and spins a local loop until the worker finishes, the deadline passes or cancel() is
 * called. The answer crosses threads in a mutex-guarded block that both sides own. Which backend
 * systemEchoBackend() returns is settled at compile time by the platform.
 */
#include "update/icmpecho.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>

#if defined(Q_OS_WIN)
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <icmpapi.h>
#include <vector>
#ifdef _MSC_VER
#pragma comment(lib, "iphlpapi.lib")
#pragma comment(lib, "ws2_32.lib")
#endif
#elif defined(Q_OS_UNIX)
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

// Shared by all backends of the process, so requests running side by side carry different sequence
// numbers. It wraps to 0 after 65535.
std::atomic<quint16> g_sequence{1};

#if defined(Q_OS_UNIX)

// The Internet checksum over big-endian 16-bit words; an odd last byte counts as the high half of
// a word. The packet's checksum field must still be zero when this runs. Carries are folded back
// in: 0x0800 + 0xF900 = 0x10100 becomes 0x0101, and its complement 0xFEFE is returned.
quint16 icmpChecksum(const unsigned char* data, size_t len)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < len; i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    if (len % 2)
        sum += quint32(data[len - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

QString systemError(const char* what, int err)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(err)));
}

// Tries an ICMP datagram socket first, as it needs no special privilege where the system allows
// it, and falls back to a raw socket. The two deliver different data, which is why `raw` steers
// the checks on each received packet.
class UnixEchoBackend : public EchoBackend {
public:
    EchoReply echo(quint32 address, int payloadSize, int timeoutMs) override
    {
        EchoReply reply;
        bool raw = false;
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        // Saved at once because the second socket() call overwrites errno, and the message reports
        // both causes.
        const int dgramError = fd < 0 ? errno : 0;
        if (fd < 0) {
            fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            raw = true;
        }
        if (fd < 0) {
            const int rawError = errno;
            reply.kind = EchoReply::Kind::Error;
            reply.error = QStringLiteral("ICMP echo is not permitted on this computer: unprivileged ICMP sockets "
                                         "are not allowed for this user (net.ipv4.ping_group_range; %1) and a raw "
                                         "socket needs the CAP_NET_RAW capability (%2).")
                              .arg(QString::fromLocal8Bit(std::strerror(dgramError)),
                                   QString::fromLocal8Bit(std::strerror(rawError)));
            return reply;
        }

        const quint16 id = quint16(::getpid() & 0xFFFF);
        const quint16 seq = g_sequence.fetch_add(1);
        // Eight header bytes plus the payload. The vector starts zeroed, so the checksum bytes 2
        // and 3 are zero until the sum has been computed.
        std::vector<unsigned char> packet(8 + size_t(payloadSize));
        packet[0] = 8;  // echo request
        packet[1] = 0;
        packet[4] = id >> 8;
        packet[5] = id & 0xFF;
        packet[6] = seq >> 8;
        packet[7] = seq & 0xFF;
        for (int i = 0; i < payloadSize; ++i)
            packet[8 + size_t(i)] = static_cast<unsigned char>('A' + i % 26);
        const quint16 sum = icmpChecksum(packet.data(), packet.size());
        packet[2] = sum >> 8;
        packet[3] = sum & 0xFF;

        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(address);
        if (::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
            reply.kind = EchoReply::Kind::Error;
            // errno is read before close(), which may change it.
            reply.error = systemError("The echo request could not be sent", errno);
            ::close(fd);
            return reply;
        }

        timeval start{};
        ::gettimeofday(&start, nullptr);
        // Large enough for the biggest possible IPv4 packet, so no reply is cut short.
        std::vector<unsigned char> buffer(65536);
        for (;;) {
            timeval now{};
            ::gettimeofday(&now, nullptr);
            const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_usec - start.tv_usec) / 1000;
            // Worked out anew in each round, so unrelated packets skipped with `continue` do not
            // extend the wait.
            const long remaining = timeoutMs - elapsed;
            if (remaining <= 0)
                break;
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, int(remaining));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            const ssize_t n = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                                         &fromLen);
            if (n < 0) {
                // Nothing was read, so the wait resumes with whatever time is left.
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                reply.kind = EchoReply::Kind::Error;
                reply.error = systemError("The echo reply could not be read", errno);
                break;
            }
            size_t offset = 0;
            if (raw) {
                // A raw socket delivers the IP header too, and every ICMP
                // message of the computer (our own request to loopback included).
                if (n < 20)
                    continue;
                // The low four bits give the IP header's length in 32-bit words: 0x45 means 5 * 4
                // = 20 bytes.
                offset = size_t(buffer[0] & 0x0F) * 4;
                if (from.sin_addr.s_addr != to.sin_addr.s_addr)
                    continue;
            }
            // Guards the header reads below: a packet without a full ICMP header is skipped.
            if (size_t(n) < offset + 8)
                continue;
            const unsigned char* icmp = buffer.data() + offset;
            if (icmp[0] != 0 || icmp[1] != 0)  // echo reply only
                continue;
            const quint16 replySeq = quint16(icmp[6] << 8 | icmp[7]);
            const quint16 replyId = quint16(icmp[4] << 8 | icmp[5]);
            if (replySeq != seq || (raw && replyId != id))
                continue;  // a datagram socket's identifier is chosen by the kernel
            reply.kind = EchoReply::Kind::Reply;
            // With a 32-byte payload, a datagram socket delivers 40 bytes and a raw one 60 with a
            // 20-byte IP header; both give 32.
            reply.dataBytes = int(size_t(n) - offset - 8);
            break;
        }
        ::close(fd);
        return reply;
    }
};

#elif defined(Q_OS_WIN)

class WindowsEchoBackend : public EchoBackend {
public:
    EchoReply echo(quint32 address, int payloadSize, int timeoutMs) override
    {
        EchoReply reply;
        HANDLE h = IcmpCreateFile();
        if (h == INVALID_HANDLE_VALUE) {
            reply.kind = EchoReply::Kind::Error;
            reply.error = QStringLiteral("The system's ICMP service could not be opened (error %1).").arg(GetLastError());
            return reply;
        }
        std::vector<char> data(size_t(payloadSize));
        for (int i = 0; i < payloadSize; ++i)
            data[size_t(i)] = char('A' + i % 26);
        // Room for one reply structure, the echoed data and the 8 bytes an ICMP error message can
        // take, plus 64 to spare.
        std::vector<char> buffer(sizeof(ICMP_ECHO_REPLY) + data.size() + 8 + 64);
        IPAddr dest = htonl(address);
        const DWORD count = IcmpSendEcho(h, dest, data.data(), WORD(data.size()), nullptr, buffer.data(),
                                         DWORD(buffer.size()), DWORD(timeoutMs));
        // Zero replies sends us to GetLastError. A time-out or an unreachable host or network only
        // means that nobody answered, so it becomes Timeout; other codes are real errors with
        // their number in the text.
        if (count == 0) {
            const DWORD err = GetLastError();
            if (err == IP_REQ_TIMED_OUT || err == IP_DEST_HOST_UNREACHABLE || err == IP_DEST_NET_UNREACHABLE) {
                reply.kind = EchoReply::Kind::Timeout;
            } else {
                reply.kind = EchoReply::Kind::Error;
                reply.error = QStringLiteral("The echo request failed (error %1).").arg(err);
            }
        } else {
            const auto* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(buffer.data());
            // An answer may also come from a router, for instance when the packet's lifetime ran
            // out; without IP_SUCCESS the host itself did not reply.
            if (r->Status == IP_SUCCESS) {
                reply.kind = EchoReply::Kind::Reply;
                reply.dataBytes = r->DataSize;
            } else {
                reply.kind = EchoReply::Kind::Timeout;
            }
        }
        IcmpCloseHandle(h);
        return reply;
    }
};

#endif

// Stands in where the platform is neither Unix nor Windows, so ping() reports an error there
// instead of failing to build.
class UnavailableEchoBackend : public EchoBackend {
public:
    EchoReply echo(quint32, int, int) override
    {
        EchoReply r;
        r.kind = EchoReply::Kind::Error;
        r.error = QStringLiteral("ICMP echo is not available on this system.");
        return r;
    }
};

}  // namespace

std::shared_ptr<EchoBackend> systemEchoBackend()
{
#if defined(Q_OS_UNIX)
    return std::make_shared<UnixEchoBackend>();
#elif defined(Q_OS_WIN)
    return std::make_shared<WindowsEchoBackend>();
#else
    return std::make_shared<UnavailableEchoBackend>();
#endif
}

bool parseIpv4(const QString& text, quint32* hostOrder)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QString& p : parts) {
        // Three digits at most keep toInt() from overflowing; the digit test below also rejects
        // signs and inner blanks.
        if (p.isEmpty() || p.size() > 3)
            return false;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        const int v = p.toInt();
        if (v > 255)
            return false;
        value = value << 8 | quint32(v);
    }
    if (hostOrder)
        *hostOrder = value;
    return true;
}

IcmpEcho::IcmpEcho(std::shared_ptr<EchoBackend> backend) : backend_(std::move(backend)) {}

// Acts only while ping() is waiting, so it has to be called from an event handled inside that
// loop. It ends the wait but not the worker, which runs on until its backend returns.
void IcmpEcho::cancel()
{
    if (!waiting_)
        return;
    cancelled_ = true;
    waiting_->quit();
}

// Blocks its caller but keeps handling events, so slots can run before it returns. `detail` may be
// null; otherwise it is reset first and then filled in place.
IcmpEcho::Outcome IcmpEcho::ping(const QString& host, EchoReply* detail, int timeoutMs)
{
    EchoReply local;
    EchoReply& result = detail ? *detail : local;
    result = EchoReply{};
    cancelled_ = false;
    quint32 address = 0;
    if (!parseIpv4(host, &address)) {
        result.kind = EchoReply::Kind::Error;
        result.error = QStringLiteral("Not an IPv4 address: %1").arg(host);
        return Outcome::Error;
    }

    // The worker may outlive this call when the backend overruns the wait;
    // what it shares with us is kept alive by the shared pointers.
    struct Shared {
        std::mutex lock;
        bool done = false;
        EchoReply reply;
    };
    auto shared = std::make_shared<Shared>();
    // A local copy for the lambda to capture: the worker then never touches this object, which may
    // be gone by the time it ends.
    auto backend = backend_;
    QThread* worker = QThread::create([shared, backend, address, timeoutMs] {
        QElapsedTimer clock;
        clock.start();
        EchoReply r = backend->echo(address, kEchoPayloadSize, timeoutMs);
        // A backend that leaves the round trip negative gets the time of the whole echo() call,
        // socket setup included.
        if (r.kind == EchoReply::Kind::Reply && r.roundTripMs < 0)
            r.roundTripMs = clock.elapsed();
        std::lock_guard<std::mutex> g(shared->lock);
        shared->reply = r;
        shared->done = true;
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    // Nobody joins the thread, so it deletes itself once finished. If it ends late, the connection
    // to `loop` is already gone with the loop.
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The backend stops at the time-out itself; the margin only covers a
    // backend that overruns it.
    deadline.start(timeoutMs + 500);
    worker->start();
    // Set only around exec(), so cancel() cannot reach a loop that no longer exists.
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;

    {
        std::lock_guard<std::mutex> g(shared->lock);
        // After the deadline the worker may be writing at this moment, hence the lock. A cancelled
        // ping drops even a reply that has arrived and counts as Timeout.
        if (shared->done && !cancelled_)
            result = shared->reply;
        else
            result.kind = EchoReply::Kind::Timeout;
    }
    switch (result.kind) {
    // A reply without any data does not count as found.
    case EchoReply::Kind::Reply: return result.dataBytes > 0 ? Outcome::Found : Outcome::NotFound;
    case EchoReply::Kind::Timeout: return Outcome::NotFound;
    case EchoReply::Kind::Error: return Outcome::Error;
    }
    return Outcome::Error;
}
