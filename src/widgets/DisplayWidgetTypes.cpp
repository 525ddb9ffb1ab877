#include "widgets/WidgetTypes.h"

namespace oudiro {

void RegisterDisplayWidgetTypes() {}

}  // namespace oudiro
