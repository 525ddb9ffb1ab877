// The Trix launcher's characters on the real server with the stand-in backend: the computer
// players a load-test bot of ours is seated beside come from the shipped character catalogue, and
// a broken catalogue leaves the server playing with its one default character.

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "TrixLauncherFixture.h"
#include "ai/AiControllerFactory.h"
#include "ai/assets/TrixSharedConfig.h"
#include "appservices/Preferences.h"
#include "runtime/Log.h"
#include "trixbots/TrixBots.h"
#include "trixmatch/TrixServerDefines.h"
#include "trixmatch/TrixServerLauncher.h"

namespace oudiro::servertest {
namespace {

class TrixServerLauncherTest : public TrixLauncherFixture {
protected:
    TrixServerLauncherTest() : TrixLauncherFixture("trix-launcher-test") {}

    BotSettings OneBot() const {
        BotSettings settings;
        settings.backendUrl = backend->BaseUrl();
        settings.server = HostAddress("127.0.0.1", port);
        settings.password = "secret-pass-1";
        settings.clientVersion = Version();
        settings.udpConnectionKey = UdpKey;
        settings.venueID = 3;
        settings.voteDelay = 0.5f;
        return settings;
    }

    // Until the bot's mirror hears the game start (the computer players are named just before).
    bool UntilTheGameStarts(Bot& bot) {
        bool started = false;
        ScopedSubscription s = bot.net->MatchScope()->OnGameWillStart().Add([&] { started = true; });
        return FramesUntil([&] { return started && OnlyMatch() && OnlyMatch()->Game(); }, 30000);
    }
};

TEST_F(TrixServerLauncherTest, ComputerPlayersAreCharactersOfTheShippedCatalogue) {
    const TrixSharedConfig::LoadResult shipped = TrixSharedConfig::Load();
    ASSERT_TRUE(shipped.config) << shipped.error;
    const CharacterCatalog& catalog = *shipped.config->characterCatalog;
    ASSERT_GE(catalog.NumberOfCharacters(), 8);
    StartServer();
    ASSERT_EQ(trix->sharedServices.characters->NumberOfCharacters(), catalog.NumberOfCharacters());
    // Missions are fetched for the level of the shipped table, and rewards stop at its top.
    ASSERT_NE(shipped.config->levelStructure, nullptr);
    ASSERT_NE(trix->sharedServices.levels, nullptr);
    ASSERT_TRUE(trix->sharedServices.maxExperience.has_value());
    EXPECT_EQ(*trix->sharedServices.maxExperience, shipped.config->levelStructure->MaxXP());
    EXPECT_EQ(trix->sharedServices.levels->GetLevel(0), 1);

    TrixBots bots(OneBot());
    Bot& bot = bots.AddNewBot();
    ASSERT_TRUE(UntilTheGameStarts(bot));
    const std::vector<TrixPlayer*> server = OnlyMatch()->Game()->Players();
    const std::vector<TrixPlayer*> mirror = bot.net->MatchScope()->Players();
    ASSERT_EQ(server.size(), 4u);
    ASSERT_EQ(mirror.size(), 4u);
    std::set<int32_t> avatars;
    int computers = 0;
    for (std::size_t i = 0; i < server.size(); ++i) {
        if (!server[i]->isAI()) continue;
        ++computers;
        SCOPED_TRACE(server[i]->name);
        // The shown name is the character's asset name without "Character-".
        const auto character = catalog.GetCharacter(server[i]->avatarID, false);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ("Character-" + server[i]->name, character->name);
        // The launcher loaded the terms, so a seat given up would get the same name.
        EXPECT_EQ(character->LocalizedName(), server[i]->name);
        EXPECT_TRUE(avatars.insert(server[i]->avatarID).second);
        EXPECT_EQ(mirror[i]->name, server[i]->name);
        EXPECT_EQ(mirror[i]->avatarID, server[i]->avatarID);
    }
    EXPECT_EQ(computers, 3);
    EXPECT_EQ(OnlyMatch()->Services().maxExperience, trix->sharedServices.maxExperience);
    // The client's mirror has the same catalogue for seats given up.
    ASSERT_NE(bot.net->MatchScope()->characterCatalog, nullptr);
    EXPECT_EQ(bot.net->MatchScope()->characterCatalog->NumberOfCharacters(), catalog.NumberOfCharacters());
    bots.liveBots.clear();
}

TEST_F(TrixServerLauncherTest, ABrokenCatalogueIsWarnedAndTheServerPlaysWithItsDefaultCharacter) {
    assetFolder =
        (std::filesystem::temp_directory_path() / ("oudiro-launcher-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(std::filesystem::path(assetFolder) / "ai");
    std::filesystem::create_directories(std::filesystem::path(assetFolder) / "characters");
    std::filesystem::copy_file(TrixSharedConfig::AssetFolder() / TrixSharedConfig::RuleAssetFile,
                               std::filesystem::path(assetFolder) / TrixSharedConfig::RuleAssetFile);
    std::ofstream(std::filesystem::path(assetFolder) / TrixSharedConfig::CharacterCatalogFile)
        << R"({"characters": [{"name": "Character-A", "avatarReference": {"avatarIdentifier": "zero"}}]})";

    std::vector<std::string> warnings;
    ScopedSubscription log =
        Log::AddOnLogCallback([&](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(text);
        });
    StartServer();
    bool warned = false;
    for (const std::string& w : warnings)
        warned = warned || w.rfind("The character catalogue is not available: " + assetFolder, 0) == 0;
    EXPECT_TRUE(warned);
    ASSERT_NE(trix->sharedServices.characters, nullptr);
    EXPECT_EQ(trix->sharedServices.characters->NumberOfCharacters(), 0);

    TrixBots bots(OneBot());
    Bot& bot = bots.AddNewBot();
    int cardsPlayed = 0;
    ScopedSubscription played = bot.net->MatchScope()->OnPlayerDidPlay().Add(
        [&](TrixPlayer*, const Card&, PlaySource) { ++cardsPlayed; });
    ASSERT_TRUE(UntilTheGameStarts(bot));
    int computers = 0;
    for (const TrixPlayer* seat : OnlyMatch()->Game()->Players())
        if (seat->isAI()) {
            ++computers;
            EXPECT_EQ(seat->name, "Default");
            EXPECT_EQ(seat->avatarID, 0);
        }
    EXPECT_EQ(computers, 3);
    // The game goes on: a card is played.
    EXPECT_TRUE(FramesUntil([&] { return cardsPlayed > 0; }, 30000));
    bots.liveBots.clear();
}

// The pauses of every match come from the timers asset of the launcher's folder; the server's
// static view of the shared configuration answers only while the server configuration names one,
// and the star ladder is the cached shared configuration's.
TEST_F(TrixServerLauncherTest, TimersComeFromTheAssetAndTheServersSharedViewFollowsItsConfiguration) {
    assetFolder =
        (std::filesystem::temp_directory_path() / ("oudiro-timers-" + std::to_string(::getpid()))).string();
    const std::filesystem::path folder(assetFolder);
    std::filesystem::create_directories(folder / "ai");
    std::filesystem::create_directories(folder / "timers");
    std::filesystem::copy_file(TrixSharedConfig::AssetFolder() / TrixSharedConfig::RuleAssetFile,
                               folder / TrixSharedConfig::RuleAssetFile);
    std::ofstream(folder / TrixSharedConfig::TimersFile) << R"({"autoPlayTimer": 7, "delayEndTrick": 0.5})";
    StartServer();
    EXPECT_EQ(trix->sharedServices.timers.autoPlayTimer, 7.0f);
    EXPECT_EQ(trix->sharedServices.timers.delayEndTrick, 0.5f);
    EXPECT_EQ(trix->sharedServices.timers.autoDeclare, TrixPlayTimers().autoDeclare);

    ServerConfig& server = ServerDefines::GetServerConfig();
    ASSERT_NE(server.sharedConfig.Get(), nullptr);
    EXPECT_NE(TrixServerDefines::SharedConfig(), nullptr);
    const LegacyRankStructure* ranks = TrixSharedConfig::RankStructure();
    ASSERT_NE(ranks, nullptr);
    EXPECT_EQ(ranks, &*server.sharedConfig.Get()->rankConfig);
    const WeakRef<SharedConfig> named = server.sharedConfig;
    server.sharedConfig = {};
    EXPECT_EQ(TrixServerDefines::SharedConfig(), nullptr);
    server.sharedConfig = named;
}

}  // namespace
}  // namespace oudiro::servertest
