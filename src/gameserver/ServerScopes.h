#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "gameserver/AuthProtocol.h"
#include "gameserver/ServerBackend.h"

namespace oudiro {

class IFeltboxServer;

// The server's default scope: every new peer lands here and proves its version and backend token.
// A player whose token belongs to the claimed user is put into the command scope, sent the server
// time and handed to the matchmaker (on a match server: redirected to the matchmaker's address).
class ServerAuthScope : public ServerAuthScope_Abstract {
public:
    // A connection still here this long after it came is closed: an idle peer holds no slot.
    static constexpr float AuthenticationTimeoutSeconds = 20.0f;

    explicit ServerAuthScope(IFeltboxServer& server);

    IFeltboxServer& feltboxServer;

    void Authenticate(std::int32_t userID, std::string cloudToken, std::string appVersion) override;
    void AuthenticateAdminDashboard(std::string cloudToken) override;

    // Whether a token may be sent to the backend at all: 1 to 512 printable ASCII characters without
    // blanks (it goes into a request header).
    static bool IsWellFormedToken(const std::string& token);

protected:
    void OnPeerEntered(const PeerPtr& peer) override;

private:
    void Finish(const PeerPtr& peer, std::shared_ptr<Profile> profile);
    void CloseLateConnections();
    ScopedSubscription sweep;
};

// Every authenticated player is in it: client and server compare the hash of the backend constants
// and the one holding older ones fetches them again. A client's other hash costs the backend at most
// one fetch every SharedFetchSeconds, shared by every client that asks meanwhile, and one peer's
// reports count only up to MaxReportsPerWindow a window.
class ServerCommandScope : public ServerCommandScope_Abstract {
public:
    static constexpr float SharedFetchSeconds = 10;
    static constexpr float RateWindowSeconds = 10;
    static constexpr std::int32_t MaxReportsPerWindow = 4;

    explicit ServerCommandScope(ServerBackend& backend);

    ServerBackend& cloud;

protected:
    void OnPeerEntered(const PeerPtr& peer) override;
    void OnPeerExited(const PeerPtr& peer) override;
    void OnVerifyConstantsHash(std::int32_t constantsHash) override;

private:
    void OnConstantsUpdated(ServerBackend::CacheUpdateState state);
    struct Budget {
        float windowStart = -1e9f;
        std::int32_t reports = 0;
    };
    std::unordered_map<const FeltboxPeer*, Budget> budgets;
    float lastAskedFetch = -1e9f;
    ScopedSubscription constantsSub;
};

// A scope half that sends nothing of its own.
class NoSignals : public IScopeSender {};

}  // namespace oudiro
