#include "allscreens/AllScreenTypes.h"

#include "alltypes/AllTypes.h"
#include "client/ClientTypes.h"
#include "progression/ProgressionTypes.h"
#include "social/SocialTypes.h"
#include "tablescene/TableSceneTypes.h"

namespace oudiro {

void RegisterAllScreenTypes() {
    RegisterAllTypes();
    RegisterClientTypes();
    RegisterTableSceneTypes();
    RegisterProgressionTypes();
    RegisterSocialTypes();
}

}  // namespace oudiro
