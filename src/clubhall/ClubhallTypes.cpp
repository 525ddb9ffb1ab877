#include "clubhall/ClubhallTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace oudiro {

void RegisterClubhallTypes() {}

}  // namespace oudiro
