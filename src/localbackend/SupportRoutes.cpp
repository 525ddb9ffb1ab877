#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

void AddSupportRoutes(Router&) {}

}  // namespace oudiro::localbackend
