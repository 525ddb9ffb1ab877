#include "messaging/tcp/TcpConnection.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>

#include "messaging/WirefoldDebug.h"

namespace oudiro::tcp_detail {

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

void TcpConnection::Start() {
    flow->io = &io;
    flow->connection = weak_from_this();
    flow->resumeBelow = settings.maxQueuedReceiveBytes / 2;
    asio::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    lastReceived = asio::steady_timer::clock_type::now();
    // The receive time-out bounds the handshake too.
    ArmDeadline();
    if (!security.tls) {
        Announce();
        return;
    }
    tls.emplace(socket, security.tls->Native());
    const bool server = security.tls->IsServer();
    if (!server) security.tls->PrepareClient(*tls, security.host);
    tls->async_handshake(server ? asio::ssl::stream_base::server : asio::ssl::stream_base::client,
                         [self = shared_from_this()](const asio::error_code& ec) {
                             if (self->closed) return;
                             if (ec) {
                                 if (self->security.onHandshakeFailed)
                                     self->security.onHandshakeFailed(ec.message());
                                 self->Close();
                                 return;
                             }
                             self->Announce();
                         });
}

void TcpConnection::Announce() {
    {
        std::lock_guard lock(sendMutex);
        fd = socket.native_handle();
    }
    announced = true;
    queue->Push({TcpEvent::Kind::Connected, id, {}, RemoteAddressText(socket), flow});
    lastReceived = asio::steady_timer::clock_type::now();
    Read();
}

void TcpConnection::ArmDeadline() {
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

void TcpConnection::Read() {
    auto onRead = [self = shared_from_this()](const asio::error_code& ec, size_t n) {
        if (self->closed) return;
        if (ec) {
            self->Close();
            return;
        }
        self->lastReceived = asio::steady_timer::clock_type::now();
        bool ok = self->reader.Feed(
            std::span<const uint8_t>(self->readBuffer.data(), n), [&](std::vector<uint8_t>&& message) {
                self->flow->queuedBytes += message.size() + QueuedEventOverhead;
                self->queue->Push({TcpEvent::Kind::Data, self->id, std::move(message), {}, self->flow});
            });
        if (!ok) {
            self->Fail("Connection " + std::to_string(self->id) + " closed: message length " +
                       std::to_string(self->reader.BadLength()) + " is not " +
                       AllowedLengthsText(self->settings) + ".");
            return;
        }
        TcpFlow& held = *self->flow;
        if (held.queuedBytes.load() > self->settings.maxQueuedReceiveBytes) {
            held.paused = true;
            // The owner may have drained the queue between the check and the flag: whoever clears
            // the flag first resumes reading.
            if (!(held.queuedBytes.load() < held.resumeBelow && held.paused.exchange(false))) {
                self->readingHeld = true;
                return;
            }
        }
        self->Read();
    };
    if (tls)
        tls->async_read_some(asio::buffer(readBuffer), std::move(onRead));
    else
        socket.async_read_some(asio::buffer(readBuffer), std::move(onRead));
}

void TcpConnection::ResumeReading() {
    if (closed) return;
    readingHeld = false;
    lastReceived = asio::steady_timer::clock_type::now();
    Read();
}

void TcpConnection::Send(std::span<const uint8_t> payload) {
    uint8_t header[TcpFrame::HeaderSize];
    TcpFrame::WriteHeader(header, static_cast<uint32_t>(payload.size()));
    const size_t frameSize = sizeof header + payload.size();
    std::unique_lock lock(sendMutex);
    if (sendsStopped || fd < 0) return;
    size_t sent = 0;
    if (!writing && !tls) {
        // Nothing waits: straight to the socket, header and payload in one call, without a copy.
        iovec parts[2] = {{header, sizeof header}, {const_cast<uint8_t*>(payload.data()), payload.size()}};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = 2;
        const ssize_t n = ::sendmsg(fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(frameSize)) return;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            // As a failed write on the I/O thread: the connection closes.
            sendsStopped = true;
            lock.unlock();
            asio::post(io, [self = shared_from_this()] { self->Close(); });
            return;
        }
        sent = n > 0 ? static_cast<size_t>(n) : 0;
    }
    queuedWriteBytes += frameSize - sent;
    if (queuedWriteBytes > settings.maxQueuedSendBytes) {
        sendsStopped = true;
        lock.unlock();
        asio::post(io, [self = shared_from_this()] {
            if (self->closed) return;
            self->Fail("Connection " + std::to_string(self->id) + " closed: more than " +
                       std::to_string(self->settings.maxQueuedSendBytes) + " bytes wait to be sent.");
        });
        return;
    }
    std::vector<uint8_t>& frame = writes.emplace_back(frameSize);
    std::copy(header, header + sizeof header, frame.begin());
    std::copy(payload.begin(), payload.end(), frame.begin() + sizeof header);
    if (writing) return;
    firstWritten = sent;
    writing = true;
    lock.unlock();
    asio::post(io, [self = shared_from_this()] { self->WriteQueued(); });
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
        if (self->closed) return;
        if (ec) {
            self->Close();
            return;
        }
        {
            std::lock_guard lock(self->sendMutex);
            self->queuedWriteBytes -= self->writes.front().size() - self->firstWritten;
            self->writes.pop_front();
            self->firstWritten = 0;
        }
        self->WriteQueued();
    };
    if (tls)
        asio::async_write(*tls, rest, std::move(onWritten));
    else
        asio::async_write(socket, rest, std::move(onWritten));
}

void TcpConnection::CloseAfterWrites() {
    if (closed) return;
    std::unique_lock lock(sendMutex);
    sendsStopped = true;
    closeAfterWrites = true;
    if (writing) return;  // the queue's writer closes once it is empty
    lock.unlock();
    Close();
}

void TcpConnection::Fail(std::string line) {
    queue->Push({TcpEvent::Kind::Error, id, {}, std::move(line), nullptr});
    Close();
}

void TcpConnection::Close() {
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
    }
    deadline.cancel();
    // A server's connection that never came up is not reported at all; a client's attempt always
    // ends with an event, which its owner waits for.
    if (announced || !onClosed) queue->Push({TcpEvent::Kind::Disconnected, id, {}, {}, nullptr});
    if (onClosed) onClosed(id);
}

}  // namespace oudiro::tcp_detail
