/*
 * Registers the card types, then the board types, in one call.
 */
#include "table/TableTypes.h"

namespace oudiro {

void RegisterTableTypes() {
    RegisterCardTableTypes();
    RegisterBoardTableTypes();
}

}  // namespace oudiro
