#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

void AddSocialRoutes(Router&) {}

}  // namespace oudiro::localbackend
