#include "table/TableTypes.h"

namespace oudiro {

void RegisterBoardTableTypes() {}

}  // namespace oudiro
