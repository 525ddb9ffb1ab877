#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "messaging/LogLineBudget.h"
#include "messaging/udp/IUdpTransportListener.h"
#include "messaging/udp/UdpSecureChannel.h"
#include "messaging/udp/UdpTransportPeer.h"

namespace oudiro {

// The reliable, ordered UDP message transport over ENet. An ENet host runs on a thread of its own:
// it connects, resends, pings and times out peers by itself. Its events wait in a queue until the
// owner calls Poll on the main thread, which delivers every queued event to the listener there.
// A server may run several hosts on one port (SetHostCount); the owner sees one transport.
//
//   UdpTransportManager manager(listener);
//   manager.Start(0);                                   // any free local port
//   auto server = manager.Connect("127.0.0.1", 7777, key);
//   manager.Poll();                                     // once per frame
class UdpTransportManager {
public:
    explicit UdpTransportManager(IUdpTransportListener& listener);
    ~UdpTransportManager();
    UdpTransportManager(const UdpTransportManager&) = delete;
    UdpTransportManager& operator=(const UdpTransportManager&) = delete;

    // Opens the socket (every IPv4 interface; port 0 for any free one) and starts the host thread.
    // False (and a logged error) when the port cannot be opened. maxPeers: remote ends at once.
    bool Start(int port = 0, size_t maxPeers = 4095);
    // Hosts run side by side on the port, each on its own thread with its own peers (up to maxPeers
    // each): every wake of a host walks all its peers, and one thread cannot keep up with thousands.
    // The kernel hands each remote end's datagrams to one of the sockets (SO_REUSEPORT) and keeps it
    // there, so a peer always meets the host that holds it. Peer ids are unique across the hosts.
    // 1 (the default) to 64; set before Start.
    void SetHostCount(size_t count);
    size_t HostCount() const;
    // Clients started from now on in this process (a host of at most 64 peers) share this many
    // threads instead of a thread each; 0 (the default) gives each its own again. For a load test
    // of thousands of clients: a thread each wakes every update time, and thousands of them crowd
    // the machine. At most 64.
    static void ShareClientThreads(size_t threads);
    // Stops the host threads; connected ends are told at once and no event follows.
    void Stop();
    bool IsRunning() const { return running; }
    // The local port, or 0 (before Start, or while a client's socket has sent nothing yet).
    int LocalPort() const;

    // Milliseconds, changeable at any time; they apply to peers that connect afterwards.
    // The update time is the longest the host thread sleeps: it bounds the period of resends and pings.
    void SetUpdateTime(int ms);
    void SetPingInterval(int ms);
    void SetDisconnectTimeout(int ms);
    int UpdateTime() const;
    int PingInterval() const;
    int DisconnectTimeout() const;
    // Unread received bytes kept for one peer, each message counted with the cost of its queued
    // event; a peer past it is disconnected. Set before Start.
    void SetMaxQueuedReceiveBytes(size_t bytes);
    // The largest message sent or received (UdpWire::MaxMessageSize unless set); larger ones are
    // refused on send, and on receipt never reach the owner. Set before Start.
    void SetMaxMessageSize(size_t bytes);

    // A server with a key pair takes encrypted connections only (UdpSecureChannel): a plain Hello,
    // or one not made with its public key, is refused (counted, and logged one line a second at
    // most). Without one it takes plain connections only. Set before Start.
    void SetServerKeyPair(std::optional<UdpKeyPair> keys);
    // Listens on 127.0.0.1 only instead of every IPv4 interface. Set before Start.
    void SetLoopbackOnly(bool loopbackOnly);
    // Binds the socket to this IPv4 address instead (a load test spreads its clients over loopback
    // addresses); false, and nothing changes, unless it is one. Set before Start.
    bool SetLocalAddress(const std::string& ipv4);

    // What encrypted connections dropped: packets that did not open (forged, damaged or cut), that
    // came again or too late behind the newest (replayed), and Hellos refused.
    struct Drops {
        size_t forged = 0;
        size_t replayed = 0;
        size_t refusedHandshakes = 0;
    };
    Drops DroppedPackets() const;

    // Starts connecting; the peer's connected or disconnected event follows. With the server's public
    // key the connection is encrypted, and a server that cannot prove it holds the secret half never
    // reports it connected. Throws std::invalid_argument for a port outside 1..65535, an empty host
    // or a key the wire cannot carry.
    std::shared_ptr<UdpTransportPeer> Connect(const std::string& host, int port, const std::string& key,
                                              std::optional<X25519Key> serverPublicKey = std::nullopt);
    // Reliable and ordered; false when the peer is not connected or the message is too large (logged).
    bool Send(UdpTransportPeer& peer, std::span<const uint8_t> message);
    void SendToAll(std::span<const uint8_t> message);
    // Its disconnected event (DisconnectPeerCalled) follows in the next poll.
    void Disconnect(UdpTransportPeer& peer);
    void DisconnectAll();
    std::vector<std::shared_ptr<UdpTransportPeer>> ConnectedPeers() const { return connected; }

    // Delivers every event queued when it begins, but at most maxMessagesPerPeer messages of one peer
    // (the rest of that peer's events wait for the next poll); returns how many.
    size_t Poll(size_t maxMessagesPerPeer = std::numeric_limits<size_t>::max());
    // While a received message is being delivered by Poll on this thread: when its datagram was
    // opened on the transport thread. A latency taken from it leaves out the wait for the poll.
    static std::optional<std::chrono::steady_clock::time_point> DeliveringArrival();
    // Events waiting for a poll.
    size_t QueuedEvents() const;

private:
    friend class UdpConnectionRequest;
    void Answer(const std::shared_ptr<UdpTransportPeer>& peer, bool accept);

    struct Impl;
    Impl& HostOf(const UdpTransportPeer& peer) const;
    IUdpTransportListener& listener;
    std::unique_ptr<Impl> impl;  // the first host: it holds the settings and the events to deliver
    size_t hostCount = 1;
    std::vector<std::unique_ptr<Impl>> moreHosts;  // while running, the hosts after the first
    std::shared_ptr<char> alive;
    std::vector<std::shared_ptr<UdpTransportPeer>> connected;  // main thread, in connection order
    bool running = false;
    // The transport's own error lines, which outside ends can cause as often as they connect.
    LogLineBudget errorLines{20, std::chrono::seconds(1)};
};

}  // namespace oudiro
