/*
 * Runs whole games without a window, using stub players, and checks the records that come back. A
 * tester draws game seeds from its master seed, and each seed is passed to RunGame, which returns
 * the full record. Since the outcome depends on the seed, the tests check rules that hold for any
 * game, that equal seeds repeat a game, and how many contracts each style plays. Errors met while
 * running are collected in the tester and must stay empty.
 */
#include "tabletest/TrixGameTester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

#include "tabletest/TrixTesterCommandLine.h"
#include "trix/rules/SeededRandom.h"
#include "trix/rules/StubController.h"

namespace oudiro {
namespace {

TrixGameTesterSettings Settings(int32_t masterSeed, TrixGameStyle style, bool declaring = true,
                                bool team = false) {
    // The options are made by the command line's own GameOptions, so the tests play with the same
    // rules as a run of the tool with these switches.
    TrixTesterCommandLine line;
    line.style = style;
    line.declaring = declaring;
    line.team = team;
    TrixGameTesterSettings settings;
    settings.masterSeed = masterSeed;
    settings.options = line.GameOptions();
    return settings;
}

// What must hold for any finished game, whatever the computer players chose.
void ExpectConsistent(const TrixGameRecord& game, bool team) {
    ASSERT_TRUE(game.finished);
    ASSERT_FALSE(game.deals.empty());
    std::array<int32_t, 4> summed{};
    for (std::size_t d = 0; d < game.deals.size(); ++d) {
        SCOPED_TRACE("deal " + std::to_string(d));
        const TrixDealRecord& deal = game.deals[d];
        std::set<int16_t> dealt;
        for (const auto& hand : deal.hands) {
            EXPECT_EQ(hand.size(), 13u);
            for (const Card& c : hand) dealt.insert(c.ToShort());
        }
        // Four hands of 13 with 52 different codes mean that the whole deck was dealt, with no
        // card twice.
        EXPECT_EQ(dealt.size(), 52u);
        EXPECT_GE(deal.king, 0);
        EXPECT_LT(deal.king, 4);
        EXPECT_FALSE(deal.contracts.empty());

        std::set<int16_t> played;
        for (const auto& [seat, card] : deal.plays) {
            // The seat indexes the hands below, so a bad one must stop the check first.
            ASSERT_GE(seat, 0);
            ASSERT_LT(seat, 4);
            const auto& hand = deal.hands[static_cast<std::size_t>(seat)];
            EXPECT_NE(std::find(hand.begin(), hand.end(), card), hand.end())
                << "a card not in the seat's hand";
            // The insert reports false for a card already in the set.
            EXPECT_TRUE(played.insert(card.ToShort()).second) << "a card played twice";
        }
        const bool trix =
            std::find(deal.contracts.begin(), deal.contracts.end(), Domains::Trix) != deal.contracts.end();
        if (deal.redealt) {
            EXPECT_TRUE(deal.plays.empty());
            // A redealt deal adds nothing to the totals, so it can stay in the sum below.
            EXPECT_EQ(deal.scores, (std::array<int32_t, 4>{}));
        } else if (trix) {
            EXPECT_TRUE(deal.tricks.empty());
        } else {
            // Outside Trix each trick takes four plays, so trick t starts at play 4t: the leader
            // of trick 2 is the seat of play 8.
            EXPECT_EQ(deal.plays.size(), deal.tricks.size() * 4);
            for (std::size_t t = 0; t < deal.tricks.size(); ++t)
                EXPECT_EQ(deal.tricks[t].leader, deal.plays[t * 4].first) << "trick " << t;
        }
        for (std::size_t s = 0; s < 4; ++s) summed[s] += deal.scores[s];
    }
    EXPECT_EQ(summed, game.totals);
    for (int32_t place : game.places) {
        EXPECT_GE(place, 1);
        // In a team game there are two places to share, otherwise four.
        EXPECT_LE(place, team ? 2 : 4);
    }
}

TEST(TrixGameTesterTest, MasterSeedGivesTheSameSeedsOverTheWholeIntRange) {
    StubControllerFactory players;
    TrixGameTester a(Settings(1, TrixGameStyle::Mixed), players);
    TrixGameTester b(Settings(1, TrixGameStyle::Mixed), players);
    SeededRandom reference(1);
    for (int i = 0; i < 5; ++i) {
        // Each source is drawn from once per pass, which keeps the two testers and the reference
        // generator in step.
        const int32_t seed = a.NextRandomSeed();
        EXPECT_EQ(seed, b.NextRandomSeed());
        EXPECT_EQ(seed,
                  reference.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        // Drawing a seed also stores it in the settings.
        EXPECT_EQ(a.settings().gameSeed, seed);
    }
    TrixGameTester other(Settings(2, TrixGameStyle::Mixed), players);
    EXPECT_NE(other.NextRandomSeed(),
              TrixGameTester(Settings(1, TrixGameStyle::Mixed), players).NextRandomSeed());
}

TEST(TrixGameTesterTest, TheSameSeedsPlayTheSameGames) {
    StubControllerFactory players;
    std::vector<std::string> first, second;
    // Each list comes from a fresh tester with the same master seed. Comparing the JSON covers
    // everything the record writes, down to the order of the plays.
    for (auto* out : {&first, &second}) {
        TrixGameTester tester(Settings(1, TrixGameStyle::Mixed), players);
        for (int i = 0; i < 3; ++i) out->push_back(tester.RunGame(tester.NextRandomSeed()).ToJson());
        EXPECT_TRUE(tester.errors().empty());
    }
    EXPECT_EQ(first, second);
    // Two seeds must give different games, or the comparison above would also hold for a constant
    // result.
    EXPECT_NE(first[0], first[1]);
}

TEST(TrixGameTesterTest, EveryStyleAndSwitchPlaysToTheEnd) {
    struct Case {
        const char* name;
        TrixGameStyle style;
        bool declaring;
        bool team;
    };
    const Case cases[] = {
        {"classic", TrixGameStyle::Classic, true, false},     {"mixed", TrixGameStyle::Mixed, true, false},
        {"complex", TrixGameStyle::Complex, true, false},     {"super", TrixGameStyle::Super, true, false},
        {"no declaring", TrixGameStyle::Mixed, false, false}, {"team", TrixGameStyle::Classic, true, true},
        {"super team", TrixGameStyle::Super, true, true},
    };
    StubControllerFactory players;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrixGameTester tester(Settings(7, c.style, c.declaring, c.team), players);
        // The second game runs on the same tester, so state left by the first would show.
        for (int i = 0; i < 2; ++i) {
            const TrixGameRecord game = tester.RunGame(tester.NextRandomSeed());
            // The message is evaluated only on failure, so front() is not called on an empty list.
            EXPECT_TRUE(tester.errors().empty()) << tester.errors().front();
            EXPECT_EQ(game.style, TrixTesterCommandLine::StyleName(c.style));
            ExpectConsistent(game, c.team);
            for (const auto& deal : game.deals) {
                const bool trix = std::find(deal.contracts.begin(), deal.contracts.end(), Domains::Trix) !=
                                  deal.contracts.end();
                // The stub declares nothing: a declaring round leaves one Nothing entry per seat.
                for (const auto& seat : deal.declares) {
                    // No declaring round is recorded when declaring is off, when the contracts
                    // include Trix or when the deal was dealt again.
                    if (!c.declaring || trix || deal.redealt)
                        EXPECT_TRUE(seat.empty());
                    else
                        EXPECT_EQ(seat, (std::vector<TrixDealRecord::Declaration>{{Declares::Nothing, -1}}));
                }
            }
        }
    }
}

TEST(TrixGameTesterTest, AGameIsFiveKingdomsOfFiveContractsOrFiveVotedDeals) {
    StubControllerFactory players;
    TrixGameTester classic(Settings(3, TrixGameStyle::Classic), players);
    const TrixGameRecord game = classic.RunGame(12345);
    std::size_t played = 0;
    // Redealt deals are extra entries in the list and are left out of the count.
    for (const auto& deal : game.deals) played += deal.redealt ? 0 : 1;
    EXPECT_EQ(played, 20u);  // four kings, five single contracts each

    TrixGameTester voted(Settings(3, TrixGameStyle::Super), players);
    const TrixGameRecord super = voted.RunGame(12345);
    std::multiset<Domains> contracts;
    for (const auto& deal : super.deals) {
        if (deal.redealt) continue;
        // A contract voted twice is one contract with a multiplier.
        const std::set<Domains> once(deal.contracts.begin(), deal.contracts.end());
        contracts.insert(once.begin(), once.end());
    }
    // The multiset keeps repeats across deals, so equality means that each contract was played in
    // exactly one deal. It does not fix the number of deals, since one deal can hold several
    // contracts.
    EXPECT_EQ(contracts, (std::multiset<Domains>{Domains::King, Domains::Queens, Domains::Diamonds,
                                                 Domains::Eats, Domains::Trix}));
}

TEST(TrixGameTesterTest, JsonCarriesEveryKeyOfTheFormat) {
    StubControllerFactory players;
    TrixGameTester tester(Settings(1, TrixGameStyle::Mixed), players);
    // The seed is passed in directly, without drawing from the master seed.
    const auto json = nlohmann::json::parse(tester.RunGame(99).ToJson());
    EXPECT_EQ(json["seed"], 99);
    EXPECT_EQ(json["style"], "mixed");
    // json is const, and indexing a const array past its end is undefined, so an empty list must
    // stop the test here.
    ASSERT_FALSE(json["deals"].empty());
    const auto& deal = json["deals"][0];
    for (const char* key : {"king", "contracts", "hands", "declares", "plays", "tricks", "scores", "redealt"})
        EXPECT_TRUE(deal.contains(key)) << key;
    EXPECT_EQ(deal["hands"].size(), 4u);
    EXPECT_EQ(json["totals"].size(), 4u);
    EXPECT_EQ(json["places"].size(), 4u);
}

}  // namespace
}  // namespace oudiro
