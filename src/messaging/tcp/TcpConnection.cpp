#include "messaging/tcp/TcpConnection.h"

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

std::shared_ptr<const std::vector<uint8_t>> MakeFrame(std::span<const uint8_t> payload) {
    auto frame = std::make_shared<std::vector<uint8_t>>(TcpFrame::HeaderSize + payload.size());
    TcpFrame::WriteHeader(frame->data(), static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), frame->begin() + TcpFrame::HeaderSize);
    return frame;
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
                             std::function<void(int32_t)> onClosed)
    : io(io),
      socket(std::move(socket)),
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
    queue->Push({TcpEvent::Kind::Connected, id, {}, RemoteAddressText(socket), flow});
    ArmDeadline();
    Read();
}

void TcpConnection::ArmDeadline() {
    deadline.expires_after(settings.receiveTimeout);
    deadline.async_wait([self = shared_from_this()](const asio::error_code&) { self->OnDeadline(); });
}

// Runs when the deadline fires or is moved (a move cancels the wait): only a deadline in the past closes.
void TcpConnection::OnDeadline() {
    if (closed) return;
    if (deadline.expiry() <= asio::steady_timer::clock_type::now()) {
        Fail("Connection " + std::to_string(id) + " closed: nothing received for " +
             std::to_string(settings.receiveTimeout.count()) + " ms.");
        return;
    }
    deadline.async_wait([self = shared_from_this()](const asio::error_code&) { self->OnDeadline(); });
}

void TcpConnection::Read() {
    socket.async_read_some(
        asio::buffer(readBuffer), [self = shared_from_this()](const asio::error_code& ec, size_t n) {
            if (self->closed) return;
            if (ec) {
                self->Close();
                return;
            }
            self->deadline.expires_after(self->settings.receiveTimeout);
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
                    // Held-back bytes are not silence: the time-out waits until reading resumes.
                    self->deadline.expires_at(asio::steady_timer::time_point::max());
                    return;
                }
            }
            self->Read();
        });
}

void TcpConnection::ResumeReading() {
    if (closed) return;
    deadline.expires_after(settings.receiveTimeout);
    Read();
}

void TcpConnection::Send(std::shared_ptr<const std::vector<uint8_t>> frame) {
    if (closed || closeAfterWrites) return;
    queuedWriteBytes += frame->size();
    if (queuedWriteBytes > settings.maxQueuedSendBytes) {
        Fail("Connection " + std::to_string(id) + " closed: more than " +
             std::to_string(settings.maxQueuedSendBytes) + " bytes wait to be sent.");
        return;
    }
    writes.push_back(std::move(frame));
    Write();
}

void TcpConnection::Write() {
    if (writing || closed) return;
    if (writes.empty()) {
        if (closeAfterWrites) Close();
        return;
    }
    writing = true;
    asio::async_write(socket, asio::buffer(*writes.front()),
                      [self = shared_from_this()](const asio::error_code& ec, size_t) {
                          self->writing = false;
                          if (self->closed) return;
                          if (ec) {
                              self->Close();
                              return;
                          }
                          self->queuedWriteBytes -= self->writes.front()->size();
                          self->writes.pop_front();
                          self->Write();
                      });
}

void TcpConnection::CloseAfterWrites() {
    if (closed) return;
    closeAfterWrites = true;
    Write();
}

void TcpConnection::Fail(std::string line) {
    queue->Push({TcpEvent::Kind::Error, id, {}, std::move(line), nullptr});
    Close();
}

void TcpConnection::Close() {
    if (closed) return;
    closed = true;
    asio::error_code ignored;
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    deadline.cancel();
    writes.clear();
    queue->Push({TcpEvent::Kind::Disconnected, id, {}, {}, nullptr});
    if (onClosed) onClosed(id);
}

}  // namespace oudiro::tcp_detail
