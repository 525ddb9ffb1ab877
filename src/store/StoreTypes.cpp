#include "store/StoreTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace oudiro {

void RegisterStoreTypes() {}

}  // namespace oudiro
