/*
 * Enters the social types in the registry, each with its base class, its name and the fields that
 * can be bound by key. The string is the key and the member pointer the target, so a C++ member
 * can be renamed without touching its key, while a changed key no longer matches data written
 * under the old one. Keys belong to their type: "playerPanel" occurs under PlayerCell,
 * InboxGiftCell and ReportCell. The last step installs the handler that opens the profile popup
 * for player panels.
 */
#include "social/SocialTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "social/AnnouncementPopup.h"
#include "social/AuthenticationWebView.h"
#include "social/FriendCells.h"
#include "social/FriendsView.h"
#include "social/FriendsViewV2.h"
#include "social/GiftPopup.h"
#include "social/InboxPopup.h"
#include "social/MoreGamesViewV2.h"
#include "social/MoreGamesViews.h"
#include "social/NewProfilePopup.h"
#include "social/PlayerCell.h"
#include "social/ProfilePanelDrag.h"
#include "social/ReportCell.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro {

void RegisterSocialTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // FriendsView stands for the whole list: once it is known, a later call returns here and
    // neither registers the types twice nor installs the popup opener again. Its registration
    // below must stay for this guard to work.
    if (r.Of<FriendsView>()) return;
    // The seven colours are registered along with the widget references, so the defaults in the
    // header are only starting values. playerInfo, onlineStatus, clickAction and the button
    // subscriptions are left out, as the cell's own methods fill them while it runs.
    r.Register<PlayerCell, Component>("Social.PlayerCell", "Social")
        .Field("userLevel", &PlayerCell::userLevel)
        .Field("playerPanel", &PlayerCell::playerPanel)
        .Field("backgroundImage", &PlayerCell::backgroundImage)
        .Field("addFriendButton", &PlayerCell::addFriendButton)
        .Field("unFriendButton", &PlayerCell::unFriendButton)
        .Field("giftFriendButton", &PlayerCell::giftFriendButton)
        .Field("acceptFriendRequestButton", &PlayerCell::acceptFriendRequestButton)
        .Field("rejectFriendRequestButton", &PlayerCell::rejectFriendRequestButton)
        .Field("blockFriendRequestButton", &PlayerCell::blockFriendRequestButton)
        .Field("cancelFriendRequestButton", &PlayerCell::cancelFriendRequestButton)
        .Field("onlineStatusLabel", &PlayerCell::onlineStatusLabel)
        .Field("onlineStatusColor", &PlayerCell::onlineStatusColor)
        .Field("inGameStatusColor", &PlayerCell::inGameStatusColor)
        .Field("offlineStatusColor", &PlayerCell::offlineStatusColor)
        .Field("friendCellColor", &PlayerCell::friendCellColor)
        .Field("pendingFriendColor", &PlayerCell::pendingFriendColor)
        .Field("waitingFriendColor", &PlayerCell::waitingFriendColor)
        .Field("nonFriendColor", &PlayerCell::nonFriendColor);
    r.Register<FriendsView, Loomwork::View>("Social.FriendsView", "Social")
        .Field("friendsGrid", &FriendsView::friendsGrid)
        .Field("cellTemplate", &FriendsView::cellTemplate)
        .Field("searchInput", &FriendsView::searchInput)
        .Field("clearSearchButton", &FriendsView::clearSearchButton)
        .Field("loadingCell", &FriendsView::loadingCell)
        .Field("noFriendsCell", &FriendsView::noFriendsCell)
        .Field("noResultsCell", &FriendsView::noResultsCell)
        .Field("noPendingFriendsCell", &FriendsView::noPendingFriendsCell)
        .Field("filterAllToggle", &FriendsView::filterAllToggle)
        .Field("filterFriendsToggle", &FriendsView::filterFriendsToggle)
        .Field("filterPendingToggle", &FriendsView::filterPendingToggle);
    // springBackDuration is the one tunable member: maxStretchWidth and minWidthCloseThreshold are
    // static constexpr, so there is no per-object member to point at, and onClose is a callback,
    // not data.
    r.Register<ProfilePanelDrag, Component>("Social.ProfilePanelDrag", "Social")
        .Field("springBackDuration", &ProfilePanelDrag::springBackDuration);

    using Loomwork::Popup;
    // ProfilePopup is abstract, as ShowProfile is pure virtual, so it is entered as a base and has
    // no fields to list. It comes ahead of NewProfilePopup, which names it as its base.
    r.Register<ProfilePopup, Popup>("Social.ProfilePopup", "Social");
    r.Register<NewProfilePopup, ProfilePopup>("Social.NewProfilePopup", "Social")
        .Field("mainPanel", &NewProfilePopup::mainPanel)
        .Field("highestRankLabel", &NewProfilePopup::highestRankLabel)
        .Field("highestRankBadge", &NewProfilePopup::highestRankBadge)
        .Field("clubhallPanel", &NewProfilePopup::clubhallPanel)
        .Field("miniPanelLoading", &NewProfilePopup::miniPanelLoading)
        .Field("fullPanelLoading", &NewProfilePopup::fullPanelLoading);
    // GiftPopup and GiftPopupV2 are entered as siblings: both name Popup as their base and they
    // share no key, so field data for one does not fit the other.
    r.Register<GiftPopup, Popup>("Social.GiftPopup", "Social")
        .Field("friendPanel", &GiftPopup::friendPanel)
        .Field("coinIAPTemplate", &GiftPopup::coinIAPTemplate)
        .Field("gemIAPTemplate", &GiftPopup::gemIAPTemplate)
        .Field("content", &GiftPopup::content)
        .Field("giftLabel", &GiftPopup::giftLabel)
        .Field("shopLabel", &GiftPopup::shopLabel);
    r.Register<GiftPopupV2, Popup>("Social.GiftPopupV2", "Social")
        .Field("targetUserAvatar", &GiftPopupV2::targetUserAvatar)
        .Field("targetUserName", &GiftPopupV2::targetUserName)
        .Field("iapStoreObject", &GiftPopupV2::iapStoreObject);
    r.Register<AnnouncementPopup, Popup>("Social.AnnouncementPopup", "Social")
        .Field("title", &AnnouncementPopup::title)
        .Field("messageText", &AnnouncementPopup::messageText)
        .Field("rawImage", &AnnouncementPopup::rawImage);
    // The keys here are coinsPanel and coinsValue, while InboxWarningPunishmentCell uses coinPanel
    // and coinValue; the spelling is part of the key, so the two are not interchangeable.
    r.Register<InboxGiftCell, Component>("Social.InboxGiftCell", "Social")
        .Field("playerPanel", &InboxGiftCell::playerPanel)
        .Field("timeAgo", &InboxGiftCell::timeAgo)
        .Field("messageText", &InboxGiftCell::messageText)
        .Field("coinsPanel", &InboxGiftCell::coinsPanel)
        .Field("gemsPanel", &InboxGiftCell::gemsPanel)
        .Field("coinsValue", &InboxGiftCell::coinsValue)
        .Field("gemsValue", &InboxGiftCell::gemsValue)
        .Field("claimButton", &InboxGiftCell::claimButton);
    r.Register<InboxWarningPunishmentCell, Component>("Social.InboxWarningPunishmentCell", "Social")
        .Field("messageImage", &InboxWarningPunishmentCell::messageImage)
        .Field("timeAgo", &InboxWarningPunishmentCell::timeAgo)
        .Field("messageText", &InboxWarningPunishmentCell::messageText)
        .Field("gemsPanel", &InboxWarningPunishmentCell::gemsPanel)
        .Field("xpPanel", &InboxWarningPunishmentCell::xpPanel)
        .Field("coinPanel", &InboxWarningPunishmentCell::coinPanel)
        .Field("blockPanel", &InboxWarningPunishmentCell::blockPanel)
        .Field("xpValue", &InboxWarningPunishmentCell::xpValue)
        .Field("coinValue", &InboxWarningPunishmentCell::coinValue)
        .Field("gemsValue", &InboxWarningPunishmentCell::gemsValue)
        .Field("blockTime", &InboxWarningPunishmentCell::blockTime)
        .Field("blockLabel", &InboxWarningPunishmentCell::blockLabel)
        .Field("warningSprite", &InboxWarningPunishmentCell::warningSprite)
        .Field("punishmentSprite", &InboxWarningPunishmentCell::punishmentSprite);
    r.Register<InboxAdminMessageCell, Component>("Social.InboxAdminMessageCell", "Social")
        .Field("timeAgo", &InboxAdminMessageCell::timeAgo)
        .Field("messageText", &InboxAdminMessageCell::messageText);
    // Three cell templates are listed, matching the three inbox cell types registered above; a
    // further kind of cell would need both its type and its template key added here.
    // inboxRefundCell comes with a button key of its own.
    r.Register<InboxPopup, Popup>("Social.InboxPopup", "Social")
        .Field("cellsGrid", &InboxPopup::cellsGrid)
        .Field("noMessagesCell", &InboxPopup::noMessagesCell)
        .Field("loadingMessagesCell", &InboxPopup::loadingMessagesCell)
        .Field("filterAllToggle", &InboxPopup::filterAllToggle)
        .Field("filterFriendsToggle", &InboxPopup::filterFriendsToggle)
        .Field("filterAdminToggle", &InboxPopup::filterAdminToggle)
        .Field("inboxRefundCell", &InboxPopup::inboxRefundCell)
        .Field("inboxRefundButton", &InboxPopup::inboxRefundButton)
        .Field("giftCellTemplate", &InboxPopup::giftCellTemplate)
        .Field("warningPunishmentCellTemplate", &InboxPopup::warningPunishmentCellTemplate)
        .Field("adminMessageCellTemplate", &InboxPopup::adminMessageCellTemplate);

    using Cell = BaseFriendCellV2;
    // The alias only shortens the member pointers; the registered name is still
    // Social.BaseFriendCellV2. The three status colours use the same keys as PlayerCell, yet they
    // are separate members, so a change to one type's colours leaves the other's alone.
    r.Register<Cell, Component>("Social.BaseFriendCellV2", "Social")
        .Field("avatar", &Cell::avatar)
        .Field("playerNameLabel", &Cell::playerNameLabel)
        .Field("levelLabel", &Cell::levelLabel)
        .Field("countryFlagImage", &Cell::countryFlagImage)
        .Field("onlineStatusLabel", &Cell::onlineStatusLabel)
        .Field("onlineStatusColor", &Cell::onlineStatusColor)
        .Field("inGameStatusColor", &Cell::inGameStatusColor)
        .Field("offlineStatusColor", &Cell::offlineStatusColor);
    // Only the buttons that FriendCellV2 adds are listed; avatar, name, level, flag and status are
    // on the base entry above. The keys differ from PlayerCell's: acceptFriendButton here,
    // acceptFriendRequestButton there.
    r.Register<FriendCellV2, BaseFriendCellV2>("Social.FriendCellV2", "Social")
        .Field("addFriendButton", &FriendCellV2::addFriendButton)
        .Field("acceptFriendButton", &FriendCellV2::acceptFriendButton)
        .Field("rejectFriendButton", &FriendCellV2::rejectFriendButton)
        .Field("giftButton", &FriendCellV2::giftButton)
        .Field("unfriendButton", &FriendCellV2::unfriendButton);
    r.Register<InviteFriendCellV2, BaseFriendCellV2>("Social.InviteFriendCellV2", "Social")
        .Field("inviteButton", &InviteFriendCellV2::inviteButton);
    // The base is Component rather than BaseFriendCellV2, so nothing comes from that entry and
    // avatar has to be listed here again.
    r.Register<BlockedUserCell, Component>("Social.BlockedUserCell", "Social")
        .Field("avatar", &BlockedUserCell::avatar)
        .Field("name", &BlockedUserCell::name)
        .Field("unblockButton", &BlockedUserCell::unblockButton);
    // Entered beside FriendsView and not as derived from it, so keys both use, such as
    // friendsGrid, searchInput and noResultsCell, are listed again in full.
    r.Register<FriendsViewV2, Loomwork::View>("Social.FriendsViewV2", "Social")
        .Field("friendCellTemplate", &FriendsViewV2::friendCellTemplate)
        .Field("friendsGrid", &FriendsViewV2::friendsGrid)
        .Field("filterMyFriends", &FriendsViewV2::filterMyFriends)
        .Field("filterPendingFriends", &FriendsViewV2::filterPendingFriends)
        .Field("searchInput", &FriendsViewV2::searchInput)
        .Field("searchButton", &FriendsViewV2::searchButton)
        .Field("noResultsCell", &FriendsViewV2::noResultsCell)
        .Field("addFriendsRoot", &FriendsViewV2::addFriendsRoot)
        .Field("browseFriendsRoot", &FriendsViewV2::browseFriendsRoot)
        .Field("showAddFriendsMode", &FriendsViewV2::showAddFriendsMode)
        .Field("showBrowseFriendsMode", &FriendsViewV2::showBrowseFriendsMode)
        .Field("refreshButton", &FriendsViewV2::refreshButton)
        .Field("pendingFriendsNotificationBadge", &FriendsViewV2::pendingFriendsNotificationBadge)
        .Field("loadingPanel", &FriendsViewV2::loadingPanel);

    // reportButtons is a whole vector under one key, so how many reasons a cell can show depends
    // on the buttons bound to it and not on a number in code. reported and currentProfile stay
    // out, as they belong to a running cell.
    r.Register<ReportCell, Component>("Social.ReportCell", "Social")
        .Field("cellClosed", &ReportCell::cellClosed)
        .Field("cellOpened", &ReportCell::cellOpened)
        .Field("playerPanel", &ReportCell::playerPanel)
        .Field("AvatarBG", &ReportCell::AvatarBG)
        .Field("reportToggleButton", &ReportCell::reportToggleButton)
        .Field("reportedLabel", &ReportCell::reportedLabel)
        .Field("cellOpenedName", &ReportCell::cellOpenedName)
        .Field("reportButtons", &ReportCell::reportButtons)
        .Field("closeButton", &ReportCell::closeButton);
    // Registered without fields: the type can be found by name, but there is nothing of its own to
    // bind.
    r.Register<MoreGamesViewV2, Loomwork::View>("Social.MoreGamesViewV2", "Social");
    r.Register<MoreGamesViews, Loomwork::View>("Social.MoreGamesViews", "Social")
        .Field("counterText", &MoreGamesViews::counterText)
        .Field("moreGamesLabel", &MoreGamesViews::moreGamesLabel)
        .Field("gamesGrid", &MoreGamesViews::gamesGrid);
    // The base is Component, not Loomwork::View or Popup as for the screens above.
    r.Register<AuthenticationWebView, Component>("Social.AuthenticationWebView", "Social")
        .Field("btn", &AuthenticationWebView::btn)
        .Field("titleLabel", &AuthenticationWebView::titleLabel);

    // Every player panel's tap opens the profile popup from here on.
    ProfilePopupOpener::Install([](std::shared_ptr<ProfileSnapshot> player) {
        // The handler owns its shared_ptr parameter and does not use it afterwards, so moving it
        // on saves a reference count change.
        NewProfilePopup::FetchAndShowProfile(std::move(player));
    });
}

}  // namespace oudiro
