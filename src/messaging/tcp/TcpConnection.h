#pragma once

// Internal to the TCP transport: the I/O-thread side of one connection and the queue that hands its
// events to the main thread. Only TcpTransportClient.cpp and TcpTransportServer.cpp include it.

#include <openssl/ssl.h>
#include <asio.hpp>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messaging/tcp/TcpFrameReader.h"
#include "messaging/tcp/TcpTlsContext.h"
#include "messaging/tcp/TcpTransportSettings.h"

namespace oudiro::tcp_detail {

class TcpConnection;

// Receive accounting of one connection, shared by the I/O thread (adds) and the main thread (releases).
struct TcpFlow {
    std::atomic<size_t> queuedBytes{0};
    std::atomic<bool> paused{false};
    asio::io_context* io = nullptr;
    std::weak_ptr<TcpConnection> connection;
    size_t resumeBelow = 0;

    // Main thread, once the owner has taken a message of this connection.
    void Release(size_t bytes);
};

// What one queued message costs besides its bytes (the event, its allocations and its queue slot),
// counted against the connection's receive limit so that small messages cannot hide their cost.
constexpr size_t QueuedEventOverhead = 128;

struct TcpEvent {
    enum class Kind { Connected, Data, Disconnected, Error };
    Kind kind = Kind::Error;
    int32_t id = 0;
    std::vector<uint8_t> data;
    std::string text;  // Connected: the remote address; Error: the line to log
    std::shared_ptr<TcpFlow> flow;
};

// Filled by the I/O thread; drained one event at a time on the main thread, so an event whose
// handler throws leaves the ones after it queued for the next poll.
class TcpEventQueue {
public:
    void Push(TcpEvent event) {
        bytes += Cost(event);
        std::lock_guard lock(mutex);
        incoming.push_back(std::move(event));
        count.fetch_add(1, std::memory_order_release);
    }
    bool Pop(TcpEvent& out) {
        if (pending.empty()) {
            std::lock_guard lock(mutex);
            if (incoming.empty()) return false;
            for (auto& e : incoming) pending.push_back(std::move(e));
            incoming.clear();
        }
        out = std::move(pending.front());
        pending.pop_front();
        bytes -= Cost(out);
        count.fetch_sub(1, std::memory_order_relaxed);
        return true;
    }

    // Main thread: events waiting for a poll. Read without the lock, so that a poll of an empty queue
    // (most frames) costs no lock.
    size_t Size() const { return count.load(std::memory_order_acquire); }

    // Main thread: events held back by a poll go first at the next one, in their order.
    void PutBack(std::vector<TcpEvent>& held) {
        for (const TcpEvent& e : held) bytes += Cost(e);
        count.fetch_add(held.size(), std::memory_order_relaxed);
        pending.insert(pending.begin(), std::make_move_iterator(held.begin()),
                       std::make_move_iterator(held.end()));
        held.clear();
    }

    // What the waiting events hold: every message with the cost of its event.
    size_t Bytes() const { return bytes.load(); }

private:
    static size_t Cost(const TcpEvent& e) { return e.data.size() + QueuedEventOverhead; }

    std::atomic<size_t> bytes{0};
    std::atomic<size_t> count{0};
    std::mutex mutex;
    std::vector<TcpEvent> incoming;
    std::deque<TcpEvent> pending;  // main thread only
};

// One socket: frames reads into messages on the I/O thread, writes frames in order, and closes on a
// bad length, an I/O error, the receive time-out or an over-full send queue. It reports Disconnected
// exactly once.
//
// Sending is open to the owner's thread too: a frame sent while nothing waits to be written goes
// straight to the socket from the sending thread (a non-blocking write), so a message needs no
// hand-over to the I/O thread and no wake-up of it; what the socket does not take at once waits in
// the queue that the I/O thread writes. Everything else runs on the I/O thread.
//
// Over TLS the handshake comes first and Connected is reported only once it has succeeded. The TLS
// session runs over memory buffers of its own (OpenSSL on the context's settings), under the send
// lock: a sending thread seals its frame and writes the records to the socket as it would the plain
// frame, and the I/O thread opens what it reads.
class TcpConnection : public std::enable_shared_from_this<TcpConnection> {
public:
    // How the connection is secured: no context for plain TCP. A client names the host it verifies.
    struct Security {
        std::shared_ptr<TcpTlsContext> tls;
        std::string host;
        // Server: a failed handshake, with its reason (the connection closes unreported).
        std::function<void(const std::string&)> onHandshakeFailed;
    };

    TcpConnection(asio::io_context& io, asio::ip::tcp::socket socket, int32_t id,
                  const TcpTransportSettings& settings, std::shared_ptr<TcpEventQueue> queue,
                  std::function<void(int32_t)> onClosed, Security security = {});
    ~TcpConnection();

    // Reports Connected (after the TLS handshake, when secured) and starts reading.
    void Start();
    // Any thread: frames the payload and sends it after the frames sent before. Ignored once the
    // connection closes or is to close.
    void Send(std::span<const uint8_t> payload);
    // Closes once the frames already queued have been written.
    void CloseAfterWrites();
    void Close();
    void ResumeReading();
    bool IsOpen() const { return !closed; }

private:
    void Announce();
    void Read();
    // TLS, I/O thread: a handshake step after bytes arrived (or at the start).
    void Handshake();
    // TLS, I/O thread: opens what the session holds and delivers its frames; false when the
    // connection closed.
    bool OpenReceived();
    // Delivers received plain bytes as messages; false (and closed) for a bad length.
    bool Deliver(std::span<const uint8_t> bytes);
    // Whether reading goes on now (false: held until the owner catches up).
    bool KeepReading();
    // Under the send lock: writes the bytes (a+b) to the socket at once when nothing waits, the rest
    // after what is queued. False when the connection is to close instead.
    bool WriteLocked(std::unique_lock<std::mutex>& lock, std::span<const uint8_t> a,
                     std::span<const uint8_t> b);
    // Under the send lock: sends what the TLS session has sealed.
    bool FlushTlsLocked(std::unique_lock<std::mutex>& lock);
    static int VerifyPeer(int preverified, X509_STORE_CTX* store);
    void ArmDeadline();
    void OnDeadline(const asio::error_code& ec);
    // I/O thread: writes the queued frames, the first from where an earlier write left it.
    void WriteQueued();
    void Fail(std::string line);

    asio::io_context& io;
    asio::ip::tcp::socket socket;
    Security security;
    // The TLS session (under sendMutex once connected; the I/O thread's alone before), and its
    // two memory buffers: records in, records out.
    SSL* tls = nullptr;
    BIO* recordsIn = nullptr;
    BIO* recordsOut = nullptr;
    bool tlsReady = false;  // under sendMutex: the handshake is done
    asio::steady_timer deadline;
    int32_t id;
    TcpTransportSettings settings;
    std::shared_ptr<TcpEventQueue> queue;
    std::function<void(int32_t)> onClosed;
    std::shared_ptr<TcpFlow> flow;
    TcpFrameReader reader;
    std::vector<uint8_t> readBuffer;
    // I/O thread: when the last bytes arrived (or reading resumed). The deadline timer checks it
    // when it fires instead of being moved on every read, which would cost a timer update each time.
    asio::steady_timer::time_point lastReceived;
    bool readingHeld = false;  // until the owner has caught up (see TcpFlow)
    bool closed = false;
    bool announced = false;  // Connected reported

    // The send side, shared by the sending threads and the I/O thread.
    std::mutex sendMutex;
    int fd = -1;                              // the socket's descriptor until it is closed
    std::deque<std::vector<uint8_t>> writes;  // whole frames; the first one written from firstWritten
    size_t firstWritten = 0;
    size_t queuedWriteBytes = 0;
    bool writing = false;  // the I/O thread owns the writes until the queue is empty
    bool sendsStopped = false;
    bool closeAfterWrites = false;
};

constexpr std::string_view TcpLogCategory = "TcpTransport";

// True for a message that is a whole writer buffer (see TcpTransportSettings); otherwise logs why it
// is not sent.
bool CheckTcpMessageSize(size_t size, const TcpTransportSettings& settings);

// "64, 128, ... or 16384": the lengths a message may have.
std::string AllowedLengthsText(const TcpTransportSettings& settings);

// The text of a socket's remote address (without the port), empty when it cannot be read.
std::string RemoteAddressText(const asio::ip::tcp::socket& socket);

}  // namespace oudiro::tcp_detail
