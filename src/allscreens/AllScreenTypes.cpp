/*
 * Gathers every screen library's type registration into one call, then fills the table scene's
 * static hooks. The base types go in first and the screen libraries follow. The hooks are lambdas
 * that the table calls later, so it can open popups and trigger the rating prompt without
 * including the headers that define them.
 */
#include "allscreens/AllScreenTypes.h"

#include "account/AccountTypes.h"
#include "account/FeltboxAppRating.h"
#include "account/SettingsPopup.h"
#include "alltypes/AllTypes.h"
#include "client/ClientTypes.h"
#include "clubhall/ClubhallTypes.h"
#include "menu/LegacyMissionsPopup.h"
#include "menu/MenuTypes.h"
#include "progression/ProgressionTypes.h"
#include "social/SocialTypes.h"
#include "store/StoreTypes.h"
#include "tablescene/TableSceneTypes.h"
#include "tablescene/TrixGameScene.h"
#include "tabmenu/TabMenuTypes.h"
#if defined(OUDIRO_DEVTOOLS)
#include "devscenes/DevSceneTypes.h"
#endif

namespace oudiro {

void RegisterAllScreenTypes() {
    RegisterAllTypes();
    // RegisterAllTypes has already made this call, so it runs twice here and has to stay
    // repeatable.
    RegisterClientTypes();
    RegisterTableSceneTypes();
    RegisterProgressionTypes();
    RegisterSocialTypes();
    RegisterStoreTypes();
    RegisterAccountTypes();
    RegisterClubhallTypes();
    RegisterMenuTypes();
    RegisterTabMenuTypes();
    // The table's side popups come from the account and menu screens, which build on the table.
    TrixGameScene::volumeSettingsMaker = [](TrixGameScene& table) -> Loomwork::View* {
        return &table.PreCacheSubView<VolumeSettingsPopup>();
    };
    TrixGameScene::missionsListMaker = [](TrixGameScene& table) -> Loomwork::View* {
        return &table.PreCacheSubView<LegacyMissionsPopup>();
    };
    // Both rating hooks pass `show` on unchanged; only the trigger differs, a win or a finished
    // mission.
    TrixGameScene::appRatingWin = [](bool show) { FeltboxAppRating::TriggerWin(show); };
    TrixGameScene::appRatingMission = [](bool show) { FeltboxAppRating::TriggerFinishMission(show); };
#if defined(OUDIRO_DEVTOOLS)
    RegisterDevSceneTypes();
#endif
}

}  // namespace oudiro
