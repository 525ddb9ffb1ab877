/*
 * Enters the season and leaderboard screen types, their parts and the Trophy enum in the shared
 * TypeRegistry, pairing names with member pointers for the authored fields. One function does it
 * in a single pass and returns early when that pass has already run. Registering builds no screen.
 * State that the screens create while running, such as the season-ended popup's SeasonClaim, has
 * no entry.
 */
#include "progression/ProgressionTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "progression/ChestAnimation.h"
#include "progression/LeaderboardPopup.h"
#include "progression/ProgressionRecords.h"
#include "progression/SeasonEndedPopup.h"
#include "progression/SeasonInfoPopup.h"
#include "progression/SeasonView.h"

namespace oudiro {

// Register takes the type and its base as template arguments, and the chained Field calls then add
// one name and member pointer at a time. A new authored member needs its own Field line here,
// since nothing is picked up from the class by itself.
void RegisterProgressionTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // LeaderboardPopup stands for the whole batch, so a second call changes nothing. If its
    // registration leaves this function, the test no longer tells whether the batch has run.
    if (r.Of<LeaderboardPopup>()) return;
    using Loomwork::Popup;
    // SeasonEndedPopup refers to three of these, for shaking, jumping and opening, and this one
    // entry serves them.
    r.Register<ChestAnimation, Component>("Progression.ChestAnimation", "Progression")
        .Field("keys", &ChestAnimation::keys)
        .Field("loop", &ChestAnimation::loop)
        .Field("activateOnPlay", &ChestAnimation::activateOnPlay)
        .Field("deactivateOnPlay", &ChestAnimation::deactivateOnPlay);
    // The text names are literals apart from the enumerators, so renaming an enumerator leaves the
    // registered name as it was.
    r.RegisterEnum<Trophy>("Trophy", {{"None", Trophy::None},
                                      {"Gold", Trophy::Gold},
                                      {"Silver", Trophy::Silver},
                                      {"Bronze", Trophy::Bronze}});
    r.Register<LeaderboardCellV2, Component>("Progression.LeaderboardCellV2", "Progression")
        .Field("button", &LeaderboardCellV2::button)
        .Field("cellImage", &LeaderboardCellV2::cellImage)
        .Field("playerPanel", &LeaderboardCellV2::playerPanel)
        .Field("rankingImage", &LeaderboardCellV2::rankingImage)
        .Field("rankingLabel", &LeaderboardCellV2::rankingLabel)
        .Field("scoreLabel", &LeaderboardCellV2::scoreLabel)
        .Field("topRankingImages", &LeaderboardCellV2::topRankingImages)
        .Field("ownColor", &LeaderboardCellV2::ownColor)
        .Field("defaultColor", &LeaderboardCellV2::defaultColor);
    // The strings repeat the member names letter for letter, venueuHeader included, but the
    // compiler checks only the member pointer, not the string.
    r.Register<LeaderboardPopup, Popup>("Progression.LeaderboardPopup", "Progression")
        .Field("grid", &LeaderboardPopup::grid)
        .Field("cellPrefab", &LeaderboardPopup::cellPrefab)
        .Field("loadingPanel", &LeaderboardPopup::loadingPanel)
        .Field("noContentPanel", &LeaderboardPopup::noContentPanel)
        .Field("venueuHeader", &LeaderboardPopup::venueuHeader)
        .Field("venueTitle", &LeaderboardPopup::venueTitle)
        .Field("seasonHeader", &LeaderboardPopup::seasonHeader)
        .Field("dailyToggle", &LeaderboardPopup::dailyToggle)
        .Field("weeklyToggle", &LeaderboardPopup::weeklyToggle)
        .Field("friendsToggle", &LeaderboardPopup::friendsToggle)
        .Field("globalToggle", &LeaderboardPopup::globalToggle)
        .Field("localToggle", &LeaderboardPopup::localToggle);
    // The two reveal times have defaults in the class, 0.5 for the fade and 0.1 for the delay.
    // OverlayButton and RightSectionRoot keep their capital letters in the strings, as in the
    // class.
    r.Register<SeasonEndedPopup, Popup>("Progression.SeasonEndedPopup", "Progression")
        .Field("OverlayButton", &SeasonEndedPopup::OverlayButton)
        .Field("leaderboardButton", &SeasonEndedPopup::leaderboardButton)
        .Field("topPlayers", &SeasonEndedPopup::topPlayers)
        .Field("loadingPanel", &SeasonEndedPopup::loadingPanel)
        .Field("rankImage", &SeasonEndedPopup::rankImage)
        .Field("rankLabel", &SeasonEndedPopup::rankLabel)
        .Field("goldenCardsLabel", &SeasonEndedPopup::goldenCardsLabel)
        .Field("claimButton", &SeasonEndedPopup::claimButton)
        .Field("claimLoading", &SeasonEndedPopup::claimLoading)
        .Field("chestOpenAnimation", &SeasonEndedPopup::chestOpenAnimation)
        .Field("chestShakeAnimation", &SeasonEndedPopup::chestShakeAnimation)
        .Field("chestJumpAnimation", &SeasonEndedPopup::chestJumpAnimation)
        .Field("RightSectionRoot", &SeasonEndedPopup::RightSectionRoot)
        .Field("rewardsGrid", &SeasonEndedPopup::rewardsGrid)
        .Field("rewardsCell", &SeasonEndedPopup::rewardsCell)
        .Field("revealFadeDuration", &SeasonEndedPopup::revealFadeDuration)
        .Field("revealDelay", &SeasonEndedPopup::revealDelay);
    // Both rank panels are RankPanel values inside the popup, not references. The RecordFields
    // specialisation for RankPanel lists their inner fields, so a member added to RankPanel
    // belongs there.
    r.Register<NewSeasonPopup, Popup>("Progression.NewSeasonPopup", "Progression")
        .Field("newRankPanel", &NewSeasonPopup::newRankPanel)
        .Field("previousRankPanel", &NewSeasonPopup::previousRankPanel)
        .Field("bonusValueLabel", &NewSeasonPopup::bonusValueLabel)
        .Field("okButton", &NewSeasonPopup::okButton)
        .Field("bottomPanels", &NewSeasonPopup::bottomPanels);
    // isOwn is registered like the rest, but SeasonRewardCell::Set overwrites it through
    // SetAsOwnColor when the cell is filled.
    r.Register<SeasonRewardCell, Component>("Progression.SeasonRewardCell", "Progression")
        .Field("rankNumber", &SeasonRewardCell::rankNumber)
        .Field("rankImage", &SeasonRewardCell::rankImage)
        .Field("goldenCardRangeLabel", &SeasonRewardCell::goldenCardRangeLabel)
        .Field("cellImage", &SeasonRewardCell::cellImage)
        .Field("ownColor", &SeasonRewardCell::ownColor)
        .Field("rewards", &SeasonRewardCell::rewards)
        .Field("isOwn", &SeasonRewardCell::isOwn);
    // Two entries cover the popup because its references are grouped in infoPanel and rewardList.
    // The previous season, the made cells and the back action are run-time state and have no
    // entry.
    r.Register<SeasonInfoPopup, Popup>("Progression.SeasonInfoPopup", "Progression")
        .Field("infoPanel", &SeasonInfoPopup::infoPanel)
        .Field("rewardList", &SeasonInfoPopup::rewardList);
    // Based on View, where the popups above are based on Popup.
    r.Register<SeasonView, Loomwork::View>("Progression.SeasonView", "Progression")
        .Field("seasonInfoPopup", &SeasonView::seasonInfoPopup)
        .Field("leaderboardPopup", &SeasonView::leaderboardPopup);
    r.Register<CurrentSeasonPanel, Component>("Progression.CurrentSeasonPanel", "Progression")
        .Field("button", &CurrentSeasonPanel::button)
        .Field("rankProgressSlider", &CurrentSeasonPanel::rankProgressSlider)
        .Field("currentRankImage", &CurrentSeasonPanel::currentRankImage)
        .Field("nextRankImage", &CurrentSeasonPanel::nextRankImage)
        .Field("rankScoreText", &CurrentSeasonPanel::rankScoreText)
        .Field("rankNumberText", &CurrentSeasonPanel::rankNumberText)
        .Field("seasonCounter", &CurrentSeasonPanel::seasonCounter);
    r.Register<NextSeasonPanel, Component>("Progression.NextSeasonPanel", "Progression")
        .Field("button", &NextSeasonPanel::button)
        .Field("nextSeasonCounter", &NextSeasonPanel::nextSeasonCounter);
    r.Register<SeasonPanels, Component>("Progression.SeasonPanels", "Progression")
        .Field("currentSeasonPanel", &SeasonPanels::currentSeasonPanel)
        .Field("nextSeasonPanel", &SeasonPanels::nextSeasonPanel)
        .Field("noSeasonPanel", &SeasonPanels::noSeasonPanel)
        .Field("rootLayoutElement", &SeasonPanels::rootLayoutElement);
    r.Register<TrophyImage, Component>("Progression.TrophyImage", "Progression")
        .Field("trophy", &TrophyImage::trophy)
        .Field("image", &TrophyImage::image)
        .Field("trophySprites", &TrophyImage::trophySprites)
        .Field("glowImage", &TrophyImage::glowImage)
        .Field("glowColors", &TrophyImage::glowColors);
}

}  // namespace oudiro
