/*
 * Keeps the cloud and network services in one function-local cache that shares their ownership
 * until Reset drops it. Account() asks the cloud service again on each call.
 */
#include "client/Services.h"

#include "cloud/IAccountService.h"
#include "netclient/FeltboxNetworkService.h"

namespace oudiro {

Services::Cache& Services::Kept() {
    static Cache cache;
    return cache;
}

void Services::Reset() {
    Kept() = Cache{};
}

ICloudService& Services::Cloud() {
    auto& c = Kept().cloud;
    if (!c) c = ServiceRegistry::GetService<ICloudService>(true);
    return *c;
}

FeltboxNetworkService& Services::Network() {
    auto& n = Kept().network;
    if (!n) n = ServiceRegistry::GetService<FeltboxNetworkService>(true);
    return *n;
}

IAccountService& Services::Account() {
    return *Cloud().Account();
}

bool Services::isOfflineMode() {
    // Looked up without raising, so with no cloud service registered the answer is offline, not an
    // exception.
    auto cloud = Kept().cloud ? Kept().cloud : ServiceRegistry::GetService<ICloudService>(false);
    if (!cloud) return true;
    Kept().cloud = cloud;
    IAccountService* account = cloud->Account();
    return !account || !account->isLoggedIn();
}

}  // namespace oudiro
