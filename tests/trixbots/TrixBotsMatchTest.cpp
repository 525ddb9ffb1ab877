#include <algorithm>
#include <cmath>
#include <iostream>

#include "../gameserver/ServerTestSupport.h"
#include "ai/AiControllerFactory.h"
#include "appservices/Preferences.h"
#include "trixbots/TrixBots.h"
#include "trixmatch/TrixServerLauncher.h"

namespace oudiro::clienttest {
namespace {

using namespace servertest;

// The game server as the server program composes it (the backend's Trix venues, a Trix match for
// every table the matchmaker opens, computer players for empty seats), with the short pauses of
// the game's tools; the bots' tables keep the same pauses.
class TrixBotsMatchTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        Preferences::ResetStaticState("trixbots-match-test");
        IControllerFactory::Set(&computerPlayers);
        configureLauncher = [this](FeltboxServerLauncher& l) {
            trix = std::make_unique<TrixServerLauncher>(l);
            trix->sharedServices.timers.ZeroOutTimers();
            trix->Install();
        };
    }
    void TearDown() override {
        bots.reset();
        launcher.reset();
        trix.reset();
        IControllerFactory::Set(nullptr);
        Preferences::ResetStaticState();
    }

    BotSettings Settings() {
        BotSettings settings;
        settings.backendUrl = backend->BaseUrl();
        settings.server = HostAddress("127.0.0.1", port);
        settings.password = "bots-test-password";
        settings.clientVersion = Version();
        settings.udpConnectionKey = UdpKey;
        settings.voteDelay = 0.1f;
        settings.playTimers.ZeroOutTimers();
        return settings;
    }

    AiControllerFactory computerPlayers;
    std::unique_ptr<TrixServerLauncher> trix;
    std::unique_ptr<TrixBots> bots;
};

// Two tables of bots play two matches each, matchmaking again after the first: every bot signs up,
// every match ends for every bot, nobody waits 30 s for a turn and nobody is dropped.
TEST_F(TrixBotsMatchTest, BotsFinishTheirMatchesWithoutStalling) {
    constexpr int Bots = 8;
    constexpr int Matches = 2;
    StartServer();
    bots = std::make_unique<TrixBots>(Settings());
    bots->AddNewBots(Bots);

    const bool finished = FramesUntil(
        [&] {
            bots->Update();
            return bots->Finished(Matches) || bots->figures.stalls > 0;
        },
        100000);
    std::cout << bots->ProgressLine() << "\n" << bots->FiguresJson() << std::endl;
    ASSERT_TRUE(finished);
    EXPECT_TRUE(bots->Finished(Matches));
    const BotFigures& figures = bots->figures;
    EXPECT_EQ(figures.stalls, 0);
    EXPECT_EQ(figures.registrations, Bots);
    EXPECT_EQ(figures.logInFailures, 0);
    EXPECT_TRUE(figures.disconnectsByReason.empty());
    EXPECT_GE(figures.matchesCompleted, Bots * Matches);
    EXPECT_GE(figures.matchmakingWaitSeconds.size(), static_cast<std::size_t>(figures.matchesCompleted));
    // Thirteen tricks a deal: every bot had a turn in each, and each was confirmed.
    EXPECT_GE(figures.turnLatencySeconds.size(), static_cast<std::size_t>(figures.matchesCompleted) * 13);
    // The server's part of a turn (from the card's send) is inside the turn (from its arrival).
    ASSERT_EQ(figures.echoLatencySeconds.size(), figures.turnLatencySeconds.size());
    for (std::size_t i = 0; i < figures.turnLatencySeconds.size(); ++i) {
        EXPECT_GT(figures.echoLatencySeconds[i], 0) << i;
        EXPECT_LE(figures.echoLatencySeconds[i], figures.turnLatencySeconds[i]) << i;
    }
    for (const auto& bot : bots->liveBots) EXPECT_FALSE(bot->stalled) << bot->Name;
    // Log-ins and turns are timed on a monotonic clock, not counted in frames of the virtual one.
    const auto offTheFrames = [](const std::vector<double>& seconds) {
        return std::any_of(seconds.begin(), seconds.end(), [](double s) {
            const double frames = s * 60.0;
            return std::abs(frames - std::round(frames)) > 1e-6;
        });
    };
    EXPECT_TRUE(offTheFrames(figures.turnLatencySeconds));
    EXPECT_TRUE(offTheFrames(figures.logInSeconds));
    EXPECT_EQ(figures.kicks, 0);
    EXPECT_EQ(figures.refusedMoves, 0);
}

}  // namespace
}  // namespace oudiro::clienttest
