/*
 * Gives typed access to a venue's settings and rewards and defines how venues, their settings and
 * their options are read and written as records. The raw settings token is parsed on first use by
 * settings() and cached; the display name and the matchmaking number both build on that result.
 * Reading the style from a record goes through its setter, so it can also switch a rule option.
 * Reading a whole venue drops the cache, and the next settings() call parses the new token.
 */
#include "trixeconomy/TrixVenue.h"

#include "engine/EngineLog.h"

namespace oudiro {

// Each style switches at most one option and leaves the rest as they are, so going from Super to
// Classic keeps isFastTrixEnabled on. The options object must exist for every style but Mixed. A
// value outside the list is stored without touching an option.
void TrixVenueSettings::gameStyle(TrixGameStyle value) {
    switch (value) {
        case TrixGameStyle::Super:
            options->isFastTrixEnabled = true;
            break;
        case TrixGameStyle::Complex:
            options->isForceComplexEnabled = true;
            break;
        case TrixGameStyle::Classic:
            options->isComplexEnabled = false;
            break;
        case TrixGameStyle::Mixed:
            break;
    }
    style = value;
}

// The style is read through the setter rather than straight into the member, so a record that
// names Super also turns on isFastTrixEnabled.
const RecordTable<TrixVenueSettings>& TrixVenueSettings::Fields() {
    static const auto table =
        RecordTable<TrixVenueSettings>()
            .Property<TrixGameStyle>(
                "gameStyle", [](const TrixVenueSettings& s) { return s.gameStyle(); },
                [](TrixVenueSettings& s, TrixGameStyle v) { s.gameStyle(v); })
            .Custom(
                "options",
                [](TrixVenueSettings& s, const CloudJson& j) {
                    // Reading fills the options object already in place, which anyone sharing it
                    // will see; a new one is made only when there is none.
                    if (!s.options) s.options = std::make_shared<TrixOptions>();
                    RecordJson::Read(j, *s.options);
                },
                [](const TrixVenueSettings& s) -> std::optional<CloudJson> {
                    // Missing options are written as an explicit JSON null, not as an empty
                    // optional.
                    return s.options ? RecordJson::Write(*s.options) : CloudJson(nullptr);
                });
    return table;
}

// The strings are the record's keys and are independent of the C++ names: renaming a member is
// harmless, but changing a string, even its case as in DiamondScore, changes the format. A new
// option travels only once it is added here.
const RecordTable<TrixOptions>& RecordFields<TrixOptions>::Get() {
    using O = TrixOptions;
    static const auto table = RecordTable<O>()
                                  .Member("cardsToDeal", &O::cardsToDeal)
                                  .Member("cardsToDealIncrement", &O::cardsToDealIncrement)
                                  .Member("numPlayers", &O::numPlayers)
                                  .Member("useLegacyAI", &O::useLegacyAI)
                                  .Member("declareMultiplier", &O::declareMultiplier)
                                  .Member("DiamondScore", &O::DiamondScore)
                                  .Member("eatScore", &O::eatScore)
                                  .Member("isBreakingDiamondsEnabled", &O::isBreakingDiamondsEnabled)
                                  .Member("isComplexEnabled", &O::isComplexEnabled)
                                  .Member("isDeclareReductionEnabled", &O::isDeclareReductionEnabled)
                                  .Member("isDeclaringEnabled", &O::isDeclaringEnabled)
                                  .Member("isFastTrixEnabled", &O::isFastTrixEnabled)
                                  .Member("isFinishOnJackEnabled", &O::isFinishOnJackEnabled)
                                  .Member("isFirstKingdomOnCard", &O::isFirstKingdomOnCard)
                                  .Member("isForceComplexEnabled", &O::isForceComplexEnabled)
                                  .Member("isForceDeclareEnabled", &O::isForceDeclareEnabled)
                                  .Member("isHittingOnFirstPlayEnabled", &O::isHittingOnFirstPlayEnabled)
                                  .Member("isPlayingEnabled", &O::isPlayingEnabled)
                                  .Member("isRedealEnabled", &O::isRedealEnabled)
                                  .Member("isSuperDeclareEnabled", &O::isSuperDeclareEnabled)
                                  .Member("isTeamGame", &O::isTeamGame)
                                  .Member("kingScore", &O::kingScore)
                                  .Member("queensScore", &O::queensScore)
                                  .Member("superDeclareMultiplier", &O::superDeclareMultiplier)
                                  .Member("trixFirstJackScore", &O::trixFirstJackScore)
                                  .Member("trixFirstScore", &O::trixFirstScore)
                                  .Member("trixLastJackScore", &O::trixLastJackScore)
                                  .Member("trixLastScore", &O::trixLastScore)
                                  .Member("trixSecondJackScore", &O::trixSecondJackScore)
                                  .Member("trixSecondScore", &O::trixSecondScore)
                                  .Member("trixSuitStarter", &O::trixSuitStarter)
                                  .Member("trixThirdJackScore", &O::trixThirdJackScore)
                                  .Member("trixThirdScore", &O::trixThirdScore)
                                  .Member("winCondition", &O::winCondition);
    return table;
}

// Parses on the first call and returns the same object afterwards, so a change made through the
// reference is seen by later callers. The reference must not be kept across a re-read of the
// venue, which releases the object. A token that is not an object, null included, gives default
// settings.
TrixVenueSettings& TrixVenue::settings() const {
    if (!cachedSettings) {
        cachedSettings = std::make_shared<TrixVenueSettings>();
        const CloudJson& raw = settingsToken();
        if (raw.is_object()) {
            try {
                RecordJson::Read(raw, *cachedSettings);
            } catch (const RecordReadError& e) {
                EngineLog::Warning(std::string("Venue settings could not be read: ") + e.what());
                // The failed read may have filled some members before it threw, so a fresh object
                // replaces the half-read one. The defaults are then cached, and the warning is not
                // repeated on each call.
                cachedSettings = std::make_shared<TrixVenueSettings>();
            }
        }
    }
    return *cachedSettings;
}

std::string TrixVenue::nameLocalized() const {
    switch (settings().gameStyle()) {
        case TrixGameStyle::Classic:
            return "Classic";
        case TrixGameStyle::Mixed:
            return "Mixed";
        case TrixGameStyle::Complex:
            return "Complex";
        case TrixGameStyle::Super:
            return "Super";
    }
    // A style outside the four cases falls through the switch and is shown as its number.
    return std::to_string(static_cast<int32_t>(settings().gameStyle()));
}

// Packs the style, team selection and ranking into one number: style 2 with both flags set gives 2
// + 4 + 8 = 14. Results stay distinct only while style values lie between 0 and 3; a style of 4
// would equal style 0 with team selection.
int32_t TrixVenue::UniqueMatchmakingID() const {
    return static_cast<int32_t>(settings().gameStyle()) + (teamSelectionEnabled() ? 4 : 0) +
           (isRanked() ? 8 : 0);
}

int32_t TrixVenue::GetCoinReward(FinishPlace place) const {
    switch (place) {
        case FinishPlace::First:
            return rewardInCoins_1st;
        case FinishPlace::Second:
            return rewardInCoins_2nd;
        case FinishPlace::Third:
            return rewardInCoins_3rd;
        case FinishPlace::Fourth:
            return rewardInCoins_4th;
        // A place outside first to fourth earns nothing, so callers can pass one without checking
        // it.
        default:
            return 0;
    }
}

// Follows the same rule as GetCoinReward, with the XP members.
int32_t TrixVenue::GetXPReward(FinishPlace place) const {
    switch (place) {
        case FinishPlace::First:
            return rewardInXP_1st;
        case FinishPlace::Second:
            return rewardInXP_2nd;
        case FinishPlace::Third:
            return rewardInXP_3rd;
        case FinishPlace::Fourth:
            return rewardInXP_4th;
        default:
            return 0;
    }
}

// Goes through text to turn the record's CloudJson into a plain nlohmann::json. That type sorts
// object keys, so the order of the field table is not kept.
nlohmann::json TrixVenue::ToJsonForm() const {
    return nlohmann::json::parse(RecordJson::Write(*this, false).dump());
}

const RecordTable<TrixVenue>& TrixVenue::Fields() {
    // Opt-in: the keyed members of Venue and the rewards per place; no derived member travels.
    static const auto table = [] {
        // Venue's readers and writers take a Venue, so each is wrapped in one that takes a
        // TrixVenue and passes it on as its base. A member added to Venue's table is therefore
        // picked up here without a change.
        RecordTable<TrixVenue> t;
        for (const auto& f : Venue::Fields().fields) {
            if (f.flags & WriteOnly) continue;
            RecordTable<TrixVenue>::Reader read;
            RecordTable<TrixVenue>::Writer write;
            // The wrapper is made only for a function that exists. Wrapping an empty one would
            // give a field that looks readable or writable but throws when called.
            if (f.read) read = [r = f.read](TrixVenue& v, const CloudJson& j) { r(v, j); };
            if (f.write) write = [w = f.write](const TrixVenue& v) { return w(v); };
            t.fields.push_back({f.key, f.flags, std::move(read), std::move(write)});
        }
        t.Member("reward_in_coins_1st", &TrixVenue::rewardInCoins_1st)
            .Member("reward_in_coins_2nd", &TrixVenue::rewardInCoins_2nd)
            .Member("reward_in_coins_3rd", &TrixVenue::rewardInCoins_3rd)
            .Member("reward_in_coins_4th", &TrixVenue::rewardInCoins_4th)
            .Member("reward_in_xp_1st", &TrixVenue::rewardInXP_1st)
            .Member("reward_in_xp_2nd", &TrixVenue::rewardInXP_2nd)
            .Member("reward_in_xp_3rd", &TrixVenue::rewardInXP_3rd)
            .Member("reward_in_xp_4th", &TrixVenue::rewardInXP_4th)
            .AfterRead([](TrixVenue& v) {
                // The cached settings were parsed from the token held before the read; without
                // this reset, settings() would go on returning them.
                v.cachedSettings.reset();
                v.TakeSnapshot();
            });
        return t;
    }();
    return table;
}

}  // namespace oudiro
