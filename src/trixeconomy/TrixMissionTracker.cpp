/*
 * Counts the steps that mission conditions report for seated players and sends them to the mission
 * service in one request per stay. TrackPlayer opens a stay and starts an asynchronous fetch; its
 * answer attaches the conditions to the game, and their steps come back through
 * OnMissionStepFinished. PostMissionProgresses closes the stay, either from UntrackPlayer or when
 * the last mission is completed. The list of open trackers is the shared state: a tracker that is
 * no longer in it takes neither missions nor steps.
 */
#include "trixeconomy/TrixMissionTracker.h"

#include <algorithm>

#include "trix/rules/TrixPlayer.h"

namespace oudiro {

// Progress is looked up by mission address, so an entry counts only while its mission is still in
// trackedMissions.
bool PlayerMissionTracker::HasProgress() const {
    if (missionProgresses.empty()) return false;
    return std::any_of(trackedMissions.begin(), trackedMissions.end(), [this](const auto& mission) {
        auto it = missionProgresses.find(mission.get());
        return it != missionProgresses.end() && it->second.incrementProgressBy > 0;
    });
}

TrixMissionTracker::TrixMissionTracker(ITrixHandler& handler, Account admin, LegacyMissionService& missions,
                                       std::shared_ptr<const ILevelConfig> levels,
                                       MissionProgressChangedDelegate onProgressChanged,
                                       ErrorDelegate onErrorText)
    : gameHandler(handler),
      adminAccount(std::move(admin)),
      missionService(missions),
      levelStructure(std::move(levels)),
      onPlayerMissionProgressChanged(std::move(onProgressChanged)),
      onError(std::move(onErrorText)) {
    banned.reserve(4);
    playerTrackers.reserve(4);
}

// The step callbacks capture this object, and a shared condition may outlive it, so tracking is
// stopped first. Nothing is posted here: a stay has to end through UntrackPlayer or completion for
// its counts to be sent.
TrixMissionTracker::~TrixMissionTracker() {
    for (const auto& tracker : playerTrackers)
        for (const auto& mission : tracker->trackedMissions)
            if (auto c = std::dynamic_pointer_cast<TrixMissionCondition>(mission->condition))
                c->StopTracking();
}

// A peer without a cloud profile skips the ban test and gets a tracker that stays without
// missions. Lookups take the first tracker with a matching player, so a seat must be untracked
// before it is tracked again.
bool TrixMissionTracker::TrackPlayer(TrixPlayer* player, MissionPeer peer) {
    // The ban is the person's: whoever takes the seat after them is tracked.
    if (peer.cloudProfile &&
        std::find(banned.begin(), banned.end(), peer.cloudProfile->userID()) != banned.end())
        return false;
    auto tracker = std::make_shared<PlayerMissionTracker>();
    tracker->player = player;
    tracker->peer = std::move(peer);
    tracker->trackedMissions.reserve(3);
    // The tracker joins the list before the fetch, because the answer is dropped for a tracker
    // that isn't listed, even if it arrives at once.
    playerTrackers.push_back(tracker);
    TrackMissions(tracker);
    return true;
}

bool TrixMissionTracker::UntrackPlayer(TrixPlayer* player) {
    auto it = std::find_if(playerTrackers.begin(), playerTrackers.end(),
                           [player](const auto& t) { return t->player == player; });
    if (it == playerTrackers.end()) return false;
    PostMissionProgresses(*it);
    return true;
}

void TrixMissionTracker::TrackMissions(const std::shared_ptr<PlayerMissionTracker>& tracker) {
    const auto& profile = tracker->peer.cloudProfile;
    if (!profile || !profile->userAcc) return;
    // The level structure, when given, derives the level from experience; otherwise the profile's
    // own level is used.
    const int32_t level = levelStructure ? levelStructure->GetLevelInfo(profile->xp).level : profile->level();
    auto request = missionService.GetUserMissions(adminAccount, *profile->userAcc, level);
    // A weak pointer keeps a pending request from prolonging the stay, and it is locked before
    // this object is touched.
    std::weak_ptr<PlayerMissionTracker> weak = tracker;
    request->ContinueWithAction([this, weak](bool ok,
                                             std::shared_ptr<std::vector<LegacyUserMission>> missions) {
        auto tracker = weak.lock();
        // The player left (or the match ended) before the answer: nothing to attach to.
        if (!tracker || !ok || !missions) return;
        // Locking alone doesn't prove the stay is open, since a closed tracker may still be held
        // elsewhere.
        if (std::find(playerTrackers.begin(), playerTrackers.end(), tracker) == playerTrackers.end()) return;
        for (auto& fetched : *missions) {
            // Each mission gets its own heap object, so its address, the key of missionProgresses,
            // holds while the vector grows.
            auto mission = std::make_shared<LegacyUserMission>(std::move(fetched));
            tracker->trackedMissions.push_back(mission);
            // Completed missions stay listed without being followed: they count in the
            // all-completed test and are posted with an increment of 0.
            if (mission->IsCompleted()) continue;
            if (auto c = std::dynamic_pointer_cast<TrixMissionCondition>(mission->condition))
                c->StartTracking(
                    gameHandler, tracker->player,
                    [this](TrixPlayer* p, TrixMissionCondition& cond) { OnMissionStepFinished(p, cond); });
        }
    });
}

void TrixMissionTracker::OnMissionStepFinished(TrixPlayer* player, TrixMissionCondition& condition) {
    auto it = std::find_if(playerTrackers.begin(), playerTrackers.end(),
                           [player](const auto& t) { return t->player == player; });
    if (it == playerTrackers.end()) {
        if (onError)
            onError("Could not find mission tracker for the player: " +
                    (player ? player->name : std::string()));
        return;
    }
    // This copy keeps the tracker alive when PostMissionProgresses takes it out of the list.
    auto tracker = *it;
    auto found = std::find_if(tracker->trackedMissions.begin(), tracker->trackedMissions.end(),
                              [&](const auto& m) { return m->condition.get() == &condition; });
    if (found == tracker->trackedMissions.end()) {
        std::string regged;
        for (const auto& m : tracker->trackedMissions)
            regged += (m->condition ? m->condition->Write().dump() : std::string("null")) + ",";
        if (onError)
            onError("Could not find LegacyUserMission for the condition " + condition.Write().dump() +
                    " for peer " + tracker->peer.logText + " regged missions " + regged);
        return;
    }
    // Held by copy because closing the stay clears trackedMissions, while the delegate at the end
    // still reads the mission.
    auto mission = *found;
    // The mission holds the running total, the map only this stay's steps: a mission fetched at 3
    // ends at 5 after two steps, with an increment of 2.
    ++mission->progress;
    auto entry = tracker->missionProgresses.find(mission.get());
    if (entry == tracker->missionProgresses.end()) {
        tracker->missionProgresses[mission.get()] = MissionProgress{mission->MissionID(), 1};
    } else {
        ++entry->second.incrementProgressBy;
    }
    if (mission->IsCompleted()) {
        condition.StopTracking();
        // Missions with other kinds of condition count too, so one that is unfinished keeps the
        // stay open until UntrackPlayer.
        const bool all = std::all_of(tracker->trackedMissions.begin(), tracker->trackedMissions.end(),
                                     [](const auto& m) { return m->IsCompleted(); });
        if (all) {
            if (tracker->peer.cloudProfile) banned.push_back(tracker->peer.cloudProfile->userID());
            PostMissionProgresses(tracker);
        }
    }
    if (onPlayerMissionProgressChanged) onPlayerMissionProgressChanged(player, *mission);
}

void TrixMissionTracker::PostMissionProgresses(const std::shared_ptr<PlayerMissionTracker>& tracker) {
    const bool hasProgress = tracker->HasProgress();
    std::vector<MissionProgress> progresses;
    progresses.reserve(tracker->trackedMissions.size());
    // Once anything is posted, every mission is listed: two steps on the second of three give
    // increments 0, 2, 0.
    for (const auto& mission : tracker->trackedMissions) {
        auto it = tracker->missionProgresses.find(mission.get());
        progresses.push_back(
            it != tracker->missionProgresses.end() ? it->second : MissionProgress{mission->MissionID(), 0});
    }
    if (hasProgress && tracker->peer.cloudProfile && tracker->peer.cloudProfile->userAcc) {
        auto request = missionService.PostMissionProgress(adminAccount, *tracker->peer.cloudProfile->userAcc,
                                                          progresses);
        // The answer may come after this object is gone, so the continuation owns a copy of the
        // delegate instead of capturing this.
        auto errors = onError;
        request->ContinueWith([errors](TypedAPIResponse<std::vector<MissionProgress>>& r) {
            if (!r.isSuccess && errors)
                errors("Failed to post Mission Progresses. Reason: " + r.GetFailureReason());
        });
    }
    // Closing runs whether or not a request was sent and doesn't wait for its answer, so a failed
    // post is reported but its counts are no longer held.
    for (const auto& mission : tracker->trackedMissions)
        if (auto c = std::dynamic_pointer_cast<TrixMissionCondition>(mission->condition)) c->StopTracking();
    tracker->trackedMissions.clear();
    tracker->missionProgresses.clear();
    playerTrackers.erase(std::remove(playerTrackers.begin(), playerTrackers.end(), tracker),
                         playerTrackers.end());
}

}  // namespace oudiro
