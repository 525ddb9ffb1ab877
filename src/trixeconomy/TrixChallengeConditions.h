#pragma once

#include <memory>
#include <string>

#include "cloud/records/MissionRecords.h"
#include "trixeconomy/TrixMissionConditions.h"

namespace oudiro {

class ITrixHandler;
class TrixPlayer;

// A challenge condition of the game: while it tracks one seat of one game it raises a progress
// step (IncrementProgress, to the callback given to RegisterEvents) each time its Trix test passes,
// whoever made the moves (person, computer, time-out). The test is one of the mission
// conditions, so challenges and missions count alike.
//
//   condition->RegisterEvents([](ChallengeCondition& c) { ++progress; });
//   static_cast<TrixChallengeCondition&>(*condition).StartTracking(game, seat);
class TrixChallengeCondition : public ChallengeCondition {
public:
    ~TrixChallengeCondition() override;

    void StartTracking(ITrixHandler& handler, TrixPlayer* player);
    void StopTracking();
    bool IsTracking() const { return test && test->IsTracking(); }
    void UnregisterEvents() override;

    // Registers the game's challenge conditions by name with the challenge records' reader.
    static void RegisterTypes();

protected:
    // The Trix test one step of progress needs.
    virtual std::shared_ptr<TrixMissionCondition> MakeTest() const = 0;

private:
    std::shared_ptr<TrixMissionCondition> test;
};

// "WinGame": a game the tracked seat finishes first.
class WinGameChallengeCondition : public TrixChallengeCondition {
public:
    std::string conditionTypeName() const override { return "WinGame"; }

protected:
    std::shared_ptr<TrixMissionCondition> MakeTest() const override;
};

// "PlayGame": a game the tracked seat plays to its end.
class PlayGameChallengeCondition : public TrixChallengeCondition {
public:
    std::string conditionTypeName() const override { return "PlayGame"; }

protected:
    std::shared_ptr<TrixMissionCondition> MakeTest() const override;
};

}  // namespace oudiro
