#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace oudiro {

class UdpTransportManager;

// Why a UDP transport peer went away.
enum class UdpDisconnectReason : int32_t {
    ConnectionFailed = 0,       // no answer, or the host could not be resolved
    Timeout = 1,                // nothing heard within the disconnect time-out
    RemoteConnectionClose = 2,  // the other end closed it
    DisconnectPeerCalled = 3,   // this end closed it
    ConnectionRejected = 4,     // the server refused the connection request (wrong key)
    ReceiveQueueFull = 5,       // more unread bytes waited than the transport keeps for one peer
};

std::string_view UdpDisconnectReasonName(UdpDisconnectReason reason);

// One remote end of a UdpTransportManager, as the main thread sees it. Handed out in the manager's
// events and by Connect; used to send to it and to disconnect it.
class UdpTransportPeer {
public:
    UdpTransportPeer(uint64_t id, std::string address, int port)
        : id(id), address(std::move(address)), port(port), lastHeard(Now()) {}
    UdpTransportPeer(const UdpTransportPeer&) = delete;
    UdpTransportPeer& operator=(const UdpTransportPeer&) = delete;

    uint64_t Id() const { return id; }
    // The remote IP address, without the port.
    const std::string& Address() const { return address; }
    int Port() const { return port; }
    // "address:port"
    std::string EndPoint() const { return address + ":" + std::to_string(port); }
    // From its connected event until it is disconnected (by either end, as far as the events delivered tell).
    bool IsConnected() const { return connected; }
    // When the remote end last answered (to a tenth of a second; its creation until then). A live
    // end answers the transport's pings, so one silent for several ping intervals is dead or dying.
    std::chrono::steady_clock::time_point LastHeard() const {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastHeard.load()));
    }

private:
    friend class UdpTransportManager;
    uint64_t id;
    std::string address;
    int port;
    bool connected = false;                     // main thread
    std::atomic<size_t> queuedReceiveBytes{0};  // added by the host thread, released by the main thread
    std::atomic<std::chrono::steady_clock::rep> lastHeard;  // set by the host thread
    size_t host = 0;                                        // the index of the host that serves it

    static std::chrono::steady_clock::rep Now() {
        return std::chrono::steady_clock::now().time_since_epoch().count();
    }
};

}  // namespace oudiro
