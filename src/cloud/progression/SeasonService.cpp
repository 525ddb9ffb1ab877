/*
 * Loads the seasons, the season leaderboard and the rank structure into cached objects, and works
 * out from the server clock which season is current, next or previous. A fetch of the seasons also
 * fetches the rank structure before it completes, because seasons look up their rank version
 * through a hook that the shared instance installs. The lookups read the cache without starting a
 * fetch, so they find nothing until the seasons are loaded. SeasonRankInfo builds on the same
 * chain, from shared service to current season to rank version, to give the score range of a rank
 * level.
 */
#include "cloud/progression/SeasonService.h"

#include <algorithm>

#include "appservices/NetworkTime.h"
#include "cloud/Utilities.h"
#include "cloud/progression/PageItems.h"

namespace oudiro {

// Set by the first instance constructed while it is null and cleared by that same instance's
// destructor. Another instance that is already alive is not promoted; the next one constructed
// takes the place.
SeasonService* SeasonService::Shared = nullptr;

namespace {

// Compares instants in universal time, so values held in different time zones still order
// correctly. Equal instants count as true, which makes the season boundaries below inclusive.
bool AtOrBefore(const DateTime& a, const DateTime& b) {
    return a.ToUniversalTime().ticks <= b.ToUniversalTime().ticks;
}

// The seasons by their start, earliest first or latest first (equal starts keep their order).
Seasons ByStart(Seasons seasons, bool latestFirst) {
    // Works on the by-value parameter, so the cached list keeps its own order.
    std::stable_sort(seasons.begin(), seasons.end(), [latestFirst](const Season& a, const Season& b) {
        const auto x = a.startDate.ToUniversalTime().ticks, y = b.startDate.ToUniversalTime().ticks;
        return latestFirst ? x > y : x < y;
    });
    return seasons;
}

// The rank version of the shared service's current season, when both are known.
RankStructureVersion* CurrentRankVersion() {
    if (!SeasonService::Shared) return nullptr;
    auto season = SeasonService::Shared->CurrentSeason();
    return season ? season->rankStructureVersion() : nullptr;
}

}  // namespace

SeasonService::SeasonService(APIRequestProvider& provider, CurrentAccountSource currentAccount)
    : provider(provider), currentAccount(std::move(currentAccount)) {
    allSeasons.FetchObjectAction = [this](auto done) {
        auto request = this->provider.Get<ItemPage<Season>>(CloudUrls::Seasons(this->provider.CurrentApp),
                                                            CurrentToken(this->currentAccount));
        request->ContinueWith([this, done](TypedAPIResponse<ItemPage<Season>>& r) {
            if (!r.isSuccess) {
                done(false, nullptr);
                return;
            }
            // Null when the page could not be read. It is still passed on as success, so the
            // lookups below must test the pointer as well as hasValue().
            auto seasons = PageItemsAs<Seasons>(r);
            // Stored only once the rank structure was asked for, so each season finds its version.
            ranks.Fetch(CloudCallback<const std::shared_ptr<RankStructure>&>(
                            [done, seasons](const std::shared_ptr<RankStructure>&) { done(true, seasons); }),
                        FetchStyle::Cached);
        });
    };
    seasonLeaderboard.expiresIn(expiration);
    seasonLeaderboard.FetchObjectAction = [this](auto done) {
        auto request = this->provider.Get<std::vector<LeaderboardScore>>(
            CloudUrls::SeasonTopScores(this->provider.CurrentApp), CurrentToken(this->currentAccount));
        // The season comes from the cached seasons at the moment of the fetch. Fetch allSeasons
        // first if the season_id is wanted: without a known current season the request goes out
        // without it.
        if (auto season = CurrentSeason())
            request->AddPostfix("season_id", std::to_string(Utilities::UrlToID(season->url)));
        request->ContinueWith(
            [done](TypedAPIResponse<std::vector<LeaderboardScore>>& r) { done(r.isSuccess, r.ReadSafe()); });
    };
    ranks.FetchObjectAction = [this](auto done) {
        auto request = this->provider.Get<ItemPage<RankStructureVersion>>(
            CloudUrls::Ranks(this->provider.CurrentApp), CurrentToken(this->currentAccount));
        request->ContinueWith([done](TypedAPIResponse<ItemPage<RankStructureVersion>>& r) {
            done(r.isSuccess, PageItemsAs<RankStructure>(r));
        });
    };
    if (!Shared) {
        Shared = this;
        // Reads Shared at the time of the call, so it follows later changes of the rank cache. The
        // pointer it returns does not own the structure, which lives as long as a shared_ptr to it
        // is held.
        Season::SharedRankStructure = [] {
            return Shared && Shared->ranks.value() ? Shared->ranks.value().get() : nullptr;
        };
    }
}

SeasonService::~SeasonService() {
    // A service that is gone cannot stay shared: seasons would read its freed rank structure.
    if (Shared == this) {
        Shared = nullptr;
        Season::SharedRankStructure = nullptr;
    }
}

// Both ends are inclusive and the earliest start wins. If one season ends at the very instant the
// next begins, the older one is returned at that instant. The result is a copy, independent of the
// cache.
std::optional<Season> SeasonService::CurrentSeason() const {
    auto seasons = allSeasons.value();
    if (!allSeasons.hasValue() || !seasons) return std::nullopt;
    const DateTime now = NetworkTime::ServerTime();
    for (const auto& season : ByStart(*seasons, /*latestFirst=*/false))
        if (AtOrBefore(season.startDate, now) && AtOrBefore(now, season.endDate())) return season;
    return std::nullopt;
}

// The earliest season starting now or later: with starts on days 31 and 61, day 40 gives the
// second. At the exact start instant a season can be both current and next.
std::optional<Season> SeasonService::NextSeason() const {
    auto seasons = allSeasons.value();
    if (!allSeasons.hasValue() || !seasons) return std::nullopt;
    const DateTime now = NetworkTime::ServerTime();
    for (const auto& season : ByStart(*seasons, /*latestFirst=*/false))
        if (AtOrBefore(now, season.startDate)) return season;
    return std::nullopt;
}

std::optional<Season> SeasonService::PrevSeason() const {
    auto seasons = allSeasons.value();
    if (!allSeasons.hasValue() || !seasons) return std::nullopt;
    const DateTime now = NetworkTime::ServerTime();
    // Latest start first, so the first ended season found is the most recent one: with ends on
    // days 30 and 60, day 70 gives the second.
    for (const auto& season : ByStart(*seasons, /*latestFirst=*/true))
        if (AtOrBefore(season.endDate(), now)) return season;
    return std::nullopt;
}

// Answers from the cached seasons when it can, calling back before this method returns; otherwise
// the callback runs when the request is answered. Callers must cope with both. A season fetched
// this way is not added to the cache.
void SeasonService::FetchSeasonByID(int32_t seasonid,
                                    std::function<void(std::shared_ptr<Season>)> onFetched) {
    if (auto seasons = allSeasons.value(); allSeasons.hasValue() && seasons) {
        for (const auto& season : *seasons) {
            if (season.id() == seasonid) {
                // A copy is handed out, so changes the receiver makes do not reach the cached
                // list.
                if (onFetched) onFetched(std::make_shared<Season>(season));
                return;
            }
        }
    }
    auto request =
        provider.Get<Season>(CloudUrls::Season(provider.CurrentApp, seasonid), CurrentToken(currentAccount));
    // A failure calls back with none, so a waiting screen is never left without an answer.
    request->ContinueWith([onFetched](TypedAPIResponse<Season>& r) {
        if (onFetched) onFetched(r.isSuccess ? r.ReadSafe() : nullptr);
    });
}

std::shared_ptr<APIRequest> SeasonService::ResolveRewards() {
    // The request has to be created inside the lambda, because the provider's retry count is 0
    // just while it runs and is restored afterwards. Although it is a GET, it makes the backend
    // settle rewards, so it must not be resent.
    return EnqueueWithoutRetry(provider, [this] {
        return provider.Get(CloudUrls::ResolveSeasonRewards(provider.CurrentApp),
                            CurrentToken(currentAccount));
    });
}

std::shared_ptr<APIRequest> SeasonService::ActivateRank() {
    return EnqueueWithoutRetry(provider, [this] {
        return provider.Get(CloudUrls::ActivateRank(provider.CurrentApp), CurrentToken(currentAccount));
    });
}

SeasonRankInfo SeasonRankInfo::GenerateSeasonRankInfo(const IRankConfig& rankConfig,
                                                      const RankInfo& rankInfo) {
    return GenerateSeasonRankInfo(rankConfig, rankInfo.rankLevel);
}

SeasonRankInfo SeasonRankInfo::GenerateSeasonRankInfo(const IRankConfig& rankConfig, int32_t level) {
    SeasonRankInfo info;
    // Filled in before the version check, so the current sprite is available even when no season
    // or rank structure is loaded; the other fields then keep their defaults.
    info.currentRankSprite = rankConfig.GetRankSprite(level);
    RankStructureVersion* version = CurrentRankVersion();
    if (!version) return info;
    const int32_t n = version->GetMaxRankLevel();
    // At the top level there is no next rank, so the current sprite is repeated.
    info.nextRankSprite = rankConfig.GetRankSprite(level < n ? level + 1 : level);
    // Level 1 starts from score 0 without a lookup. With level 2 at 100 points, level 3 at 250 and
    // n = 3, level 1 gives 0 to 100, level 2 gives 100 to 250 and level 3 gives 250 to 250.
    const SeasonRank* current = level >= 2 ? version->GetSeasonRank(level) : nullptr;
    info.minRankScore = current ? current->rankScore : 0;
    const SeasonRank* next = level < n ? version->GetSeasonRank(level + 1) : nullptr;
    // Without a next rank the range has zero width, so code that divides by max minus min must
    // handle 0.
    info.maxRankScore = next ? next->rankScore : info.minRankScore;
    return info;
}

SeasonRankInfo SeasonRankInfo::GenerateSeasonClubhallRankInfo(Clubhall& clubhall) {
    return GenerateSeasonClubhallRankInfo(clubhall.rankInfo().rankLevel);
}

// Same range rules as the season ranks, but taken from the clubhall ranks and their own top level.
// No rank config is involved, so both sprites stay at their defaults.
SeasonRankInfo SeasonRankInfo::GenerateSeasonClubhallRankInfo(int32_t level) {
    SeasonRankInfo info;
    RankStructureVersion* version = CurrentRankVersion();
    if (!version) return info;
    const int32_t n = version->GetMaxClubhallRankLevel();
    const Rank* current = level >= 2 ? version->GetClubhallRank(level) : nullptr;
    info.minRankScore = current ? current->rankScore : 0;
    const Rank* next = level < n ? version->GetClubhallRank(level + 1) : nullptr;
    info.maxRankScore = next ? next->rankScore : info.minRankScore;
    return info;
}

}  // namespace oudiro
