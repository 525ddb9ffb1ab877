#pragma once

#include <functional>
#include <vector>

#include "appservices/TeamMode.h"
#include "engine/RoutineHandle.h"
#include "engine/ui/Button.h"
#include "menu/TeamModeSelector.h"
#include "trix/rules/TrixGameStyle.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/View.h"
#include "widgets/Flipper.h"
#include "widgets/InfoPanel.h"
#include "widgets/TextNumberAnimator.h"

namespace oudiro {

// One style's panel of the venue list: the mode shown and the players online in that style and
// mode, counted from the matchmaker scope's stored counts.
class TrixVenuePanel : public Component {
public:
    TrixGameStyle gameMode = TrixGameStyle::Classic;
    TeamModeIndicator teamModeIndicator;
    WeakRef<TextNumberAnimator> playerCountLabel;
    WeakRef<Button> button;
    WeakRef<Flipper> venueFlipper;
    WeakRef<Button> infoButton;
    std::function<void(TrixGameStyle)> OnSelected;

    TrixGameStyle GameMode() const { return gameMode; }
    void SetTeamMode(TeamMode teamMode);
    Tween FlipTeamMode(TeamMode teamMode);
    void ToggleVenueInfoFlip();
    void UpdateOnlinePlayerCount(TeamMode teamMode, bool resetToZero);
    void OnSelectVenue();

protected:
    void Awake() override;

private:
    ScopedSubscription click, infoClick;
};

// The multiplayer page of the menu: one panel per style with its online count, for the mode of
// the solo/teams switch; a tap opens the venue detail for the style's costliest playable ranked
// venue. While shown online it asks for the counts every 4 s of real time.
class TrixVenuesView : public Loomwork::View {
public:
    static constexpr double CountRequestInterval = 4;

    WeakRef<TeamModeSelector> teamModeSelector;
    std::vector<WeakRef<TrixVenuePanel>> venuePanels;
    WeakRef<InfoScreen> info_teamModePrefab;
    float perVenueFlipDelay = 0.1f;

    void ShowTeamModeInfo();
    void UpdatePlayerCounts(const std::vector<std::int32_t>& venueCounts);
    void OnTeamModeChanged(TeamMode teamMode);
    void OnVenueModeSelected(TrixGameStyle style);
    TeamMode CurrentTeamMode() const;

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewDidShow() override;
    void ViewWillHide() override;

private:
    Loomwork::BackAction BackAction();
    ScopedSubscription modeSub, countSub;
    RoutineHandle countRequests;
};

}  // namespace oudiro
