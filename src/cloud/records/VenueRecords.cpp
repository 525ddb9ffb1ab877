/*
 * Maps venue and match records to the JSON keys the backend uses, and implements the few
 * operations that do more than return a member. The tables are function-local statics, filled on
 * the first call and returned by reference afterwards, so the keys are registered once per
 * program. The venue's table reads into the nested Data struct through a small adapter, while the
 * match bodies and replies bind their own members directly. The constructors of the two
 * multi-venue bodies also reserve room for the entries that are added later.
 */
#include "cloud/records/VenueRecords.h"

#include <algorithm>

#include "engine/EngineLog.h"

namespace oudiro {

// Checks the index and leaves the choice of prize to IVenue. Index 2 is passed on, while 3 or -1
// is logged and answers 0, so the result alone does not tell a bad index from a prize of 0.
int32_t Venue::GetSpecialPrize(int32_t index) const {
    if (index < 0 || index > 2) {
        EngineLog::Error("Special Prize, unknown index " + std::to_string(index));
        return 0;
    }
    // The qualified name calls the base version directly; an unqualified call would dispatch back
    // to this override and recurse without end.
    return IVenue::GetSpecialPrize(index);
}

// Dumping and parsing again yields a plain nlohmann::json, whatever JSON type the record layer
// writes.
nlohmann::json Venue::ToJsonForm() const {
    return nlohmann::json::parse(RecordJson::Write(*this, false).dump());
}

const RecordTable<Venue>& Venue::Fields() {
    using V = Venue;
    using D = Venue::Data;
    // Built in a lambda that runs once, because the table needs the local helper below and several
    // statements.
    static const auto table = [] {
        RecordTable<V> t;
        // The venue's values sit one level down in Data, so this adapter turns a pointer to a Data
        // member into a reader and a writer on the whole venue. T is the member's type without its
        // reference and picks the conversion: int32_t for levelRequired, std::vector<VenueWinner>
        // for specialWinners.
        auto member = [&t](const char* key, auto D::*m, std::uint32_t flags = 0) {
            using T = std::remove_reference_t<decltype(std::declval<D&>().*m)>;
            // m is copied into both closures, since the table keeps them after the helper has
            // returned.
            t.Custom(
                key, [m](V& v, const CloudJson& j) { RecordValue<T>::Read(j, v.data.*m); },
                [m](const V& v) -> std::optional<CloudJson> { return RecordValue<T>::Write(v.data.*m); },
                flags);
        };
        member("name", &D::name);
        member("name_en", &D::text_en);
        member("name_ar", &D::text_ar);
        member("url", &D::url);
        member("level", &D::levelRequired);
        member("cost_in_coins", &D::costInCoins);
        member("cost_in_gems", &D::costInGems);
        // Written through the virtual accessor but read straight into Data: a derived venue that
        // overrides rewardInCoins has its own value written, while reading stores the number as it
        // came. The same holds for experience and is_ranked below.
        t.Property<int32_t>(
            "reward_in_coins", [](const V& v) { return v.rewardInCoins(); },
            [](V& v, int32_t x) { v.data.rewardInCoins = x; });
        member("reward_in_gems", &D::rewardInGems);
        t.Property<int32_t>(
            "experience", [](const V& v) { return v.rewardInXP(); },
            [](V& v, int32_t x) { v.data.rewardInXP = x; });
        member("team_selection_enabled", &D::teamSelectionEnabled);
        member("invite_enabled", &D::inviteEnabled);
        t.Property<bool>(
            "is_ranked", [](const V& v) { return v.isRanked(); }, [](V& v, bool x) { v.data.isRanked = x; });
        member("special_venue", &D::isSpecialVenue);
        member("special_from", &D::specialFrom, NullLeftOut);
        member("special_to", &D::specialTo, NullLeftOut);
        member("special_prize_1st", &D::specialPrizeFirst);
        member("special_prize_2nd", &D::specialPrizeSecond);
        member("special_prize_3rd", &D::specialPrizeThird);
        member("special_winner_1st", &D::_specialWinnerFirst);
        member("special_winner_2nd", &D::_specialWinnerSecond);
        member("special_winner_3rd", &D::_specialWinnerThird);
        member("specialWinners", &D::specialWinners);
        member("version", &D::version);
        member("setting", &D::settingsToken);
        // From here on the entries have a getter and no setter: writing calls the accessor, so the
        // output depends on the concrete venue, and nothing is stored through them on reading.
        t.Derived<std::string>("nameLocalized", [](const V& v) { return v.nameLocalized(); });
        t.Derived<int32_t>("UniqueMatchmakingID", [](const V& v) { return v.UniqueMatchmakingID(); });
        t.Derived<int32_t>("MaxPlayers", [](const V& v) { return v.MaxPlayers(); });
        t.Derived<int32_t>("ScoreLimit", [](const V& v) { return v.ScoreLimit(); });
        // Registered as an after-read step so that TakeSnapshot sees the members filled; run
        // before the keys are read, it would capture the defaults.
        t.AfterRead([](V& v) { v.TakeSnapshot(); });
        return t;
    }();
    return table;
}

// Winners are written for the disk copy; their members cannot be set, so read back they are empty.
const RecordTable<VenueWinner>& RecordFields<VenueWinner>::Get() {
    using W = VenueWinner;
    static const auto table = RecordTable<W>()
                                  .Derived<std::string>("name", [](const W& w) { return w.name; })
                                  .Derived<int32_t>("avatarID", [](const W& w) { return w.avatarID; })
                                  .Derived<DateTime>("expiresIn", [](const W& w) { return w.expiresIn; });
    return table;
}

// venuePath is given without its leading slash: "venues/12" is sent as "/venues/12". The account
// ids are taken by value and moved, so a caller that moves its list in pays for no copy.
StartVenueData::StartVenueData(const IVenue*, const std::string& venuePath, int32_t seedValue,
                               std::vector<int32_t> accountIDs)
    : userIDs(std::move(accountIDs)), venueShortUrl("/" + venuePath), seed(seedValue) {}

const RecordTable<StartVenueData>& StartVenueData::Fields() {
    using S = StartVenueData;
    static const auto table = RecordTable<S>()
                                  .Member("user_ids", &S::userIDs)
                                  .Member("venue", &S::venueShortUrl)
                                  .Member("seed", &S::seed);
    return table;
}

const RecordTable<StartVenueResponse>& StartVenueResponse::Fields() {
    using S = StartVenueResponse;
    static const auto table =
        RecordTable<S>().Member("status", &S::status).Member("failed_users", &S::failedUserIDs);
    return table;
}

// Makes room for the main venue's players; the entries themselves come from AddUserData. The clamp
// comes before the cast because a negative count would turn into a huge size_t: -1 reserves 0, 4
// reserves 4 and 500 reserves 100. It does not limit the entries, as the vector still grows.
StartMultiVenueData::StartMultiVenueData(int32_t matchSeed, const IVenue& mainVenue) : seed(matchSeed) {
    userData.reserve(static_cast<std::size_t>(std::clamp(mainVenue.MaxPlayers(), 0, 100)));
}

const RecordTable<StartMultiVenueData::Entry>& StartMultiVenueData::Entry::Fields() {
    using E = Entry;
    static const auto table = RecordTable<E>().Member("user_id", &E::userID).Member("venue_id", &E::venueID);
    return table;
}

const RecordTable<StartMultiVenueData>& StartMultiVenueData::Fields() {
    using S = StartMultiVenueData;
    static const auto table = RecordTable<S>().Member("seed", &S::seed).Member("user_data", &S::userData);
    return table;
}

// Reserves like the start body, but from a plain number, so no venue is needed to build it.
EndMultiVenueData::EndMultiVenueData(int32_t matchSeed, int32_t maxPlayers) : seed(matchSeed) {
    userData.reserve(static_cast<std::size_t>(std::clamp(maxPlayers, 0, 100)));
}

const RecordTable<EndMultiVenueData::Entry>& EndMultiVenueData::Entry::Fields() {
    using E = Entry;
    static const auto table = RecordTable<E>()
                                  .Member("user_id", &E::userID)
                                  .Member("venue_id", &E::venueID)
                                  .Member("outcome", &E::outcome);
    return table;
}

const RecordTable<EndMultiVenueData>& EndMultiVenueData::Fields() {
    using S = EndMultiVenueData;
    static const auto table = RecordTable<S>().Member("seed", &S::seed).Member("user_data", &S::userData);
    return table;
}

// Failed users and failed venues come in separate lists, so either can be filled without the
// other.
const RecordTable<MultiVenueResponse>& MultiVenueResponse::Fields() {
    using M = MultiVenueResponse;
    static const auto table = RecordTable<M>()
                                  .Member("status", &M::status)
                                  .Member("failed_users", &M::failedUserIDs)
                                  .Member("failed_venues", &M::failedVenues);
    return table;
}

const RecordTable<UserMatchResult>& UserMatchResult::Fields() {
    using U = UserMatchResult;
    static const auto table = RecordTable<U>()
                                  .Member("user_id", &U::userID)
                                  .Member("finish_position", &U::finishPosition)
                                  .Member("score_change", &U::scoreChange);
    return table;
}

}  // namespace oudiro
