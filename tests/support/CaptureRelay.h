/*
 * Each relay binds a loopback port, which Port() reports, and starts a thread that polls its
 * sockets, copies what arrives into `captured` and sends it on. UdpRelay keeps one entry per
 * datagram, TcpRelay one growing stream per connection and direction. The test thread reads
 * through Captured(), which copies under the mutex while the relay keeps running. The destructors
 * stop and join the thread before they close the sockets.
 */
#pragma once

// Relays on the path between a real client and a real server on loopback, recording every byte
// that passes (and, for UDP, letting a test damage, repeat or reorder datagrams on the way).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace oudiro::test {

using RelayBytes = std::vector<uint8_t>;

inline sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Port 0 lets the kernel pick a free port, which LocalPortOf then reads back. Throws when the
// socket can't be made or bound.
inline int BoundSocket(int type, int port = 0) {
    int fd = ::socket(AF_INET, type, 0);
    if (fd < 0) throw std::runtime_error("relay socket");
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address = LoopbackAddress(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("relay bind");
    return fd;
}

inline int LocalPortOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// True when `needle` occurs in any of the captured runs.
inline bool AnyContains(const std::vector<RelayBytes>& captured, const std::string& needle) {
    // std::search finds an empty needle at the start of any non-empty run, so without this an
    // unset secret would count as found.
    if (needle.empty()) return false;
    for (const RelayBytes& run : captured)
        if (std::search(run.begin(), run.end(), needle.begin(), needle.end()) != run.end()) return true;
    return false;
}

// One client's datagrams to the target port and the answers back. `alter` (relay thread) turns one
// datagram into what goes on: none (dropped), itself, copies, or changed bytes.
class UdpRelay {
public:
    using Alter = std::function<std::vector<RelayBytes>(const RelayBytes& datagram, bool toServer)>;

    explicit UdpRelay(int targetPort, Alter alter = nullptr)
        : target(LoopbackAddress(targetPort)), alter(std::move(alter)) {
        // Both sockets must exist before the thread starts, as Run polls them at once. Clients
        // send to `front`; `back` talks to the target, so the target's answers arrive on a port of
        // their own.
        front = BoundSocket(SOCK_DGRAM);
        back = BoundSocket(SOCK_DGRAM);
        thread = std::thread([this] { Run(); });
    }
    ~UdpRelay() {
        // An idle Run sees the flag within about 20 ms, its poll time-out. Joining first keeps the
        // thread from polling closed descriptors.
        stop = true;
        thread.join();
        ::close(front);
        ::close(back);
    }
    int Port() const { return LocalPortOf(front); }
    std::vector<RelayBytes> Captured() {
        std::lock_guard lock(mutex);
        return captured;
    }

private:
    void Run() {
        uint8_t buffer[65536];
        while (!stop) {
            pollfd fds[2] = {{front, POLLIN, 0}, {back, POLLIN, 0}};
            if (poll(fds, 2, 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                ssize_t n =
                    recvfrom(front, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
                // A length of 0 is a valid empty datagram and goes on too; only a negative result
                // is an error.
                if (n >= 0) {
                    client = from;
                    haveClient = true;
                    Pass(RelayBytes(buffer, buffer + n), true);
                }
            }
            if (fds[1].revents & POLLIN) {
                ssize_t n = recv(back, buffer, sizeof buffer, 0);
                // Before the first client datagram there is no address to answer, so these bytes
                // are dropped unrecorded.
                if (n >= 0 && haveClient) Pass(RelayBytes(buffer, buffer + n), false);
            }
        }
    }
    void Pass(RelayBytes datagram, bool toServer) {
        {
            std::lock_guard lock(mutex);
            captured.push_back(datagram);
        }
        // The datagram was recorded as it came in. `alter` runs outside the lock, so it may itself
        // call Captured().
        std::vector<RelayBytes> out = alter ? alter(datagram, toServer) : std::vector<RelayBytes>{datagram};
        for (const RelayBytes& d : out) {
            if (toServer)
                sendto(back, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                       sizeof target);
            else
                sendto(front, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&client),
                       sizeof client);
        }
    }

    sockaddr_in target;
    sockaddr_in client{};
    bool haveClient = false;
    Alter alter;
    int front = -1, back = -1;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<RelayBytes> captured;
    std::thread thread;
};

// Every connection to Port() is carried to the target port; the bytes of both ways are recorded.
class TcpRelay {
public:
    explicit TcpRelay(int targetPort) : targetPort(targetPort) {
        listener = BoundSocket(SOCK_STREAM);
        ::listen(listener, 16);
        thread = std::thread([this] { Run(); });
    }
    ~TcpRelay() {
        stop = true;
        thread.join();
        ::close(listener);
        // Only Run touches `pairs` until the join. A side it has already closed is -1 and must not
        // be closed again, as its number may be in use elsewhere by now.
        for (auto& [a, b] : pairs) {
            if (a >= 0) ::close(a);
            if (b >= 0) ::close(b);
        }
    }
    int Port() const { return LocalPortOf(listener); }
    std::vector<RelayBytes> Captured() {
        std::lock_guard lock(mutex);
        return captured;
    }

private:
    void Run() {
        uint8_t buffer[65536];
        while (!stop) {
            // Rebuilt each round with the listener at 0 and connection k at 1 + 2k (client) and 2
            // + 2k (server). Finished pairs stay in as -1, so these positions keep matching
            // `captured`.
            std::vector<pollfd> fds{{listener, POLLIN, 0}};
            for (auto& [a, b] : pairs) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                int accepted = ::accept(listener, nullptr, nullptr);
                if (accepted >= 0) {
                    int outgoing = ::socket(AF_INET, SOCK_STREAM, 0);
                    sockaddr_in address = LoopbackAddress(targetPort);
                    // When the target refuses, the client's connection is closed too and leaves no
                    // entry in `captured`.
                    if (::connect(outgoing, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                        int one = 1;
                        setsockopt(outgoing, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                        setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                        pairs.emplace_back(accepted, outgoing);
                        std::lock_guard lock(mutex);
                        captured.emplace_back();  // client to server
                        captured.emplace_back();  // server to client
                    } else {
                        ::close(accepted);
                        ::close(outgoing);
                    }
                }
            }
            // `fds` was built before the accept above, so a new connection is first read in the
            // next round.
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                // For i = 3 the pair is (3 - 1) / 2 = 1, the odd index means its client side, and
                // the bytes go to captured[2]; i = 4 is the same pair's server side and
                // captured[3].
                auto& pair = pairs[(i - 1) / 2];
                int& from = (i % 2 == 1) ? pair.first : pair.second;
                int to = (i % 2 == 1) ? pair.second : pair.first;
                ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    // Passes the end of the stream on, so the other peer sees it after the bytes
                    // already sent.
                    if (to >= 0) ::shutdown(to, SHUT_WR);
                    ::close(from);
                    from = -1;  // poll passes over it from now on
                    continue;
                }
                // The receiving side is already closed: what still arrives is read and dropped,
                // unrecorded.
                if (to < 0) continue;
                {
                    // One stream per connection and way, so a secret split across reads is still found.
                    std::lock_guard lock(mutex);
                    RelayBytes& stream = captured[i - 1];
                    stream.insert(stream.end(), buffer, buffer + n);
                }
                ssize_t sent = 0;
                while (sent < n) {
                    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                    // vanished peer into an error instead of a SIGPIPE that could end the test
                    // process.
                    ssize_t m = ::send(to, buffer + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
                    if (m <= 0) break;
                    sent += m;
                }
            }
        }
    }

    int targetPort;
    int listener = -1;
    std::vector<std::pair<int, int>> pairs;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<RelayBytes> captured;
    std::thread thread;
};

}  // namespace oudiro::test
