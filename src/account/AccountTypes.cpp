#include "account/AccountTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace oudiro {

void RegisterAccountTypes() {}

}  // namespace oudiro
