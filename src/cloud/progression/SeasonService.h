#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appservices/IRankConfig.h"
#include "appservices/TimeSpan.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/progression/ProgressionAccount.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/SeasonRecords.h"

namespace oudiro {

using Seasons = std::vector<Season>;

// The ranked seasons as services and screens see them.
class ISeasonService {
public:
    virtual ~ISeasonService() = default;
    // Read from AllSeasons against the server clock; none while it has no value.
    virtual std::optional<Season> CurrentSeason() const = 0;
    virtual std::optional<Season> NextSeason() const = 0;
    virtual std::optional<Season> PrevSeason() const = 0;
    // Called with the season, or with null when it could not be fetched.
    virtual void FetchSeasonByID(int32_t seasonid,
                                 std::function<void(std::shared_ptr<Season>)> onFetched) = 0;
    virtual CloudCachedObject<Seasons>& AllSeasons() = 0;
    virtual CloudCachedObject<std::vector<LeaderboardScore>>& SeasonLeaderboard() = 0;
    virtual CloudCachedObject<RankStructure>& Ranks() = 0;
    // Both change the player's state on the backend: sent once, never resent by the pump.
    virtual std::shared_ptr<APIRequest> ResolveRewards() = 0;
    virtual std::shared_ptr<APIRequest> ActivateRank() = 0;
};

// The seasons, the current season's top scores and the rank structure. The first instance alive
// is Shared, which seasons read their rank version through.
class SeasonService : public ISeasonService {
public:
    SeasonService(APIRequestProvider& provider, CurrentAccountSource currentAccount);
    ~SeasonService() override;
    SeasonService(const SeasonService&) = delete;
    SeasonService& operator=(const SeasonService&) = delete;

    static SeasonService* Shared;

    std::optional<Season> CurrentSeason() const override;
    std::optional<Season> NextSeason() const override;
    std::optional<Season> PrevSeason() const override;
    void FetchSeasonByID(int32_t seasonid, std::function<void(std::shared_ptr<Season>)> onFetched) override;
    CloudCachedObject<Seasons>& AllSeasons() override { return allSeasons; }
    CloudCachedObject<std::vector<LeaderboardScore>>& SeasonLeaderboard() override {
        return seasonLeaderboard;
    }
    CloudCachedObject<RankStructure>& Ranks() override { return ranks; }
    std::shared_ptr<APIRequest> ResolveRewards() override;
    std::shared_ptr<APIRequest> ActivateRank() override;

    const TimeSpan expiration = std::chrono::minutes(20);

private:
    APIRequestProvider& provider;
    CurrentAccountSource currentAccount;
    CloudCachedObject<Seasons> allSeasons;
    CloudCachedObject<std::vector<LeaderboardScore>> seasonLeaderboard;
    CloudCachedObject<RankStructure> ranks;
};

// The display data of a rank band: its images and the score range of the band.
struct SeasonRankInfo {
    std::string currentRankSprite;
    std::optional<std::string> nextRankSprite;
    int32_t maxRankScore = 0;
    int32_t minRankScore = 0;

    static SeasonRankInfo GenerateSeasonRankInfo(const IRankConfig& rankConfig, const RankInfo& rankInfo);
    static SeasonRankInfo GenerateSeasonRankInfo(const IRankConfig& rankConfig, int32_t seasonRankLevel);
    static SeasonRankInfo GenerateSeasonClubhallRankInfo(Clubhall& clubhall);
    static SeasonRankInfo GenerateSeasonClubhallRankInfo(int32_t seasonRankLevel);
};

}  // namespace oudiro
