#pragma once

// Small helpers shared by the rules tests: cards by short name, a seated game, and a loop that
// plays deals the way the driver chains the rules (first playable card, passes in Trix).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "trix/rules/Game_Trix.h"
#include "trix/rules/StubController.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro::testkit {

// "QS" is the queen of spades, "TD" the ten of diamonds, "2C" the two of clubs.
inline Card C(const std::string& s) {
    const std::string ranks = "23456789TJQKA";
    const std::string suits = "HSDC";
    auto r = ranks.find(s.at(0));
    auto u = suits.find(s.at(1));
    if (s.size() != 2 || r == std::string::npos || u == std::string::npos)
        throw std::invalid_argument("card " + s);
    return Card(static_cast<CardRank>(r), static_cast<CardSuit>(u));
}

inline std::vector<Card> Cards(std::initializer_list<const char*> names) {
    std::vector<Card> out;
    for (const char* n : names) out.push_back(C(n));
    return out;
}

// A game with four seats without computer players, set up and parked in Idle.
struct SeatedGame {
    Game_Trix game;

    explicit SeatedGame(const TrixOptions& options = TrixOptions(), int32_t seed = 0) : game(options, seed) {
        for (int i = 0; i < 4; ++i)
            if (game.AddLegacyAIPlayer("", PlayerType::Computer) != Errors::NoErrors)
                throw std::logic_error("setup failed");
        if (game.EndSetupStage() != Errors::NoErrors) throw std::logic_error("setup failed");
    }

    TrixPlayer& Seat(int i) { return *game.players().at(static_cast<size_t>(i)); }

    // Replaces every hand (all cards unplayed).
    void SetHands(const std::array<std::vector<Card>, 4>& hands) {
        for (int i = 0; i < 4; ++i) Seat(i).SetCardsInHand(hands[static_cast<size_t>(i)]);
    }

    // After a deal: the king chooses these contracts and the choice ends.
    void Choose(const std::vector<Domains>& domains) {
        ASSERT_EQ(game.StartDomainSelectionRound(), Errors::NoErrors);
        DomainSelector selector = game.GetDomainSelector();
        for (Domains d : domains) selector.selectedDomains.push_back(d);
        ASSERT_EQ(game.SetDomainsInternally(selector), Errors::NoErrors);
        ASSERT_EQ(game.EndDomainSelectionRound(), Errors::NoErrors);
    }

    // Plays the active seat's card and closes the trick step the way the driver does.
    Errors Play(const Card& card) {
        Errors played = game.PlayCard(card);
        if (played != Errors::NoErrors) return played;
        Errors ended = game.EndGatta();
        if (ended == Errors::RoundNotEnded) game.GoToNextActivePlayer();
        return ended;
    }
};

// Gives the seat the have-flag of the card a declaration names, as if it had been dealt to him
// (the rules refuse a declaration of a card the seat did not hold).
inline void MarkHeld(TrixPlayer& p, Declares type) {
    switch (type) {
        case Declares::NormalSQ:
        case Declares::SuperSQ:
            p.haveSQ = true;
            break;
        case Declares::NormalHQ:
        case Declares::SuperHQ:
            p.haveHQ = true;
            break;
        case Declares::NormalCQ:
        case Declares::SuperCQ:
            p.haveCQ = true;
            break;
        case Declares::NormalDQ:
        case Declares::SuperDQ:
            p.haveDQ = true;
            break;
        case Declares::NormalK:
        case Declares::SuperK:
            p.haveK = true;
            break;
        default:
            break;
    }
}

// How the seats declare in PlayDeal.
enum class DeclarePolicy { Nothing, EveryHeldCard };

inline std::vector<Declares> HeldDeclarations(const TrixPlayer& p, const std::vector<Domains>& domains) {
    std::vector<Declares> out;
    auto has = [&](Domains d) { return std::find(domains.begin(), domains.end(), d) != domains.end(); };
    if (has(Domains::King) && p.haveK) out.push_back(Declares::NormalK);
    if (has(Domains::Queens)) {
        if (p.haveHQ) out.push_back(Declares::NormalHQ);
        if (p.haveSQ) out.push_back(Declares::NormalSQ);
        if (p.haveCQ) out.push_back(Declares::NormalCQ);
        if (p.haveDQ) out.push_back(Declares::NormalDQ);
    }
    return out;
}

// One whole deal through the rules: deal, first selectable contract, declarations, the play with
// first playable cards (Trix seats without a card pass), the end of the play. Returns the contracts.
inline std::vector<Domains> PlayDeal(Game_Trix& game, DeclarePolicy policy) {
    std::vector<Domains> chosen;
    EXPECT_EQ(game.DealCards(), Errors::NoErrors);
    EXPECT_EQ(game.StartDomainSelectionRound(), Errors::NoErrors);
    DomainSelector selector = game.GetDomainSelector();
    StubController::ChooseDomains(selector, game.options);
    chosen = selector.selectedDomains;
    EXPECT_EQ(game.SetDomainsInternally(selector), Errors::NoErrors);
    EXPECT_EQ(game.EndDomainSelectionRound(), Errors::NoErrors);

    if (game.options.isDeclaringEnabled && !game.isTrixGame()) {
        EXPECT_EQ(game.StartDeclaringRound(), Errors::NoErrors);
        for (TrixPlayer* p : game.players()) {
            DeclareParams dp(p, game.kingdom.currentDomains);
            if (policy == DeclarePolicy::EveryHeldCard) {
                for (Declares d : HeldDeclarations(*p, game.kingdom.currentDomains)) {
                    EXPECT_EQ(dp.AddDeclare(d), Errors::NoErrors);
                }
            }
            EXPECT_EQ(game.Declare(dp), Errors::NoErrors);
        }
        EXPECT_EQ(game.EndDeclaringRound(), Errors::NoErrors);
    }

    EXPECT_EQ(game.StartPlayingStage(), Errors::NoErrors);
    int guard = 0;
    if (game.isTrixGame()) {
        EXPECT_EQ(game.NewPile(), Errors::NoErrors);
        while (game.PlayableCards(*game.ActiveTrixPlayer()).empty() && ++guard < 8)
            game.GoToNextActivePlayer();
        while (++guard < 400) {
            TrixPlayer* active = game.ActiveTrixPlayer();
            std::optional<Card> card = game.GetForcePlayCard();
            if (card) {
                EXPECT_EQ(game.PlayCard(card), Errors::NoErrors);
                Errors end = game.EndPlayingStage();
                if (end == Errors::NoErrors) break;
                EXPECT_EQ(end, Errors::StageNotOver);
            }
            // The next seat still holding cards (a pass simply moves on).
            do {
                game.GoToNextActivePlayer();
            } while (game.ActiveTrixPlayer()->GetActualCardCount() == 0 && game.ActiveTrixPlayer() != active);
        }
    } else {
        EXPECT_EQ(game.NewGatta(), Errors::NoErrors);
        while (++guard < 400) {
            Errors step = game.PlayCard(game.GetForcePlayCard());
            EXPECT_EQ(step, Errors::NoErrors);
            step = game.EndGatta();
            if (step == Errors::RoundNotEnded) {
                game.GoToNextActivePlayer();
                continue;
            }
            EXPECT_EQ(step, Errors::NoErrors);
            Errors end = game.EndPlayingStage();
            if (end == Errors::NoErrors) break;
            EXPECT_EQ(end, Errors::StageNotOver);
            EXPECT_EQ(game.NewGatta(), Errors::NoErrors);
        }
    }
    EXPECT_LT(guard, 400) << "the deal did not end";
    EXPECT_EQ(game.gameState(), GameStates::Idle);
    EXPECT_EQ(game.previusGameState(), GameStates::Playing);
    return chosen;
}

}  // namespace oudiro::testkit
