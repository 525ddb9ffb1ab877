/*
 * Checks matches in which two kinds of player meet on the same deals with the seats swapped.
 * SeatedControllerFactory sends each seat's request to the side that holds it, and DuplicateMatch
 * plays every seed twice, with side a on the even seats first and on the odd seats second.
 * Averaging both games cancels the luck of the deal, so equal players must come out at exactly
 * zero. Players come from stub and legacy factories, which the tests keep alive for as long as the
 * match uses them.
 */
#include "tabletest/DuplicateMatch.h"

#include <gtest/gtest.h>

#include <set>

#include "MatchSettings.h"
#include "ai_legacy/LegacyControllerFactory.h"
#include "tabletest/TrixTesterCommandLine.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/StubController.h"

namespace oudiro {
namespace {

using selfplaytest::MatchSettings;

// Stub players that note which seats they were asked for, as a per-seat or a game-wide player.
class SeatNotingFactory : public StubControllerFactory {
public:
    std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core, int32_t smartLevel,
                                                 Round* round) override {
        // The player being created is not in the list yet, so the list's size is its seat: with
        // two players present, this is seat 2.
        seats.insert(static_cast<int32_t>(core->players().size()));
        return StubControllerFactory::CreateController(player, core, smartLevel, round);
    }
    std::unique_ptr<ILegacyAIController> CreateLegacyController(
        const std::vector<TrixPlayer*>& players) override {
        // Counted the same way, from the players passed in: one player already there means seat 1.
        legacySeats.insert(static_cast<int32_t>(players.size()));
        return StubControllerFactory::CreateLegacyController(players);
    }
    std::set<int32_t> seats;
    std::set<int32_t> legacySeats;
};

TEST(SeatedControllerFactoryTest, EachSideAnswersForItsOwnSeats) {
    SeatNotingFactory even;
    SeatNotingFactory odd;
    // The last field of a side says how its players are made: false asks for a controller per
    // seat, true for a legacy, game-wide one.
    SeatedControllerFactory match({"even", &even, false}, {"odd", &odd, true});
    TrixGameTester tester(MatchSettings(1, TrixGameStyle::Classic), match);
    const TrixGameRecord game = tester.RunGame(tester.NextRandomSeed());
    EXPECT_TRUE(game.finished);
    EXPECT_TRUE(tester.errors().empty());
    EXPECT_EQ(even.seats, (std::set<int32_t>{0, 2}));
    EXPECT_TRUE(even.legacySeats.empty());
    EXPECT_TRUE(odd.seats.empty());
    EXPECT_EQ(odd.legacySeats, (std::set<int32_t>{1, 3}));
    // By the counting above an empty list means seat 0, which belongs to the side without legacy
    // players; the call must throw and not hand out a controller.
    EXPECT_THROW(match.CreateLegacyController({}), std::logic_error);
}

TEST(DuplicateMatchTest, TheSamePlayerOnBothSidesComesOutEven) {
    StubControllerFactory stubs;
    LegacyControllerFactory legacy;
    for (const MatchSide& side : {MatchSide{"stub", &stubs, false}, MatchSide{"legacy", &legacy, true}}) {
        DuplicateMatch match(MatchSettings(3, TrixGameStyle::Mixed), side, side);
        const DuplicateMatchResult result = match.Run(3);
        EXPECT_EQ(result.seeds, 3);
        // Exact equality is right here: both seatings play the identical game, so the two sides
        // add up the same four seat totals, and every seed differs by 0. The interval then has no
        // width either.
        EXPECT_EQ(result.diff, 0.0) << side.name;
        ASSERT_TRUE(result.ci95);
        EXPECT_EQ((*result.ci95)[0], 0.0);
        EXPECT_EQ((*result.ci95)[1], 0.0);
        EXPECT_TRUE(match.errors().empty());
    }
}

TEST(DuplicateMatchTest, SwappingTheSidesMirrorsTheFiguresAndLegacyBeatsStubWidely) {
    StubControllerFactory stubs;
    LegacyControllerFactory legacy;
    const MatchSide stubSide{"stub", &stubs, false};
    const MatchSide legacySide{"legacy", &legacy, true};
    for (const auto& [style, team] :
         std::vector<std::pair<TrixGameStyle, bool>>{{TrixGameStyle::Classic, false},
                                                     {TrixGameStyle::Complex, false},
                                                     {TrixGameStyle::Super, true}}) {
        const std::string name = TrixTesterCommandLine::StyleName(style);
        SCOPED_TRACE(name);
        DuplicateMatch forward(MatchSettings(5, style, team), stubSide, legacySide);
        // Same settings as the forward match, including the 5, so both play the same seeds and
        // differ in which player is called side a.
        DuplicateMatch backward(MatchSettings(5, style, team), legacySide, stubSide);
        const DuplicateMatchResult f = forward.Run(12);
        const DuplicateMatchResult b = backward.Run(12);
        EXPECT_EQ(f.style, name);
        EXPECT_EQ(f.team, team);
        EXPECT_EQ(f.seeds, 12);
        EXPECT_EQ(f.unfinishedSeeds, 0);
        // The streamed message is evaluated only when the check fails, and then there is at least
        // one error for front() to return.
        EXPECT_TRUE(forward.errors().empty()) << forward.errors().front();
        EXPECT_DOUBLE_EQ(f.meanA, b.meanB);
        EXPECT_DOUBLE_EQ(f.meanB, b.meanA);
        EXPECT_DOUBLE_EQ(f.diff, -b.diff);
        // Side b (legacy) takes far fewer penalty points: the whole interval is well below zero.
        ASSERT_TRUE(f.ci95);
        // Index 1 is the upper end, so this one check puts the whole interval below -100.
        EXPECT_LT((*f.ci95)[1], -100.0);
        EXPECT_GT(f.gamesPerSecond, 0.0);
    }
}

TEST(DuplicateMatchTest, ASeedIsTheSameDealsBothWaysAndReplays) {
    StubControllerFactory stubs;
    LegacyControllerFactory legacy;
    DuplicateMatch match(MatchSettings(9, TrixGameStyle::Classic), {"stub", &stubs, false},
                         {"legacy", &legacy, true});
    const DuplicateMatch::SeedResult seed = match.PlaySeed(12345);
    ASSERT_TRUE(seed.finished);
    // The first deal does not depend on play: both seatings get it.
    EXPECT_EQ(seed.games[0].deals.front().hands, seed.games[1].deals.front().hands);
    // The players differ between the seatings, so the games part ways after the shared first deal.
    EXPECT_NE(seed.games[0].ToJson(), seed.games[1].ToJson());
    // Side a's points are its seats' totals: even seats in the first game, odd in the second.
    const auto& g = seed.games;
    // Two seats in each of two games make four totals. With 10 and 30 in the first game and 20 and
    // 40 in the second, the mean is 100 / 4 = 25.
    EXPECT_DOUBLE_EQ(seed.meanA, (g[0].totals[0] + g[0].totals[2] + g[1].totals[1] + g[1].totals[3]) / 4.0);
    EXPECT_DOUBLE_EQ(seed.meanB, (g[0].totals[1] + g[0].totals[3] + g[1].totals[0] + g[1].totals[2]) / 4.0);

    // Playing the seed again on the same match object must give identical records, so nothing may
    // carry over from the first run.
    const DuplicateMatch::SeedResult again = match.PlaySeed(12345);
    EXPECT_EQ(again.games[0].ToJson(), seed.games[0].ToJson());
    EXPECT_EQ(again.games[1].ToJson(), seed.games[1].ToJson());
}

TEST(DuplicateMatchTest, AHostLegacySwitchDoesNotTakeOverTheSeating) {
    StubControllerFactory stubs;
    SeatNotingFactory noting;
    TrixGameTesterSettings settings = MatchSettings(2, TrixGameStyle::Classic);
    // Asks for legacy players throughout, but each side's own flag has to decide, so the stub side
    // keeps its seats.
    settings.options.useLegacyAI = true;
    DuplicateMatch match(settings, {"stub", &stubs, false}, {"noted", &noting, true});
    const DuplicateMatch::SeedResult seed = match.PlaySeed(77);
    EXPECT_TRUE(seed.finished);
    EXPECT_TRUE(noting.seats.empty());
    // All four seats appear because the noted side holds 1 and 3 in the first game and 0 and 2 in
    // the second.
    EXPECT_EQ(noting.legacySeats, (std::set<int32_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace oudiro
