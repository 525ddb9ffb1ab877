/*
 * Registers the venues page's classes, their bases and their named fields, together with the enum
 * that tells play page buttons apart. SpecialVenuePanel is a plain struct, so it is described
 * through RecordFields instead of a registry entry. Panels, cells, the page view and the button
 * are then entered one after another, each base class of this page before the class derived from
 * it. The registration has its own guard and can be called more than once.
 */
#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "tabmenu/SpecialVenueCell.h"
#include "tabmenu/TabMenuTypes.h"
#include "tabmenu/VenuesView.h"

namespace oudiro {

// Lists the struct's five labels and root by name for a visitor, which gets each member pointer
// and can read or write that member on an instance it holds.
template <>
struct RecordFields<SpecialVenuePanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("root", &SpecialVenuePanel::root);
        f("nameLabel", &SpecialVenuePanel::nameLabel);
        f("coinCostLabel", &SpecialVenuePanel::coinCostLabel);
        f("coinRewardLabel", &SpecialVenuePanel::coinRewardLabel);
        f("timeCounterLabel", &SpecialVenuePanel::timeCounterLabel);
    }
};

// The venues page, its venue panels and special venue cells.
void RegisterVenuesPageTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // VenuesView marks the page as registered, so a second call adds nothing.
    if (r.Of<VenuesView>()) return;
    // The enum has a check of its own, so it is entered once even if other code registered it
    // earlier. It comes before PlayPageButton, whose page field has this type. The names map to
    // values, so "FriendlyVenues" stands for Page::FriendlyVenues.
    if (!r.FindEnum(typeid(PlayPageButton::Page)))
        r.RegisterEnum<PlayPageButton::Page>("PlayPageButton.Page",
                                             {{"SinglePlayer", PlayPageButton::Page::SinglePlayer},
                                              {"MultiplayerVenues", PlayPageButton::Page::MultiplayerVenues},
                                              {"FriendlyVenues", PlayPageButton::Page::FriendlyVenues}});
    r.Register<VenuePanel, Component>("TabMenu.VenuePanel", "TabMenu")
        .Field("venueNameLabel", &VenuePanel::venueNameLabel)
        .Field("maxPlayersIndicator", &VenuePanel::maxPlayersIndicator)
        .Field("costLabel", &VenuePanel::costLabel)
        .Field("rewardLabel", &VenuePanel::rewardLabel)
        .Field("findMatchButton", &VenuePanel::findMatchButton);
    // Names VenuePanel as its base and so lists just the leaderboard button; the labels and the
    // match button are described in the base's entry.
    r.Register<RankedVenuePanel, VenuePanel>("TabMenu.RankedVenuePanel", "TabMenu")
        .Field("leaderboardButton", &RankedVenuePanel::leaderboardButton);
    r.Register<FriendlyVenuePanel, VenuePanel>("TabMenu.FriendlyVenuePanel", "TabMenu");
    // Derives from Component, not VenuePanel, so its name label and player indicator must be
    // listed again here.
    r.Register<LockedVenuePanel, Component>("TabMenu.LockedVenuePanel", "TabMenu")
        .Field("venueNameLabel", &LockedVenuePanel::venueNameLabel)
        .Field("levelValue", &LockedVenuePanel::levelValue)
        .Field("maxPlayersIndicator", &LockedVenuePanel::maxPlayersIndicator);
    r.Register<VenueScoreCell, Component>("TabMenu.VenueScoreCell", "TabMenu")
        .Field("scoreLabel", &VenueScoreCell::scoreLabel)
        .Field("toggle", &VenueScoreCell::toggle)
        .Field("targetGraphic", &VenueScoreCell::targetGraphic)
        .Field("onColor", &VenueScoreCell::onColor)
        .Field("offColor", &VenueScoreCell::offColor);
    r.Register<SpecialVenueCell, Component>("TabMenu.SpecialVenueCell", "TabMenu")
        .Field("waitingStatePanel", &SpecialVenueCell::waitingStatePanel)
        .Field("startMatchButton_runningState", &SpecialVenueCell::startMatchButton_runningState)
        .Field("buImage", &SpecialVenueCell::buImage)
        .Field("runningStatePanel", &SpecialVenueCell::runningStatePanel)
        .Field("scoreLimit", &SpecialVenueCell::scoreLimit)
        .Field("leaderboardButton", &SpecialVenueCell::leaderboardButton)
        .Field("prizesLabels", &SpecialVenueCell::prizesLabels)
        .Field("root_endedState", &SpecialVenueCell::root_endedState)
        .Field("winnerPanels", &SpecialVenueCell::winnerPanels)
        .Field("endPrizeValues", &SpecialVenueCell::endPrizeValues)
        .Field("winnersPanelsRoot", &SpecialVenueCell::winnersPanelsRoot)
        .Field("spinner", &SpecialVenueCell::spinner)
        .Field("endMessage", &SpecialVenueCell::endMessage);
    r.Register<VenuesView, Loomwork::View>("TabMenu.VenuesView", "TabMenu")
        .Field("backButton", &VenuesView::backButton)
        .Field("venueGrid", &VenuesView::venueGrid)
        .Field("venueScoresGrid", &VenuesView::venueScoresGrid)
        .Field("specialVenuesGrid", &VenuesView::specialVenuesGrid)
        .Field("venueGroup", &VenuesView::venueGroup)
        .Field("scoreCellToggleGroup", &VenuesView::scoreCellToggleGroup)
        .Field("titleLabel", &VenuesView::titleLabel)
        .Field("scoreCellTemplate", &VenuesView::scoreCellTemplate)
        .Field("rankedPanelTemplate", &VenuesView::rankedPanelTemplate)
        .Field("friendlyPanelTemplate", &VenuesView::friendlyPanelTemplate)
        .Field("lockedPanelTemplate", &VenuesView::lockedPanelTemplate)
        .Field("specialVenueCellTemplate", &VenuesView::specialVenueCellTemplate);
    // The page value is stored beside the template because it tells OpenPage which form of the
    // venues page to set up.
    r.Register<PlayPageButton, Component>("TabMenu.PlayPageButton", "TabMenu")
        .Field("button", &PlayPageButton::button)
        .Field("pageTemplate", &PlayPageButton::pageTemplate)
        .Field("page", &PlayPageButton::page);
}

}  // namespace oudiro
