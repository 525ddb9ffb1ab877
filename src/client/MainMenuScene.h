#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "encoding/DateTime.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "runtime/TeamPreference.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/Scene.h"

namespace oudiro {

class IVenue;
class FeltboxUser;

// The base of the client's menu scene and the event hub of the menus: while it exists it follows
// the matchmaker scope and the game-server connection and turns their events into popups, sounds,
// cache refreshes and reloads; the back key at the bottom of the menu quits; a long pause reloads
// the game.
class MainMenuScene : public Loomwork::Scene {
public:
    virtual void OnInviteReceived(const std::string& playerName, int inviterUserID, int avatarID, int exp,
                                  int venueId, TeamPreference teamPref);
    // Opens the menu's in-app purchase view.
    virtual void ShowIAPView() = 0;
    void OnFeltboxEventReceived(FeltboxEvent ev);
    void OnShowAd();

    // The server time of the last pause while this scene existed; unset when none is pending.
    const std::optional<DateTime>& lastTimePaused() const { return pausedAt; }
    // The application's quit, run by the back action; replaceable for tests and tools.
    static std::function<void()>& QuitApplication();

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    void Subscribe();
    void Unsubscribe();
    void ShowMatchmakingPopup();
    void OnPlayerLeftGroup(const FeltboxUser& user);
    void OnMatchmakingResult(MatchmakingResult result);
    void OnRejoinAvailable(const IVenue* venue);
    void OnMaintenance();
    void OnRewards(int coinChange, int xpChange, int scoreChange);
    void OnDisconnected(std::uint8_t reason);
    void OnPause(bool paused);
    Loomwork::BackAction QuitAction();

    std::vector<ScopedSubscription> subscriptions;
    ScopedSubscription pauseSub;
    std::optional<DateTime> pausedAt;
};

// The menu the application shows until the game's own menu is built: the hub with no design of
// its own; its in-app purchase view is recorded as a stand-in's opening.
class HubMenuScene : public MainMenuScene {
public:
    void ShowIAPView() override;
};

}  // namespace oudiro
