#pragma once

#include <memory>
#include <vector>

#include "client/MatchInvitePopup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "menu/TeamModeSelector.h"
#include "visuals/StaticAvatar.h"

namespace oudiro {

class TrixVenue;

// The invitation popup of the game's own menu: who invites, to which venue (name, fee, prize),
// solo or teams and the style's picture. Accepting closes the popups and any overlay and opens
// the venue detail as a friendly group member before telling the server; declining tells it.
class TrixMatchInvitePopup : public MatchInvitePopup {
public:
    WeakRef<StaticAvatar> inviterAvatar;
    WeakRef<Text> inviterNameLabel;
    WeakRef<Text> inviterLevelLabel;
    WeakRef<Text> venueName;
    WeakRef<Text> venueCost;
    WeakRef<Text> venueReward;
    WeakRef<Button> acceptButton;
    WeakRef<Button> declineButton;
    TeamModeIndicator teamIndicator;
    WeakRef<Image> venueGraphicClassic, venueGraphicMixed, venueGraphicComplex, venueGraphicSuper;

    void Initialize(const std::string& inviterName, int inviterExp, int inviterAvatar, int inviterUserID,
                    const IVenue* venue, TeamPreference teamPreference) override;
    virtual void OnAcceptInvite(int inviterUserID, std::shared_ptr<TrixVenue> venue,
                                TeamPreference teamPreference);

private:
    std::vector<ScopedSubscription> subs;
};

}  // namespace oudiro
