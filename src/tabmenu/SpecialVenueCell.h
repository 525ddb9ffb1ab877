#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "appservices/IVenue.h"
#include "appservices/TimeSpan.h"
#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "translation/TextCounterExtensions.h"
#include "widgets/SimplePlayerPanel.h"

namespace oudiro {

enum class SpecialVenueState : int32_t { Waiting = 0, Running = 1, Ended = 2 };

// The venue's name, price, prize and time left in one timed state of the cell.
struct SpecialVenuePanel {
    WeakRef<EngineObject> root;
    WeakRef<Text> nameLabel;
    WeakRef<Text> coinCostLabel;    // optional
    WeakRef<Text> coinRewardLabel;  // optional
    WeakRef<Text> timeCounterLabel;

    // Running: the venue's reward; waiting: its first prize.
    void SetVenue(const IVenue& venue, bool isRunning);
};

// One special venue through its window on the server clock: counting down to the opening, then
// to the end with its prizes and a play button, then the winners or the end message.
class SpecialVenueCell : public Component {
public:
    // Under two whole days a countdown runs; longer times are written once in words.
    static constexpr double CountdownDays = 2;
    using EnterVenue = std::function<void(SpecialVenueCell&, const IVenue&)>;

    SpecialVenuePanel waitingStatePanel;
    WeakRef<Button> startMatchButton_runningState;
    WeakRef<Image> buImage;
    SpecialVenuePanel runningStatePanel;
    WeakRef<Text> scoreLimit;  // optional
    WeakRef<Button> leaderboardButton;
    std::vector<WeakRef<Text>> prizesLabels;
    WeakRef<EngineObject> root_endedState;
    std::vector<SimplePlayerPanel> winnerPanels;
    std::vector<WeakRef<Text>> endPrizeValues;
    WeakRef<EngineObject> winnersPanelsRoot;
    WeakRef<EngineObject> spinner;
    WeakRef<Text> endMessage;

    const IVenue* Venue() const { return currentVenue.get(); }
    SpecialVenueState VenueState() const { return state; }
    EngineObject* WaitingStateRoot() const { return waitingStatePanel.root.Get(); }
    EngineObject* RunningStateRoot() const { return runningStatePanel.root.Get(); }
    EngineObject* EndedStateRoot() const { return root_endedState.Get(); }
    bool CountdownRunning() const { return timerTween.IsActive(); }

    void SetSpecialVenue(std::shared_ptr<IVenue> venue, EnterVenue onEnterVenue);
    void SetVenueState(SpecialVenueState venueState);
    void ResumeCountdownTimer();
    void StopCountdownTimer();
    void OnPlaySpecialVenue();
    void OpenLeaderboard();

    // What the venue's state is at a time of the server clock.
    static SpecialVenueState StateOf(const IVenue& venue);
    // Whether a time left is counted down (else written once in words).
    static bool CountsDown(TimeSpan left) {
        return std::chrono::duration<double>(left).count() / 86400 < CountdownDays;
    }

protected:
    void OnDestroy() override;

private:
    void SetWaitingState();
    void SetRunningState();
    void SetEndedState();
    void PopulateWinners();
    void ShowOnly(EngineObject* root);
    void StartCountdownTimer(Text* targetLabel, TimeSpan timeSpan);

    std::shared_ptr<IVenue> currentVenue;
    EnterVenue onEnterVenue;
    SpecialVenueState state = SpecialVenueState::Waiting;
    Tween timerTween;
    ScopedSubscription playClick, leaderboardClick;
};

}  // namespace oudiro
