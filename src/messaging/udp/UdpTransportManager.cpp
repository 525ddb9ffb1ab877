#include "messaging/udp/UdpTransportManager.h"

#include <pthread.h>

#include <enet/enet.h>
#include <poll.h>
#include <sodium.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "messaging/WirefoldDebug.h"
#include "messaging/udp/UdpSecureChannel.h"
#include "messaging/udp/UdpWire.h"

namespace oudiro {

std::string_view UdpDisconnectReasonName(UdpDisconnectReason reason) {
    switch (reason) {
        case UdpDisconnectReason::ConnectionFailed:
            return "ConnectionFailed";
        case UdpDisconnectReason::Timeout:
            return "Timeout";
        case UdpDisconnectReason::RemoteConnectionClose:
            return "RemoteConnectionClose";
        case UdpDisconnectReason::DisconnectPeerCalled:
            return "DisconnectPeerCalled";
        case UdpDisconnectReason::ConnectionRejected:
            return "ConnectionRejected";
        case UdpDisconnectReason::ReceiveQueueFull:
            return "ReceiveQueueFull";
    }
    return "Unknown";
}

std::string_view UdpUnconnectedMessageTypeName(UdpUnconnectedMessageType) {
    return "BasicMessage";
}

void UdpConnectionRequest::Accept() {
    manager.Answer(peer, true);
}
void UdpConnectionRequest::Reject() {
    manager.Answer(peer, false);
}

namespace {

constexpr std::string_view LogCategory = "UdpTransport";

void sodium_memzero_string(std::string& text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

void InitializeEnet() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) throw std::runtime_error("ENet could not be initialised.");
    });
}

std::string AddressText(const ENetAddress& address) {
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return {};
    return text;
}

struct UdpEvent {
    enum class Kind { Connected, Disconnected, Receive, Unconnected, NetworkError, Latency, Request, Error };
    Kind kind = Kind::Error;
    std::shared_ptr<UdpTransportPeer> peer;
    UdpDisconnectReason reason = UdpDisconnectReason::ConnectionFailed;
    std::vector<uint8_t> data;
    std::string text;    // an end point, a key, or a line to log
    std::string detail;  // a socket error's name
    int latency = 0;
    std::chrono::steady_clock::time_point arrival{};  // a message's, on the transport thread
};

struct Command {
    enum class Kind { Connect, Send, Disconnect, DisconnectAll, Accept, Reject };
    Kind kind = Kind::Send;
    uint64_t peerId = 0;
    std::shared_ptr<UdpTransportPeer> peer;  // Connect: the handle of the new attempt
    std::string host;
    int port = 0;
    std::string key;
    std::optional<X25519Key> serverKey;  // Connect: the pinned key of an encrypted connection
    // Send: where the message lies in the host's command bytes.
    size_t offset = 0, size = 0;
};

// The host thread's record of one ENet peer, kept in ENetPeer::data.
struct PeerState {
    enum class Stage { Connecting, AwaitingWelcome, Pending, Requested, Connected };
    std::shared_ptr<UdpTransportPeer> handle;
    Stage stage = Stage::Connecting;
    enet_uint32 stageSince = 0;
    std::string key;
    bool outgoing = false;
    enet_uint32 lastRoundTrip = 0;
    // An encrypted connection: the client's handshake from the start, the server's once its Hello
    // has opened. Used under the host lock only.
    std::optional<UdpSecureChannel> secure;
    // ENet's time of the last acknowledgement from the remote end, as last seen by housekeeping.
    enet_uint32 lastReceiveSeen = 0;

    // An outgoing attempt always ends with an event (its owner waits for one); an incoming end
    // only once it has been reported connected.
    bool Reportable() const { return outgoing || stage == Stage::Connected; }
};

// Wakes the host thread from its sleep on the socket when the main thread has work for it.
class WakeSignal {
public:
    WakeSignal() : fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        if (fd < 0) throw std::runtime_error(std::string("UDP transport wake-up: ") + std::strerror(errno));
    }
    ~WakeSignal() { close(fd); }
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;
    void Notify() {
        uint64_t one = 1;
        if (write(fd, &one, sizeof one) < 0) {
        }  // already signalled is all that can fail here
    }
    void Clear() {
        uint64_t value;
        if (read(fd, &value, sizeof value) < 0) {
        }  // nothing pending
    }
    int Fd() const { return fd; }

private:
    int fd;
};

void FreeVectorPacket(ENetPacket* packet) {
    delete static_cast<std::vector<uint8_t>*>(packet->userData);
}

// How many threads the clients started from now on share; 0: a thread each.
std::atomic<size_t> sharedClientThreads{0};

}  // namespace

struct UdpTransportManager::Impl {
    // The shortest turn of the host thread once it serves more than CrowdedPeers peers.
    static constexpr int MinTurnMicros = 1000;
    // How often the handshakes' time-outs and the peers' last-heard times are looked at.
    static constexpr int HousekeepingMillis = 100;
    static constexpr size_t CrowdedPeers = 64;
    std::atomic<int> updateTime{15};
    std::atomic<int> pingInterval{1000};
    std::atomic<int> disconnectTimeout{8000};
    size_t maxQueuedReceiveBytes = 4 * 1024 * 1024;
    size_t maxMessageSize = UdpWire::MaxMessageSize;
    std::atomic<uint64_t> nextPeerId{0};
    // The peer ids: the first host's counter, shared by all hosts.
    std::atomic<uint64_t>* peerIds = &nextPeerId;
    size_t index = 0;  // of this host among the manager's
    // Set before Start: a server with a key pair takes encrypted connections only.
    std::optional<UdpKeyPair> serverKeys;
    bool loopbackOnly = false;
    std::optional<ENetAddress> localAddress;
    std::atomic<size_t> forgedPackets{0}, replayedPackets{0}, refusedHandshakes{0};
    // Host thread: refused handshakes are logged one line a second at most.
    size_t refusedUnlogged = 0;
    std::optional<enet_uint32> lastRefusalLine;

    WakeSignal wake;
    std::atomic<bool> wakePending{false};
    std::atomic<bool> stopping{false};
    // Held by the host thread while it works on the host (not while it sleeps), and by the main
    // thread when it sends a message itself: ENet's host is used by one thread at a time.
    std::mutex hostMutex;
    std::mutex commandMutex;
    std::vector<Command> commands;
    // Host thread: the turn's commands. It trades places with `commands`, so both keep their room
    // and a busy turn does not grow the queue again from nothing (a big regrowth also sweeps
    // malloc's fast bins).
    std::vector<Command> batch;
    // The messages of the queued sends, one after the other, and the turn's: a message copied into
    // a buffer of its own on the main thread and freed on the host thread would defeat malloc's
    // per-thread caches, every time on both threads.
    std::vector<uint8_t> commandBytes, batchBytes;
    static constexpr size_t MaxKeptCommandBytes = 1 << 20;
    // A message sealed here before ENet copies it into its packet; used under hostMutex only.
    std::vector<uint8_t> sealScratch;
    std::mutex eventMutex;
    std::vector<UdpEvent> incoming;
    std::atomic<bool> hasIncoming{false};  // read without the lock, so that an empty poll takes none
    std::deque<UdpEvent> pending;          // main thread
    std::vector<std::vector<UdpEvent>> takenByHost;  // main thread: a poll's events, host by host
    // Host thread: the events of one turn of its loop, handed over once it has let go of the host,
    // so that the main thread's answer to them finds the host free and is sent at once.
    std::vector<UdpEvent> outgoing;

    ENetHost* host = nullptr;
    std::thread thread;
    // ENet looks at every peer slot of its host on each send pass, in use or not: a server of 4095
    // slots spent about 10 us a pass on empty ones, several passes per message. So the host is shown
    // only the slots up to the highest one in use and a few free ones above it. That is all ENet needs:
    // it fills the lowest free slot, a datagram opens at most one connection, and the window is fitted
    // again before each received datagram is handled and after each turn. Every slot past it is free.
    size_t allocatedPeers = 0;
    static constexpr size_t FreeSlotsShown = 2;
    // The host this thread services, for the receive hook (ENet gives it no pointer of ours).
    static inline thread_local Impl* servicing = nullptr;

    // Host thread only (and the main thread holding hostMutex, for a send).
    std::unordered_map<uint64_t, ENetPeer*> byId;
    enet_uint32 lastHousekeeping = 0;
    enet_uint32 lastLatencyCheck = 0;
    bool lastServiceFailed = false;

    void Post(Command command) {
        {
            std::lock_guard lock(commandMutex);
            commands.push_back(std::move(command));
        }
        if (!wakePending.exchange(true)) wake.Notify();
    }

    void PostSend(uint64_t peerId, std::span<const uint8_t> message) {
        {
            std::lock_guard lock(commandMutex);
            Command& c = commands.emplace_back();
            c.kind = Command::Kind::Send;
            c.peerId = peerId;
            c.offset = commandBytes.size();
            c.size = message.size();
            commandBytes.insert(commandBytes.end(), message.begin(), message.end());
        }
        if (!wakePending.exchange(true)) wake.Notify();
    }

    // Host thread.
    void Push(UdpEvent event) { outgoing.push_back(std::move(event)); }

    // Host thread, without the host lock: the main thread sees the turn's events from now on.
    void Publish() {
        if (outgoing.empty()) return;
        std::lock_guard lock(eventMutex);
        for (UdpEvent& e : outgoing) incoming.push_back(std::move(e));
        outgoing.clear();
        hasIncoming.store(true, std::memory_order_release);
    }

    // Host thread, or any thread holding the host lock while the host thread does not run.
    void FitPeerWindow() {
        size_t top = host->peerCount;
        while (top > 0 && host->peers[top - 1].state == ENET_PEER_STATE_DISCONNECTED) --top;
        host->peerCount = std::min(allocatedPeers, top + FreeSlotsShown);
    }

    static int BeforeDatagram(ENetHost*, ENetEvent*) {
        if (servicing) servicing->FitPeerWindow();
        return 0;  // ENet handles the datagram as usual
    }

    // Main thread: sends the message at once when the host is free and no request waits before it,
    // so that it needs no wake-up of the host thread and no turn of its loop; false when it must
    // wait its turn as a command.
    bool TrySendNow(uint64_t peerId, std::span<const uint8_t> message) {
        std::unique_lock hostLock(hostMutex, std::try_to_lock);
        if (!hostLock.owns_lock()) return false;
        {
            std::lock_guard lock(commandMutex);
            if (!commands.empty()) return false;
        }
        ENetPeer* peer = Find(peerId);
        auto* state = peer ? static_cast<PeerState*>(peer->data) : nullptr;
        if (!state || state->stage != PeerState::Stage::Connected) return true;
        ENetPacket* packet = nullptr;
        if (state->secure) {
            sealScratch.clear();
            state->secure->Seal(message, sealScratch);
            packet = enet_packet_create(sealScratch.data(), sealScratch.size(), ENET_PACKET_FLAG_RELIABLE);
        } else {
            packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
        }
        if (!packet) return true;
        if (enet_peer_send(peer, UdpWire::DataChannel, packet) < 0) {
            enet_packet_destroy(packet);
            return true;
        }
        // Not flushed here: a flush walks every peer of the host, once per message. The host thread
        // is woken instead and sends all that was queued meanwhile in one turn, each peer's messages
        // together in its datagrams.
        if (!wakePending.exchange(true)) wake.Notify();
        return true;
    }

    void PushDisconnected(const std::shared_ptr<UdpTransportPeer>& peer, UdpDisconnectReason reason) {
        UdpEvent e;
        e.kind = UdpEvent::Kind::Disconnected;
        e.peer = peer;
        e.reason = reason;
        Push(std::move(e));
    }

    void PushPeerEvent(UdpEvent::Kind kind, const std::shared_ptr<UdpTransportPeer>& peer) {
        UdpEvent e;
        e.kind = kind;
        e.peer = peer;
        Push(std::move(e));
    }

    void PushError(std::string line) {
        UdpEvent e;
        e.kind = UdpEvent::Kind::Error;
        e.text = std::move(line);
        Push(std::move(e));
    }

    void PushUnconnected(const ENetPeer* peer, std::span<const uint8_t> bytes) {
        UdpEvent e;
        e.kind = UdpEvent::Kind::Unconnected;
        e.text = AddressText(peer->address) + ":" + std::to_string(peer->address.port);
        e.data.assign(bytes.begin(), bytes.end());
        Push(std::move(e));
    }

    // Takes the opened host and starts its thread.
    void Launch(ENetHost* opened) {
        // ENet's defaults let one peer make the host assemble and hold 32 MiB: a larger message is
        // refused by ENet itself, and a peer's out-of-order data waiting for delivery is bounded.
        opened->maximumPacketSize = maxMessageSize + UdpSecureChannel::Overhead;
        opened->maximumWaitingData = UdpWire::MaxWaitingMessages * opened->maximumPacketSize;
        // A damaged datagram is dropped and resent by ENet rather than reaching the seal (or, on a
        // plain connection, the owner).
        opened->checksum = enet_crc32;
        allocatedPeers = opened->peerCount;
        opened->intercept = BeforeDatagram;
        host = opened;
        FitPeerWindow();
        stopping = false;
        shutDown = false;
        lastTurn = std::chrono::steady_clock::now();
        if (onSharedThread) {
            JoinShared();
            return;
        }
        thread = std::thread([this] {
            // Named, so a profile or a load test can tell the transport's threads from the others.
            pthread_setname_np(pthread_self(), "udp-host");
            Run();
        });
    }

    // The thread stopped (or the shared one let go of the host); ENet releases every slot it made.
    void Close() {
        stopping = true;
        if (onSharedThread) {
            LeaveShared();
            Shutdown();
        } else {
            wake.Notify();
            thread.join();
        }
        host->peerCount = allocatedPeers;
        enet_host_destroy(host);
        host = nullptr;
        {
            std::lock_guard lock(commandMutex);
            commands.clear();
            commandBytes.clear();
        }
        std::lock_guard lock(eventMutex);
        incoming.clear();
        hasIncoming = false;
    }

    // --- host thread ---

    void Run() {
        bool woken = true;  // whatever was signalled before the first turn
        auto turnStart = std::chrono::steady_clock::now();
        while (!stopping && Turn(woken)) {
            // With many peers, turns at most every MinTurnMicros: each walks every peer (ENet
            // services them all), so a turn per datagram or per send would cost the walk each
            // time; what arrives meanwhile waits in the socket and is taken in the next turn.
            const auto turnEnd = std::chrono::steady_clock::now();
            if (host->peerCount > CrowdedPeers &&
                turnEnd - turnStart < std::chrono::microseconds(MinTurnMicros))
                std::this_thread::sleep_for(std::chrono::microseconds(MinTurnMicros) - (turnEnd - turnStart));
            pollfd fds[2] = {{host->socket, POLLIN, 0}, {wake.Fd(), POLLIN, 0}};
            poll(fds, 2, std::max(1, updateTime.load()));
            woken = (fds[1].revents & POLLIN) != 0;
            turnStart = std::chrono::steady_clock::now();
        }
        Shutdown();
    }

    // One turn: the commands posted, what the socket holds, the resends and pings due; false once the
    // host cannot go on (the error is queued for the owner). woken: the wake-up was seen signalled.
    bool Turn(bool woken) {
        servicing = this;
        lastTurn = std::chrono::steady_clock::now();
        try {
            {
                std::lock_guard hostLock(hostMutex);
                // Cleared when the last sleep saw it signalled, and before the flag: a request posted
                // in between still wakes the next sleep instead of waiting out the update time, and a
                // signal that lands after the flag was read still ends that sleep.
                if (woken) {
                    wake.Clear();
                    wakePending = false;
                }
                {
                    std::lock_guard lock(commandMutex);
                    batch.swap(commands);
                    batchBytes.swap(commandBytes);
                }
                for (Command& c : batch) Execute(c);
                batch.clear();
                batchBytes.clear();
                // A burst's room is not kept for ever (a large message to every peer).
                if (batchBytes.capacity() > MaxKeptCommandBytes) std::vector<uint8_t>().swap(batchBytes);
                Service();
                Housekeeping();
                enet_host_flush(host);
                FitPeerWindow();
                if (onSharedThread) quiet = Quiet();
            }
            Publish();
        } catch (const std::exception& e) {
            PushError(std::string("The UDP host thread stopped: ") + e.what());
            servicing = nullptr;
            return false;
        }
        servicing = nullptr;
        return true;
    }

    // The host is serviced no more: every remote end is told at once instead of left to time out.
    void Shutdown() {
        std::lock_guard hostLock(hostMutex);
        if (shutDown) return;
        shutDown = true;
        host->peerCount = allocatedPeers;
        for (size_t i = 0; i < host->peerCount; ++i) {
            ENetPeer* peer = &host->peers[i];
            delete static_cast<PeerState*>(peer->data);
            peer->data = nullptr;
            if (peer->state != ENET_PEER_STATE_DISCONNECTED)
                enet_peer_disconnect_now(peer, static_cast<enet_uint32>(UdpWire::DisconnectCode::Closed));
        }
        byId.clear();
        Publish();
    }

    // A client's host on one of the threads clients share (defined with them below); set before Launch.
    bool onSharedThread = false;
    struct SharedThread;
    struct SharedThreads;
    uint64_t sharedMember = 0;
    SharedThread* sharedThread = nullptr;
    void JoinShared();
    void LeaveShared();
    // Host thread: when the last turn began (a shared thread times the host's next turn from it),
    // and whether Shutdown has run.
    std::chrono::steady_clock::time_point lastTurn{};
    bool shutDown = false;
    // Shared thread: the last turn left ENet nothing to resend, acknowledge or finish, so the host
    // needs no timed turn before its housekeeping (its socket and wake-up still turn it at once).
    bool quiet = false;
    // Shared thread: when the host is due for a timed turn, as it is keyed in its thread's schedule.
    std::chrono::steady_clock::time_point sharedDue{};

    // Host lock held. A connected peer with nothing in flight or queued needs nothing of a timed
    // service: ENet resends, times out and pings only from its sent and outgoing lists (a ping is
    // reliable, so a host that pings is busy until it is answered).
    bool Quiet() const {
        if (!enet_list_empty(&host->dispatchQueue)) return false;
        for (size_t i = 0; i < host->peerCount; ++i) {
            const ENetPeer& peer = host->peers[i];
            if (peer.state == ENET_PEER_STATE_DISCONNECTED) continue;
            if (peer.state != ENET_PEER_STATE_CONNECTED || !enet_list_empty(&peer.sentReliableCommands) ||
                !enet_list_empty(&peer.outgoingCommands) || !enet_list_empty(&peer.acknowledgements) ||
                !enet_list_empty(&peer.sentUnreliableCommands))
                return false;
            auto* state = static_cast<const PeerState*>(peer.data);
            if (!state || state->stage != PeerState::Stage::Connected) return false;
        }
        return true;
    }

    void Service() {
        // One service reads and acknowledges what has arrived; the events it leaves queued are taken
        // without another (each walks the peers and reads the socket again). What is still unread
        // wakes the next poll at once.
        ENetEvent event;
        int result = enet_host_service(host, &event, 0);
        const bool failed = result < 0;
        while (result > 0) {
            Handle(event);
            result = enet_host_check_events(host, &event);
        }
        if (failed && !lastServiceFailed) {
            UdpEvent e;
            e.kind = UdpEvent::Kind::NetworkError;
            e.text = "0.0.0.0:" + std::to_string(host->address.port);
            e.detail = std::strerror(errno);
            Push(std::move(e));
        }
        lastServiceFailed = failed;
    }

    void ApplyPeerSettings(ENetPeer* peer) {
        enet_peer_ping_interval(peer, static_cast<enet_uint32>(pingInterval.load()));
        auto timeout = static_cast<enet_uint32>(disconnectTimeout.load());
        enet_peer_timeout(peer, 0, timeout, timeout);
    }

    void Forget(ENetPeer* peer) {
        auto* state = static_cast<PeerState*>(peer->data);
        if (!state) return;
        byId.erase(state->handle->Id());
        delete state;
        peer->data = nullptr;
    }

    // Closes from this end; with a reason the owner hears of it in the next poll.
    void CloseLocal(ENetPeer* peer, UdpWire::DisconnectCode code, bool flushFirst,
                    std::optional<UdpDisconnectReason> reason) {
        auto* state = static_cast<PeerState*>(peer->data);
        if (state && reason && state->Reportable()) PushDisconnected(state->handle, *reason);
        Forget(peer);
        if (flushFirst)
            enet_peer_disconnect_later(peer, static_cast<enet_uint32>(code));
        else
            enet_peer_disconnect(peer, static_cast<enet_uint32>(code));
    }

    void SetStage(PeerState& state, PeerState::Stage stage) {
        state.stage = stage;
        state.stageSince = enet_time_get();
    }

    static ENetPacket* MakePacket(std::unique_ptr<std::vector<uint8_t>> bytes) {
        ENetPacket* packet = enet_packet_create(bytes->data(), bytes->size(),
                                                ENET_PACKET_FLAG_RELIABLE | ENET_PACKET_FLAG_NO_ALLOCATE);
        if (!packet) return nullptr;
        packet->userData = bytes.release();
        packet->freeCallback = FreeVectorPacket;
        return packet;
    }

    // Sends the bytes as they are: a handshake packet, or a message of a plain connection.
    void SendPacket(ENetPeer* peer, std::unique_ptr<std::vector<uint8_t>> bytes) {
        ENetPacket* packet = MakePacket(std::move(bytes));
        if (packet && enet_peer_send(peer, UdpWire::DataChannel, packet) < 0) enet_packet_destroy(packet);
    }

    // A message of a connected peer, sealed when the connection is encrypted.
    void SendMessage(ENetPeer* peer, PeerState& state, std::span<const uint8_t> message) {
        if (state.secure) {
            sealScratch.clear();
            state.secure->Seal(message, sealScratch);
            message = sealScratch;
        }
        ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
        if (packet && enet_peer_send(peer, UdpWire::DataChannel, packet) < 0) enet_packet_destroy(packet);
    }

    // A Hello this end does not take: closed unanswered, counted, and told in one line a second.
    void RefuseHandshake(ENetPeer* peer, const char* why) {
        ++refusedHandshakes;
        ++refusedUnlogged;
        const enet_uint32 now = enet_time_get();
        if (!lastRefusalLine || now - *lastRefusalLine >= 1000) {
            lastRefusalLine = now;
            PushError("Refused " + std::to_string(refusedUnlogged) + " connection request(s) (" + why +
                      "); the last from " + AddressText(peer->address) + ".");
            refusedUnlogged = 0;
        }
        CloseLocal(peer, UdpWire::DisconnectCode::Rejected, false, std::nullopt);
    }

    void Handle(ENetEvent& event) {
        auto* state = static_cast<PeerState*>(event.peer->data);
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (state) {
                    if (state->stage == PeerState::Stage::Connecting) {
                        auto hello = std::make_unique<std::vector<uint8_t>>(
                            state->secure ? state->secure->Hello(state->key) : UdpWire::Hello(state->key));
                        sodium_memzero_string(state->key);
                        SendPacket(event.peer, std::move(hello));
                        SetStage(*state, PeerState::Stage::AwaitingWelcome);
                    }
                } else {
                    auto handle = std::make_shared<UdpTransportPeer>(
                        ++*peerIds, AddressText(event.peer->address), event.peer->address.port);
                    handle->host = index;
                    state =
                        new PeerState{handle, PeerState::Stage::Pending, enet_time_get(), {}, false, 0, {}};
                    event.peer->data = state;
                    byId[handle->Id()] = event.peer;
                    ApplyPeerSettings(event.peer);
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                Receive(event.peer, state,
                        std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (state) {
                    if (state->Reportable()) PushDisconnected(state->handle, ReasonOf(*state, event.data));
                    Forget(event.peer);
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    static UdpDisconnectReason ReasonOf(const PeerState& state, enet_uint32 code) {
        if (state.outgoing && state.stage == PeerState::Stage::Connecting)
            return UdpDisconnectReason::ConnectionFailed;
        switch (static_cast<UdpWire::DisconnectCode>(code)) {
            case UdpWire::DisconnectCode::Rejected:
                return UdpDisconnectReason::ConnectionRejected;
            case UdpWire::DisconnectCode::Closed:
            case UdpWire::DisconnectCode::Overloaded:
                return UdpDisconnectReason::RemoteConnectionClose;
            case UdpWire::DisconnectCode::None:
                break;
        }
        return UdpDisconnectReason::Timeout;
    }

    void Receive(ENetPeer* peer, PeerState* state, std::span<const uint8_t> bytes) {
        if (!state) return;  // closed from this end; ENet is finishing the disconnect
        switch (state->stage) {
            case PeerState::Stage::Pending: {
                std::optional<std::string> key;
                const bool secureHello = !bytes.empty() && bytes[0] == UdpWire::SecureHelloTag;
                if (serverKeys) {
                    if (!secureHello) {
                        RefuseHandshake(peer, "not encrypted");
                        return;
                    }
                    std::string opened;
                    state->secure = UdpSecureChannel::ForServer(*serverKeys, bytes, &opened);
                    if (!state->secure) {
                        RefuseHandshake(peer, "not made with this server's public key");
                        return;
                    }
                    key = std::move(opened);
                } else if (secureHello) {
                    RefuseHandshake(peer, "encrypted, and this server has no key pair");
                    return;
                } else {
                    key = UdpWire::ReadHello(bytes);
                }
                if (key) {
                    SetStage(*state, PeerState::Stage::Requested);
                    UdpEvent e;
                    e.kind = UdpEvent::Kind::Request;
                    e.peer = state->handle;
                    e.text = std::move(*key);
                    Push(std::move(e));
                } else {
                    PushUnconnected(peer, bytes);
                    CloseLocal(peer, UdpWire::DisconnectCode::Rejected, false, std::nullopt);
                }
                return;
            }
            case PeerState::Stage::AwaitingWelcome:
                if (state->secure ? state->secure->ReadWelcome(bytes) : UdpWire::IsWelcome(bytes)) {
                    SetStage(*state, PeerState::Stage::Connected);
                    PushPeerEvent(UdpEvent::Kind::Connected, state->handle);
                } else {
                    PushUnconnected(peer, bytes);
                    CloseLocal(peer, UdpWire::DisconnectCode::Closed, false,
                               UdpDisconnectReason::ConnectionFailed);
                }
                return;
            case PeerState::Stage::Connecting:
            case PeerState::Stage::Requested:
                PushUnconnected(peer, bytes);
                return;
            case PeerState::Stage::Connected: {
                std::vector<uint8_t> opened;
                if (state->secure) {
                    switch (state->secure->Open(bytes, opened)) {
                        case UdpSecureChannel::OpenResult::Opened:
                            break;
                        case UdpSecureChannel::OpenResult::Forged:
                            ++forgedPackets;
                            return;
                        case UdpSecureChannel::OpenResult::Replayed:
                            ++replayedPackets;
                            return;
                    }
                    bytes = opened;
                }
                if (bytes.size() > maxMessageSize) return;  // ENet's limit leaves room for the seal
                size_t cost = bytes.size() + UdpWire::QueuedEventOverhead;
                size_t queued = state->handle->queuedReceiveBytes += cost;
                if (queued > maxQueuedReceiveBytes) {
                    PushError("Peer " + state->handle->EndPoint() + " disconnected: more than " +
                              std::to_string(maxQueuedReceiveBytes) + " received bytes waited to be read.");
                    state->handle->queuedReceiveBytes -= cost;
                    CloseLocal(peer, UdpWire::DisconnectCode::Overloaded, false,
                               UdpDisconnectReason::ReceiveQueueFull);
                    return;
                }
                UdpEvent e;
                e.kind = UdpEvent::Kind::Receive;
                e.peer = state->handle;
                e.arrival = std::chrono::steady_clock::now();
                // An opened message is handed over as it is, without a second copy.
                if (state->secure)
                    e.data = std::move(opened);
                else
                    e.data.assign(bytes.begin(), bytes.end());
                Push(std::move(e));
                return;
            }
        }
    }

    ENetPeer* Find(uint64_t peerId) {
        auto it = byId.find(peerId);
        return it == byId.end() ? nullptr : it->second;
    }

    void Execute(Command& c) {
        switch (c.kind) {
            case Command::Kind::Connect: {
                ENetAddress address{};
                if (enet_address_set_host(&address, c.host.c_str()) != 0) {
                    PushDisconnected(c.peer, UdpDisconnectReason::ConnectionFailed);
                    return;
                }
                address.port = static_cast<enet_uint16>(c.port);
                FitPeerWindow();
                ENetPeer* peer = enet_host_connect(host, &address, UdpWire::ChannelCount, 0);
                if (!peer) {
                    PushError("No free peer slot to connect to " + c.host + ":" + std::to_string(c.port) +
                              ".");
                    PushDisconnected(c.peer, UdpDisconnectReason::ConnectionFailed);
                    return;
                }
                auto* state = new PeerState{
                    c.peer, PeerState::Stage::Connecting, enet_time_get(), std::move(c.key), true, 0, {}};
                if (c.serverKey) state->secure = UdpSecureChannel::ForClient(*c.serverKey);
                peer->data = state;
                byId[c.peer->Id()] = peer;
                ApplyPeerSettings(peer);
                return;
            }
            case Command::Kind::Send: {
                ENetPeer* peer = Find(c.peerId);
                auto* state = peer ? static_cast<PeerState*>(peer->data) : nullptr;
                if (state && state->stage == PeerState::Stage::Connected)
                    SendMessage(peer, *state, std::span<const uint8_t>(batchBytes).subspan(c.offset, c.size));
                return;
            }
            case Command::Kind::Disconnect:
                if (ENetPeer* peer = Find(c.peerId))
                    CloseLocal(peer, UdpWire::DisconnectCode::Closed, true,
                               UdpDisconnectReason::DisconnectPeerCalled);
                return;
            case Command::Kind::DisconnectAll: {
                std::vector<ENetPeer*> all;
                for (auto& [id, peer] : byId) all.push_back(peer);
                for (ENetPeer* peer : all)
                    CloseLocal(peer, UdpWire::DisconnectCode::Closed, true,
                               UdpDisconnectReason::DisconnectPeerCalled);
                return;
            }
            case Command::Kind::Accept: {
                ENetPeer* peer = Find(c.peerId);
                auto* state = peer ? static_cast<PeerState*>(peer->data) : nullptr;
                if (!state || state->stage != PeerState::Stage::Requested) return;
                SendPacket(peer, std::make_unique<std::vector<uint8_t>>(
                                     state->secure ? state->secure->Welcome()
                                                   : std::vector<uint8_t>(1, UdpWire::WelcomeTag)));
                SetStage(*state, PeerState::Stage::Connected);
                PushPeerEvent(UdpEvent::Kind::Connected, state->handle);
                return;
            }
            case Command::Kind::Reject: {
                ENetPeer* peer = Find(c.peerId);
                auto* state = peer ? static_cast<PeerState*>(peer->data) : nullptr;
                if (state && state->stage != PeerState::Stage::Connected)
                    CloseLocal(peer, UdpWire::DisconnectCode::Rejected, false, std::nullopt);
                return;
            }
        }
    }

    void Housekeeping() {
        enet_uint32 now = enet_time_get();
        if (now - lastHousekeeping >= static_cast<enet_uint32>(HousekeepingMillis)) {
            lastHousekeeping = now;
            // A handshake that does not finish within the disconnect time-out is given up.
            auto limit = static_cast<enet_uint32>(disconnectTimeout.load());
            std::vector<ENetPeer*> stale;
            const auto heardNow = UdpTransportPeer::Now();
            for (auto& [id, peer] : byId) {
                auto* state = static_cast<PeerState*>(peer->data);
                if (peer->lastReceiveTime != state->lastReceiveSeen) {
                    state->lastReceiveSeen = peer->lastReceiveTime;
                    state->handle->lastHeard.store(heardNow, std::memory_order_relaxed);
                }
                bool handshaking = state->stage == PeerState::Stage::AwaitingWelcome ||
                                   state->stage == PeerState::Stage::Pending ||
                                   state->stage == PeerState::Stage::Requested;
                if (handshaking && now - state->stageSince > limit) stale.push_back(peer);
            }
            for (ENetPeer* peer : stale) {
                bool outgoing = static_cast<PeerState*>(peer->data)->outgoing;
                CloseLocal(peer,
                           outgoing ? UdpWire::DisconnectCode::Closed : UdpWire::DisconnectCode::Rejected,
                           false, UdpDisconnectReason::Timeout);
            }
        }
        auto interval = static_cast<enet_uint32>(std::max(1, pingInterval.load()));
        if (now - lastLatencyCheck >= interval) {
            lastLatencyCheck = now;
            for (auto& [id, peer] : byId) {
                auto* state = static_cast<PeerState*>(peer->data);
                if (state->stage != PeerState::Stage::Connected ||
                    peer->roundTripTime == state->lastRoundTrip)
                    continue;
                state->lastRoundTrip = peer->roundTripTime;
                UdpEvent e;
                e.kind = UdpEvent::Kind::Latency;
                e.peer = state->handle;
                e.latency = static_cast<int>(peer->roundTripTime / 2);
                Push(std::move(e));
            }
        }
    }
};

// One of the threads client hosts share: it sleeps on all its hosts' sockets and wake-ups at once
// (epoll), turns each host that has something, and each of the others when it is due (DueAt).
struct UdpTransportManager::Impl::SharedThread {
    SharedThread() : epoll(epoll_create1(EPOLL_CLOEXEC)) {
        if (epoll < 0)
            throw std::runtime_error(std::string("UDP shared host thread: ") + std::strerror(errno));
        Watch(wake.Fd(), 0);
        thread = std::thread([this] {
            pthread_setname_np(pthread_self(), "udp-clients");
            Run();
        });
    }

    void Add(Impl& host) {
        {
            std::lock_guard lock(mutex);
            try {
                Watch(host.host->socket, host.sharedMember);
                Watch(host.wake.Fd(), host.sharedMember | WakeBit);
            } catch (...) {
                epoll_ctl(epoll, EPOLL_CTL_DEL, host.host->socket, nullptr);
                throw;
            }
            members.emplace(host.sharedMember, &host);
            host.quiet = false;
            host.sharedDue = {};
            Schedule(host, std::chrono::steady_clock::now());
        }
        ++count;
        wake.Notify();  // its first turn, and a wait that counts its update time
    }

    // When it returns, this thread turns the host no more.
    void Remove(Impl& host) {
        std::lock_guard lock(mutex);                        // not while the thread turns a host
        if (members.erase(host.sharedMember) == 0) return;  // it failed and was let go already
        Unwatch(host);
    }

    void Watch(int fd, uint64_t tag) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = tag;
        if (epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) != 0)
            throw std::runtime_error(std::string("UDP shared host thread: ") + std::strerror(errno));
    }

    void Unwatch(Impl& host) {
        schedule.erase({host.sharedDue, host.sharedMember});
        epoll_ctl(epoll, EPOLL_CTL_DEL, host.host->socket, nullptr);
        epoll_ctl(epoll, EPOLL_CTL_DEL, host.wake.Fd(), nullptr);
        --count;
    }

    // A quiet host is turned with its housekeeping (every HousekeepingMillis), the others every
    // update time.
    static auto DueAt(const Impl& host) {
        const int wait = host.quiet ? std::max(HousekeepingMillis, host.updateTime.load())
                                    : std::max(1, host.updateTime.load());
        return host.lastTurn + std::chrono::milliseconds(wait);
    }

    // Mutex held: the host's place in the schedule after a turn (or on joining, due at once).
    void Schedule(Impl& host, std::chrono::steady_clock::time_point due) {
        schedule.erase({host.sharedDue, host.sharedMember});
        host.sharedDue = due;
        schedule.insert({due, host.sharedMember});
    }

    // Mutex held: a host whose turn failed is turned no more; it is let go after the round.
    void Drop(Impl& host, std::vector<uint64_t>& failed) {
        schedule.erase({host.sharedDue, host.sharedMember});
        host.sharedDue = {};
        failed.push_back(host.sharedMember);
    }

    void Run() {
        constexpr int MaxEvents = 256;
        epoll_event events[MaxEvents];
        std::unordered_map<uint64_t, bool> ready;  // a member, and whether its wake-up was signalled
        std::vector<uint64_t> failed;
        int timeout = 0;
        for (;;) {
            const int n = epoll_wait(epoll, events, MaxEvents, timeout);
            std::lock_guard lock(mutex);
            ready.clear();
            failed.clear();
            for (int i = 0; i < n; ++i) {
                const uint64_t tag = events[i].data.u64;
                if (tag == 0)
                    wake.Clear();
                else
                    ready[tag & ~WakeBit] |= (tag & WakeBit) != 0;
            }
            // A host that left between the wait and the lock is no member any more.
            for (const auto& [member, woken] : ready) {
                auto it = members.find(member);
                if (it == members.end()) continue;
                if (it->second->Turn(woken))
                    Schedule(*it->second, DueAt(*it->second));
                else
                    Drop(*it->second, failed);
            }
            // Only the hosts due are looked at: the schedule is in the order of their due times.
            const auto now = std::chrono::steady_clock::now();
            while (!schedule.empty() && schedule.begin()->first <= now) {
                Impl& host = *members.at(schedule.begin()->second);
                if (host.Turn(false))
                    Schedule(host, std::max(DueAt(host), now + std::chrono::microseconds(1)));
                else
                    Drop(host, failed);
            }
            const auto next = schedule.empty() ? now + std::chrono::seconds(1) : schedule.begin()->first;
            // A host that cannot go on is let go: its owner hears why, and its ends are told.
            for (uint64_t member : failed)
                if (auto it = members.find(member); it != members.end()) {
                    Impl* host = it->second;
                    members.erase(it);
                    Unwatch(*host);
                    host->Shutdown();
                }
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
        }
    }

    static constexpr uint64_t WakeBit = uint64_t(1) << 63;
    int epoll;
    WakeSignal wake;  // a host joined
    std::mutex mutex;
    std::unordered_map<uint64_t, Impl*> members;
    std::set<std::pair<std::chrono::steady_clock::time_point, uint64_t>> schedule;  // due, member
    std::atomic<size_t> count{0};
    std::thread thread;
};

// The process's shared threads. Never destroyed: a manager that outlives the statics can still
// leave, and the threads sleep until the process ends.
struct UdpTransportManager::Impl::SharedThreads {
    static SharedThreads& Instance() {
        static auto* threads = new SharedThreads();
        return *threads;
    }

    // The thread with the fewest hosts, after starting threads up to `wanted`.
    SharedThread& Least(size_t wanted) {
        std::lock_guard lock(mutex);
        while (threads.size() < wanted) threads.push_back(std::make_unique<SharedThread>());
        return **std::min_element(threads.begin(), threads.end(), [](const auto& a, const auto& b) {
            return a->count.load() < b->count.load();
        });
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<SharedThread>> threads;
    std::atomic<uint64_t> members{0};
};

void UdpTransportManager::Impl::JoinShared() {
    auto& shared = SharedThreads::Instance();
    sharedMember = ++shared.members;
    sharedThread = &shared.Least(sharedClientThreads.load());
    sharedThread->Add(*this);
}

void UdpTransportManager::Impl::LeaveShared() {
    sharedThread->Remove(*this);
}

void UdpTransportManager::ShareClientThreads(size_t threads) {
    sharedClientThreads = std::min<size_t>(threads, 64);
}

UdpTransportManager::UdpTransportManager(IUdpTransportListener& listener)
    : listener(listener), impl(std::make_unique<Impl>()), alive(std::make_shared<char>(0)) {}

UdpTransportManager::~UdpTransportManager() {
    Stop();
}

void UdpTransportManager::SetUpdateTime(int ms) {
    impl->updateTime = ms;
    for (auto& more : moreHosts) more->updateTime = ms;
}
void UdpTransportManager::SetPingInterval(int ms) {
    impl->pingInterval = ms;
    for (auto& more : moreHosts) more->pingInterval = ms;
}
void UdpTransportManager::SetDisconnectTimeout(int ms) {
    impl->disconnectTimeout = ms;
    for (auto& more : moreHosts) more->disconnectTimeout = ms;
}
int UdpTransportManager::UpdateTime() const {
    return impl->updateTime;
}
int UdpTransportManager::PingInterval() const {
    return impl->pingInterval;
}
int UdpTransportManager::DisconnectTimeout() const {
    return impl->disconnectTimeout;
}
void UdpTransportManager::SetMaxQueuedReceiveBytes(size_t bytes) {
    if (!running) impl->maxQueuedReceiveBytes = bytes;
}
void UdpTransportManager::SetMaxMessageSize(size_t bytes) {
    if (!running) impl->maxMessageSize = bytes;
}
void UdpTransportManager::SetServerKeyPair(std::optional<UdpKeyPair> keys) {
    if (!running) impl->serverKeys = std::move(keys);
}
void UdpTransportManager::SetLoopbackOnly(bool loopbackOnly) {
    if (!running) impl->loopbackOnly = loopbackOnly;
}
bool UdpTransportManager::SetLocalAddress(const std::string& ipv4) {
    ENetAddress address{};
    if (running || enet_address_set_host_ip(&address, ipv4.c_str()) != 0) return false;
    impl->localAddress = address;
    return true;
}
UdpTransportManager::Drops UdpTransportManager::DroppedPackets() const {
    Drops drops{impl->forgedPackets.load(), impl->replayedPackets.load(), impl->refusedHandshakes.load()};
    for (const auto& more : moreHosts) {
        drops.forged += more->forgedPackets.load();
        drops.replayed += more->replayedPackets.load();
        drops.refusedHandshakes += more->refusedHandshakes.load();
    }
    return drops;
}

namespace {

// A host whose socket shares its port with the other hosts': SO_REUSEPORT is set before the bind,
// so ENet's socket is made unbound and bound here.
ENetHost* OpenSharedHost(const ENetAddress& address, size_t peers) {
    ENetHost* host = enet_host_create(nullptr, peers, UdpWire::ChannelCount, 0, 0);
    if (!host) return nullptr;
    int on = 1;
    if (setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
        enet_socket_bind(host->socket, &address) != 0) {
        enet_host_destroy(host);
        return nullptr;
    }
    host->address = address;
    return host;
}

// ENet asks 256 KiB for each of a socket's buffers, enough for a client. A server's peers answer one
// of its turns (a ping, a deal to every table) within the same moment, and what does not fit in the
// receive buffer is dropped by the kernel: each drop costs its peer a resend after ENet's time-out,
// and a run of them the connection. So a server's socket has room for two datagrams of every peer it
// may hold. Returns the receive bytes the kernel granted and those asked: it caps them at
// net.core.rmem_max unless the process may pass the cap (CAP_NET_ADMIN).
std::pair<int, int> SizeServerBuffers(ENetHost* host, size_t peers) {
    constexpr size_t PerPeer = 2048, Most = 8 << 20;
    const int wanted = static_cast<int>(std::min(peers * PerPeer, Most));
    if (wanted <= ENET_HOST_RECEIVE_BUFFER_SIZE) return {wanted, wanted};
    for (auto [forced, capped] : {std::pair{SO_RCVBUFFORCE, SO_RCVBUF}, std::pair{SO_SNDBUFFORCE, SO_SNDBUF}})
        if (setsockopt(host->socket, SOL_SOCKET, forced, &wanted, sizeof wanted) != 0)
            setsockopt(host->socket, SOL_SOCKET, capped, &wanted, sizeof wanted);
    int granted = 0;
    socklen_t size = sizeof granted;
    if (getsockopt(host->socket, SOL_SOCKET, SO_RCVBUF, &granted, &size) != 0) return {wanted, wanted};
    return {granted / 2, wanted};  // Linux reports twice what it was asked, the rest its bookkeeping
}

}  // namespace

void UdpTransportManager::SetHostCount(size_t count) {
    if (!running) hostCount = std::clamp<size_t>(count, 1, 64);
}
size_t UdpTransportManager::HostCount() const {
    return hostCount;
}

UdpTransportManager::Impl& UdpTransportManager::HostOf(const UdpTransportPeer& peer) const {
    return peer.host == 0 || peer.host > moreHosts.size() ? *impl : *moreHosts[peer.host - 1];
}

bool UdpTransportManager::Start(int port, size_t maxPeers) {
    if (running) return true;
    if (port < 0 || port > 65535) {
        WirefoldDebug::LogError(LogCategory, "Cannot open UDP port " + std::to_string(port) + ".");
        return false;
    }
    InitializeEnet();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    if (impl->loopbackOnly) enet_address_set_host_ip(&address, "127.0.0.1");
    if (impl->localAddress) address.host = impl->localAddress->host;
    address.port = static_cast<enet_uint16>(port);
    size_t peers = std::clamp<size_t>(maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    const bool shared = hostCount > 1;
    std::vector<ENetHost*> opened;
    for (size_t i = 0; i < hostCount; ++i) {
        ENetHost* host = shared ? OpenSharedHost(address, peers)
                                : enet_host_create(&address, peers, UdpWire::ChannelCount, 0, 0);
        ENetAddress bound{};
        if (host && enet_socket_get_address(host->socket, &bound) == 0) host->address.port = bound.port;
        if (!host) {
            for (ENetHost* h : opened) enet_host_destroy(h);
            WirefoldDebug::LogError(LogCategory, "Cannot open UDP port " + std::to_string(port) + ".");
            return false;
        }
        address.port = host->address.port;  // a free port once chosen is every host's
        opened.push_back(host);
    }
    if (const auto [granted, wanted] = SizeServerBuffers(opened[0], peers); granted < wanted)
        WirefoldDebug::LogWarning(
            LogCategory, "The receive buffer of UDP port " + std::to_string(address.port) + " is " +
                             std::to_string(granted / 1024) + " KiB of the " + std::to_string(wanted / 1024) +
                             " KiB asked (net.core.rmem_max): a burst from many peers "
                             "at once may be dropped and resent.");
    for (size_t i = 1; i < opened.size(); ++i) SizeServerBuffers(opened[i], peers);
    for (size_t i = 1; i < opened.size(); ++i) {
        auto more = std::make_unique<Impl>();
        more->updateTime = impl->updateTime.load();
        more->pingInterval = impl->pingInterval.load();
        more->disconnectTimeout = impl->disconnectTimeout.load();
        more->maxQueuedReceiveBytes = impl->maxQueuedReceiveBytes;
        more->maxMessageSize = impl->maxMessageSize;
        more->serverKeys = impl->serverKeys;
        more->peerIds = &impl->nextPeerId;
        more->index = i;
        moreHosts.push_back(std::move(more));
    }
    impl->onSharedThread = hostCount == 1 && peers <= Impl::CrowdedPeers && sharedClientThreads.load() > 0;
    impl->Launch(opened[0]);
    for (size_t i = 1; i < opened.size(); ++i) moreHosts[i - 1]->Launch(opened[i]);
    running = true;
    return true;
}

void UdpTransportManager::Stop() {
    if (!running) return;
    running = false;
    impl->Close();
    for (auto& more : moreHosts) more->Close();
    moreHosts.clear();
    for (auto& peer : connected) peer->connected = false;
    connected.clear();
    impl->pending.clear();
}

int UdpTransportManager::LocalPort() const {
    return running ? impl->host->address.port : 0;
}

std::shared_ptr<UdpTransportPeer> UdpTransportManager::Connect(const std::string& host, int port,
                                                               const std::string& key,
                                                               std::optional<X25519Key> serverPublicKey) {
    if (host.empty()) throw std::invalid_argument("Cannot connect: no host name or address.");
    if (port < 1 || port > 65535)
        throw std::invalid_argument("Cannot connect: port " + std::to_string(port) + " is outside 1..65535.");
    if (key.size() > UdpWire::MaxKeyLength)
        throw std::invalid_argument("Cannot connect: the connection key is too long.");
    if (!running) throw std::logic_error("The UDP transport must be started before it connects.");
    auto peer = std::make_shared<UdpTransportPeer>(++impl->nextPeerId, host, port);
    Command c;
    c.kind = Command::Kind::Connect;
    c.peer = peer;
    c.host = host;
    c.port = port;
    c.key = key;
    c.serverKey = serverPublicKey;
    impl->Post(std::move(c));
    return peer;
}

bool UdpTransportManager::Send(UdpTransportPeer& peer, std::span<const uint8_t> message) {
    if (message.size() > impl->maxMessageSize) {
        WirefoldDebug::LogError(LogCategory, "Message of " + std::to_string(message.size()) +
                                                 " bytes not sent: a message holds at most " +
                                                 std::to_string(impl->maxMessageSize) + " bytes.");
        return false;
    }
    if (!running || !peer.connected) return false;
    Impl& host = HostOf(peer);
    if (!host.TrySendNow(peer.Id(), message)) host.PostSend(peer.Id(), message);
    return true;
}

void UdpTransportManager::SendToAll(std::span<const uint8_t> message) {
    for (auto& peer : connected) Send(*peer, message);
}

void UdpTransportManager::Disconnect(UdpTransportPeer& peer) {
    if (!running) return;
    peer.connected = false;
    connected.erase(
        std::remove_if(connected.begin(), connected.end(), [&](const auto& p) { return p.get() == &peer; }),
        connected.end());
    Command c;
    c.kind = Command::Kind::Disconnect;
    c.peerId = peer.Id();
    HostOf(peer).Post(std::move(c));
}

void UdpTransportManager::DisconnectAll() {
    if (!running) return;
    for (auto& peer : connected) peer->connected = false;
    connected.clear();
    Command c;
    c.kind = Command::Kind::DisconnectAll;
    impl->Post(std::move(c));
    for (auto& more : moreHosts) {
        Command all;
        all.kind = Command::Kind::DisconnectAll;
        more->Post(std::move(all));
    }
}

void UdpTransportManager::Answer(const std::shared_ptr<UdpTransportPeer>& peer, bool accept) {
    if (!running) return;
    Command c;
    c.kind = accept ? Command::Kind::Accept : Command::Kind::Reject;
    c.peerId = peer->Id();
    HostOf(*peer).Post(std::move(c));
}

size_t UdpTransportManager::QueuedEvents() const {
    auto incoming = [](Impl& host) {
        std::lock_guard lock(host.eventMutex);
        return host.incoming.size();
    };
    size_t queued = impl->pending.size() + incoming(*impl);
    for (const auto& more : moreHosts) queued += incoming(*more);
    return queued;
}

namespace {
thread_local std::optional<std::chrono::steady_clock::time_point> deliveringArrival;
}  // namespace

std::optional<std::chrono::steady_clock::time_point> UdpTransportManager::DeliveringArrival() {
    return deliveringArrival;
}

namespace {

// Appends the hosts' events merged by arrival. Without it a frame would answer every end of the
// first host before any of the next, and an end's wait for its answer would depend on the host it
// happens to be on. Each list keeps its own order (a peer's events are all on one host); an event
// with no arrival of its own counts as arriving with the one before it.
void MergeByArrival(std::vector<std::vector<UdpEvent>>& lists, std::deque<UdpEvent>& into) {
    using Time = std::chrono::steady_clock::time_point;
    size_t filled = 0;
    std::vector<UdpEvent>* only = nullptr;
    for (auto& list : lists)
        if (!list.empty()) {
            ++filled;
            only = &list;
        }
    if (filled == 1) {
        for (UdpEvent& e : *only) into.push_back(std::move(e));
        only->clear();
        return;
    }
    if (filled == 0) return;
    struct Cursor {
        size_t next = 0;
        Time key{};
    };
    std::vector<Cursor> cursors(lists.size());
    for (;;) {
        size_t best = lists.size();
        Time bestKey{};
        for (size_t i = 0; i < lists.size(); ++i) {
            if (cursors[i].next == lists[i].size()) continue;
            const Time arrival = lists[i][cursors[i].next].arrival;
            const Time key = arrival == Time{} ? cursors[i].key : arrival;
            if (best == lists.size() || key < bestKey) {
                best = i;
                bestKey = key;
            }
        }
        if (best == lists.size()) break;
        cursors[best].key = bestKey;
        into.push_back(std::move(lists[best][cursors[best].next++]));
    }
    for (auto& list : lists) list.clear();
}

}  // namespace

size_t UdpTransportManager::Poll(size_t maxMessagesPerPeer) {
    Impl& state = *impl;
    // Each host's events in their order; one peer's are all on its own host.
    auto take = [](Impl& host, std::vector<UdpEvent>& into) {
        if (!host.hasIncoming.load(std::memory_order_acquire)) return;
        std::lock_guard lock(host.eventMutex);
        into.swap(host.incoming);  // both lists keep their room
        host.hasIncoming.store(false, std::memory_order_relaxed);
    };
    auto& lists = state.takenByHost;
    lists.resize(1 + moreHosts.size());
    take(state, lists[0]);
    for (size_t i = 0; i < moreHosts.size(); ++i) take(*moreHosts[i], lists[i + 1]);
    MergeByArrival(lists, state.pending);
    // A process of many clients polls each of them every frame, mostly for nothing: that poll ends
    // here, before the handle below (an atomic count up and down).
    if (state.pending.empty()) return 0;
    std::weak_ptr<char> stillAlive = alive;
    // Only what is queued now: a handler that keeps the peer busy cannot keep this loop going. A peer
    // past its budget has the rest of its events held back, in their order, for the next poll.
    size_t count = state.pending.size();
    // No peer can pass its budget when no more events than it are looked at: then nothing is counted
    // (the counts allocate per peer and poll).
    const bool budgeted =
        maxMessagesPerPeer != std::numeric_limits<size_t>::max() && count > maxMessagesPerPeer;
    std::unordered_map<uint64_t, size_t> taken;
    std::unordered_set<uint64_t> over;
    std::vector<UdpEvent> held;
    size_t delivered = 0;
    for (size_t looked = 0; looked < count && !state.pending.empty(); ++looked) {
        UdpEvent e = std::move(state.pending.front());
        state.pending.pop_front();
        if (budgeted && e.peer) {
            uint64_t id = e.peer->Id();
            bool hold = over.count(id) != 0;
            if (!hold && e.kind == UdpEvent::Kind::Receive && ++taken[id] > maxMessagesPerPeer) {
                over.insert(id);
                hold = true;
            }
            if (hold) {
                held.push_back(std::move(e));
                continue;
            }
        }
        ++delivered;
        switch (e.kind) {
            case UdpEvent::Kind::Connected:
                e.peer->connected = true;
                connected.push_back(e.peer);
                listener.OnPeerConnected(e.peer);
                break;
            case UdpEvent::Kind::Disconnected:
                e.peer->connected = false;
                connected.erase(std::remove(connected.begin(), connected.end(), e.peer), connected.end());
                listener.OnPeerDisconnected(e.peer, e.reason);
                break;
            case UdpEvent::Kind::Receive:
                e.peer->queuedReceiveBytes -= e.data.size() + UdpWire::QueuedEventOverhead;
                {
                    struct Delivering {
                        explicit Delivering(std::chrono::steady_clock::time_point at) {
                            deliveringArrival = at;
                        }
                        ~Delivering() { deliveringArrival.reset(); }
                    } delivering(e.arrival);
                    listener.OnNetworkReceive(e.peer, e.data);
                    break;
                }
            case UdpEvent::Kind::Unconnected:
                listener.OnNetworkReceiveUnconnected(e.text, e.data, UdpUnconnectedMessageType::BasicMessage);
                break;
            case UdpEvent::Kind::NetworkError:
                listener.OnNetworkError(e.text, e.detail);
                break;
            case UdpEvent::Kind::Latency:
                listener.OnNetworkLatencyUpdate(e.peer, e.latency);
                break;
            case UdpEvent::Kind::Request: {
                UdpConnectionRequest request(*this, e.peer, std::move(e.text));
                listener.OnConnectionRequest(request);
                break;
            }
            case UdpEvent::Kind::Error:
                if (errorLines.Take()) WirefoldDebug::LogError(LogCategory, errorLines.WithUnwritten(e.text));
                break;
        }
        if (stillAlive.expired()) return delivered;
    }
    state.pending.insert(state.pending.begin(), std::make_move_iterator(held.begin()),
                         std::make_move_iterator(held.end()));
    return delivered;
}

}  // namespace oudiro
