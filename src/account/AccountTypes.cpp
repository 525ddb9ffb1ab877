/*
 * Enters the account screens in the type registry, so that authored data can reach their fields by
 * name, and points the client's rating hooks at FeltboxAppRating. Each type gets one chain: the
 * template arguments name the class and its base, and each Field call pairs a name with a member
 * pointer. The hooks are assigned on every call, while the types are entered only on the first.
 */
#include "account/AccountTypes.h"

#include "account/AccountChangePopups.h"
#include "account/ContactViews.h"
#include "account/CustomerSupport.h"
#include "account/FeltboxAppRating.h"
#include "account/PopupCloseButton.h"
#include "account/SettingsPopup.h"
#include "client/AppRatingHooks.h"
#include "engine/assets/TypeRegistry.h"

namespace oudiro {

// Lets code written against RecordFields walk a Star, a plain struct nested in StarRatingSelector:
// isRecord marks it as a record, and Visit hands each member's name and pointer to the caller's
// functor. The specialization has to stand before the registration of StarRatingSelector below,
// because a template must be specialized before its first use. A member added to Star is not
// visited until it gets a line here.
template <>
struct RecordFields<StarRatingSelector::Star> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("button", &StarRatingSelector::Star::button);
        f("filledStarImage", &StarRatingSelector::Star::filledStarImage);
    }
};

// May be called more than once. The hooks come before the early return, so a repeated call assigns
// them again without entering a type twice. Their lambdas capture nothing, so they depend on no
// object staying alive.
void RegisterAccountTypes() {
    // The screens below this library count for the rating prompt through the client's hooks.
    AppRatingHooks::TriggerWin() = [](bool show) { FeltboxAppRating::TriggerWin(show); };
    AppRatingHooks::TriggerFinishMission() = [](bool show) { FeltboxAppRating::TriggerFinishMission(show); };
    AppRatingHooks::TryShowPopup() = [] { return FeltboxAppRating::TryShowPopup(); };
    TypeRegistry& r = TypeRegistry::Instance();
    // SettingsPopup stands for the whole set: once it is registered, everything below counts as
    // registered too. Registering it somewhere else first would therefore leave all the other
    // types out.
    if (r.Of<SettingsPopup>()) return;
    using Upgrade = accountscreens::UpgradeAccountPopup;
    // The alias means the class in accountscreens, while the unqualified UpgradeAccountPopup in
    // the second argument resolves to the shell's class in oudiro. Swapping the two would still
    // look right at a glance but would name the wrong base.
    r.Register<Upgrade, UpgradeAccountPopup>("Account.UpgradeAccountPopup", "Account")
        .Field("upgradePanelToggle", &Upgrade::upgradePanelToggle)
        .Field("upgradeButton", &Upgrade::upgradeButton)
        .Field("confirmUpgradeButton", &Upgrade::confirmUpgradeButton)
        .Field("cancelButton", &Upgrade::cancelButton)
        .Field("usernameInput", &Upgrade::usernameInput)
        .Field("emailInput", &Upgrade::emailInput)
        .Field("password1Input", &Upgrade::password1Input)
        .Field("password2Input", &Upgrade::password2Input);
    // Only the public references are entered. The private subscription list is run-time state and
    // has no place in authored data.
    r.Register<ChangePasswordPopup, Loomwork::Popup>("Account.ChangePasswordPopup", "Account")
        .Field("oldPass", &ChangePasswordPopup::oldPass)
        .Field("newPass1", &ChangePasswordPopup::newPass1)
        .Field("newPass2", &ChangePasswordPopup::newPass2)
        .Field("confirmButton", &ChangePasswordPopup::confirmButton);
    r.Register<ChangeUsernamePopup, Loomwork::Popup>("Account.ChangeUsernamePopup", "Account")
        .Field("gemCostText", &ChangeUsernamePopup::gemCostText)
        .Field("newUsername", &ChangeUsernamePopup::newUsername)
        .Field("confirmButton", &ChangeUsernamePopup::confirmButton)
        .Field("cancelButton", &ChangeUsernamePopup::cancelButton);
    r.Register<DeleteAccountPopup, Loomwork::Popup>("Account.DeleteAccountPopup", "Account")
        .Field("usernameInput", &DeleteAccountPopup::usernameInput)
        .Field("passwordInput", &DeleteAccountPopup::passwordInput)
        .Field("deleteButton", &DeleteAccountPopup::deleteButton)
        .Field("cancelButton", &DeleteAccountPopup::cancelButton);

    // This entry also feeds the guard at the top of the function. If it were dropped or moved
    // elsewhere, a second call would no longer stop early and would register the other types
    // again.
    r.Register<SettingsPopup, Loomwork::Popup>("Account.SettingsPopup", "Account")
        .Field("effectsSlider", &SettingsPopup::effectsSlider)
        .Field("voicesSlider", &SettingsPopup::voicesSlider)
        .Field("upgradeUserCell", &SettingsPopup::upgradeUserCell)
        .Field("changePassCell", &SettingsPopup::changePassCell)
        .Field("languageButton", &SettingsPopup::languageButton)
        .Field("blockedUsersButton", &SettingsPopup::blockedUsersButton)
        .Field("changeUsernameButton", &SettingsPopup::changeUsernameButton)
        .Field("upgradeAccountButton", &SettingsPopup::upgradeAccountButton)
        .Field("changePasswordButton", &SettingsPopup::changePasswordButton)
        .Field("logOutButton", &SettingsPopup::logOutButton)
        .Field("deleteAccountButton", &SettingsPopup::deleteAccountButton)
        .Field("termsOfUseButton", &SettingsPopup::termsOfUseButton)
        .Field("privacyPolicyButton", &SettingsPopup::privacyPolicyButton)
        .Field("rateButton", &SettingsPopup::rateButton);
    // The slider names repeat those of SettingsPopup; each chain adds fields to its own type, so
    // they are separate entries.
    r.Register<VolumeSettingsPopup, Loomwork::Popup>("Account.VolumeSettingsPopup", "Account")
        .Field("effectsSlider", &VolumeSettingsPopup::effectsSlider)
        .Field("voicesSlider", &VolumeSettingsPopup::voicesSlider);
    r.Register<AccountBlockedUserCell, Component>("Account.BlockedUserCell", "Account")
        .Field("userName", &AccountBlockedUserCell::userName)
        .Field("avatar", &AccountBlockedUserCell::avatar)
        .Field("unblockButton", &AccountBlockedUserCell::unblockButton);
    r.Register<BlockListPopup, Loomwork::Popup>("Account.BlockListPopup", "Account")
        .Field("blockListGrid", &BlockListPopup::blockListGrid)
        .Field("cellTemplate", &BlockListPopup::cellTemplate);

    // The bubble's baseHeight is left out on purpose of its role: MakeRoomFor measures it from the
    // live bubble the first time a picture needs room.
    r.Register<TicketChatBubble, Component>("Account.TicketChatBubble", "Account")
        .Field("senderName", &TicketChatBubble::senderName)
        .Field("message", &TicketChatBubble::message)
        .Field("avatar", &TicketChatBubble::avatar)
        .Field("timeAgo", &TicketChatBubble::timeAgo)
        .Field("supportIcon", &TicketChatBubble::supportIcon)
        .Field("attachmentImage", &TicketChatBubble::attachmentImage)
        .Field("layout", &TicketChatBubble::layout);
    // The ticket on display and the click callback are missing here because SetTicket supplies
    // them for each cell.
    r.Register<TicketCell, Component>("Account.TicketCell", "Account")
        .Field("subject", &TicketCell::subject)
        .Field("timeAgo", &TicketCell::timeAgo)
        .Field("status", &TicketCell::status)
        .Field("playerPanel", &TicketCell::playerPanel)
        .Field("badgeCounter", &TicketCell::badgeCounter)
        .Field("cellButton", &TicketCell::cellButton);
    r.Register<TicketsList, Component>("Account.TicketsList", "Account")
        .Field("content", &TicketsList::content)
        .Field("cellTemplate", &TicketsList::cellTemplate);
    // The conversation's state (the ticket, its comments, the attached picture) is not entered, as
    // it comes from SetTicketsChat and the player's input. The bubbleTemplate reference is what
    // ReloadBubbles copies for each comment, so without it the conversation stays blank.
    r.Register<TicketsChat, Component>("Account.TicketsChat", "Account")
        .Field("subject", &TicketsChat::subject)
        .Field("noContentRoot", &TicketsChat::noContentRoot)
        .Field("chatInput", &TicketsChat::chatInput)
        .Field("imageAttach", &TicketsChat::imageAttach)
        .Field("scrollRect", &TicketsChat::scrollRect)
        .Field("sendButton", &TicketsChat::sendButton)
        .Field("imagePreviewRoot", &TicketsChat::imagePreviewRoot)
        .Field("imagePreview", &TicketsChat::imagePreview)
        .Field("loadingPanel", &TicketsChat::loadingPanel)
        .Field("content", &TicketsChat::content)
        .Field("bubbleTemplate", &TicketsChat::bubbleTemplate)
        .Field("removeImageButton", &TicketsChat::removeImageButton);
    r.Register<TicketChatPopup, Loomwork::Popup>("Account.TicketChatPopup", "Account")
        .Field("ticketsChat", &TicketChatPopup::ticketsChat);
    using Support = accountscreens::CustomerSupportPopup;
    // As with the upgrade popup, the second argument is the shell's class of the same name. That
    // is the type ContactUsViewV2 passes to ShowPopup.
    r.Register<Support, CustomerSupportPopup>("Account.CustomerSupportPopup", "Account")
        .Field("ticketsList", &Support::ticketsList)
        .Field("noTicketsCell", &Support::noTicketsCell)
        .Field("newTicketButton", &Support::newTicketButton)
        .Field("chatPopupTemplate", &Support::chatPopupTemplate)
        .Field("loadingPanel", &Support::loadingPanel);

    r.Register<StarRatingSelector, Component>("Account.StarRatingSelector", "Account")
        .Field("stars", &StarRatingSelector::stars)
        .Field("setZeroStarsButton", &StarRatingSelector::setZeroStarsButton);
    r.Register<RatingPopup, Loomwork::Popup>("Account.RatingPopup", "Account")
        .Field("okButton", &RatingPopup::okButton)
        .Field("laterButton", &RatingPopup::laterButton)
        .Field("starRatingSelector", &RatingPopup::starRatingSelector);
    // No authored fields here; the entry only makes the component known under its name.
    r.Register<PopupCloseButton, Component>("Account.PopupCloseButton", "Account");
    // The base is Loomwork::View, since this is a page and not a popup. ContactUsView has no
    // entry: it is abstract, so a concrete page built on it would need one of its own.
    r.Register<ContactUsViewV2, Loomwork::View>("Account.ContactUsViewV2", "Account")
        .Field("customerSupportButton", &ContactUsViewV2::customerSupportButton)
        .Field("instagramButton", &ContactUsViewV2::instagramButton)
        .Field("twitterButton", &ContactUsViewV2::twitterButton);
}

}  // namespace oudiro
