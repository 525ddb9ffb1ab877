#include "trixmatch/TrixServerLauncher.h"

#include "ai/assets/TrixSharedConfig.h"
#include "appservices/LocalizationManager.h"
#include "gameserver/matchmaking/ServerMatchmakerScope.h"
#include "runtime/Log.h"
#include "trixeconomy/TrixEconomyPlugin.h"

namespace oudiro {

TrixServerLauncher::TrixServerLauncher(FeltboxServerLauncher& serverLauncher) : launcher(serverLauncher) {
    // A seat given up is named with its character's translated name: the server needs the terms too.
    LocalizationManager::LoadTermTables((TrixSharedConfig::AssetFolder() / "localization").string());
    auto loaded = TrixSharedConfig::Load();
    ruleSet = loaded.config;
    std::shared_ptr<const LevelStructure> levels;
    if (ruleSet) {
        sharedServices.timers = ruleSet->timers;
        sharedServices.aiSettings = ruleSet->aiSettings;
        sharedServices.characters = ruleSet->characterCatalog;
        levels = ruleSet->levelStructure;
    } else {
        Log::Warning("Trix matches run without the rule set: {0}", loaded.error);
        sharedServices.timers =
            TrixSharedConfig::LoadTimers(TrixSharedConfig::AssetFolder() / TrixSharedConfig::TimersFile);
        sharedServices.characters = TrixSharedConfig::LoadCharacterCatalog(
            TrixSharedConfig::AssetFolder() / TrixSharedConfig::CharacterCatalogFile);
        levels = TrixSharedConfig::LoadLevelStructure(TrixSharedConfig::AssetFolder() /
                                                      TrixSharedConfig::LevelStructureFile);
    }
    // Missions are fetched for a player's level, and experience rewards stop at the table's top.
    if (levels) {
        sharedServices.levels = levels;
        sharedServices.maxExperience = levels->MaxXP();
    }
}

TrixMatchServices TrixServerLauncher::MatchServices() {
    TrixMatchServices services = sharedServices;
    // Ranked venues move the stars by the shared configuration's ladder unless one was set here.
    if (!services.ranks) services.ranks = launcher.GetSharedConfig().rankConfig;
    TrixCloudService& cloud = launcher.Cloud();
    services.venues = cloud.Venues();
    services.missions = cloud.LegacyMissionService();
    if (auto* accounts = cloud.AccountService())
        if (auto admin = accounts->currentAccount()) services.adminAccount = *admin;
    // A booked abandoner hears of it in the matchmaker, when he is there.
    services.notifyOutOfGameRewards = [](std::int32_t userID, std::int32_t coins, std::int32_t xp,
                                         std::int32_t score) {
        ServerMatchmakerScope* matchmaker = FeltboxServer::Matchmaker();
        if (!matchmaker) return;
        if (auto peer = matchmaker->FindPeerByUserID(userID))
            matchmaker->SendToPeer(peer).OutOfGameRewardsReceived(coins, xp, score);
    };
    return services;
}

void TrixServerLauncher::Install() {
    // The root's venue service then has the Trix venue type, and the missions their conditions.
    launcher.Cloud().AddPlugin(std::make_shared<TrixEconomyPlugin>());
    launcher.matchScopeFactory = [this](FeltboxServerLauncher&) { return CreateMatchScope(); };
}

std::shared_ptr<IServerMatchScope> TrixServerLauncher::CreateMatchScope() {
    return std::make_shared<TrixServerMatchScope>(launcher.GetServerConfig(), MatchServices());
}

}  // namespace oudiro
