#include "allscreens/AllScreenTypes.h"

#include "account/AccountTypes.h"
#include "alltypes/AllTypes.h"
#include "client/ClientTypes.h"
#include "clubhall/ClubhallTypes.h"
#include "menu/MenuTypes.h"
#include "progression/ProgressionTypes.h"
#include "social/SocialTypes.h"
#include "store/StoreTypes.h"
#include "tablescene/TableSceneTypes.h"
#include "tabmenu/TabMenuTypes.h"
#if defined(OUDIRO_DEVTOOLS)
#include "devscenes/DevSceneTypes.h"
#endif

namespace oudiro {

void RegisterAllScreenTypes() {
    RegisterAllTypes();
    RegisterClientTypes();
    RegisterTableSceneTypes();
    RegisterProgressionTypes();
    RegisterSocialTypes();
    RegisterStoreTypes();
    RegisterAccountTypes();
    RegisterClubhallTypes();
    RegisterMenuTypes();
    RegisterTabMenuTypes();
#if defined(OUDIRO_DEVTOOLS)
    RegisterDevSceneTypes();
#endif
}

}  // namespace oudiro
