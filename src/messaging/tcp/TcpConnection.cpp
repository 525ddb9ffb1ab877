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

bool CheckTcpMessageSize(size_t size, size_t maxMessageSize) {
    if (size > 0 && size <= maxMessageSize) return true;
    WirefoldDebug::LogError(TcpLogCategory, "Message of " + std::to_string(size) +
                                                " bytes not sent: a message holds 1 to " +
                                                std::to_string(maxMessageSize) + " bytes.");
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
    : io_(io),
      socket_(std::move(socket)),
      deadline_(io),
      id_(id),
      settings_(settings),
      queue_(std::move(queue)),
      onClosed_(std::move(onClosed)),
      flow_(std::make_shared<TcpFlow>()),
      reader_(settings.maxMessageSize),
      readBuffer_(settings.maxMessageSize + TcpFrame::HeaderSize) {}

void TcpConnection::Start() {
    flow_->io = &io_;
    flow_->connection = weak_from_this();
    flow_->resumeBelow = settings_.maxQueuedReceiveBytes / 2;
    asio::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    queue_->Push({TcpEvent::Kind::Connected, id_, {}, RemoteAddressText(socket_), flow_});
    ArmDeadline();
    Read();
}

void TcpConnection::ArmDeadline() {
    deadline_.expires_after(settings_.receiveTimeout);
    deadline_.async_wait([self = shared_from_this()](const asio::error_code&) { self->OnDeadline(); });
}

// Runs when the deadline fires or is moved (a move cancels the wait): only a deadline in the past closes.
void TcpConnection::OnDeadline() {
    if (closed_) return;
    if (deadline_.expiry() <= asio::steady_timer::clock_type::now()) {
        Fail("Connection " + std::to_string(id_) + " closed: nothing received for " +
             std::to_string(settings_.receiveTimeout.count()) + " ms.");
        return;
    }
    deadline_.async_wait([self = shared_from_this()](const asio::error_code&) { self->OnDeadline(); });
}

void TcpConnection::Read() {
    socket_.async_read_some(asio::buffer(readBuffer_), [self = shared_from_this()](const asio::error_code& ec,
                                                                                   size_t n) {
        if (self->closed_) return;
        if (ec) {
            self->Close();
            return;
        }
        self->deadline_.expires_after(self->settings_.receiveTimeout);
        bool ok = self->reader_.Feed(
            std::span<const uint8_t>(self->readBuffer_.data(), n), [&](std::vector<uint8_t>&& message) {
                self->flow_->queuedBytes += message.size();
                self->queue_->Push({TcpEvent::Kind::Data, self->id_, std::move(message), {}, self->flow_});
            });
        if (!ok) {
            self->Fail("Connection " + std::to_string(self->id_) + " closed: message length " +
                       std::to_string(self->reader_.BadLength()) + " is outside 1.." +
                       std::to_string(self->settings_.maxMessageSize) + ".");
            return;
        }
        TcpFlow& flow = *self->flow_;
        if (flow.queuedBytes.load() > self->settings_.maxQueuedReceiveBytes) {
            flow.paused = true;
            // The owner may have drained the queue between the check and the flag: whoever clears
            // the flag first resumes reading.
            if (!(flow.queuedBytes.load() < flow.resumeBelow && flow.paused.exchange(false))) {
                // Held-back bytes are not silence: the time-out waits until reading resumes.
                self->deadline_.expires_at(asio::steady_timer::time_point::max());
                return;
            }
        }
        self->Read();
    });
}

void TcpConnection::ResumeReading() {
    if (closed_) return;
    deadline_.expires_after(settings_.receiveTimeout);
    Read();
}

void TcpConnection::Send(std::shared_ptr<const std::vector<uint8_t>> frame) {
    if (closed_ || closeAfterWrites_) return;
    queuedWriteBytes_ += frame->size();
    if (queuedWriteBytes_ > settings_.maxQueuedSendBytes) {
        Fail("Connection " + std::to_string(id_) + " closed: more than " +
             std::to_string(settings_.maxQueuedSendBytes) + " bytes wait to be sent.");
        return;
    }
    writes_.push_back(std::move(frame));
    Write();
}

void TcpConnection::Write() {
    if (writing_ || closed_) return;
    if (writes_.empty()) {
        if (closeAfterWrites_) Close();
        return;
    }
    writing_ = true;
    asio::async_write(socket_, asio::buffer(*writes_.front()),
                      [self = shared_from_this()](const asio::error_code& ec, size_t) {
                          self->writing_ = false;
                          if (self->closed_) return;
                          if (ec) {
                              self->Close();
                              return;
                          }
                          self->queuedWriteBytes_ -= self->writes_.front()->size();
                          self->writes_.pop_front();
                          self->Write();
                      });
}

void TcpConnection::CloseAfterWrites() {
    if (closed_) return;
    closeAfterWrites_ = true;
    Write();
}

void TcpConnection::Fail(std::string line) {
    queue_->Push({TcpEvent::Kind::Error, id_, {}, std::move(line), nullptr});
    Close();
}

void TcpConnection::Close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    deadline_.cancel();
    writes_.clear();
    queue_->Push({TcpEvent::Kind::Disconnected, id_, {}, {}, nullptr});
    if (onClosed_) onClosed_(id_);
}

}  // namespace oudiro::tcp_detail
