/*
 * Sends the game server's requests to the backend and reduces each answer to a small result for
 * the caller's callback. Player checks and friend lists are read with the player's own token,
 * while the plain profile read and the game-server list use the administrators' token. Answers
 * without a usable record reach the callback as null or false, so callers must test what they get.
 * Constants go through the extras service of the cloud root, and its fetching flag keeps
 * overlapping fetches out.
 */
#include "gameserver/ServerBackend.h"

#include <algorithm>

#include "cloud/CloudUrls.h"
#include "cloud/ItemPage.h"
#include "cloud/account/TrixProfile.h"
#include "cloud/records/SocialRecords.h"

namespace oudiro {

// Both references are taken from the root, so the root must outlive this object.
ServerBackend::ServerBackend(TrixCloudService& root, std::string token)
    : cloud(root), provider(root), adminToken(std::move(token)) {}

namespace {

// Of an answer that gave no record: only the backend's refusal says a token is wrong. No answer, a
// failure of its own, a refusal of the load (408, 429) or a success it could not have meant leave
// the token untold: a player told that his credentials are wrong would sign in again for a hiccup.
bool BackendFailed(const APIResponse& answer) {
    if (answer.isSuccess) return true;
    const std::int32_t status = answer.StatusCode;
    // A 401 or 404 gives false, so the token counts as refused; a 503, a 429 or a status below 400
    // gives true.
    return status < 400 || status >= 500 || status == 408 || status == 429;
}

}  // namespace

void ServerBackend::AuthenticatePlayer(std::int32_t claimedUserID, const std::string& token,
                                       std::function<void(PlayerCheck)> done, std::function<bool()> wanted) {
    // The callbacks capture the provider and not `this`, so a late answer touches only the
    // provider, which must still exist by then.
    APIRequestProvider* layer = &provider;
    cloud.AccountService()->CurrentUserRequest(token)->ContinueWith(
        [layer, claimedUserID, token, done, wanted](auto& who) {
            // `wanted` is empty by default, and calling an empty std::function throws, so it is
            // tested before it is called.
            if (wanted && !wanted()) return;
            std::shared_ptr<Account> user = who.isSuccess ? who.ReadSafe() : nullptr;
            if (!user) return done({nullptr, BackendFailed(who)});
            // A token of user 7 presented with a claim to be user 9 ends here: null with
            // backendFailed false, which callers read as a definite refusal.
            if (user->userID != claimedUserID) return done({});
            auto request =
                layer->Get<TrixProfile>(CloudUrls::ProfileByUserID(layer->CurrentApp, claimedUserID), token);
            request->ContinueWith([claimedUserID, done](TypedAPIResponse<TrixProfile>& answer) {
                std::shared_ptr<Profile> profile = answer.isSuccess ? answer.ReadSafe() : nullptr;
                if (!profile) return done({nullptr, BackendFailed(answer)});
                // The profile's own id is compared as well, so a record of some other user is
                // never handed on as the claimed one.
                if (profile->userID() != claimedUserID) return done({});
                done({std::move(profile)});
            });
        });
}

std::shared_ptr<BaseAPIRequest> ServerBackend::FetchFriendIDs(
    const std::string& userToken, std::function<void(std::shared_ptr<FriendIDs>)> done) {
    // The game's friend records, as its clients read them.
    auto request = provider.Get<ItemPage<LegacyFriend>>(CloudUrls::AccountFriendV2, userToken);
    request->AddPostfix("page_size", std::to_string(MaxFriendsRead));
    request->AddAppPostfix();
    request->ContinueWith([done](TypedAPIResponse<ItemPage<LegacyFriend>>& answer) {
        auto page = answer.isSuccess ? answer.ReadSafe() : nullptr;
        if (!page) return done(nullptr);
        auto ids = std::make_shared<FriendIDs>();
        for (const auto& f : page->items) {
            // The cap counts the ids kept, not the items read, so records skipped below use up
            // none of it, and a page longer than asked for is still cut at 500.
            if (ids->related.size() >= static_cast<std::size_t>(MaxFriendsRead)) break;
            if (f.userId() <= 0 || f.status() == FriendStatus::NotFriends) continue;
            ids->related.push_back(f.userId());
            // An accepted friend goes into both lists, so `accepted` is always a subset of
            // `related`.
            if (f.status() == FriendStatus::Accepted) ids->accepted.push_back(f.userId());
        }
        // The page may come in any order; both lists leave here ascending, with repeated ids kept.
        std::sort(ids->accepted.begin(), ids->accepted.end());
        std::sort(ids->related.begin(), ids->related.end());
        done(std::move(ids));
    });
    return request;
}

std::shared_ptr<BaseAPIRequest> ServerBackend::GetProfile(std::int32_t userID,
                                                          std::function<void(bool)> done) {
    auto request = provider.Get(CloudUrls::ProfileByUserID(provider.CurrentApp, userID), adminToken);
    // Only success or failure is passed on; the body of the profile is dropped.
    request->ContinueWith([done](const APIResponse& response) { done(response.isSuccess); });
    return request;
}

void ServerBackend::FetchGameServers() {
    // The service, once made, is kept for the life of this object, and later calls return here
    // without building another.
    if (gameServers) return;
    Account admin;
    admin.authToken = adminToken;
    // Its list starts fetching at once.
    gameServers = std::make_unique<GameServersService>(provider, std::move(admin));
}

std::optional<ServerEndpoint> ServerBackend::GetServerEndpoint(bool currentAppOnly,
                                                               const std::string& version) const {
    // Until FetchGameServers has run there is no list to search, so the answer is no endpoint.
    if (!gameServers) return std::nullopt;
    // An empty version text means that no version was asked for and is passed as nullopt; "1.4"
    // would be passed as it stands.
    return gameServers->GetServerEndpoint(
        currentAppOnly, version.empty() ? std::nullopt : std::optional<std::string>(version));
}

void ServerBackend::FetchConstants() {
    auto& constants = cloud.Extras()->Constants();
    if (constants.isFetching()) return;
    constants.Fetch(FetchStyle::FetchNow);
}

void ServerBackend::FetchConstantsThenCheckForUpdates() {
    // Returning here skips the update check too, not just the fetch.
    if (cloud.Extras()->Constants().isFetching()) return;
    cloud.FetchConstantsThenCheckForUpdates(true);
}

std::int32_t ServerBackend::constantsHash() const {
    return cloud.Extras()->constantsHash();
}

Event<ServerBackend::CacheUpdateState>& ServerBackend::OnConstantsUpdated() {
    // The extras service's own event is returned by reference, so handlers are attached there and
    // not to this object.
    return cloud.Extras()->OnConstantsUpdated();
}

}  // namespace oudiro
