/*
 * Enters the menu's popups, their cells and the registration form in the type registry. Each
 * Register call ties a class to its base and to a text name, and the chained Field calls pair a
 * field name with a member pointer. A wrong member pointer fails to compile, but a wrong name
 * string does not, so the strings need care when members are renamed. One check at the top lets
 * the whole batch run once.
 */
#include "engine/assets/TypeRegistry.h"
#include "menu/ChallengeCell.h"
#include "menu/ChatCell.h"
#include "menu/FreeCoinsPopup.h"
#include "menu/LegacyInboxPopup.h"
#include "menu/LegacyInviteSelectorPopup.h"
#include "menu/LegacyMissionsPopup.h"
#include "menu/MenuTypes.h"
#include "menu/RankInfoPopup.h"
#include "menu/RegisterView.h"
#include "menu/TrixProfilePopup.h"
#include "menu/TrixSettingsPopup.h"
#include "menu/TrixVenueLeaderboardPopup.h"

namespace oudiro {

// RewardCell is described as a record, by the same Visit scheme as other plain structs, instead of
// being registered as a type. The specialization stands above the registrations because C++
// requires it to be declared before the first use that would instantiate it.
template <>
struct RecordFields<FreeCoinsPopup::RewardCell> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("button", &FreeCoinsPopup::RewardCell::button);
        f("loadingSpinner", &FreeCoinsPopup::RewardCell::loadingSpinner);
        f("timeRemainingLabel", &FreeCoinsPopup::RewardCell::timeRemainingLabel);
    }
};

void RegisterMenuPopupTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // FreeCoinsPopup is the first type entered below, so finding it means an earlier call has
    // already been through the batch. Registering it anywhere else beforehand would make this
    // function skip every type that follows.
    if (r.Of<FreeCoinsPopup>()) return;
    using Loomwork::Popup;
    // The local using-declaration lets the base be written as Popup. Both fields here are rewards,
    // one daily and one for a video.
    r.Register<FreeCoinsPopup, Popup>("Menu.FreeCoinsPopup", "Menu")
        .Field("dailyReward", &FreeCoinsPopup::dailyReward)
        .Field("videoReward", &FreeCoinsPopup::videoReward);
    // The solo and team charts each have a toggle of their own, so a chart added here would call
    // for a matching toggle field.
    r.Register<TrixProfilePopup, Popup>("Menu.TrixProfilePopup", "Menu")
        .Field("avatar", &TrixProfilePopup::avatar)
        .Field("playerNameLabel", &TrixProfilePopup::playerNameLabel)
        .Field("countryFlagImage", &TrixProfilePopup::countryFlagImage)
        .Field("levelLabel", &TrixProfilePopup::levelLabel)
        .Field("levelSlider", &TrixProfilePopup::levelSlider)
        .Field("rankImage", &TrixProfilePopup::rankImage)
        .Field("rankLabel", &TrixProfilePopup::rankLabel)
        .Field("numWinsLabel", &TrixProfilePopup::numWinsLabel)
        .Field("soloChart", &TrixProfilePopup::soloChart)
        .Field("teamChart", &TrixProfilePopup::teamChart)
        .Field("soloChartToggle", &TrixProfilePopup::soloChartToggle)
        .Field("teamChartToggle", &TrixProfilePopup::teamChartToggle);
    r.Register<TrixSettingsPopup, Popup>("Menu.TrixSettingsPopup", "Menu")
        .Field("scorePreference", &TrixSettingsPopup::scorePreference)
        .Field("scorePreference_Plus", &TrixSettingsPopup::scorePreference_Plus)
        .Field("scorePreference_Minus", &TrixSettingsPopup::scorePreference_Minus)
        .Field("selectedAvatar", &TrixSettingsPopup::selectedAvatar)
        .Field("selectedCardBackImage", &TrixSettingsPopup::selectedCardBackImage)
        .Field("selectedGameThemeRoot", &TrixSettingsPopup::selectedGameThemeRoot)
        .Field("changeAvatarButton", &TrixSettingsPopup::changeAvatarButton)
        .Field("changeCardBackButton", &TrixSettingsPopup::changeCardBackButton)
        .Field("changeGameThemeButton", &TrixSettingsPopup::changeGameThemeButton);
    // A cell is a Component, not a Popup. Its colour and slider sprite come in normal and
    // completed pairs, so both looks are authored data.
    r.Register<TrixMissionCell, Component>("Menu.TrixMissionCell", "Menu")
        .Field("missionIconImg", &TrixMissionCell::missionIconImg)
        .Field("progressSlider", &TrixMissionCell::progressSlider)
        .Field("sliderFill", &TrixMissionCell::sliderFill)
        .Field("missionName", &TrixMissionCell::missionName)
        .Field("missionDesc", &TrixMissionCell::missionDesc)
        .Field("missionCoins", &TrixMissionCell::missionCoins)
        .Field("missionXP", &TrixMissionCell::missionXP)
        .Field("missionProgress", &TrixMissionCell::missionProgress)
        .Field("normalColor", &TrixMissionCell::normalColor)
        .Field("completedColor", &TrixMissionCell::completedColor)
        .Field("normalSliderSprite", &TrixMissionCell::normalSliderSprite)
        .Field("completedSliderSprite", &TrixMissionCell::completedSliderSprite)
        .Field("canvasGroup", &TrixMissionCell::canvasGroup);
    // The cells are a field of the popup itself. No cell prefab or grid is registered, unlike in
    // the inbox and invite popups below.
    r.Register<LegacyMissionsPopup, Popup>("Menu.LegacyMissionsPopup", "Menu")
        .Field("missionCells", &LegacyMissionsPopup::missionCells)
        .Field("loading", &LegacyMissionsPopup::loading);
    // Read and unread messages differ in three authored pairs: text colour, plain icon and gift
    // icon. A new message state would need an entry in each of them.
    r.Register<LegacyInboxCell, Component>("Menu.LegacyInboxCell", "Menu")
        .Field("button", &LegacyInboxCell::button)
        .Field("messageText", &LegacyInboxCell::messageText)
        .Field("ageText", &LegacyInboxCell::ageText)
        .Field("divider", &LegacyInboxCell::divider)
        .Field("readColor", &LegacyInboxCell::readColor)
        .Field("unreadColor", &LegacyInboxCell::unreadColor)
        .Field("readIcon", &LegacyInboxCell::readIcon)
        .Field("unreadIcon", &LegacyInboxCell::unreadIcon)
        .Field("readGiftIcon", &LegacyInboxCell::readGiftIcon)
        .Field("unreadGiftIcon", &LegacyInboxCell::unreadGiftIcon);
    // This popup registers one cell prefab and a grid, so the number of cells is not fixed by its
    // field list.
    r.Register<LegacyInboxPopup, Popup>("Menu.LegacyInboxPopup", "Menu")
        .Field("cellPrefab", &LegacyInboxPopup::cellPrefab)
        .Field("grid", &LegacyInboxPopup::grid)
        .Field("loading", &LegacyInboxPopup::loading);
    // The registered name keeps the class's V2 suffix. Dropping it from the string alone would
    // change the key without any compile error.
    r.Register<InviteFriendCellV2, Component>("Menu.InviteFriendCellV2", "Menu")
        .Field("inviteButton", &InviteFriendCellV2::inviteButton)
        .Field("nameLabel", &InviteFriendCellV2::nameLabel)
        .Field("levelLabel", &InviteFriendCellV2::levelLabel)
        .Field("statusLabel", &InviteFriendCellV2::statusLabel)
        .Field("rankImage", &InviteFriendCellV2::rankImage);
    // Again the class in oudiro, not the MenuStubs picker of the same name. The cell for an empty
    // friend list is a field separate from the prefab.
    r.Register<LegacyInviteSelectorPopup, Popup>("Menu.LegacyInviteSelectorPopup", "Menu")
        .Field("cellPrefab", &LegacyInviteSelectorPopup::cellPrefab)
        .Field("grid", &LegacyInviteSelectorPopup::grid)
        .Field("noFriendsCell", &LegacyInviteSelectorPopup::noFriendsCell)
        .Field("loadingPanel", &LegacyInviteSelectorPopup::loadingPanel);
    // The _TMP endings are part of the registered names, and the slider has none. The strings
    // repeat the members letter for letter.
    r.Register<ChallengeCell, Component>("Menu.ChallengeCell", "Menu")
        .Field("slider", &ChallengeCell::slider)
        .Field("chalName_TMP", &ChallengeCell::chalName_TMP)
        .Field("chalRewardCoins_TMP", &ChallengeCell::chalRewardCoins_TMP)
        .Field("chalRewardsXP_TMP", &ChallengeCell::chalRewardsXP_TMP)
        .Field("chalProgress_TMP", &ChallengeCell::chalProgress_TMP);
    // The message's parent is registered beside its text, so the two can be addressed separately.
    r.Register<ChatCell, Component>("Menu.ChatCell", "Menu")
        .Field("messageText_TMP", &ChatCell::messageText_TMP)
        .Field("messageParent", &ChatCell::messageParent);
    // The base is written out in full because only Popup is brought in by the using-declaration
    // above. RegisterAction is left out of the fields: it is a callback that code sets, not
    // authored data.
    r.Register<RegisterView, Loomwork::View>("Menu.RegisterView", "Menu")
        .Field("userInput", &RegisterView::userInput)
        .Field("emailInput", &RegisterView::emailInput)
        .Field("passInput", &RegisterView::passInput)
        .Field("confirmPassInput", &RegisterView::confirmPassInput);
    // The base is LeaderboardPopup, so this type reaches the popup family through it. Only the
    // title label is listed here.
    r.Register<TrixVenueLeaderboardPopup, LeaderboardPopup>("Menu.TrixVenueLeaderboardPopup", "Menu")
        .Field("titleLabel", &TrixVenueLeaderboardPopup::titleLabel);
    // These are the four widgets RankInfoPopup::ViewWillShow fills at each showing. It tests each
    // one separately, so a layout may leave any of them unset.
    r.Register<RankInfoPopup, Popup>("Menu.RankInfoPopup", "Menu")
        .Field("rankImage", &RankInfoPopup::rankImage)
        .Field("rankLabel", &RankInfoPopup::rankLabel)
        .Field("rankRangeLabel", &RankInfoPopup::rankRangeLabel)
        .Field("cardUntilNextRankLabel", &RankInfoPopup::cardUntilNextRankLabel);
}

}  // namespace oudiro
