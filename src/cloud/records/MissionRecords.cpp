/*
 * Ties the mission, challenge and mini game records to their JSON keys, with one static table per
 * type that is built on the first call of its accessor and handed out by reference afterwards.
 * RecordJson reads and writes the records through these tables. Challenge conditions are
 * polymorphic: a registry of factories chooses the concrete object by name, and that object then
 * reads itself, so a game has to register its conditions before challenges that use them are read.
 * The records that support diff saving take a snapshot through the table's AfterRead hook.
 */
#include "cloud/records/MissionRecords.h"

#include <map>

#include "engine/EngineLog.h"

namespace oudiro {

namespace {
// Goes through text because the record writer yields a CloudJson while ToJsonForm has to return an
// nlohmann::json. The result is parsed anew and shares nothing with j.
nlohmann::json PlainForm(const CloudJson& j) {
    return nlohmann::json::parse(j.dump());
}

// The map is a function-local static, so a registration made while another source file initialises
// its globals still finds it constructed.
std::map<std::string, ChallengeCondition::Factory>& ConditionTypes() {
    static std::map<std::string, ChallengeCondition::Factory> types;
    return types;
}
}  // namespace

const RecordTable<LocalizedString>& RecordFields<LocalizedString>::Get() {
    static const auto table = RecordTable<LocalizedString>()
                                  .Member("en", &LocalizedString::english)
                                  .Member("ar", &LocalizedString::arabic);
    return table;
}

nlohmann::json Mission::ToJsonForm() const {
    return PlainForm(RecordJson::Write(*this, false));
}

// The keys without a suffix carry the English texts, those ending in "_ar" the Arabic ones. The
// snapshot belongs after the members, so that it holds the values that were read and not the
// defaults.
const RecordTable<Mission>& Mission::Fields() {
    using M = Mission;
    static const auto table = RecordTable<M>()
                                  .Member("url", &M::url)
                                  .Member("name", &M::nameEN)
                                  .Member("name_ar", &M::nameAR)
                                  .Member("description", &M::descriptionEN)
                                  .Member("description_ar", &M::descriptionAR)
                                  .AfterRead([](M& m) { m.TakeSnapshot(); });
    return table;
}

const RecordTable<MissionProgress>& MissionProgress::Fields() {
    using M = MissionProgress;
    static const auto table = RecordTable<M>()
                                  .Member("mission_id", &M::missionID)
                                  .Member("increment_progress_by", &M::incrementProgressBy);
    return table;
}

// There is no progress key here, since a plain mission reports 0; SelectedUserMission adds one in
// its own table.
const RecordTable<UserMission>& UserMission::Fields() {
    using U = UserMission;
    static const auto table = RecordTable<U>()
                                  .Member("id", &U::id)
                                  .Member("description", &U::descriptionEN)
                                  .Member("description_ar", &U::descriptionAR)
                                  .Member("max_progress", &U::maxProgress)
                                  .Member("coin_reward", &U::coinReward)
                                  .Member("gem_reward", &U::gemReward)
                                  .Member("xp_reward", &U::xpReward);
    return table;
}

// Inheriting the base table means that a key added to UserMission is carried here as well. The
// progress is stored as it comes, without a limit: current_progress 12 with max_progress 10 stays
// 12, and IsCompleted answers true.
const RecordTable<SelectedUserMission>& SelectedUserMission::Fields() {
    using S = SelectedUserMission;
    static const auto table = RecordTable<S>()
                                  .Inherit(UserMission::Fields())
                                  .Property<int32_t>(
                                      "current_progress", [](const S& s) { return s.currentProgress; },
                                      [](S& s, int32_t v) { s.currentProgress = v; })
                                  .Member("gem_skip_cost", &S::gemSkipCost)
                                  .Member("collected", &S::isCollected);
    return table;
}

// Registering a name a second time replaces its earlier factory; conditions already made keep
// their type.
void ChallengeCondition::RegisterConditionType(const std::string& typeName, Factory factory) {
    ConditionTypes()[typeName] = std::move(factory);
}

// Chooses the object first and fills it second. The name is looked up directly in the JSON because
// the concrete type must exist before its own ReadFrom can run.
std::shared_ptr<ChallengeCondition> ChallengeCondition::Read(const CloudJson& j) {
    if (!j.is_object()) records_detail::WrongType("an object", j);
    std::shared_ptr<ChallengeCondition> condition;
    auto name = j.find("conditionTypeName");
    // A missing name or one that is not a string is no error; it leads to the base condition.
    // Without the type check, get would throw on a number, for example.
    if (name != j.end() && name->is_string()) {
        auto it = ConditionTypes().find(name->get<std::string>());
        if (it != ConditionTypes().end() && it->second) condition = it->second();
    }
    // Reached for an unknown name, an empty factory and a factory that returned null, so the
    // caller gets a usable object in each case.
    if (!condition) condition = std::make_shared<ChallengeCondition>();
    // Virtual call: a concrete condition reads its additional fields here.
    condition->ReadFrom(j);
    return condition;
}

// The static type of *this is ChallengeCondition, so the base table applies. A concrete condition
// with fields of its own has to override both Write and ReadFrom to carry them.
CloudJson ChallengeCondition::Write() const {
    return RecordJson::Write(*this);
}

void ChallengeCondition::ReadFrom(const CloudJson& j) {
    RecordJson::Read(j, *this);
}

// The type name is derived from the virtual conditionTypeName(), not stored. A condition that fell
// back to the base on reading is therefore written as "ChallengeCondition", not under the name it
// arrived with.
const RecordTable<ChallengeCondition>& ChallengeCondition::Fields() {
    using C = ChallengeCondition;
    static const auto table =
        RecordTable<C>()
            .Member("description", &C::description)
            .Custom(
                "maximumProgress",
                [](C& c, const CloudJson& j) { RecordValue<int32_t>::Read(j, c.maximumProgress); },
                [](const C& c) -> std::optional<CloudJson> {
                    // A maximum of 5 is written as 5, while 0 or a negative one leaves the key
                    // out.
                    if (c.maximumProgress > 0) return CloudJson(c.maximumProgress);
                    return std::nullopt;
                })
            .Member("challengeGroupName", &C::challengeGroupName)
            .Member("challengeStarRating", &C::challengeStarRating)
            .Derived<std::string>("conditionTypeName", [](const C& c) { return c.conditionTypeName(); });
    return table;
}

// DeepCopy relies on this text, so a copy has just what the table carries. Its condition is a
// separate object, without the progress callback registered on the first one.
std::string Challenge::Serialize() const {
    return RecordJson::Write(*this).dump();
}

Challenge Challenge::Deserialize(const std::string& text) {
    return RecordJson::Parse<Challenge>(text);
}

nlohmann::json Challenge::ToJsonForm() const {
    return PlainForm(RecordJson::Write(*this, false));
}

// Some keys differ from their members: "tier" fills order and "level" fills minimumLevelRequired.
// The condition goes through ChallengeCondition::Read to get its concrete type.
const RecordTable<Challenge>& Challenge::Fields() {
    using C = Challenge;
    static const auto table =
        RecordTable<C>()
            .Member("url", &C::url)
            .Member("name_en", &C::nameEN)
            .Member("name_ar", &C::nameAR)
            .Member("name_fr", &C::nameFR)
            .Member("name_sp", &C::nameSP)
            .Member("name", &C::nameEN)
            .Member("tier", &C::order)
            .Member("track", &C::track)
            .Member("reward_in_gems", &C::rewardInGems)
            .Member("reward_in_coins", &C::rewardInCoins)
            .Member("reward_in_xp", &C::rewardInXP)
            .Member("level", &C::minimumLevelRequired)
            .Member("version", &C::version)
            .Custom(
                "condition", [](C& c, const CloudJson& j) { c.condition = ChallengeCondition::Read(j); },
                [](const C& c) -> std::optional<CloudJson> {
                    // An absent condition is written as an explicit null, a present one through
                    // its virtual Write.
                    return c.condition ? c.condition->Write() : CloudJson(nullptr);
                })
            .AfterRead([](C& c) { c.TakeSnapshot(); });
    return table;
}

bool UserChallenge::IsCompleted() const {
    // The table does not fill challenge, so it stays null after a read until other code links it.
    if (!challenge) {
        EngineLog::Warning("The user challenge " + url + " for challenge " + challengeUrl +
                           " is not properly initialized.");
        return false;
    }
    // Reaching the maximum is enough: with a maximum of 5, progress 5 is complete and 4 is not. A
    // challenge without a condition is never complete.
    return challenge->condition && progress >= challenge->condition->maximumProgress;
}

nlohmann::json UserChallenge::ToJsonForm() const {
    return PlainForm(RecordJson::Write(*this, false));
}

// The read-only keys are taken from the backend but left out of the bodies sent to it. Only the
// URL of the challenge travels, not the linked object.
const RecordTable<UserChallenge>& UserChallenge::Fields() {
    using U = UserChallenge;
    static const auto table = RecordTable<U>()
                                  .Member("url", &U::url, ReadOnly)
                                  .Member("user", &U::userUrl)
                                  .Member("challenge", &U::challengeUrl)
                                  .Member("progress", &U::progress)
                                  .Member("created_at", &U::createdAt, ReadOnly)
                                  .Member("track", &U::track, ReadOnly)
                                  .AfterRead([](U& u) { u.TakeSnapshot(); });
    return table;
}

// Counts below 3 or above 5 fall to the none reward. GetRewardIdentifier has to keep the same
// mapping.
int32_t MiniGameRewards::GetReward(int32_t correctGuesses) const {
    switch (correctGuesses) {
        case 3:
            return reward1;
        case 4:
            return reward2;
        case 5:
            return reward3;
        default:
            return noneReward;
    }
}

// The identifiers equal the JSON keys in Fields: 4 guesses give "coin_reward_2", the key that
// fills reward2, which GetReward(4) returns.
std::string MiniGameRewards::GetRewardIdentifier(int32_t correctGuesses) const {
    switch (correctGuesses) {
        case 3:
            return "coin_reward_1";
        case 4:
            return "coin_reward_2";
        case 5:
            return "coin_reward_3";
        default:
            return "coin_reward_none";
    }
}

// Index i matches GetReward(5 - i): index 1 gives reward2, as 4 guesses do.
int32_t MiniGameRewards::GetRewardWithIndex(int32_t index) const {
    switch (index) {
        case 0:
            return reward3;
        case 1:
            return reward2;
        case 2:
            return reward1;
        default:
            return noneReward;
    }
}

// The amounts are private and have no setters, so this table is how they get their values.
const RecordTable<MiniGameRewards>& MiniGameRewards::Fields() {
    using R = MiniGameRewards;
    static const auto table = RecordTable<R>()
                                  .Member("coin_reward_none", &R::noneReward)
                                  .Member("coin_reward_1", &R::reward1)
                                  .Member("coin_reward_2", &R::reward2)
                                  .Member("coin_reward_3", &R::reward3);
    return table;
}

// The rewards pointer starts out null and is filled from a nested object with its own table.
const RecordTable<MiniGame>& MiniGame::Fields() {
    using M = MiniGame;
    static const auto table = RecordTable<M>()
                                  .Member("url", &M::url)
                                  .Member("name", &M::name)
                                  .Member("cost_in_coins", &M::costInCoins)
                                  .Member("cost_in_gems", &M::costInGems)
                                  .Member("rewards", &M::rewards);
    return table;
}

}  // namespace oudiro
