#include "tabmenu/TabMenuTypes.h"

namespace oudiro {

// The venues page, its venue panels and special venue cells.
void RegisterVenuesPageTypes() {}

}  // namespace oudiro
