#pragma once

#include "engine/Event.h"

namespace oudiro {

// The signed-in account as the cloud service root sees it. The account service adds the log-in
// family, the token and the profile reads; the root only follows log-ins and log-outs.
class IAccountService {
public:
    virtual ~IAccountService() = default;
    // Raised with true after a log-in and false after a log-out.
    virtual Event<bool>& OnPlayerlogInChange() = 0;
};

}  // namespace oudiro
