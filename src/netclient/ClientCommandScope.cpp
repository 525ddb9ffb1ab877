/*
 * Compares constants hashes both ways: a differing hash from the server starts a fetch, and a
 * local update is announced back if its hash still differs.
 */
#include "netclient/ClientCommandScope.h"

namespace oudiro {

ClientCommandScope::ClientCommandScope(ICloudService& cloudService) : cloud(cloudService) {
    if (IExtrasService* extras = cloud.ExtrasService())
        constantsSub = extras->OnConstantsUpdated().Add(
            [this](IExtrasService::CacheUpdateState state) { OnConstantsUpdated(state); });
}

void ClientCommandScope::OnVerifyConstantsHash(std::int32_t constantsHash) {
    // Kept before the fetch, because OnConstantsUpdated compares the updated hash with it and
    // stays silent when they match.
    lastServerConstantsHash = constantsHash;
    IExtrasService* extras = cloud.ExtrasService();
    if (extras && constantsHash != extras->constantsHash()) cloud.FetchConstantsThenCheckForUpdates(false);
}

void ClientCommandScope::OnConstantsUpdated(IExtrasService::CacheUpdateState) {
    IExtrasService* extras = cloud.ExtrasService();
    if (!extras || !IsActive()) return;
    if (extras->constantsHash() != lastServerConstantsHash)
        SendToServer().VerifyConstantsHash(extras->constantsHash());
}

}  // namespace oudiro
