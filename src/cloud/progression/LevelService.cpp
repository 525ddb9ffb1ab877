/*
 * Turns experience points into levels using a table loaded from the cloud, and builds the requests
 * for playing a mini game. The level table is sorted when it arrives, and the lookups depend on
 * that order. They all work on the cached table and never fetch, so before the first load they
 * answer with level 0 or a default record. The mini game part caches one game and sends its start
 * and end with a common payload.
 */
#include "cloud/progression/LevelService.h"

#include <algorithm>
#include <limits>

#include "cloud/progression/PageItems.h"

namespace oudiro {

// Points to the first instance built while none was registered, and does not own it. It becomes
// null when that instance is destroyed; another instance that is still alive does not take its
// place.
LevelService* LevelService::Shared = nullptr;

const RecordTable<LevelRecord>& LevelRecord::Fields() {
    using L = LevelRecord;
    // Built once, on the first call, and shared afterwards. The quoted names are the keys in the
    // cloud data, so renaming a C++ member is harmless but changing a string is not.
    static const auto table = RecordTable<L>()
                                  .Member("url", &L::url)
                                  .Member("level", &L::level)
                                  .Member("min_xp", &L::minXP)
                                  .Member("gem_reward", &L::gemReward);
    return table;
}

LevelService::LevelService(APIRequestProvider& provider, CurrentAccountSource currentAccount,
                           std::function<int32_t()> maxXP)
    : provider(provider), currentAccount(std::move(currentAccount)), maxXP(std::move(maxXP)) {
    levels.FetchObjectAction = [this](auto done) {
        // The constructor parameters have the same names as the members, and currentAccount has
        // already been moved from. Writing this-> makes the routine use the members, which are
        // still there when it runs later.
        auto request = this->provider.Get<ItemPage<LevelRecord>>(CloudUrls::Levels(this->provider.CurrentApp),
                                                                 CurrentToken(this->currentAccount));
        request->AddPostfix("page_size", "1000");
        request->ContinueWith([done](TypedAPIResponse<ItemPage<LevelRecord>>& r) {
            auto table = PageItemsAs<LevelRecords>(r);
            // Ascending order is required: LevelIndex searches from the end for the highest level,
            // and GetLevelInfo takes the next entry as the next level.
            if (table)
                std::stable_sort(
                    table->begin(), table->end(),
                    [](const LevelRecord& a, const LevelRecord& b) { return a.level < b.level; });
            done(r.isSuccess, table);
        });
    };
    if (!Shared) Shared = this;
}

LevelService::~LevelService() {
    if (Shared == this) Shared = nullptr;
}

int32_t LevelService::Cap() const {
    const int32_t cap = maxXP ? maxXP() : 0;
    // Before the constants arrive the cap reads 0, which would put every player at no level.
    return cap > 0 ? cap : std::numeric_limits<int32_t>::max();
}

// Finds the last entry whose minXP is within both the player's points and the cap. With minXP 0,
// 100, 250, 500 for levels 1 to 4, a cap of 300 and 600 points, 500 is over the cap and 250 fits,
// so the index is 2, level 3. Gives nullopt without a table or when the points are below every
// entry.
std::optional<std::size_t> LevelService::LevelIndex(int32_t xp) const {
    auto table = levels.value();
    if (!levels.hasValue() || !table) return std::nullopt;
    const int32_t cap = Cap();
    // The decrement sits in the condition so that the unsigned index can reach 0 without wrapping,
    // and an empty table skips the loop.
    for (std::size_t i = table->size(); i-- > 0;) {
        const LevelRecord& record = (*table)[i];
        if (record.minXP <= xp && record.minXP <= cap) return i;
    }
    return std::nullopt;
}

LevelRecord LevelService::GetLevelRecord(int32_t xp) const {
    auto index = LevelIndex(xp);
    return index ? (*levels.value())[*index] : LevelRecord{};
}

// Searches by the level number, since a position in the table need not match it. An unknown level
// gives a default record.
LevelRecord LevelService::GetLevelByLevel(int32_t level) const {
    auto table = levels.value();
    if (!levels.hasValue() || !table) return {};
    for (const auto& record : *table)
        if (record.level == level) return record;
    return {};
}

LevelRangeInfo LevelService::GetLevelInfo(int32_t xp) const {
    auto index = LevelIndex(xp);
    // Without a level, the range collapses to the player's own points at level 0.
    if (!index) return LevelRangeInfo(0, xp, xp, xp);
    const LevelRecords& table = *levels.value();
    const LevelRecord& record = table[*index];
    int32_t max = record.minXP;
    // The range ends one point before the next level. With minXP 0, 100, 250, 500 and no cap, 120
    // points give level 2 with 100 to 249. On the last level, or once the points reach the cap,
    // there is no next level to aim for and max stays equal to the record's minXP.
    if (*index + 1 < table.size() && xp < Cap()) max = table[*index + 1].minXP - 1;
    return LevelRangeInfo(record.level, xp, record.minXP, max);
}

int32_t LevelService::GetLevel(int32_t xp) const {
    return GetLevelInfo(xp).level;
}

MiniGameService::MiniGameService(APIRequestProvider& provider, CurrentAccountSource currentAccount)
    : _requestProvider(provider), _accountService(std::move(currentAccount)) {
    zide.FetchObjectAction = [this](auto done) {
        auto request = _requestProvider.Get<MiniGame>(
            CloudUrls::MiniGame_MiniZide(_requestProvider.CurrentApp), CurrentToken(_accountService));
        request->ContinueWith([done](TypedAPIResponse<MiniGame>& r) { done(r.isSuccess, r.ReadSafe()); });
    };
}

// Common part of the start and end requests, so both describe the game, seed and user in the same
// form. The user is sent as a path, with the leading slash added here.
std::shared_ptr<APIRequest> MiniGameService::PostPlay(const std::string& path, const MiniGame& miniGame,
                                                      int32_t userID, int32_t seed) {
    auto request = _requestProvider.Post(path, CurrentToken(_accountService));
    request->AddPayloadParameter("mini_game",
                                 CloudUrls::MiniGameByID(_requestProvider.CurrentApp, miniGame.id()));
    request->AddPayloadParameter("seed", seed);
    request->AddPayloadParameter("user", "/" + CloudUrls::AccountUserByID(userID));
    return request;
}

std::shared_ptr<APIRequest> MiniGameService::StartMiniGame(const MiniGame& miniGame, int32_t userID,
                                                           int32_t seed) {
    return PostPlay(CloudUrls::MiniGameStart(_requestProvider.CurrentApp), miniGame, userID, seed);
}

std::shared_ptr<APIRequest> MiniGameService::EndMiniGame(const MiniGame& miniGame, int32_t userID,
                                                         int32_t seed, int32_t numCorrectGuesses) {
    auto request = PostPlay(CloudUrls::MiniGameEnd(_requestProvider.CurrentApp), miniGame, userID, seed);
    // A game that came without a reward table falls back to a default-constructed one, so the
    // number of correct guesses is always turned into an identifier.
    const std::string reward = miniGame.rewards ? miniGame.rewards->GetRewardIdentifier(numCorrectGuesses)
                                                : MiniGameRewards().GetRewardIdentifier(numCorrectGuesses);
    // When no coins are earned, neither reward parameter is sent. Otherwise both go together, the
    // experience part fixed at none. The text compared here must match what GetRewardIdentifier
    // returns for no reward.
    if (reward != "coin_reward_none") {
        request->AddPayloadParameter("coinreward", reward);
        request->AddPayloadParameter("xpreward", std::string("xp_reward_none"));
    }
    return request;
}

}  // namespace oudiro
