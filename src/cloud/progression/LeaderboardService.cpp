/*
 * Hands out shared cached leaderboard objects and gives each the request that fills it. Season and
 * venue boards share one map under a text key, while the clubhall and global boards have one
 * pointer each. The first question for a board creates its object, and later ones get the same
 * object until the reset drops it. The request itself is built only when the object fetches, so
 * account data is mostly read at that moment. Two further methods skip the cache and send a new
 * request per call.
 */
#include "cloud/progression/LeaderboardService.h"

#include <algorithm>

#include "cloud/Utilities.h"
#include "cloud/progression/PageItems.h"
#include "runtime/StringFormattingExtensions.h"

namespace oudiro {

namespace {

std::string ScopeText(LeaderboardScope scope) {
    return CloudUrls::ScopeName(scope);
}

}  // namespace

LeaderboardService::LeaderboardService(APIRequestProvider& provider, CurrentAccountSource currentAccount)
    : provider(provider), currentAccount(std::move(currentAccount)) {
    cachedLeaderboardObjs.reserve(32);
}

std::shared_ptr<CloudCachedObject<LeaderboardScores>> LeaderboardService::GetSeasonLeaderboard(
    LeaderboardScope scope, const Season& season) {
    // Built before the lookup, so a scope that has no season board leaves by exception with
    // nothing added to the map.
    const std::string path = CloudUrls::LeaderboardSeason(provider.CurrentApp, scope);
    // The words season and venue keep the two kinds apart in the shared map: season 5 contains
    // "season&id=5" and venue 5 contains "venue&id=5". A new kind of board in this map needs its
    // own word.
    const std::string key =
        StringFormattingExtensions::Format("{0}season&id={1}&s={2}", path, season.id(), ScopeText(scope));
    if (auto it = cachedLeaderboardObjs.find(key); it != cachedLeaderboardObjs.end()) return it->second;
    // Copied because the routine runs later, when the caller's season may be gone. The routine
    // also captures this, so the service must still exist whenever a board it handed out fetches.
    const int32_t seasonID = season.id();
    auto object = std::make_shared<CloudCachedObject<LeaderboardScores>>(
        false,
        [this, path, scope, seasonID](auto done) {
            // Looked up at each fetch, so the token and the country belong to the account that is
            // current then, not to the one present when the board was created.
            auto account = currentAccount ? currentAccount() : nullptr;
            auto request = provider.Get<LeaderboardScores>(path, account ? account->authToken : "");
            // Only the Local board depends on the country. Without an account an empty country is
            // sent.
            if (scope == LeaderboardScope::Local)
                request->AddPayloadParameter("country", account ? account->country : std::string());
            request->AddPostfix("season_id", std::to_string(seasonID));
            request->ContinueWith(
                [done](TypedAPIResponse<LeaderboardScores>& r) { done(r.isSuccess, r.ReadSafe()); });
        },
        expiration);
    cachedLeaderboardObjs.emplace(key, object);
    return object;
}

std::shared_ptr<CloudCachedObject<LeaderboardScores>> LeaderboardService::GetVenueLeaderboard(
    LeaderboardScope scope, const IVenue& venue) {
    const std::string path = CloudUrls::LeaderboardVenue(provider.CurrentApp, scope);
    const std::string key =
        StringFormattingExtensions::Format("{0}venue&id={1}&s={2}", path, venue.id(), ScopeText(scope));
    if (auto it = cachedLeaderboardObjs.find(key); it != cachedLeaderboardObjs.end()) return it->second;
    // The key uses venue.id() while the request uses the number taken from venue.url(), so both
    // must identify the same venue. As a string copy it also outlives the caller's venue.
    const std::string venueID = std::to_string(Utilities::UrlToID(venue.url()));
    CloudCachedObject<LeaderboardScores>::FetchObjectDelegate routine;
    // The friends board arrives as a page of single scores and is ordered and ranked here. The
    // other scopes arrive as a finished list and are passed on with the ranks they carry.
    if (scope == LeaderboardScope::Friends) {
        routine = [this, path, venueID](auto done) {
            auto request = provider.Get<ItemPage<LeaderboardScore>>(path, CurrentToken(currentAccount));
            request->AddPostfix("venue", venueID);
            request->ContinueWith([done](TypedAPIResponse<ItemPage<LeaderboardScore>>& r) {
                auto scores = PageItemsAs<LeaderboardScores>(r);
                if (scores) {
                    // The ranks below are plain positions, so the list must be sorted first.
                    // Scores 300, 500, 300 become 500, 300, 300 with ranks 1, 2, 3: equal scores
                    // do not share a rank, and the stable sort keeps them in the order received.
                    std::stable_sort(scores->begin(), scores->end(),
                                     [](const LeaderboardScore& a, const LeaderboardScore& b) {
                                         return a.score > b.score;
                                     });
                    for (std::size_t i = 0; i < scores->size(); ++i)
                        (*scores)[i].rank = static_cast<int32_t>(i) + 1;
                }
                done(r.isSuccess, scores);
            });
        };
    } else {
        routine = [this, path, venueID, scope](auto done) {
            auto request = provider.Get<LeaderboardScores>(path, CurrentToken(currentAccount));
            request->AddPostfix("venue", venueID);
            AddDurationPostfix(*request, scope);
            request->ContinueWith(
                [done](TypedAPIResponse<LeaderboardScores>& r) { done(r.isSuccess, r.ReadSafe()); });
        };
    }
    auto object =
        std::make_shared<CloudCachedObject<LeaderboardScores>>(false, std::move(routine), expiration);
    cachedLeaderboardObjs.emplace(key, object);
    return object;
}

// Turns the scope into a window in days: Daily sends 1 and Weekly 7. Other scopes add nothing, so
// the request goes out without a window.
void LeaderboardService::AddDurationPostfix(BaseAPIRequest& request, LeaderboardScope scope) {
    if (scope == LeaderboardScope::Daily) request.AddPostfix("days", "1");
    if (scope == LeaderboardScope::Weekly) request.AddPostfix("days", "7");
}

std::shared_ptr<CloudCachedObject<ClubhallScores>> LeaderboardService::GetClubhallsLeaderboard() {
    // The pointer is kept until the reset. The expiration passed below concerns the data inside
    // the object, so a stale board is still this same object.
    if (cachedClubhallLeaderboard) return cachedClubhallLeaderboard;
    cachedClubhallLeaderboard = std::make_shared<CloudCachedObject<ClubhallScores>>(
        true,
        [this](auto done) {
            auto request = provider.Get<ClubhallScores>(
                CloudUrls::LeaderboardClubhallTopScore(provider.CurrentApp), CurrentToken(currentAccount));
            request->ContinueWith(
                [done](TypedAPIResponse<ClubhallScores>& r) { done(r.isSuccess, r.ReadSafe()); });
        },
        expiration);
    return cachedClubhallLeaderboard;
}

std::shared_ptr<CloudCachedObject<LeaderboardScores>> LeaderboardService::GetGlobalLeaderboard(
    const Account& requestingAccount) {
    if (cachedGlobalLeaderboard) return cachedGlobalLeaderboard;
    // The first caller's token serves every later fetch of this object.
    cachedGlobalLeaderboard = std::make_shared<CloudCachedObject<LeaderboardScores>>(
        true, [this, token = requestingAccount.authToken](auto done) {
            auto request = provider.Get<LeaderboardScores>(
                CloudUrls::LeaderboardGlobalScore(provider.CurrentApp), token);
            request->ContinueWith([done](TypedAPIResponse<LeaderboardScores>& r) {
                if (!r.isSuccess) {
                    done(false, nullptr);
                    return;
                }
                auto scores = r.ReadSafe();
                // The response carries the global score in score. It is mirrored into
                // lastGlobalScore so that code reading either field gets the same number.
                if (scores)
                    for (auto& score : *scores) score.lastGlobalScore = score.score;
                done(true, scores);
            });
        });
    return cachedGlobalLeaderboard;
}

// Not cached: each call makes a new request, and the caller attaches the continuation.
std::shared_ptr<TypedAPIRequest<LeaderboardScores>> LeaderboardService::GetLeaderboardTopScores(
    const Account& requestingAccount) {
    return provider.Get<LeaderboardScores>(CloudUrls::LeaderboardTopScore(provider.CurrentApp),
                                           requestingAccount.authToken);
}

// Bridges a request to a task: the continuation holds the task, so it stays alive until the
// response finishes it, even if the caller lets go of it. A failed response finishes it with the
// response text as the error.
std::shared_ptr<Task<std::shared_ptr<Leaderboard>>> LeaderboardService::GetOverallLeaderboards(
    const Account& requestingAccount, const IVenue& venue) {
    auto task = Task<std::shared_ptr<Leaderboard>>::Create();
    auto request = provider.Get<LeaderboardScores>(CloudUrls::Leaderboard(provider.CurrentApp),
                                                   requestingAccount.authToken);
    request->AddPostfix("venue", std::to_string(Utilities::UrlToID(venue.url())));
    request->ContinueWith([task](TypedAPIResponse<LeaderboardScores>& r) {
        if (!r.isSuccess) {
            task->FinishWithFail(r.ResponseText);
            return;
        }
        auto scores = r.Read();
        // Success can come with null when the response held no list, so the receiver has to check
        // the value as well as the outcome.
        task->FinishWithSuccess(scores ? std::make_shared<Leaderboard>(*scores) : nullptr);
    });
    return task;
}

// Drops the service's own references only. A screen that still holds a board keeps the old object
// and must ask the service again to get the new one.
void LeaderboardService::ResetAccountSpecifiedData() {
    cachedLeaderboardObjs.clear();
    cachedLeaderboardObjs.reserve(32);
    cachedClubhallLeaderboard.reset();
    cachedGlobalLeaderboard.reset();
}

}  // namespace oudiro
