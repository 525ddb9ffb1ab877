#include <gtest/gtest.h>

#include <filesystem>

#include "TableSceneFixture.h"

namespace oudiro::testsupport {
namespace {

TEST_F(TableSceneTest, AnAutoPlayedGameReachesItsEndWithoutAnError) {
    ASSERT_NE(scene, nullptr) << "the table template did not open";
    LogRecorder log;
    FeltboxDebugPreferences::enableAutoPlay = true;
    bool ended = false;
    ScopedSubscription end = scene->OnGameOverShown.Add([&] { ended = true; });
    scene->InitializeForSingleplayer(4242, false, true, TrixOptions());
    EXPECT_EQ(scene->SubscriptionCount(), 21u);
    session.clock.SetDeltaTime(0.1);
    // Coarse frames: one due step per dispatcher per frame still lets the game run through.
    for (int i = 0; i < 200000 && !ended; ++i) Step();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(Game().IsGameOver());
    for (const auto& line : log.lines)
        EXPECT_TRUE(line.kind != LogType::Error && line.kind != LogType::Exception) << line.text;
    EXPECT_FALSE(std::filesystem::exists(TrixGameCore::SavePath())) << "a finished game leaves no save";
}

}  // namespace
}  // namespace oudiro::testsupport
