/*
 * Builds the popups that several parts of the client share and, for most of them, returns the
 * popup so that the caller can adjust it further. Texts go in either as translation keys or, for
 * announcements and inbox messages, already localized. Invitation popups work through a common
 * tag, which lets a newer one clear those before it. Button and hide handlers run long after the
 * call, so they look up services, the engine and the current scene again when they fire.
 */
#include "client/FeltboxPopups.h"

#include "appservices/TextUtility.h"
#include "client/FeltboxSceneUtility.h"
#include "client/MainMenuScene.h"
#include "client/Services.h"
#include "client/StubViews.h"
#include "client/TextSafety.h"
#include "cloud/IAccountService.h"
#include "cloud/records/SocialRecords.h"
#include "cloud/social/MessagesService.h"
#include "engine/Engine.h"
#include "runtime/Routine.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;

PopupView& FeltboxPopups::ShowLocalizedPopup(const std::string& headerKey, const std::string& messageKey,
                                             const std::vector<TranslateArgument>& messageFormat) {
    return View::ShowPopup<PopupView>().SetHeaderTranslated(headerKey).SetTranslatedMessage(messageKey,
                                                                                            messageFormat);
}

PopupView& FeltboxPopups::ShowMatchInviteCanceled() {
    PopupView& popup = ShowLocalizedPopup("Invite", "MatchInviteCanceled");
    // The tag lets ShowMatchInvite and ShowFriendlyMatchPopup clear this notice when they open.
    popup.SetIdentifierTag(std::string(Tag_Invite));
    return popup;
}

bool FeltboxPopups::TryShowGuestUpgradePopup() {
    auto cloud = Services::Get<ICloudService>(false);
    // A missing cloud service, account service or current account counts as not being a guest, so
    // the result is false and nothing is shown.
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto current = account ? account->currentAccount() : nullptr;
    if (!current || !current->isGuest) return false;
    View::ShowPopup<UpgradeAccountPopup>();
    return true;
}

void FeltboxPopups::ShowFriendlyMatchPopup(const IVenue* venue, TeamPreference teamPreference,
                                           bool isGroupLeader) {
    View::HidePopupsByTag(std::string(Tag_Invite));
    View::ShowPopup<FriendlyMatchPopup>().Initialize(venue, teamPreference, isGroupLeader);
}

void FeltboxPopups::ShowMatchInvite(const std::string& playerName, int exp, int avatarID, int inviterUserID,
                                    const IVenue* venue, TeamPreference teamPref) {
    View::HidePopupsByTag(std::string(Tag_Invite));
    View::ShowPopup<MatchInvitePopup>().Initialize(playerName, exp, avatarID, inviterUserID, venue, teamPref);
}

PopupView& FeltboxPopups::ShowNotEnoughCoinsPopup(const std::string& messageTranslationKey,
                                                  int coinsRequired) {
    PopupView& popup = ShowNotEnoughCoinsPopup(messageTranslationKey);
    // The other overload has already set the message without an amount and added both buttons;
    // this replaces only the text with one that carries the coins.
    popup.SetTranslatedErrorMessage(messageTranslationKey, {TextUtility::MakeCoinAmount(coinsRequired)});
    return popup;
}

PopupView& FeltboxPopups::ShowNotEnoughCoinsPopup(const std::string& messageTranslationKey) {
    PopupView& popup = View::ShowPopup<PopupView>().SetTranslatedErrorMessage(messageTranslationKey);
    popup.AddConfirmButton("GetCoins", [] {
        if (auto* menu = Loomwork::Views::CurrentSceneAs<MainMenuScene>()) {
            menu->ShowIAPView();
            return;
        }
        // The store opens from the menu scene, so from anywhere else the menu is shown first and
        // the store follows half a second later. The weak reference covers a menu that is gone by
        // then, in which case nothing opens.
        MainMenuScene* shown = FeltboxSceneUtility::ShowMainMenuScene(true);
        if (!shown) return;
        WeakRef<MainMenuScene> menu = MakeWeak(shown);
        Routine::GlobalDelay(0.5f, [menu] {
            if (MainMenuScene* m = menu.Get()) m->ShowIAPView();
        });
    });
    popup.AddCancelButton("Cancel");
    return popup;
}

// The announcement must not be null, as it is read at once. The hide handler shares its ownership,
// so it lives until the popup is done with it.
PopupView& FeltboxPopups::ShowAnnouncementPopup(std::shared_ptr<Announcement> announcement,
                                                bool setReadOnConfirm) {
    PopupView& popup = View::ShowPopup<PopupView>().SetPreTranslatedMessage(announcement->messageLocalized());
    const std::string link = announcement->linkURL;
    // Only web addresses leave the application.
    if (link.size() > 5 && IsWebLink(link)) {
        popup.AddConfirmButton("OK", [link] {
            if (Engine* e = Engine::TryCurrent()) e->Platform().OpenUrl(link);
        });
        popup.AddCancelButton("Cancel");
    }
    // Marking hangs on the popup's hiding and not on a button, so closing with "Cancel" counts as
    // read just as "OK" does. One already read when the popup opens gets no handler.
    if (setReadOnConfirm && !announcement->isRead)
        popup.OnViewWillHide.Add([announcement](View&) {
            auto cloud = Services::Get<ICloudService>(false);
            if (IAnnouncementService* a = cloud ? cloud->Announcements() : nullptr)
                a->MarkAsRead(announcement, true, [](TypedAPIResponse<Announcement>&) {});
        });
    return popup;
}

PopupView& FeltboxPopups::ShowDirectMessagePopup(const InboxMessage& message) {
    return View::ShowPopup<PopupView>().SetPreTranslatedMessage(message.messageLocalized());
}

}  // namespace oudiro
