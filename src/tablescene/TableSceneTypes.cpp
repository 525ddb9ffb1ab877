#include "tablescene/TableSceneTypes.h"

#include "client/ClientTypes.h"
#include "engine/assets/TypeRegistry.h"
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
        .Field("toastMessage", &TrixGameScene::toastMessage);
    r.Register<Toast, Component>("oudiro.Toast")
        .Field("message", &Toast::message)
        .Field("canvasGroup", &Toast::canvasGroup);
}

}  // namespace oudiro
