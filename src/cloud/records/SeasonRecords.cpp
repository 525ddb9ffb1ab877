/*
 * Defines the JSON field tables of the season, rank and leaderboard records, and the values
 * computed from them. Reads fill the stored members through these tables; some setters also sort a
 * list or clear a sorted flag that later lookups depend on. A Season holds only a rank version
 * number and finds the matching RankStructureVersion through the shared structure hook.
 * Leaderboard rows work out level and rank from RecordConfigs, with fixed fallbacks when nothing
 * is configured.
 */
#include "cloud/records/SeasonRecords.h"

#include <algorithm>
#include <charconv>

#include "cloud/Utilities.h"

namespace oudiro {

const RecordTable<SeasonReward>& SeasonReward::Fields() {
    using S = SeasonReward;
    // The chain returns a reference to a temporary, so the table must be copied into a value here;
    // binding a reference would leave it dangling. It is built once, on the first call.
    static const auto table = RecordTable<S>()
                                  .Member("rank_level_to", &S::rankLevelTo)
                                  .Member("rank_level_from", &S::rankLevelFrom)
                                  .Member("name", &S::name)
                                  .Member("coin_reward", &S::coinReward)
                                  .Member("gem_reward", &S::gemReward)
                                  .Member("item_reward", &S::product)
                                  .Member("other_reward", &S::otherRewardJson);
    return table;
}

const RecordTable<Rank>& Rank::Fields() {
    // SeasonRank inherits these entries, so a key added here also appears there.
    static const auto table = RecordTable<Rank>()
                                  .Member("id", &Rank::id)
                                  .Member("version", &Rank::version)
                                  .Member("rank_level", &Rank::rankLevel)
                                  .Member("rank_score", &Rank::rankScore)
                                  .Member("new_season_score", &Rank::newSeasonScore);
    return table;
}

const RecordTable<SeasonRank>& SeasonRank::Fields() {
    static const auto table = RecordTable<SeasonRank>()
                                  .Inherit(Rank::Fields())
                                  .Member("win_score", &SeasonRank::winScore)
                                  .Member("loss_score", &SeasonRank::loseScore);
    return table;
}

namespace {
// Returns the entry at a 1-based position in rankLevel order, not the one whose rankLevel equals
// rankNumber. With levels 15, 5 and 10, number 2 gives level 10, number 0 gives level 5 and number
// 9 gives level 15. The pointer goes into the list and is lost when the list is replaced.
template <class R>
const R* RankAt(std::vector<R>& list, bool& sorted, int32_t rankNumber) {
    // Must come before the clamp, whose upper bound would otherwise be 0, below its lower bound of
    // 1.
    if (list.empty()) return nullptr;
    // Sorts in place on the first lookup only, so whoever replaces the list must clear the flag.
    if (!sorted) {
        std::stable_sort(list.begin(), list.end(),
                         [](const R& a, const R& b) { return a.rankLevel < b.rankLevel; });
        sorted = true;
    }
    const int32_t n = std::clamp<int32_t>(rankNumber, 1, static_cast<int32_t>(list.size()));
    return &list[static_cast<std::size_t>(n - 1)];
}
}  // namespace

const SeasonRank* RankStructureVersion::GetSeasonRank(int32_t rankNumber) {
    return RankAt(ranks, ranksSorted, rankNumber);
}

const Rank* RankStructureVersion::GetClubhallRank(int32_t rankNumber) {
    return RankAt(clubhallRanks, clubhallRanksSorted, rankNumber);
}

const RecordTable<RankStructureVersion>& RankStructureVersion::Fields() {
    using V = RankStructureVersion;
    // The two lists are properties rather than plain members so that a read also clears their
    // sorted flags. Without that, reading into a record already used for a lookup would leave
    // RankAt indexing an unsorted list.
    static const auto table = RecordTable<V>()
                                  .Member("id", &V::id)
                                  .Member("version", &V::version)
                                  .Property<std::vector<SeasonRank>>(
                                      "ranks", [](const V& v) { return v.ranks; },
                                      [](V& v, std::vector<SeasonRank> r) {
                                          v.ranks = std::move(r);
                                          v.ranksSorted = false;
                                      })
                                  .Property<std::vector<Rank>>(
                                      "clubhall_ranks", [](const V& v) { return v.clubhallRanks; },
                                      [](V& v, std::vector<Rank> r) {
                                          v.clubhallRanks = std::move(r);
                                          v.clubhallRanksSorted = false;
                                      });
    return table;
}

RankStructure::RankStructure(const std::vector<RankStructureVersion>& versions) {
    // When two entries share a version number, the later one wins.
    for (const auto& v : versions) rankVersions.insert_or_assign(v.version, v);
}

// Gives null for an unknown version. The pointer refers to the map's own entry, so it ends when a
// read replaces the map.
RankStructureVersion* RankStructure::GetRankStructureVersionForVersion(int32_t version) {
    auto it = rankVersions.find(version);
    return it == rankVersions.end() ? nullptr : &it->second;
}

const RecordTable<RankStructure>& RankStructure::Fields() {
    using S = RankStructure;
    // The object's keys are version numbers, not fixed names, so the whole map goes through one
    // custom entry.
    static const auto table = RecordTable<S>().Custom(
        "rankVersions",
        [](S& s, const CloudJson& j) {
            if (!j.is_object()) records_detail::WrongType("an object", j);
            std::map<int32_t, RankStructureVersion> versions;
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& key = it.key();
                int32_t number = 0;
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
                // The whole key must be a number that fits an int32: "12a" stops early at the
                // letter, and an oversized number sets the error code.
                if (ec != std::errc() || end != key.data() + key.size())
                    throw RecordReadError("the version key \"" + key + "\" is not a number");
                RankStructureVersion version;
                // A null value still yields an entry, holding a default version.
                if (!it->is_null()) RecordJson::Read(*it, version);
                // Different spellings of one number, such as "3" and "03", meet in one entry, and
                // the later one read wins.
                versions.insert_or_assign(number, std::move(version));
            }
            // The map is replaced only after every entry has been read, so a failure leaves the
            // old versions in place.
            s.rankVersions = std::move(versions);
        },
        [](const S& s) -> std::optional<CloudJson> {
            CloudJson j = CloudJson::object();
            for (const auto& [number, version] : s.rankVersions)
                j[std::to_string(number)] = RecordJson::Write(version);
            return j;
        });
    return table;
}

std::function<RankStructure*()> Season::SharedRankStructure;

// Moves the stored date on by 86399 seconds, one second short of a day: a stored midnight becomes
// 23:59:59 of the same day.
DateTime Season::endDate() const {
    return AddTime(storedEndDate, std::chrono::seconds(86399));
}

void Season::rewards(std::vector<SeasonReward> value) {
    rewardBands = std::move(value);
    // Stable, so a season written and read again keeps its bands in one order.
    std::stable_sort(
        rewardBands.begin(), rewardBands.end(),
        [](const SeasonReward& a, const SeasonReward& b) { return a.rankLevelFrom < b.rankLevelFrom; });
}

// Null when the hook is unset, when it returns no structure, or when the structure lacks this
// version. The result belongs to the shared structure, not to the season.
RankStructureVersion* Season::rankStructureVersion() const {
    RankStructure* structure = SharedRankStructure ? SharedRankStructure() : nullptr;
    return structure ? structure->GetRankStructureVersionForVersion(rankVersion) : nullptr;
}

std::string Season::ToString() const {
    return "Season " + name + " (" + std::to_string(rewardBands.size()) + " rewards)";
}

const RecordTable<Season>& Season::Fields() {
    using S = Season;
    // "end_date" carries the stored date as it is, so repeated writing and reading never adds the
    // extra seconds again. "endDate" and "id" are computed and written only; incoming values for
    // them are ignored.
    static const auto table = RecordTable<S>()
                                  .Member("url", &S::url)
                                  .Member("name", &S::name)
                                  .Member("start_date", &S::startDate)
                                  .Property<DateTime>(
                                      "end_date", [](const S& s) { return s.storedEndDate; },
                                      [](S& s, DateTime d) { s.storedEndDate = d; })
                                  .Property<std::vector<SeasonReward>>(
                                      "rewards", [](const S& s) { return s.rewardBands; },
                                      [](S& s, std::vector<SeasonReward> r) { s.rewards(std::move(r)); })
                                  .Member("rank_version", &S::rankVersion)
                                  .Derived<DateTime>("endDate", [](const S& s) { return s.endDate(); })
                                  .Derived<int32_t>("id", [](const S& s) { return s.id(); });
    return table;
}

int32_t LeaderboardScore::userID() const {
    // When url is set, the id comes from the user's URL and storedUserID is not consulted.
    if (url) return userUrl ? IdOf(*userUrl) : Utilities::UrlToID(static_cast<const std::string*>(nullptr));
    return storedUserID;
}

bool LeaderboardScore::isGuest() const {
    return Utilities::isGuest(userName);
}

std::string LeaderboardScore::friendlyUserName() const {
    return Utilities::MakeFriendlyUserName(userName, userID());
}

int32_t LeaderboardScore::GetRankLevel(int32_t starScore) {
    return RecordConfigs::StarRanks ? RecordConfigs::StarRanks->GetRank(starScore).RankNumber : 1;
}

// Creates the rank info on first use and keeps it, so the caller's edits last and "rank_info" is
// written from then on. It is a snapshot: later changes to score or lastGlobalScore do not reach
// it.
RankInfo& LeaderboardScore::rankInfo() {
    if (!storedRankInfo) {
        storedRankInfo = std::make_shared<RankInfo>();
        storedRankInfo->score = score;
        storedRankInfo->rankLevel = GetRankLevel(lastGlobalScore);
    }
    return *storedRankInfo;
}

// Builds a fresh value when none is stored and leaves the record untouched, so its written form
// does not change.
std::optional<RankInfo> LeaderboardScore::rankInfo() const {
    if (storedRankInfo) return *storedRankInfo;
    RankInfo made;
    made.score = score;
    made.rankLevel = GetRankLevel(lastGlobalScore);
    return made;
}

int32_t LeaderboardScore::level() const {
    return RecordConfigs::LevelConfig ? RecordConfigs::LevelConfig->GetLevel(xp) : 0;
}

const RecordTable<LeaderboardScore>& LeaderboardScore::Fields() {
    using L = LeaderboardScore;
    // "id" maps to storedUserID rather than to userID(), so the value received is written back
    // unchanged even when the row has a url.
    static const auto table =
        RecordTable<L>()
            .Member("username", &L::userName)
            .Member("url", &L::url)
            .Member("last_score", &L::lastGlobalScore)
            .Member("score", &L::score)
            .Member("user", &L::userUrl)
            .Member("venue", &L::venueUrl)
            .Member("country", &L::country)
            .Member("rank", &L::rank)
            .Property<int32_t>(
                "avatar", [](const L& l) { return l.avatar; }, [](L& l, int32_t v) { l.avatar = v; })
            .Member("xp", &L::xp)
            .Property<int32_t>(
                "id", [](const L& l) { return l.storedUserID; }, [](L& l, int32_t v) { l.storedUserID = v; })
            .Member("rank_info", &L::storedRankInfo)
            .Member("clubhall", &L::clubhall);
    return table;
}

}  // namespace oudiro
