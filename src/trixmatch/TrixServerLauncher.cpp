#include "trixmatch/TrixServerLauncher.h"

#include "ai/assets/TrixSharedConfig.h"
#include "runtime/Log.h"

namespace oudiro {

TrixServerLauncher::TrixServerLauncher(FeltboxServerLauncher& serverLauncher) : launcher(serverLauncher) {
    auto loaded = TrixSharedConfig::Load();
    if (loaded.config)
        sharedServices.aiSettings = loaded.config->aiSettings;
    else
        Log::Warning("Trix matches run without the rule set: {0}", loaded.error);
    auto characters = std::make_shared<CharacterCatalog>();
    for (int32_t id = 0; id < 8; ++id)
        characters->AddCharacter(std::make_shared<FeltboxCharacter>("Character-" + std::to_string(id), id));
    sharedServices.characters = characters;
}

TrixMatchServices TrixServerLauncher::MatchServices() {
    TrixMatchServices services = sharedServices;
    TrixCloudService& cloud = launcher.Cloud();
    services.venues = cloud.Venues();
    if (auto* accounts = cloud.AccountService())
        if (auto admin = accounts->currentAccount()) services.adminAccount = *admin;
    return services;
}

std::shared_ptr<IServerMatchScope> TrixServerLauncher::CreateMatchScope() {
    return std::make_shared<TrixServerMatchScope>(launcher.GetServerConfig(), MatchServices());
}

}  // namespace oudiro
