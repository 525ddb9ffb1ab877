#include "tabmenu/TabMenuTypes.h"

namespace oudiro {

// The friendly-match lobby, its invite selector and the game rewards view.
void RegisterLobbyTypes() {}

}  // namespace oudiro
