#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "appservices/TimeSpan.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/progression/ProgressionAccount.h"
#include "cloud/records/MissionRecords.h"
#include "engine/Event.h"
#include "runtime/Task.h"

namespace oudiro {

// One mission set as the backend sends it.
class UserMissionSet {
public:
    int32_t id = 0;
    std::string type;
    bool isPaid = false;
    std::string name;
    int32_t durationInMinutes = 0;
    int32_t gemCost = 0;
    int32_t coinReward = 0;
    DateTime expiryTime;
    std::vector<SelectedUserMission> missions;

    // expiryTime minus the server clock.
    TimeSpan TimeUntilExpirey() const;
    bool IsExpired() const;
    bool HasCollectibleMissionReward() const;
    bool HasIncompleteMission() const;
    bool IsSetComplete() const;
    // A mission to collect, or else the set reward once every mission is complete.
    bool HasAnyCollectibleReward() const;
    // By gemSkipCost, then coinReward, then id, all ascending.
    void SortMissions();

    static const RecordTable<UserMissionSet>& Fields();
};

using UserMissionSets = std::vector<UserMissionSet>;

// The player's mission state: one selected set, or the sets offered for choice.
struct UserMissionState {
    bool hasSelectedSet = false;
    UserMissionSets availableSets;
    std::shared_ptr<UserMissionSet> currentSet;

    static std::shared_ptr<UserMissionState> CreateAvailableSets(UserMissionSets sets);
    static std::shared_ptr<UserMissionState> CreateCurrentSet(UserMissionSet set);
};

// Follows one player in one game and reports each completed mission step. A concrete condition
// subscribes to the game handler's events in RegisterEvents and leaves them in UnregisterEvents.
template <class TGameHandler, class TPlayer>
class MissionCondition {
public:
    virtual ~MissionCondition() = default;

    // Throws std::logic_error while already tracking.
    void TrackMission(TGameHandler* gameHandler, TPlayer player) {
        if (game)
            throw std::logic_error("Mission is already being tracked for the player " + ToText(player) + ".");
        game = gameHandler;
        trackedPlayer = std::move(player);
        RegisterEvents();
    }
    void UntrackMission() {
        UnregisterEvents();
        game = nullptr;
    }

    TGameHandler* game = nullptr;
    TPlayer trackedPlayer{};
    Event<> onMissionStepComplete;
    virtual std::string conditionTypeName() const = 0;

protected:
    virtual void RegisterEvents() = 0;
    virtual void UnregisterEvents() = 0;
    void TriggerMissionStepCompletion() { onMissionStepComplete.Invoke(); }

private:
    static std::string ToText(const TPlayer& player) {
        if constexpr (requires { std::to_string(player); }) {
            return std::to_string(player);
        } else {
            return std::string(player);
        }
    }
};

class IMissionService {
public:
    virtual ~IMissionService() = default;
    virtual void ResetAccountSpecificData() = 0;
};

// The generic mission-set service: the catalogue of definitions, the player's state (current set
// or sets to choose from), selecting, skipping, collecting and regenerating, and progress updates.
class MissionService : public IMissionService {
public:
    MissionService(APIRequestProvider& provider, CurrentAccountSource currentAccount);

    CloudCachedObject<std::vector<Mission>> Missions;
    CloudCachedObject<UserMissionState> UserMissionStateObject;

    Event<const std::shared_ptr<UserMissionState>&> OnMissionStateChanged;
    Event<const UserMissionSet&, const SelectedUserMission&> OnMissionCompleted;
    Event<const SelectedUserMission&> OnMissionCollected;

    // Skip and collect apply to the mission of the held state with the same id, as the backend
    // confirms; the mission passed in is only read.
    std::shared_ptr<Task<std::shared_ptr<UserMissionSet>>> SelectMissionSet(const UserMissionSet& set);
    std::shared_ptr<APIRequest> CollectMissionRewards(const SelectedUserMission& mission);
    std::shared_ptr<APIRequest> CollectSetReward(const UserMissionSet& set);
    std::shared_ptr<APIRequest> SkipUserMission(const SelectedUserMission& mission);
    std::shared_ptr<APIRequest> IncrementMissionProgress(int32_t userID,
                                                         const SelectedUserMission& userMission,
                                                         int32_t incrementValue);
    std::shared_ptr<Task<std::shared_ptr<UserMissionSets>>> RegenerateMissions();
    // Throws std::runtime_error with the reason when the mission cannot be found.
    void UpdateMissionProgress(int32_t userMissionID, int32_t newProgress);
    void ResetAccountSpecificData() override;

    std::shared_ptr<TypedAPIRequest<UserMissionSets>> GetCurrentUserMissionSet();
    std::shared_ptr<TypedAPIRequest<UserMissionSets>> GetUserMissionSet(int32_t userID);
    std::shared_ptr<TypedAPIRequest<UserMissionSets>> GetAvailableUserSets();
    std::shared_ptr<APIRequest> PostMission(const Mission& mission);
    std::shared_ptr<APIRequest> PatchMission(const Mission& mission);
    std::shared_ptr<APIRequest> DeleteMission(const Mission& mission);

private:
    using StateDone = std::function<void(bool, std::shared_ptr<UserMissionState>)>;
    void FetchAvailableUserSets(StateDone done);
    std::shared_ptr<APIRequest> PostMissionAction(const std::string& path,
                                                  const SelectedUserMission& mission);
    void ProcessCompletedMission(SelectedUserMission mission);

    APIRequestProvider& provider;
    CurrentAccountSource currentAccount;
};

}  // namespace oudiro
