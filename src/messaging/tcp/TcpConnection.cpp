/*
 * Moves frames between one socket and the owner's event queue. Start leads to Announce, at once
 * for plain TCP or after the Handshake loop for TLS, and from there Read repeats itself, passing
 * bytes through Deliver or OpenReceived into the queue until KeepReading holds it. Outgoing frames
 * pass from Send to WriteLocked, and what the socket refuses is finished by WriteQueued. The ways
 * to end meet in Close. The sendMutex is not recursive, so Announce, Fail, Close and
 * CloseAfterWrites must be called without it.
 */
#include "messaging/tcp/TcpConnection.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <openssl/err.h>
#include <openssl/x509.h>

#include <cerrno>

#include "messaging/WirefoldDebug.h"

namespace oudiro::tcp_detail {

// Called with the amount that was added for the message; a larger one would wrap the unsigned
// count. Reading stops above the limit and resumes only below half of it, so with a limit of 1000
// it stops at 1001 and resumes at 499, which avoids toggling on each message. The exchange lets a
// single caller post the resume, and the weak pointer covers a connection that is gone by then.
void TcpFlow::Release(size_t bytes) {
    size_t left = queuedBytes.fetch_sub(bytes) - bytes;
    if (left < resumeBelow && paused.exchange(false) && io) {
        asio::post(*io, [weak = connection] {
            if (auto c = weak.lock()) c->ResumeReading();
        });
    }
}

std::string AllowedLengthsText(const TcpTransportSettings& settings) {
    size_t first = settings.minMessageSize, second = first * 2;
    if (second >= settings.maxMessageSize) return std::to_string(first) + " to " + std::to_string(second);
    return std::to_string(first) + ", " + std::to_string(second) + ", ... or " +
           std::to_string(settings.maxMessageSize);
}

bool CheckTcpMessageSize(size_t size, const TcpTransportSettings& settings) {
    if (TcpFrame::IsWriterBufferLength(size, settings.minMessageSize, settings.maxMessageSize)) return true;
    WirefoldDebug::LogError(TcpLogCategory, "Message of " + std::to_string(size) +
                                                " bytes not sent: a message holds " +
                                                AllowedLengthsText(settings) + " bytes.");
    return false;
}

// Gives an empty text instead of throwing when the peer has already gone. An IPv4 peer on an IPv6
// socket appears as a mapped address and is turned back into its plain IPv4 form.
std::string RemoteAddressText(const asio::ip::tcp::socket& socket) {
    asio::error_code ec;
    auto endpoint = socket.remote_endpoint(ec);
    if (ec) return {};
    auto address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

TcpConnection::TcpConnection(asio::io_context& io, asio::ip::tcp::socket socket, int32_t id,
                             const TcpTransportSettings& settings, std::shared_ptr<TcpEventQueue> queue,
                             std::function<void(int32_t)> onClosed, Security security)
    : io(io),
      socket(std::move(socket)),
      security(std::move(security)),
      deadline(io),
      id(id),
      settings(settings),
      queue(std::move(queue)),
      onClosed(std::move(onClosed)),
      flow(std::make_shared<TcpFlow>()),
      reader(settings.minMessageSize, settings.maxMessageSize),
      readBuffer(settings.maxMessageSize + TcpFrame::HeaderSize) {}

namespace {
// Where a TLS session keeps its connection, for the certificate check.
int SessionIndex() {
    // Initialized once for the process, so every session stores and looks up its connection under
    // the same index.
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}
}  // namespace

TcpConnection::~TcpConnection() {
    // Still set only if Close has not run, since Close frees the session and clears the pointer.
    if (tls) SSL_free(tls);
}

void TcpConnection::Start() {
    flow->io = &io;
    // Needs a shared_ptr that already owns this object, which is why it happens here and not in
    // the constructor.
    flow->connection = weak_from_this();
    flow->resumeBelow = settings.maxQueuedReceiveBytes / 2;
    asio::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    // Set before ArmDeadline, which computes the expiry from it.
    lastReceived = asio::steady_timer::clock_type::now();
    // The receive time-out bounds the handshake too.
    ArmDeadline();
    if (!security.tls) {
        Announce();
        return;
    }
    tls = SSL_new(security.tls->Native().native_handle());
    recordsIn = BIO_new(BIO_s_mem());
    recordsOut = BIO_new(BIO_s_mem());
    if (!tls || !recordsIn || !recordsOut) {
        // The buffers do not belong to the session until SSL_set_bio, so they are freed by hand
        // here; either may be null. A session that was created is freed by Close.
        BIO_free(recordsIn);
        BIO_free(recordsOut);
        if (security.onHandshakeFailed) security.onHandshakeFailed("no memory for a TLS session");
        Close();
        return;
    }
    BIO_set_mem_eof_return(recordsIn, -1);  // an empty buffer means "more to come"
    SSL_set_bio(tls, recordsIn, recordsOut);
    // Lets the static VerifyPeer find its way back to this object.
    SSL_set_ex_data(tls, SessionIndex(), this);
    {
        std::lock_guard lock(sendMutex);
        // Needed before the first handshake step, because WriteLocked refuses to write while fd is
        // negative. Send stays shut out meanwhile by tlsReady.
        fd = socket.native_handle();
    }
    if (security.tls->IsServer()) {
        SSL_set_accept_state(tls);
    } else {
        SSL_set_connect_state(tls);
        security.tls->PrepareClient(tls, security.host);
        SSL_set_verify(tls, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, VerifyPeer);
    }
    Handshake();
}

// Called by OpenSSL from inside the handshake, while sendMutex is held, so nothing here may call
// Send or Close. OpenSSL's own verdict is passed on as an input, and the answer of Verify is what
// counts. A session without a connection is refused.
int TcpConnection::VerifyPeer(int preverified, X509_STORE_CTX* store) {
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* self = ssl ? static_cast<TcpConnection*>(SSL_get_ex_data(ssl, SessionIndex())) : nullptr;
    if (!self) return 0;
    asio::ssl::verify_context chain(store);
    return self->security.tls->Verify(self->security.host, preverified != 0, chain) ? 1 : 0;
}

void TcpConnection::Handshake() {
    std::unique_lock lock(sendMutex);
    // SSL_get_error also looks at the thread's error queue, so a leftover entry from earlier work
    // could make a plain "need more bytes" look like a failure.
    ERR_clear_error();
    const int result = SSL_do_handshake(tls);
    const int error = result == 1 ? SSL_ERROR_NONE : SSL_get_error(tls, result);
    std::string why;
    if (error != SSL_ERROR_NONE && error != SSL_ERROR_WANT_READ) {
        const long verified = SSL_get_verify_result(tls);
        unsigned long code = ERR_peek_error();
        char text[256] = "the peer closed the connection";
        if (code != 0) ERR_error_string_n(code, text, sizeof text);
        // A certificate failure gives the most telling reason, so it wins over the general error
        // text; with neither, the peer is taken to have closed.
        why = verified != X509_V_OK ? X509_verify_cert_error_string(verified) : text;
        ERR_clear_error();
    }
    // The flight to send (an alert on failure), written before the outcome is acted on.
    const bool sent = FlushTlsLocked(lock);
    // Set under the lock and after the flush, so no frame from a sending thread can get ahead of
    // the last handshake bytes.
    if (error == SSL_ERROR_NONE) tlsReady = true;
    // Released here because Announce and CloseAfterWrites take the lock themselves.
    lock.unlock();
    if (!sent) return;
    if (error == SSL_ERROR_NONE) {
        Announce();
        return;
    }
    if (error != SSL_ERROR_WANT_READ) {
        if (security.onHandshakeFailed) security.onHandshakeFailed(why);
        // Lets an alert that is still queued go out before the socket closes.
        CloseAfterWrites();
        return;
    }
    // Each chunk received leads to another handshake step. These reads leave lastReceived alone,
    // so the time-out covers the whole handshake counted from Start, and a peer sending single
    // bytes cannot stretch it.
    socket.async_read_some(asio::buffer(readBuffer),
                           [self = shared_from_this()](const asio::error_code& ec, size_t n) {
                               // Close has freed the session and its buffers by then, so recordsIn
                               // must not be touched.
                               if (self->closed) return;
                               if (ec) {
                                   if (self->security.onHandshakeFailed)
                                       self->security.onHandshakeFailed(ec.message());
                                   self->Close();
                                   return;
                               }
                               BIO_write(self->recordsIn, self->readBuffer.data(), static_cast<int>(n));
                               self->Handshake();
                           });
}

void TcpConnection::Announce() {
    {
        std::lock_guard lock(sendMutex);
        fd = socket.native_handle();
    }
    announced = true;
    // Pushed before the first Read, so the owner sees Connected ahead of any Data.
    queue->Push({TcpEvent::Kind::Connected, id, {}, RemoteAddressText(socket), flow});
    lastReceived = asio::steady_timer::clock_type::now();
    // Records that came with the end of the handshake are opened before anything else is read.
    if (tls && (!OpenReceived() || !KeepReading())) return;
    Read();
}

bool TcpConnection::Deliver(std::span<const uint8_t> bytes) {
    bool ok = reader.Feed(bytes, [&](std::vector<uint8_t>&& message) {
        // Counted before the push, because the main thread may take and release the message at
        // once and the count would otherwise drop below zero. A 64-byte message counts as 64 + 128
        // = 192.
        flow->queuedBytes += message.size() + QueuedEventOverhead;
        queue->Push({TcpEvent::Kind::Data, id, std::move(message), {}, flow});
    });
    if (!ok)
        Fail("Connection " + std::to_string(id) + " closed: message length " +
             std::to_string(reader.BadLength()) + " is not " + AllowedLengthsText(settings) + ".");
    return ok;
}

// Asked after a whole read has been delivered, so the count can pass the limit by what that read
// brought.
bool TcpConnection::KeepReading() {
    TcpFlow& held = *flow;
    if (held.queuedBytes.load() > settings.maxQueuedReceiveBytes) {
        held.paused = true;
        // The owner may have drained the queue between the check and the flag: whoever clears
        // the flag first resumes reading.
        if (!(held.queuedBytes.load() < held.resumeBelow && held.paused.exchange(false))) {
            // If Release won the race for the flag, its ResumeReading is only posted, so it runs
            // after this and clears readingHeld again. While no read is pending, the socket's
            // receive buffer fills and TCP slows the sender down.
            readingHeld = true;
            return false;
        }
    }
    return true;
}

bool TcpConnection::OpenReceived() {
    // A session must not be used by two threads at once, and Send seals frames in it under this
    // same lock.
    std::unique_lock lock(sendMutex);
    if (!tls) return false;
    uint8_t plain[16384];
    for (;;) {
        ERR_clear_error();
        const int n = SSL_read(tls, plain, sizeof plain);
        if (n > 0) {
            // A frame may span several records; the reader keeps the unfinished part between
            // calls.
            if (!reader.Feed(std::span<const uint8_t>(plain, static_cast<size_t>(n)),
                             [&](std::vector<uint8_t>&& message) {
                                 flow->queuedBytes += message.size() + QueuedEventOverhead;
                                 queue->Push({TcpEvent::Kind::Data, id, std::move(message), {}, flow});
                             })) {
                // Fail ends in Close, which takes the lock.
                lock.unlock();
                Fail("Connection " + std::to_string(id) + " closed: message length " +
                     std::to_string(reader.BadLength()) + " is not " + AllowedLengthsText(settings) + ".");
                return false;
            }
            continue;
        }
        // Read before the error queue is cleared, since the result depends on it.
        const int error = SSL_get_error(tls, n);
        ERR_clear_error();
        // What the session answers by itself (a key update, say) goes out in its order.
        const bool sent = FlushTlsLocked(lock);
        lock.unlock();
        if (!sent) return false;
        if (error == SSL_ERROR_WANT_READ) return true;
        Close();  // the peer's close, or a record that did not open
        return false;
    }
}

void TcpConnection::ArmDeadline() {
    // With a time-out of 10000 ms and the last bytes at 7000, the timer set at 0 fires at 10000,
    // finds 3000 ms of silence and is set again for 17000.
    deadline.expires_at(lastReceived + settings.receiveTimeout);
    deadline.async_wait([self = shared_from_this()](const asio::error_code& ec) { self->OnDeadline(ec); });
}

// Runs when the deadline fires (or is cancelled by Close): it closes only when nothing was received
// for the whole time-out, else waits again for the time-out counted from the last receipt.
void TcpConnection::OnDeadline(const asio::error_code& ec) {
    if (closed || ec == asio::error::operation_aborted) return;
    const auto now = asio::steady_timer::clock_type::now();
    // Held-back bytes are not silence: the time-out waits until reading resumes.
    if (readingHeld) lastReceived = now;
    if (now - lastReceived >= settings.receiveTimeout) {
        // A handshake that runs out of time is reported through the callback alone; without a
        // callback it ends with the Error line below.
        if (!announced && security.onHandshakeFailed) {
            security.onHandshakeFailed("no TLS handshake within " +
                                       std::to_string(settings.receiveTimeout.count()) + " ms");
            Close();
            return;
        }
        Fail("Connection " + std::to_string(id) + " closed: nothing received for " +
             std::to_string(settings.receiveTimeout.count()) + " ms.");
        return;
    }
    ArmDeadline();
}

// One read is outstanding at a time, as they all share readBuffer. The handler's shared_ptr keeps
// the connection alive until it has run.
void TcpConnection::Read() {
    auto onRead = [self = shared_from_this()](const asio::error_code& ec, size_t n) {
        if (self->closed) return;
        if (ec) {
            // The peer's orderly end of stream arrives as an error too.
            self->Close();
            return;
        }
        self->lastReceived = asio::steady_timer::clock_type::now();
        const std::span<const uint8_t> bytes(self->readBuffer.data(), n);
        if (self->tls) {
            BIO_write(self->recordsIn, bytes.data(), static_cast<int>(bytes.size()));
            if (!self->OpenReceived()) return;
        } else if (!self->Deliver(bytes)) {
            return;
        }
        if (self->KeepReading()) self->Read();
    };
    socket.async_read_some(asio::buffer(readBuffer), std::move(onRead));
}

// Nothing waits inside a TLS session at this point: OpenReceived empties it before KeepReading can
// hold the reading, so a fresh socket read is enough.
void TcpConnection::ResumeReading() {
    if (closed) return;
    readingHeld = false;
    lastReceived = asio::steady_timer::clock_type::now();
    Read();
}

void TcpConnection::Send(std::span<const uint8_t> payload) {
    uint8_t header[TcpFrame::HeaderSize];
    TcpFrame::WriteHeader(header, static_cast<uint32_t>(payload.size()));
    std::unique_lock lock(sendMutex);
    // The frame is dropped without notice; the owner learns of the end through the Disconnected
    // event.
    if (sendsStopped || fd < 0) return;
    if (!tls) {
        WriteLocked(lock, header, payload);
        return;
    }
    if (!tlsReady) return;
    // One record for the frame: its header and payload sealed together.
    thread_local std::vector<uint8_t> frame;
    frame.assign(header, header + sizeof header);
    frame.insert(frame.end(), payload.begin(), payload.end());
    ERR_clear_error();
    if (SSL_write(tls, frame.data(), static_cast<int>(frame.size())) <= 0) {
        ERR_clear_error();
        // Shuts out further sends at once, while the Close itself waits for the I/O thread.
        sendsStopped = true;
        lock.unlock();
        asio::post(io, [self = shared_from_this()] { self->Close(); });
        return;
    }
    FlushTlsLocked(lock);
}

// Must run under the same hold of the lock that sealed the records. TLS numbers its records, so
// the peer would reject them if another thread's came in between.
bool TcpConnection::FlushTlsLocked(std::unique_lock<std::mutex>& lock) {
    const size_t pending = BIO_ctrl_pending(recordsOut);
    if (pending == 0) return true;
    thread_local std::vector<uint8_t> records;
    records.resize(pending);
    const int n = BIO_read(recordsOut, records.data(), static_cast<int>(pending));
    if (n <= 0) return true;
    return WriteLocked(lock, std::span<const uint8_t>(records.data(), static_cast<size_t>(n)), {});
}

// Returns with the lock held in every case, also where it was released for a moment, because
// callers unlock it themselves and unlocking a lock not held throws.
bool TcpConnection::WriteLocked(std::unique_lock<std::mutex>& lock, std::span<const uint8_t> a,
                                std::span<const uint8_t> b) {
    const size_t frameSize = a.size() + b.size();
    if (fd < 0) return false;
    size_t sent = 0;
    if (!writing) {
        // Nothing waits: straight to the socket, both parts in one call, without a copy.
        iovec parts[2] = {{const_cast<uint8_t*>(a.data()), a.size()},
                          {const_cast<uint8_t*>(b.data()), b.size()}};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = b.empty() ? 1 : 2;
        // The flags keep the sending thread from blocking and turn a broken connection into an
        // error return instead of a SIGPIPE signal.
        const ssize_t n = ::sendmsg(fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(frameSize)) return true;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            // As a failed write on the I/O thread: the connection closes.
            sendsStopped = true;
            lock.unlock();
            asio::post(io, [self = shared_from_this()] { self->Close(); });
            lock.lock();
            return false;
        }
        sent = n > 0 ? static_cast<size_t>(n) : 0;
    }
    // Counts unsent bytes only. If 20 bytes of a 68-byte frame (4 header, 64 payload) were taken,
    // 48 are added here; the whole frame is stored, and firstWritten = 20 marks where to go on.
    queuedWriteBytes += frameSize - sent;
    if (queuedWriteBytes > settings.maxQueuedSendBytes) {
        sendsStopped = true;
        lock.unlock();
        asio::post(io, [self = shared_from_this()] {
            if (self->closed) return;
            self->Fail("Connection " + std::to_string(self->id) + " closed: more than " +
                       std::to_string(self->settings.maxQueuedSendBytes) + " bytes wait to be sent.");
        });
        lock.lock();
        return false;
    }
    std::vector<uint8_t>& frame = writes.emplace_back(frameSize);
    std::copy(a.begin(), a.end(), frame.begin());
    std::copy(b.begin(), b.end(), frame.begin() + static_cast<std::ptrdiff_t>(a.size()));
    // The running writer will reach this frame. Setting firstWritten now would corrupt the
    // position of the front frame.
    if (writing) return true;
    firstWritten = sent;
    // Stays set until the queue is empty, so no later frame can overtake this one by going
    // straight to the socket.
    writing = true;
    asio::post(io, [self = shared_from_this()] { self->WriteQueued(); });
    return true;
}

void TcpConnection::WriteQueued() {
    std::unique_lock lock(sendMutex);
    if (closed) return;
    if (writes.empty()) {
        writing = false;
        const bool close = closeAfterWrites;
        lock.unlock();
        if (close) Close();
        return;
    }
    // The front frame stays where it is while others are queued behind it (a deque keeps its
    // elements in place), so it is written without the lock.
    const std::vector<uint8_t>& frame = writes.front();
    auto rest = asio::buffer(frame.data() + firstWritten, frame.size() - firstWritten);
    lock.unlock();
    auto onWritten = [self = shared_from_this()](const asio::error_code& ec, size_t) {
        // Checked before the queue is touched, because Close has emptied it and there is no front
        // frame left.
        if (self->closed) return;
        if (ec) {
            self->Close();
            return;
        }
        {
            std::lock_guard lock(self->sendMutex);
            // Takes off what WriteLocked added for this frame, 48 in the example there. Later
            // frames start at 0.
            self->queuedWriteBytes -= self->writes.front().size() - self->firstWritten;
            self->writes.pop_front();
            self->firstWritten = 0;
        }
        self->WriteQueued();
    };
    asio::async_write(socket, rest, std::move(onWritten));
}

void TcpConnection::CloseAfterWrites() {
    if (closed) return;
    std::unique_lock lock(sendMutex);
    // Stops new frames from joining, so the queue is sure to run empty.
    sendsStopped = true;
    closeAfterWrites = true;
    if (writing) return;  // the queue's writer closes once it is empty
    lock.unlock();
    Close();
}

void TcpConnection::Fail(std::string line) {
    // Pushed before Close, so the owner reads the reason ahead of Disconnected. It carries no
    // flow, as it was never counted against the receive limit.
    queue->Push({TcpEvent::Kind::Error, id, {}, std::move(line), nullptr});
    Close();
}

void TcpConnection::Close() {
    // Several failures can each ask for a close; only the first acts, which keeps Disconnected and
    // onClosed to a single report.
    if (closed) return;
    closed = true;
    {
        // Under the send lock: no sending thread may write to the descriptor once it is closed (the
        // number could already name another socket).
        std::lock_guard lock(sendMutex);
        sendsStopped = true;
        fd = -1;
        asio::error_code ignored;
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        writes.clear();
        queuedWriteBytes = 0;
        if (tls) SSL_free(tls);  // and its two buffers
        // Cleared so that the destructor does not free the session a second time.
        tls = nullptr;
        tlsReady = false;
    }
    // The waiting handler holds a shared_ptr, so without the cancel the closed connection would
    // stay in memory until the time-out.
    deadline.cancel();
    // A server's connection that never came up is not reported at all; a client's attempt always
    // ends with an event, which its owner waits for.
    if (announced || !onClosed) queue->Push({TcpEvent::Kind::Disconnected, id, {}, {}, nullptr});
    if (onClosed) onClosed(id);
}

}  // namespace oudiro::tcp_detail
