/*
 * Keeps the player's mission state and the mission catalogue in two cached objects, whose fetch
 * actions are set up in the constructor, and sends the player's mission choices to the backend. A
 * state fetch asks for the current set first and falls back to the sets on offer when there is
 * none or it is spent. Selecting a set replaces the held state, while skipping, collecting and
 * progress updates edit the missions inside it. Local changes that depend on the backend are made
 * in the request's continuation, after success, and listeners hear of them through the three
 * events.
 */
#include "cloud/progression/MissionService.h"

#include <algorithm>
#include <tuple>

#include "appservices/NetworkTime.h"

namespace oudiro {

// Measured against the server clock, so a wrong device clock does not shift the expiry. The result
// turns negative once expiryTime has passed.
TimeSpan UserMissionSet::TimeUntilExpirey() const {
    return TimeBetween(expiryTime, NetworkTime::ServerTime());
}

// The cast to whole seconds drops the fraction, so the last part-second already counts as expired:
// 0.9 s left gives 0 and true, 1.2 s left gives 1 and false.
bool UserMissionSet::IsExpired() const {
    return std::chrono::duration_cast<std::chrono::seconds>(TimeUntilExpirey()).count() <= 0;
}

bool UserMissionSet::HasCollectibleMissionReward() const {
    return std::any_of(missions.begin(), missions.end(),
                       [](const SelectedUserMission& m) { return m.IsCompleted() && !m.isCollected; });
}

bool UserMissionSet::HasIncompleteMission() const {
    return std::any_of(missions.begin(), missions.end(),
                       [](const SelectedUserMission& m) { return !m.IsCompleted(); });
}

// A mission counts when it is either completed or collected, unlike the final test in
// HasAnyCollectibleReward, which looks at completion alone. A set without missions is complete, as
// all_of is true for an empty range.
bool UserMissionSet::IsSetComplete() const {
    return std::all_of(missions.begin(), missions.end(),
                       [](const SelectedUserMission& m) { return m.IsCompleted() || m.isCollected; });
}

// Decides whether an expired set is still worth holding. With three missions, two of them
// completed and collected and one unfinished, both tests fail and the answer is false; once the
// third is completed the answer is true, and it stays true after that mission is collected,
// because the set reward may still be due. An empty mission list also gives true.
bool UserMissionSet::HasAnyCollectibleReward() const {
    if (HasCollectibleMissionReward()) return true;
    return std::all_of(missions.begin(), missions.end(),
                       [](const SelectedUserMission& m) { return m.IsCompleted(); });
}

void UserMissionSet::SortMissions() {
    std::sort(
        missions.begin(), missions.end(), [](const SelectedUserMission& a, const SelectedUserMission& b) {
            // The tuples compare field by field: (5, 50, 9) comes before (5, 100, 2), because the
            // skip costs tie and 50 is less than 100. The id settles full ties, which matters
            // because std::sort does not keep the order of equal elements.
            return std::tie(a.gemSkipCost, a.coinReward, a.id) < std::tie(b.gemSkipCost, b.coinReward, b.id);
        });
}

const RecordTable<UserMissionSet>& UserMissionSet::Fields() {
    using S = UserMissionSet;
    // Built on the first call and shared afterwards. The strings are the backend's field names and
    // must match its spelling, even where the member is named differently, as with "is_payed" and
    // "duration".
    static const auto table = RecordTable<S>()
                                  .Member("id", &S::id)
                                  .Member("type", &S::type)
                                  .Member("is_payed", &S::isPaid)
                                  .Member("name", &S::name)
                                  .Member("duration", &S::durationInMinutes)
                                  .Member("gem_cost", &S::gemCost)
                                  .Member("coin_reward", &S::coinReward)
                                  .Member("expiry_time", &S::expiryTime)
                                  .Member("missions", &S::missions);
    return table;
}

// Leaves hasSelectedSet false and currentSet null, which is how readers tell an offer of sets from
// a selected one. An empty list is a valid state.
std::shared_ptr<UserMissionState> UserMissionState::CreateAvailableSets(UserMissionSets sets) {
    auto state = std::make_shared<UserMissionState>();
    state->availableSets = std::move(sets);
    return state;
}

// Sets the flag and the pointer together, since readers such as UpdateMissionProgress require
// both. The set is held by shared_ptr, so whoever is given currentSet sees later edits to its
// missions.
std::shared_ptr<UserMissionState> UserMissionState::CreateCurrentSet(UserMissionSet set) {
    auto state = std::make_shared<UserMissionState>();
    state->hasSelectedSet = true;
    state->currentSet = std::make_shared<UserMissionSet>(std::move(set));
    return state;
}

MissionService::MissionService(APIRequestProvider& provider, CurrentAccountSource currentAccount)
    : provider(provider), currentAccount(std::move(currentAccount)) {
    // Inside these lambdas the members need this->, because the constructor's parameters have the
    // same names and hide them; the currentAccount parameter has also been moved from by then.
    Missions.FetchObjectAction = [this](auto done) {
        auto request = this->provider.Get<ItemPage<Mission>>(CloudUrls::Missions(this->provider.CurrentApp),
                                                             CurrentToken(this->currentAccount));
        // A single page is requested and no further one is followed, so the catalogue holds at
        // most what this one answer brings.
        request->AddPostfix("page_size", "1000");
        request->ContinueWith([done](TypedAPIResponse<ItemPage<Mission>>& r) {
            if (!r.isSuccess) {
                done(false, nullptr);
                return;
            }
            auto page = r.ReadSafe();
            // A successful answer whose page cannot be read is still reported as success, with a
            // null list, so readers of Missions must check the pointer.
            done(true, page ? std::make_shared<std::vector<Mission>>(page->items) : nullptr);
        });
    };
    UserMissionStateObject.FetchObjectAction = [this](auto done) {
        auto account = this->currentAccount ? this->currentAccount() : nullptr;
        if (!account) {
            // Without an account no request is sent. The fetch counts as failed, yet it carries an
            // empty state rather than null.
            done(false, UserMissionState::CreateAvailableSets({}));
            return;
        }
        auto request = GetCurrentUserMissionSet();
        request->ContinueWith([this, done](TypedAPIResponse<UserMissionSets>& r) {
            if (r.isSuccess) {
                auto sets = r.ReadSafe();
                if (sets && !sets->empty()) {
                    const UserMissionSet& first = sets->front();
                    // An expired set stays current while something in it can be collected, so the
                    // player does not lose a reward by coming back late. Just the first set of the
                    // answer is considered.
                    if (!first.IsExpired() || first.HasAnyCollectibleReward()) {
                        auto state = UserMissionState::CreateCurrentSet(first);
                        // The fetch is answered before the event is raised, the same order as in
                        // FetchAvailableUserSets.
                        done(true, state);
                        OnMissionStateChanged.Invoke(state);
                        return;
                    }
                }
            }
            // Reached on success when there was no set or a spent one. A 400 is treated as having
            // no current set instead of as an error; other failures end the fetch with null.
            if (r.isSuccess || r.StatusCode == 400) {
                FetchAvailableUserSets(done);
                return;
            }
            done(false, nullptr);
        });
    };
}

// Serves both the state fetch and ProcessCompletedMission, which differ in the done they pass. It
// does not store the state itself: done has to do that, and it runs before OnMissionStateChanged.
void MissionService::FetchAvailableUserSets(StateDone done) {
    auto request = GetAvailableUserSets();
    request->ContinueWith([this, done](TypedAPIResponse<UserMissionSets>& r) {
        if (r.isSuccess) {
            auto sets = r.ReadSafe();
            auto state = UserMissionState::CreateAvailableSets(sets ? *sets : UserMissionSets{});
            done(true, state);
            OnMissionStateChanged.Invoke(state);
        } else if (r.StatusCode == 400) {
            // A 400 here means nothing on offer: the caller gets success with an empty state, but
            // no change event is raised.
            done(true, UserMissionState::CreateAvailableSets({}));
        } else {
            done(false, nullptr);
        }
    });
}

std::shared_ptr<TypedAPIRequest<UserMissionSets>> MissionService::GetCurrentUserMissionSet() {
    auto account = currentAccount ? currentAccount() : nullptr;
    // User id 0 stands for no account; the state fetch returns earlier in that case and does not
    // get here.
    return GetUserMissionSet(account ? account->userID : 0);
}

std::shared_ptr<TypedAPIRequest<UserMissionSets>> MissionService::GetUserMissionSet(int32_t userID) {
    return provider.Get<UserMissionSets>(CloudUrls::CurrentMissionSet(provider.CurrentApp, userID),
                                         CurrentToken(currentAccount));
}

std::shared_ptr<TypedAPIRequest<UserMissionSets>> MissionService::GetAvailableUserSets() {
    return provider.Get<UserMissionSets>(CloudUrls::AvailableMissionSets(provider.CurrentApp),
                                         CurrentToken(currentAccount));
}

// Sends just the set's id and builds the new state from the backend's answer, not from the
// argument. The task yields the same object the held state points to, so later progress updates
// show in it.
std::shared_ptr<Task<std::shared_ptr<UserMissionSet>>> MissionService::SelectMissionSet(
    const UserMissionSet& set) {
    auto task = Task<std::shared_ptr<UserMissionSet>>::Create();
    auto request = provider.Post<UserMissionSets>(CloudUrls::SelectMissionSet(provider.CurrentApp),
                                                  CurrentToken(currentAccount));
    request->AddPayloadParameter("id", set.id);
    request->ContinueWith([this, task](TypedAPIResponse<UserMissionSets>& r) {
        if (!r.isSuccess) {
            task->FinishWithFail(r.GetFailureReason());
            return;
        }
        auto sets = r.ReadSafe();
        // A success that names no set is no selection: the held state stays as it was.
        if (!sets || sets->empty()) {
            task->FinishWithFail("ServerError");
            return;
        }
        auto state = UserMissionState::CreateCurrentSet(sets->front());
        // The state is stored before listeners and the waiting task are told, so both can read the
        // new selection from UserMissionStateObject.
        UserMissionStateObject.SetCachedObject(state, false);
        OnMissionStateChanged.Invoke(state);
        task->FinishWithSuccess(state->currentSet);
    });
    return task;
}

std::shared_ptr<APIRequest> MissionService::PostMissionAction(const std::string& path,
                                                              const SelectedUserMission& mission) {
    auto request = provider.Post(path, CurrentToken(currentAccount));
    request->AddPayloadParameter("user_mission_id", mission.id);
    // The mission is captured by copy, because the caller's reference may be gone when the answer
    // arrives. On failure nothing changes locally.
    request->ContinueWith([this, mission](const APIResponse& r) {
        if (r.isSuccess) ProcessCompletedMission(mission);
    });
    return request;
}

// A confirmed skip runs through the same path as a collect, so the mission ends up both complete
// and collected and OnMissionCollected is raised for it.
std::shared_ptr<APIRequest> MissionService::SkipUserMission(const SelectedUserMission& mission) {
    return PostMissionAction(CloudUrls::SkipMission(provider.CurrentApp), mission);
}

std::shared_ptr<APIRequest> MissionService::CollectMissionRewards(const SelectedUserMission& mission) {
    return PostMissionAction(CloudUrls::CollectMissionReward(provider.CurrentApp), mission);
}

// Takes its own copy so that there is something to mark and report when the held state has no
// mission with this id. When it has one, the held mission is edited in place, and the local state
// pointer keeps it alive while listeners run.
void MissionService::ProcessCompletedMission(SelectedUserMission mission) {
    auto state = UserMissionStateObject.value();
    SelectedUserMission* held = nullptr;
    if (state && state->currentSet) {
        for (auto& m : state->currentSet->missions)
            if (m.id == mission.id) held = &m;
    }
    SelectedUserMission& target = held ? *held : mission;
    target.SetCollectedAndComplete();
    OnMissionCollected.Invoke(target);
    // Must follow the marking above, since that can remove the last reward. In an expired set with
    // one collectible and one unfinished mission, collecting the first leaves nothing and the
    // offered sets are loaded; if the other mission is complete too, the set stays for its own
    // reward.
    if (state && state->hasSelectedSet && state->currentSet && state->currentSet->IsExpired() &&
        !state->currentSet->HasAnyCollectibleReward()) {
        FetchAvailableUserSets([this](bool success, std::shared_ptr<UserMissionState> fresh) {
            // This call bypasses the cached object's fetch action, so the result is stored by
            // hand. If it fails, the old state remains.
            if (success && fresh) UserMissionStateObject.SetCachedObject(fresh, false);
        });
    }
}

std::shared_ptr<APIRequest> MissionService::CollectSetReward(const UserMissionSet& set) {
    auto request =
        provider.Post(CloudUrls::CollectMissionSetReward(provider.CurrentApp), CurrentToken(currentAccount));
    request->AddPayloadParameter("user_set_id", set.id);
    request->ContinueWith([this](const APIResponse& r) {
        // The held set is marked dirty instead of edited, leaving the backend to say what follows
        // it.
        if (r.isSuccess) UserMissionStateObject.SetDirty(true);
    });
    return request;
}

// Sends an amount to add, whereas UpdateMissionProgress takes the new total. The held state is not
// touched here, so the two calls do not replace each other.
std::shared_ptr<APIRequest> MissionService::IncrementMissionProgress(int32_t userID,
                                                                     const SelectedUserMission& userMission,
                                                                     int32_t incrementValue) {
    auto request =
        provider.Post(CloudUrls::IncrementMissionProgress(provider.CurrentApp), CurrentToken(currentAccount));
    request->AddPayloadParameter("user_id", userID);
    request->AddPayloadParameter("user_mission_id", userMission.id);
    request->AddPayloadParameter("current_progress_increment", incrementValue);
    return request;
}

std::shared_ptr<Task<std::shared_ptr<UserMissionSets>>> MissionService::RegenerateMissions() {
    auto task = Task<std::shared_ptr<UserMissionSets>>::Create();
    auto request = provider.Post<UserMissionSets>(CloudUrls::RegenerateMissions(provider.CurrentApp),
                                                  CurrentToken(currentAccount));
    request->ContinueWith([task](TypedAPIResponse<UserMissionSets>& r) {
        if (r.isSuccess) {
            // The regenerated sets go to the caller alone; the held state is neither replaced nor
            // marked dirty. The result can be null when the answer cannot be read.
            task->FinishWithSuccess(r.ReadSafe());
        } else {
            task->FinishWithFail(r.GetFailureReason());
        }
    });
    return task;
}

// Changes the held state without contacting the backend. It needs a loaded state with a selected
// set and throws before changing anything otherwise.
void MissionService::UpdateMissionProgress(int32_t userMissionID, int32_t newProgress) {
    auto state = UserMissionStateObject.value();
    if (!UserMissionStateObject.hasValue() || !state)
        throw std::runtime_error("Could not increment progress because missions were not loaded");
    if (!state->hasSelectedSet || !state->currentSet)
        throw std::runtime_error("Could not increment progress because there is no set selected");
    for (auto& mission : state->currentSet->missions) {
        if (mission.id != userMissionID) continue;
        mission.OverrideProgress(newProgress);
        // Tested after the new progress is applied, so a call that leaves the mission completed
        // raises the event, even if it was completed before.
        if (mission.IsCompleted()) OnMissionCompleted.Invoke(*state->currentSet, mission);
        return;
    }
    throw std::runtime_error("Could not find mission by ID " + std::to_string(userMissionID));
}

std::shared_ptr<APIRequest> MissionService::PostMission(const Mission& mission) {
    auto request = provider.Post(CloudUrls::Missions(provider.CurrentApp), CurrentToken(currentAccount));
    request->SetObjectPayload(mission);
    return request;
}

// Addressed by the record's own url, as in DeleteMission, so the mission must have come from the
// backend. Neither these two nor PostMission update the cached catalogue.
std::shared_ptr<APIRequest> MissionService::PatchMission(const Mission& mission) {
    auto request = provider.Patch(mission.url, CurrentToken(currentAccount));
    request->SetObjectDiffPayload(mission);
    return request;
}

std::shared_ptr<APIRequest> MissionService::DeleteMission(const Mission& mission) {
    return provider.Delete(mission.url, CurrentToken(currentAccount));
}

// Both fetches send the signed-in account's token, so the catalogue is marked dirty along with the
// player's state when the account changes.
void MissionService::ResetAccountSpecificData() {
    Missions.SetDirty(false);
    UserMissionStateObject.SetDirty(false);
}

}  // namespace oudiro
