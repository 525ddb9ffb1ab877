#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AiControllerFactory.h"
#include "ai/assets/TrixSharedConfig.h"
#include "tabletest/TrixGameTester.h"

namespace oudiro {
namespace {

// What `trix-tester --ai rule` runs, in small: games of four rule-based players with the committed
// rule set end with no failure reported, and a master seed replays the same games.
std::vector<std::string> RunGames(TrixOptions options, int32_t masterSeed, int games) {
    const TrixSharedConfig::LoadResult config = TrixSharedConfig::Load();
    EXPECT_TRUE(config.config) << config.error;
    AiControllerFactory players;
    TrixGameTesterSettings settings;
    settings.masterSeed = masterSeed;
    settings.options = options;
    settings.aiSettings = config.config->aiSettings;
    TrixGameTester tester(settings, players);
    std::vector<std::string> records;
    for (int i = 0; i < games; ++i) {
        const TrixGameRecord game = tester.RunGame(tester.NextRandomSeed());
        EXPECT_TRUE(game.finished);
        EXPECT_TRUE(tester.errors().empty()) << tester.errors().front();
        records.push_back(game.ToJson());
    }
    return records;
}

TEST(RuleTableTester, RuleBasedGamesEndCleanlyAndReplay) {
    TrixOptions classic;
    const std::vector<std::string> first = RunGames(classic, 1, 12);
    EXPECT_EQ(RunGames(classic, 1, 12), first);
    TrixOptions voted;
    voted.SetGameStyle(TrixGameStyle::Super);
    RunGames(voted, 2, 4);
    TrixOptions team;
    team.isTeamGame = true;
    RunGames(team, 3, 4);
}

}  // namespace
}  // namespace oudiro
