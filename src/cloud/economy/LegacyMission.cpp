/*
 * Reads and writes missions whose condition is one of several registered types, and serves the
 * mission catalogue and the player's own missions. Two caches call back into the fetch methods,
 * which turn an answer into a list of shared objects; the Find methods search those lists without
 * starting a request. Condition types have to be registered before missions are read, because the
 * JSON names its type and the registry supplies the object to fill. The remaining methods build
 * requests for a caller who supplies the accounts.
 */
#include "cloud/economy/LegacyMission.h"

#include <algorithm>
#include <map>

#include "engine/EngineLog.h"

namespace oudiro {

namespace {

// The map is created on first use, so a registration made during static initialisation in another
// source file finds it ready, whatever the order of initialisation.
std::map<std::string, LegacyMissionCondition::Factory>& ConditionTypes() {
    static std::map<std::string, LegacyMissionCondition::Factory> types;
    return types;
}

// Adds the fields both mission records share. R must offer the maximumProgress getter and setter
// as well as the four members named below.
template <class R>
RecordTable<R>& AddMissionFields(RecordTable<R>& t) {
    // "maximum_progress" lands on the condition already read: after "condition" it overrides the
    // condition's own count, before it the count stays.
    t.template Property<int32_t>(
        "maximum_progress", [](const R& r) { return r.maximumProgress(); },
        [](R& r, int32_t v) { r.maximumProgress(v); });
    t.Member("reward_in_coins", &R::coinReward)
        .Member("reward_in_xp", &R::xpReward)
        .Member("minimum_level", &R::minimumLevelBracket)
        .Member("order", &R::order);
    return t;
}

}  // namespace

// The key "conditionType" is what Read uses to pick the factory, so its value must equal the name
// the type was registered under. WriteMembers runs last, on the object that already holds the
// common keys.
CloudJson LegacyMissionCondition::Write() const {
    CloudJson j = CloudJson::object();
    j["conditionType"] = conditionType();
    j["name"] = RecordJson::Write(name);
    j["description"] = RecordJson::Write(description);
    WriteMembers(j);
    return j;
}

// Registering a name again replaces its earlier factory.
void LegacyMissionCondition::RegisterConditionType(const std::string& typeName, Factory factory) {
    ConditionTypes()[typeName] = std::move(factory);
}

// Builds a condition in two steps: the registered factory creates an object of the right type,
// then the common texts and the type's own members are filled in. A missing, non-text, empty or
// unregistered type logs a warning and gives null, so callers must be prepared for a mission
// without a condition.
std::shared_ptr<LegacyMissionCondition> LegacyMissionCondition::Read(const CloudJson& j) {
    std::string type;
    if (j.is_object())
        if (auto it = j.find("conditionType"); it != j.end() && it->is_string())
            type = it->get<std::string>();
    auto found = ConditionTypes().find(type);
    // A value that is not an object leaves the type empty and returns here, before the member
    // look-ups below, which need an object.
    if (type.empty() || found == ConditionTypes().end()) {
        EngineLog::Warning("Could not find Mission Condition type " + type);
        return nullptr;
    }
    // The factory must return an object, as the result is used at once.
    auto condition = found->second();
    // An absent or null text keeps whatever the factory put there.
    if (auto it = j.find("name"); it != j.end() && !it->is_null()) RecordJson::Read(*it, condition->name);
    if (auto it = j.find("description"); it != j.end() && !it->is_null())
        RecordJson::Read(*it, condition->description);
    condition->ReadMembers(j);
    return condition;
}

void RecordValue<std::shared_ptr<LegacyMissionCondition>>::Read(
    const CloudJson& j, std::shared_ptr<LegacyMissionCondition>& out) {
    out = LegacyMissionCondition::Read(j);
}

CloudJson RecordValue<std::shared_ptr<LegacyMissionCondition>>::Write(
    const std::shared_ptr<LegacyMissionCondition>& value) {
    // A null condition becomes JSON null, so a mission without one can still be written.
    return value ? value->Write() : CloudJson(nullptr);
}

std::string LegacyMission::Serialize() const {
    return RecordJson::Write(*this).dump();
}

LegacyMission LegacyMission::Deserialize(const std::string& text) {
    return RecordJson::Parse<LegacyMission>(text);
}

// Goes through the serialised text, so the result has the same content as Serialize and shares
// nothing with the mission.
nlohmann::json LegacyMission::ToJsonForm() const {
    return nlohmann::json::parse(Serialize());
}

// The table is built once, on the first call, and shared from then on. The hook registered with
// AfterRead has a mission take its snapshot from the values just read; the table of
// LegacyUserMission has no such hook.
const RecordTable<LegacyMission>& LegacyMission::Fields() {
    static const auto table = [] {
        RecordTable<LegacyMission> t;
        t.Member("url", &LegacyMission::url).Member("condition", &LegacyMission::condition, NullLeftOut);
        AddMissionFields(t);
        t.AfterRead([](LegacyMission& m) { m.TakeSnapshot(); });
        return t;
    }();
    return table;
}

const RecordTable<LegacyUserMission>& LegacyUserMission::Fields() {
    static const auto table = [] {
        RecordTable<LegacyUserMission> t;
        t.Member("condition", &LegacyUserMission::condition, NullLeftOut)
            .Member("url", &LegacyUserMission::url)
            .Member("progress", &LegacyUserMission::progress);
        AddMissionFields(t);
        return t;
    }();
    return table;
}

// Both fetch actions capture this, so the service must stay alive and at the same address for as
// long as either cache can start a fetch.
LegacyMissionService::LegacyMissionService(APIRequestProvider& requestProvider,
                                           IEconomyAccount& accountService)
    : provider(requestProvider), account(accountService) {
    AllMissions.FetchObjectAction = [this](auto done) { FetchMissions(std::move(done)); };
    UserMissions.FetchObjectAction = [this](auto done) { FetchUserMissions(std::move(done)); };
}

// Fills the catalogue from a single request: no further page is asked for, so the list holds what
// this one answer brings. A failed or empty answer is passed on as false with null.
void LegacyMissionService::FetchMissions(CloudCachedObject<Missions>::Completion onFinish) {
    auto request = provider.Get<ItemPage<LegacyMission>>(LegacyCloudUrls::Missions, account.AuthToken());
    request->AddPostfix("page_size=1000");
    request->ContinueWithAction([onFinish](bool ok, std::shared_ptr<ItemPage<LegacyMission>> page) {
        if (!ok || !page) {
            onFinish(false, nullptr);
            return;
        }
        auto missions = std::make_shared<Missions>();
        for (auto& m : page->items) missions->push_back(std::make_shared<LegacyMission>(std::move(m)));
        // Lower level brackets come first and the order number decides within a bracket: (bracket
        // 2, order 1), (1, 5), (1, 3) becomes (1, 3), (1, 5), (2, 1). FindMission returns the
        // first match in this sequence.
        std::sort(missions->begin(), missions->end(), [](const auto& a, const auto& b) {
            if (a->minimumLevelBracket != b->minimumLevelBracket)
                return a->minimumLevelBracket < b->minimumLevelBracket;
            return a->order < b->order;
        });
        onFinish(true, missions);
    });
}

// Without a profile or its account the completion is called with failure before this method
// returns, and no request is made. Callers therefore can't count on the answer arriving later.
void LegacyMissionService::FetchUserMissions(CloudCachedObject<UserMissionList>::Completion onFinish) {
    auto profile = account.CurrentProfile();
    if (!profile || !profile->userAcc) {
        onFinish(false, nullptr);
        return;
    }
    // The token is set on a copy, which leaves the account inside the shared profile unchanged.
    // The player is both the one who asks and the one asked about.
    Account self = *profile->userAcc;
    self.authToken = account.AuthToken();
    auto request = GetUserMissions(self, self, profile->level());
    request->ContinueWithAction([onFinish](bool ok, std::shared_ptr<std::vector<LegacyUserMission>> list) {
        if (!ok || !list) {
            onFinish(false, nullptr);
            return;
        }
        // The missions keep the order of the answer; unlike the catalogue, they are not sorted.
        auto missions = std::make_shared<UserMissionList>();
        for (auto& m : *list) missions->push_back(std::make_shared<LegacyUserMission>(std::move(m)));
        onFinish(true, missions);
    });
}

// The token comes from the requesting account and the user id from the target, so one account can
// ask about another. The request is returned without a continuation, and the caller attaches its
// own, as FetchUserMissions does.
std::shared_ptr<TypedAPIRequest<std::vector<LegacyUserMission>>> LegacyMissionService::GetUserMissions(
    const Account& requestingAccount, const Account& target, int32_t userLevel) {
    auto request = provider.Get<std::vector<LegacyUserMission>>(LegacyCloudUrls::UserMission,
                                                                requestingAccount.authToken);
    request->AddPostfix("user_id", std::to_string(target.userID));
    request->AddPostfix("user_level", std::to_string(userLevel));
    return request;
}

// The admin account supplies the token, while the target account appears in the payload as the
// user whose progress is meant.
std::shared_ptr<TypedAPIRequest<std::vector<MissionProgress>>> LegacyMissionService::PostMissionProgress(
    const Account& adminAccount, const Account& targetAccount,
    const std::vector<MissionProgress>& missionProgs) {
    auto request =
        provider.Post<std::vector<MissionProgress>>(LegacyCloudUrls::MissionProgress, adminAccount.authToken);
    request->AddPayloadParameter("user_id", targetAccount.userID);
    request->AddPayloadParameter("progresses", CloudJson(missionProgs));
    return request;
}

// Looks through the cached catalogue, so null means either that nothing matched or that no list is
// held yet. The result is the cached object itself: a change made through it is seen by everyone
// who holds that mission.
std::shared_ptr<LegacyMission> LegacyMissionService::FindMission(
    const std::function<bool(const LegacyMission&)>& predicate) const {
    if (!AllMissions.hasValue() || !AllMissions.value()) return nullptr;
    for (const auto& m : *AllMissions.value())
        if (m && predicate(*m)) return m;
    return nullptr;
}

// Works like FindMission on the player's own missions, in the order the server sent them.
std::shared_ptr<LegacyUserMission> LegacyMissionService::FindUserMission(
    const std::function<bool(const LegacyUserMission&)>& predicate) const {
    if (!UserMissions.hasValue() || !UserMissions.value()) return nullptr;
    for (const auto& m : *UserMissions.value())
        if (m && predicate(*m)) return m;
    return nullptr;
}

LegacyMissionService::MissionPageRequest LegacyMissionService::PostMission(const Account& adminAccount,
                                                                           const LegacyMission& mission) {
    auto request = provider.Post<ItemPage<LegacyMission>>(CloudUrls::Missions(provider.CurrentApp),
                                                          adminAccount.authToken);
    request->SetObjectPayload(mission);
    return request;
}

LegacyMissionService::MissionPageRequest LegacyMissionService::PutMission(const Account& adminAccount,
                                                                          const LegacyMission&) {
    return provider.Put<ItemPage<LegacyMission>>(CloudUrls::Missions(provider.CurrentApp),
                                                 adminAccount.authToken);
}

// The address is the mission's own url, so the mission needs one filled in, as when it was read
// from the server; PatchMission relies on the same.
LegacyMissionService::MissionPageRequest LegacyMissionService::DeleteMission(const Account& adminAccount,
                                                                             const LegacyMission& mission) {
    return provider.Delete<ItemPage<LegacyMission>>(mission.url, adminAccount.authToken);
}

LegacyMissionService::MissionPageRequest LegacyMissionService::PatchMission(const Account& adminAccount,
                                                                            const LegacyMission& mission) {
    auto request = provider.Patch<ItemPage<LegacyMission>>(mission.url, adminAccount.authToken);
    // Sends a diff payload, where PostMission sends the mission as an object payload.
    request->SetObjectDiffPayload(mission);
    return request;
}

void LegacyMissionService::ResetAccountSpecificData() {
    AllMissions.SetDirty(false);
    UserMissions.SetDirty(false);
}

}  // namespace oudiro
