#pragma once

#include <string>
#include <vector>

#include "appservices/IVenue.h"
#include "client/PopupView.h"
#include "runtime/TeamPreference.h"

namespace oudiro {

struct Announcement;
class InboxMessage;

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
    // The same offer with a message that names no amount, for a venue whose cost is not known.
    static PopupView& ShowNotEnoughCoinsPopup(const std::string& messageTranslationKey);
    // The announcement's text; a web link of more than 5 characters gets "OK" (opens it) and
    // "Cancel". With setReadOnConfirm an unread one is marked read when the popup starts hiding.
    static PopupView& ShowAnnouncementPopup(std::shared_ptr<Announcement> announcement,
                                            bool setReadOnConfirm);
    static PopupView& ShowDirectMessagePopup(const InboxMessage& message);
};

}  // namespace oudiro
