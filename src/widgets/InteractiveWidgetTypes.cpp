#include "widgets/WidgetTypes.h"

namespace oudiro {

void RegisterInteractiveWidgetTypes() {}

}  // namespace oudiro
