#include "engine/assets/TypeRegistry.h"
#include "menu/MenuTypes.h"

namespace oudiro {

void RegisterMenuSceneTypes() {}

}  // namespace oudiro
