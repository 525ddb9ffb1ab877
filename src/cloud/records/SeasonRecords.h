#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/profile/IUserProfile.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/StoreRecords.h"

namespace oudiro {

// One reward band: rank levels from rankLevelFrom up to, not including, rankLevelTo.
struct SeasonReward {
    int32_t rankLevelTo = 0;
    int32_t rankLevelFrom = 0;
    std::string name;
    int32_t coinReward = 0;
    int32_t gemReward = 0;
    std::shared_ptr<Product> product;
    std::string otherRewardJson;
    static const RecordTable<SeasonReward>& Fields();
};

// One Clubhall rank of a structure version, and the base of a player rank.
struct Rank {
    int32_t id = 0;
    int32_t version = 0;
    int32_t rankLevel = 0;
    int32_t rankScore = 0;
    int32_t newSeasonScore = 0;
    static const RecordTable<Rank>& Fields();
};

struct SeasonRank : Rank {
    int32_t winScore = 0;
    int32_t loseScore = 0;
    static const RecordTable<SeasonRank>& Fields();
};

// One version of the rank structure; the lookups sort their list once, stably, by rank level.
class RankStructureVersion {
public:
    int32_t id = 0;
    int32_t version = 0;
    std::vector<SeasonRank> ranks;
    std::vector<Rank> clubhallRanks;

    // The number clamped to 1 .. the count; none for an empty list.
    const SeasonRank* GetSeasonRank(int32_t rankNumber);
    const Rank* GetClubhallRank(int32_t rankNumber);
    int32_t GetMaxRankLevel() const { return static_cast<int32_t>(ranks.size()); }
    int32_t GetMaxClubhallRankLevel() const { return static_cast<int32_t>(clubhallRanks.size()); }

    static const RecordTable<RankStructureVersion>& Fields();

private:
    bool ranksSorted = false;
    bool clubhallRanksSorted = false;
};

// All versions of the rank structure by version number; a later record of a number replaces the
// earlier. Its JSON form is {"rankVersions": {"1": {...}, ...}}.
class RankStructure {
public:
    RankStructure() = default;
    explicit RankStructure(const std::vector<RankStructureVersion>& versions);
    RankStructureVersion* GetRankStructureVersionForVersion(int32_t version);

    std::map<int32_t, RankStructureVersion> rankVersions;

    static const RecordTable<RankStructure>& Fields();
};

// One ranked season.
class Season {
public:
    // The rank structure of the shared season service; none until that service has one.
    static std::function<RankStructure*()> SharedRankStructure;

    std::string url;
    std::string name;
    DateTime startDate;
    int32_t rankVersion = 0;

    // The stored end date plus 86399 seconds: the last second of that day.
    DateTime endDate() const;
    const std::vector<SeasonReward>& rewards() const { return rewardBands; }
    // Sorted in place by rankLevelFrom ascending.
    void rewards(std::vector<SeasonReward> value);
    int32_t id() const { return IdOf(url); }
    RankStructureVersion* rankStructureVersion() const;
    std::string ToString() const;

    static const RecordTable<Season>& Fields();

private:
    DateTime storedEndDate;
    std::vector<SeasonReward> rewardBands;
};

// IThinAccount's userName over a leaderboard row's member (IAccount.h says why it sits below the record).
template <class R>
class LeaderboardScoreOperations : public IUserProfile {
public:
    std::string userName() const override { return static_cast<const R&>(*this).userName; }
};

// One row of a leaderboard (opt-in); rows are only read.
class LeaderboardScore : public LeaderboardScoreOperations<LeaderboardScore> {
public:
    std::string userName;
    std::optional<std::string> url;
    int32_t lastGlobalScore = 0;
    int32_t score = 0;
    std::optional<std::string> userUrl;
    std::string venueUrl;
    std::string country;
    int32_t rank = 0;
    int32_t xp = 0;
    std::shared_ptr<Clubhall> clubhall;

    int32_t avatarID() const override { return avatar; }
    // With a url, the id of the user URL (-1 and the null-URL log without one); else "id".
    int32_t userID() const override;
    int32_t profileID() const { return userID(); }
    bool IsOwner(const Account& account) const { return userID() == account.userID; }
    bool isGuest() const override;
    std::string friendlyUserName() const override;
    // The stored rank, else one made from score and the star rank of lastGlobalScore.
    RankInfo& rankInfo();
    std::optional<RankInfo> rankInfo() const override;
    static int32_t GetRankLevel(int32_t starScore);
    int32_t level() const;
    bool isInClubhall() const { return clubhall != nullptr; }

    static const RecordTable<LeaderboardScore>& Fields();

private:
    int32_t avatar = 0;
    int32_t storedUserID = 0;
    std::shared_ptr<RankInfo> storedRankInfo;
};

// The rows of a leaderboard in the order given.
struct Leaderboard {
    Leaderboard() = default;
    explicit Leaderboard(std::vector<LeaderboardScore> rows) : scores(std::move(rows)) {}
    std::vector<LeaderboardScore> scores;
};

}  // namespace oudiro
