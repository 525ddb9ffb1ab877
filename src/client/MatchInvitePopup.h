#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appservices/IVenue.h"
#include "engine/Event.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "runtime/TeamPreference.h"
#include "views/Popup.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

// A venue's name, fee and prize on an invitation.
struct VenueElements {
    WeakRef<Text> venueName;
    WeakRef<Text> venueCost;
    WeakRef<Text> venueReward;

    // The fee and prize in gems when there is at least one gem, else in coins; the currency
    // sprite follows the number outside English.
    void SetElements(const IVenue& venue);
};

template <>
struct RecordFields<VenueElements> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("venueName", &VenueElements::venueName);
        f("venueCost", &VenueElements::venueCost);
        f("venueReward", &VenueElements::venueReward);
    }
};

// An invitation to a friendly match: who invites, to which venue, at what fee and prize. Accepting
// closes every popup and opens the friendly-match lobby as a member before telling the server;
// declining tells the server. The menu hub opens it (FeltboxPopups::ShowMatchInvite); a menu design
// may derive its own form and change what accepting does.
class MatchInvitePopup : public Loomwork::Popup {
public:
    PlayerPanel playerPanel;
    VenueElements venueElements;
    WeakRef<Button> acceptButton;
    WeakRef<Button> declineButton;

    // Switches the menu to its play page when the running menu has one; set by the menu design
    // that has pages.
    static std::function<void()>& ShowPlayPage();

    virtual void Initialize(const std::string& inviterName, int inviterExp, int inviterAvatar,
                            int inviterUserID, const IVenue* venue, TeamPreference teamPreference);
    // What accepting does once the popups are closed.
    virtual void OnAcceptInvite(int inviterUserID, const IVenue* venue, TeamPreference teamPreference);

    void OnInviteAccepted(const std::string& inviterName, int inviterUserID, const IVenue* venue,
                          TeamPreference teamPreference);
    void OnInviteDeclined(const std::string& inviterName, int inviterUserID);

private:
    std::vector<ScopedSubscription> clicks;
    // The invitation's venue, kept alive from the cached collection while the popup is open.
    std::shared_ptr<IVenue> invitedVenue;
};

}  // namespace oudiro
