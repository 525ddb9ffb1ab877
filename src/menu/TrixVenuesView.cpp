/*
 * Runs the multiplayer page and its style panels. Once shown, the view starts a loop that requests
 * online counts and listens for the answers, on which each panel animates to the count for its
 * style and the current mode. A mode change flips the panels one after another, and a tap comes
 * back through OnSelected and opens the detail view on a chosen venue. ViewWillHide undoes what
 * ViewWillShow and ViewDidShow set up, so the page can be shown again.
 */
#include "menu/TrixVenuesView.h"

#include "appservices/Preferences.h"
#include "client/Services.h"
#include "engine/Engine.h"
#include "engine/EngineRoutine.h"
#include "menu/TrixVenueDetailView.h"
#include "menu/TrixVenueUtility.h"
#include "netclient/ClientMatchmakerScope.h"
#include "runtime/Log.h"

namespace oudiro {

void TrixVenuePanel::Awake() {
    SetTeamMode(Preferences::Instance().preferredTeamMode);
    if (Button* b = button.Get()) click = b->onClick.Add([this] { OnSelectVenue(); });
    if (Button* b = infoButton.Get()) infoClick = b->onClick.Add([this] { ToggleVenueInfoFlip(); });
}

void TrixVenuePanel::SetTeamMode(TeamMode teamMode) {
    teamModeIndicator.SetTeamMode(teamMode);
    // The old number belonged to another mode, so the label counts up from zero instead of from
    // it.
    UpdateOnlinePlayerCount(teamMode, true);
}

Tween TrixVenuePanel::FlipTeamMode(TeamMode teamMode) {
    Flipper* flipper = venueFlipper.Get();
    // Without a flipper the mode changes at once, and the empty tween leaves the caller nothing to
    // delay.
    if (!flipper) {
        SetTeamMode(teamMode);
        return {};
    }
    // The mode is switched inside the flip's callback, not on this call. The weak reference covers
    // a panel destroyed before the callback runs.
    WeakRef<TrixVenuePanel> self = MakeWeak(this);
    return flipper->FlipToFront(true, [self, teamMode] {
        if (TrixVenuePanel* p = self.Get()) p->SetTeamMode(teamMode);
    });
}

void TrixVenuePanel::ToggleVenueInfoFlip() {
    if (Flipper* flipper = venueFlipper.Get()) flipper->ToggleFlip();
}

void TrixVenuePanel::UpdateOnlinePlayerCount(TeamMode teamMode, bool resetToZero) {
    TextNumberAnimator* label = playerCountLabel.Get();
    if (!label) return;
    const int index = TrixVenue::GetVenueCountIndex(static_cast<int>(gameMode), teamMode);
    int count = 0;
    // No matchmaker, or an index outside the stored counts, leaves 0: with six counts stored,
    // index 6 or -1 shows 0.
    if (auto mm = TrixVenueUtility::Matchmaker())
        if (index >= 0 && index < static_cast<int>(mm->OnlinePlayerCounts.size()))
            count = mm->OnlinePlayerCounts[static_cast<std::size_t>(index)];
    if (resetToZero) label->lastNumber = 0;
    label->AnimateFromLastNumber(count, false, 1);
}

void TrixVenuePanel::OnSelectVenue() {
    if (OnSelected) OnSelected(gameMode);
}

void TrixVenuesView::OnCreated() {
    View::OnCreated();
    if (!Preferences::Instance().info_teamModeShown) ShowTeamModeInfo();
    for (auto& ref : venuePanels)
        if (TrixVenuePanel* p = ref.Get())
            p->OnSelected = [this](TrixGameStyle s) { OnVenueModeSelected(s); };
}

void TrixVenuesView::ShowTeamModeInfo() {
    InfoScreen* prefab = info_teamModePrefab.Get();
    if (!prefab) return;
    InfoScreen& info = oudiro::Instantiate(*prefab, &Object(), false);
    WeakRef<TrixVenuesView> self = MakeWeak(this);
    // The flag is saved once the info screen has hidden, not when it opens, so quitting while it
    // is open brings it back next time. It is saved even if this view is gone; the selector is
    // toggled only if both still exist.
    info.OnViewDidHide.Add([self](Loomwork::View&) {
        Preferences& prefs = Preferences::Instance();
        prefs.info_teamModeShown = true;
        prefs.Save();
        if (TrixVenuesView* v = self.Get())
            if (TeamModeSelector* s = v->teamModeSelector.Get()) s->Toggle();
    });
    info.Show();
}

TeamMode TrixVenuesView::CurrentTeamMode() const {
    // The switch on the page wins over the saved preference, which serves only when there is no
    // switch.
    if (TeamModeSelector* s = teamModeSelector.Get()) return s->teamMode();
    return Preferences::Instance().preferredTeamMode;
}

void TrixVenuesView::ViewWillShow() {
    View::ViewWillShow();
    if (TeamModeSelector* s = teamModeSelector.Get())
        modeSub = s->OnTeamModeChanged.Add([this](TeamMode m) { OnTeamModeChanged(m); });
}

namespace {

// Has no end of its own and runs until ViewWillHide stops it. It waits before it asks, so the
// first request comes a full interval after showing: started at 10 s with interval 4, it asks at
// the first check from 14 s on.
EngineRoutine RequestCountsPeriodically(double interval) {
    for (;;) {
        Engine* engine = Engine::TryCurrent();
        const double from = engine ? engine->RealTimeSinceStartup() : 0;
        co_await WaitUntil{[from, interval] {
            Engine* e = Engine::TryCurrent();
            return !e || e->RealTimeSinceStartup() - from >= interval;
        }};
        // Looked up anew each round, so a matchmaker that appears or goes away in the meantime is
        // handled.
        if (auto mm = TrixVenueUtility::Matchmaker())
            if (mm->IsActive()) mm->GetOnlinePlayerCount();
    }
}

}  // namespace

// Adding and removing each build a fresh value, so the removal cannot rely on object identity;
// keep owner and name the same for both.
Loomwork::BackAction TrixVenuesView::BackAction() {
    return {this, "Hide", [this] { Hide(); }};
}

void TrixVenuesView::ViewDidShow() {
    if (!Services::isOfflineMode())
        countRequests = StartRoutine(RequestCountsPeriodically(CountRequestInterval));
    Loomwork::MobileDeviceShortcuts::AddActionToStack(BackAction());
    if (auto mm = TrixVenueUtility::Matchmaker())
        countSub = mm->OnOnlinePlayerCountReceived.Add(
            [this](const std::vector<std::int32_t>& counts) { UpdatePlayerCounts(counts); });
    View::ViewDidShow();
}

void TrixVenuesView::ViewWillHide() {
    View::ViewWillHide();
    Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(BackAction());
    if (countRequests) StopRoutine(countRequests);
    // An offline show starts no routine, so an old handle left here would be stopped a second time
    // on the next hide.
    countRequests = {};
    countSub.Remove();
    modeSub.Remove();
}

// The received counts are ignored; each panel reads the matchmaker scope's stored list instead.
void TrixVenuesView::UpdatePlayerCounts(const std::vector<std::int32_t>&) {
    const TeamMode mode = CurrentTeamMode();
    for (auto& ref : venuePanels)
        if (TrixVenuePanel* p = ref.Get()) p->UpdateOnlinePlayerCount(mode, false);
}

void TrixVenuesView::OnTeamModeChanged(TeamMode teamMode) {
    for (std::size_t i = 0; i < venuePanels.size(); ++i) {
        TrixVenuePanel* p = venuePanels[i].Get();
        if (!p) continue;
        Tween flip = p->FlipTeamMode(teamMode);
        // Staggers the flips by list position: at the default 0.1 the first panel starts at once,
        // the second after 0.1 and the third after 0.2. A missing panel still takes up its place
        // in the timing.
        if (flip.IsActive()) flip.SetDelay(perVenueFlipDelay * static_cast<float>(i));
    }
}

void TrixVenuesView::OnVenueModeSelected(TrixGameStyle style) {
    auto venue = TrixVenueUtility::GetHighestPlayableVenue(TrixVenueUtility::StandardVenues(), style,
                                                           CurrentTeamMode(), true);
    // Null when every matching venue needs a higher level, or when no venue collection is cached;
    // the page then stays open.
    if (!venue) {
        Log::Warning("No playable ranked venue for style " + std::to_string(static_cast<int>(style)));
        return;
    }
    TrixVenueDetailView::ShowAsCenterView(venue, true, nullptr);
}

}  // namespace oudiro
