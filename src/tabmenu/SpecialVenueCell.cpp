/*
 * Walks one venue through waiting, running and ended. SetSpecialVenue stores the venue and the
 * enter action, derives the state from the venue, and passes it to SetVenueState, which stops the
 * old countdown and fills the matching panel. A countdown that finishes moves the cell to the next
 * state through that same method, so display and timer change together. The ended state starts no
 * countdown: it asks the venue service to update the winners and fills their panels when the
 * answer arrives.
 */
#include "tabmenu/SpecialVenueCell.h"

#include "appservices/NetworkTime.h"
#include "appservices/TextUtility.h"
#include "client/Services.h"
#include "cloud/ICloudService.h"
#include "cloud/economy/VenueService.h"
#include "engine/EngineObject.h"
#include "progression/LeaderboardPopup.h"
#include "runtime/TranslateUtility.h"
#include "tabmenu/VenuesView.h"
#include "views/View.h"
#include "widgets/LoadingView.h"

namespace oudiro {

void SpecialVenuePanel::SetVenue(const IVenue& venue, bool isRunning) {
    if (Text* t = nameLabel.Get()) ShowVenueName(*t, venue);
    if (Text* t = coinCostLabel.Get())
        t->SetText(TextUtility::MakeCoinOrGemAmount(venue.costInCoins(), venue.costInGems()));
    if (Text* t = coinRewardLabel.Get())
        t->SetText(
            TextUtility::MakeCoinAmount(isRunning ? venue.rewardInCoins() : venue.specialPrizeFirst()));
}

// Waiting is tested first and running is what remains, so a venue that reports neither waiting nor
// ended counts as running.
SpecialVenueState SpecialVenueCell::StateOf(const IVenue& venue) {
    if (venue.IsSpecialVenueWaiting()) return SpecialVenueState::Waiting;
    if (venue.IsSpecialVenueEnded()) return SpecialVenueState::Ended;
    return SpecialVenueState::Running;
}

void SpecialVenueCell::SetSpecialVenue(std::shared_ptr<IVenue> venue, EnterVenue enter) {
    currentVenue = std::move(venue);
    onEnterVenue = std::move(enter);
    if (!currentVenue) return;
    SetVenueState(StateOf(*currentVenue));
    playClick.Remove();
    if (Button* b = startMatchButton_runningState.Get()) {
        // Clearing drops every handler on the button, so setting the cell again never leaves two
        // play actions on one tap.
        b->onClick.Clear();
        playClick = b->onClick.Add([this] { OnPlaySpecialVenue(); });
    }
}

void SpecialVenueCell::SetVenueState(SpecialVenueState venueState) {
    state = venueState;
    // Stopped before the switch, because the waiting and running states start a countdown of their
    // own and the ended state must not keep the previous one.
    StopCountdownTimer();
    if (!currentVenue) return;
    switch (state) {
        case SpecialVenueState::Waiting:
            SetWaitingState();
            break;
        case SpecialVenueState::Running:
            SetRunningState();
            break;
        case SpecialVenueState::Ended:
            SetEndedState();
            break;
    }
}

// Goes through SetSpecialVenue again, so the state is derived afresh: a cell stopped while waiting
// comes back as running if the venue has opened since. Both arguments are passed by value, so the
// members are reassigned from copies.
void SpecialVenueCell::ResumeCountdownTimer() {
    if (currentVenue) SetSpecialVenue(currentVenue, onEnterVenue);
}

void SpecialVenueCell::StopCountdownTimer() {
    timerTween.Kill();
    timerTween = {};
}

void SpecialVenueCell::OnPlaySpecialVenue() {
    // Held for the call: the action may drop this cell's venue.
    const std::shared_ptr<IVenue> venue = currentVenue;
    if (onEnterVenue && venue) onEnterVenue(*this, *venue);
}

void SpecialVenueCell::OpenLeaderboard() {
    if (!currentVenue) return;
    Loomwork::View::HidePopup<LeaderboardPopup>();
    Loomwork::View::ShowPopup<LeaderboardPopup>().Init(LeaderboardType::Venue, currentVenue.get(),
                                                       std::nullopt);
}

void SpecialVenueCell::StartCountdownTimer(Text* targetLabel, TimeSpan timeSpan) {
    if (!targetLabel) return;
    // With 36 hours left, 129600 / 86400 = 1.5 is under 2 and the countdown runs. With exactly 48
    // hours the quotient is 2, so the time is written once, no tween starts and the cell does not
    // change state by itself.
    if (!CountsDown(timeSpan)) {
        TextCounterExtensions::SetTimerLabel(*targetLabel, std::chrono::duration<double>(timeSpan).count(),
                                             CountdownFormat::Words, "");
        return;
    }
    timerTween =
        TextCounterExtensions::StartCountdownTimer(*targetLabel, timeSpan, CountdownFormat::FullDigits, "");
    WeakRef<SpecialVenueCell> self = MakeWeak(this);
    timerTween.OnComplete([self] {
        SpecialVenueCell* cell = self.Get();
        if (!cell) return;
        // Forgotten before the state changes, because SetVenueState kills the stored tween and
        // this one is still inside its own completion.
        cell->timerTween = {};
        // The next state is set directly instead of being asked from the venue, so a clock reading
        // right at the boundary cannot send the cell back to the state it just finished.
        if (cell->state == SpecialVenueState::Waiting)
            cell->SetVenueState(SpecialVenueState::Running);
        else if (cell->state == SpecialVenueState::Running)
            cell->SetVenueState(SpecialVenueState::Ended);
    });
}

void SpecialVenueCell::ShowOnly(EngineObject* root) {
    for (EngineObject* r : {WaitingStateRoot(), RunningStateRoot(), EndedStateRoot()})
        if (r) r->SetActive(r == root);
}

void SpecialVenueCell::SetWaitingState() {
    StartCountdownTimer(waitingStatePanel.timeCounterLabel.Get(), currentVenue->SpecialVenueStartsIn());
    waitingStatePanel.SetVenue(*currentVenue, false);
    ShowOnly(WaitingStateRoot());
}

void SpecialVenueCell::SetRunningState() {
    StartCountdownTimer(runningStatePanel.timeCounterLabel.Get(), currentVenue->SpecialVenueEndsIn());
    runningStatePanel.SetVenue(*currentVenue, true);
    for (std::size_t i = 0; i < prizesLabels.size(); ++i)
        if (Text* t = prizesLabels[i].Get())
            t->SetText(std::to_string(currentVenue->GetSpecialPrize(static_cast<int32_t>(i))));
    // This state can be entered repeatedly for the same cell; the old subscription goes first so
    // that one tap opens the leaderboard once.
    leaderboardClick.Remove();
    if (Button* b = leaderboardButton.Get()) {
        b->onClick.Clear();
        leaderboardClick = b->onClick.Add([this] { OpenLeaderboard(); });
    }
    if (Text* t = scoreLimit.Get()) t->SetText(std::to_string(currentVenue->ScoreLimit()));
    ShowOnly(RunningStateRoot());
}

void SpecialVenueCell::SetEndedState() {
    // The message stays hidden and the spinner turns until PopulateWinners runs. Without a venue
    // service that happens at once, with whatever winners the venue already holds.
    if (Text* t = endMessage.Get()) t->Object().SetActive(false);
    if (EngineObject* s = spinner.Get()) s->SetActive(true);
    ShowOnly(EndedStateRoot());
    auto cloud = Services::Get<ICloudService>(false);
    IVenueService* venues = cloud ? cloud->Venues() : nullptr;
    if (!venues) {
        PopulateWinners();
        return;
    }
    WeakRef<SpecialVenueCell> self = MakeWeak(this);
    // The shared copy keeps the venue alive until the answer comes, and its pointer tells whether
    // the cell still shows that same venue.
    const std::shared_ptr<IVenue> venue = currentVenue;
    venues->UpdateWinners(*venue, [self, venue] {
        SpecialVenueCell* cell = self.Get();
        // A cell set to another venue meanwhile shows that one's winners when they come.
        if (cell && cell->currentVenue == venue && cell->state == SpecialVenueState::Ended)
            cell->PopulateWinners();
    });
}

void SpecialVenueCell::PopulateWinners() {
    if (EngineObject* s = spinner.Get()) s->SetActive(false);
    const std::vector<VenueWinner> winners = currentVenue->specialWinners();
    if (!winners.empty()) {
        // With two winners and three panels, the first two are filled and the third is hidden.
        // Winners beyond the last panel are not shown. The prize labels are a separate list that
        // may be shorter, hence its own bounds check.
        for (std::size_t i = 0; i < winnerPanels.size(); ++i) {
            // Fewer winners than panels: the places without one are hidden with their prizes.
            const bool has = i < winners.size();
            winnerPanels[i].SetActive(has);
            if (i < endPrizeValues.size())
                if (Text* t = endPrizeValues[i].Get()) t->Object().SetActive(has);
            if (!has) continue;
            winnerPanels[i].Set(winners[i].name, winners[i].avatarID);
            if (i < endPrizeValues.size())
                if (Text* t = endPrizeValues[i].Get())
                    t->SetText(std::to_string(currentVenue->GetSpecialPrize(static_cast<int32_t>(i))));
        }
        if (EngineObject* r = winnersPanelsRoot.Get()) r->SetActive(true);
        return;
    }
    // Reached only without winners: the venue's own message is used, with the translated default
    // as its fallback, and the winners' root is hidden.
    if (Text* t = endMessage.Get()) {
        const std::string text = TranslateUtility::TranslateWithDefault(
            currentVenue->_specialWinnerFirst(),
            TranslateUtility::Translate("OneTime/SpecialVenueEndedDefault"));
        // Already fixed for its side by the translation.
        TranslateUtility::SetPreTranslatedText(*t, text, false);
        t->Object().SetActive(true);
    }
    if (EngineObject* r = winnersPanelsRoot.Get()) r->SetActive(false);
}

void SpecialVenueCell::OnDestroy() {
    LoadingView::HideLoading();
    StopCountdownTimer();
    onEnterVenue = nullptr;
}

}  // namespace oudiro
