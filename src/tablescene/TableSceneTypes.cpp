#include "tablescene/TableSceneTypes.h"

#include "client/ClientTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "tablescene/PreGamePanel.h"
#include "tablescene/ReportPlayerPopup.h"
#include "tablescene/SittingOutView.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/TrixGameCore.h"
#include "visuals/CardBackConfig.h"

namespace oudiro {

void RegisterTableSceneTypes() {
    RegisterClientTypes();
    TypeRegistry& r = TypeRegistry::Instance();
    if (r.Of<TrixGameScene>()) return;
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
        .Field("toastMessage", &TrixGameScene::toastMessage)
        .Field("preGamePanel", &TrixGameScene::preGamePanel)
        .Field("noConnectionCanvas", &TrixGameScene::noConnectionCanvas);
    r.Register<PreGamePanel, Component>("oudiro.PreGamePanel")
        .Field("background", &PreGamePanel::background)
        .Field("canvasGroup", &PreGamePanel::canvasGroup)
        .Field("timerValueLabel", &PreGamePanel::timerValueLabel)
        .Field("startGameButton", &PreGamePanel::startGameButton);
    r.Register<SittingOutView, Loomwork::View>("Client.SittingOutView", "Client")
        .Field("canvas", &SittingOutView::canvas)
        .Field("rejoinButton", &SittingOutView::rejoinButton)
        .Field("kickTimerLabel", &SittingOutView::kickTimerLabel);
    r.Register<ReportTypeCell, Component>("oudiro.ReportTypeCell")
        .Field("label", &ReportTypeCell::label)
        .Field("toggle", &ReportTypeCell::toggle);
    r.Register<ReportPlayerPanel, Component>("oudiro.ReportPlayerPanel")
        .Field("playerPanel", &ReportPlayerPanel::playerPanel)
        .Field("grid", &ReportPlayerPanel::grid)
        .Field("reportIndicator", &ReportPlayerPanel::reportIndicator)
        .Field("backgroundImage", &ReportPlayerPanel::backgroundImage);
    r.Register<ReportPlayerPopup, Loomwork::Popup>("Client.ReportPlayerPopup", "Client")
        .Field("reportPanels", &ReportPlayerPopup::reportPanels)
        .Field("reportTypeCellTemplate", &ReportPlayerPopup::reportTypeCellTemplate)
        .Field("confirmButton", &ReportPlayerPopup::confirmButton)
        .Field("backButton", &ReportPlayerPopup::backButton);
    r.Register<Toast, Component>("oudiro.Toast")
        .Field("message", &Toast::message)
        .Field("canvasGroup", &Toast::canvasGroup);
}

}  // namespace oudiro
