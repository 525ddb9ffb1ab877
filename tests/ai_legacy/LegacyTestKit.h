#pragma once

// A seated game whose hands, contracts, trick and layout a test sets by hand, for asking the
// legacy computer player about one exact position.

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai_legacy/TrixAIController.h"
#include "trix/rules/Game_Trix.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

// The rules' declared flags, set directly where a test needs them without a declaring round.
class Game_TrixTestPeer {
public:
    static void SetKDeclared(Game_Trix& game, bool value) { game.kDeclared = value; }
    static void SetSQDeclared(Game_Trix& game, bool value) { game.sqDeclared = value; }
};

}  // namespace oudiro

namespace oudiro::legacytest {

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

// Space-separated short names: "AH 3H 9S".
inline std::vector<Card> Cards(const std::string& names) {
    std::vector<Card> out;
    for (size_t i = 0; i < names.size();) {
        if (names[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(C(names.substr(i, 2)));
        i += 2;
    }
    return out;
}

inline std::string Name(const Card& c) {
    return std::string(1, "23456789TJQKA"[static_cast<int>(c.Rank)]) + "HSDC"[static_cast<int>(c.Suit)];
}

inline std::string Names(const std::vector<Card>& cards) {
    std::string out;
    for (const Card& c : cards) out += (out.empty() ? "" : " ") + Name(c);
    return out;
}

struct Table {
    Game_Trix game;
    TrixAIController ai;

    explicit Table(const TrixOptions& options = TrixOptions()) : game(options, 1), ai(game.players()) {
        for (int i = 0; i < 4; ++i)
            if (game.AddLegacyAIPlayer("", PlayerType::Computer) != Errors::NoErrors)
                throw std::logic_error("setup failed");
        if (game.EndSetupStage() != Errors::NoErrors) throw std::logic_error("setup failed");
    }

    TrixPlayer& Seat(int i) { return *game.players().at(static_cast<size_t>(i)); }

    // Every hand unplayed; the held-card flags follow the hands.
    void Hands(const std::array<std::string, 4>& hands) {
        for (int i = 0; i < 4; ++i) {
            Seat(i).SetCardsInHand(Cards(hands[static_cast<size_t>(i)]));
            Seat(i).ResetVars();
            Seat(i).checkForQsAndK();
        }
    }

    void Contracts(const std::vector<Domains>& domains) { game.kingdom.UpdateDomains(domains); }

    // Cards already in the trick, led by `leader`; the seat after the last is to play.
    void Trick(int leader, const std::string& cards) {
        int seat = leader;
        for (const Card& c : Cards(cards)) {
            game.currentEat().AddCardToEat(c, &Seat(seat));
            seat = (seat + 1) % 4;
        }
    }

    // Opens the Trix layout with these cards already laid.
    void Layout(const std::string& cards) {
        game.currentPile.emplace(4, game.options.isFinishOnJackEnabled);
        for (const Card& c : Cards(cards)) game.currentPile->addCard(&Seat(0), c, false);
    }

    std::string Play(int seat) { return Name(ai.getAICard(Seat(seat), game)); }
};

}  // namespace oudiro::legacytest
