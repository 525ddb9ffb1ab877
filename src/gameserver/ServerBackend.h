#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "engine/Event.h"
#include "gameserver/ServerProfile.h"

namespace oudiro {

// The backend's entry of one game server.
struct ServerEndpoint {
    std::string url;
    std::string ipAddress;
    std::int32_t port = 0;
    std::string appName;
    std::string version;
    bool isDefault = false;
};

enum class CacheUpdateState : std::int32_t { NoChange = 0, Loaded = 1, UpdatedToLatest = 2 };

// What the game server asks of the backend, over the request layer. Every completion arrives on
// the main thread through the request layer's per-frame pump.
class ServerBackend {
public:
    ServerBackend(APIRequestProvider& provider, std::string adminToken);

    APIRequestProvider& provider;
    const std::string& AdminToken() const { return adminToken; }

    // The user behind a player's token (the backend's current-user answer), then that user's profile
    // read with the same token. The callback gets the profile only when the token's user is
    // `claimedUserID`; a token of another user, or any failure, gives null. When `wanted` says no
    // between the two requests, the profile is not asked for and the callback does not run.
    std::shared_ptr<BaseAPIRequest> AuthenticatePlayer(std::int32_t claimedUserID, const std::string& token,
                                                       std::function<void(std::shared_ptr<Profile>)> done,
                                                       std::function<bool()> wanted = nullptr);

    // A profile read with no optional field groups, with the administrators' token.
    std::shared_ptr<BaseAPIRequest> GetProfile(std::int32_t userID, std::function<void(bool success)> done);

    // The game-server list (administrators' token); fetched once, then kept.
    void FetchGameServers(std::function<void()> done);
    bool IsFetchingGameServers() const { return fetchingGameServers; }
    const std::optional<std::vector<ServerEndpoint>>& AllGameServers() const { return gameServers; }
    // With currentAppOnly only entries of this application count; the entry of `version`, or the
    // default one when no entry has that version (or no version is given); none when none matches.
    std::optional<ServerEndpoint> GetServerEndpoint(bool currentAppOnly, const std::string& version) const;

    // The venue collection; its text is kept (the matchmaker reads it when it lands).
    void FetchVenues(std::function<void()> done);
    bool IsFetchingVenues() const { return fetchingVenues; }
    bool HasVenues() const { return venuesText.has_value(); }

    // The backend constants; their hash is the consistent hash of the response text.
    void FetchConstants();
    std::int32_t constantsHash = 0;
    Event<CacheUpdateState> OnConstantsUpdated;

private:
    std::string adminToken;
    bool fetchingGameServers = false;
    bool fetchingVenues = false;
    bool constantsLoaded = false;
    bool fetchingConstants = false;
    std::optional<std::vector<ServerEndpoint>> gameServers;
    std::optional<std::string> venuesText;
};

}  // namespace oudiro
