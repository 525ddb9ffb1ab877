#pragma once

#include "ai/assets/TrixSharedConfig.h"
#include "gameserver/ServerDefines.h"

namespace oudiro {

// The game server's view of the Trix shared configuration: the Trix assets (timers, levels,
// characters, rules) when the server configuration names a shared configuration, else none.
class TrixServerDefines : public ServerDefines {
public:
    static const TrixSharedConfig* SharedConfig();
};

}  // namespace oudiro
