#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LegacyTestKit.h"
#include "ai_legacy/LegacyControllerFactory.h"
#include "engine/HeadlessSession.h"
#include "trix/StubController.h"
#include "trix/TrixGameCore.h"
#include "trix/TrixMetaGameCore.h"

namespace oudiro {
namespace {

struct DriverGame {
    bool finished = false;
    std::string trace;
    std::vector<std::string> errors;
};

// One whole game on the driver's clock with the legacy player on every seat.
DriverGame RunDriverGame(TrixGameStyle style, int32_t seed) {
    StubControllerFactory seats;
    LegacyControllerFactory factory(seats);
    IControllerFactory::Set(&factory);
    HeadlessSession session(2.0);  // every zeroed pause is due by the next frame
    TrixOptions options;
    options.SetGameStyle(style);
    options.useLegacyAI = true;
    TrixPlayTimers timers;
    timers.ZeroOutTimers();
    std::unique_ptr<TrixGameCore> game =
        style == TrixGameStyle::Super ? std::make_unique<TrixMetaGameCore>(seed, options, timers, AiSettings(), true)
                                      : std::make_unique<TrixGameCore>(seed, options, timers, AiSettings(), true);
    DriverGame result;
    EXPECT_NE(game->AIController(), nullptr);
    game->onExceptionThrown = [&](const std::exception& e) { result.errors.emplace_back(e.what()); };
    std::vector<ScopedSubscription> subscriptions;
    subscriptions.emplace_back(game->OnPlayerDidSelectDomains().Add(
        [&](TrixPlayer* king, const std::vector<Domains>& domains, PlaySource) {
            result.trace += "\n" + std::to_string(king->seatingIndex) + ":";
            for (Domains d : domains) result.trace += std::string(" ") + ToString(d);
        }));
    subscriptions.emplace_back(game->OnPlayerDidDeclare().Add([&](const DeclareParams& dp, PlaySource) {
        for (const DeclarePair& p : dp.declares)
            if (p.declare != Declares::Nothing) result.trace += std::string(" ") + ToString(p.declare);
    }));
    subscriptions.emplace_back(game->OnPlayerDidPlay().Add([&](TrixPlayer*, const Card& card, PlaySource source) {
        result.trace += " " + legacytest::Name(card);
        if (source != PlaySource::AIPlayer) result.errors.emplace_back("a card not played by the computer");
    }));
    subscriptions.emplace_back(game->OnGameDidEnd().Add([&](const TrixGameResults&) { result.finished = true; }));
    game->StartGame();
    for (int frame = 0; frame < 200000 && !result.finished; ++frame) session.engine.Tick();
    for (TrixPlayer* p : game->players) result.trace += " " + std::to_string(p->scores.GetLastScore());
    game->DestroyGame();
    subscriptions.clear();
    game.reset();
    IControllerFactory::Set(nullptr);
    return result;
}

TEST(LegacyDriverGameTest, WholeGamesInEveryStyleEndCleanlyAndReplayTheSame) {
    const TrixGameStyle styles[] = {TrixGameStyle::Classic, TrixGameStyle::Mixed, TrixGameStyle::Complex,
                                    TrixGameStyle::Super};
    for (TrixGameStyle style : styles) {
        for (int32_t seed : {1, -7, 2024, 99991}) {
            SCOPED_TRACE("style " + std::to_string(static_cast<int>(style)) + " seed " + std::to_string(seed));
            const DriverGame first = RunDriverGame(style, seed);
            EXPECT_TRUE(first.finished);
            EXPECT_EQ(first.errors, std::vector<std::string>{});
            const DriverGame second = RunDriverGame(style, seed);
            EXPECT_EQ(second.trace, first.trace);
        }
    }
}

} // namespace
} // namespace oudiro
