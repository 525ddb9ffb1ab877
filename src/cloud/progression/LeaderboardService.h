#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "appservices/IVenue.h"
#include "appservices/TimeSpan.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/progression/ProgressionAccount.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/SeasonRecords.h"
#include "runtime/Task.h"

namespace oudiro {

using LeaderboardScope = CloudUrls::LeaderboardScope;
using LeaderboardScores = std::vector<LeaderboardScore>;
using ClubhallScores = std::vector<ClubhallScore>;

// The game's leaderboards as screens see them. Every object is shared by the screens that show the
// same board; a screen binds it and asks it to fetch.
class ILeaderboardService {
public:
    virtual ~ILeaderboardService() = default;
    // Daily and Weekly throw CloudUrlError ("{scope} Season Leaderboard is not defined").
    virtual std::shared_ptr<CloudCachedObject<LeaderboardScores>> GetSeasonLeaderboard(
        LeaderboardScope scope, const Season& season) = 0;
    // Global and Local throw CloudUrlError ("{scope} Venue Leaderboard is not defined").
    virtual std::shared_ptr<CloudCachedObject<LeaderboardScores>> GetVenueLeaderboard(
        LeaderboardScope scope, const IVenue& venue) = 0;
    virtual std::shared_ptr<CloudCachedObject<ClubhallScores>> GetClubhallsLeaderboard() = 0;
    virtual std::shared_ptr<CloudCachedObject<LeaderboardScores>> GetGlobalLeaderboard(
        const Account& requestingAccount) = 0;
    virtual void ResetAccountSpecifiedData() = 0;
};

// Decides which cached object answers a leaderboard question, which request fills it and how long
// it stays fresh (15 minutes; the global list until reset).
//
//   LeaderboardService boards(provider, [&] { return account; });
//   auto board = boards.GetSeasonLeaderboard(LeaderboardScope::Global, season);
//   board->Fetch(onScores, FetchStyle::Cached);
class LeaderboardService : public ILeaderboardService {
public:
    LeaderboardService(APIRequestProvider& provider, CurrentAccountSource currentAccount);

    std::shared_ptr<CloudCachedObject<LeaderboardScores>> GetSeasonLeaderboard(LeaderboardScope scope,
                                                                               const Season& season) override;
    std::shared_ptr<CloudCachedObject<LeaderboardScores>> GetVenueLeaderboard(LeaderboardScope scope,
                                                                              const IVenue& venue) override;
    std::shared_ptr<CloudCachedObject<ClubhallScores>> GetClubhallsLeaderboard() override;
    std::shared_ptr<CloudCachedObject<LeaderboardScores>> GetGlobalLeaderboard(
        const Account& requestingAccount) override;
    void ResetAccountSpecifiedData() override;

    static void AddDurationPostfix(BaseAPIRequest& request, LeaderboardScope scope);
    std::shared_ptr<TypedAPIRequest<LeaderboardScores>> GetLeaderboardTopScores(
        const Account& requestingAccount);
    std::shared_ptr<Task<std::shared_ptr<Leaderboard>>> GetOverallLeaderboards(
        const Account& requestingAccount, const IVenue& venue);

    const TimeSpan expiration = std::chrono::minutes(15);

private:
    APIRequestProvider& provider;
    CurrentAccountSource currentAccount;
    std::unordered_map<std::string, std::shared_ptr<CloudCachedObject<LeaderboardScores>>>
        cachedLeaderboardObjs;
    std::shared_ptr<CloudCachedObject<ClubhallScores>> cachedClubhallLeaderboard;
    std::shared_ptr<CloudCachedObject<LeaderboardScores>> cachedGlobalLeaderboard;
};

}  // namespace oudiro
