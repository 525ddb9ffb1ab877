#include "engine/assets/TypeRegistry.h"
#include "menu/MenuTypes.h"

namespace oudiro {

void RegisterMenuPopupTypes() {}

}  // namespace oudiro
