#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ai/AiController.h"
#include "ai/Condition.h"
#include "ai/DeclareManager.h"
#include "ai/DeclareSelector.h"
#include "ai/DomainManager.h"
#include "ai/MiniDomain.h"
#include "ai/MiniObjective.h"
#include "ai/ObjectiveManager.h"
#include "ai/Round.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "trix/rules/Game_Trix.h"
#include "trix/rules/TrixPlayer.h"

// Small rule nodes and fixtures for the pipeline's tests; the real node library is tested on its own.
namespace oudiro::testkit {

// Adds a fixed amount to the contract being scored.
class AddChance : public MiniDomain {
public:
    int32_t amount = 0;
    void ModifyChance(AiController&, Ai::Deck&, DomainChance& chance) const override {
        chance.Chance = Ai::WrapAdd(chance.Chance, amount);
    }
};

// Adds to one card's chance.
class BoostCard : public MiniObjective {
public:
    Ai::CardPtr card;
    int32_t amount = 0;
    void ModifyChances(AiController&, Ai::Deck& cards) const override {
        cards.ModifyCardChance(*card, amount);
    }
};

// Counts its calls (the nodes are const; the counter is shared).
class CountCalls : public MiniObjective {
public:
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    void ModifyChances(AiController&, Ai::Deck&) const override { ++*calls; }
};

class FixedDeclare : public DeclareSelector {
public:
    std::vector<Ai::DeclareOption> options;
    std::vector<Ai::DeclareOption> GetDeclare(AiController&) const override { return options; }
};

class Always : public Condition {
public:
    bool Value = true;
    bool TestCondition(AiController&, Ai::Deck&) const override { return Value; }
};

// A node that counts a suit, to check the RealSuit rule.
class CountSuit : public Condition {
public:
    Ai::Suit suit = Ai::Suit::None;
    std::vector<Ai::Suit> suits;
    bool TestCondition(AiController&, Ai::Deck& deck) const override { return deck.SuitCardsCount(suit) > 0; }
};

// A combinator, to check references and sharing.
class Branch : public MiniDomain {
public:
    ConditionPtr condition;
    std::vector<MiniDomainPtr> trueValue;
    void ModifyChance(AiController& ai, Ai::Deck& deck, DomainChance& chance) const override {
        if (condition->TestCondition(ai, deck))
            for (const MiniDomainPtr& rule : trueValue) rule->ModifyChance(ai, deck, chance);
    }
};

// The core asset classes and the test nodes above.
inline RuleAssetRegistry TestRegistry() {
    RuleAssetRegistry r;
    RegisterCoreRuleAssets(r);
    r.Register<AddChance>("AddChance").Field("amount", &AddChance::amount);
    r.Register<BoostCard>("BoostCard").Field("card", &BoostCard::card).Field("amount", &BoostCard::amount);
    r.Register<FixedDeclare>("FixedDeclare").Field("options", &FixedDeclare::options);
    r.Register<Always>("Always").Field("Value", &Always::Value);
    r.Register<CountSuit>("CountSuit")
        .Field("suit", &CountSuit::suit, FieldRule::RealSuit)
        .Field("suits", &CountSuit::suits, FieldRule::RealSuit);
    r.Register<Branch>("Branch")
        .Field("condition", &Branch::condition)
        .Field("trueValue", &Branch::trueValue);
    return r;
}

// Hand-made managers: every contract present, empty rules unless the test adds some.
struct Managers {
    std::map<Ai::DomainType, std::shared_ptr<Ai::DomainSelector>> selectors;
    std::map<Ai::DomainType, std::shared_ptr<Objective>> objectives;
    std::map<Ai::DomainType, std::shared_ptr<FixedDeclare>> declares;
    DomainManager domainManager;
    ObjectiveManager objectiveManager;
    DeclareManager declareManager;

    Managers() {
        for (Ai::DomainType d : Ai::AllDomainTypes) {
            selectors[d] = std::make_shared<Ai::DomainSelector>();
            objectives[d] = std::make_shared<Objective>();
            declares[d] = std::make_shared<FixedDeclare>();
            domainManager.dictionary.insert(d, selectors[d]);
            objectiveManager.objectives.insert(d, objectives[d]);
            declareManager.dictionary.insert(d, declares[d]);
        }
    }
    void AddChanceRule(Ai::DomainType d, int32_t amount) {
        auto rule = std::make_shared<AddChance>();
        rule->amount = amount;
        selectors[d]->miniDomains.push_back(rule);
    }
    AiSettings Settings() const { return {&domainManager, &objectiveManager, &declareManager}; }
};

// Four plain seats in a rules game (no driver), and one detached controller for seat 0.
struct Table {
    Game_Trix game{TrixOptions(), 1};
    Round round;
    std::unique_ptr<AiController> ai;

    explicit Table(const Managers& managers, TrixOptions options = TrixOptions()) : game(options, 1) {
        for (int i = 0; i < 4; ++i)
            if (game.AddPlayer(TrixPlayer::CreatePlayer("", PlayerType::Computer)) != Errors::NoErrors)
                throw std::logic_error("setup failed");
        if (game.EndSetupStage() != Errors::NoErrors) throw std::logic_error("setup failed");
        ai = std::make_unique<AiController>(game.players()[0], nullptr, 100, &round);
        ai->domainManager = &managers.domainManager;
        ai->objectiveManager = &managers.objectiveManager;
        ai->declareManager = &managers.declareManager;
        ai->memory.SetPlayers(game.players());
    }
    TrixPlayer* Seat(int i) const { return game.players()[static_cast<size_t>(i)]; }
    // Deals the hand to seat 0 and lets its controller see the deal.
    void Deal(const std::vector<Card>& hand) {
        Seat(0)->initCardsInHand(static_cast<int>(hand.size()));
        Seat(0)->AddToCardsInHand(hand);
        ai->OnStartDealing(Seat(0));
    }
    void SelectDomains(const std::vector<Domains>& domains) {
        round.OnPlayerDidSelectDomains(Seat(0), domains, PlaySource::AIPlayer);
        ai->OnPlayerDidSelectDomain(Seat(0), domains, PlaySource::AIPlayer);
    }
    // A card played by a seat, as the driver reports it: the round first, then the controller.
    void Play(int seat, const Card& card) {
        round.OnPlayerDidPlay(Seat(seat), card, PlaySource::AIPlayer);
        ai->OnPlayerDidPlay(Seat(seat), card, PlaySource::AIPlayer);
    }
};

inline Card GC(CardRank rank, CardSuit suit) {
    return Card(rank, suit);
}

}  // namespace oudiro::testkit
