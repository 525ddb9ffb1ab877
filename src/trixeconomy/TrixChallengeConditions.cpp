/*
 * Turns the mission conditions into steps of challenge progress. StartTracking makes a fresh test
 * through MakeTest and hands it the game and the seat; a completion the test reports becomes one
 * IncrementProgress.
 */
#include "trixeconomy/TrixChallengeConditions.h"

namespace oudiro {

namespace {
// A whole game, not a deal: the match condition steps once, at the game's end.
std::shared_ptr<TrixMissionCondition> GameTest(WinCondition::Ranking ranking) {
    auto test = std::make_shared<PlayMatchMissionCondition>();
    // False asks for the exact place, so First rejects a later finish, while Any lets
    // WinCondition::Passes accept whatever place it gets.
    test->winCondition = WinCondition{ranking, false};
    return test;
}
}  // namespace

TrixChallengeCondition::~TrixChallengeCondition() {
    StopTracking();
}

void TrixChallengeCondition::StartTracking(ITrixHandler& handler, TrixPlayer* player) {
    StopTracking();
    test = MakeTest();
    // The callback holds a bare this, so the test must stop before this object goes; the
    // destructor, UnregisterEvents and a new StartTracking all see to that.
    test->StartTracking(handler, player, [this](TrixPlayer*, TrixMissionCondition&) { IncrementProgress(); });
}

void TrixChallengeCondition::StopTracking() {
    if (test) test->StopTracking();
    test.reset();
}

void TrixChallengeCondition::UnregisterEvents() {
    StopTracking();
    ChallengeCondition::UnregisterEvents();
}

void TrixChallengeCondition::RegisterTypes() {
    RegisterConditionType("WinGame", [] { return std::make_shared<WinGameChallengeCondition>(); });
    RegisterConditionType("PlayGame", [] { return std::make_shared<PlayGameChallengeCondition>(); });
}

std::shared_ptr<TrixMissionCondition> WinGameChallengeCondition::MakeTest() const {
    return GameTest(WinCondition::Ranking::First);
}

std::shared_ptr<TrixMissionCondition> PlayGameChallengeCondition::MakeTest() const {
    return GameTest(WinCondition::Ranking::Any);
}

}  // namespace oudiro
