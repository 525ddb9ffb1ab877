/*
 * Maps two JSON forms of the player profile to records and turns the legacy one into the current
 * one. Both forms list the Trix statistics through AddStatistics, so their keys cannot drift
 * apart. The converter parses a reply as TrixLegacyProfile and builds a TrixProfile from it,
 * giving null when either step fails.
 */
#include "cloud/account/TrixProfile.h"

#include "cloud/records/RecordSupport.h"
#include "engine/EngineLog.h"

namespace oudiro {

namespace {
// R must derive from TrixStatistics. The table is extended in place and the same reference
// returned, so the call can end a chain.
template <class R>
RecordTable<R>& AddStatistics(RecordTable<R>& table) {
    return table.Member("tricks_1st", &R::tricksFirst)
        .Member("tricks_2nd", &R::tricksSecond)
        .Member("tricks_3rd", &R::tricksThird)
        .Member("tricks_4th", &R::tricksFourth)
        .Member("team_wins", &R::teamWins)
        .Member("team_losses", &R::teamLosses)
        .Member("elo_score", &R::eloScore);
}
}  // namespace

const RecordTable<LegacyProfile::ProfileUser>& LegacyProfile::ProfileUser::Fields() {
    using U = ProfileUser;
    static const auto table = RecordTable<U>()
                                  .Member("username", &U::userName)
                                  .Member("id", &U::id)
                                  .Member("country", &U::country)
                                  .Member("is_guest", &U::isGuest)
                                  .Member("is_active", &U::isActive);
    return table;
}

const RecordTable<LegacyProfile>& LegacyProfile::Fields() {
    using L = LegacyProfile;
    // The keys are the backend's spelling and differ from the fields in places: "loses" fills
    // losses, and the singular "product" fills the list of products. lastUpdateTime has no key, so
    // this table neither reads nor writes it.
    static const auto table = RecordTable<L>()
                                  .Member("user", &L::userAcc)
                                  .Member("url", &L::profileUrl)
                                  .Member("xp", &L::xp)
                                  .Member("score", &L::globalRankScore)
                                  .Member("balance_coins", &L::coins)
                                  .Member("avatar", &L::avatarID)
                                  .Member("friends_count", &L::friendsCount)
                                  .Member("challenges_count", &L::challengesCount)
                                  .Member("wins", &L::wins)
                                  .Member("loses", &L::losses)
                                  .Member("product", &L::products);
    return table;
}

// Derived from the profile's address on each call. It is not the user's id, which sits in userAcc.
std::int32_t LegacyProfile::id() const {
    return IdOf(profileUrl);
}

// A change of name, avatar or products alone leaves two profiles equal, and so does one in the
// Trix statistics, which this class cannot see.
bool LegacyProfile::Equals(const LegacyProfile& other) const {
    return id() == other.id() && xp == other.xp && coins == other.coins && wins == other.wins &&
           losses == other.losses;
}

const RecordTable<TrixLegacyProfile>& TrixLegacyProfile::Fields() {
    static const auto table = [] {
        RecordTable<TrixLegacyProfile> t;
        t.Inherit(LegacyProfile::Fields());
        // The lambda returns by value, so the table is copied out before the local t is destroyed;
        // a declared reference return type would leave it dangling.
        return AddStatistics(t);
    }();
    return table;
}

const RecordTable<TrixProfile>& TrixProfile::Fields() {
    static const auto table = [] {
        RecordTable<TrixProfile> t;
        t.Inherit(Profile::Fields());
        return AddStatistics(t);
    }();
    return table;
}

TrixProfile::TrixProfile(const TrixLegacyProfile& legacy) {
    // Made even when the legacy profile has no user, so userAcc is not null after a conversion.
    // Fields not copied below, the token among them, keep their defaults.
    userAcc = std::make_shared<Account>();
    if (legacy.userAcc) {
        userAcc->userName = legacy.userAcc->userName;
        userAcc->userID = legacy.userAcc->id;
        userAcc->country = legacy.userAcc->country;
        userAcc->isGuest = legacy.userAcc->isGuest;
        userAcc->isActive = legacy.userAcc->isActive;
    }
    auto rank = std::make_shared<RankInfo>();
    rank->score = legacy.globalRankScore;
    // The level is worked out from the score, since the legacy form carries none. The ladder must
    // be set before the conversion, or each player gets level 1 whatever the score.
    rank->rankLevel =
        RecordConfigs::StarRanks ? RecordConfigs::StarRanks->GetRank(legacy.globalRankScore).RankNumber : 1;
    rank->seasonID = 0;
    rank->isActive = true;
    rankInfo(rank);
    balance = std::make_shared<oudiro::Balance>();
    balance->coins = legacy.coins;
    xp = legacy.xp;
    avatarID(legacy.avatarID);
    products.clear();
    // Only the identifiers go over; the other product data stays behind.
    for (const auto& product : legacy.products) products.push_back(product.Identifier);
    // Assigns the whole statistics base at once, so a field added to TrixStatistics is carried
    // over without a change here.
    static_cast<TrixStatistics&>(*this) = static_cast<const TrixStatistics&>(legacy);
}

std::shared_ptr<Profile> TrixLegacyProfileConverter::Convert(const APIResponse& profileResponse) {
    // A failed request gives null without a log entry; only an unreadable body is logged.
    if (!profileResponse.isSuccess) return nullptr;
    // Covers the parsing and the conversion, so an exception derived from std::exception does not
    // reach the caller.
    try {
        return std::make_shared<TrixProfile>(
            RecordJson::Parse<TrixLegacyProfile>(profileResponse.ResponseText));
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("The legacy profile could not be read: ") + e.what());
        return nullptr;
    }
}

}  // namespace oudiro
