#pragma once

#include "engine/Liveness.h"
#include "gameserver/ServerBackend.h"
#include "gameserver/ServerConfigs.h"

namespace oudiro {

// Static access for server code. The server configuration is looked up once in the global asset
// cache and then kept (while it lives); a missing one raises the cache's not-found error.
class ServerDefines {
public:
    static void Initialize(ServerBackend& cloudService) { cloud = &cloudService; }
    static ServerBackend* CloudService() { return cloud; }
    static ServerConfig& GetServerConfig();
    // The server configuration's shared configuration; null when it names none.
    static SharedConfig* GetSharedConfig() { return GetServerConfig().sharedConfig.Get(); }

private:
    static inline ServerBackend* cloud = nullptr;
    static inline WeakRef<ServerConfig> kept;
};

// The matchmaker configuration, looked up in the global asset cache at every use.
class MatchmakerDefines {
public:
    static MatchmakerConfig& GetMatchmakerConfig();
    static SharedConfig* GetSharedConfig() { return GetMatchmakerConfig().sharedConfig.Get(); }
};

}  // namespace oudiro
