/*
 * Drives a Game_Trix through the stages of a deal, from declaring through play to scoring, and
 * checks the results of steps taken in and out of order. Tests deal first, then often replace the
 * hands with known cards and choose the contracts. Trick contracts open each trick with NewGatta,
 * while Trix uses a single NewPile for its layout. Most refusals come back as Errors, but a
 * foreign player, a missing active seat or a card not held throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "TrixRulesTestKit.h"
#include "trix/rules/Game_Trix.h"

namespace oudiro {
namespace {

using testkit::C;
using testkit::Cards;
using testkit::SeatedGame;
using D = Domains;
using K = ScoreDetails;

// Rank values run from 0 for the two to 12 for the ace, so the king sits at index 11. The rotation
// in DealBySuit relies on this order.
std::vector<Card> Suit(CardSuit suit) {
    std::vector<Card> cards;
    for (int r = 0; r <= 12; ++r) cards.emplace_back(static_cast<CardRank>(r), suit);
    return cards;
}

// Seat 0 holds the hearts (the king of hearts first), seat 1 the spades, seat 2 the diamonds,
// seat 3 the clubs; `king` is the king of the deal.
void DealBySuit(SeatedGame& t, int king) {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(t.game.DealCards(), Errors::NoErrors);
    std::vector<Card> hearts = Suit(CardSuit::Hearts);
    // Only the first twelve cards rotate: the king moves from index 11 to the front, two to queen
    // shift back by one, and the ace stays last. Forced play takes the first playable card, so
    // seat 0 opens with the king of hearts when it leads.
    std::rotate(hearts.begin(), hearts.begin() + 11, hearts.begin() + 12);  // KH, 2H ... QH, AH
    t.SetHands({hearts, Suit(CardSuit::Spades), Suit(CardSuit::Diamonds), Suit(CardSuit::Clubs)});
    // The king leads the first trick, so this picks which suit is led.
    t.game.kingdom.King = &t.Seat(king);
}

TEST(Game_TrixPlayTest, Declarations) {
    TrixOptions off;
    off.isDeclaringEnabled = false;
    SeatedGame none(off);
    ASSERT_EQ(none.game.DealCards(), Errors::NoErrors);
    none.Choose({D::King});
    // A refused start must leave the state at Idle, ready for another stage.
    EXPECT_EQ(none.game.StartDeclaringRound(), Errors::OptionNotEnabled);
    EXPECT_EQ(none.game.gameState(), GameStates::Idle);

    SeatedGame t;
    Game_Trix& g = t.game;
    ASSERT_EQ(g.DealCards(), Errors::NoErrors);
    t.SetHands({Cards({"KH", "QH"}), Cards({"QS"}), Cards({"QD"}), Cards({"QC"})});
    // Both contracts are chosen so that the king of hearts and the queens can be declared in the
    // same round.
    t.Choose({D::King, D::Queens});
    DeclareParams early(&t.Seat(0), g.kingdom.currentDomains);
    // The seat holds the card, but the declaring stage has not started, so the stage check
    // refuses.
    EXPECT_EQ(g.Declare(early), Errors::StageInvalid);
    ASSERT_EQ(g.StartDeclaringRound(), Errors::NoErrors);
    // Starting the round is what fills in the flags for the declarable cards each seat holds.
    EXPECT_TRUE(t.Seat(0).haveK && t.Seat(0).haveHQ && t.Seat(1).haveSQ);

    DeclareParams king(&t.Seat(0), g.kingdom.currentDomains);
    ASSERT_EQ(king.AddDeclare(Declares::NormalK), Errors::NoErrors);
    EXPECT_EQ(g.Declare(king), Errors::NoErrors);
    EXPECT_TRUE(g.KDeclared());
    EXPECT_FALSE(g.HQDeclared());
    // Declare stores the declaration with the seat and closes it. Adding to the stored one and
    // declaring a second time are both refused from then on.
    EXPECT_TRUE(t.Seat(0).declares->isDone);
    EXPECT_EQ(t.Seat(0).declares->AddDeclare(Declares::NormalHQ), Errors::DeclaredPreviusly);
    EXPECT_EQ(g.Declare(DeclareParams(&t.Seat(0), g.kingdom.currentDomains)), Errors::DeclaredPreviusly);

    DeclareParams super(&t.Seat(1), g.kingdom.currentDomains);
    // Filled in directly, without AddDeclare. An accepted super declaration is recorded with its
    // target as well, here seat 2.
    super.declares = {DeclarePair(Declares::SuperSQ, &t.Seat(2))};
    EXPECT_EQ(g.Declare(super), Errors::NoErrors);
    EXPECT_TRUE(g.SQDeclared());
    EXPECT_EQ(t.Seat(2).superDeclaresToMe, (std::vector<Declares>{Declares::SuperSQ}));

    DeclareParams bad(&t.Seat(2), g.kingdom.currentDomains);
    // The first entry is valid, as seat 2 holds the queen of diamonds, and the second is not. All
    // entries have to be checked before any is applied, or the queen would already be doubled when
    // the refusal comes.
    bad.declares = {DeclarePair(Declares::NormalDQ, nullptr),
                    DeclarePair(static_cast<Declares>(11), nullptr)};
    EXPECT_EQ(g.Declare(bad), Errors::InvalidDeclaringType);
    EXPECT_FALSE(g.DQDeclared());  // refused whole
    EXPECT_FALSE(t.Seat(2).declares.has_value());
    // An empty declaration is valid and uses up the seat's turn. It also shows that the refusal
    // above did not.
    EXPECT_EQ(g.Declare(DeclareParams(&t.Seat(2), g.kingdom.currentDomains)), Errors::NoErrors);

    // Three of four seats have declared; the round can end only once the last one has, even with
    // nothing to declare.
    EXPECT_FALSE(g.IsDeclaringRoundEnded());
    EXPECT_EQ(g.EndDeclaringRound(), Errors::StageNotOver);
    EXPECT_EQ(g.Declare(DeclareParams(&t.Seat(3), g.kingdom.currentDomains)), Errors::NoErrors);
    EXPECT_TRUE(g.IsDeclaringRoundEnded());
    EXPECT_EQ(g.EndDeclaringRound(), Errors::NoErrors);
    EXPECT_EQ(g.previusGameState(), GameStates::Declaring);

    SeatedGame other;
    ASSERT_EQ(g.StartPlayingStage(), Errors::NoErrors);
    EXPECT_EQ(g.StartDeclaringRound(), Errors::StageInvalid);
    // Forces the stage back to Declaring, so that Declare gets past its stage check and reaches
    // the lookup of the player, who belongs to another game.
    g.SetGameState(GameStates::Declaring);
    EXPECT_THROW(static_cast<void>(g.Declare(DeclareParams(&other.Seat(0), g.kingdom.currentDomains))),
                 std::logic_error);
}

// Declarations that only a save or a peer can bring (AddDeclare never makes them) are refused
// whole, and the seat may declare again: a card the seat was not dealt, a super declaration the
// options do not allow or that aims at nobody or at the declarer, a target on a normal declaration,
// a value that is no declaration.
TEST(Game_TrixPlayTest, DeclarationsOfCardsNotDealtOrNotAllowedAreRefused) {
    TrixOptions noSuper;
    noSuper.isSuperDeclareEnabled = false;
    struct Case {
        const char* name;
        TrixOptions options;
        // The entries are built by a function because their targets are seats of a game that
        // exists only inside the loop. The lambdas capture nothing, which lets them convert to
        // this plain pointer.
        std::vector<DeclarePair> (*entries)(SeatedGame&);
        Errors expected;
    };
    const Case cases[] = {
        {"the king of hearts from a seat without it", TrixOptions(),
         [](SeatedGame&) {
             return std::vector<DeclarePair>{{Declares::NormalK, nullptr}};
         },
         Errors::PlayerDoesNotHaveCard},
        {"a queen held, then one not held", TrixOptions(),
         [](SeatedGame&) {
             // Seat 1 holds the queen of spades but not the queen of hearts, so a valid first
             // entry must not take effect.
             return std::vector<DeclarePair>{{Declares::NormalSQ, nullptr}, {Declares::NormalHQ, nullptr}};
         },
         Errors::PlayerDoesNotHaveCard},
        {"a super declaration of a card not held", TrixOptions(),
         [](SeatedGame& t) {
             // The target is valid, which leaves the missing card as the only reason to refuse.
             return std::vector<DeclarePair>{{Declares::SuperK, &t.Seat(0)}};
         },
         Errors::PlayerDoesNotHaveCard},
        {"a super declaration the options forbid", noSuper,
         [](SeatedGame& t) {
             // The card is held and the target is another seat, so only the option stands in the
             // way.
             return std::vector<DeclarePair>{{Declares::SuperSQ, &t.Seat(0)}};
         },
         Errors::OptionNotEnabled},
        {"a super declaration of a held card without a target", TrixOptions(),
         [](SeatedGame&) {
             return std::vector<DeclarePair>{{Declares::SuperSQ, nullptr}};
         },
         Errors::SuperDiclaresNeedATargetPlayer},
        {"a super declaration at the declarer", TrixOptions(),
         [](SeatedGame& t) {
             return std::vector<DeclarePair>{{Declares::SuperSQ, &t.Seat(1)}};
         },
         Errors::CannotSuperDeclareToMySelf},
        {"a normal declaration with a target", TrixOptions(),
         [](SeatedGame& t) {
             return std::vector<DeclarePair>{{Declares::NormalSQ, &t.Seat(0)}};
         },
         Errors::AtargetPlayerIsOnlyValidForSuperDiclares},
        {"a held queen, then a value that is no declaration", TrixOptions(),
         [](SeatedGame&) {
             return std::vector<DeclarePair>{{Declares::NormalSQ, nullptr},
                                             {static_cast<Declares>(11), nullptr}};
         },
         Errors::InvalidDeclaringType},
        {"a super declaration where it is allowed", TrixOptions(),
         [](SeatedGame& t) {
             return std::vector<DeclarePair>{{Declares::SuperSQ, &t.Seat(0)}};
         },
         Errors::NoErrors},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeatedGame t(c.options);
        Game_Trix& g = t.game;
        ASSERT_EQ(g.DealCards(), Errors::NoErrors);
        t.SetHands({Cards({"KH", "QH"}), Cards({"QS"}), Cards({"QD"}), Cards({"QC"})});
        t.Choose({D::King, D::Queens});
        ASSERT_EQ(g.StartDeclaringRound(), Errors::NoErrors);
        // Seat 1 declares in every row and holds nothing but the queen of spades.
        DeclareParams dp(&t.Seat(1), g.kingdom.currentDomains);
        const std::vector<DeclarePair> entries = c.entries(t);
        dp.declares.assign(entries.begin(), entries.end());
        EXPECT_EQ(g.Declare(dp), c.expected);
        const bool applied = c.expected == Errors::NoErrors;
        EXPECT_EQ(t.Seat(1).declares.has_value(), applied);
        // The queen of spades is the one card seat 1 can declare, so this flag alone tells whether
        // anything was applied.
        EXPECT_EQ(g.SQDeclared(), applied);
        EXPECT_FALSE(g.KDeclared() || g.HQDeclared());
        EXPECT_EQ(t.Seat(0).superDeclaresToMe.size(), applied ? 1u : 0u);
        EXPECT_TRUE(t.Seat(1).superDeclaresToMe.empty());
        if (!applied) {
            // Would return DeclaredPreviusly if the refused attempt had counted as the seat's
            // turn.
            EXPECT_EQ(g.Declare(DeclareParams(&t.Seat(1), g.kingdom.currentDomains)), Errors::NoErrors);
        }
    }
}

TEST(Game_TrixPlayTest, ForcedDeclarations) {
    TrixOptions o;
    o.isForceDeclareEnabled = true;
    SeatedGame t(o);
    Game_Trix& g = t.game;
    ASSERT_EQ(g.DealCards(), Errors::NoErrors);
    t.SetHands({Cards({"KH", "QS", "QD", "2C"}), Cards({"QH"}), Cards({"QC"}), Cards({"2H"})});
    t.Choose({D::King, D::Queens});
    ASSERT_EQ(g.StartDeclaringRound(), Errors::NoErrors);
    // The seat declares nothing itself; the game adds a normal declaration for each declarable
    // card in the hand.
    ASSERT_EQ(g.Declare(DeclareParams(&t.Seat(0), g.kingdom.currentDomains)), Errors::NoErrors);
    std::vector<Declares> types;
    for (const DeclarePair& p : t.Seat(0).declares->declares) types.push_back(p.declare);
    // The king comes after the queens although it is first in the hand, so the order does not
    // follow the cards. The two of clubs adds nothing.
    EXPECT_EQ(types, (std::vector<Declares>{Declares::NormalSQ, Declares::NormalDQ, Declares::NormalK}));
    EXPECT_TRUE(g.SQDeclared() && g.DQDeclared() && g.KDeclared());
    EXPECT_FALSE(g.HQDeclared() || g.CQDeclared());

    // A card already super-declared is not declared again.
    DeclareParams super(&t.Seat(1), g.kingdom.currentDomains);
    super.declares = {DeclarePair(Declares::SuperHQ, &t.Seat(3))};
    ASSERT_EQ(g.Declare(super), Errors::NoErrors);
    // Forcing would add NormalHQ here if it looked only at the hand; a count of 1 shows that the
    // super declaration already covers the queen.
    EXPECT_EQ(t.Seat(1).declares->declares.size(), 1u);
}

TEST(Game_TrixPlayTest, TricksAreLedByTheKingThenByTheTaker) {
    SeatedGame t;
    Game_Trix& g = t.game;
    ASSERT_EQ(g.DealCards(), Errors::NoErrors);
    t.Choose({D::Eats});
    EXPECT_EQ(g.PlayCard(C("2H")), Errors::StageInvalid);
    ASSERT_EQ(g.StartPlayingStage(), Errors::NoErrors);
    EXPECT_EQ(g.gameState(), GameStates::FirstPlay);
    // -1 means that no trick has been opened; the first NewGatta moves the index to 0.
    EXPECT_EQ(g.trickIndex(), -1);
    // A pile belongs to the Trix contract, so a trick contract refuses it even at the right stage.
    EXPECT_EQ(g.NewPile(), Errors::InvalidInCurrentDomain);
    EXPECT_THROW(static_cast<void>(g.PlayCard(C("2H"))), std::logic_error);  // no seat is active yet
    ASSERT_EQ(g.NewGatta(), Errors::NoErrors);
    EXPECT_EQ(g.playerActive, g.kingdom.King);
    EXPECT_EQ(g.playerRoundStarter, g.kingdom.King);
    EXPECT_EQ(g.trickIndex(), 0);

    // No card: nothing happens. A card the seat does not hold: refused by the seat, nothing changes.
    EXPECT_EQ(g.PlayCard(std::nullopt), Errors::NoErrors);
    // Taken from the neighbour's hand, so the king of the deal cannot hold it whatever was dealt.
    // The remainder wraps seat 3 round to seat 0.
    const Card foreign = t.Seat((g.kingdom.King->seatingIndex + 1) % 4).cards.front();
    EXPECT_THROW(static_cast<void>(g.PlayCard(foreign)), std::runtime_error);
    // The throw must come before any change: the trick stays empty and the hand keeps its 13
    // cards.
    EXPECT_TRUE(g.currentEat().cards.empty());
    EXPECT_EQ(g.kingdom.King->GetActualCardCount(), 13);

    ASSERT_EQ(g.PlayCard(g.GetForcePlayCard()), Errors::NoErrors);
    EXPECT_EQ(g.EndGatta(), Errors::RoundNotEnded);  // after the opening card
    EXPECT_EQ(g.gameState(), GameStates::Playing);
    // The opening card went through PlayCard directly, so the turn is passed on by hand here. The
    // three cards that follow use the test kit's Play, which reports RoundNotEnded until the
    // fourth card completes the trick.
    g.GoToNextActivePlayer();
    for (int i = 0; i < 2; ++i) ASSERT_EQ(t.Play(*g.GetForcePlayCard()), Errors::RoundNotEnded);
    ASSERT_EQ(t.Play(*g.GetForcePlayCard()), Errors::NoErrors);
    LegacyPlayer* taker = g.currentEat().GetEatingPlayer();
    EXPECT_EQ(g.playersEats[g.IndexOf(taker)].size(), 1u);
    // The Eats contract runs through all thirteen tricks, so one taken trick does not end the
    // stage.
    EXPECT_EQ(g.EndPlayingStage(), Errors::StageNotOver);
    ASSERT_EQ(g.NewGatta(), Errors::NoErrors);
    // From the second trick on, the taker leads instead of the king. Opening the new trick also
    // moves the finished one to lastEat.
    EXPECT_EQ(g.playerRoundStarter, taker);
    EXPECT_EQ(g.lastEat().cards.size(), 4u);
    EXPECT_EQ(g.trickIndex(), 1);
    EXPECT_TRUE(g.AreEatsLeft());
}

TEST(Game_TrixPlayTest, EndOfThePlayPerContract) {
    struct Case {
        const char* what;
        std::vector<Domains> domains;
        int king;
        int expectedTricks;
    };
    // Every seat holds one suit, so the leader takes each trick and keeps the lead. In the Queens
    // row seat 0 leads the king of hearts and then two to queen, so its queen falls in trick 12.
    // The other queens sit at index 10 and are already gone by trick 11. Diamonds fall one per
    // trick, which makes 13.
    const Case cases[] = {
        {"King: the trick holding the king of hearts, even the first", {D::King}, 0, 1},
        {"Eats with King: all thirteen tricks", {D::Eats, D::King}, 0, 13},
        {"Queens: when the fourth queen falls", {D::Queens}, 0, 12},
        {"Diamonds: all thirteen diamonds", {D::Diamonds}, 2, 13},
        {"Queens and Diamonds: all queens and all diamonds", {D::Queens, D::Diamonds}, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeatedGame t;
        Game_Trix& g = t.game;
        DealBySuit(t, c.king);
        t.Choose(c.domains);
        ASSERT_EQ(g.StartPlayingStage(), Errors::NoErrors);
        ASSERT_EQ(g.NewGatta(), Errors::NoErrors);
        int tricks = 0;
        // The limit lies above the 52 cards of a deal, so a stage that does not end shows up as a
        // wrong trick count, not as an endless loop.
        for (int guard = 0; guard < 60; ++guard) {
            Errors step = t.Play(*g.GetForcePlayCard());
            if (step == Errors::RoundNotEnded) continue;
            ASSERT_EQ(step, Errors::NoErrors);
            ++tricks;
            // Asked after every complete trick, because the contract decides when play stops: King
            // alone ends after one trick, while Eats with King needs thirteen.
            if (g.EndPlayingStage() == Errors::NoErrors) break;
            ASSERT_EQ(g.NewGatta(), Errors::NoErrors);
        }
        EXPECT_EQ(tricks, c.expectedTricks);
        EXPECT_EQ(g.gameState(), GameStates::Idle);
        EXPECT_EQ(g.previusGameState(), GameStates::Playing);
        EXPECT_EQ(g.deck.cards.size(), 52u);  // taken tricks and unplayed hands back in the deck
        EXPECT_FALSE(g.AreEatsLeft());
    }
}

TEST(Game_TrixPlayTest, DiamondsBreakInEveryContract) {
    SeatedGame t;
    Game_Trix& g = t.game;
    DealBySuit(t, 2);
    t.Choose({D::Eats});
    ASSERT_EQ(g.StartPlayingStage(), Errors::NoErrors);
    ASSERT_EQ(g.NewGatta(), Errors::NoErrors);
    EXPECT_FALSE(g.areDiamondsBroken);
    // Seat 2 is the king and holds only diamonds, so leading one is legal before the suit is
    // broken. The count and the flag follow it although the contract is Eats.
    ASSERT_EQ(t.Play(C("2D")), Errors::RoundNotEnded);
    EXPECT_TRUE(g.areDiamondsBroken);
    EXPECT_EQ(g.numDiamond, 1);
}

TEST(Game_TrixPlayTest, TrixLayout) {
    struct Case {
        const char* what;
        bool finishOnJack;
        std::vector<std::pair<ScoreDetails, int32_t>> places;  // seats 0 to 3
    };
    // The jack finish changes only the first place, from -200 to -400, but every place is then
    // stored under its jack key.
    const Case cases[] = {
        {"the first finisher ends on a jack",
         true,
         {{K::Trix1stJack, -400}, {K::Trix2ndJack, -150}, {K::Trix3rdJack, -100}, {K::Trix4thJack, -50}}},
        {"jack finish off",
         false,
         {{K::Trix1st, -200}, {K::Trix2nd, -150}, {K::Trix3rd, -100}, {K::Trix4th, -50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrixOptions o;
        o.isFinishOnJackEnabled = c.finishOnJack;
        SeatedGame t(o);
        Game_Trix& g = t.game;
        ASSERT_EQ(g.DealCards(), Errors::NoErrors);
        // Short hands let three seats run out within six cards and leave the fourth with two.
        t.SetHands({Cards({"JH"}), Cards({"QH", "JC"}), Cards({"TH", "KH"}), Cards({"JS", "9H", "AC"})});
        g.kingdom.King = &t.Seat(0);
        t.Choose({D::Trix});
        EXPECT_EQ(g.NewPile(), Errors::StageInvalid);
        ASSERT_EQ(g.StartPlayingStage(), Errors::NoErrors);
        // Trix has no tricks, so opening one is refused even though the stage is right.
        EXPECT_EQ(g.NewGatta(), Errors::InvalidInCurrentDomain);
        ASSERT_EQ(g.NewPile(), Errors::NoErrors);
        EXPECT_EQ(g.gameState(), GameStates::Playing);
        EXPECT_EQ(g.playerActive, &t.Seat(0));
        EXPECT_EQ(g.EndGatta(), Errors::InvalidInCurrentDomain);

        // Seat by seat: the first playable card, or a pass.
        const std::vector<std::pair<int, const char*>> moves = {{0, "JH"}, {1, "QH"}, {2, "TH"},
                                                                {3, "JS"}, {1, "JC"}, {2, "KH"}};
        // Seat 0 is out after the jack of hearts and is skipped in the second round. At its turn
        // seat 3 could lay the jack of spades or, next to the ten, the nine of hearts; the jack
        // comes first in its hand.
        for (const auto& [seat, card] : moves) {
            // The turn is set by hand, so the sequence does not depend on how the game passes it
            // on.
            g.playerActive = &t.Seat(seat);
            ASSERT_EQ(g.GetForcePlayCard(), C(card));
            ASSERT_EQ(g.PlayCard(C(card)), Errors::NoErrors);
            // Play ends only with the king of hearts, when the third seat runs out. The card is
            // wrapped in a string because comparing two const char pointers would compare
            // addresses.
            if (seat != 2 || std::string(card) != "KH") {
                EXPECT_EQ(g.EndPlayingStage(), Errors::StageNotOver);
            }
        }
        // The row is kept in rank order although the cards were laid as jack, queen, ten, king.
        EXPECT_EQ(g.currentPile->hearts, Cards({"TH", "JH", "QH", "KH"}));
        EXPECT_EQ(g.currentPile->isEndOnJack(), c.finishOnJack);
        // Three seats have finished: the fourth is last though he still holds cards.
        ASSERT_EQ(g.EndPlayingStage(), Errors::NoErrors);
        // The nine of hearts and the ace of clubs remain with the last seat.
        EXPECT_EQ(t.Seat(3).GetActualCardCount(), 2);
        EXPECT_EQ(g.currentPile->playerResults,
                  (std::vector<TrixPlayerResult>{TrixPlayerResult::First, TrixPlayerResult::Second,
                                                 TrixPlayerResult::Third, TrixPlayerResult::Last}));
        EXPECT_TRUE(g.IsPlayingStageEnded());  // asking again does not reopen or rescore the layout
        int32_t sum = 0;
        for (int i = 0; i < 4; ++i) {
            const ScoreDetailMap& last = *t.Seat(i).scores.GetLastScoreDetails();
            // at() throws for a missing key, so this also checks that the place was stored under
            // the expected jack or plain name.
            EXPECT_EQ(last.at(c.places[static_cast<size_t>(i)].first),
                      c.places[static_cast<size_t>(i)].second);
            EXPECT_EQ(t.Seat(i).roundScore(), c.places[static_cast<size_t>(i)].second);
            sum += t.Seat(i).roundScore();
        }
        // 400 + 150 + 100 + 50 gives 700 with the jack finish, and 200 in place of 400 gives 500
        // without it.
        EXPECT_EQ(sum, c.finishOnJack ? -700 : -500);
        EXPECT_EQ(g.deck.cards.size(), 52u);
    }
}

}  // namespace
}  // namespace oudiro
