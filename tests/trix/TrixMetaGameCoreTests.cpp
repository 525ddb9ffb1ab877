/*
 * Runs voted games on a stepped clock and checks voting, redeals, the automatic last contract,
 * saving and shutdown. VotingTable seats four local people, waits until the current king may
 * choose and casts votes through SetDomains, while a recorder collects events and Reports collects
 * messages. Tests that need no scripted votes build the game directly and leave its seats
 * unreserved, so it plays itself. Peer gives access to the rules and to the game's own lists,
 * which are checked beside those of the kingdom.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "TrixGameCoreTestKit.h"
#include "trix/driver/TrixGameException.h"
#include "trix/driver/TrixMetaGameCore.h"

namespace oudiro {
namespace {

using drivertest::DriverSession;
using drivertest::EventRecorder;
using drivertest::Peer;
using drivertest::Reports;
using D = Domains;

TrixOptions VotedOptions() {
    TrixOptions options;
    options.isFastTrixEnabled = true;
    return options;
}

// Four people who vote as the test tells them.
struct VotingTable {
    // Member order matters: the recorder is built from the game and the driver, so both must be
    // declared before it, and it is destroyed before either of them.
    DriverSession driver;
    TrixMetaGameCore game{17, VotedOptions(), TrixPlayTimers(), AiSettings(), true};
    EventRecorder recorder{game, driver};
    Reports reports;

    VotingTable() {
        // Reserved seats wait for the test to vote; in the games below without reservations the
        // computer moves for them.
        for (int s = 0; s < 4; ++s) game.ReserveLocalSeatAtIndex(s, "P", s);
        reports.Attach(game);
    }
    bool WaitForVoter() {
        return driver.StepUntil(
            [&] {
                // The null test must come first, because the move check reads the king's seat and
                // there may be no king yet in the first steps.
                return game.Kingdom().King != nullptr &&
                       game.IsMoveAcceptable(game.Kingdom().King->seatingIndex, TrixMoveKind::SetDomains);
            },
            2000);
    }
    void Vote(D domain) {
        // SetDomains is given no seat, so the vote belongs to whoever is king when it arrives;
        // hence the wait. A failed ASSERT leaves only this function: the vote is skipped and the
        // calling test goes on.
        ASSERT_TRUE(WaitForVoter());
        DomainSelector selector = Peer::Rules(game).GetDomainSelector();
        selector.selectedDomains = {domain};
        game.SetDomains(selector, PlaySource::LocalPlayer);
    }
    std::vector<std::pair<D, int32_t>> Multipliers() const {
        const auto& multipliers = Peer::Rules(game).kingdom.currentDomainMultipliers;
        return {multipliers.begin(), multipliers.end()};
    }
};

TEST(TrixMetaGameCoreTest, TheVoteTable) {
    struct Case {
        std::vector<D> votes;
        size_t votesCast;  // the vote may end before everybody has voted
        std::vector<std::pair<D, int32_t>> played;
        std::vector<D> remaining;
    };
    // Two votes for Trix close the vote early. A single Trix vote beside other contracts is
    // dropped and Trix stays available, so the third row casts four votes but plays three
    // contracts. Played contracts are listed newest vote first, each with its number of votes.
    const std::vector<Case> cases = {
        {{D::King, D::Eats, D::Eats, D::Queens},
         4,
         {{D::Queens, 1}, {D::Eats, 2}, {D::King, 1}},
         {D::Diamonds, D::Trix}},
        {{D::Trix, D::Trix}, 2, {{D::Trix, 2}}, {D::Diamonds, D::Eats, D::King, D::Queens}},
        {{D::Trix, D::Eats, D::King, D::Diamonds},
         4,
         {{D::Diamonds, 1}, {D::King, 1}, {D::Eats, 1}},
         {D::Queens, D::Trix}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(drivertest::DomainList(c.votes));
        VotingTable t;
        t.game.StartGame();
        const TrixPlayer* firstVoter = nullptr;
        for (D vote : c.votes) {
            t.Vote(vote);
            if (firstVoter == nullptr)
                firstVoter = t.game.players()[static_cast<size_t>(t.game.DetailedState().kingPlayerIndex)];
        }
        EXPECT_EQ(t.recorder.Count("PlayerDidSelectDomains"), c.votesCast);
        EXPECT_EQ(t.Multipliers(), c.played);
        EXPECT_EQ(Peer::remainingDomains(t.game), c.remaining);
        EXPECT_EQ(t.game.Kingdom().remainingDomains.size(), c.remaining.size());
        // The snapshot holds the votes that count, newest first; the last voter stays king.
        std::vector<D> counted;
        // The first row expands from Queens 1, Eats 2, King 1 to Queens, Eats, Eats, King.
        for (auto it = c.played.begin(); it != c.played.end(); ++it)
            for (int32_t i = 0; i < it->second; ++i) counted.push_back(it->first);
        EXPECT_EQ(t.game.DetailedState().currentDomains, counted);
        EXPECT_FALSE(t.game.IsMoveAcceptable(t.game.Kingdom().King->seatingIndex, TrixMoveKind::SetDomains));
        EXPECT_TRUE(t.reports.messages.empty());
    }
}

TEST(TrixMetaGameCoreTest, EachVoteIsAnnouncedWithTheVotesSoFar) {
    VotingTable t;
    t.game.StartGame();
    t.Vote(D::King);
    t.Vote(D::Eats);
    const auto names = t.recorder.Names();
    std::vector<std::string> announced;
    // The event name fills 22 characters, so a search from 28 starts inside the text after it.
    // Cutting behind the next space leaves the votes and their source, such as "Eats,King Local".
    for (const std::string& n : names)
        if (n.rfind("PlayerDidSelectDomains", 0) == 0) announced.push_back(n.substr(n.find(' ', 28) + 1));
    EXPECT_EQ(announced, (std::vector<std::string>{"King Local", "Eats,King Local"}));
    EXPECT_EQ(t.recorder.Count("PlayerWillSelectDomains"), 2u);
}

TEST(TrixMetaGameCoreTest, AVoteBetweenTwoTurnsIsRefusedAndCountsForNobody) {
    VotingTable t;
    t.game.StartGame();
    t.Vote(D::King);
    ASSERT_EQ(t.game.State(), GameStates::Idle);  // the pause before the next voter
    // The kingdom already names a king during the pause, so a non-null king alone does not mean
    // that a vote is open. The refused vote must leave this king in turn, and the later list must
    // read "Queens,King" without Eats.
    const TrixPlayer* next = t.game.Kingdom().King;
    DomainSelector selector = Peer::Rules(t.game).GetDomainSelector();
    selector.selectedDomains = {D::Eats};
    EXPECT_THROW(t.game.SetDomains(selector, PlaySource::LocalPlayer), TrixGameException);
    EXPECT_EQ(t.reports.Containing("Could not set domains because StageInvalid"), 1u);
    EXPECT_EQ(Peer::playerDomainVotes(t.game).size(), 1u);
    EXPECT_EQ(t.game.Kingdom().King, next);
    t.Vote(D::Queens);
    EXPECT_EQ(t.recorder.Count("PlayerDidSelectDomains"), 2u);
    EXPECT_NE(t.recorder.Names().back().find("Queens,King"), std::string::npos);
}

TEST(TrixMetaGameCoreTest, TheLastContractIsSetWithoutAVoteOneSecondAfterTheChoiceOpens) {
    VotingTable t;
    // The game and the kingdom each keep a list of remaining contracts, so both are cut to one
    // before the start.
    Peer::remainingDomains(t.game) = {D::Queens};
    t.game.Kingdom().remainingDomains = {D::Queens};
    t.game.StartGame();
    ASSERT_TRUE(t.driver.StepUntil([&] { return t.game.State() == GameStates::DomainSelection; }, 1000));
    EXPECT_FALSE(t.game.IsMoveAcceptable(t.game.Kingdom().King->seatingIndex, TrixMoveKind::SetDomains));
    // One second is 60 steps here: after 59 nothing may have been chosen, and the 60th must make
    // the choice. It is announced as made by the AI, with no PlayerWillSelectDomains before it.
    t.driver.Step(59);
    EXPECT_EQ(t.recorder.Count("PlayerDidSelectDomains"), 0u);
    t.driver.Step(1);
    EXPECT_EQ(t.recorder.Count("PlayerWillSelectDomains"), 0u);
    ASSERT_EQ(t.recorder.Count("PlayerDidSelectDomains"), 1u);
    EXPECT_NE(t.recorder.Names().back().find("Queens AI"), std::string::npos);
    EXPECT_TRUE(Peer::remainingDomains(t.game).empty());
    EXPECT_TRUE(Peer::Rules(t.game).AreAllKingdomsOver());
}

TEST(TrixMetaGameCoreTest, ARedealPutsTheDealsContractsBack) {
    // A bare king of hearts voids King, unless its holder voted King himself.
    for (int voterOfTheBareKing : {1, 0}) {
        SCOPED_TRACE(voterOfTheBareKing);
        VotingTable t;
        t.game.StartGame();
        ASSERT_TRUE(t.WaitForVoter());
        TrixPlayer* holder = t.game.Kingdom().King;
        // The number counts seats after the first voter. With 0 the holder casts the first vote,
        // King, and the deal stands; with 1 the holder casts the second, Eats, and the deal is
        // voided.
        for (int i = 0; i < voterOfTheBareKing; ++i)
            holder = Peer::Rules(t.game).AsTrixPlayer(holder->next());
        std::vector<Card> bare = {Card(CardRank::King, CardSuit::Hearts)};
        // Ranks 0 to 5 in spades and 6 to 11 in clubs fill the hand to 13 cards with no second
        // heart, which keeps the king bare.
        for (int r = 0; r < 12; ++r)
            bare.emplace_back(static_cast<CardRank>(r), r < 6 ? CardSuit::Spades : CardSuit::Clubs);
        holder->SetCardsInHand(bare);
        bool redealt = false;
        ScopedSubscription s = t.game.OnGameWillRedeal().Add([&](const RedealCriteria&) { redealt = true; });
        for (D vote : {D::King, D::Eats, D::Eats, D::Queens}) t.Vote(vote);
        t.driver.StepUntil([&] { return redealt || t.game.State() == GameStates::Declaring; }, 2000);
        EXPECT_EQ(redealt, voterOfTheBareKing != 0);
        if (redealt) {
            // Diamonds and Trix were never taken out; the voided contracts are appended behind
            // them in played order. Eats returns once although it had two votes.
            EXPECT_EQ(Peer::remainingDomains(t.game),
                      (std::vector<D>{D::Diamonds, D::Trix, D::Queens, D::Eats, D::King}));
            ASSERT_TRUE(t.driver.StepUntil([&] { return t.recorder.Count("StartDealing") == 2; }, 2000));
            EXPECT_EQ(t.game.Kingdom().remainingDomains.size(), 5u);
        }
    }
}

TEST(TrixMetaGameCoreTest, AVotedGameOfComputersEndsAfterAllFiveContracts) {
    DriverSession driver;
    TrixMetaGameCore game(23, VotedOptions(), TrixPlayTimers(), AiSettings(), true);
    EventRecorder recorder(game, driver);
    Reports reports;
    reports.Attach(game);
    std::vector<D> played;
    ScopedSubscription s = game.OnRoundWillEnd().Add([&] {
        for (const auto& [domain, multiplier] : game.Kingdom().currentDomainMultipliers)
            played.push_back(domain);
    });
    game.StartGame();
    ASSERT_TRUE(driver.StepUntil([&] { return game.IsGameOver(); }, 1'000'000));
    // Contracts are played in an order the votes decide, so both sides are compared in enum order.
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<D>{D::King, D::Queens, D::Diamonds, D::Eats, D::Trix}));
    EXPECT_EQ(recorder.Count("GameDidEnd"), 1u);
    // The index counts from zero and a redeal uses one up as well, so redeals are subtracted: a
    // final index of 5 with one redeal gives 5 + 1 - 1 = 5.
    EXPECT_EQ(game.CurrentGameIndex() + 1 - static_cast<int32_t>(recorder.Count("GameWillRedeal")), 5);
    EXPECT_TRUE(reports.messages.empty());
}

// A voted game left at any point continues where it was: the record holds the votes, and the
// style's own pauses pass at once while it is replayed.
TEST(TrixMetaGameCoreTest, ASavedVotedGameContinuesExactlyAsItWas) {
    struct Point {
        const char* name;
        std::function<bool(TrixMetaGameCore&)> reached;
    };
    const std::vector<Point> points = {
        {"between two votes",
         [](TrixMetaGameCore& g) {
             return g.State() == GameStates::Idle && !Peer::playerDomainVotes(g).empty();
         }},
        {"mid-trick in the third deal",
         [](TrixMetaGameCore& g) {
             return g.CurrentGameIndex() == 2 && g.State() == GameStates::Playing &&
                    !g.CurrentEat().cards.empty();
         }},
        {"before the last contract is set",
         [](TrixMetaGameCore& g) {
             return Peer::remainingDomains(g).size() == 1 && g.State() == GameStates::DomainSelection;
         }},
    };
    auto state = [](TrixMetaGameCore& g) {
        // Everything compared goes into one string, so a mismatch prints both positions in full; a
        // star marks a card already played.
        std::ostringstream out;
        out << ToString(g.State()) << " " << g.CurrentGameIndex() << " " << g.CurrentTrickIndex() << " "
            << drivertest::DomainList(Peer::remainingDomains(g)) << " "
            << drivertest::DomainList(g.Kingdom().currentDomains) << " votes "
            << Peer::playerDomainVotes(g).size() << " king " << drivertest::Seat(g.Kingdom().King);
        for (const TrixPlayer* p : g.players()) {
            out << " |";
            for (size_t i = 0; i < p->cards.size(); ++i)
                out << " " << p->cards[i].ToString() << (p->areCardsPlayed[i] ? "*" : "");
            for (int32_t total : p->scores.scores) out << " " << total;
        }
        return out.str();
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.name);
        DriverSession driver;
        TrixPlayTimers timers;
        timers.ZeroOutTimers();
        TrixMetaGameCore original(5, VotedOptions(), timers, AiSettings(), true);
        // History is switched on before the start so that the record includes the first move;
        // loading replays that record.
        original.isHistoryEnabled(true);
        Reports reports;
        reports.Attach(original);
        original.StartGame();
        ASSERT_TRUE(driver.StepUntil([&] { return point.reached(original); }, 200'000));
        const std::string before = state(original);
        original.SaveGame();
        // The original plays on to its end first: the two games share the clock.
        ASSERT_TRUE(driver.StepUntil([&] { return original.IsGameOver(); }, 400'000));
        EXPECT_TRUE(reports.messages.empty());

        // Neither the 5 nor VotedOptions is passed again: the options come from LoadOptions, which
        // therefore has to run after SaveGame, and the position must come from the save.
        TrixMetaGameCore restored(0, TrixGameCore::LoadOptions(), timers, AiSettings(), true);
        restored.isHistoryEnabled(true);
        Reports restoredReports;
        restoredReports.Attach(restored);
        ASSERT_TRUE(restored.LoadGame());
        // The steps after the last recorded move run on the clock, with their normal pauses.
        driver.StepUntil([&] { return state(restored) == before; }, 2000);
        EXPECT_EQ(state(restored), before);
        restored.CheckAndQueueAI();
        ASSERT_TRUE(driver.StepUntil([&] { return restored.IsGameOver(); }, 400'000));
        for (size_t s = 0; s < 4; ++s)
            EXPECT_EQ(restored.players()[s]->scores.scores, original.players()[s]->scores.scores);
        // Equal lengths show that replayed moves are not recorded a second time.
        EXPECT_EQ(restored.history()->Actions.size(), original.history()->Actions.size());
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(restoredReports.messages.empty()) << restoredReports.messages.front();
        // The save outlives the game objects, so it is removed before the next point writes its
        // own.
        TrixGameCore::DeleteGameSave();
    }
}

TEST(TrixMetaGameCoreTest, DestroyingTheGameStopsTheStylesTimer) {
    VotingTable t;
    t.game.StartGame();
    t.Vote(D::King);
    t.game.DestroyGame();
    // The first vote left a pause running that would open the next one. Ten seconds of steps would
    // let it fire and raise a second PlayerWillSelectDomains, so a count of 1 shows that it was
    // stopped.
    t.driver.Step(600);
    EXPECT_EQ(t.recorder.Count("PlayerWillSelectDomains"), 1u);
    EXPECT_EQ(t.game.State(), GameStates::Idle);
}

}  // namespace
}  // namespace oudiro
