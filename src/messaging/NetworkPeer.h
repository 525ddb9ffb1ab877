#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "encoding/SignalWriter.h"
#include "engine/Event.h"
#include "messaging/INetworkPeerAdapter.h"

namespace oudiro {

// One connection on a server, reached through its transport's peer adapter. Game and chat peers
// derive from it; the transport servers make them with their parameterless constructor and hold
// them by shared_ptr, as do the scopes the peer is in.
class NetworkPeer {
public:
    // After a disconnect message or a redirect the client is expected to close the connection;
    // if it has not done so after this long, the server closes it itself.
    static constexpr float DisconnectGraceSeconds = 3.0f;
    // Warning and error lines that a peer's signals may cause in a burst; past it they go unlogged
    // until the budget refills, one line every ProblemLineRefillSeconds of engine time.
    static constexpr float ProblemLineBurst = 20.0f;
    static constexpr float ProblemLineRefillSeconds = 5.0f;

    NetworkPeer();
    virtual ~NetworkPeer();
    NetworkPeer(const NetworkPeer&) = delete;
    NetworkPeer& operator=(const NetworkPeer&) = delete;

    // Keeps the adapter and takes the engine time now as the connection time.
    void SetAdapter(std::unique_ptr<INetworkPeerAdapter> peerAdapter);
    INetworkPeerAdapter* Adapter() const { return adapter.get(); }

    bool IsDestroyed() const { return isDestroyed; }
    float ConnectTime() const { return connectTime; }
    // The adapter's text of the remote address; empty without an adapter.
    std::string ipAddress() const;
    // Engine time now minus connectTime.
    float ConnectionDuration() const;

    void SendSignal(const SignalWriter& signal);
    void TrySendPing();

    // Sends the system signal 93 with the reason (only while the adapter reports the connection up),
    // then ForceDisconnect(false); the connection is closed after DisconnectGraceSeconds at the latest.
    void DisconnectWithMessage(uint8_t disconnectMsgIdentifier);
    // Sends the system signal 94 with the new address, then as DisconnectWithMessage.
    void Redirect(const std::string& hostname, int32_t port);
    // Once per peer: marks it destroyed, raises OnDisconnect (every scope drops the peer), drops the
    // handlers, and with closeConnection closes a still-connected adapter.
    void ForceDisconnect(bool closeConnection);

    // Raised once, when the peer is force-disconnected.
    Event<NetworkPeer&> OnDisconnect;

    // Whether the problem lines of this peer's next signal are written (the budget holds a line).
    bool MayLogProblems();
    // Takes lines from the budget; true when this empties it (the moment to say that lines stop).
    bool ChargeProblemLines(int lines);

private:
    template <class>
    friend class NetworkServer;

    void StartCloseGrace();
    // The transport reported the connection closed: nothing is left to close.
    void TransportClosed();

    struct CloseTimer;
    std::unique_ptr<INetworkPeerAdapter> adapter;
    std::unique_ptr<CloseTimer> closeTimer;
    float connectTime = 0;
    float problemLineBudget = ProblemLineBurst;
    float problemLinesCountedAt = 0;
    bool problemLinesMuted = false;
    bool isDestroyed = false;
    bool disconnectRaised = false;
    bool transportClosed = false;
};

}  // namespace oudiro
