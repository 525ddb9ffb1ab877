#pragma once

#include "trix/driver/ITrixEventHandler.h"
#include "trix/driver/ITrixOperationHandler.h"

namespace oudiro {

// A Trix game as a table sees it: its operations and its events.
class ITrixHandler : public ITrixOperationHandler, public ITrixEventHandler {
public:
    ~ITrixHandler() override = default;
};

}  // namespace oudiro
