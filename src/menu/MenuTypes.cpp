/*
 * Registers the menu's popup types, then its scene types.
 */
#include "menu/MenuTypes.h"

namespace oudiro {

void RegisterMenuTypes() {
    RegisterMenuPopupTypes();
    RegisterMenuSceneTypes();
}

}  // namespace oudiro
