#pragma once

#include <string>
#include <vector>

#include "appservices/IVenue.h"
#include "client/PopupView.h"
#include "runtime/TeamPreference.h"

namespace oudiro {

// Ready-made popups used in several places.
class FeltboxPopups {
public:
    static constexpr const char* Tag_Invite = "Invite";

    static PopupView& ShowLocalizedPopup(const std::string& headerKey, const std::string& messageKey,
                                         const std::vector<TranslateArgument>& messageFormat = {});
    static PopupView& ShowMatchInviteCanceled();
    // Shown only for a guest account; whether it was shown.
    static bool TryShowGuestUpgradePopup();
    static void ShowFriendlyMatchPopup(const IVenue* venue, TeamPreference teamPreference,
                                       bool isGroupLeader);
    static void ShowMatchInvite(const std::string& playerName, int exp, int avatarID, int inviterUserID,
                                const IVenue* venue, TeamPreference teamPref);
    // "Error" with the coin amount; "GetCoins" opens the in-app store, "Cancel" closes.
    static PopupView& ShowNotEnoughCoinsPopup(const std::string& messageTranslationKey, int coinsRequired);
};

}  // namespace oudiro
