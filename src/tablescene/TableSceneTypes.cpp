/*
 * Tells the TypeRegistry about the component types of the table: the scene, its panels and its
 * popups. An entry gives a type with its base class, a name string, and field strings paired with
 * pointers to members. One function does it all in a fixed order: the client types, a check for
 * TrixGameScene, then the entries, with TrixGameScene at their head. State built up at run time,
 * such as SittingOutView's timer and subscriptions, has no entry.
 */
#include "tablescene/TableSceneTypes.h"

#include "client/ClientTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "tablescene/PreGamePanel.h"
#include "tablescene/ReportPlayerPopup.h"
#include "tablescene/SittingOutView.h"
#include "tablescene/TrixGameOverPopup.h"
#include "tablescene/TrixGameScene.h"
#include "tablescene/TrixRewardsPanel.h"
#include "trix/driver/TrixGameCore.h"
#include "visuals/CardBackConfig.h"
#include "visuals/GameBackgroundConfig.h"

namespace oudiro {

void RegisterTableSceneTypes() {
    // Runs on each call, ahead of the check below, so the promise of idempotence rests on
    // RegisterClientTypes as well.
    RegisterClientTypes();
    TypeRegistry& r = TypeRegistry::Instance();
    // TrixGameScene stands for the whole list: once it is found, the other entries are taken as
    // done. A new type belongs below this line, and registering TrixGameScene elsewhere beforehand
    // would make the rest be skipped.
    if (r.Of<TrixGameScene>()) return;
    // Strings and member pointers are independent: after a member is renamed the compiler rejects
    // the old pointer but not the old string beside it. The pointers also need access, so a
    // registered field has to be public.
    r.Register<TrixGameScene, GameScene>("Client.TrixGameScene", "Client")
        .Field("players", &TrixGameScene::players)
        .Field("pile", &TrixGameScene::pile)
        .Field("uideck", &TrixGameScene::uideck)
        .Field("playerConfig", &TrixGameScene::playerConfig)
        .Field("cardBacks", &TrixGameScene::cardBacks)
        .Field("currentCallsObject", &TrixGameScene::currentCallsObject)
        .Field("trixCall", &TrixGameScene::trixCall)
        .Field("queensCall", &TrixGameScene::queensCall)
        .Field("kingCall", &TrixGameScene::kingCall)
        .Field("diamondsCall", &TrixGameScene::diamondsCall)
        .Field("eatsCall", &TrixGameScene::eatsCall)
        .Field("trixMultiplierLabel", &TrixGameScene::trixMultiplierLabel)
        .Field("queensMultiplierLabel", &TrixGameScene::queensMultiplierLabel)
        .Field("kingMultiplierLabel", &TrixGameScene::kingMultiplierLabel)
        .Field("diamondsMultiplierLabel", &TrixGameScene::diamondsMultiplierLabel)
        .Field("eatsMultiplierLabel", &TrixGameScene::eatsMultiplierLabel)
        .Field("domainEffect", &TrixGameScene::domainEffect)
        .Field("toastMessage", &TrixGameScene::toastMessage)
        .Field("preGamePanel", &TrixGameScene::preGamePanel)
        .Field("noConnectionCanvas", &TrixGameScene::noConnectionCanvas)
        .Field("popupsRoot", &TrixGameScene::popupsRoot)
        .Field("backgroundRoot", &TrixGameScene::backgroundRoot)
        .Field("backgrounds", &TrixGameScene::backgrounds)
        .Field("missionCompletePanelTemplate", &TrixGameScene::missionCompletePanelTemplate)
        .Field("closePanelsButton", &TrixGameScene::closePanelsButton)
        .Field("scorePadButton", &TrixGameScene::scorePadButton)
        .Field("leaveButton", &TrixGameScene::leaveButton)
        .Field("volumeButton", &TrixGameScene::volumeButton)
        .Field("missionsButton", &TrixGameScene::missionsButton)
        .Field("diamondBreakEffect", &TrixGameScene::diamondBreakEffect);
    r.Register<PreGamePanel, Component>("oudiro.PreGamePanel")
        .Field("background", &PreGamePanel::background)
        .Field("canvasGroup", &PreGamePanel::canvasGroup)
        .Field("timerValueLabel", &PreGamePanel::timerValueLabel)
        .Field("startGameButton", &PreGamePanel::startGameButton);
    // SittingOutView copes without any of the three: no canvas means no fade, no button means no
    // rejoin click, and no label means a plain tween does the counting.
    r.Register<SittingOutView, Loomwork::View>("Client.SittingOutView", "Client")
        .Field("canvas", &SittingOutView::canvas)
        .Field("rejoinButton", &SittingOutView::rejoinButton)
        .Field("kickTimerLabel", &SittingOutView::kickTimerLabel);
    // reportType, though public, has no entry: it is a value for code to set on each cell.
    r.Register<ReportTypeCell, Component>("oudiro.ReportTypeCell")
        .Field("label", &ReportTypeCell::label)
        .Field("toggle", &ReportTypeCell::toggle);
    r.Register<ReportPlayerPanel, Component>("oudiro.ReportPlayerPanel")
        .Field("playerPanel", &ReportPlayerPanel::playerPanel)
        .Field("grid", &ReportPlayerPanel::grid)
        .Field("reportIndicator", &ReportPlayerPanel::reportIndicator)
        .Field("backgroundImage", &ReportPlayerPanel::backgroundImage);
    // reportPanels is a vector of references, yet goes through the same Field call as a single
    // one. The reports pointer is left out and so starts null, which selects the cloud service's
    // own.
    r.Register<ReportPlayerPopup, Loomwork::Popup>("Client.ReportPlayerPopup", "Client")
        .Field("reportPanels", &ReportPlayerPopup::reportPanels)
        .Field("reportTypeCellTemplate", &ReportPlayerPopup::reportTypeCellTemplate)
        .Field("confirmButton", &ReportPlayerPopup::confirmButton)
        .Field("backButton", &ReportPlayerPopup::backButton);
    r.Register<TrixRewardsPanel, Component>("oudiro.TrixRewardsPanel")
        .Field("coinValueLabel", &TrixRewardsPanel::coinValueLabel)
        .Field("coinRewardLabel", &TrixRewardsPanel::coinRewardLabel)
        .Field("levelSlider", &TrixRewardsPanel::levelSlider)
        .Field("levelLabel", &TrixRewardsPanel::levelLabel)
        .Field("xpRewardLabel", &TrixRewardsPanel::xpRewardLabel)
        .Field("rankSlider", &TrixRewardsPanel::rankSlider)
        .Field("rankBadgeImage", &TrixRewardsPanel::rankBadgeImage)
        .Field("rankScoreRewardLabel", &TrixRewardsPanel::rankScoreRewardLabel)
        .Field("rankChangeUpArrow", &TrixRewardsPanel::rankChangeUpArrow)
        .Field("rankChangeDownArrow", &TrixRewardsPanel::rankChangeDownArrow);
    // The medal, glow and clip lists are read by position: the index is the finishing place minus
    // one, so their order is the order of places. Team sprites and glow heights have an _EN and an
    // _AR list, the latter used when the language is Arabic.
    r.Register<TrixGameOverPopup, Loomwork::Popup>("Client.TrixGameOverPopup", "Client")
        .Field("medalImage", &TrixGameOverPopup::medalImage)
        .Field("medalGlowy", &TrixGameOverPopup::medalGlowy)
        .Field("particleSystem", &TrixGameOverPopup::particleSystem)
        .Field("exitButton", &TrixGameOverPopup::exitButton)
        .Field("reportButton", &TrixGameOverPopup::reportButton)
        .Field("scoreSummaryButton", &TrixGameOverPopup::scoreSummaryButton)
        .Field("rematchButton", &TrixGameOverPopup::rematchButton)
        .Field("soloMedalSprites", &TrixGameOverPopup::soloMedalSprites)
        .Field("teamMedalSprites_EN", &TrixGameOverPopup::teamMedalSprites_EN)
        .Field("teamMedalSprites_AR", &TrixGameOverPopup::teamMedalSprites_AR)
        .Field("soloGlowyColors", &TrixGameOverPopup::soloGlowyColors)
        .Field("teamGlowyColors", &TrixGameOverPopup::teamGlowyColors)
        .Field("teamGlowyYPos_EN", &TrixGameOverPopup::teamGlowyYPos_EN)
        .Field("teamGlowyYPos_AR", &TrixGameOverPopup::teamGlowyYPos_AR)
        .Field("rewardsPanel", &TrixGameOverPopup::rewardsPanel)
        .Field("finishPlaceClips", &TrixGameOverPopup::finishPlaceClips);
    // fallbackLifetime is a plain number among references: the delay after which the banner
    // destroys itself if nothing else has done so.
    r.Register<MissionCompletePanel, Component>("oudiro.MissionCompletePanel")
        .Field("missionCompleteLabel", &MissionCompletePanel::missionCompleteLabel)
        .Field("missionNameLabel", &MissionCompletePanel::missionNameLabel)
        .Field("missionDescriptionLabel", &MissionCompletePanel::missionDescriptionLabel)
        .Field("coinRewardLabel", &MissionCompletePanel::coinRewardLabel)
        .Field("xpRewardLabel", &MissionCompletePanel::xpRewardLabel)
        .Field("coinRewardIcon", &MissionCompletePanel::coinRewardIcon)
        .Field("xpRewardIcon", &MissionCompletePanel::xpRewardIcon)
        .Field("fallbackLifetime", &MissionCompletePanel::fallbackLifetime);
    // No include above names Toast.h, so the type arrives through one of the other headers.
    r.Register<Toast, Component>("oudiro.Toast")
        .Field("message", &Toast::message)
        .Field("canvasGroup", &Toast::canvasGroup);
}

}  // namespace oudiro
