#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/account/GameServers.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/records/AccountRecords.h"

namespace oudiro {

// What the game server asks of the backend, through the game's cloud service root composed for
// the server (its account service signed in locally with the administrators' token). Every
// completion arrives on the main thread through the request layer's per-frame pump.
class ServerBackend {
public:
    using CacheUpdateState = IExtrasService::CacheUpdateState;

    ServerBackend(TrixCloudService& root, std::string adminToken);

    TrixCloudService& cloud;
    APIRequestProvider& provider;
    const std::string& AdminToken() const { return adminToken; }

    // What the backend said of a player's token: the profile, or null with whether the backend
    // could not tell (no answer, or a failure of its own) rather than refused the token.
    struct PlayerCheck {
        std::shared_ptr<Profile> profile;
        bool backendFailed = false;
    };

    // The user the player's token itself belongs to, then that user's profile read with the same
    // token. The callback gets the profile only when the token's user is `claimedUserID`; a token of
    // another user, or a refusal, gives null; a backend that failed gives null marked as such. When
    // `wanted` says no between the two requests, the profile is not asked for and the callback does
    // not run.
    void AuthenticatePlayer(std::int32_t claimedUserID, const std::string& token,
                            std::function<void(PlayerCheck)> done, std::function<bool()> wanted = nullptr);

    // The token's own user's friend records, read with that user's token: the first MaxFriendsRead
    // of its friend list, as sorted user ids of the accepted friends and of every relation
    // (accepted, asked or asking). Null on any failure.
    static constexpr std::int32_t MaxFriendsRead = 500;
    struct FriendIDs {
        std::vector<std::int32_t> accepted;
        std::vector<std::int32_t> related;
    };
    std::shared_ptr<BaseAPIRequest> FetchFriendIDs(const std::string& userToken,
                                                   std::function<void(std::shared_ptr<FriendIDs>)> done);

    // A profile read with no optional field groups, with the administrators' token.
    std::shared_ptr<BaseAPIRequest> GetProfile(std::int32_t userID, std::function<void(bool success)> done);

    // The game-server list (administrators' account); fetched once, then kept.
    void FetchGameServers();
    bool IsFetchingGameServers() const { return gameServers && gameServers->AllGameServers().isFetching(); }
    GameServersService* GameServers() { return gameServers.get(); }
    std::optional<ServerEndpoint> GetServerEndpoint(bool currentAppOnly, const std::string& version) const;

    // The backend constants through the extras service; one fetch at a time however many ask.
    void FetchConstants();
    // The constants fetched now, then the versions table and an update check of the server's
    // cached objects (the root's update pass); skipped while a constants fetch is under way.
    void FetchConstantsThenCheckForUpdates();
    std::int32_t constantsHash() const;
    Event<CacheUpdateState>& OnConstantsUpdated();

private:
    std::string adminToken;
    std::unique_ptr<GameServersService> gameServers;
};

}  // namespace oudiro
