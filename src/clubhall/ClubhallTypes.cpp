/*
 * Registers the Clubhall screens, popups and cells with the type registry, giving each class a
 * dotted name, a base type and, where it has them, a table of field names tied to member pointers.
 * The one function also installs the hook through which the profile popup opens a Clubhall's card.
 * The hook is set first and the types follow only if ClubhallView is not yet registered, so a
 * repeated call renews the hook without adding the types again. The compiler checks the member
 * pointers but not the spelling of the strings beside them.
 */
#include "clubhall/ClubhallTypes.h"

#include "clubhall/ChatCells.h"
#include "clubhall/ChatView.h"
#include "clubhall/ClubhallCells.h"
#include "clubhall/ClubhallDetailsView.h"
#include "clubhall/ClubhallPopups.h"
#include "clubhall/ClubhallView.h"
#include "clubhall/EditClubhallBadgePopup.h"
#include "clubhall/NoClubhallView.h"
#include "engine/assets/TypeRegistry.h"
#include "social/NewProfilePopup.h"

namespace oudiro {

// Run this before a profile popup needs its opener or anything looks these classes up in the
// registry. A member left out of its chain below is not made known to the registry here, so a new
// widget reference needs a Field line as well as its declaration.
void RegisterClubhallTypes() {
    // The profile popup's Clubhall panel opens the Clubhall's card.
    NewProfilePopup::ClubhallSidePopupOpener() = [](std::shared_ptr<Clubhall> clubhall,
                                                    NewProfilePopup& from) {
        // The lambda captures nothing, so it stays valid after this function returns. The profile
        // popup comes in as an argument on each call and is passed on as the popup the card opens
        // over.
        ShowClubhallSidePopupFrom(clubhall, from);
    };
    // Bound by reference, so the chains below write into the shared registry and not into a copy
    // of it.
    TypeRegistry& r = TypeRegistry::Instance();
    // ClubhallView stands for the whole set, although many types are registered before it below.
    // If it were registered elsewhere first, this call would skip all of them; if its own
    // registration were removed, a second call would register the others again.
    if (r.Of<ClubhallView>()) return;
    using Loomwork::Popup;
    using Loomwork::View;
    // Passed to each Register call. The dotted names repeat the same word in full, so changing
    // this string alone does not rename any type.
    const char* a = "Clubhall";
    // ClubhallLeaderboardPopup and DiscoverClubhallsPopup both build their lists from this cell,
    // so a change to its fields concerns both.
    r.Register<ClubhallCell, Component>("Clubhall.ClubhallCell", a)
        .Field("cellImage", &ClubhallCell::cellImage)
        .Field("clubhallBadge", &ClubhallCell::clubhallBadge)
        .Field("clubhallName", &ClubhallCell::clubhallName)
        .Field("score", &ClubhallCell::score)
        .Field("rank", &ClubhallCell::rank)
        .Field("status", &ClubhallCell::status)
        .Field("members", &ClubhallCell::members)
        .Field("cellButton", &ClubhallCell::cellButton)
        .Field("ownColor", &ClubhallCell::ownColor);
    // The figure on this cell is registered as goldenCards, where ClubhallCell has score, so the
    // two cells cannot share one field table even though their badge, name and button fields
    // match.
    r.Register<ClubhallInviteRequestCell, Component>("Clubhall.ClubhallInviteRequestCell", a)
        .Field("clubhallBadge", &ClubhallInviteRequestCell::clubhallBadge)
        .Field("clubhallName", &ClubhallInviteRequestCell::clubhallName)
        .Field("goldenCards", &ClubhallInviteRequestCell::goldenCards)
        .Field("cellButton", &ClubhallInviteRequestCell::cellButton)
        .Field("acceptButton", &ClubhallInviteRequestCell::acceptButton)
        .Field("rejectButton", &ClubhallInviteRequestCell::rejectButton)
        .Field("cancelButton", &ClubhallInviteRequestCell::cancelButton);
    // ChangeClubhallRolePopup refers to this panel directly, without a cell around it. That is why
    // the panel is a registered type of its own and not just a part of the member cell.
    r.Register<SimpleClubhallMemberPanel, Component>("Clubhall.SimpleClubhallMemberPanel", a)
        .Field("avatar", &SimpleClubhallMemberPanel::avatar)
        .Field("nameLabel", &SimpleClubhallMemberPanel::nameLabel)
        .Field("roleLabel", &SimpleClubhallMemberPanel::roleLabel)
        .Field("level", &SimpleClubhallMemberPanel::level)
        .Field("rankImage", &SimpleClubhallMemberPanel::rankImage);
    // Serves both as the template type of ClubhallSidePopup's member list and as the base of
    // ClubhallMemberCell, so a field added here reaches both.
    r.Register<SimpleClubhallMemberCell, Component>("Clubhall.SimpleClubhallMemberCell", a)
        .Field("clubhallMemberPanel", &SimpleClubhallMemberCell::clubhallMemberPanel)
        .Field("cellButton", &SimpleClubhallMemberCell::cellButton);
    // The second type argument names the base, registered just above, so clubhallMemberPanel and
    // cellButton are not repeated here. The string pendingInvitedPlyarColor has to keep exactly
    // this spelling for anything that already uses the name.
    r.Register<ClubhallMemberCell, SimpleClubhallMemberCell>("Clubhall.ClubhallMemberCell", a)
        .Field("backgroundImage", &ClubhallMemberCell::backgroundImage)
        .Field("positionBG", &ClubhallMemberCell::positionBG)
        .Field("positionLabel", &ClubhallMemberCell::positionLabel)
        .Field("scoreLabel", &ClubhallMemberCell::scoreLabel)
        .Field("acceptedMemberPanel", &ClubhallMemberCell::acceptedMemberPanel)
        .Field("giftButton", &ClubhallMemberCell::giftButton)
        .Field("topRankingImages", &ClubhallMemberCell::topRankingImages)
        .Field("onlineStatusLabel", &ClubhallMemberCell::onlineStatusLabel)
        .Field("ownPlayerColor", &ClubhallMemberCell::ownPlayerColor)
        .Field("otherPlayerColor", &ClubhallMemberCell::otherPlayerColor)
        .Field("pendingInvitedPlyarColor", &ClubhallMemberCell::pendingInvitedPlyarColor)
        .Field("onlineStatusColor", &ClubhallMemberCell::onlineStatusColor)
        .Field("inGameStatusColor", &ClubhallMemberCell::inGameStatusColor)
        .Field("offlineStatusColor", &ClubhallMemberCell::offlineStatusColor)
        .Field("rejectAcceptPanel", &ClubhallMemberCell::rejectAcceptPanel)
        .Field("acceptButton", &ClubhallMemberCell::acceptButton)
        .Field("rejectButton", &ClubhallMemberCell::rejectButton)
        .Field("pendingButton", &ClubhallMemberCell::pendingButton);
    // RoleLabel starts with a capital, unlike the fields after it. The strings are taken letter by
    // letter, so the case is part of the name.
    r.Register<ClubhallRoleCell, Component>("Clubhall.ClubhallRoleCell", a)
        .Field("RoleLabel", &ClubhallRoleCell::RoleLabel)
        .Field("roleToggle", &ClubhallRoleCell::roleToggle)
        .Field("cellImage", &ClubhallRoleCell::cellImage)
        .Field("cellNormalColor", &ClubhallRoleCell::cellNormalColor)
        .Field("cellSelectedColor", &ClubhallRoleCell::cellSelectedColor)
        .Field("cellCurrentRoleColor", &ClubhallRoleCell::cellCurrentRoleColor);
    // The seven toggles in ChangeClubhallRolePopup are plain Toggle references and do not use this
    // cell, so its two label colours have no effect on their registration.
    r.Register<PermissionToggleCell, Component>("Clubhall.PermissionToggleCell", a)
        .Field("toggle", &PermissionToggleCell::toggle)
        .Field("permissionLabel", &PermissionToggleCell::permissionLabel)
        .Field("permissionLabelColorDefault", &PermissionToggleCell::permissionLabelColorDefault)
        .Field("permissionLabelColorDisabled", &PermissionToggleCell::permissionLabelColorDisabled);
    // Chat rows come in two kinds, as ChatObject in the rules does: this cell for a member's
    // message and ChatEventCell for a Clubhall event.
    r.Register<ChatMessageCell, Component>("Clubhall.ChatMessageCell", a)
        .Field("avatar", &ChatMessageCell::avatar)
        .Field("nameLabel", &ChatMessageCell::nameLabel)
        .Field("messageLabel", &ChatMessageCell::messageLabel)
        .Field("roleLabel", &ChatMessageCell::roleLabel)
        .Field("levelLabel", &ChatMessageCell::levelLabel)
        .Field("messageAge", &ChatMessageCell::messageAge)
        .Field("chatBoxLayout", &ChatMessageCell::chatBoxLayout)
        .Field("avatarLayout", &ChatMessageCell::avatarLayout);
    // Shares messageAge with ChatMessageCell by name only. Both derive straight from Component, so
    // a field meant for both kinds of row has to be added to each chain.
    r.Register<ChatEventCell, Component>("Clubhall.ChatEventCell", a)
        .Field("text", &ChatEventCell::text)
        .Field("clubhallBadge", &ChatEventCell::clubhallBadge)
        .Field("playerAvatar", &ChatEventCell::playerAvatar)
        .Field("messageAge", &ChatEventCell::messageAge);
    // The four panel sprites are separate fields, one per look: normal, selected, selected but not
    // purchased, and purchaseable. A further look needs a member and a line here.
    r.Register<BadgeElementCell, Component>("Clubhall.BadgeElementCell", a)
        .Field("button", &BadgeElementCell::button)
        .Field("noElementImage", &BadgeElementCell::noElementImage)
        .Field("image", &BadgeElementCell::image)
        .Field("imageBg", &BadgeElementCell::imageBg)
        .Field("selfImage", &BadgeElementCell::selfImage)
        .Field("priceLabel", &BadgeElementCell::priceLabel)
        .Field("normalPanelSprite", &BadgeElementCell::normalPanelSprite)
        .Field("selectedPanelSprite", &BadgeElementCell::selectedPanelSprite)
        .Field("selectedNotPurchasedPanelSprite", &BadgeElementCell::selectedNotPurchasedPanelSprite)
        .Field("purchaseablePanelSprite", &BadgeElementCell::purchaseablePanelSprite)
        .Field("purchaseButton", &BadgeElementCell::purchaseButton);
    // The class has a field called colorPickerPanel, and so does EditClubhallBadgePopup below.
    // Field names belong to their type, so the two do not clash.
    r.Register<ColorPickerPanel, Component>("Clubhall.ColorPickerPanel", a)
        .Field("colorPickerPanel", &ColorPickerPanel::colorPickerPanel)
        .Field("colorsGrid", &ColorPickerPanel::colorsGrid)
        .Field("colorCellTemplate", &ColorPickerPanel::colorCellTemplate)
        .Field("shapeIcon", &ColorPickerPanel::shapeIcon)
        .Field("decalIcon", &ColorPickerPanel::decalIcon)
        .Field("iconIcon", &ColorPickerPanel::iconIcon)
        .Field("saveButton", &ColorPickerPanel::saveButton)
        .Field("cancelButton", &ColorPickerPanel::cancelButton);
    // A nested class is a registered type of its own, and its dotted name includes the outer
    // class. Moving it out of NoClubhallView would therefore call for a decision on whether the
    // name should stay.
    r.Register<NoClubhallView::ClubhallPanel, Component>("Clubhall.NoClubhallView.ClubhallPanel", a)
        .Field("badge", &NoClubhallView::ClubhallPanel::badge)
        .Field("nameLabel", &NoClubhallView::ClubhallPanel::nameLabel)
        .Field("scoreLabel", &NoClubhallView::ClubhallPanel::scoreLabel)
        .Field("cellButton", &NoClubhallView::ClubhallPanel::cellButton);
    // Adds only joinButton; the badge, both labels and cellButton come from ClubhallPanel, which
    // is named as the base and registered just before.
    r.Register<NoClubhallView::JoinClubhallPanel, NoClubhallView::ClubhallPanel>(
         "Clubhall.NoClubhallView.JoinClubhallPanel", a)
        .Field("joinButton", &NoClubhallView::JoinClubhallPanel::joinButton);
    // Derives from Component and not from ClubhallPanel, so none of that panel's four fields apply
    // here. The Clubhall data of an invite belongs to the cell made from the prefab field.
    r.Register<NoClubhallView::PendingInvitePanel, Component>("Clubhall.NoClubhallView.PendingInvitePanel", a)
        .Field("rootToggler", &NoClubhallView::PendingInvitePanel::rootToggler)
        .Field("pendingInviteLoadingToggle", &NoClubhallView::PendingInvitePanel::pendingInviteLoadingToggle)
        .Field("clubhallInviteRequestCellPrefab",
               &NoClubhallView::PendingInvitePanel::clubhallInviteRequestCellPrefab)
        .Field("grid", &NoClubhallView::PendingInvitePanel::grid);
    // The top and join sections mirror each other with a loading toggle, a set of panels and a
    // grid toggle. A change to how one section is switched usually has to be made for both sets of
    // names.
    r.Register<NoClubhallView, View>("Clubhall.NoClubhallView", a)
        .Field("topClubhallsLoadingToggle", &NoClubhallView::topClubhallsLoadingToggle)
        .Field("topClubhallsPanels", &NoClubhallView::topClubhallsPanels)
        .Field("topClubhallsGridToggle", &NoClubhallView::topClubhallsGridToggle)
        .Field("clubhallsLeaderboardButton", &NoClubhallView::clubhallsLeaderboardButton)
        .Field("joinClubhallsLoadingToggle", &NoClubhallView::joinClubhallsLoadingToggle)
        .Field("joinClubhallsPanels", &NoClubhallView::joinClubhallsPanels)
        .Field("joinClubhallsGridToggle", &NoClubhallView::joinClubhallsGridToggle)
        .Field("discoverMoreClubhallsButton", &NoClubhallView::discoverMoreClubhallsButton)
        .Field("pendingInvitePanel", &NoClubhallView::pendingInvitePanel)
        .Field("createClubhallButton", &NoClubhallView::createClubhallButton);
    // The two prefab fields match the two row types registered above, so a third kind of chat row
    // would need a prefab field here as well as its own registration.
    r.Register<ChatView, View>("Clubhall.ChatView", a)
        .Field("sendMessageButton", &ChatView::sendMessageButton)
        .Field("clubhallBadge", &ChatView::clubhallBadge)
        .Field("clubhallNameLabel", &ChatView::clubhallNameLabel)
        .Field("onlineMembersLabel", &ChatView::onlineMembersLabel)
        .Field("chatGrid", &ChatView::chatGrid)
        .Field("scrollRect", &ChatView::scrollRect)
        .Field("chatMessagePrefab", &ChatView::chatMessagePrefab)
        .Field("chatEventPrefab", &ChatView::chatEventPrefab)
        .Field("messageInput", &ChatView::messageInput)
        .Field("offlineRoot", &ChatView::offlineRoot);
    // The member count and the online count have a label each, unlike ChatView, which registers a
    // single onlineMembersLabel. Text made for that one label, such as "5/20" with a colour tag,
    // covers both numbers at once.
    r.Register<ClubhallDetailsView, View>("Clubhall.ClubhallDetailsView", a)
        .Field("nameLabel", &ClubhallDetailsView::nameLabel)
        .Field("descriptionLabel", &ClubhallDetailsView::descriptionLabel)
        .Field("scoreLabel", &ClubhallDetailsView::scoreLabel)
        .Field("typeLabel", &ClubhallDetailsView::typeLabel)
        .Field("leaderboardButton", &ClubhallDetailsView::leaderboardButton)
        .Field("leaveButton", &ClubhallDetailsView::leaveButton)
        .Field("inviteButton", &ClubhallDetailsView::inviteButton)
        .Field("settingsButton", &ClubhallDetailsView::settingsButton)
        .Field("editBadgeButton", &ClubhallDetailsView::editBadgeButton)
        .Field("membersGrid", &ClubhallDetailsView::membersGrid)
        .Field("loadingPanel", &ClubhallDetailsView::loadingPanel)
        .Field("memberCountLabel", &ClubhallDetailsView::memberCountLabel)
        .Field("onlineMemberCountLabel", &ClubhallDetailsView::onlineMemberCountLabel)
        .Field("clubhallBadge", &ClubhallDetailsView::clubhallBadge)
        .Field("memberCellPrefab", &ClubhallDetailsView::memberCellPrefab);
    // Registers no fields of its own, but still needs the entry so that the type and its TabView
    // base are known. The base is written with its namespace because only Popup and View have
    // using declarations above.
    r.Register<ClubhallDashboardView, Loomwork::TabView>("Clubhall.ClubhallDashboardView", a);
    // Holds one template for each of its two states, without and with a Clubhall. This is also the
    // entry the check at the top of the function looks for.
    r.Register<ClubhallView, View>("Clubhall.ClubhallView", a)
        .Field("noClubhallViewTemplate", &ClubhallView::noClubhallViewTemplate)
        .Field("dashboardViewTemplate", &ClubhallView::dashboardViewTemplate);
    // Only the three buttons are listed. The callbacks arrive through Set each time the menu
    // opens, so there is nothing about them to register.
    r.Register<ClubhallMemberActionPickerPopup, Popup>("Clubhall.ClubhallMemberActionPickerPopup", a)
        .Field("changeRoleButton", &ClubhallMemberActionPickerPopup::changeRoleButton)
        .Field("viewProfileButton", &ClubhallMemberActionPickerPopup::viewProfileButton)
        .Field("kickMemberButton", &ClubhallMemberActionPickerPopup::kickMemberButton);
    // permissions is one field here although it groups seven toggles, whose names come from the
    // RecordFields specialisation in ClubhallPopups.h. Add a new toggle there, not in this chain.
    // The member and the selected role are left out, as they belong to one showing of the popup.
    r.Register<ChangeClubhallRolePopup, Popup>("Clubhall.ChangeClubhallRolePopup", a)
        .Field("rolesList", &ChangeClubhallRolePopup::rolesList)
        .Field("roleCellTemplate", &ChangeClubhallRolePopup::roleCellTemplate)
        .Field("clubhallMemberPanel", &ChangeClubhallRolePopup::clubhallMemberPanel)
        .Field("permissions", &ChangeClubhallRolePopup::permissions)
        .Field("cancelButton", &ChangeClubhallRolePopup::cancelButton)
        .Field("saveButton", &ChangeClubhallRolePopup::saveButton);
    // LoadingPanel is written with a capital and is a CanvasGroup, while the loadingPanel of the
    // two list popups is an EngineObject. Neither the name nor the type can be swapped between
    // them.
    r.Register<ClubhallSidePopup, Popup>("Clubhall.ClubhallSidePopup", a)
        .Field("clubhallBadge", &ClubhallSidePopup::clubhallBadge)
        .Field("clubhallName", &ClubhallSidePopup::clubhallName)
        .Field("clubhallScore", &ClubhallSidePopup::clubhallScore)
        .Field("description", &ClubhallSidePopup::description)
        .Field("clubhallStatus", &ClubhallSidePopup::clubhallStatus)
        .Field("approvalLabel", &ClubhallSidePopup::approvalLabel)
        .Field("membersLabel", &ClubhallSidePopup::membersLabel)
        .Field("cellsGrid", &ClubhallSidePopup::cellsGrid)
        .Field("memberCellTemplate", &ClubhallSidePopup::memberCellTemplate)
        .Field("requestJoinButton", &ClubhallSidePopup::requestJoinButton)
        .Field("cancelButton", &ClubhallSidePopup::cancelButton)
        .Field("requestJoinButtonLabel", &ClubhallSidePopup::requestJoinButtonLabel)
        .Field("LoadingPanel", &ClubhallSidePopup::LoadingPanel);
    // Registers a noContentPanel for an empty list, a field DiscoverClubhallsPopup does not have.
    // The pool is private and is not part of the table.
    r.Register<ClubhallLeaderboardPopup, Popup>("Clubhall.ClubhallLeaderboardPopup", a)
        .Field("grid", &ClubhallLeaderboardPopup::grid)
        .Field("cellTemplate", &ClubhallLeaderboardPopup::cellTemplate)
        .Field("loadingPanel", &ClubhallLeaderboardPopup::loadingPanel)
        .Field("noContentPanel", &ClubhallLeaderboardPopup::noContentPanel);
    // The request in flight, the pool and the subscriptions are private members, so naming them
    // here would not compile. The table is limited to the widgets.
    r.Register<DiscoverClubhallsPopup, Popup>("Clubhall.DiscoverClubhallsPopup", a)
        .Field("cellsGrid", &DiscoverClubhallsPopup::cellsGrid)
        .Field("cellTemplate", &DiscoverClubhallsPopup::cellTemplate)
        .Field("searchInput", &DiscoverClubhallsPopup::searchInput)
        .Field("searchButton", &DiscoverClubhallsPopup::searchButton)
        .Field("loadingPanel", &DiscoverClubhallsPopup::loadingPanel);
    // isRaisedAboveKeyboard is public but deliberately absent from the table as state of the
    // running popup. RaisedY and LoweredY are static constants, which have no pointer to member
    // that Field could take in this form.
    r.Register<ClubhallInviteView, Popup>("Clubhall.ClubhallInviteView", a)
        .Field("playerNameInput", &ClubhallInviteView::playerNameInput)
        .Field("inviteButton", &ClubhallInviteView::inviteButton)
        .Field("viewRoot", &ClubhallInviteView::viewRoot);
    // typeSelector is an object held inside the popup and not a WeakRef like the fields after it.
    // Its choices are not registered either: clubhallTypes gets public and private from its
    // initialiser in the header.
    r.Register<CreateClubhallView, Popup>("Clubhall.CreateClubhallView", a)
        .Field("typeSelector", &CreateClubhallView::typeSelector)
        .Field("autoApproveToggle", &CreateClubhallView::autoApproveToggle)
        .Field("nameInput", &CreateClubhallView::nameInput)
        .Field("descInput", &CreateClubhallView::descInput)
        .Field("clubhallBadge", &CreateClubhallView::clubhallBadge)
        .Field("editBadgeButton", &CreateClubhallView::editBadgeButton)
        .Field("createButton", &CreateClubhallView::createButton)
        .Field("costLabel", &CreateClubhallView::costLabel)
        .Field("backButton", &CreateClubhallView::backButton)
        .Field("insufficientGemsObject", &CreateClubhallView::insufficientGemsObject);
    // The name is a Text label here and not an input field as in CreateClubhallView, so this popup
    // shows the name without a way to type a new one. onClubhallUpdated is given by code through
    // Set and has no entry.
    r.Register<EditClubhallPopup, Popup>("Clubhall.EditClubhallPopup", a)
        .Field("typeSelector", &EditClubhallPopup::typeSelector)
        .Field("autoApproveToggle", &EditClubhallPopup::autoApproveToggle)
        .Field("clubhallNameLabel", &EditClubhallPopup::clubhallNameLabel)
        .Field("descInput", &EditClubhallPopup::descInput)
        .Field("clubhallBadge", &EditClubhallPopup::clubhallBadge)
        .Field("editBadgeButton", &EditClubhallPopup::editBadgeButton)
        .Field("saveButton", &EditClubhallPopup::saveButton)
        .Field("resetButton", &EditClubhallPopup::resetButton)
        .Field("backButton", &EditClubhallPopup::backButton);
    // Shape, decal and icon each have a tab, a colour button and a colour image here, and an icon
    // field in ColorPickerPanel. A further badge part would need all four, so change the two
    // chains together.
    r.Register<EditClubhallBadgePopup, Popup>("Clubhall.EditClubhallBadgePopup", a)
        .Field("badgePreview", &EditClubhallBadgePopup::badgePreview)
        .Field("editShapeTab", &EditClubhallBadgePopup::editShapeTab)
        .Field("editDecalTab", &EditClubhallBadgePopup::editDecalTab)
        .Field("editIconTab", &EditClubhallBadgePopup::editIconTab)
        .Field("shapeColorButton", &EditClubhallBadgePopup::shapeColorButton)
        .Field("shapeColorImage", &EditClubhallBadgePopup::shapeColorImage)
        .Field("decalColorButton", &EditClubhallBadgePopup::decalColorButton)
        .Field("decalColorImage", &EditClubhallBadgePopup::decalColorImage)
        .Field("iconColorButton", &EditClubhallBadgePopup::iconColorButton)
        .Field("iconColorImage", &EditClubhallBadgePopup::iconColorImage)
        .Field("randomButton", &EditClubhallBadgePopup::randomButton)
        .Field("resetButton", &EditClubhallBadgePopup::resetButton)
        .Field("applyButton", &EditClubhallBadgePopup::applyButton)
        .Field("backButton", &EditClubhallBadgePopup::backButton)
        .Field("gridParent", &EditClubhallBadgePopup::gridParent)
        .Field("badgeElementCellTemplate", &EditClubhallBadgePopup::badgeElementCellTemplate)
        .Field("colorPickerPanel", &EditClubhallBadgePopup::colorPickerPanel)
        .Field("badgeConfig", &EditClubhallBadgePopup::badgeConfig);
}

}  // namespace oudiro
