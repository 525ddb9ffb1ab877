#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "views/Popup.h"

namespace oudiro {

// The waiting popup while the player (or the player's group) is matched at a venue: its loading
// element grows in, its cancel button asks the server to stop once, and any answer but success
// closes it, failures as messages ("OneTime/MatchmakingResult.{0}" by the result's name). The menu
// hub opens it; a match found leaves it up until the table replaces the menu.
//
//   if (!View::IsPopupShown<MatchmakingPopup>()) View::ShowPopup<MatchmakingPopup>();
class MatchmakingPopup : public Loomwork::Popup {
public:
    static constexpr float LoadingScaleSeconds = 0.3f;

    WeakRef<EngineObject> loadingTransform;  // the animated loading element
    WeakRef<Button> cancelButton;

    // The translation key of a matchmaking answer.
    static std::string ResultKey(MatchmakingResult result);

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    void OnCancel();
    void OnMatchFound(const std::string& joinCode);
    void OnMatchmakingResultReceived(MatchmakingResult result);
    void OnDisconnected(std::uint8_t reason);
    void ScaleLoading(float scale);

    ScopedSubscription cancelClick;
    std::vector<ScopedSubscription> subscriptions;
};

}  // namespace oudiro
