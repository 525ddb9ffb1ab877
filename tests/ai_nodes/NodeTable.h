#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/AiController.h"
#include "ai/CardConversion.h"
#include "ai/MiniObjective.h"
#include "ai/Round.h"
#include "ai/assets/RuleAssetBuilder.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "trix/rules/Game_Trix.h"
#include "trix/rules/TrixPlayer.h"

// A small table for the rule nodes' tests: four seats in a rules game without a driver, and a
// detached computer player for seat 0 whose round and memory see the cards the test plays.
// Cards are written short: rank 2-9, T, J, Q, K, A, then suit S, D, C, H ("QS", "TH").
namespace oudiro::nodetest {

// Four spades and three cards of every other suit: no suit of two cards or fewer.
inline constexpr const char* Even = "2S 3S 4S 5S 2D 3D 4D 2C 3C 4C 2H 3H 4H";

inline Card ParseCard(const std::string& text) {
    static const std::string ranks = "23456789TJQKA";
    const size_t rank = text.size() == 2 ? ranks.find(text[0]) : std::string::npos;
    if (rank == std::string::npos) throw std::invalid_argument("bad card " + text);
    switch (text[1]) {
        case 'S':
            return Card(static_cast<CardRank>(rank), CardSuit::Spades);
        case 'D':
            return Card(static_cast<CardRank>(rank), CardSuit::Diamonds);
        case 'C':
            return Card(static_cast<CardRank>(rank), CardSuit::Clubs);
        case 'H':
            return Card(static_cast<CardRank>(rank), CardSuit::Hearts);
        default:
            throw std::invalid_argument("bad card " + text);
    }
}

inline std::vector<Card> ParseCards(const std::string& text) {
    std::vector<Card> cards;
    std::istringstream in(text);
    for (std::string word; in >> word;) cards.push_back(ParseCard(word));
    return cards;
}

inline Ai::CardPtr AiCard(const std::string& text) {
    return Ai::CardConversion::Convert(ParseCard(text));
}
inline Ai::Deck AiDeck(const std::string& text) {
    return Ai::Deck(Ai::CardConversion::Convert(ParseCards(text)));
}

inline std::string Short(const Ai::Card& card) {
    static const char* const ranks = "??23456789TJQKA";
    static const char* const suits = "?SDCH";
    return {ranks[static_cast<int>(card.value)], suits[static_cast<int>(card.suit)]};
}

// "2S=10 9S=24 KS=0": every card of the deck with its chance, in the deck's order.
inline std::string Chances(const Ai::Deck& deck) {
    std::string text;
    for (const Ai::CardPtr& card : deck.cards)
        text += (text.empty() ? "" : " ") + Short(*card) + "=" + std::to_string(card->chance);
    return text;
}

// One node of the default registry from its authored form, as the loader builds it.
template <class Base>
std::shared_ptr<const Base> Node(const std::string& json) {
    RuleAssetBuilder builder(RuleAssetRegistry::Default(), "test", nullptr);
    auto node = std::dynamic_pointer_cast<const Base>(builder.BuildNode(RuleJson::parse(json)));
    if (!node) throw std::invalid_argument("not a node of the expected kind: " + json);
    return node;
}

struct NodeTable {
    Game_Trix game{TrixOptions(), 1};
    Round round;
    std::unique_ptr<AiController> ai;

    // `team`: seat 2 is seat 0's partner.
    explicit NodeTable(bool team = false) {
        for (int i = 0; i < 4; ++i)
            if (game.AddPlayer(TrixPlayer::CreatePlayer("", PlayerType::Computer)) != Errors::NoErrors)
                throw std::logic_error("setup failed");
        if (game.EndSetupStage() != Errors::NoErrors) throw std::logic_error("setup failed");
        ai = std::make_unique<AiController>(Seat(0), nullptr, 100, &round);
        ai->memory.SetPlayers(game.players());
        if (team) {
            ai->teammateEnabled = true;
            ai->teammate = Seat(2);
            ai->memory.SetTeammate(Seat(2));
        }
        Contracts({Domains::Eats});
    }

    TrixPlayer* Seat(int i) const { return game.players().at(static_cast<size_t>(i)); }

    // Seat 0's dealt hand; the controller sees the deal (both hands, a fresh memory).
    void Deal(const std::string& hand) {
        const std::vector<Card> cards = ParseCards(hand);
        Seat(0)->initCardsInHand(static_cast<int>(cards.size()));
        Seat(0)->AddToCardsInHand(cards);
        ai->OnStartDealing(Seat(0));
    }

    void Contracts(const std::vector<Domains>& domains) {
        round.OnPlayerDidSelectDomains(Seat(0), domains, PlaySource::AIPlayer);
        ai->OnPlayerDidSelectDomain(Seat(0), domains, PlaySource::AIPlayer);
    }

    // A card played to the current trick, seen by the driver's trick, the round and the memory.
    void Play(int seat, const std::string& card) {
        const Card played = ParseCard(card);
        game.currentEat().AddCardToEat(played, Seat(seat));
        round.OnPlayerDidPlay(Seat(seat), played, PlaySource::AIPlayer);
        ai->OnPlayerDidPlay(Seat(seat), played, PlaySource::AIPlayer);
    }
    // The cards of `trick` played by seats 1, 2, 3 in turn, so seat 0 plays next.
    void Trick(const std::string& trick) { PlayFrom(1, trick); }
    // A whole earlier trick, led by seat `leader`, then closed.
    void PastTrick(int leader, const std::string& trick) {
        PlayFrom(leader, trick);
        EndTrick();
    }
    void PlayFrom(int seat, const std::string& cards) {
        std::istringstream in(cards);
        for (std::string card; in >> card; seat = (seat + 1) % 4) Play(seat, card);
    }
    void EndTrick() {
        round.OnGattaDidEnd(game.currentEat());
        game.currentEat().Dispose();
    }
    void Declared(int seat, const std::string& card) { ai->memory.OnCardDeclared(Seat(seat), AiCard(card)); }
};

// The situation of one row of a rule table.
struct Situation {
    const char* hand = "";
    // Cards of the current trick, by seats 1, 2, 3.
    const char* trick = "";
    int32_t trickNumber = 1;
    std::vector<Domains> contracts = {Domains::Eats};
    bool team = false;
    std::function<void(NodeTable&)> more = nullptr;
};

// A table set to the situation: contracts, deal, the extra steps, the trick number, the trick.
inline std::unique_ptr<NodeTable> SetUp(const Situation& s) {
    auto table = std::make_unique<NodeTable>(s.team);
    table->Contracts(s.contracts);
    table->Deal(s.hand);
    if (s.more) s.more(*table);
    table->round.roundNumber = s.trickNumber;
    table->Trick(s.trick);
    return table;
}

// One row of a card-rule table: the node, the situation, the candidates and their chances after.
struct CardRuleCase {
    const char* node;
    Situation situation;
    const char* candidates;
    const char* expected;
};

inline std::string Describe(const CardRuleCase& c) {
    return std::string(c.node) + "\n  hand [" + c.situation.hand + "] trick [" + c.situation.trick +
           "] trick number " + std::to_string(c.situation.trickNumber);
}

// The candidates' chances after the rule ran in the situation.
inline std::string ChancesAfter(const CardRuleCase& c, const char* trick) {
    Situation s = c.situation;
    s.trick = trick;
    auto table = SetUp(s);
    Ai::Deck cards = AiDeck(c.candidates);
    Node<MiniObjective>(c.node)->ModifyChances(*table->ai, cards);
    return Chances(cards);
}

}  // namespace oudiro::nodetest
