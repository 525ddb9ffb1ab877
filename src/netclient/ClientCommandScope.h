#pragma once

#include <cstdint>

#include "cloud/ICloudService.h"
#include "cloud/account/ExtrasService.h"
#include "engine/Event.h"
#include "gameserver/AuthProtocol.h"

namespace oudiro {

// The client half of the command scope: client and server each announce the hash of the backend
// constants they hold, and the side that learns of another hash fetches its constants again.
class ClientCommandScope : public ClientCommandScope_Abstract {
public:
    explicit ClientCommandScope(ICloudService& cloudService);

    ICloudService& cloud;
    // The hash the server announced last; 0 until the first announcement.
    std::int32_t lastServerConstantsHash = 0;

protected:
    void OnVerifyConstantsHash(std::int32_t constantsHash) override;

private:
    void OnConstantsUpdated(IExtrasService::CacheUpdateState state);
    ScopedSubscription constantsSub;
};

}  // namespace oudiro
