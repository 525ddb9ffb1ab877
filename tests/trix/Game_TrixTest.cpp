/*
 * Drives the game from seating to the playing stage and checks the state, the players and the
 * error code after each step. The steps depend on their order: players are added, setup ends,
 * cards are dealt, the king chooses contracts, and a call made in the wrong stage is answered with
 * an error code. The tests steer the outcome through a fixed seed, through the options, or by
 * writing to the kingdom and deck between two deals. Redeals that leave no mark on the state are
 * counted through the draws they take from the random generator.
 */
#include <gtest/gtest.h>

#include <array>

#include "TrixRulesTestKit.h"
#include "trix/rules/Game_Trix.h"

namespace oudiro {
namespace {

using testkit::C;
using testkit::Cards;
using testkit::SeatedGame;
using D = Domains;

TEST(Game_TrixTest, SetupStage) {
    // This game is built directly, without SeatedGame, because the test needs the stage before the
    // seats are filled.
    Game_Trix game(TrixOptions(), 0);
    EXPECT_EQ(game.gameState(), GameStates::New);
    EXPECT_EQ(game.deck.cards.size(), 52u);
    EXPECT_EQ(game.deck.cards.front(), C("2H"));
    EXPECT_EQ(game.playersEats.size(), 4u);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(game.AddLegacyAIPlayer("", PlayerType::Computer), Errors::NoErrors);
    // Three seats are not enough to end the setup, and the refused call must leave the state and
    // the links between players as they were.
    EXPECT_EQ(game.EndSetupStage(), Errors::StageNotOver);
    EXPECT_EQ(game.gameState(), GameStates::New);
    EXPECT_EQ(game.players()[0]->next(), nullptr);  // nothing changed
    EXPECT_EQ(game.SetPlayerSequence(), Errors::InternalMethodCalled);
    game.players()[1]->name = "Lina";
    EXPECT_EQ(game.RemovePlayerFromGame("Omar"), Errors::General);
    EXPECT_EQ(game.RemovePlayerFromGame("Lina"), Errors::NoErrors);
    EXPECT_EQ(game.players().size(), 2u);
    // Removing Lina left two players, so two more fill the table and the next one is over the
    // limit.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(game.AddLegacyAIPlayer("", PlayerType::Computer), Errors::NoErrors);
    EXPECT_EQ(game.AddLegacyAIPlayer("", PlayerType::Computer), Errors::MaxPlayersReached);
    ASSERT_EQ(game.EndSetupStage(), Errors::NoErrors);
    EXPECT_EQ(game.gameState(), GameStates::Idle);
    EXPECT_EQ(game.previusGameState(), GameStates::New);
    // The seats form a closed ring in both directions. Adding 3 modulo 4 is one step back without
    // a negative index: seat 0 has seat 3 before it.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(game.players()[i]->seatingIndex, i);
        EXPECT_EQ(game.players()[i]->next(), game.players()[(i + 1) % 4]);
        EXPECT_EQ(game.players()[i]->previous, game.players()[(i + 3) % 4]);
        EXPECT_EQ(game.players()[i]->game, &game);
    }
    EXPECT_FALSE(game.teams.has_value());
    EXPECT_EQ(game.AddLegacyAIPlayer("", PlayerType::Computer), Errors::StageInvalid);
    EXPECT_EQ(game.RemoveAllPlayersFromGame(), Errors::StageInvalid);

    TrixOptions team;
    team.isTeamGame = true;
    SeatedGame t(team);
    ASSERT_TRUE(t.game.teams.has_value());
    ASSERT_EQ(t.game.teams->size(), 2u);
    EXPECT_EQ((*t.game.teams)[0].name, "Team 1");
    // Partners sit opposite each other, so the even seats make up the first team and the odd seats
    // the second.
    EXPECT_EQ((*t.game.teams)[0].playersInTeam, (std::vector<LegacyPlayer*>{&t.Seat(0), &t.Seat(2)}));
    EXPECT_EQ((*t.game.teams)[1].playersInTeam, (std::vector<LegacyPlayer*>{&t.Seat(1), &t.Seat(3)}));
}

TEST(Game_TrixTest, FirstDealerAndFirstKing) {
    // Seed 0 draws seat 1 as the first dealer; seat 2 is served first and the 7 of hearts goes to seat 3.
    SeatedGame onCard(TrixOptions(), 0);
    ASSERT_EQ(onCard.game.DealCards(), Errors::NoErrors);
    EXPECT_EQ(onCard.game.playerDealer, &onCard.Seat(1));
    EXPECT_EQ(onCard.game.kingdom.King, &onCard.Seat(3));
    EXPECT_TRUE(onCard.Seat(3).HasCard(C("7H")));
    EXPECT_EQ(onCard.game.numKingdoms, 1);
    EXPECT_EQ(onCard.game.gameState(), GameStates::Idle);
    EXPECT_EQ(onCard.game.previusGameState(), GameStates::Dealing);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(onCard.Seat(i).cards.size(), 13u);
    EXPECT_EQ(onCard.Seat(2).cards.front(), C("2H"));
    ASSERT_EQ(onCard.game.StartDomainSelectionRound(), Errors::NoErrors);
    EXPECT_EQ(onCard.game.DealCards(), Errors::StageInvalid);  // only from Idle

    TrixOptions off;
    // With this option off the seat after the dealer is king, whoever holds the 7 of hearts. The
    // same seed draws dealer 1 again, so the king is seat 2 here and not seat 3.
    off.isFirstKingdomOnCard = false;
    SeatedGame afterDealer(off, 0);
    ASSERT_EQ(afterDealer.game.DealCards(), Errors::NoErrors);
    EXPECT_EQ(afterDealer.game.kingdom.King, &afterDealer.Seat(2));
}

// What is left in remainingDomains decides the next deal: while a contract remains the king stays,
// and once the list is empty the crown moves on and numKingdoms goes up. The test writes to that
// list instead of playing the contracts out.
TEST(Game_TrixTest, KingdomsPassOnAndTheSeatBeforeTheKingDeals) {
    SeatedGame t;
    Game_Trix& g = t.game;
    ASSERT_EQ(g.DealCards(), Errors::NoErrors);
    TrixPlayer* king = g.kingdom.King;
    // A later deal of the same kingdom: the king is served first.
    g.kingdom.remainingDomains = {D::Eats};
    ASSERT_EQ(g.DealCards(), Errors::NoErrors);
    EXPECT_EQ(g.kingdom.King, king);
    EXPECT_EQ(g.playerDealer, king->previous);
    EXPECT_EQ(g.numKingdoms, 1);
    // Kingdom over: the next seat is king with all five contracts again.
    g.kingdom.remainingDomains.clear();
    ASSERT_EQ(g.DealCards(), Errors::NoErrors);
    EXPECT_EQ(g.kingdom.King, king->next());
    EXPECT_EQ(g.numKingdoms, 2);
    EXPECT_EQ(g.kingdom.remainingDomains.size(), 5u);
    EXPECT_FALSE(g.AreAllKingdomsOver());
    // The fourth kingdom with no contract left is the end of the game. Both values are set by hand
    // to avoid playing through the kingdoms between.
    g.numKingdoms = 4;
    g.kingdom.remainingDomains.clear();
    EXPECT_TRUE(g.AreAllKingdomsOver());
}

// Counts the cut shuffles of one deal: each consumes draws of the game's generator, so after the deal
// the game's generator must stand where a reference generator stands after that many shuffles.
int CutShufflesOfNextDeal(Game_Trix& g) {
    // A copy taken before the deal is the common starting point of all the reference runs below.
    GameSeedGenerator before = g.gameSeedGenerator;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns int.
    EXPECT_EQ(g.DealCards(), Errors::NoErrors);
    // The bound lies above the ten shuffles the table expects at most, so a deal with one redeal
    // too many is still reported with its true count.
    for (int shuffles = 1; shuffles <= 12; ++shuffles) {
        // Each candidate count starts from a fresh copy; otherwise the draws of the previous
        // attempt would add up.
        GameSeedGenerator reference = before;
        Deck deck(reference);
        deck.SetDeckType(Deck::Type::Standard, false);
        for (int i = 0; i < shuffles; ++i) deck.shuffle();
        // The probe is a copy too, so comparing does not move the game's own generator.
        GameSeedGenerator probe = g.gameSeedGenerator;
        bool same = true;
        // Four equal values in a row are asked for, since a single one could agree by chance at
        // the wrong position.
        for (int i = 0; i < 4 && same; ++i) same = probe.Next() == reference.Next();
        if (same) return shuffles;
    }
    // No count matched. The value -1 equals no expected number, so the calling test fails.
    return -1;
}

// A silent redeal depends on the contracts the king can still choose. If one contract is left, or
// forced complex leaves just the four others together, a hand that meets a criterion is dealt
// again, up to nine times. As soon as the king has a real choice the first deal stands, hence 1 in
// those rows and 1 + 9 = 10 in the others.
TEST(Game_TrixTest, SilentRedeals) {
    struct Case {
        const char* what;
        std::vector<Domains> remaining;
        const char* deckCard;  // every card of the rigged deck
        int32_t cardsToDeal;
        bool forceComplex;
        bool fast;
        int expectedShuffles;  // 1 + silent redeals
    };
    const Case cases[] = {
        {"King only, the ace of hearts as the only heart: nine redeals, the tenth stands",
         {D::King},
         "AH",
         1,
         false,
         false,
         10},
        {"King only, the king of hearts as the only heart", {D::King}, "KH", 1, false, false, 10},
        {"King only, two hearts", {D::King}, "AH", 2, false, false, 1},
        {"two contracts remain", {D::King, D::Queens}, "AH", 1, false, false, 1},
        {"Diamonds only has no criterion", {D::Diamonds}, "AH", 1, false, false, 1},
        {"Trix only, three twos", {D::Trix}, "2C", 3, false, false, 10},
        {"force complex without Trix", {D::King, D::Queens, D::Diamonds, D::Eats}, "AH", 1, true, false, 10},
        {"force complex, Trix remains", {D::King, D::Trix}, "AH", 1, true, false, 1},
        {"voted style has a choice", {D::King, D::Queens, D::Diamonds, D::Eats}, "AH", 1, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrixOptions o;
        o.cardsToDeal = c.cardsToDeal;
        o.isForceComplexEnabled = c.forceComplex;
        o.isFastTrixEnabled = c.fast;
        o.isRedealEnabled = false;  // plays no part in silent redeals
        SeatedGame t(o, 7);
        ASSERT_EQ(t.game.DealCards(), Errors::NoErrors);  // the first deal opens the kingdom
        // A list that is not empty keeps the next deal in the same kingdom, so these contracts are
        // still in place when the redeal is decided.
        t.game.kingdom.remainingDomains = c.remaining;
        // With 52 equal cards no shuffle can change a hand. A criterion met once is met on every
        // redeal, and the count runs up to its limit.
        t.game.deck.replaceDeck(std::vector<Card>(52, C(c.deckCard)));
        EXPECT_EQ(CutShufflesOfNextDeal(t.game), c.expectedShuffles);
        EXPECT_EQ(t.game.gameState(), GameStates::Idle);
    }
}

TEST(Game_TrixTest, RedealCriteria) {
    SeatedGame t;
    // The hands are set directly and need not be possible ones: some cards occur in several hands,
    // and the hands differ in length. Each is just large enough to meet a criterion or to miss it
    // narrowly.
    t.SetHands({Cards({"AH", "2S", "3S"}), Cards({"KH", "QH", "QS", "QC", "2C"}), Cards({"QS", "QD", "5H"}),
                Cards({"2H", "2S", "2D", "KH"})});
    // Seat 0: ace of hearts alone. Seat 1: two hearts, the queen of spades bare. Seat 2: two bare queens.
    // Seat 3: three twos, and the king of hearts with another heart.
    RedealCriteria all = t.game.getRedealCriteria({D::King, D::Queens, D::Trix});
    // Seats without a criterion have no entry, and the others come in seat order. Seat 1 misses
    // both: its king of hearts has the queen beside it, and its queen of clubs is covered by the
    // 2.
    ASSERT_EQ(all.Keys(), (std::vector<TrixPlayer*>{&t.Seat(0), &t.Seat(2), &t.Seat(3)}));
    EXPECT_EQ(all.at(&t.Seat(0)).Keys(), (std::vector<Domains>{D::King}));
    EXPECT_EQ(all.at(&t.Seat(0)).at(D::King), Cards({"AH"}));
    EXPECT_EQ(all.at(&t.Seat(2)).at(D::Queens), Cards({"QS", "QD"}));
    EXPECT_EQ(all.at(&t.Seat(3)).at(D::Trix), Cards({"2H", "2S", "2D"}));
    // These two contracts have no criterion, so the result is empty whatever the hands hold.
    EXPECT_TRUE(t.game.getRedealCriteria({D::Diamonds, D::Eats}).empty());
    EXPECT_EQ(t.game.getRedealCriteria({D::Queens}).Keys(), (std::vector<TrixPlayer*>{&t.Seat(2)}));
}

// The table checks which selections are accepted; the part after it checks what an accepted choice
// leaves in the state and in the score lists.
TEST(Game_TrixTest, ContractChoice) {
    struct Case {
        const char* what;
        bool forceComplex;
        std::vector<Domains> selection;
        Errors expected;
    };
    const Case cases[] = {
        {"nothing selected", false, {}, Errors::InvalidDomainSelection},
        {"one contract", false, {D::Queens}, Errors::NoErrors},
        {"force complex, two contracts", true, {D::King, D::Queens}, Errors::InvalidDomainSelection},
        {"force complex, the four others",
         true,
         {D::Diamonds, D::Eats, D::King, D::Queens},
         Errors::NoErrors},
        {"force complex, Trix", true, {D::Trix}, Errors::NoErrors},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrixOptions o;
        o.isForceComplexEnabled = c.forceComplex;
        SeatedGame t(o);
        ASSERT_EQ(t.game.DealCards(), Errors::NoErrors);
        ASSERT_EQ(t.game.StartDomainSelectionRound(), Errors::NoErrors);
        // The round cannot end before a selection has been accepted.
        EXPECT_EQ(t.game.EndDomainSelectionRound(), Errors::StageNotOver);
        DomainSelector s = t.game.GetDomainSelector();
        s.selectedDomains = c.selection;
        EXPECT_EQ(t.game.SetDomainsInternally(s), c.expected);
        if (c.expected == Errors::NoErrors) {
            EXPECT_EQ(t.game.kingdom.currentDomains, c.selection);
            // An accepted selection is final for the round, so even the same selector is refused
            // the second time.
            EXPECT_EQ(t.game.SetDomainsInternally(s), Errors::SelectedPreviusly);
        }
    }

    SeatedGame t;
    EXPECT_EQ(t.game.EndDomainSelectionRound(), Errors::StageInvalid);
    ASSERT_EQ(t.game.DealCards(), Errors::NoErrors);
    // Read before the choice, because every seat's score details are expected to carry the king's
    // seat number.
    const int king = t.game.kingdom.King->seatingIndex;
    t.Choose({D::Queens, D::Diamonds});
    EXPECT_EQ(t.game.gameState(), GameStates::Idle);
    EXPECT_EQ(t.game.previusGameState(), GameStates::DomainSelection);
    EXPECT_EQ(t.game.StartDomainSelectionRound(), Errors::NoErrors);  // a later choice empties the contracts
    EXPECT_TRUE(t.game.kingdom.currentDomains.empty());
    for (int i = 0; i < 4; ++i) {
        // Choosing opens one score entry per seat, with a total of 0 and a mark for each chosen
        // contract. The count is asserted because the last entry's details are dereferenced below.
        ASSERT_EQ(t.Seat(i).scores.GetNumScores(), 1);
        EXPECT_EQ(t.Seat(i).scores.GetLastScore(), 0);
        EXPECT_EQ(*t.Seat(i).scores.GetLastScoreDetails(), (ScoreDetailMap{{ScoreDetails::KingIndex, king},
                                                                           {ScoreDetails::RoundScore, 0},
                                                                           {ScoreDetails::DomainQ, 1},
                                                                           {ScoreDetails::DomainD, 1}}));
    }

    TrixOptions fast;
    fast.isFastTrixEnabled = true;
    SeatedGame voted(fast);
    ASSERT_EQ(voted.game.DealCards(), Errors::NoErrors);
    voted.Choose({D::Eats});
    // In the voted style the entry has no KingIndex, only the zero score and the mark of the
    // contract.
    EXPECT_EQ(*voted.Seat(0).scores.GetLastScoreDetails(),
              (ScoreDetailMap{{ScoreDetails::RoundScore, 0}, {ScoreDetails::DomainE, 1}}));
}

// Winner and loser are looked up separately, and each tie is settled by the lower seat. With
// totals 20, 10, 10, 20 and the lowest winning, seat 1 wins over seat 2 and seat 0 loses ahead of
// seat 3.
TEST(Game_TrixTest, WinningAndLosingSeatsFollowTheWinConditionAndTiesGoToTheLowerSeat) {
    struct Case {
        const char* what;
        WinnerScore condition;
        std::array<int32_t, 4> totals;
        int winner;
        int loser;
    };
    const Case cases[] = {
        {"lowest total wins", WinnerScore::lowScore, {30, 10, 30, 50}, 1, 3},
        {"ties go to the lower seat", WinnerScore::lowScore, {20, 10, 10, 20}, 1, 0},
        {"highest total wins", WinnerScore::highScore, {30, 10, 30, 50}, 3, 1},
        {"highest total wins, ties to the lower seat", WinnerScore::highScore, {50, 10, 50, 10}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrixOptions o;
        o.winCondition = c.condition;
        SeatedGame t(o);
        // Totals are added as finished scores with empty details, so no trick has to be played.
        for (int i = 0; i < 4; ++i) t.Seat(i).scores.AddProcessedScores(c.totals[static_cast<size_t>(i)], {});
        EXPECT_EQ(t.game.GetWinningPlayer(), &t.Seat(c.winner));
        EXPECT_EQ(t.game.GetWinningPlayerIndex(), c.winner);
        EXPECT_EQ(t.game.GetLosingPlayer(), &t.Seat(c.loser));
        EXPECT_EQ(t.game.GetLosingPlayerIndex(), c.loser);
    }

    SeatedGame t;
    int tag = 0;
    t.Seat(2).data = &tag;
    EXPECT_EQ(t.game.FindPlayerWithData(&tag), &t.Seat(2));
    // Both variables hold 0, so this lookup finds nothing only if addresses are compared and not
    // the values behind them.
    int other = 0;
    EXPECT_EQ(t.game.FindPlayerWithData(&other), nullptr);
}

TEST(Game_TrixTest, InternalStepsRefuseOutsideCalls) {
    SeatedGame t;
    EXPECT_EQ(t.game.SelectDealer(), Errors::StageInvalid);  // the stage is checked first
    EXPECT_EQ(t.game.RedealSilently(1), Errors::StageInvalid);
    ASSERT_EQ(t.game.DealCards(), Errors::NoErrors);
    t.Choose({D::King});
    // The declaring round is left out here; the playing stage can be started straight after the
    // choice.
    ASSERT_EQ(t.game.StartPlayingStage(), Errors::NoErrors);
    // From here on the answer is InternalMethodCalled and no longer StageInvalid: being in the
    // playing stage does not open these steps to a caller from outside.
    EXPECT_EQ(t.game.NewEat(), Errors::InternalMethodCalled);
    EXPECT_EQ(t.game.MoveEatToPlayer(), Errors::InternalMethodCalled);
    EXPECT_EQ(t.game.UpdateEatScore(), Errors::InternalMethodCalled);
    EXPECT_EQ(t.game.UpdateDeck(), Errors::InternalMethodCalled);
    EXPECT_EQ(t.game.updateTrixScore(t.Seat(0)), Errors::InternalMethodCalled);
    // The refused calls must not leave the game marked as being inside an internal call, or a
    // later outside call could pass.
    EXPECT_FALSE(t.game.IsInternalCall());
}

}  // namespace
}  // namespace oudiro
