/*
 * Plays whole games through the real rules, with the legacy player choosing contracts,
 * declarations and cards for all four seats. PlayWholeGame takes each deal through the stages in
 * the order the rules expect, checks the result of each step and writes the moves into a trace.
 * One test compares the traces of two runs with equal options and seed. The other uses the
 * callback before each card to compare two ways of answering the same trick turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "LegacyTestKit.h"
#include "trix/rules/DomainSelector.h"

namespace oudiro {
namespace {

using legacytest::Name;

// Called before each card with the seat to play and its playable cards.
using CardTurnCheck =
    std::function<void(TrixAIController&, const TrixPlayer&, const Game_Trix&, const CardBundle&)>;

// Plays a whole game through the rules with the legacy player answering every question for every
// seat, checking that the rules accept each answer. Returns a trace of all moves.
std::string PlayWholeGame(const TrixOptions& options, int32_t seed, const CardTurnCheck& check = {}) {
    Game_Trix game(options, seed);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game.AddLegacyAIPlayer("", PlayerType::Computer), Errors::NoErrors);
    EXPECT_EQ(game.EndSetupStage(), Errors::NoErrors);
    TrixAIController ai(game.players());
    std::string trace;
    int deals = 0;
    // The cap on deals keeps a game that never finishes from hanging the test; the check after the
    // loop then fails.
    while (!game.AreAllKingdomsOver() && ++deals <= 40) {
        EXPECT_EQ(game.DealCards(), Errors::NoErrors);
        EXPECT_EQ(game.StartDomainSelectionRound(), Errors::NoErrors);
        DomainSelector selector = game.GetDomainSelector();
        TrixPlayer* king = game.AsTrixPlayer(game.kingdom.King);
        ai.getAIDomain(selector, *king, game.options);
        // The contracts go into the trace before the rules judge them, so a refusal prints the
        // selection that caused it.
        for (Domains d : selector.selectedDomains) trace += std::string(ToString(d)) + " ";
        EXPECT_EQ(game.SetDomainsInternally(selector), Errors::NoErrors) << trace;
        EXPECT_EQ(game.EndDomainSelectionRound(), Errors::NoErrors);

        // Trix deals skip the declaring round. In the others each seat must answer, and a Nothing
        // is still passed to the rules but left out of the trace.
        if (game.options.isDeclaringEnabled && !game.isTrixGame()) {
            EXPECT_EQ(game.StartDeclaringRound(), Errors::NoErrors);
            for (TrixPlayer* p : game.players()) {
                DeclareParams dp = ai.getAIDeclare(*p, game.options, game);
                for (const DeclarePair& d : dp.declares)
                    if (d.declare != Declares::Nothing) trace += std::string(ToString(d.declare)) + " ";
                EXPECT_EQ(game.Declare(dp), Errors::NoErrors);
            }
            EXPECT_EQ(game.EndDeclaringRound(), Errors::NoErrors);
        }

        EXPECT_EQ(game.StartPlayingStage(), Errors::NoErrors);
        // Plays one turn for the active seat, or returns false when that seat has no playable
        // card. The callback comes first, so it sees the position before the card leaves the hand.
        auto play = [&]() {
            TrixPlayer* active = game.ActiveTrixPlayer();
            const CardBundle playable = game.PlayableCards(*active);
            if (playable.empty()) return false;
            if (check) check(ai, *active, game, playable);
            const Card card = ai.getAICard(*active, game);
            EXPECT_NE(std::find(playable.begin(), playable.end(), card), playable.end()) << Name(card);
            trace += Name(card) + " ";
            EXPECT_EQ(game.PlayCard(card), Errors::NoErrors);
            return true;
        };
        // Counts turns in this deal. A normal end breaks out with the count below 400, while
        // running out leaves it at exactly 400, which the check after the loops reports.
        int guard = 0;
        if (game.isTrixGame()) {
            EXPECT_EQ(game.NewPile(), Errors::NoErrors);
            while (++guard < 400) {
                TrixPlayer* active = game.ActiveTrixPlayer();
                // The end of the deal is asked for only after a card was laid; a seat that must
                // pass just hands the turn on.
                if (play() && game.EndPlayingStage() == Errors::NoErrors) break;
                // Moves on at least once, then skips seats that have run out of cards. Stopping at
                // the seat that just played keeps this from circling forever when nobody else
                // holds a card.
                do {
                    game.GoToNextActivePlayer();
                } while (game.ActiveTrixPlayer()->GetActualCardCount() == 0 &&
                         game.ActiveTrixPlayer() != active);
            }
        } else {
            EXPECT_EQ(game.NewGatta(), Errors::NoErrors);
            while (++guard < 400) {
                // Unlike in Trix, passing is not possible in a trick, so a seat without a playable
                // card is a failure.
                EXPECT_TRUE(play());
                const Errors step = game.EndGatta();
                // The trick still lacks cards, so the next seat plays to it.
                if (step == Errors::RoundNotEnded) {
                    game.GoToNextActivePlayer();
                    continue;
                }
                EXPECT_EQ(step, Errors::NoErrors);
                // A finished trick either ends the deal or is followed by a new one, which must be
                // opened before the next card.
                if (game.EndPlayingStage() == Errors::NoErrors) break;
                EXPECT_EQ(game.NewGatta(), Errors::NoErrors);
            }
        }
        EXPECT_LT(guard, 400) << "the deal did not end";
        trace += "| ";
    }
    EXPECT_TRUE(game.AreAllKingdomsOver());
    return trace;
}

TEST(LegacyWholeGameTest, EveryAnswerIsAcceptedAndTheSameSeedPlaysTheSameGame) {
    struct Style {
        const char* name;
        bool complex;
        bool forceComplex;
        bool declaring;
    };
    const Style styles[] = {
        {"classic", false, false, true},
        {"complex", true, false, true},
        {"forced complex", true, true, true},
        {"no declaring", true, false, false},
    };
    for (const Style& s : styles) {
        TrixOptions options;
        options.isComplexEnabled = s.complex;
        options.isForceComplexEnabled = s.forceComplex;
        options.isDeclaringEnabled = s.declaring;
        for (int32_t seed : {1, 2, 3, 77}) {
            SCOPED_TRACE(std::string(s.name) + " seed " + std::to_string(seed));
            const std::string first = PlayWholeGame(options, seed);
            // The second run builds a new game and controller, so any choice that depends on more
            // than options and seed would show up as a different trace.
            EXPECT_EQ(PlayWholeGame(options, seed), first);
        }
    }
}

// A trick turn is answered from the hands read as card bits; the card-by-card form must agree in
// every position whole games reach.
TEST(LegacyWholeGameTest, TrickTurnsFromCardBitsAnswerAsTheCardByCardForm) {
    for (const bool complex : {false, true}) {
        TrixOptions options;
        options.isComplexEnabled = complex;
        for (int32_t seed : {1, 2, 3, 77}) {
            SCOPED_TRACE(std::string(complex ? "complex" : "classic") + " seed " + std::to_string(seed));
            int turns = 0;
            PlayWholeGame(options, seed,
                          [&](TrixAIController& ai, const TrixPlayer& seat, const Game_Trix& game,
                              const CardBundle& playable) {
                              // Trix turns follow other rules, and with a single playable card
                              // there is no choice to compare.
                              if (game.isTrixGame() || playable.size() < 2) return;
                              ++turns;
                              // When the card-by-card form returns no card, the first playable one
                              // stands for its answer.
                              EXPECT_EQ(Name(ai.getAICard(seat, game)),
                                        Name(ai.getNonTrixCard(seat, game).value_or(playable.front())));
                          });
            // Without this the test would also pass if the comparison were hardly ever reached.
            EXPECT_GT(turns, 100);
        }
    }
}

}  // namespace
}  // namespace oudiro
