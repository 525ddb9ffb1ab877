#include "tabmenu/TabMenuTypes.h"

namespace oudiro {

// The missions panel, mission cells and mission sets.
void RegisterMissionSetTypes() {}

}  // namespace oudiro
