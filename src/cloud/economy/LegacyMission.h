#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/economy/IEconomyAccount.h"
#include "cloud/records/MissionRecords.h"
#include "runtime/DiffSaveable.h"

namespace oudiro {

// What counts as one step of a live mission. The game supplies the six concrete conditions and
// registers them by their type name; the JSON form is tagged by "conditionType", written first.
class LegacyMissionCondition : public std::enable_shared_from_this<LegacyMissionCondition> {
public:
    using Factory = std::function<std::shared_ptr<LegacyMissionCondition>()>;

    virtual ~LegacyMissionCondition() = default;

    LocalizedString name;
    LocalizedString description;
    // The number of steps ("count").
    int32_t count = 1;

    virtual std::string conditionType() const = 0;
    virtual int32_t maximumProgress() const { return count; }
    virtual void maximumProgress(int32_t value) { count = value; }

    // The type's own members after "conditionType", "name" and "description".
    virtual void WriteMembers(CloudJson& j) const = 0;
    virtual void ReadMembers(const CloudJson& j) = 0;

    CloudJson Write() const;
    static void RegisterConditionType(const std::string& typeName, Factory factory);
    // The condition named by the object's "conditionType"; an unknown or missing name logs the
    // warning "Could not find Mission Condition type " + the name and gives null.
    static std::shared_ptr<LegacyMissionCondition> Read(const CloudJson& j);
};

// A live mission's definition.
class LegacyMission : public DiffSaveable {
public:
    std::string url;
    std::shared_ptr<LegacyMissionCondition> condition;
    int32_t coinReward = 0;
    int32_t xpReward = 0;
    int32_t minimumLevelBracket = 0;
    int32_t order = 0;

    // The condition's step count; 0 without a condition, and setting it then does nothing.
    int32_t maximumProgress() const { return condition ? condition->maximumProgress() : 0; }
    void maximumProgress(int32_t value) {
        if (condition) condition->maximumProgress(value);
    }

    std::string Serialize() const;
    // Throws RecordReadError for text that is not a mission.
    static LegacyMission Deserialize(const std::string& text);
    LegacyMission DeepCopy() const { return Deserialize(Serialize()); }
    bool JsonEquals(const LegacyMission& other) const { return Serialize() == other.Serialize(); }

    nlohmann::json ToJsonForm() const override;
    static const RecordTable<LegacyMission>& Fields();
};

// A player's live mission with its progress; its condition also follows the match while the
// mission is tracked.
class LegacyUserMission {
public:
    std::shared_ptr<LegacyMissionCondition> condition;
    std::string url;
    int32_t progress = 0;
    int32_t coinReward = 0;
    int32_t xpReward = 0;
    int32_t minimumLevelBracket = 0;
    int32_t order = 0;

    int32_t maximumProgress() const { return condition ? condition->maximumProgress() : 0; }
    void maximumProgress(int32_t value) {
        if (condition) condition->maximumProgress(value);
    }
    int32_t MissionID() const { return IdOf(url); }
    // Equality: a progress above the maximum is not completed.
    bool IsCompleted() const { return progress == maximumProgress(); }

    static const RecordTable<LegacyUserMission>& Fields();
};

// The three fixed paths of the live missions.
struct LegacyCloudUrls {
    static constexpr const char* Missions = "api/trix/mission/";
    static constexpr const char* UserMission = "api/trix/user-missions/";
    static constexpr const char* MissionProgress = "api/trix/mission-progresses/";
};

// Fetches the live missions and a player's user missions, posts progress increments (the game
// server, with its administrators' account) and the administrative writes of definitions.
//
//   LegacyMissionService missions(provider, account);
//   missions.UserMissions.Fetch(onMissions, FetchStyle::Cached);
class LegacyMissionService {
public:
    using Missions = std::vector<std::shared_ptr<LegacyMission>>;
    using UserMissionList = std::vector<std::shared_ptr<LegacyUserMission>>;

    LegacyMissionService(APIRequestProvider& requestProvider, IEconomyAccount& accountService);
    LegacyMissionService(const LegacyMissionService&) = delete;
    LegacyMissionService& operator=(const LegacyMissionService&) = delete;

    CloudCachedObject<Missions> AllMissions;
    CloudCachedObject<UserMissionList> UserMissions;

    // Sorted by level bracket, then order.
    void FetchMissions(CloudCachedObject<Missions>::Completion onFinish);
    void FetchUserMissions(CloudCachedObject<UserMissionList>::Completion onFinish);
    // The answer is a bare array.
    std::shared_ptr<TypedAPIRequest<std::vector<LegacyUserMission>>> GetUserMissions(
        const Account& requestingAccount, const Account& account, int32_t userLevel);
    std::shared_ptr<TypedAPIRequest<std::vector<MissionProgress>>> PostMissionProgress(
        const Account& adminAccount, const Account& targetAccount,
        const std::vector<MissionProgress>& missionProgs);

    std::shared_ptr<LegacyMission> FindMission(
        const std::function<bool(const LegacyMission&)>& predicate) const;
    std::shared_ptr<LegacyUserMission> FindUserMission(
        const std::function<bool(const LegacyUserMission&)>& predicate) const;

    using MissionPageRequest = std::shared_ptr<TypedAPIRequest<ItemPage<LegacyMission>>>;
    MissionPageRequest PostMission(const Account& adminAccount, const LegacyMission& mission);
    // A PUT to the collection path without a body; the mission is not used.
    MissionPageRequest PutMission(const Account& adminAccount, const LegacyMission& mission);
    MissionPageRequest DeleteMission(const Account& adminAccount, const LegacyMission& mission);
    MissionPageRequest PatchMission(const Account& adminAccount, const LegacyMission& mission);

    // On log-out: both lists dropped without a refetch.
    void ResetAccountSpecificData();

private:
    APIRequestProvider& provider;
    IEconomyAccount& account;
};

template <>
struct RecordValue<std::shared_ptr<LegacyMissionCondition>> {
    static void Read(const CloudJson& j, std::shared_ptr<LegacyMissionCondition>& out);
    static CloudJson Write(const std::shared_ptr<LegacyMissionCondition>& value);
};

}  // namespace oudiro
