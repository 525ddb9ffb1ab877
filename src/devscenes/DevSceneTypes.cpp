/*
 * Describes each developer scene component to the type registry by a name, a base type and a list
 * of named members. The registrations are chained calls on one shared registry, and a check on the
 * first type makes repeated calls do nothing.
 */
#include "devscenes/DevSceneTypes.h"

#include "devscenes/ArabicTester.h"
#include "devscenes/TrixAICardsAssignView.h"
#include "devscenes/TrixBotsScene.h"
#include "devscenes/TrixGameSceneTester.h"
#include "devscenes/TrixHistoryReplayScene.h"
#include "engine/assets/TypeRegistry.h"
#include "table/UIDeck.h"
#include "tablescene/TrixGameScene.h"

namespace oudiro {

void RegisterDevSceneTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // TrixGameSceneTester stands for the whole set: once it is known, nothing below runs again. A
    // new type therefore belongs in this function, after the check, and this type must stay among
    // those registered.
    if (r.Of<TrixGameSceneTester>()) return;
    // The template arguments are the type and its base. Each Field pairs a string with a member
    // pointer; the compiler checks the pointer but not the string, so renaming a member does not
    // change its registered name.
    r.Register<TrixGameSceneTester, Component>("oudiro.TrixGameSceneTester")
        .Field("deck", &TrixGameSceneTester::deck)
        .Field("playerCards", &TrixGameSceneTester::playerCards)
        .Field("settings", &TrixGameSceneTester::settings)
        .Field("globalIndicatorText", &TrixGameSceneTester::globalIndicatorText)
        .Field("guiPosition", &TrixGameSceneTester::guiPosition);
    // The drawer handle is left out, as it has meaning only while the component is enabled.
    r.Register<ArabicTester, Component>("oudiro.ArabicTester")
        .Field("tmp", &ArabicTester::tmp)
        .Field("autoTranslate", &ArabicTester::autoTranslate)
        .Field("input", &ArabicTester::input)
        .Field("formatArgs", &ArabicTester::formatArgs)
        .Field("reverse", &ArabicTester::reverse)
        .Field("arabish", &ArabicTester::arabish);
    // The base here is Loomwork::View, not Component. The card maps, hand lists and confirmation
    // flags are not registered, because they are filled while the view runs.
    r.Register<TrixAICardsAssignView, Loomwork::View>("oudiro.TrixAICardsAssignView")
        .Field("Player1Cards", &TrixAICardsAssignView::Player1Cards)
        .Field("Player2Cards", &TrixAICardsAssignView::Player2Cards)
        .Field("Player3Cards", &TrixAICardsAssignView::Player3Cards)
        .Field("Player4Cards", &TrixAICardsAssignView::Player4Cards)
        .Field("player1ConfirmButton", &TrixAICardsAssignView::player1ConfirmButton)
        .Field("player2ConfirmButton", &TrixAICardsAssignView::player2ConfirmButton)
        .Field("player3ConfirmButton", &TrixAICardsAssignView::player3ConfirmButton)
        .Field("player4ConfirmButton", &TrixAICardsAssignView::player4ConfirmButton)
        .Field("confirmButton", &TrixAICardsAssignView::confirmButton);
    r.Register<TrixHistoryReplayScene, Component>("oudiro.TrixHistoryReplayScene")
        .Field("scene", &TrixHistoryReplayScene::scene)
        .Field("matchLogPath", &TrixHistoryReplayScene::matchLogPath)
        .Field("showGUI", &TrixHistoryReplayScene::showGUI)
        .Field("autoSkipNonPlayEvents", &TrixHistoryReplayScene::autoSkipNonPlayEvents)
        .Field("autoPlay", &TrixHistoryReplayScene::autoPlay)
        .Field("autoPlayStopAtStep", &TrixHistoryReplayScene::autoPlayStopAtStep);
    // The backend and server entered here are defaults that the command line can override. The
    // bots' password is not a field; it comes from the environment.
    r.Register<TrixBotsScene, Component>("oudiro.TrixBotsScene")
        .Field("version", &TrixBotsScene::version)
        .Field("backendUrl", &TrixBotsScene::backendUrl)
        .Field("server", &TrixBotsScene::server)
        .Field("autoFindGame", &TrixBotsScene::autoFindGame)
        .Field("botNamePrefix", &TrixBotsScene::botNamePrefix)
        .Field("autoLaunchBots", &TrixBotsScene::autoLaunchBots);
}

}  // namespace oudiro
