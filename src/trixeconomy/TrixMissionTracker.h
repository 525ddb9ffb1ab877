#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appservices/ILevelConfig.h"
#include "cloud/economy/LegacyMission.h"
#include "trix/driver/ITrixHandler.h"
#include "trixeconomy/TrixMissionConditions.h"

namespace oudiro {

class TrixPlayer;

// What the tracker reads of a seated connection: its cloud profile (account and experience) and
// the text that names it in log lines.
struct MissionPeer {
    std::shared_ptr<Profile> cloudProfile;
    std::string logText;
};

// One tracked player of a match: the user missions fetched for this stay and the steps gathered.
class PlayerMissionTracker {
public:
    TrixPlayer* player = nullptr;
    MissionPeer peer;
    std::vector<std::shared_ptr<LegacyUserMission>> trackedMissions;
    std::map<const LegacyUserMission*, MissionProgress> missionProgresses;

    bool HasProgress() const;
};

// Counts the live-mission steps of every seated player of one server match and posts each stay's
// increments once, with the administrators' account, when the player leaves or has completed every
// mission (who is then not tracked again in this match). A fetch answer that arrives after the
// player left is ignored.
//
//   TrixMissionTracker tracker(game, admin, missions, levels, onStep, onError);
//   tracker.TrackPlayer(seat, {profile, "peer 7"});  ...  tracker.UntrackPlayer(seat);
class TrixMissionTracker {
public:
    using MissionProgressChangedDelegate = std::function<void(TrixPlayer*, const LegacyUserMission&)>;
    using ErrorDelegate = std::function<void(const std::string&)>;

    TrixMissionTracker(ITrixHandler& gameHandler, Account adminAccount, LegacyMissionService& missionService,
                       std::shared_ptr<const ILevelConfig> levelStructure,
                       MissionProgressChangedDelegate onPlayerMissionProgressChanged, ErrorDelegate onError);
    ~TrixMissionTracker();
    TrixMissionTracker(const TrixMissionTracker&) = delete;
    TrixMissionTracker& operator=(const TrixMissionTracker&) = delete;

    // False for a user who completed every mission in this match (whichever seat they take).
    bool TrackPlayer(TrixPlayer* player, MissionPeer peer);
    // False when the player has no tracker.
    bool UntrackPlayer(TrixPlayer* player);
    void OnMissionStepFinished(TrixPlayer* player, TrixMissionCondition& condition);

    // The user ids of those who completed every mission in this match.
    const std::vector<std::int32_t>& bannedUsers() const { return banned; }
    const std::vector<std::shared_ptr<PlayerMissionTracker>>& PlayerTrackers() const {
        return playerTrackers;
    }

private:
    void TrackMissions(const std::shared_ptr<PlayerMissionTracker>& tracker);
    void PostMissionProgresses(const std::shared_ptr<PlayerMissionTracker>& tracker);

    ITrixHandler& gameHandler;
    Account adminAccount;
    LegacyMissionService& missionService;
    std::shared_ptr<const ILevelConfig> levelStructure;
    MissionProgressChangedDelegate onPlayerMissionProgressChanged;
    ErrorDelegate onError;
    std::vector<std::int32_t> banned;
    std::vector<std::shared_ptr<PlayerMissionTracker>> playerTrackers;
};

}  // namespace oudiro
