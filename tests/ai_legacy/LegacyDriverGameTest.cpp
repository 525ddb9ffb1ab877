#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_legacy/LegacyControllerFactory.h"
#include "tabletest/TrixGameTester.h"

namespace oudiro {
namespace {

// What the table tester prints for a run of games with the legacy player on every seat, and
// every failure the driver reported on the way (an unplayable card fixed, an AI error, a game
// that did not end).
std::vector<std::string> RunLegacyGames(TrixGameStyle style, int32_t games,
                                        std::vector<std::string>& failures) {
    LegacyControllerFactory players;
    TrixGameTesterSettings settings;
    settings.masterSeed = 1;
    settings.options.SetGameStyle(style);
    settings.options.useLegacyAI = true;
    TrixGameTester tester(settings, players);
    std::vector<std::string> lines;
    for (int32_t i = 0; i < games; ++i) {
        const int32_t seed = tester.NextRandomSeed();
        const TrixGameRecord record = tester.RunGame(seed);
        lines.push_back(record.ToJson());
        if (!record.finished) failures.push_back("seed " + std::to_string(seed) + " did not end");
        for (const std::string& e : tester.errors())
            failures.push_back("seed " + std::to_string(seed) + ": " + e);
    }
    return lines;
}

TEST(LegacyDriverGameTest, WholeGamesInEveryStyleEndCleanlyAndReplayTheSame) {
    for (TrixGameStyle style :
         {TrixGameStyle::Classic, TrixGameStyle::Mixed, TrixGameStyle::Complex, TrixGameStyle::Super}) {
        SCOPED_TRACE("style " + std::to_string(static_cast<int>(style)));
        std::vector<std::string> failures;
        const std::vector<std::string> first = RunLegacyGames(style, 25, failures);
        EXPECT_EQ(failures, std::vector<std::string>{});
        EXPECT_EQ(RunLegacyGames(style, 25, failures), first);
    }
}

}  // namespace
}  // namespace oudiro
