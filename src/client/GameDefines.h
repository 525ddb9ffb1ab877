#pragma once

#include <memory>

namespace oudiro {

class AdsService;
class BillingService;
class CardBackConfig;
class FeltboxNetworkService;
class GameBackgroundConfig;
class SFXConfig;
class TrixGameAssets;
class TrixGameConfig;
class TrixSharedConfig;

// The static locator of the Trix game's services and configuration assets. A service is found in
// the service registry on first use and kept (a getter used before its service is registered
// throws the registry's exception); a configuration asset is kept while it lives and asked of the
// global asset cache again once destroyed (a missing one throws the cache's error).
class GameDefines {
public:
    static FeltboxNetworkService& NetworkService();
    static oudiro::BillingService& BillingService();
    static oudiro::AdsService& AdsService();
    static oudiro::TrixGameConfig& TrixGameConfig();
    // The trixGameAssets of TrixGameConfig(); throws when the configuration names none.
    static TrixGameAssets& Assets();
    // Read from the authored-asset folder once per run; throws when its rule asset was refused.
    static const TrixSharedConfig& SharedConfig();
    static SFXConfig& SFX();
    static oudiro::CardBackConfig& CardBackConfig();
    static GameBackgroundConfig& BackgroundConfig();
    // Forgets the kept services; for a new registry.
    static void Reset();

private:
    struct Cache {
        std::shared_ptr<FeltboxNetworkService> network;
        std::shared_ptr<oudiro::BillingService> billing;
        std::shared_ptr<oudiro::AdsService> ads;
    };
    static Cache& Kept();
};

}  // namespace oudiro
