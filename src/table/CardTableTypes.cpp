#include "table/TableTypes.h"

namespace oudiro {

void RegisterCardTableTypes() {}

}  // namespace oudiro
