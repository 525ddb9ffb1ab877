/*
 * Hands out references to services and configuration assets. Services are held by shared pointer
 * in one static cache, filled on first request and emptied by Reset, while the configuration
 * getters ask their source on each call.
 */
#include "client/GameDefines.h"

#include <stdexcept>

#include "ai/assets/TrixSharedConfig.h"
#include "appservices/Configs.h"
#include "clientplatform/AdsService.h"
#include "clientplatform/BillingService.h"
#include "cloud/ServiceRegistry.h"
#include "netclient/FeltboxNetworkService.h"
#include "table/TrixGameConfig.h"

namespace oudiro {

namespace {
// A throwing lookup leaves the slot empty, so the next call tries again.
template <class T>
T& Registered(std::shared_ptr<T>& kept) {
    if (!kept) kept = ServiceRegistry::GetService<T>(true);
    return *kept;
}
}  // namespace

GameDefines::Cache& GameDefines::Kept() {
    static Cache cache;
    return cache;
}

// Drops the shared ownership held here; a reference obtained earlier stays valid only if something
// else still owns the service.
void GameDefines::Reset() {
    Kept() = Cache{};
}

FeltboxNetworkService& GameDefines::NetworkService() {
    return Registered(Kept().network);
}

BillingService& GameDefines::BillingService() {
    return Registered(Kept().billing);
}

AdsService& GameDefines::AdsService() {
    return Registered(Kept().ads);
}

// The cast needs the qualified name because the plain one finds this method here. Another
// configuration type makes it throw std::bad_cast.
TrixGameConfig& GameDefines::TrixGameConfig() {
    // The game configuration asset of the global cache, which must be the Trix one.
    return dynamic_cast<oudiro::TrixGameConfig&>(Configs::GameConfig());
}

TrixGameAssets& GameDefines::Assets() {
    TrixGameAssets* assets = TrixGameConfig().trixGameAssets.Get();
    if (!assets) throw std::logic_error("The Trix game configuration names no game assets.");
    return *assets;
}

const TrixSharedConfig& GameDefines::SharedConfig() {
    auto shared = TrixSharedConfig::Shared();
    if (!shared) throw std::logic_error("The Trix shared configuration is not available.");
    return *shared;
}

SFXConfig& GameDefines::SFX() {
    return Configs::SFX();
}

CardBackConfig& GameDefines::CardBackConfig() {
    return Configs::CardBackConfig();
}

GameBackgroundConfig& GameDefines::BackgroundConfig() {
    return Configs::BackgroundConfig();
}

}  // namespace oudiro
