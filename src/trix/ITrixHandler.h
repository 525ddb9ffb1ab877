#pragma once

#include "trix/ITrixEventHandler.h"
#include "trix/ITrixOperationHandler.h"

namespace oudiro {

// A Trix game as a table sees it: its operations and its events.
class ITrixHandler : public ITrixOperationHandler, public ITrixEventHandler {
public:
    ~ITrixHandler() override = default;
};

}  // namespace oudiro
