#pragma once

#include <memory>

#include "cloud/ICloudService.h"
#include "cloud/ServiceRegistry.h"

namespace oudiro {

class FeltboxNetworkService;
class IAccountService;

// The static locator of the application-wide services, each looked up in the service registry on
// first use and kept. A getter used before its service is registered throws the registry's
// exception.
class Services {
public:
    static ICloudService& Cloud();
    static FeltboxNetworkService& Network();
    // The cloud's account service.
    static IAccountService& Account();
    // True when nobody is logged in.
    static bool isOfflineMode();
    template <class T>
    static std::shared_ptr<T> Get(bool raiseExceptionIfNotFound) {
        return ServiceRegistry::GetService<T>(raiseExceptionIfNotFound);
    }
    // Forgets what was kept; for a new registry.
    static void Reset();

private:
    struct Cache {
        std::shared_ptr<ICloudService> cloud;
        std::shared_ptr<FeltboxNetworkService> network;
    };
    static Cache& Kept();
};

}  // namespace oudiro
