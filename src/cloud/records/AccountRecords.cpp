/*
 * Binds the account, profile, balance and reward records to their cloud keys through static
 * RecordTables, and implements the lazy and derived getters around them. A Member entry ties a key
 * straight to a field, a Property entry goes through a getter and a setter, and a Derived entry
 * has a getter only. Profile and ThinProfile share the same helpers for rank and level, but
 * Profile finds its Clubhall by id in the shared ClubhallCache while ThinProfile holds the pointer
 * itself. Levels come from RecordConfigs::LevelConfig once it is set, and from the stored value
 * until then.
 */
#include "cloud/records/AccountRecords.h"

#include "appservices/IVenue.h"
#include "cloud/Utilities.h"
#include "cloud/records/RecordCaches.h"

namespace oudiro {

// A new record has isGuest true and userID 0, so until it is filled in it answers with the guest
// name for id 0, whatever userName holds.
std::string ThinAccount::friendlyUserName() const {
    return isGuest ? Utilities::MakeGuestName(userID) : userName;
}

const RecordTable<ThinAccount>& ThinAccount::Fields() {
    // The table is built on the first call and shared by later ones. Being local to the function,
    // it also exists in time when another table's initialisation asks for it, as Account::Fields()
    // does through Inherit.
    static const auto table = RecordTable<ThinAccount>()
                                  .Member("id", &ThinAccount::userID)
                                  .Member("is_active", &ThinAccount::isActive)
                                  .Member("username", &ThinAccount::userName)
                                  .Member("is_guest", &ThinAccount::isGuest)
                                  .Member("country", &ThinAccount::country)
                                  .Derived<std::string>("friendlyUserName", [](const ThinAccount& a) {
                                      return a.friendlyUserName();
                                  });
    return table;
}

// authToken has no entry: no log line, disk copy or inspector ever carries the token.
const RecordTable<Account>& Account::Fields() {
    // Inherit takes over the ThinAccount entries, so a new key added there also appears in Account
    // without a change here.
    static const auto table = RecordTable<Account>()
                                  .Inherit(ThinAccount::Fields())
                                  .Member("url", &Account::url)
                                  .Member("email", &Account::email)
                                  .Member("is_superuser", &Account::isSuperUser);
    return table;
}

const RecordTable<EmailHintResponse>& EmailHintResponse::Fields() {
    static const auto table = RecordTable<EmailHintResponse>()
                                  .Member("status", &EmailHintResponse::status)
                                  .Member("email_hint", &EmailHintResponse::emailHint);
    return table;
}

const RecordTable<LoginResponse>& LoginResponse::Fields() {
    // The flags on "last_used" make an answer without that key fail, while a null is accepted and
    // leaves the optional empty. The id is a string here, unlike the int32_t userID of
    // ThinAccount.
    static const auto table = RecordTable<LoginResponse>()
                                  .Member("device", &LoginResponse::deviceID)
                                  .Member("last_used", &LoginResponse::lastUsed, Required | NullLeftOut)
                                  .Member("token", &LoginResponse::token)
                                  .Member("id", &LoginResponse::userID);
    return table;
}

const RecordTable<BlockedUser>& BlockedUser::Fields() {
    // Here "url" is the entry's own address and "block" fills userUrl. Both are strings, so the
    // compiler would not notice if they were swapped.
    static const auto table = RecordTable<BlockedUser>()
                                  .Member("url", &BlockedUser::url)
                                  .Member("block", &BlockedUser::userUrl)
                                  .Member("block_username", &BlockedUser::userName)
                                  .Member("avatar", &BlockedUser::avatar)
                                  .Member("blocked_at", &BlockedUser::blockedAt);
    return table;
}

const RecordTable<RewardStatus>& RewardStatus::Fields() {
    // The private status is filled only through this table, and didReceiveReward() is true only
    // when it reads exactly "OK".
    static const auto table = RecordTable<RewardStatus>()
                                  .Member("status", &RewardStatus::status)
                                  .Member("non_field_errors", &RewardStatus::message)
                                  .Member("reward_amount", &RewardStatus::rewardAmount)
                                  .Member("time_remaining", &RewardStatus::timeUntilNextRewardInSeconds);
    return table;
}

Balance::Balance() {
    // The empty handler gives OnChanged a subscriber from the start. The copy constructor adds its
    // own as well, so a copy starts without the handlers of its source, and assignment leaves the
    // target's handlers in place.
    OnChanged.Add([] {});
}

// Coins come first and gems second; both are int32_t, so a swapped call still compiles. With 500
// coins and 10 gems, a call with (200, 3) leaves 300 and 7. Both fields are changed before the
// event, so a handler sees the new pair and not a half-done deduction.
void Balance::DeductBlanaceWithValue(int32_t coinAmount, int32_t gemAmount) {
    gems -= gemAmount;
    coins -= coinAmount;
    OnChanged.Invoke();
}

// A null venue changes nothing and raises no event, whereas a venue that costs 0 and 0 still
// raises OnChanged.
void Balance::DeductBalanceFromVenueCost(const IVenue* venue) {
    if (!venue) return;
    DeductBlanaceWithValue(venue->costInCoins(), venue->costInGems());
}

const RecordTable<Balance>& Balance::Fields() {
    static const auto table =
        RecordTable<Balance>().Member("gems", &Balance::gems).Member("coins", &Balance::coins);
    return table;
}

const RecordTable<Timings>& Timings::Fields() {
    static const auto table = RecordTable<Timings>()
                                  .Member("last_watched_ad", &Timings::lastWatchedAd)
                                  .Member("claimed_daily_reward_on", &Timings::claimedDailyRewardOn)
                                  .Member("last_played_mini_game", &Timings::lastPlayedMinigame);
    return table;
}

namespace {

// Takes the owner's pointer by reference so that the new rank stays in the record and later calls
// return the same object. The returned reference follows that object, not the record: it must not
// be kept across a call that replaces the stored pointer.
RankInfo& LazyRank(std::shared_ptr<RankInfo>& stored) {
    if (!stored) stored = std::make_shared<RankInfo>();
    return *stored;
}

// With a level table the result also overwrites the stored level; without one the stored level is
// returned untouched. If 7 was read from the backend and no table is set, the answer is 7; once a
// table gives 8 for this xp, the answer and the stored level are both 8.
int32_t LevelFor(int32_t xp, int32_t& stored) {
    if (RecordConfigs::LevelConfig) stored = RecordConfigs::LevelConfig->GetLevel(xp);
    return stored;
}

}  // namespace

// Balance and timings stay null here. As the account is a guest with id 0, userName() gives the
// passed name but friendlyUserName() gives the guest name.
Profile::Profile(const std::string& name) {
    userAcc = std::make_shared<Account>();
    userAcc->userName = name;
    userAcc->isActive = true;
    userAcc->isGuest = true;
    storedRankInfo = std::make_shared<RankInfo>();
}

RankInfo& Profile::rankInfo() {
    return LazyRank(storedRankInfo);
}

// The const form cannot store a new rank, so it returns a copy of the stored one or of a default
// one. The optional therefore holds a value in both cases; storedRank() is the way to learn
// whether a rank was read.
std::optional<RankInfo> Profile::rankInfo() const {
    return storedRankInfo ? *storedRankInfo : RankInfo{};
}

// Without a best rank this returns the current rank itself, made on demand, so writing through the
// reference then changes the current rank.
RankInfo& Profile::bestRankInfo() {
    return storedBestRankInfo ? *storedBestRankInfo : rankInfo();
}

// A negative id means no Clubhall and is answered without asking the cache. isInClubhall() relies
// on this result, so it is false too while the id is known but its cache entry has no value yet.
std::shared_ptr<Clubhall> Profile::clubhall() const {
    if (storedClubhallID < 0) return nullptr;
    return ClubhallCache::Shared().GetClubhallCachedObject(storedClubhallID)->value();
}

// Clearing the link leaves the cached record alone, since other profiles may refer to it by the
// same id.
void Profile::clubhall(std::shared_ptr<Clubhall> value) {
    if (!value) {
        storedClubhallID = -1;
        return;
    }
    ClubhallCache::Shared().AddToCache(value);
    storedClubhallID = value->id;
}

// Not const because it refreshes levelValue. After a change of xp, storedLevel() and the "level"
// key keep the old level until this is called.
int32_t Profile::level() {
    return LevelFor(xp, levelValue);
}

const RecordTable<Profile>& Profile::Fields() {
    using P = Profile;
    // The getters for rank and level read the stored fields, so writing a profile out neither
    // creates a rank nor recalculates the level. Reading "clubhall" goes through the setter and so
    // also updates the shared cache; writing it gives null while the cache has no value.
    // "best_rank_info" holds just what was stored, whereas the derived "bestRankInfo" falls back
    // to the current rank.
    static const auto table =
        RecordTable<P>()
            .Member("user", &P::userAcc)
            .Property<std::shared_ptr<RankInfo>>(
                "rank_info", [](const P& p) { return p.storedRankInfo; },
                [](P& p, std::shared_ptr<RankInfo> v) { p.storedRankInfo = std::move(v); })
            .Member("old_rank_info", &P::oldRankInfo)
            .Property<std::shared_ptr<RankInfo>>(
                "best_rank_info", [](const P& p) { return p.storedBestRankInfo; },
                [](P& p, std::shared_ptr<RankInfo> v) { p.storedBestRankInfo = std::move(v); })
            .Member("products", &P::products)
            .Member("friends_count", &P::friendsCount)
            .Member("challenges_count", &P::challengesCount)
            .Property<std::shared_ptr<Clubhall>>(
                "clubhall", [](const P& p) { return p.clubhall(); },
                [](P& p, std::shared_ptr<Clubhall> v) { p.clubhall(std::move(v)); })
            .Member("xp", &P::xp)
            .Property<int32_t>(
                "avatar", [](const P& p) { return p.avatar; }, [](P& p, int32_t v) { p.avatar = v; })
            .Member("must_resolve_season_reward", &P::mustResolveSeasonReward)
            .Property<int32_t>(
                "level", [](const P& p) { return p.levelValue; }, [](P& p, int32_t v) { p.levelValue = v; })
            .Member("balance", &P::balance)
            .Member("timings", &P::timings)
            .Member("max_level", &P::maxLevel)
            .Derived<std::shared_ptr<RankInfo>>(
                "bestRankInfo",
                [](const P& p) { return p.storedBestRankInfo ? p.storedBestRankInfo : p.storedRankInfo; })
            .Derived<int32_t>("userID", [](const P& p) { return p.userID(); })
            .Derived<std::string>("userName", [](const P& p) { return p.userName(); })
            .Derived<std::string>("friendlyUserName", [](const P& p) { return p.friendlyUserName(); })
            .Derived<bool>("isGuest", [](const P& p) { return p.isGuest(); });
    return table;
}

RankInfo& ThinProfile::rankInfo() {
    return LazyRank(storedRankInfo);
}

std::optional<RankInfo> ThinProfile::rankInfo() const {
    return storedRankInfo ? *storedRankInfo : RankInfo{};
}

int32_t ThinProfile::level() {
    return LevelFor(xp, levelValue);
}

// ThinProfile names this struct as a friend, which lets the table's setters write its private
// fields through the references returned here.
struct ThinProfileAccess {
    static std::shared_ptr<RankInfo>& rank(ThinProfile& p) { return p.storedRankInfo; }
    static const std::shared_ptr<RankInfo>& rank(const ThinProfile& p) { return p.storedRankInfo; }
    static int32_t& level(ThinProfile& p) { return p.levelValue; }
    static int32_t& avatar(ThinProfile& p) { return p.avatar; }
};

const RecordTable<ThinProfile>& ThinProfile::Fields() {
    using P = ThinProfile;
    using A = ThinProfileAccess;
    // The Clubhall is a plain Member: reading it fills this record's own pointer and does not
    // touch the shared cache, unlike in Profile.
    static const auto table =
        RecordTable<P>()
            .Member("id", &P::profileID)
            .Property<std::shared_ptr<RankInfo>>(
                "rank_info", [](const P& p) { return A::rank(p); },
                [](P& p, std::shared_ptr<RankInfo> v) { A::rank(p) = std::move(v); })
            .Property<int32_t>(
                "level", [](const P& p) { return p.storedLevel(); }, [](P& p, int32_t v) { A::level(p) = v; })
            .Member("clubhall", &P::clubhall)
            .Member("xp", &P::xp)
            .Property<int32_t>(
                "avatar", [](const P& p) { return p.avatarID(); }, [](P& p, int32_t v) { A::avatar(p) = v; });
    return table;
}

const RecordTable<SuperThinProfile>& SuperThinProfile::Fields() {
    using P = SuperThinProfile;
    // Under "clubhall" this form carries only the id, where Profile and ThinProfile carry a whole
    // record under the same key.
    static const auto table = RecordTable<P>()
                                  .Member("id", &P::profileID)
                                  .Member("xp", &P::xp)
                                  .Member("avatar", &P::avatarID)
                                  .Member("clubhall", &P::clubhallID)
                                  .Member("level", &P::level)
                                  .Member("user", &P::user);
    return table;
}

}  // namespace oudiro
