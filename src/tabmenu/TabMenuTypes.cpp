#include "tabmenu/TabMenuTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace oudiro {

void RegisterTabMenuTypes() {}

}  // namespace oudiro
