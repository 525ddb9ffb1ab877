#pragma once

#include <memory>

#include "cloud/account/TrixCloudService.h"

namespace oudiro {

// The Trix economy in the game's cloud service root: the venue service typed with TrixVenue and
// the Trix mission conditions, so the legacy missions read their conditions. Added by whoever
// composes a root that knows the rules (the client, the game server).
//
//   TrixCloudService root(http);
//   root.AddPlugin(std::make_shared<TrixEconomyPlugin>());
//   root.OnEnableService();
class TrixEconomyPlugin : public ICloudServicePlugin {
public:
    std::shared_ptr<IVenueService> MakeVenueService(TrixCloudService& root) override;
    void InitializeServices(TrixCloudService& root, CloudServiceSlots& slots) override;
};

}  // namespace oudiro
